// The board's lists on the real coop screen: the views each message goes into, the rows' geometry,
// balloons, names, icons and ages (pinned clock, renewed every minute), the tabs and the mode they
// keep, the notice of a player who is not entered, and where a list scrolls when a message arrives.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>

#include "CoopFixture.h"
#include "app/AppData.h"
#include "app/Manager.h"
#include "data/user/UserDb.h"
#include "data/master/DataMaster.h"
#include "platform/Clock.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "platform/rtdb/RealtimeDatabase.h"
#include "scenes/coop/FirebaseDatabaseController.h"
#include "scenes/coop/GameCoopEventTopScene.h"
#include "scenes/coop/NodeGameCoopEventMessage.h"
#include "support/PlayerFrameFixture.h"
#include "widgets/NodeCommonFriendButton.h"

namespace {

using namespace cooptest;
using records::intOf;
using records::textOf;

const char* const kOwnBalloon = "image/event/coop/fukidashi_teamvs_1.png";
const char* const kOtherBalloon = "image/event/coop/fukidashi_teamvs_2.png";

std::string res(const std::string& name) { return Manager::getPathServerImage(name); }

std::string buttonPicture(engine::MenuItemImage* item) {
    auto* sprite = item ? dynamic_cast<engine::Sprite*>(item->getNormalImage()) : nullptr;
    return sprite ? sprite->getResourceName() : "";
}

NodeCommonFriendButton* iconOf(engine::Node* row) {
    for (engine::Node* child : row->getChildren())
        if (auto* icon = dynamic_cast<NodeCommonFriendButton*>(child)) return icon;
    return nullptr;
}

class CoopBoardListTest : public CoopTest {
protected:
    void SetUp() override {
        CoopTest::SetUp();
        std::ofstream(assetsDir() + "sound/se/se_btn_positive.mp3") << "mp3";
        for (const char* name : {kOwnBalloon, kOtherBalloon}) writeResource(name, 300, 50);
        for (const char* name : {"image/event/coop/btn_tab_teamvs3_on.png", "image/event/coop/btn_tab_teamvs3_off.png",
                                 "image/event/coop/btn_tab_teamvs4_on.png", "image/event/coop/btn_tab_teamvs4_off.png"})
            writeResource(name, 100, 40);
        du()->userCoopEventHistory_insert({{"EVENT_ID", kEvent}, {"STATUS", 1}, {"SYSTEM_FIRST_TIME", 0}});
    }
    void TearDown() override {
        FirebaseDatabaseController::getInstance()->removeAllHandle("message_board", "");
        CoopTest::TearDown();
    }
    static engine::RealtimeDatabase* db() { return engine::RealtimeDatabase::getInstance(engine::DbApp::getInstance()); }
    NodeGameCoopEventMessage* b() const { return scene() ? scene()->coopMessageNode : nullptr; }

    // Entered in room 12, team 2, the battle running (or over), with the stored list mode; the
    // first load done. Members: the player, "u9" ("Nine") of the own team and "u3" of the other.
    void openEntered(int storedMode = 3, int finished = 0) {
        AppData::setInt("COOP_EVENT_MESSAGE_SHOW", storedMode);
        insertBattle(12, 2);
        Member nine{"u9", 2};
        nine.name = "Nine";
        answerStatus(statusReply("OK", 12, 2, 1, finished, now - 60, {{"me", 2}, nine, {"u3", 1}}));
        open();
        ASSERT_TRUE(runUntil([&] { return b()->isFirstLoadDone(); }));
    }
    static json message(int kind, const std::string& from, const std::string& name, const std::string& text,
                        time_t sent = engine::Clock::now()) {
        return {{"s", sent}, {"t", kind}, {"tm", 2}, {"u", from}, {"ut", ""}, {"h", name}, {"m", text},
                {"lc", 1003}, {"ls", 0}};
    }
    // Posts the messages as their senders would and waits until the board holds them.
    void deliver(const std::vector<json>& messages) {
        const size_t expected = b()->receivedMessages.size() + messages.size();
        for (const json& m : messages) db()->remotePush("message_board/12_2", m);
        ASSERT_TRUE(runUntil([&] { return b()->receivedMessages.size() == expected; }));
    }
    std::vector<engine::Node*> rows(int view) const {
        return b()->listContents[static_cast<size_t>(view)]->getChildren();
    }
    engine::Node* newest(int view) const { return rows(view).back(); }
    static long positiveSounds() {
        const std::vector<std::string> played = playedEffects();
        return std::count(played.begin(), played.end(), "se_btn_positive");
    }
    int shownList() const {
        int shown = -1;
        for (int l = 0; l < 4; ++l)
            if (b()->lists[static_cast<size_t>(l)]->isVisible()) shown = shown == -1 ? l : 99;
        return shown;
    }
};

// The board keeps its messages packed: each reads back with its fields in their order, of their
// types and values (long texts, empty ones, every kind of value a record holds, rows that fill
// the list's blocks and one longer than a block), also after the list was emptied.
TEST(PackedRecordsTest, RecordsReadBackWithTheirFieldsInOrderAndOfTheirTypes) {
    using engine::Value;
    const std::vector<Record> records = {
        {{"s", 1767000000}, {"tm", 1}, {"t", 999}, {"u", "300000001"}, {"ut", ""}, {"h", "チームメイトA"},
         {"m", std::string(300, 'x') + "よろしくお願いします"}, {"lc", 1003}, {"ls", -1}},
        {},
        {{"none", Value()}, {"f", 1.5f}, {"d", 0.1}, {"b", true}, {"no", false}, {"min", INT32_MIN}},
        {{"list", engine::ValueVector{Value(1), Value("two"), Value(engine::ValueVector{})}},
         {"map", engine::ValueMap{{"k", Value(3)}, {"", Value("empty key")}}}},
        {{"longer than a block of the list", std::string(70000, 'y')}},
        {{"after it", 1}},
    };
    PackedRecords packed;
    constexpr size_t kCopies = 500;  // the first rows fill blocks to their ends
    for (size_t copy = 0; copy < kCopies; ++copy) packed.push_back(records[0]);
    for (const Record& r : records) packed.push_back(r);
    ASSERT_EQ(packed.size(), kCopies + records.size());
    for (size_t copy = 0; copy < kCopies; ++copy) ASSERT_EQ(packed[copy], records[0]) << copy;
    for (size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        const Record back = packed[kCopies + i];
        EXPECT_EQ(back, records[i]);
        ASSERT_EQ(back.size(), records[i].size());
        auto it = records[i].begin();
        for (const auto& [name, value] : back) {
            EXPECT_EQ(name, it->first);
            EXPECT_EQ(value.getType(), it->second.getType());
            ++it;
        }
    }
    EXPECT_EQ(intOf(packed.back(), "after it"), 1);
    packed.clear();
    EXPECT_TRUE(packed.empty());
    packed.push_back(records[2]);
    EXPECT_EQ(packed[0], records[2]);
}

TEST_F(CoopBoardListTest, EachMessageIsARowInTheViewsOfItsKindNewestLowest) {
    openEntered();
    deliver({message(999, "u9", "Nine", "Hi"), message(20, "u9", "Nine", "gift"), message(1, "me", "Me", "joined")});
    EXPECT_EQ(rows(1).size(), 1u);
    EXPECT_EQ(rows(2).size(), 2u);
    ASSERT_EQ(rows(3).size(), 3u);
    engine::Node* content = b()->listContents[3];
    EXPECT_FLOAT_EQ(b()->listHeight, 430);
    EXPECT_FLOAT_EQ(content->getContentSize().height, 285);
    EXPECT_FLOAT_EQ(content->getPositionY(), 145);
    std::vector<float> ys;
    for (engine::Node* row : rows(3)) ys.push_back(row->getPositionY());
    EXPECT_EQ(ys, (std::vector<float>{175, 105, 35}));
    // The own joined message reads as such; another member's shows its text.
    EXPECT_TRUE(testsupport::contains(texts(newest(3)), "参加しました"));
    EXPECT_FALSE(testsupport::contains(texts(newest(3)), "joined"));
    deliver({message(1, "u9", "Nine", "Nine joined")});
    EXPECT_TRUE(testsupport::contains(texts(newest(3)), "Nine joined"));

    // A late joiner gets an icon record from the message; a message without a sender is an empty
    // row that still counts.
    json late = message(1, "u7", "Seven", "Seven joined");
    late["lc"] = 1005;
    late["ls"] = 1;
    deliver({late});
    ASSERT_NE(b()->membersById.get("u7"), nullptr);
    NodeCommonFriendButton* icon = iconOf(newest(3));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(intOf(icon->playerRecord, "lcharaid"), 1005);
    EXPECT_EQ(intOf(icon->playerRecord, "lcharastatus"), 1);
    deliver({message(20, "", "", "nobody")});
    EXPECT_TRUE(newest(3)->getChildren().empty());
    EXPECT_EQ(rows(3).size(), 6u);
    EXPECT_FLOAT_EQ(b()->listContents[3]->getContentSize().height, 70 * 7 + 5);
}

TEST_F(CoopBoardListTest, PlayerMessagesShowTheirBalloonsNamesAndIcons) {
    openEntered();
    deliver({message(999, "me", "Me", "Go!"), message(999, "u9", "Nine", "Yes!")});
    engine::Node* own = rows(1)[0];
    ASSERT_EQ(testsupport::spritesOf(own, res(kOwnBalloon)).size(), 1u);
    EXPECT_TRUE(testsupport::spritesOf(own, res(kOtherBalloon)).empty());
    EXPECT_EQ(iconOf(own), nullptr);
    EXPECT_EQ(texts(own), (std::vector<std::string>{"Go!", " 0分前"}));
    for (engine::Label* label : testsupport::labelsUnder(own))
        EXPECT_EQ(label->getTextColor(), engine::Color4B(255, 255, 255, 255)) << label->getString();

    engine::Node* other = rows(1)[1];
    ASSERT_EQ(testsupport::spritesOf(other, res(kOtherBalloon)).size(), 1u);
    EXPECT_TRUE(testsupport::contains(texts(other), "Nine"));
    EXPECT_TRUE(testsupport::contains(texts(other), " 0分前"));
    engine::Label* text = nullptr;
    for (engine::Label* label : testsupport::labelsUnder(other))
        if (label->getString() == "Yes!") text = label;
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getTextColor(), Manager::hexToColor("565656", 255));
    NodeCommonFriendButton* icon = iconOf(other);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(textOf(icon->playerRecord, "userid"), "u9");  // the room member's record
    EXPECT_FLOAT_EQ(icon->getPositionX(), 27);
}

TEST_F(CoopBoardListTest, AgesAreRenewedEveryMinuteAndBoardTextsAreNoFormats) {
    openEntered();
    const time_t t = engine::Clock::now();
    deliver({message(999, "u9", "Nine", "fresh", t - 1), message(999, "u9", "Nine", "old", t - 3900),
             message(11, "u9", "%s%n", "%d%%", t - 1)});
    EXPECT_TRUE(testsupport::contains(texts(rows(1)[0]), " 0分前"));
    EXPECT_TRUE(testsupport::contains(texts(rows(1)[1]), " 1時間5分前"));
    EXPECT_TRUE(testsupport::contains(texts(rows(2)[0]), "%s%n 0分前"));
    EXPECT_TRUE(testsupport::contains(texts(rows(2)[0]), "%d%%"));
    stepSeconds(60);
    EXPECT_TRUE(testsupport::contains(texts(rows(1)[0]), " 1分前"));
    EXPECT_TRUE(testsupport::contains(texts(rows(2)[0]), "%s%n 1分前"));
    EXPECT_TRUE(testsupport::contains(texts(rows(3)[2]), "%s%n 1分前"));
}

TEST_F(CoopBoardListTest, TheTabsSwitchTheKindsAndKeepTheModeWhileTheBattleRuns) {
    openEntered();
    const std::string on1 = res("image/event/coop/btn_tab_teamvs3_on.png"), off1 = res("image/event/coop/btn_tab_teamvs3_off.png");
    const std::string on2 = res("image/event/coop/btn_tab_teamvs4_on.png"), off2 = res("image/event/coop/btn_tab_teamvs4_off.png");
    struct Case {
        int mode, tab, expected;
        bool sound;
        std::string picture1, picture2;
    };
    const Case cases[] = {
        {1, 1, 1, false, on1, off2}, {1, 2, 3, true, on1, on2},  {2, 2, 2, false, off1, on2},
        {2, 1, 3, true, on1, on2},   {3, 1, 2, true, off1, on2}, {3, 2, 1, true, on1, off2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " tab " + std::to_string(c.tab));
        b()->listMode = c.mode;
        b()->onModifyListFromMode(c.mode);
        AppData::setInt("COOP_EVENT_MESSAGE_SHOW", 0);
        const long sounds = positiveSounds();
        b()->onModifyList(b()->tabButtons[c.tab - 1]);
        EXPECT_EQ(positiveSounds(), sounds + (c.sound ? 1 : 0));
        EXPECT_EQ(b()->listMode, c.expected);
        EXPECT_EQ(AppData::getInt("COOP_EVENT_MESSAGE_SHOW"), c.sound ? c.expected : 0);
        EXPECT_EQ(shownList(), c.expected);
        EXPECT_EQ(buttonPicture(b()->tabButtons[0]), c.picture1);
        EXPECT_EQ(buttonPicture(b()->tabButtons[1]), c.picture2);
    }
    // A mode the game never writes shows every message.
    b()->onModifyListFromMode(7);
    EXPECT_EQ(shownList(), 3);
}

TEST_F(CoopBoardListTest, WithTheBattleOverTheTabsSwitchButNothingIsStored) {
    openEntered(1, 1);
    EXPECT_EQ(b()->listMode, 3);  // not read from the setting
    EXPECT_EQ(shownList(), 3);
    b()->onModifyList(b()->tabButtons[0]);
    EXPECT_EQ(b()->listMode, 2);
    EXPECT_EQ(shownList(), 2);
    EXPECT_EQ(AppData::getInt("COOP_EVENT_MESSAGE_SHOW"), 1);
}

TEST_F(CoopBoardListTest, AStoredModeOfNothingShowsTheNoticeList) {
    openEntered(0);
    EXPECT_EQ(shownList(), 0);
    b()->onModifyList(b()->tabButtons[1]);
    EXPECT_EQ(shownList(), 0);
    EXPECT_TRUE(testsupport::contains(playedEffects(), "se_btn_positive"));
}

TEST_F(CoopBoardListTest, APlayerWhoIsNotEnteredSeesTheNoticeOfThePeriod) {
    struct Case {
        time_t start, entryEnd, end;
        json rows;
        std::string notice;  // "" for none
    };
    const json own = {{"ID", kEvent}, {"SUB_ID", 2}, {"MESSAGE", "Enter now"}};
    const json general = {{"ID", 1}, {"SUB_ID", 2}, {"MESSAGE", "General"}};
    const json emptyOwn = {{"ID", kEvent}, {"SUB_ID", 2}, {"MESSAGE", ""}};
    const json late = {{"ID", kEvent}, {"SUB_ID", 3}, {"MESSAGE", "Entries closed"}};
    const json soon = {{"ID", 1}, {"SUB_ID", 1}, {"MESSAGE", "Soon"}};
    const Case cases[] = {
        {now - 86400, now + 3600, now + 7200, json::array({own, general}), "\nEnter now"},
        {now - 86400, now + 3600, now + 7200, json::array({emptyOwn, general}), "\nGeneral"},
        {now - 86400, now - 60, now + 7200, json::array({late}), "\nEntries closed"},
        {now + 3600, now + 7200, now + 9000, json::array({soon}), "\nSoon"},
        {now - 86400, now - 7200, now - 3600, json::array({own, late, soon}), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notice);
        writeEvent(c.start, c.entryEnd, c.end);
        ASSERT_TRUE(content->writeTable("master_coop_system_message.json", c.rows));
        DataMaster::getInstance()->clearCache();
        open();
        ASSERT_NE(b(), nullptr);
        EXPECT_EQ(shownList(), 0);
        engine::Node* notice = b()->listContents[0]->getChildByName("notice");
        EXPECT_EQ(notice ? static_cast<engine::Label*>(notice)->getString() : "", c.notice);
        EXPECT_FLOAT_EQ(b()->listHeight, 430);
    }
    // A message reaching a board that does not listen leaves no trace.
    b()->setListDataDo({{"t", 999}, {"u", "u9"}, {"m", "x"}});
    EXPECT_TRUE(b()->receivedMessages.empty());
    EXPECT_TRUE(rows(3).empty());
}

TEST_F(CoopBoardListTest, TheListIsShorterWhenTheHomeShowsFinishedResults) {
    insertBattle(11, 3);
    open();
    ASSERT_TRUE(scene()->isShowResultStatus());
    EXPECT_FLOAT_EQ(b()->listHeight, 394);
    EXPECT_FLOAT_EQ(b()->lists[0]->getContentSize().height, 394);

    // So is it for a player whose entry is an old one.
    userdb::UserDb::write("DELETE FROM userCoopEventBattleHistory");
    answerStatus(statusReply("INFO_OLD_ENTRY", 12, 2, 1, 0, now - 60, {{"me", 2}}));
    open();
    ASSERT_FALSE(scene()->isShowResultStatus());
    EXPECT_EQ(intOf(b()->status, "ENTRY"), 2);
    EXPECT_FLOAT_EQ(b()->listHeight, 394);
    EXPECT_FLOAT_EQ(b()->lists[3]->getContentSize().height, 394);
}

TEST_F(CoopBoardListTest, AReaderWhoScrolledUpKeepsHisPlaceInTheShownList) {
    openEntered();
    std::vector<json> gifts(8, message(20, "u9", "Nine", "gift"));
    deliver(gifts);
    engine::ui::ScrollView* all = b()->lists[3];
    engine::ui::ScrollView* automatic = b()->lists[2];
    EXPECT_FLOAT_EQ(all->getInnerContainerPosition().y, 0);  // at the bottom, the newest row
    all->setInnerContainerPosition(engine::Vec2(0, -100));
    automatic->setInnerContainerPosition(engine::Vec2(0, -100));
    deliver({message(20, "u9", "Nine", "gift")});
    EXPECT_FLOAT_EQ(all->getInnerContainerPosition().y, -100);
    EXPECT_FLOAT_EQ(automatic->getInnerContainerPosition().y, 0);  // hidden: to its bottom

    // While the history is read every list jumps to its bottom.
    b()->firstLoadDone = false;
    all->setInnerContainerPosition(engine::Vec2(0, -100));
    deliver({message(20, "u9", "Nine", "gift")});
    EXPECT_FLOAT_EQ(all->getInnerContainerPosition().y, 0);
}

// A board of 10,000 messages: in each view, what is in sight at its bottom (at once after the tab
// that shows it), after a scroll to its top, and every age in sight renewed within the second it
// changes in; the view holds a few dozen made rows, not one per message.
TEST_F(CoopBoardListTest, ABoardOfTenThousandMessagesShowsEachViewAtItsBottomItsTopAndFreshAges) {
    openEntered();
    constexpr int kMessages = 10000;
    const time_t t = engine::Clock::now();
    struct Sent {
        int kind;
        std::string from, name;
    };
    const Sent kinds[] = {{999, "u9", "Nine"}, {999, "me", "Me"}, {20, "u9", "Nine"}, {11, "u9", "Nine"}};
    std::vector<json> messages;
    std::array<std::vector<int>, 4> ofView;  // the messages of each view, in order of arrival
    for (int i = 0; i < kMessages; ++i) {
        const Sent& k = kinds[i % 4];
        // Ages a few seconds apart, so the rows in sight change their minutes at different seconds.
        messages.push_back(message(k.kind, k.from, k.name, "m" + std::to_string(i), t - 40000 + 3 * i));
        ofView[3].push_back(i);
        ofView[k.kind == 999 ? 1 : 2].push_back(i);
    }
    // Frames as the board takes them, however long the database's thread takes to hand them over.
    for (const json& m : messages) db()->remotePush("message_board/12_2", m);
    ASSERT_TRUE(testsupport::runUntilOnFrames([&] { return b()->receivedMessages.size() == static_cast<size_t>(kMessages); }));
    step(1);

    // The rows of a view in sight now: each made, at its place, showing its message and its age.
    auto expectInSight = [&](int view, const char* where) -> size_t {
        SCOPED_TRACE(std::string(where) + ", view " + std::to_string(view));
        const std::vector<int>& order = ofView[static_cast<size_t>(view)];
        const long n = static_cast<long>(order.size());
        engine::ui::ScrollView* list = b()->lists[static_cast<size_t>(view)];
        engine::Node* content = b()->listContents[static_cast<size_t>(view)];
        EXPECT_EQ(b()->rowCounts[static_cast<size_t>(view)], n);
        EXPECT_FLOAT_EQ(content->getContentSize().height, 70.0f * static_cast<float>(n + 1) + 5);
        const float bottom = -list->getInnerContainerPosition().y - content->getPositionY();
        size_t seen = 0;
        for (long i = 0; i < n; ++i) {
            const float y = 35 + 70 * static_cast<float>(n - 1 - i);
            if (y + 70 <= bottom || y >= bottom + b()->listHeight) continue;
            ++seen;
            engine::Node* row = b()->rowAt(view, static_cast<int>(i));
            if (!row) {
                ADD_FAILURE() << "row " << i << " in sight is not made";
                continue;
            }
            const int m = order[static_cast<size_t>(i)];
            const json& sent = messages[static_cast<size_t>(m)];
            EXPECT_FLOAT_EQ(row->getPositionY(), y) << "row " << i;
            const std::vector<std::string> shown = texts(row);
            EXPECT_TRUE(testsupport::contains(shown, sent["m"].get<std::string>())) << "row " << i;
            const std::string prefix = sent["t"] == 999 ? "" : sent["h"].get<std::string>();
            EXPECT_TRUE(testsupport::contains(shown, prefix + NodeGameCoopEventMessage::ageText(sent["s"].get<int>())))
                << "row " << i << " at " << engine::Clock::now();
        }
        EXPECT_LT(b()->madeRows(view), 60u);
        return seen;
    };

    struct Visit {
        int tab;  // the tab tapped to reach the view (0: the view shown at the start)
        int view;
    };
    for (const Visit& visit : {Visit{0, 3}, Visit{2, 1}, Visit{2, 3}, Visit{1, 2}}) {
        if (visit.tab != 0) b()->onModifyList(b()->tabButtons[visit.tab - 1]);
        ASSERT_EQ(shownList(), visit.view);
        engine::ui::ScrollView* list = b()->lists[static_cast<size_t>(visit.view)];
        EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, 0);
        EXPECT_EQ(expectInSight(visit.view, "at the bottom"), 6u);
        ASSERT_TRUE(b()->rowAt(visit.view, static_cast<int>(ofView[static_cast<size_t>(visit.view)].size()) - 1));

        list->scrollToTop(0.5f, true);
        const float top = b()->listHeight - list->getInnerContainerSize().height;
        ASSERT_TRUE(runUntil([&] { return list->getInnerContainerPosition().y <= top; }));
        step(1);
        EXPECT_GE(expectInSight(visit.view, "at the top"), 6u);
        ASSERT_TRUE(b()->rowAt(visit.view, 0));
        EXPECT_EQ(b()->rowAt(visit.view, static_cast<int>(ofView[static_cast<size_t>(visit.view)].size()) - 1), nullptr)
            << "the newest row, far from sight, let go";
        for (int second = 0; second < 61; ++second) {
            stepSeconds(1);
            expectInSight(visit.view, "a second on");
            if (HasFailure()) return;
        }
    }
}

}  // namespace
