/*
 * Builds archives in memory with testsupport::makeZip and checks that ZipReader returns their
 * members, or refuses them when they are cut or damaged. One shared list of members is both the
 * input to the archive and the expected output. A reader is opened first, from a buffer or a path,
 * and its members are then read by index or by name. Failure shows as a null or false result, with
 * the reason left in the error string. The last test needs no archive and checks the rule for
 * member names alone.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <random>

#include "platform/ZipReader.h"
#include "services_helpers.h"
#include "support/ZipBuilder.h"

using engine::ZipReader;

namespace {

using Member = testsupport::ZipMember;

// Member names marked as UTF-8.
std::string utf8Zip(const std::vector<Member>& members, bool store = false) {
    return testsupport::makeZip(members, store, testsupport::ZipNames::Utf8);
}

// Each entry is a different edge case: folders end in a slash and carry no data, the PNG bytes
// need an explicit length of 10 because they contain NULs, one file is empty, and one name is not
// ASCII.
std::vector<Member> sampleMembers() {
    std::string big;
    // Comes to 208890 bytes, well over 64 KiB, so a streamed read needs at least four pieces.
    for (int i = 0; i < 20000; ++i) big += "line " + std::to_string(i) + "\n";
    return {{"json/", ""},
            {"json/master_music.json", R"([{"ID":"ID"},{"ID":1}])"},
            {"version.json", R"({"version":37})"},
            {"bg/", ""},
            {"bg/bg_home.png", std::string("\x89PNG\r\n\x1a\n\0\0", 10)},
            {"empty.txt", ""},
            {"story/large.txt", big},
            {"ライブ.txt", "日本語"}};
}

TEST(ZipReader, MembersComeOutInArchiveOrderWithTheirBytes) {
    auto members = sampleMembers();
    for (bool store : {false, true}) {
        std::string error;
        auto zip = ZipReader::createWithBuffer(utf8Zip(members, store), &error);
        ASSERT_NE(zip, nullptr) << error;
        ASSERT_EQ(zip->memberCount(), members.size());
        for (size_t i = 0; i < members.size(); ++i) {
            EXPECT_EQ(zip->memberName(i), members[i].name);
            // The trailing slash in the name is what marks a folder; folders are skipped below
            // because there are no bytes to compare.
            bool folder = members[i].name.back() == '/';
            EXPECT_EQ(zip->isFolder(i), folder);
            if (folder) continue;
            std::string out;
            ASSERT_TRUE(zip->readMember(i, out)) << zip->error();
            EXPECT_TRUE(out == members[i].data) << members[i].name;
            EXPECT_EQ(zip->memberSize(i), static_cast<int64_t>(members[i].data.size()));
        }
        std::string byName;
        EXPECT_TRUE(zip->readMember("version.json", byName));
        EXPECT_EQ(byName, R"({"version":37})");
        EXPECT_FALSE(zip->readMember("nope.json", byName));
        // The index one past the last member must be refused, not read.
        EXPECT_FALSE(zip->readMember(members.size(), byName));
        EXPECT_FALSE(zip->error().empty());
    }
}

// From a file: the same members, read in pieces of at most 64 KiB; a sink may stop a member; a
// link at the archive's path is not followed.
TEST(ZipReader, AnArchiveFileStreamsItsMembersInBoundedPieces) {
    servicestest::TempHome home;
    std::vector<Member> members = sampleMembers();
    // 300000 bytes take at least five pieces of 64 KiB, so a sink that stops at the second leaves
    // real data unread. Keep it last: the early-stop check finds it at size() - 1.
    members.push_back({"big.bin", std::string(300000, 'z')});
    const std::string bytes = utf8Zip(members);
    const std::string path = home.path() + "a.zip";
    {
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        // Closing flushes the buffered bytes, so the reader below sees the whole archive.
        std::fclose(f);
    }
    ZipReader zip;
    ASSERT_TRUE(zip.openFromFile(path)) << zip.error();
    EXPECT_EQ(zip.archiveSize(), bytes.size());
    ASSERT_EQ(zip.memberCount(), members.size());
    for (size_t i = 0; i < members.size(); ++i) {
        std::string out;
        size_t largest = 0;
        ASSERT_TRUE(zip.streamMember(i, [&](const char* data, size_t size) {
            largest = std::max(largest, size);
            out.append(data, size);
            return true;
        })) << zip.error();
        EXPECT_TRUE(out == members[i].data) << members[i].name;
        EXPECT_LE(largest, 65536u);
    }
    size_t pieces = 0;
    // The sink returns true for piece 1 and false for piece 2. A count of exactly 2 shows that it
    // is not called again after refusing, and the stopped read counts as a failure.
    EXPECT_FALSE(zip.streamMember(members.size() - 1, [&](const char*, size_t) { return ++pieces < 2; }));
    EXPECT_EQ(pieces, 2u);
    EXPECT_FALSE(zip.error().empty());

    const std::string link = home.path() + "link.zip";
    ASSERT_EQ(::symlink(path.c_str(), link.c_str()), 0);
    // The reader still holds the first archive here. A failed open must also drop that one, hence
    // the isOpen() check that follows.
    EXPECT_FALSE(zip.openFromFile(link));
    EXPECT_FALSE(zip.isOpen());
    EXPECT_FALSE(zip.openFromFile(home.path() + "none.zip"));
    EXPECT_EQ(zip.archiveSize(), 0u);
}

TEST(ZipReader, AnArchiveWithoutMembersOpens) {
    auto zip = ZipReader::createWithBuffer(utf8Zip({}));
    // libzip writes no file for an empty archive; an empty end record is still a valid archive.
    std::string eocd("PK\x05\x06", 4);
    // The 4-byte signature plus 18 zero bytes make the 22-byte end record, with zero entries and
    // no archive comment.
    eocd += std::string(18, '\0');
    zip = ZipReader::createWithBuffer(eocd);
    ASSERT_NE(zip, nullptr);
    EXPECT_EQ(zip->memberCount(), 0u);
}

TEST(ZipReader, TruncatedArchivesAreErrors) {
    std::string bytes = utf8Zip(sampleMembers());
    // The cuts run from an empty buffer, through less than one signature, to a loss of just the
    // final byte. Every one must fail at opening, before any member is read.
    for (size_t keep : {size_t(0), size_t(3), size_t(30), bytes.size() / 2, bytes.size() - 30, bytes.size() - 1}) {
        std::string error;
        auto zip = ZipReader::createWithBuffer(bytes.substr(0, keep), &error);
        EXPECT_EQ(zip, nullptr) << "kept " << keep << " of " << bytes.size();
        EXPECT_FALSE(error.empty());
    }
    ZipReader reader;
    EXPECT_FALSE(reader.openFromBuffer("not a zip at all"));
    EXPECT_FALSE(reader.isOpen());
    std::string out;
    // Reading from a reader that never opened must return false, even for index 0.
    EXPECT_FALSE(reader.readMember(0, out));
}

TEST(ZipReader, AMemberWithABadCrcIsAnError) {
    const std::string content = "the member's bytes, stored as they are so that one can be flipped";
    for (bool store : {true, false}) {
        std::string bytes = utf8Zip({{"a.txt", content}, {"b.txt", "intact"}}, store);
        size_t at;
        if (store) {
            at = bytes.find(content);
            ASSERT_NE(at, std::string::npos);
            // Moves 10 bytes into the stored text, so the flip hits content and leaves the headers
            // alone.
            at += 10;
        } else {
            // The first member's data follows its local header: 30 bytes, the name, the extra field.
            auto u16 = [&](size_t i) { return static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8; };
            // Offsets 26 and 28 of the local header hold the lengths of the name and the extra
            // field. For "a.txt" with no extra field this gives 30 + 5 + 0 + 4 = 39, four bytes
            // into the compressed data.
            at = 30 + u16(26) + u16(28) + 4;
        }
        // XOR with 1 always changes the byte, whatever its value.
        bytes[at] = static_cast<char>(bytes[at] ^ 0x01);
        auto zip = ZipReader::createWithBuffer(bytes);
        // Opening still succeeds because the directory is untouched; the damage shows only when
        // the member is read.
        ASSERT_NE(zip, nullptr);
        // Starts non-empty to prove that a failed read clears the output instead of leaving old
        // bytes.
        std::string out = "stale";
        EXPECT_FALSE(zip->readMember("a.txt", out)) << (store ? "stored" : "deflated");
        EXPECT_TRUE(out.empty());
        EXPECT_FALSE(zip->error().empty());
        // One bad member must not spoil the reader for the others.
        EXPECT_TRUE(zip->readMember("b.txt", out));
        EXPECT_EQ(out, "intact");
    }
}

TEST(ZipReader, RandomlyDamagedArchivesNeverCrash) {
    const std::string original = utf8Zip(sampleMembers());
    const std::string stored = utf8Zip(sampleMembers(), true);
    // The fixed seed repeats the same draws on every run, so a failing round can be reproduced.
    std::mt19937 rng(20240601);
    int opened = 0, readOk = 0, readFailed = 0;
    for (int round = 0; round < 400; ++round) {
        std::string bytes = round % 2 ? original : stored;
        switch (rng() % 4) {
            case 0:  // flip a few bytes anywhere
                // The mask is between 1 and 255, never 0, so each XOR really alters its byte.
                for (int k = 0, n = 1 + rng() % 8; k < n; ++k) bytes[rng() % bytes.size()] ^= static_cast<char>(1 + rng() % 255);
                break;
            case 1:  // damage the central directory and end record
                for (int k = 0, n = 1 + rng() % 4; k < n; ++k) {
                    // The min keeps the index in range for archives under 400 bytes; the positions
                    // hit are the last tail bytes.
                    size_t tail = std::min<size_t>(bytes.size(), 400);
                    bytes[bytes.size() - 1 - rng() % tail] = static_cast<char>(rng());
                }
                break;
            case 2:  // cut somewhere
                bytes.resize(rng() % bytes.size());
                // The remainder is at most size() - 1, so at least one byte is always lost.
                break;
            default:  // overwrite a run with random bytes
                for (size_t at = rng() % bytes.size(), k = 0; k < 64 && at + k < bytes.size(); ++k)
                    bytes[at + k] = static_cast<char>(rng());
        }
        ZipReader zip;
        if (!zip.openFromBuffer(bytes)) {
            EXPECT_FALSE(zip.error().empty());
            continue;
        }
        ++opened;
        // Either result is accepted for a member, as the damage may lie elsewhere; the loop only
        // requires that each read returns.
        for (size_t i = 0; i < zip.memberCount(); ++i) {
            std::string out;
            if (zip.readMember(i, out)) ++readOk;
            else ++readFailed;
        }
    }
    // Both paths were exercised.
    EXPECT_GT(opened, 0);
    EXPECT_GT(readFailed, 0);
    EXPECT_GT(readOk, 0);
}

// Two dots are refused only as a whole path component: "a..b/c" passes, while "../evil" and
// "dir/.." fail. A leading slash, a backslash and an empty name are refused too.
TEST(ZipReader, SafeMemberNames) {
    struct Case {
        const char* name;
        bool safe;
    } cases[] = {{"json/master_music.json", true}, {"bg/", true}, {"a..b/c", true}, {"../evil", false},
                 {"json/../../evil", false},       {"/etc/passwd", false}, {"dir/..", false}, {"a\\b", false},
                 {"", false}};
    for (const auto& c : cases) EXPECT_EQ(ZipReader::isSafeMemberName(c.name), c.safe) << c.name;
}

}  // namespace
