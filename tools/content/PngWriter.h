// Writes small but complete PNG files (signature, IHDR, one IDAT of stored deflate blocks, IEND):
// the pictures of the development content and of the tests' fixtures, of a chosen size.
#pragma once

#include <cstdint>
#include <string>

namespace content {

struct PngColor {
    uint8_t r = 255, g = 255, b = 255, a = 255;
};

// The bytes of an 8-bit RGBA PNG of width x height filled with one colour.
std::string tinyPngBytes(int width, int height, PngColor fill = {});

// Writes that PNG to path, creating missing parent directories. False when it cannot be written
// or the size is not positive.
bool writeTinyPng(const std::string& path, int width, int height, PngColor fill = {});

// Writes a transparent PNG under root for every line "PATH WIDTH HEIGHT" of list (blank lines and
// lines starting with '#' skipped): the pictures of the development content. A path must be
// relative and stay below root, a size 1 to 4096 pixels; else nothing more is written and error
// names the line.
bool writePictureList(const std::string& list, const std::string& root, std::string& error);

}  // namespace content
