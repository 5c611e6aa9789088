/*
 * Exercises the file utilities against a real temporary directory: where their two roots come
 * from, how names are looked up, and how property lists are written and read. A relative name is
 * sought under the writable directory first and then under the assets root, and the path found is
 * remembered inside one shared instance. Several tests therefore change files in two ways, through
 * the utilities, which notice the change, and through std::filesystem or std::ofstream, which they
 * cannot see. The difference between the two shows what is remembered and what makes it forgotten.
 * The fixture gives each test an assets root of its own and puts the previous one back afterwards.
 */
#include <gtest/gtest.h>
#include <plist/plist.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/FileUtils.h"
#include "services_helpers.h"

using engine::FileUtils;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

// The instance outlives each test, so roots and remembered paths set through it carry over until
// something resets them.
FileUtils* fu() { return FileUtils::getInstance(); }

// The assets root sits inside the temporary home, so it shows up as "assets-root/" when a test
// lists the whole writable directory.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Joined as a path, this has no trailing slash; the utilities add one, which the first
        // test checks.
        assets_ = std::filesystem::path(home.path()) / "assets-root";
        std::filesystem::create_directories(assets_ / "json");
        // Must be read before the next line replaces it, or TearDown would restore this test's own
        // folder.
        previousAssets_ = fu()->getAssetsRoot();
        fu()->setAssetsRoot(assets_.string());
    }
    // gtest runs this before the fixture's members are destroyed, so the shared instance stops
    // pointing into the home while that still exists.
    void TearDown() override { fu()->setAssetsRoot(previousAssets_); }
    servicestest::TempHome home;
    std::filesystem::path assets_;
    std::string previousAssets_;
};

TEST_F(FileUtilsTest, PathsEndInASlashAndComeFromTheEnvironment) {
    EXPECT_EQ(fu()->getWritablePath(), home.path());
    EXPECT_EQ(fu()->getAssetsRoot(), assets_.string() + "/");
    // The defaults, in order of precedence.
    std::string base = home.path() + "env";
    // Null stands for a variable that is not set at all. Each row drops the strongest variable of
    // the row above, so the next one in line decides: with SEVENLANE_HOME gone, XDG_DATA_HOME
    // gives base + "/x2/sevenlane/" although HOME is set too.
    struct Case {
        const char* sevenlaneHome;
        const char* xdg;
        const char* userHome;
        std::string expected;
    } cases[] = {
        {"/h1", "/x1", "/u1", base + "/h1/"},
        {nullptr, "/x2", "/u2", base + "/x2/sevenlane/"},
        {nullptr, nullptr, "/u3", base + "/u3/.local/share/sevenlane/"},
    };
    // Copied into a string because the setenv calls below may invalidate the pointer that getenv
    // returned.
    std::string savedHome = getenv("HOME") ? getenv("HOME") : "";
    for (const auto& c : cases) {
        auto put = [&](const char* name, const char* v) {
            if (v) setenv(name, (base + v).c_str(), 1);
            else unsetenv(name);
        };
        put("SEVENLANE_HOME", c.sevenlaneHome);
        put("XDG_DATA_HOME", c.xdg);
        put("HOME", c.userHome);
        // An empty path asks for the default, worked out from the environment at this call, so the
        // three variables have to be in place first.
        fu()->setWritablePath("");
        EXPECT_EQ(fu()->getWritablePath(), c.expected);
        EXPECT_TRUE(std::filesystem::is_directory(c.expected)) << "created when set";
    }
    // The environment belongs to the whole process, so these are cleared and HOME is put back for
    // the tests that follow.
    unsetenv("SEVENLANE_HOME");
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", savedHome.c_str(), 1);
    setenv("SEVENLANE_ASSETS", (base + "/assets").c_str(), 1);
    fu()->setAssetsRoot("");
    EXPECT_EQ(fu()->getAssetsRoot(), base + "/assets/");
    unsetenv("SEVENLANE_ASSETS");
    fu()->setAssetsRoot("");
    // Without the variable only the ending is compared: "assets/" is seven characters.
    EXPECT_EQ(fu()->getAssetsRoot().substr(fu()->getAssetsRoot().size() - 7), "assets/");
    fu()->setWritablePath(home.path() + "no-slash");
    EXPECT_EQ(fu()->getWritablePath(), home.path() + "no-slash/");
}

TEST_F(FileUtilsTest, ReadWriteRemoveAndTheSearchOrder) {
    // The length is given because the bytes hold a NUL after "PNG"; without it the string would
    // stop at four bytes, and the size check for 7 below would fail.
    const std::string bytes("\x89PNG\0\r\n", 7);
    EXPECT_TRUE(fu()->writeDataToFile(bytes, "resource/x.bin") == false);  // the folder is missing
    // Unlike a write, this makes the missing parents as well: neither "resource" nor
    // "resource/json" exists yet.
    EXPECT_TRUE(fu()->createDirectory("resource/json/deep"));
    EXPECT_TRUE(fu()->isDirectoryExist("resource/json/deep"));
    EXPECT_TRUE(fu()->writeDataToFile(bytes, "resource/x.bin"));
    EXPECT_TRUE(fu()->isFileExist(home.path() + "resource/x.bin"));
    EXPECT_FALSE(fu()->isFileExist("resource/json"));  // a folder is no file
    EXPECT_EQ(fu()->getFileSize("resource/x.bin"), 7);
    EXPECT_EQ(fu()->getDataFromFile("resource/x.bin"), bytes);
    // A size of -1 tells a missing file from an empty one; the contents cannot, as both read as
    // "".
    EXPECT_EQ(fu()->getFileSize("nope"), -1);
    EXPECT_EQ(fu()->getDataFromFile("nope"), "");

    // Relative names: the writable directory first, then the packaged assets.
    ASSERT_TRUE(fu()->writeStringToFile("packaged", (assets_ / "json/master_a.json").string()));
    // The writable directory has no "json" folder yet, so the lookup falls through to the assets
    // root. This also makes the packaged path a remembered one, which the write of the second copy
    // has to displace.
    EXPECT_EQ(fu()->fullPathForFilename("json/master_a.json"), (assets_ / "json/master_a.json").string());
    EXPECT_EQ(fu()->getStringFromFile("json/master_a.json"), "packaged");
    ASSERT_TRUE(fu()->createDirectory("json"));
    ASSERT_TRUE(fu()->writeStringToFile("downloaded", "json/master_a.json"));
    EXPECT_EQ(fu()->getStringFromFile("json/master_a.json"), "downloaded");
    EXPECT_EQ(fu()->fullPathForFilename("json/none.json"), "");

    EXPECT_TRUE(fu()->renameFile("resource/x.bin", "resource/y.bin"));
    EXPECT_FALSE(fu()->isFileExist("resource/x.bin"));
    auto listed = fu()->listFiles("resource");
    // The listing gives full paths, marks folders with a trailing slash and does not descend:
    // "deep" inside json/ is absent. The vectors are compared in order.
    EXPECT_EQ(listed, (std::vector<std::string>{home.path() + "resource/json/", home.path() + "resource/y.bin"}));
    EXPECT_TRUE(fu()->removeFile("resource/y.bin"));
    EXPECT_FALSE(fu()->removeFile("resource/y.bin"));
    // The folder still holds json/deep, so the removal takes the contents along.
    EXPECT_TRUE(fu()->removeDirectory("resource"));
    EXPECT_FALSE(fu()->isDirectoryExist("resource"));
    // Replacing a file leaves no temporary beside it and keeps the file's mode.
    ASSERT_TRUE(fu()->writeStringToFile("one", "mode.txt"));
    ::chmod((home.path() + "mode.txt").c_str(), 0600);
    ASSERT_TRUE(fu()->writeStringToFile("two", "mode.txt"));
    struct stat st {};
    ::stat((home.path() + "mode.txt").c_str(), &st);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The whole directory is compared, so a leftover temporary would appear as a fourth entry.
    EXPECT_EQ(fu()->listFiles(home.path()),
              (std::vector<std::string>{home.path() + "assets-root/", home.path() + "json/", home.path() + "mode.txt"}));
}

// fullPathForFilename keeps a found path until the folders change, and a name found nowhere while
// a MissesKept lives; the file operations themselves always look on disk.
TEST_F(FileUtilsTest, FullPathsAreKeptUntilTheFoldersChange) {
    const std::string outside = home.path() + "image/late.png";
    std::filesystem::create_directories(home.path() + "image");
    // The rows run in order and share "other.txt": the write makes the file that the removal then
    // takes away.
    struct Case {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"purge", [] { fu()->purgeCachedEntries(); }},
        {"a write through the file utilities", [] { fu()->writeStringToFile("x", "other.txt"); }},
        {"a removal", [] { fu()->removeFile("other.txt"); }},
        {"the writable path set again", [this] { fu()->setWritablePath(home.path()); }},
        {"the assets root set again", [this] { fu()->setAssetsRoot(assets_.string()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The round before left the file on disk and its path remembered. Removing it this way
        // goes unnoticed by the utilities, so the purge has to follow.
        std::filesystem::remove(outside);
        fu()->purgeCachedEntries();
        {
            FileUtils::MissesKept misses;
            // Both spellings are asked so that a miss is on record for the relative and for the
            // absolute name.
            for (const std::string& name : {std::string("image/late.png"), outside}) {
                EXPECT_EQ(fu()->fullPathForFilename(name), "") << name;
            }
            // Put in place behind the utilities' back (as an unpacked archive member is): still
            // missing for the kept answers, present for the file operations.
            std::ofstream(outside) << "late";
            EXPECT_EQ(fu()->fullPathForFilename("image/late.png"), "");
            EXPECT_EQ(fu()->fullPathForFilename(outside), "");
            EXPECT_TRUE(fu()->isFileExist("image/late.png"));
            EXPECT_EQ(fu()->getStringFromFile("image/late.png"), "late");
            // Only a difference is required of this number, not a direction or a step.
            const unsigned generation = fu()->cacheGeneration();
            c.change();
            EXPECT_NE(fu()->cacheGeneration(), generation);
            // The guard is still alive here, so it is the change that dropped the kept misses, not
            // the guard's end.
            EXPECT_EQ(fu()->fullPathForFilename("image/late.png"), outside);
            EXPECT_EQ(fu()->fullPathForFilename(outside), outside);
        }
    }
    // Outside a MissesKept a miss is asked on disk again; a found path stays until the next change.
    std::filesystem::remove(outside);
    fu()->purgeCachedEntries();
    EXPECT_EQ(fu()->fullPathForFilename("image/late.png"), "");
    std::ofstream(outside) << "late";
    EXPECT_EQ(fu()->fullPathForFilename("image/late.png"), outside);
    std::filesystem::remove(outside);
    // A remembered path is returned without asking the disk, so a caller can be handed one whose
    // file is gone.
    EXPECT_EQ(fu()->fullPathForFilename("image/late.png"), outside);
    EXPECT_TRUE(fu()->removeDirectory("image"));
    EXPECT_EQ(fu()->fullPathForFilename("image/late.png"), "");
    // The misses kept inside one go with its end.
    {
        FileUtils::MissesKept misses;
        EXPECT_EQ(fu()->fullPathForFilename("image/late.png"), "");
        std::filesystem::create_directories(home.path() + "image");
        std::ofstream(outside) << "late";
        EXPECT_EQ(fu()->fullPathForFilename("image/late.png"), "");
    }
    // No purge came in between; leaving the block was enough to forget the miss.
    EXPECT_EQ(fu()->fullPathForFilename("image/late.png"), outside);
}

// The file operations look a name up once: the path found stays until the folders change (a file
// put behind the utilities' back in front of it is not seen before then), and a kept path whose
// file went away is looked up afresh, so the packaged file under it shows through.
TEST_F(FileUtilsTest, FileOperationsKeepTheFoundPathAndNoticeWhenItsFileGoes) {
    // The two copies differ in length, "home!" with 5 bytes and "pack" with 4, so the size tells
    // which one was found.
    const std::string home_ = home.path() + "deck/card.txt";
    const std::string packaged = (assets_ / "deck/card.txt").string();
    struct Op {
        const char* name;
        std::function<std::string()> read;  // what the operation tells of "deck/card.txt"
    } ops[] = {
        {"read", [] { return fu()->getStringFromFile("deck/card.txt"); }},
        {"map", [] {
             // The view is copied into a string before the mapping goes out of scope. "-" marks a
             // failed mapping, which an empty string could not.
             engine::MappedFile m = fu()->mapFile("deck/card.txt");
             return m.ok() ? std::string(m.view()) : std::string("-");
         }},
        {"size", [] { return std::to_string(fu()->getFileSize("deck/card.txt")); }},
        {"exists", [] { return std::string(fu()->isFileExist("deck/card.txt") ? "yes" : "no"); }},
        {"list", [] { return std::to_string(fu()->listFiles("deck").size()); }},
    };
    struct Expect {
        std::string packagedOnly, bothKept, bothFresh, packagedAgain, none;
    };
    // Rows pair with ops by position, so a new operation needs its row at the same index. For the
    // size they read 4, 4, 5, 4, -1: packaged, still packaged by the kept path, the writable copy
    // after a purge, packaged again, nothing. "exists" and "list" cannot tell the copies apart;
    // the list's 1 with both folders present shows that they are not merged.
    const Expect expects[] = {
        {"pack", "pack", "home!", "pack", ""},
        {"pack", "pack", "home!", "pack", "-"},
        {"4", "4", "5", "4", "-1"},
        {"yes", "yes", "yes", "yes", "no"},
        {"1", "1", "1", "1", "0"},
    };
    for (size_t i = 0; i < std::size(ops); ++i) {
        SCOPED_TRACE(ops[i].name);
        std::filesystem::remove_all(home.path() + "deck");
        std::filesystem::create_directories(assets_ / "deck");
        std::ofstream(packaged) << "pack";
        fu()->purgeCachedEntries();
        EXPECT_EQ(ops[i].read(), expects[i].packagedOnly);
        std::filesystem::create_directories(home.path() + "deck");
        std::ofstream(home_) << "home!";
        EXPECT_EQ(ops[i].read(), expects[i].bothKept) << "the kept path";
        fu()->purgeCachedEntries();
        EXPECT_EQ(ops[i].read(), expects[i].bothFresh) << "the writable copy in front";
        std::filesystem::remove_all(home.path() + "deck");
        EXPECT_EQ(ops[i].read(), expects[i].packagedAgain) << "the kept path gone";
        std::filesystem::remove_all(assets_ / "deck");
        EXPECT_EQ(ops[i].read(), expects[i].none);
    }
}

// While misses are kept, a folder found missing keeps every name in it missing (a grid's cards
// ask for many pictures of one absent folder); a folder that is there still has each name asked.
TEST_F(FileUtilsTest, AMissingFolderKeepsItsNamesMissingWhileMissesAreKept) {
    const std::string folder = home.path() + "icons/";
    {
        FileUtils::MissesKept misses;
        EXPECT_EQ(fu()->fullPathForFilename("icons/a.png"), "");
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "b.png") << "b";
        // b.png was never asked for before, so this miss can only come from its folder, recorded
        // while a.png was sought.
        EXPECT_EQ(fu()->fullPathForFilename("icons/b.png"), "") << "the folder was found missing";
        // The folder is there now for a fresh look: a purge forgets the missing folders.
        fu()->purgeCachedEntries();
        EXPECT_EQ(fu()->fullPathForFilename("icons/b.png"), folder + "b.png");
        EXPECT_EQ(fu()->fullPathForFilename("icons/c.png"), "");
        std::ofstream(folder + "c2.png") << "c";
        // The miss of c.png just before is kept for that name alone, as its folder exists.
        EXPECT_EQ(fu()->fullPathForFilename("icons/c2.png"), folder + "c2.png") << "a folder that is there";
        std::filesystem::remove_all(folder);
        fu()->purgeCachedEntries();
        EXPECT_EQ(fu()->fullPathForFilename("icons/a.png"), "");
        EXPECT_EQ(fu()->fullPathForFilename(folder + "e.png"), "") << "an absolute name";
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "d.png") << "d";
        std::ofstream(folder + "f.png") << "f";
        // The same rule for absolute names: e.png recorded the folder, and f.png is first asked
        // for here.
        EXPECT_EQ(fu()->fullPathForFilename(folder + "f.png"), "");
    }
    // The missing folders go with the last MissesKept's end.
    EXPECT_EQ(fu()->fullPathForFilename("icons/d.png"), folder + "d.png");
    EXPECT_EQ(fu()->fullPathForFilename(folder + "f.png"), folder + "f.png");
}

TEST_F(FileUtilsTest, PropertyListsRoundTrip) {
    ValueMap extra{{"SCR_TYPE", Value(1)}, {"CAMPAIN_ID", Value(-3)}, {"SUB_ID", Value(0)}};
    ValueMap record{{"transactionId", Value("GPA.1234-5678")},
                    {"type", Value(0)},
                    {"payload", Value("{\"orderId\":\"<&>\"}")},
                    {"productId", Value("jp.example.diamond_120")},
                    {"extra", Value(extra)}};
    ValueVector list{Value(record), Value(record)};
    ASSERT_TRUE(fu()->writeValueVectorToFile(list, "iap.plist"));
    std::string xml = fu()->getStringFromFile("iap.plist");
    EXPECT_NE(xml.find("<array>"), std::string::npos);
    // The payload's "<&>" has to be escaped in the file, or the XML would not parse back.
    EXPECT_NE(xml.find("&lt;&amp;&gt;"), std::string::npos);
    ValueVector back = fu()->getValueVectorFromFile("iap.plist");
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1], Value(record));

    ValueMap dict{{"i", Value(7)},       {"neg", Value(-123456)},          {"d", Value(0.25)},
                  {"b", Value(true)},    {"f", Value(false)},              {"s", Value("タイムゾーン")},
                  {"empty", Value("")},  {"list", Value(ValueVector{Value(1), Value("two")})},
                  {"map", Value(extra)}};
    ASSERT_TRUE(fu()->writeValueMapToFile(dict, "d.plist"));
    ValueMap read = fu()->getValueMapFromFile("d.plist");
    // The loop below visits only the keys of dict, so an extra entry in what was read would show
    // here alone.
    EXPECT_EQ(read.size(), dict.size());
    for (const auto& [k, v] : dict) EXPECT_EQ(read[k], v) << k;
    EXPECT_EQ(fu()->getValueMapFromData(fu()->getDataFromFile("d.plist")).size(), dict.size());
    // An empty list writes a file holding no records.
    ASSERT_TRUE(fu()->writeValueVectorToFile({}, "empty.plist"));
    EXPECT_TRUE(fu()->isFileExist("empty.plist"));
    EXPECT_TRUE(fu()->getValueVectorFromFile("empty.plist").empty());
}

TEST_F(FileUtilsTest, BinaryPropertyListsAreRead) {
    plist_t root = plist_new_dict();
    plist_dict_set_item(root, "duration", plist_new_real(-1.0));
    plist_dict_set_item(root, "textureFileName", plist_new_string("particle.png"));
    char* bin = nullptr;
    uint32_t len = 0;
    plist_to_bin(root, &bin, &len);
    // The dictionary owns the items set into it, so freeing the root frees them too.
    plist_free(root);
    // Copied with its length, since binary data may hold NULs, and before the library's buffer is
    // freed.
    std::string bytes(bin, len);
    plist_to_bin_free(bin);
    ValueMap m = fu()->getValueMapFromData(bytes);
    EXPECT_EQ(m["duration"].asDouble(), -1.0);
    EXPECT_EQ(m["textureFileName"].asString(), "particle.png");
}

TEST_F(FileUtilsTest, BrokenPropertyListsReadAsEmpty) {
    for (const char* bad : {"", "<plist>", "not a plist", "bplist00\x01\x02",
                            "<?xml version=\"1.0\"?><plist><dict><key>a</key></dict></plist>"}) {
        ASSERT_TRUE(fu()->writeStringToFile(bad, "bad.plist"));
        // One entry is tolerated because the last sample has a key without a value.
        EXPECT_TRUE(fu()->getValueMapFromFile("bad.plist").size() <= 1) << bad;
        EXPECT_TRUE(fu()->getValueVectorFromFile("bad.plist").empty()) << bad;
        // Starts with an element so that the emptiness checked below proves a failed read clears
        // the output.
        ValueVector out{Value(1)};
        EXPECT_FALSE(fu()->readValueVectorFromFile("bad.plist", out)) << bad;
        EXPECT_TRUE(out.empty()) << bad;
    }
    EXPECT_TRUE(fu()->getValueMapFromFile("missing.plist").empty());
    ValueVector out;
    EXPECT_FALSE(fu()->readValueVectorFromFile("missing.plist", out));
    // A dictionary file read as a list (and the other way round) is empty.
    ASSERT_TRUE(fu()->writeValueMapToFile({{"a", Value(1)}}, "m.plist"));
    EXPECT_TRUE(fu()->getValueVectorFromFile("m.plist").empty());
    EXPECT_FALSE(fu()->readValueVectorFromFile("m.plist", out));
    // An empty list is a list, told apart from all of the above.
    ASSERT_TRUE(fu()->writeValueVectorToFile({}, "empty.plist"));
    // The output is empty after a failed read too; the returned true is what marks a valid empty
    // list.
    EXPECT_TRUE(fu()->readValueVectorFromFile("empty.plist", out));
    EXPECT_TRUE(out.empty());
    ASSERT_TRUE(fu()->writeValueVectorToFile({Value("x")}, "one.plist"));
    EXPECT_TRUE(fu()->readValueVectorFromFile("one.plist", out));
    EXPECT_EQ(out.size(), 1u);
}

}  // namespace
