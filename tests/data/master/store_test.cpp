/*
 * Checks how DataMaster finds, decrypts, parses and caches its tables. A table is read from an
 * encrypted data file and its key file, then kept in tableCache, or its name is kept in
 * missingTables when there is nothing usable; both answers hold until clearCache. Tests therefore
 * change files on disk and clear the cache at chosen moments to see which state answers. Damage
 * must give an empty table and one log line, never altered rows. The last tests cover plain local
 * files, which bypass both the encryption and the cache.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <random>
#include <sstream>

#include "data/master/DataMaster.h"
#include "support/ContentFixture.h"

namespace {

using Place = testsupport::ContentFixture::Place;
using testsupport::ContentFixture;
using nlohmann::json;

// Gives each test its own content directory together with the shared DataMaster instance. Tests
// write through content and read through master, and some look straight into its tableCache and
// missingTables.
class MasterStore : public ::testing::Test {
protected:
    ContentFixture content{ContentFixture::Dirs::Fresh};
    DataMaster* master = DataMaster::getInstance();

    // A list that is too short gives a marker text instead of an access past its end, so a wrongly
    // empty table shows as a failed comparison rather than a crash.
    std::string nameOf(const RecordList& rows, size_t i = 0) {
        return rows.size() > i ? rows[i].at("NAME").asString() : std::string("<none>");
    }
};

// Counts lines, not occurrences: each line adds the 0 or 1 of its comparison, so a message naming
// the table twice still counts once.
size_t countLines(const std::string& text, const std::string& needle) {
    size_t n = 0;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) n += line.find(needle) != std::string::npos;
    return n;
}

TEST_F(MasterStore, ToolTablesDecryptAndParseInFileOrder) {
    ASSERT_TRUE(content.writeTable("master_chara.json",
                                   json::array({{{"ID", 3}, {"NAME", "c"}}, {{"ID", 1}, {"NAME", "a"}}})));
    RecordList rows = master->getJson_v2("master_chara.json");
    ASSERT_EQ(rows.size(), 2u);
    // Numbers arrive as FLOAT even when the file has a whole number, so callers convert with
    // asInt. The rows stay in file order, ID 3 before ID 1.
    EXPECT_EQ(rows[0].at("ID").getType(), RecordValue::Type::FLOAT);
    EXPECT_EQ(rows[0].at("ID").asInt(), 3);
    EXPECT_EQ(nameOf(rows, 1), "a");
}

TEST_F(MasterStore, ATableIsReadFromDiskOnceUntilTheCacheIsCleared) {
    content.writeTable("master_x.json", json::array({{{"NAME", "first"}}}));
    EXPECT_EQ(nameOf(master->getJson_v2("master_x.json")), "first");
    content.writeTable("master_x.json", json::array({{{"NAME", "second"}}}));
    EXPECT_EQ(nameOf(master->getJson_v2("master_x.json")), "first");
    content.removeTable("master_x.json");
    // Neither the rewritten nor the removed file matters here, because the rows come from the
    // cache.
    EXPECT_EQ(nameOf(master->getJson_v2("master_x.json")), "first");

    master->clearCache();
    // This read finds no file and remembers the name as missing. The table written next therefore
    // stays unseen until the second clearCache.
    EXPECT_TRUE(master->getJson_v2("master_x.json").empty());
    content.writeTable("master_x.json", json::array({{{"NAME", "third"}}}));
    EXPECT_TRUE(master->getJson_v2("master_x.json").empty()) << "a missing name is not looked for again";
    master->clearCache();
    EXPECT_EQ(nameOf(master->getJson_v2("master_x.json")), "third");
}

TEST_F(MasterStore, TheDownloadedCopyWinsOverThePackagedOne) {
    content.writeTable("master_x.json", json::array({{{"NAME", "packaged"}}}), Place::Packaged);
    EXPECT_EQ(nameOf(master->getJson_v2("master_x.json")), "packaged");
    content.writeTable("master_x.json", json::array({{{"NAME", "downloaded"}}}), Place::Downloaded);
    // Without this the packaged rows, already cached by the first read, would answer again and the
    // new copy would not be looked at.
    master->clearCache();
    EXPECT_EQ(nameOf(master->getJson_v2("master_x.json")), "downloaded");
}

TEST_F(MasterStore, TheKeyFileComesFromTheFolderOfTheDataFile) {
    content.writeTable("master_x.json", json::array({{{"NAME", "packaged"}}}), Place::Packaged);
    content.writeTable("master_x.json", json::array({{{"NAME", "downloaded"}}}), Place::Downloaded);
    // The packaged pair is still complete. The empty result shows that the data file decides the
    // folder, and that a downloaded file without its key is not replaced by the packaged table.
    content.removeKeyFile("master_x.json", Place::Downloaded);
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(master->getJson_v2("master_x.json").empty());
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(countLines(log, "master_x.json"), 1u) << log;
}

TEST_F(MasterStore, ReturnedListsAreTheCallersOwnCopies) {
    content.writeTable("master_x.json", json::array({{{"NAME", "a"}}, {{"NAME", "b"}}}));
    // Declared by value on purpose: getJson_v2 returns a reference to the cached table, and this
    // declaration makes the copy that the next lines change.
    RecordList first = master->getJson_v2("master_x.json");
    first[0]["NAME"] = RecordValue("changed");
    first[0]["EXTRA"] = RecordValue(1);
    first.pop_back();
    RecordList second = master->getJson_v2("master_x.json");
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(nameOf(second), "a");
    EXPECT_EQ(second[0].count("EXTRA"), 0u);
}

// A by-key lookup on a cached table hands out the cached row itself: no copy of the table, the
// same row on every lookup, the first row of a repeated key, and the getters built on it copy that
// one row.
TEST_F(MasterStore, ByKeyLookupsOnACachedTableShareItsRows) {
    const std::string name = "master_chara_drop.json";
    json rows = json::array();
    // Row i stands at index i - 1, so ID 4321 is at index 4320. PER repeats every seven rows, and
    // its first 6 is at index 5.
    for (int i = 1; i <= 5000; ++i) rows.push_back({{"ID", i}, {"NAME", "drop " + std::to_string(i)}, {"PER", i % 7}});
    rows.push_back({{"ID", 4321}, {"NAME", "a later row with the same ID"}, {"PER", 1}});
    ASSERT_TRUE(content.writeTable(name, rows));

    // Must stay a reference, as the checks below compare addresses. The cache owns the rows, so
    // nothing may call clearCache while table or first is in use.
    const RecordList& table = master->getJson_v2(name);
    ASSERT_EQ(table.size(), 5001u);
    EXPECT_EQ(&master->getJson_v2(name), &table) << "the cached table itself, not a copy";
    const Record* first = master->findRowByInt(name, "ID", 4321);
    ASSERT_EQ(first, &table[4320]);
    EXPECT_EQ(master->findRowByInt(name, "ID", 4321), first);
    EXPECT_EQ(master->findRowByInt(name, "PER", 6), &table[5]);
    // The table has 5001 rows, but the last one repeats ID 4321, so no row has ID 5001. An unknown
    // key and an unknown table both give a null pointer.
    EXPECT_EQ(master->findRowByInt(name, "ID", 5001), nullptr);
    EXPECT_EQ(master->findRowByInt("master_none.json", "ID", 1), nullptr);

    const Record drop = master->getCharaDropData(4321);
    // Compared by value, because the getter returns its own copy of the row and not the cached
    // one.
    EXPECT_EQ(drop, *first);
    EXPECT_EQ(records::textOf(drop, "NAME"), "drop 4321");
    EXPECT_EQ(&master->getJson_v2(name), &table);
    EXPECT_EQ(&table[4320], first) << "the lookups left the cached rows where they were";
}

TEST_F(MasterStore, ClearCacheDropsTablesAndTheirIndexes) {
    const std::string name = "master_mission.json";
    content.writeTable(name, json::array({{{"ID", 7}, {"NAME", "old"}}}));
    EXPECT_EQ(records::textOf(master->getMissionData(7), "NAME"), "old");
    // ID 7 moves from the first row to the second. If clearCache dropped the rows but kept the
    // index, the lookup after it would still go to the first row and give the name of ID 8.
    content.writeTable(name, json::array({{{"ID", 8}, {"NAME", "other"}}, {{"ID", 7}, {"NAME", "new"}}}));
    EXPECT_EQ(records::textOf(master->getMissionData(7), "NAME"), "old") << "read once until cleared";
    // ID 8 is only in the file on disk; the cached table and its index do not know it yet.
    EXPECT_TRUE(master->getMissionData(8).empty());

    master->clearCache();
    EXPECT_EQ(records::textOf(master->getMissionData(7), "NAME"), "new");
    EXPECT_EQ(records::textOf(master->getMissionData(8), "NAME"), "other");
    EXPECT_EQ(master->getJson_v2(name).size(), 2u);
}

// Every damaged table reads as empty, logs one line naming it, and stays remembered as missing
// until the cache is cleared, even once the files are mended.
TEST_F(MasterStore, DamagedTablesReadEmptyAreLoggedOnceAndRememberedUntilClearCache) {
    const std::string name = "master_bad.json";
    const std::string good = ContentFixture::tableText(json::array({{{"NAME", "mended"}}}));
    // Encrypted once and reused, so most cases spoil one part of a pair that would otherwise read
    // well. Cutting two hexadecimal digits removes one byte, which leaves the data block no longer
    // a whole number of cipher blocks.
    const content::EncryptedPair pair = content.encrypt(good);
    // Made with a key pair of its own, so the public key installed by the fixture cannot open it.
    const std::string otherKey = content::ContentWriter(content::generateKeyPair(1024).privatePem).encrypt("x").keyBlock;

    // The damage is a function rather than data, because it has to run after the loop has restored
    // a clean state for its case.
    struct Case {
        const char* what;
        std::function<void()> damage;
    } cases[] = {
        {"public key file missing", [&] { content.removePublicKey(); content.writeTableJson(name, good); }},
        {"public key file unreadable", [&] { content.writePublicKeyText("-----BEGIN PUBLIC KEY-----\nAAAA\n"); content.writeTableJson(name, good); }},
        {"key file missing", [&] { content.writeTableJson(name, good); content.removeKeyFile(name); }},
        {"key block does not decrypt", [&] { content.writeRawPair(name, pair.dataBlock, std::string(pair.keyBlock.size(), 'F')); }},
        {"key block of a key of another size", [&] { content.writeRawPair(name, pair.dataBlock, otherKey); }},
        {"data block of wrong length", [&] { content.writeRawPair(name, pair.dataBlock.substr(0, pair.dataBlock.size() - 2), pair.keyBlock); }},
        {"bad padding", [&] {
             // The first block alone: its plain bytes, not padding, end it.
             content.writeRawPair(name, pair.dataBlock.substr(0, 32), pair.keyBlock);
         }},
        {"odd digits", [&] { content.writeRawPair(name, pair.dataBlock + "A", pair.keyBlock); }},
        {"non-hex digits", [&] { content.writeRawPair(name, "zz" + pair.dataBlock.substr(2), pair.keyBlock); }},
        {"key block with a line break", [&] { content.writeRawPair(name, pair.dataBlock, pair.keyBlock + "\n"); }},
        {"JSON that does not parse", [&] { content.writeTableJson(name, R"([{"V":1},{"NAME":"a")"); }},
        {"a text that is not UTF-8", [&] { content.writeTableJson(name, "[{\"V\":1},{\"NAME\":\"caf\xE9\"}]"); }},
        {"empty data file", [&] { content.writeRawPair(name, "", pair.keyBlock); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        master->clearCache();
        // The first two cases remove or overwrite the public key. It is put back before each
        // damage, so that every case fails for its own reason.
        content.installPublicKey();
        content.removeTable(name);
        c.damage();

        ::testing::internal::CaptureStderr();
        EXPECT_TRUE(master->getJson_v2(name).empty());
        // The second read stays inside the captured log: it is answered from missingTables, so the
        // count of one line below also proves that the files were not tried again.
        EXPECT_TRUE(master->getJson_v2(name).empty());
        std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(countLines(log, name), 1u) << log;
        EXPECT_EQ(master->missingTables.count(name), 1u);

        // Mends everything a case may have damaged, the public key included, so that only the
        // remembered name can still make the table empty.
        content.installPublicKey();
        content.writeTableJson(name, good);
        EXPECT_TRUE(master->getJson_v2(name).empty()) << "remembered until clearCache";
        master->clearCache();
        EXPECT_EQ(nameOf(master->getJson_v2(name)), "mended");
    }
}

// The pair format has no integrity check: one changed hexadecimal digit garbles a whole cipher
// block. Such a table must read either as written or not at all, never altered. A garbled block
// still reads as text, in principle, when its sixteen new bytes happen to be valid UTF-8 without a
// quote, backslash or control byte inside a string (about one damage in a few million); so the data
// key is fixed here, and the same 10,000 damages meet the same cipher text on every run instead of
// a new one each time.
TEST_F(MasterStore, ADamagedPairGivesTheTableAsWrittenOrNothing) {
    const std::string name = "master_chara.json";
    json rows = json::array();
    for (int i = 1; i <= 10; ++i) {
        rows.push_back({{"ID", i}, {"NAME", "カード" + std::to_string(i)}, {"RARITY", i % 4},
                        {"MESSAGE", "今日もよろしくお願いします! message number " + std::to_string(i)}});
    }
    content::PairOptions options;
    // Gives the optional a value first; the loop below reads its size and writes through it, which
    // needs an array to be there.
    options.aesKey = content::AesKey{};
    for (size_t i = 0; i < options.aesKey->size(); ++i) (*options.aesKey)[i] = static_cast<unsigned char>(0x31 + 7 * i);
    const content::EncryptedPair pair = content.encrypt(ContentFixture::tableText(rows), options);
    ASSERT_TRUE(content.writeRawPair(name, pair.dataBlock, pair.keyBlock));
    // A copy, to serve as the reference for every comparison in the loop.
    const RecordList intact = master->getJson_v2(name);
    ASSERT_EQ(intact.size(), 10u);
    // The loop reads only through the one-file form, so that form must first give the same rows as
    // the table file for the undamaged pair.
    EXPECT_EQ(master->getJson_fromDictionary(Record{{"json", pair.dataBlock}, {"c", pair.keyBlock}}), intact);

    // A fixed seed, with plain remainders instead of a standard distribution: the generator's
    // sequence is set by the C++ standard, while the results of distributions may differ between
    // libraries.
    std::mt19937 random(22);
    const char* digits = "0123456789ABCDEF";
    int asWritten = 0;
    int refused = 0;
    ::testing::internal::CaptureStderr();
    for (int i = 0; i < 10000; ++i) {
        std::string key = pair.keyBlock;
        std::string data = pair.dataBlock;
        // One damaged digit in twenty lands in the key block, the rest in the data block.
        std::string& block = random() % 20 == 0 ? key : data;
        char& digit = block[random() % block.size()];
        // Kept aside because digit refers into the block and is overwritten by each try below.
        const char original = digit;
        // Draws again until the digit has another value. The original is compared in upper case,
        // since changing only the case of a letter would leave the byte as it was and damage
        // nothing.
        do {
            digit = digits[random() % 16];
        } while (std::toupper(static_cast<unsigned char>(original)) == digit);
        // The one-file form goes through the same decryption and parse as a table file, without
        // the disk.
        const RecordList read = master->getJson_fromDictionary(Record{{"json", data}, {"c", key}});
        if (read.empty()) {
            ++refused;
        } else {
            // Stops at the first altered table; a non-empty result has to equal the intact rows in
            // full, not just in their number.
            ASSERT_EQ(read, intact) << "pair " << i << " gave an altered table";
            ++asWritten;
        }
    }
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(asWritten + refused, 10000);
    // Shows that the damage reaches the reader. If the intact pair were read by mistake, every
    // result would count as written and the checks in the loop would still pass.
    EXPECT_GT(refused, 9000);
}

// A table read in steps reads what getJson_v2 reads (the rows, or nothing for a missing or damaged
// table, a damaged one logged once): one step for the files, one for each kStepRows elements, and
// kept in the cache as getJson_v2 keeps a table it read.
TEST_F(MasterStore, ATableReadInStepsGivesWhatGetJsonGivesAndKeepsIt) {
    const std::string name = "master_music1_2.json";
    // One row more than two full steps, so the third step is a partial one: with the step for the
    // files, the case expects 4.
    const size_t rows = DataMaster::TableRead::kStepRows * 2 + 1;
    json table = json::array();  // the tool writes the first, skipped element
    for (size_t i = 0; i < rows; ++i) table.push_back({{"ID", i}, {"NAME", "n" + std::to_string(i)}});
    // The expected steps show where a read ends: a missing or already cached table is settled in
    // the first step, while broken JSON passes the file step and fails in the second.
    struct Case {
        const char* what;
        std::function<void()> arrange;
        int steps;
        size_t rows;
        bool missing;
        size_t logged;
    } cases[] = {
        {"a table of three pieces", [&] { content.writeTable(name, table); }, 4, rows, false, 0},
        {"a missing table", [&] { content.removeTable(name); }, 1, 0, true, 0},
        {"JSON that does not parse", [&] { content.writeTableJson(name, R"([{"V":1},{"NAME":"a")"); }, 2, 0, true, 1},
        {"a table the cache holds", [&] {
             content.writeTable(name, table);
             master->getJson_v2(name);
         }, 1, rows, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        master->clearCache();
        c.arrange();
        ::testing::internal::CaptureStderr();
        DataMaster::TableRead read(name);
        // Starts at 1 because the loop does not count the final step, the one that returns true:
        // three false results and a true one make 4.
        int steps = 1;
        while (!read.step()) ++steps;
        EXPECT_EQ(countLines(::testing::internal::GetCapturedStderr(), name), c.logged);
        EXPECT_EQ(steps, c.steps);
        ASSERT_EQ(read.rows().size(), c.rows);
        if (c.rows) EXPECT_EQ(nameOf(read.rows(), rows - 1), "n" + std::to_string(rows - 1));
        // Only the case that filled the cache beforehand, with one step and rows, may find the
        // table there. The others must leave the cache alone until keep() is called.
        EXPECT_EQ(master->tableCache.count(name), c.steps == 1 && c.rows ? 1u : 0u) << "nothing kept before keep()";
        // Stores either outcome: rows go into the cache, and a failed read is remembered as
        // missing.
        read.keep();
        // Kept: the files no longer matter until the cache is cleared.
        content.writeTable(name, json::array({{{"NAME", "later"}}}));
        EXPECT_EQ(master->missingTables.count(name), c.missing ? 1u : 0u);
        // The file now holds a single row named later. The old row count, or 0 for the failed
        // cases, shows that it was not read.
        EXPECT_EQ(master->getJson_v2(name).size(), c.rows);
    }
}

TEST_F(MasterStore, AMissingTableIsSilentAndEmpty) {
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(master->getJson_v2("master_none.json").empty());
    // Unlike a damaged table, one without files is an ordinary answer and logs nothing, though its
    // name is still remembered.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(master->missingTables.count("master_none.json"), 1u);
    EXPECT_EQ(master->tableCache.count("master_none.json"), 0u);
}

TEST_F(MasterStore, LocalJsonIsPlainSkipFirstAndNotCached) {
    const std::string path = content.assetsDir() + "json/setting.json";
    content::writeFile(path, R"([{"V":1},{"VERSION":"3"}])");
    RecordList rows = master->getLocalJson("json/setting.json");
    ASSERT_EQ(rows.size(), 1u);
    // The file holds the version as the text 3, which asInt converts. The only row left is the
    // second element, since the first is skipped as in the tables.
    EXPECT_EQ(rows[0].at("VERSION").asInt(), 3);

    content::writeFile(path, R"([{"V":1},{"VERSION":"4"}])");
    // The new text is seen without clearCache, since local files are read again on each call.
    EXPECT_EQ(master->getLocalJson("json/setting.json").at(0).at("VERSION").asInt(), 4);

    content::writeFile(path, R"([{"V":1},{"VERSION":)");
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(master->getLocalJson("json/setting.json").empty());
    // A file that does not parse gives an empty list and one log line, as a damaged table does.
    EXPECT_EQ(countLines(::testing::internal::GetCapturedStderr(), "setting.json"), 1u);
    EXPECT_TRUE(master->getLocalJson("json/none.json").empty());
}

TEST_F(MasterStore, CharFromDataGivesTheWholeFileOrNull) {
    content::writeFile(content.writableDir() + "note.txt", "line1\nline2");
    char* text = master->getCharFromData("note.txt");
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "line1\nline2");
    // The buffer belongs to the caller and is released with free, so the getter has to allocate it
    // to match. It also ends in a zero byte, which the string comparison above relies on.
    std::free(text);
    EXPECT_EQ(master->getCharFromData("none.txt"), nullptr);
}

}  // namespace
