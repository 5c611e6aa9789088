/*
 * Checks how DataMaster reads the tables of the live part: button places, note charts, judging
 * rules and auto-play ratios. Charts named by song and difficulty are cached, and so are failed
 * lookups, until clearCache is called. Encrypted one-file charts take another path: they are read
 * anew on each call, from a folder chosen by the tutorial state. The auto ratio is the one result
 * put together from two tables. The tests share the DataMaster and DataUser instances, so those
 * that depend on the tutorial state set it themselves.
 */
#include <gtest/gtest.h>

#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "support/ContentFixture.h"

namespace {

using Place = testsupport::ContentFixture::Place;
using testsupport::ContentFixture;
using nlohmann::json;

class MasterLive : public ::testing::Test {
protected:
    ContentFixture content{ContentFixture::Dirs::Fresh};
    DataMaster* master = DataMaster::getInstance();

    // One row per bar, counted from 1, so the number of rows returned tells which of several
    // written charts was read.
    static json chartRows(int bars) {
        json rows = json::array();
        for (int bar = 1; bar <= bars; ++bar) {
            rows.push_back({{"BAR", bar}, {"BEAT", 0}, {"BUTTON1", "1"}, {"BUTTON2", ""}, {"BUTTON3", ""},
                            {"BUTTON4", "2"}, {"BUTTON5", ""}, {"BUTTON6", ""}, {"BUTTON7", "11"}});
        }
        return rows;
    }
};

TEST_F(MasterLive, ButtonsAreReadByPosition) {
    json rows = json::array();
    for (int lane = 1; lane <= 7; ++lane) {
        // The values carry the lane number, so a row in the wrong place shows: index 0 is lane 1
        // with 100, and index 6 is lane 7 with 500 + 7.
        rows.push_back({{"START_X", 500 + lane}, {"START_Y", 600}, {"PERFECT_X", 100 * lane}, {"PERFECT_Y", 120}});
    }
    content.writeTable("master_buttons.json", rows);
    RecordList buttons = master->getLiveButtons();
    ASSERT_EQ(buttons.size(), 7u);
    EXPECT_EQ(buttons[0].at("PERFECT_X").asInt(), 100);
    EXPECT_EQ(buttons[6].at("START_X").asInt(), 507);
}

TEST_F(MasterLive, ChartNameIsMadeFromSongAndDifficulty) {
    content.writeTable("master_music12_3.json", chartRows(4));
    RecordList chart = master->getLiveScoreData(12, 3);
    ASSERT_EQ(chart.size(), 4u);
    EXPECT_EQ(chart[3].at("BAR").asInt(), 4);
    EXPECT_EQ(chart[0].at("BUTTON7").asString(), "11");
    // The cache is keyed by the file name, not by the pair of numbers.
    EXPECT_EQ(master->tableCache.count("master_music12_3.json"), 1u);

    EXPECT_TRUE(master->getLiveScoreData(12, 2).empty());
    // Without the underscore between the numbers, 1 and 23 would give the same name as 12 and 3
    // and find that chart.
    EXPECT_TRUE(master->getLiveScoreData(1, 23).empty());
    EXPECT_EQ(master->missingTables.count("master_music12_2.json"), 1u);
}

TEST_F(MasterLive, ADownloadEmptiesTheCacheSoANewChartReplacesThePackagedOne) {
    content.writeChart(5, 1, chartRows(2), Place::Packaged);
    EXPECT_EQ(master->getLiveScoreData(5, 1).size(), 2u);
    // This miss is remembered, which matters below once the file has been written.
    EXPECT_TRUE(master->getLiveScoreData(5, 2).empty());

    content.writeChart(5, 1, chartRows(3), Place::Downloaded);
    content.writeChart(5, 2, chartRows(1), Place::Downloaded);
    EXPECT_EQ(master->getLiveScoreData(5, 1).size(), 2u) << "cached until the cache is emptied";
    // The file exists by now, but the remembered miss still answers; a miss stays as long as a hit
    // does.
    EXPECT_TRUE(master->getLiveScoreData(5, 2).empty());

    master->clearCache();  // what the server client does before every download
    // Both copies are on disk now and the downloaded one wins: three rows, not the packaged two.
    EXPECT_EQ(master->getLiveScoreData(5, 1).size(), 3u);
    EXPECT_EQ(master->getLiveScoreData(5, 2).size(), 1u);
}

TEST_F(MasterLive, RuleTablesAreHandedOverWholeInFileOrder) {
    // The closing row with SPAN 0 must come through like the others, which the count of five
    // confirms.
    content.writeTable("master_judge.json", json::array({{{"SPAN", 33}, {"RATE", 1.0}}, {{"SPAN", 66}, {"RATE", 0.8}},
                                                         {{"SPAN", 99}, {"RATE", 0.5}}, {{"SPAN", 133}, {"RATE", 0.1}},
                                                         {{"SPAN", 0}, {"RATE", 0}}}));
    content.writeTable("master_judge_swipe.json", json::array({{{"SPAN", 50}}, {{"SPAN", 80}}, {{"SPAN", 120}}, {{"SPAN", 150}}}));
    content.writeTable("master_combo.json", json::array({{{"PERCENT", 10}, {"RATE", 1.1}}, {{"PERCENT", 50}, {"RATE", 1.5}}}));
    // Both rows have LV 3 and must stay separate: index 1 has to give 1.4, the second row's value.
    content.writeTable("master_music_keisu.json", json::array({{{"LV", 3}, {"KEISU", 1.2}}, {{"LV", 3}, {"KEISU", 1.4}}}));

    RecordList judge = master->getJudgeData();
    ASSERT_EQ(judge.size(), 5u);
    EXPECT_EQ(judge[1].at("SPAN").asInt(), 66);
    EXPECT_FLOAT_EQ(judge[3].at("RATE").asFloat(), 0.1f);
    RecordList swipe = master->getSwipeJudgeData();
    ASSERT_EQ(swipe.size(), 4u);
    EXPECT_EQ(swipe[3].at("SPAN").asInt(), 150);
    RecordList combo = master->getComboData();
    ASSERT_EQ(combo.size(), 2u);
    EXPECT_FLOAT_EQ(combo[1].at("RATE").asFloat(), 1.5f);
    RecordList keisu = master->getMusicKeisuData();
    ASSERT_EQ(keisu.size(), 2u);
    EXPECT_FLOAT_EQ(keisu[1].at("KEISU").asFloat(), 1.4f);
}

// Adds the ratio and bonus tables. RARITY 2 with STATUS 1 stands twice in each, with values that
// would give other results if the later row were taken. RARITY 3 with STATUS 0 has a ratio row but
// no bonus row.
class AutoRatio : public MasterLive {
protected:
    void SetUp() override {
        content.writeTable("master_auto_ratio.json",
                           json::array({
                               {{"RARITY", 2}, {"STATUS", 1}, {"PERFECT", 60}, {"GREAT", 20}, {"GOOD", 10}, {"BAD", 5}, {"MISS", 5}, {"NOTE", "r"}},
                               {{"RARITY", 2}, {"STATUS", 1}, {"PERFECT", 1}, {"GREAT", 1}, {"GOOD", 1}, {"BAD", 1}, {"MISS", 1}},
                               {{"RARITY", 3}, {"STATUS", 0}, {"PERFECT", 70.9}, {"GREAT", 20}, {"GOOD", 5}, {"BAD", 3}, {"MISS", 2}},
                           }));
        content.writeTable("master_auto_ratio_bonus.json",
                           json::array({
                               {{"RARITY", 2}, {"STATUS", 1}, {"PERFECT", 15}, {"GREAT", 0}, {"GOOD", -5}, {"BAD", 0}, {"MISS", -3}},
                               {{"RARITY", 2}, {"STATUS", 1}, {"PERFECT", 99}, {"GREAT", 99}, {"GOOD", 99}, {"BAD", 99}, {"MISS", 99}},
                           }));
    }
};

TEST_F(AutoRatio, WithoutTheBonusFlagTheWeightsAreTheRatioRowsOwn) {
    Record r = master->getAutoRatio(2, 1, false);
    ASSERT_FALSE(r.empty());
    // Eight columns are RARITY, STATUS, five weights and NOTE; each weight then adds one ORG_ and
    // one BONUS_ key, which makes 18.
    EXPECT_EQ(r.size(), 8u + 10u) << "the ratio row's columns plus ten ORG_ and BONUS_ keys";
    // The type tells a weight left alone from a computed one: numbers taken straight from the
    // table read as FLOAT, while the ORG_ copies and the sums are INTEGER.
    EXPECT_EQ(r.at("PERFECT").getType(), RecordValue::Type::FLOAT) << "left as the row holds it";
    EXPECT_EQ(r.at("PERFECT").asInt(), 60);
    EXPECT_EQ(r.at("MISS").asInt(), 5);
    EXPECT_EQ(r.at("ORG_GREAT").getType(), RecordValue::Type::INTEGER);
    EXPECT_EQ(r.at("ORG_GREAT").asInt(), 20);
    // The BONUS_ values are filled in even without the flag; it decides only whether they are
    // added to the weights.
    EXPECT_EQ(r.at("BONUS_PERFECT").asInt(), 15);
    EXPECT_EQ(r.at("BONUS_GOOD").asInt(), -5);
    EXPECT_EQ(r.at("NOTE").asString(), "r");
}

TEST_F(AutoRatio, WithTheBonusFlagTheWeightsAreSummed) {
    Record r = master->getAutoRatio(2, 1, true);
    // 60 + 15 gives 75. A negative bonus lowers the weight: GOOD becomes 10 - 5 = 5 and MISS 5 - 3
    // = 2.
    EXPECT_EQ(r.at("PERFECT").asInt(), 75);
    EXPECT_EQ(r.at("PERFECT").getType(), RecordValue::Type::INTEGER);
    EXPECT_EQ(r.at("ORG_PERFECT").asInt(), 60);
    EXPECT_EQ(r.at("BONUS_PERFECT").asInt(), 15);
    EXPECT_EQ(r.at("GOOD").asInt(), 5);
    EXPECT_EQ(r.at("MISS").asInt(), 2);
    EXPECT_EQ(master->getAutoRatioBonus(2, 1).at("PERFECT").asInt(), 15) << "first bonus row in file order";
}

TEST_F(AutoRatio, UnknownPairsAndPairsWithoutABonusRow) {
    EXPECT_TRUE(master->getAutoRatio(4, 1, false).empty());
    EXPECT_TRUE(master->getAutoRatio(4, 1, true).empty());
    // RARITY 2 is in the table, but only with STATUS 1, so a row must match in both columns.
    EXPECT_TRUE(master->getAutoRatio(2, 0, true).empty());
    EXPECT_TRUE(master->getAutoRatioBonus(3, 0).empty());

    // No bonus row: the bonus adds nothing and the draw keeps five integer weights.
    Record r = master->getAutoRatio(3, 0, true);
    // The row holds 70.9; the fraction is cut off, not rounded, and the absent bonus counts as 0,
    // so the sum is 70.
    EXPECT_EQ(r.at("PERFECT").asInt(), 70);
    EXPECT_EQ(r.at("BONUS_PERFECT").asInt(), 0);
    EXPECT_EQ(r.at("ORG_PERFECT").asInt(), 70);
}

TEST_F(MasterLive, OneFileChartsAreDecryptedOnEveryRead) {
    DataUser* user = DataUser::getInstance();
    // The tutorial state takes part in choosing the folder and lives in a shared instance, so it
    // is set here instead of being taken as found.
    user->isTutorialEnd = true;
    content.writeOneFileChart("check/chart1.plist", chartRows(2));
    EXPECT_EQ(master->getLiveScoreData_fromDictionary("check/chart1.plist").size(), 2u);
    content.writeOneFileChart("check/chart1.plist", chartRows(5));
    // No clearCache comes between the two writes, yet the new five rows appear at once, unlike
    // with the cached charts above.
    EXPECT_EQ(master->getLiveScoreData_fromDictionary("check/chart1.plist").size(), 5u);
    EXPECT_TRUE(master->tableCache.empty());
}

TEST_F(MasterLive, OneFileChartsFollowTheTutorialRule) {
    content.writeOneFileChart("chart.plist", chartRows(1), Place::Packaged);    // tutorial/chart.plist
    content.writeOneFileChart("chart.plist", chartRows(3), Place::Downloaded);  // resource/chart.plist
    DataUser* user = DataUser::getInstance();
    // The row count names the file that was read: 1 for the packaged chart, 3 for the downloaded
    // one. Before the end of the tutorial, steps 0 and 6 give the packaged chart and step 7 the
    // downloaded one. Once it has ended, the step no longer matters.
    struct Case {
        bool ended;
        int step;
        size_t rows;
    } cases[] = {{false, 6, 1}, {false, 7, 3}, {true, 6, 3}, {true, 1, 3}, {false, 0, 1}};
    for (const auto& c : cases) {
        user->isTutorialEnd = c.ended;
        user->tutorialStep = c.step;
        EXPECT_EQ(master->getLiveScoreData_fromDictionary("chart.plist").size(), c.rows)
            << "ended " << c.ended << " step " << c.step;
    }
    // The last case leaves the flag false in the shared instance, where later tests would meet it.
    user->isTutorialEnd = true;
}

TEST_F(MasterLive, BadOneFileChartsGiveAnEmptyChart) {
    DataUser::getInstance()->isTutorialEnd = true;
    const std::string text = ContentFixture::tableText(chartRows(1));
    const content::EncryptedPair pair = content.encrypt(text);

    // The data block goes under "json" and the key block under "c". This good call comes first to
    // show that the pair works, so the empty results below stem from what is taken out or
    // replaced.
    EXPECT_EQ(master->getJson_fromDictionary({{"json", RecordValue(pair.dataBlock)}, {"c", RecordValue(pair.keyBlock)}}).size(), 1u);
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(master->getJson_fromDictionary({{"json", RecordValue(pair.dataBlock)}}).empty());
    EXPECT_TRUE(master->getJson_fromDictionary({{"c", RecordValue(pair.keyBlock)}}).empty());
    // "00" is valid hex but only one byte long, so this fails as a key block and not as text.
    EXPECT_TRUE(master->getJson_fromDictionary({{"json", RecordValue(pair.dataBlock)}, {"c", RecordValue("00")}}).empty());
    EXPECT_TRUE(master->getLiveScoreData_fromDictionary("none.plist").empty());
    content::writeFile(content.oneFilePath("junk.plist"), "not a property list");
    EXPECT_TRUE(master->getLiveScoreData_fromDictionary("junk.plist").empty());
    // Fetching the text also ends the capture, so the messages of the checks below reach the real
    // stderr.
    std::string log = ::testing::internal::GetCapturedStderr();
    // An empty chart does not say what went wrong, so the log has to name the file in both cases,
    // the missing one and the unreadable one.
    EXPECT_NE(log.find("none.plist"), std::string::npos) << log;
    EXPECT_NE(log.find("junk.plist"), std::string::npos) << log;
}

}  // namespace
