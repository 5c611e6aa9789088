// The pictures of the development content: the list writer's rules, and the generated content
// and a prepared profile holding every picture the list names, at its size.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "DevProfile.h"
#include "PngWriter.h"
#include "platform/PngHeader.h"
#include "support/Harness.h"

namespace {

// Tests the list writer alone with short lists in a scratch folder, then holds the real list
// against what it produced on disk. Both tests load files through readAll and compare the width
// and height in the PNG header, not the pixels. The second needs the devcontent folder below the
// binary directory to exist already, since the profile is prepared from it.
const std::string kBinary = SEVENLANE_BINARY_DIR;
const std::string kList =
    (std::filesystem::path(SEVENLANE_TEST_FIXTURES) / "../../tools/devserver/content/pictures.txt").lexically_normal().string();

// A file that can't be opened gives an empty string, not an error, so callers have to notice a
// missing file themselves.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ContentPicturesTest : public testsupport::EngineTest {};

TEST_F(ContentPicturesTest, TheListWritesPicturesOfItsSizesBelowItsRootAndRefusesTheRest) {
    const std::string root = writableDir() + "pictures";
    std::string error;
    ASSERT_TRUE(content::writePictureList("# a comment\n\na/b.png 20 10\nc.png 1 4096\n", root, error)) << error;
    const engine::PngHeader header = engine::parsePngHeader(readAll(root + "/a/b.png"));
    ASSERT_TRUE(header.ok) << header.error;
    EXPECT_EQ(header.width, 20);
    EXPECT_EQ(header.height, 10);
    EXPECT_TRUE(engine::parsePngHeader(readAll(root + "/c.png")).ok);

    // The size limits are tried from outside: width 0 and height 4097 are refused, where the list
    // above got 1 by 4096 through.
    const struct {
        const char* line;
    } refused[] = {{"../out.png 10 10"}, {"a/../../out.png 10 10"}, {"/tmp/out.png 10 10"}, {"x.png 0 10"},
                   {"x.png 10 4097"},    {"x.png 10"},              {"x.png 10 10 10"},     {"x.png ten 10"}};
    for (const auto& c : refused) {
        error.clear();
        EXPECT_FALSE(content::writePictureList(std::string("ok.png 5 5\n") + c.line + "\n", root, error)) << c.line;
        EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << c.line << ": " << error;
    }
    // Followed from the root, both climbing paths would end at this file.
    EXPECT_FALSE(std::filesystem::exists(writableDir() + "out.png"));
}

TEST_F(ContentPicturesTest, TheContentAndAPreparedProfileHoldEveryListedPicture) {
    std::string error;
    ASSERT_TRUE(devserver::prepareProfile(writableDir() + "home", kBinary + "/devcontent/", error)) << error;
    std::istringstream lines(readAll(kList));
    int pictures = 0;
    std::set<std::string> listed;
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string path;
        int width = 0, height = 0;
        ASSERT_TRUE(fields >> path >> width >> height) << line;
        EXPECT_TRUE(listed.insert(path).second) << path << " is listed twice";
        std::vector<std::string> copies = {kBinary + "/devcontent/" + path};
        if (path.rfind("resource/", 0) == 0) copies.push_back(writableDir() + "home/" + path);  // downloaded
        for (const std::string& copy : copies) {
            const engine::PngHeader header = engine::parsePngHeader(readAll(copy));
            ASSERT_TRUE(header.ok) << copy << ": " << header.error;
            EXPECT_EQ(header.width, width) << copy;
            EXPECT_EQ(header.height, height) << copy;
        }
        ++pictures;
    }
    // An unreadable list would skip the loop without a failure; this count catches it.
    EXPECT_GT(pictures, 5);
}

}  // namespace
