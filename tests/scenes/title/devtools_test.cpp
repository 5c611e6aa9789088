// The title's developer tools against the loopback server: the maker list and its choice, the
// chart list replaced on every reply, the cache stamps of sheet and sound bank before the check
// play, the sheet read for plain names only, the version steps, the two resets and the way back
// from a check play to the sheet list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include <nlohmann/json.hpp>

#include "TitleFixture.h"
#include "app/AppData.h"
#include "app/SceneRegistry.h"
#include "data/user/DataUser.h"
#include "net/DataServer.h"
#include "platform/FileUtils.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Widget.h"
#include "scenes/liveselect/NodeMakerExcelList.h"
#include "widgets/NodeCommonACList.h"

using namespace titletest;
using nlohmann::json;

namespace {

constexpr const char* kMakers = "/maker/list/quorvane";
// The last parts are the maker, sheet and bank names that choose() is given in most tests; a test
// that picks another sheet has to script and count its own path.
constexpr const char* kDetail = "/maker/detail/quorvane/M/sheet.plist";
constexpr const char* kAcb = "/maker/acb/quorvane/M/bank.acb";

std::string sheetsOf(const std::string& maker) { return "/maker/list/quorvane/" + maker + "/"; }

class DeveloperToolsTest : public TitleTest {
protected:
    void SetUp() override {
        TitleTest::SetUp();
        SceneRegistry::setStandIn("GameLiveScene");
        server.replyJson(kMakers, R"({"status":"OK","list":[{"folder":"A","lastupdate":"x"},)"
                                  R"({"folder":"M","lastupdate":"y"}]})");
    }
    // The chosen sheet and bank, as the chart list stores them.
    static void choose(const std::string& sheet, const std::string& acb, int modified, int acbModified) {
        // The title compares these numbers with its cache stamps: the sheet's with "se_" plus the
        // sheet name, the bank's with "sa_" plus the bank name. The bank name has no file ending,
        // so "bank.acb" is stamped under "sa_bank".
        AppData::setString("selectedMaker", "M");
        AppData::setString("selectedExcel", sheet);
        AppData::setInt("selectedModified", modified);
        AppData::setString("selectedAcb", acb);
        AppData::setString("selectedAcbName", "bank");
        AppData::setInt("selectedAcbModified", acbModified);
    }
    // A chart property list of one row under writable "resource/" + name.
    bool writeSheet(const std::string& name, int bar) {
        return content->writeOneFileChart(name, json::array({{{"BAR", bar}, {"BEAT", 2}}}));
    }
    size_t makerRequests() const {
        // Sums these five paths only. Requests add up over a whole test unless the server's log is
        // cleared.
        size_t n = 0;
        for (const auto& path : {std::string(kMakers), sheetsOf("M"), sheetsOf("A"), std::string(kDetail),
                                 std::string(kAcb)})
            n += server.requestCount(path);
        return n;
    }
    // Plays the stored choice; answers whether the live was opened, with the rows the title read
    // of the sheet.
    bool playChosen(TitleScene* title, RecordList* sheetRows = nullptr) {
        // The rows are read from the title after the live has taken its place, so it needs a
        // reference of its own until the copy is made. The release below gives it back and may
        // delete the title.
        title->retain();  // the live replaces it
        title->eventFromView("gotoPlayLive", nullptr);
        // Downloads, if any are due, finish first; the frames after that carry out the scene
        // change.
        settle();
        step(30);
        if (sheetRows) *sheetRows = title->makerSheetRows;
        title->release();
        return runningName() == "GameLiveScene";
    }
};

// The rows of the maker list by their place on the panel, the top one first, with the line of the
// list text each one shows (the text is drawn from the top, one line a row).
struct ShownRow {
    // Borrowed from the list panel: a row is good only as long as its list is.
    engine::Node* item;
    float y;
    std::string text;
};
std::vector<ShownRow> shownRows(NodeCommonACList* list) {
    std::vector<ShownRow> rows;
    for (engine::Node* child : list->listPanel->getChildren()) {
        // Each row is a menu with its item as first child; anything else on the panel is left out.
        if (!dynamic_cast<engine::Menu*>(child) || child->getChildren().empty()) continue;
        rows.push_back({child->getChildren().front(), child->getPositionY(), ""});
    }
    // The y axis points up, so the largest y is the top row. The order matters because the text
    // lines are dealt out from the top: "未設定\nA\nM\n" gives the top row "未設定", the next "A", the
    // last "M".
    std::sort(rows.begin(), rows.end(), [](const ShownRow& a, const ShownRow& b) { return a.y > b.y; });
    std::istringstream text(records::textOf(list->params, "text"));
    std::string line;
    for (ShownRow& row : rows)
        if (std::getline(text, line)) row.text = line;
    return rows;
}

// The text of the row the cursor marks.
std::string markedText(NodeCommonACList* list) {
    // The cursor's position is its lower edge, while a row's is its middle. With a row height of
    // 40 and the cursor at 80 the middle is 100, and the row between 80 and 120 is the marked one.
    const float middle = list->cursor->getPositionY() + list->rowHeight / 2;
    for (const ShownRow& row : shownRows(list))
        if (std::abs(row.y - middle) < list->rowHeight / 2) return row.text;
    return "(no row)";
}

TEST_F(DeveloperToolsTest, MakerListOpensOnTheStoredMakerAndAChoiceAsksForItsSheets) {
    struct Case {
        const char* stored;
        const char* after;
        size_t sheetRequests;  // for "M", asked at once when it is still listed
    } cases[] = {{"M", "M", 1}, {"gone", "未設定", 0}, {"未設定", "未設定", 0}};
    for (const Case& c : cases) {
        // The cases share one server, so without this the sheet request of the first case would be
        // counted in the later ones.
        server.clearLog();
        server.replyJson(sheetsOf("M"), R"({"status":"OK","list":[]})");
        AppData::setString("selectedMaker", c.stored);
        TitleScene* title = enterTitle();
        title->setupMakerUI();
        // Waits until nothing is in flight as well, so a sheet request that follows the maker
        // reply is already in the log when it is counted.
        ASSERT_TRUE(waitRequests(kMakers)) << c.stored;
        ASSERT_NE(title->makerSelectList, nullptr) << c.stored;
        const Record& params = title->makerSelectList->params;
        EXPECT_EQ(params.at("type").asInt(), 80);
        // Two makers from the server and the "未設定" row that the title puts before them.
        EXPECT_EQ(params.at("listCount").asInt(), 3);
        EXPECT_EQ(params.at("text").asString(), "未設定\nA\nM\n");
        EXPECT_EQ(markedText(title->makerSelectList), c.after) << c.stored;
        // A stored maker that is no longer listed is replaced in the settings too, not just on the
        // label: "gone" becomes "未設定".
        EXPECT_EQ(AppData::getString("selectedMaker"), c.after) << c.stored;
        ASSERT_NE(title->makerLabel, nullptr);
        EXPECT_EQ(title->makerLabel->getString(), c.after);
        EXPECT_EQ(server.requestCount(sheetsOf("M")), c.sheetRequests) << c.stored;
    }
}

TEST_F(DeveloperToolsTest, EachShownMakerRowChoosesTheMakerItShows) {
    for (const char* maker : {"A", "M"}) server.replyJson(sheetsOf(maker), R"({"status":"OK","list":[]})");
    AppData::setString("selectedMaker", "A");
    TitleScene* title = enterTitle();
    title->setupMakerUI();
    ASSERT_TRUE(waitRequests(kMakers));
    NodeCommonACList* list = title->makerSelectList;
    ASSERT_NE(list, nullptr);
    const std::vector<ShownRow> rows = shownRows(list);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows.front().text, "未設定");  // the top row

    // Every row in turn, and the top one again after another choice.
    for (size_t j : {0, 1, 2, 0}) {
        const ShownRow& row = rows[j];
        SCOPED_TRACE(row.text);
        list->onButon(nullptr);
        // Time for the list to open; a row is pressed only on an open list. The longer wait after
        // the press lets it close, and only then is the choice taken.
        stepSeconds(0.2);
        ASSERT_TRUE(list->isOpen);
        list->onItem(row.item);
        stepSeconds(0.3);
        ASSERT_FALSE(list->isOpen);
        EXPECT_EQ(AppData::getString("selectedMaker"), row.text);
        EXPECT_EQ(title->makerLabel->getString(), row.text);
        // The "未設定" row stands for no maker, so there are no sheets to ask for.
        if (row.text != "未設定") {
            EXPECT_TRUE(waitRequests(sheetsOf(row.text)));
        }
    }
    // A selection alone changes nothing: the choice is taken when the list has closed.
    list->touchIndex = rows.back().item->getTag();
    title->eventFromView("onACListSelect", nullptr);
    EXPECT_EQ(AppData::getString("selectedMaker"), "未設定");
}

TEST_F(DeveloperToolsTest, EverySheetListReplyReplacesTheListAndAChosenSheetIsPlayed) {
    AppData::setString("selectedMaker", "M");
    server.replyJson(sheetsOf("M"),
                     R"({"status":"OK","list":[{"folder":"one","filename":"s1","acb":"b1","acbName":"n1",)"
                     R"("lastupdate":"d1","modified":11,"acbModified":12},)"
                     R"({"folder":"two","filename":"s2","acb":"","acbName":"","lastupdate":"d2","modified":21,)"
                     R"("acbModified":22}]})");
    TitleScene* title = enterTitle();
    title->setupExcelUI();
    ASSERT_TRUE(waitRequests(sheetsOf("M")));
    auto* list = dynamic_cast<NodeMakerExcelList*>(title->makerChartList);
    ASSERT_NE(list, nullptr);
    // Keeps the first list alive past its replacement, so that its missing parent can be checked;
    // released right after that check.
    list->retain();  // to see it go
    EXPECT_EQ(list->getParent(), title);
    EXPECT_EQ(list->pageRows.size(), 2u);
    EXPECT_EQ(list->totalPage, 1);
    ASSERT_NE(list->rowLayout, nullptr);

    // The row without a sound bank name cannot be chosen; the other stores its sheet and bank.
    std::vector<engine::MenuItem*> buttons;
    for (engine::Node* frame : list->rowLayout->getChildren())
        buttons.push_back(buttonWith(frame, "frame_music_btn2.png"));
    ASSERT_EQ(buttons.size(), 2u);
    // Pressed before the other button, while the stored sheet is still empty, so that a wrongly
    // accepted choice would show.
    buttons[1]->activate();
    EXPECT_EQ(AppData::getString("selectedExcel"), "");
    EXPECT_EQ(server.requestCount("/maker/detail/quorvane/M/s1"), 0u);
    buttons[0]->activate();
    EXPECT_EQ(AppData::getString("selectedExcel"), "s1");
    EXPECT_EQ(AppData::getString("selectedAcb"), "b1");
    EXPECT_EQ(AppData::getString("selectedAcbName"), "n1");
    EXPECT_EQ(AppData::getInt("selectedModified"), 11);
    EXPECT_EQ(AppData::getInt("selectedAcbModified"), 12);
    EXPECT_TRUE(waitRequests("/maker/detail/quorvane/M/s1"));  // "gotoPlayLive" reached the title

    // An empty reply replaces the list too, with one that shows nothing.
    server.replyJson(sheetsOf("M"), R"({"status":"OK","list":[]})");
    title->setupExcelUI();
    // The log still holds the request of the first list, so the second reply is the one to wait
    // for.
    ASSERT_TRUE(waitRequests(sheetsOf("M"), 2));
    auto* empty = dynamic_cast<NodeMakerExcelList*>(title->makerChartList);
    ASSERT_NE(empty, nullptr);
    EXPECT_NE(empty, list);
    EXPECT_EQ(list->getParent(), nullptr);
    list->release();
    EXPECT_TRUE(empty->pageRows.empty());
    EXPECT_EQ(empty->scrollView, nullptr);
}

TEST_F(DeveloperToolsTest, CurrentSheetAndBankArePlayedWithoutADownload) {
    ASSERT_TRUE(writeSheet("sheet.plist", 7));
    choose("sheet.plist", "bank.acb", 100, 200);
    // Both stamps equal the chosen numbers, 100 and 200, so the files on disk count as current and
    // BAR 7 must come from the sheet written above.
    AppData::setInt("se_sheet.plist", 100);
    AppData::setInt("sa_bank", 200);
    // Any value but 0 would do: opening the live has to set it back to 0.
    AppData::setInt("makerSoonPlayMode", 3);
    RecordList rows;
    ASSERT_TRUE(playChosen(enterTitle(), &rows));
    EXPECT_EQ(makerRequests(), 0u);
    EXPECT_EQ(AppData::getInt("makerSoonPlayMode"), 0);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(records::intOf(rows[0], "BAR"), 7);

    // An empty sound bank file name still reaches the live.
    choose("sheet.plist", "", 100, 200);
    EXPECT_TRUE(playChosen(enterTitle()));
    EXPECT_EQ(makerRequests(), 0u);
}

TEST_F(DeveloperToolsTest, StaleStampsDownloadTheSheetAndThenTheBank) {
    choose("sheet.plist", "bank.acb", 100, 200);
    // Each stamp is one off, 99 against 100 and 199 against 200, so both files are due.
    AppData::setInt("se_sheet.plist", 99);
    AppData::setInt("sa_bank", 199);
    // The sheet travels encrypted, its data under "json" and its key under "c"; the bank below is
    // answered as a plain body without JSON around it.
    const auto pair = content->encrypt(testsupport::ContentFixture::tableText(json::array({{{"BAR", 3}, {"BEAT", 1}}})));
    server.replyJson(kDetail, json{{"status", "OK"}, {"json", pair.dataBlock}, {"c", pair.keyBlock},
                                   {"filename", "sheet.plist"}}
                                  .dump());
    server.reply(kAcb, testsupport::ScriptedReply::text("BANK"));
    RecordList rows;
    EXPECT_TRUE(playChosen(enterTitle(), &rows));
    EXPECT_EQ(server.requestCount(kDetail), 1u);
    EXPECT_EQ(server.requestCount(kAcb), 1u);
    // After the download the stamps take the chosen numbers, so the same choice would next be
    // found current.
    EXPECT_EQ(AppData::getInt("se_sheet.plist"), 100);
    EXPECT_EQ(AppData::getInt("sa_bank"), 200);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(records::intOf(rows[0], "BAR"), 3);
}

TEST_F(DeveloperToolsTest, SheetNamesThatAreNoPlainFileAreNotReadAndTheLiveStillOpens) {
    // Real files lie where "/abs" and "a/b" could lead, so a title that did read such a name would
    // come back with a row. The folder has to exist before the second sheet is written.
    ASSERT_TRUE(writeSheet("abs", 1));
    ASSERT_TRUE(engine::FileUtils::getInstance()->createDirectory(writableDir() + "resource/a"));
    ASSERT_TRUE(writeSheet("a/b", 2));
    for (const char* name : {"..", "../a", "/abs", "a/b", ""}) {
        choose(name, "bank.acb", 100, 200);
        // The stamp is current for every name, so no download is due and the name alone decides
        // whether the sheet is read.
        AppData::setInt(std::string("se_") + name, 100);
        AppData::setInt("sa_bank", 200);
        AppData::setInt("makerSoonPlayMode", 3);
        // Starts with one row, so an empty list afterwards shows that the title's own rows were
        // copied and were empty.
        RecordList rows = {{{"BAR", 0}}};
        EXPECT_TRUE(playChosen(enterTitle(), &rows)) << name;
        EXPECT_TRUE(rows.empty()) << name;
        EXPECT_EQ(AppData::getInt("makerSoonPlayMode"), 0) << name;
    }
    EXPECT_EQ(makerRequests(), 0u);
    // The same sheet under its plain name is read.
    choose("abs", "bank.acb", 100, 200);
    AppData::setInt("se_abs", 100);
    RecordList rows;
    EXPECT_TRUE(playChosen(enterTitle(), &rows));
    EXPECT_EQ(rows.size(), 1u);
}

TEST_F(DeveloperToolsTest, VersionStepsStartAtTheLocalResourceVersion) {
    // Written before the title opens. The steps must count from this 5: one to the left gives 4,
    // then two to the right give 6.
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile("[{\"version\":5}]",
                                                                   writableDir() + "resource/version.json"));
    TitleScene* title = enterTitle();
    title->adjustVersionLeft(nullptr);
    EXPECT_EQ(title->versionLabel->getString(), "DEBUG_1.0.1_4");
    title->adjustVersionRight(nullptr);
    title->adjustVersionRight(nullptr);
    EXPECT_EQ(title->versionLabel->getString(), "DEBUG_1.0.1_6");
    EXPECT_EQ(DataUser::getInstance()->titleResVersion, 6);
}

TEST_F(DeveloperToolsTest, ResetsAskFirstThenEmptyTheirRowsAndReopenTheTitle) {
    markDatabaseDone();
    DataUser* user = DataUser::getInstance();
    // One row for each reset: the daily one removes "1" and leaves "1001", which the weekly one
    // then removes. The second case lives on what the first left, so their order must stay.
    for (const char* id : {"1", "1001"})
        user->userDailySpecialData_insert({{"SPECIAL_ID", id}, {"MUSIC_ID", 5}, {"PLAY", 0}, {"STATUS", 0},
                                           {"SYSTEM_FIRST_TIME", 1}, {"SYSTEM_ACCESS_TIME", 1}});
    struct Case {
        void (TitleScene::*open)(engine::Ref*);
        const char* message;
        const char* selector;
        const char* left;  // the row that stays
    } cases[] = {{&TitleScene::resetDailySpecial, "本日の課題楽曲リセット？", "resetDailySpecial", "1001"},
                 {&TitleScene::resetWeeklySpecial, "特典週間楽曲リセット？", "resetWeeklySpecial", ""}};
    for (const Case& c : cases) {
        TitleScene* title = enterTitle();
        (title->*c.open)(nullptr);
        EXPECT_EQ(popupType(title), 3);
        EXPECT_EQ(popupText(title, "title"), "デバッグ用");
        EXPECT_EQ(popupText(title, "message"), c.message);
        EXPECT_EQ(popupText(title, "negativeSelector"), "");
        // Two rows before the daily reset, one before the weekly: opening the pop-up alone deletes
        // nothing.
        EXPECT_EQ(user->userDailySpecialData_get().size(), c.left[0] ? 2u : 1u);  // nothing before the answer
        pressPopup(title, "positiveSelector");
        step(2);
        EXPECT_EQ(runningName(), "TitleScene");
        EXPECT_NE(SceneRegistry::runningMainLayer(), title);
        const RecordList rows = user->userDailySpecialData_get();
        ASSERT_EQ(rows.size(), c.left[0] ? 1u : 0u) << c.selector;
        if (!rows.empty()) {
            EXPECT_EQ(records::textOf(rows[0], "SPECIAL_ID"), c.left);
        }
    }
}

TEST_F(DeveloperToolsTest, BackFromACheckPlayAsksOnceForTheStoredMakersSheets) {
    AppData::setString("selectedMaker", "M");
    server.replyJson(sheetsOf("M"), R"({"status":"OK","list":[]})");
    enterTitle();
    settle();
    // A stored maker is not enough to ask for its sheets; the mark set below is what triggers it.
    EXPECT_EQ(makerRequests(), 0u);

    DataUser::getInstance()->isBackToMakerList = true;
    enterTitle();
    // Taken down on entering, before the reply is in, which is why the third title asks for
    // nothing and the count stays at 1.
    EXPECT_FALSE(DataUser::getInstance()->isBackToMakerList);
    settle();
    EXPECT_EQ(server.requestCount(sheetsOf("M")), 1u);
    enterTitle();
    settle();
    EXPECT_EQ(server.requestCount(sheetsOf("M")), 1u);
}

}  // namespace
