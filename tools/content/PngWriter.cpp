/*
 * Builds uncompressed PNG pictures in memory and writes them to disk, singly or from a text list.
 * tinyPngBytes lines up the signature and the chunks framed by putChunk, with the pixel rows
 * wrapped by zlibStored. writeTinyPng stores those bytes in a file, and writePictureList calls it
 * for each line it accepts.
 */
#include "PngWriter.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/PngHeader.h"

namespace content {

namespace {

void putBe32(std::string& out, uint32_t v) {
    out.push_back(char((v >> 24) & 0xFF));
    out.push_back(char((v >> 16) & 0xFF));
    out.push_back(char((v >> 8) & 0xFF));
    out.push_back(char(v & 0xFF));
}

// The CRC covers type and data but not the length, so the two are joined in body first. Empty
// data, as for IEND, still gets a length of 0 and a CRC.
void putChunk(std::string& out, const char type[4], const std::string& data) {
    putBe32(out, uint32_t(data.size()));
    std::string body(type, 4);
    body += data;
    out += body;
    putBe32(out, engine::pngCrc32(reinterpret_cast<const unsigned char*>(body.data()), body.size()));
}

// zlib stream of stored (uncompressed) deflate blocks with its Adler-32 trailer.
std::string zlibStored(const std::string& raw) {
    std::string z;
    z.push_back(char(0x78));
    z.push_back(char(0x01));
    size_t pos = 0;
    // The loop body runs at least once, so empty input still yields a final block.
    do {
        // A stored block has a 16-bit length, so 70,000 bytes are split into 65,535 and 4,465.
        size_t len = std::min<size_t>(65535, raw.size() - pos);
        bool last = pos + len == raw.size();
        z.push_back(char(last ? 1 : 0));
        z.push_back(char(len & 0xFF));
        z.push_back(char((len >> 8) & 0xFF));
        // The length is followed by its complement, both low byte first, unlike the big-endian
        // trailer.
        z.push_back(char(~len & 0xFF));
        z.push_back(char((~len >> 8) & 0xFF));
        z.append(raw, pos, len);
        pos += len;
    } while (pos < raw.size());
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        // For the single byte "a" (97) both sums become 98, giving the trailer 00 62 00 62.
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    putBe32(z, (b << 16) | a);
    return z;
}

}  // namespace

std::string tinyPngBytes(int width, int height, PngColor fill) {
    std::string out("\x89PNG\r\n\x1a\n", 8);
    std::string ihdr;
    putBe32(ihdr, uint32_t(width));
    putBe32(ihdr, uint32_t(height));
    // Without the explicit 5 the string would end at the first zero byte.
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA, deflate, no filter, no interlace
    putChunk(out, "IHDR", ihdr);
    std::string row(1, '\0');  // filter type 0
    for (int x = 0; x < width; ++x) {
        row.push_back(char(fill.r));
        row.push_back(char(fill.g));
        row.push_back(char(fill.b));
        row.push_back(char(fill.a));
    }
    std::string raw;
    raw.reserve(row.size() * size_t(height > 0 ? height : 0));
    for (int y = 0; y < height; ++y) raw += row;
    putChunk(out, "IDAT", zlibStored(raw));
    putChunk(out, "IEND", "");
    return out;
}

bool writeTinyPng(const std::string& path, int width, int height, PngColor fill) {
    if (width <= 0 || height <= 0) return false;
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    std::string bytes = tinyPngBytes(width, height, fill);
    f.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(f);
}

bool writePictureList(const std::string& list, const std::string& root, std::string& error) {
    std::istringstream lines(list);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string path, rest;
        int width = 0, height = 0;
        // The extra read has to fail, so a line with a fourth field is rejected.
        const bool parsed = bool(fields >> path >> width >> height) && !(fields >> rest);
        // The added slashes let one search find ".." as first, middle or last part: "../a" becomes
        // "/../a/", while "a..b" does not match.
        const bool confined = !path.empty() && path[0] != '/' && ("/" + path + "/").find("/../") == std::string::npos;
        if (!parsed || !confined || width <= 0 || height <= 0 || width > 4096 || height > 4096) {
            error = "line " + std::to_string(number) + ": needs PATH WIDTH HEIGHT (a relative path, 1 to 4096 pixels)";
            return false;
        }
        // Lines are handled one by one, so earlier pictures stay on disk when a later line fails.
        if (!writeTinyPng(root + "/" + path, width, height, {255, 255, 255, 0})) {
            error = "cannot write " + root + "/" + path;
            return false;
        }
    }
    return true;
}

}  // namespace content
