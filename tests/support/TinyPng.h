// Small but complete PNG files of a chosen size, so tests can give sprites real pictures (the
// content tool's writer).
#pragma once

#include "PngWriter.h"  // tools/content

namespace testsupport {

using content::PngColor;
using content::tinyPngBytes;
using content::writeTinyPng;

}  // namespace testsupport
