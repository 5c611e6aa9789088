/*
 * Checks the first 33 bytes of a PNG and copies out its size, bit depth and colour type.
 * readPngHeaderFromFile reads just those bytes and passes them to parsePngHeader, which stops at
 * the first failed check and returns its reason.
 */
#include "platform/PngHeader.h"

#include <array>
#include <fstream>

namespace engine {

namespace {

const unsigned char kSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

// Each byte is widened before the shift, as a byte of 0x80 or more shifted by 24 would not fit a
// signed int.
uint32_t readBe32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

PngHeader failure(const char* why) {
    PngHeader h;
    h.error = why;
    return h;
}

}  // namespace

PngHeader parsePngHeader(const std::string& bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    for (size_t i = 0; i < 8; ++i) {
        // Tested inside the loop so that a short file with a wrong byte is reported as no PNG, and
        // as truncated only when the bytes it has all match.
        if (i >= n) return failure(n == 0 ? "empty file" : "truncated PNG header");
        if (p[i] != kSignature[i]) return failure("not a PNG file");
    }
    // signature 8 + length 4 + type 4 + data 13 + crc 4
    if (n < 33) return failure("truncated PNG header");
    if (readBe32(p + 8) != 13 || p[12] != 'I' || p[13] != 'H' || p[14] != 'D' || p[15] != 'R')
        return failure("PNG file does not start with an IHDR chunk");
    // The CRC covers the type and the data, 4 + 13 = 17 bytes from offset 12, and is stored right
    // after them at 29.
    if (pngCrc32(p + 12, 17) != readBe32(p + 29)) return failure("corrupt PNG header (bad CRC)");
    uint32_t w = readBe32(p + 16), h = readBe32(p + 20);
    if (w == 0 || h == 0) return failure("PNG picture of zero size");
    if (w > 0x7FFFFFFFu || h > 0x7FFFFFFFu) return failure("PNG picture size out of range");
    PngHeader out;
    out.ok = true;
    out.width = int(w);
    out.height = int(h);
    out.bitDepth = p[24];
    out.colorType = p[25];
    return out;
}

PngHeader readPngHeaderFromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return failure("cannot open");
    std::string head(33, '\0');
    in.read(head.data(), std::streamsize(head.size()));
    // Cuts off the zero padding of a short read, so the parser sees the real length.
    head.resize(size_t(in.gcount()));
    return parsePngHeader(head);
}

}  // namespace engine
