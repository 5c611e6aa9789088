// The player-data tests' fixture: a fresh writable directory per test (see
// support/WritableHomeFixture.h).
#pragma once

#include "support/WritableHomeFixture.h"

class UserFixture : public testsupport::WritableHomeTest {
protected:
    UserFixture() : WritableHomeTest("sevenlane-user") {}
};
