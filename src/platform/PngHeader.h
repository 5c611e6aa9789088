// Reading the size of a PNG picture from its header.
//
// Only the signature and the first chunk are read: a PNG file starts with the 8-byte signature
// 89 50 4E 47 0D 0A 1A 0A, followed by the IHDR chunk (length 13, type "IHDR", width and height as
// big-endian 32-bit numbers, bit depth, colour type, compression, filter, interlace, CRC-32).
// Pixels are never decoded: the headless engine draws nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

struct PngHeader {
    bool ok = false;
    int width = 0;
    int height = 0;
    int bitDepth = 0;
    int colorType = 0;
    // Why the data is not a usable PNG ("not a PNG file", "truncated PNG header", ...); empty on success.
    std::string error;
};

// Parses the header from the first bytes of a file (at least 33 bytes are needed). Fails for
// anything that is not a PNG signature, a first chunk that is not a 13-byte IHDR, a bad IHDR CRC,
// a zero size or a size above 2^31-1.
PngHeader parsePngHeader(const std::string& bytes);

// Reads only the first bytes of the file at an absolute path. A missing or unreadable file fails
// with "cannot open".
PngHeader readPngHeaderFromFile(const std::string& path);

namespace pngdetail {
constexpr std::array<uint32_t, 256> crcTable() {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[n] = c;
    }
    return t;
}
}  // namespace pngdetail

// CRC-32 as PNG chunks use it (polynomial 0xEDB88320): inline, so that the content tool's PNG
// writer, which does not link the engine, uses the same one.
inline uint32_t pngCrc32(const unsigned char* data, size_t length, uint32_t crc = 0) {
    static constexpr std::array<uint32_t, 256> table = pngdetail::crcTable();
    uint32_t c = crc ^ 0xFFFFFFFFu;
    for (size_t i = 0; i < length; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

}  // namespace engine
