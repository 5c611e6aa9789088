// The application-layer tests' fixture: a fresh writable directory per test (see
// support/WritableHomeFixture.h).
#pragma once

#include "support/WritableHomeFixture.h"

class AppFixture : public testsupport::WritableHomeTest {
protected:
    AppFixture() : WritableHomeTest("sevenlane-app") {}
};
