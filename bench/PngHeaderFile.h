// A picture file for the benchmarks: the PNG signature and header chunk of the size given, all
// that the engine reads of a picture.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/PngHeader.h"

namespace benchpng {

inline void put32(std::string& s, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) s.push_back(static_cast<char>((v >> shift) & 0xFF));
}

inline void writePngHeader(const std::string& path, int width, int height) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::string chunk = "IHDR";
    put32(chunk, static_cast<uint32_t>(width));
    put32(chunk, static_cast<uint32_t>(height));
    chunk += std::string("\x08\x06\x00\x00\x00", 5);
    std::string bytes = "\x89PNG\r\n\x1a\n";
    put32(bytes, 13);
    bytes += chunk;
    put32(bytes, engine::pngCrc32(reinterpret_cast<const unsigned char*>(chunk.data()), chunk.size()));
    std::ofstream(path, std::ios::binary) << bytes;
}

// The card icons' packaged frames under "DIR/assets/" (both parts of every attribute and rarity,
// 196 square) and the label font, which is only looked up, never read.
inline void writeCardIconFramesAndFont(const std::string& dir) {
    std::filesystem::create_directories(dir + "/assets/font");
    std::ofstream(dir + "/assets/font/A-OTF-ShinMGoPro-Medium.otf") << "font";
    for (int type = 1; type <= 3; ++type)
        for (int rare = 1; rare <= 4; ++rare)
            for (const char* part : {"bg", "front"})
                writePngHeader(dir + "/assets/image/chara/icon_frame/icon" + std::to_string(type) + "_rare" +
                                   std::to_string(rare) + "_" + part + ".png",
                               196, 196);
}

}  // namespace benchpng
