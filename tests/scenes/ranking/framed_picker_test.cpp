// The idol picker's framed form (every mode but the star points): sections by initial, the tabs,
// the group view and its way back, the favourites tab, and the lesson filter's pick (mode 3).
#include <memory>

#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "scenes/ranking/NodeRankingSearch.h"
#include "support/ContentFixture.h"
#include "support/FrameFixture.h"
#include "support/PlayerDbFixture.h"
#include "support/PlayerFrameFixture.h"
#include "widgets/NodeCommonScrollButton.h"

using nlohmann::json;

namespace {

// Runs the picker over a small made-up catalogue of 34 idols and two groups, on a recording scene
// that keeps the events sent to its host. The tests read the built list back as rows and columns
// instead of comparing positions, and call the handlers directly or tap fixed screen points.
class FramedPickerTest : public testsupport::FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        content = std::make_unique<testsupport::ContentFixture>(testsupport::ContentFixture::Dirs::Current);
        ASSERT_TRUE(testsupport::writeNewPlayerMasterTables(*content));
        ASSERT_TRUE(DataUser::getInstance()->sqliteCreateNewPlayerTables(int(testsupport::kPinnedTime)));
        DataUser::getInstance()->isTutorialEnd = true;
        // Idols 1..5 under initial 1 (group 1), 6..33 under initial 2 (group 2), 34 without an
        // initial; idol 33 is left out of the album.
        json girls = json::array();
        for (int id = 1; id <= 34; ++id) {
            char phonetic[16];
            // The zero padding makes text order equal number order: "r009" comes before "r010",
            // while "r9" would come after "r10".
            std::snprintf(phonetic, sizeof phonetic, "r%03d", id);
            girls.push_back({{"ID", id},
                             {"NAME", "IDOL" + std::to_string(id)},
                             {"PHONETIC", phonetic},
                             {"GROUP_ID", id <= 5 ? 1 : 2},
                             {"INITIAL_ID", id <= 5 ? 1 : id <= 33 ? 2 : 0},
                             {"IGNORE_ALBUM", id == 33 ? 1 : 0}});
        }
        ASSERT_TRUE(content->writeTable("master_girl.json", girls));
        // Both groups sit under the same initial, although their idols are under initials 1 and 2.
        ASSERT_TRUE(content->writeTable("master_group.json",
                                        json::array({{{"ID", 1}, {"NAME", "GROUP1"}, {"PHONETIC", "g1"}, {"INITIAL_ID", 1}},
                                                     {{"ID", 2}, {"NAME", "GROUP2"}, {"PHONETIC", "g2"}, {"INITIAL_ID", 1}}})));
        DataMaster::getInstance()->clearCache();
        writePicture("image/ranking/frame_search.png", 1000, 560);
        writePicture("image/another/btn_close.png", 60, 60);
        for (const char* tab : {"solo", "group", "mylist"})
            for (const char* state : {"on", "off"})
                writePicture(std::string("image/ranking/tab_") + tab + "_" + state + ".png", 100, 100);
        host = runRecordingScene();
    }
    // The engine is reset while the content still exists, and the cache is cleared after the
    // content is gone, so rows of this catalogue do not reach the next test.
    void TearDown() override {
        testsupport::resetEngine();
        content.reset();
        DataMaster::getInstance()->clearCache();
        FrameTest::TearDown();
    }
    // The picker's tag names the tab it starts on, so it is set before the picker joins the
    // running scene. An overlay opened earlier is not removed here; a test that opens twice
    // removes the old one first, as both carry the same tag.
    NodeRankingSearch* open(int mode, int tab = NodeRankingSearch::kTabSolo) {
        engine::LayerColor* layer = engine::LayerColor::create(engine::Color4B(30, 30, 30, 170), 1136, 640);
        host->addChild(layer, 999999999, NodeRankingSearch::kHostLayerTag);
        NodeRankingSearch* picker = NodeRankingSearch::createWithParent(host, mode);
        picker->setTag(tab);
        layer->addChild(picker);
        step(1);
        return picker;
    }
    // The pick buttons by the "ID" of their entry: the list row and column of each.
    struct Place {
        int row, column;
    };
    // Undoes the list's layout. Positions grow upwards, so the row is counted from the top edge:
    // in a list 816 high, a button at y 510 gives (816 - 510 - 34) / 68 = row 4, and x 775 gives
    // (775 - 145) / 210 = column 3. The added half rounds before the cast cuts off. A button's tag
    // is its index in the entries, and on the group tab the key is a group's ID.
    static std::map<int, Place> places(NodeRankingSearch* picker) {
        std::map<int, Place> out;
        const float height = picker->listContainer->getContentSize().height;
        for (engine::Node* child : picker->listContainer->getChildren()) {
            auto* button = dynamic_cast<NodeCommonScrollButton*>(child);
            if (!button) continue;
            const int row = int((height - button->getPositionY() - 34.0f) / 68.0f + 0.5f);
            const int column = int((button->getPositionX() - 145.0f) / 210.0f + 0.5f);
            out[records::intOf(picker->entries[size_t(button->getTag())], "ID")] = {row, column};
        }
        return out;
    }
    // A header is recognised as a child that is no scroll button and stands at x 461. The rows
    // come in child order, unsorted, so the expected lists depend on the order in which headers
    // are added.
    static std::vector<int> headerRows(NodeRankingSearch* picker) {
        std::vector<int> rows;
        const float height = picker->listContainer->getContentSize().height;
        for (engine::Node* child : picker->listContainer->getChildren())
            if (!dynamic_cast<NodeCommonScrollButton*>(child) && child->getPositionX() == 461.0f)
                rows.push_back(int((height - child->getPositionY() - 34.0f) / 68.0f + 0.5f));
        return rows;
    }
    // Counts since the scene began or the list was last cleared, so a test with several picks
    // compares running totals.
    int hostEvents(const std::string& event) const {
        return int(std::count(host->events.begin(), host->events.end(), event));
    }

    std::unique_ptr<testsupport::ContentFixture> content;
    testsupport::RecordingBase* host = nullptr;
};

// Header 0, idols 1 to 4 in row 1, idol 5 alone in row 2, header 3, then 28 idols in rows 4 to 10.
// Idol 33 is the 28th of its section: 27 / 4 = 6 lines below row 4, with remainder 3 as its
// column.
TEST_F(FramedPickerTest, SectionsByInitialWithHeadersAndLinesOfFour) {
    NodeRankingSearch* picker = open(3);
    const auto at = places(picker);
    ASSERT_EQ(at.size(), 33u) << "no idol without an initial; mode 3 keeps the album's left-outs";
    EXPECT_EQ(headerRows(picker), (std::vector<int>{0, 3}));
    for (int id = 1; id <= 4; ++id) EXPECT_EQ(at.at(id).row, 1) << id;
    EXPECT_EQ(at.at(4).column, 3);
    EXPECT_EQ(at.at(5).row, 2);
    EXPECT_EQ(at.at(5).column, 0);
    EXPECT_EQ(at.at(6).row, 4) << "the next initial's header takes row 3";
    EXPECT_EQ(at.at(33).row, 10);
    EXPECT_EQ(at.at(33).column, 3);
    // The last line is full: one empty row more.
    EXPECT_FLOAT_EQ(picker->listContainer->getContentSize().height, 68.0f * 12);
    EXPECT_FLOAT_EQ(picker->scrollView->getInnerContainerSize().height, 68.0f * 12);
}

TEST_F(FramedPickerTest, AlbumModesLeaveOutTheIgnoredIdols) {
    NodeRankingSearch* picker = open(10);
    const auto at = places(picker);
    EXPECT_EQ(at.size(), 32u);
    EXPECT_EQ(at.count(33), 0u);
    // Without idol 33 the second section has 27 idols, so its seventh line is one short and no
    // empty row is added: rows 0 to 10 make 11.
    EXPECT_FLOAT_EQ(picker->listContainer->getContentSize().height, 68.0f * 11);
}

TEST_F(FramedPickerTest, TabsGroupViewAndBack) {
    NodeRankingSearch* picker = open(3);
    EXPECT_FALSE(picker->tabButtons[0]->isSelected()) << "the current tab shows its on picture";
    EXPECT_TRUE(picker->tabButtons[1]->isSelected());
    tap(1072, 351);  // the group tab
    step(1);
    EXPECT_EQ(picker->currentTab, NodeRankingSearch::kTabGroup);
    EXPECT_EQ(places(picker).size(), 2u);
    EXPECT_FALSE(picker->tabButtons[1]->isSelected());
    EXPECT_TRUE(picker->tabButtons[0]->isSelected());

    // Group 2: its idols in lines of four from row 1, under the group's name.
    NodeCommonScrollButton* group2 = nullptr;
    // The entries now hold groups, so ID 2 here is a group and not idol 2.
    for (engine::Node* child : picker->listContainer->getChildren())
        if (auto* b = dynamic_cast<NodeCommonScrollButton*>(child); b && records::intOf(picker->entries[size_t(b->getTag())], "ID") == 2)
            group2 = b;
    ASSERT_NE(group2, nullptr);
    picker->onGroup(group2);
    const auto at = places(picker);
    // Idols 6 to 33, with 33 included because mode 3 keeps it; they fill rows 1 to 7 below the
    // header.
    EXPECT_EQ(at.size(), 28u);
    EXPECT_EQ(at.at(6).row, 1);
    EXPECT_EQ(at.at(9).row, 1);
    EXPECT_EQ(at.at(10).row, 2);
    EXPECT_EQ(headerRows(picker), (std::vector<int>{0}));
    EXPECT_TRUE(testsupport::contains(testsupport::labelTexts(picker->listContainer), "GROUP2"));
    EXPECT_FLOAT_EQ(picker->listContainer->getContentSize().height, 68.0f * 9) << "seven full lines and one empty";
    ASSERT_NE(picker->groupBackMenu, nullptr);
    EXPECT_FALSE(picker->tabButtons[1]->isSelected()) << "the group tab stays in front";

    // Going back must rebuild the list of groups, not return to the solo tab.
    picker->onGroupBack(nullptr);
    EXPECT_EQ(picker->groupBackMenu, nullptr);
    EXPECT_EQ(picker->currentTab, NodeRankingSearch::kTabGroup);
    EXPECT_EQ(places(picker).size(), 2u);
}

TEST_F(FramedPickerTest, AnEmptyFavouriteListSaysSo) {
    NodeRankingSearch* picker = open(3, NodeRankingSearch::kTabMyList);
    EXPECT_TRUE(places(picker).empty());
    const auto texts = testsupport::labelTexts(picker->listContainer);
    EXPECT_TRUE(testsupport::contains(texts, "お気に入り"));
    EXPECT_TRUE(testsupport::contains(texts, "お気に入り登録しているアーティストはいません。"));
    // Not a multiple of the 68 high rows: the empty list has a height of its own.
    EXPECT_FLOAT_EQ(picker->listContainer->getContentSize().height, 436.0f);
}

TEST_F(FramedPickerTest, TheLessonFilterPickStoresTheIdolAndTellsTheHost) {
    DataUser* user = DataUser::getInstance();
    user->charaListFilterPickedGirlId = 0;
    NodeRankingSearch* picker = open(3);
    for (engine::Node* child : picker->listContainer->getChildren()) {
        auto* button = dynamic_cast<NodeCommonScrollButton*>(child);
        if (!button || records::intOf(picker->entries[size_t(button->getTag())], "ID") != 6) continue;
        picker->onChara(button);
        // Leaves the loop at once, so it does not walk on over children that the pick may have
        // changed.
        break;
    }
    EXPECT_EQ(user->charaListFilterPickedGirlId, 6);
    EXPECT_EQ(hostEvents("closeGirlSearchPopup"), 1);

    // The close button tells the host as well and picks nothing.
    host->removeChildByTag(NodeRankingSearch::kHostLayerTag);
    open(3);
    tap(1058, 590);
    step(1);
    // The events were not cleared, so this is the earlier pick's one plus the close button's one.
    EXPECT_EQ(hostEvents("closeGirlSearchPopup"), 2);
    // Still the value of the first pick, which shows that closing wrote nothing.
    EXPECT_EQ(user->charaListFilterPickedGirlId, 6);
}

// The card exchange's two picks: the wanted card's idol (mode 4) and the material list's idol
// filter (mode 5), each in its own member and with its own event to the host.
TEST_F(FramedPickerTest, TheExchangePicksStoreTheIdolAndTellTheHost) {
    DataUser* user = DataUser::getInstance();
    struct Case {
        int mode;
        int* member;
        const char* event;
    } cases[] = {{4, &user->exchangeGirlId, "closeGirlSearchPopup"},
                 {5, &user->exchangeListFilterPickedGirlId, "closeGirlSearchPopup4List"}};
    for (const Case& c : cases) {
        // Both members start at 0, so the sum below is 6 only if one of them was written; a pick
        // stored in both would give 12.
        user->exchangeGirlId = 0;
        user->exchangeListFilterPickedGirlId = 0;
        // Taken before the pick because the host's events pile up over the two cases.
        const int before = hostEvents(c.event);
        host->removeChildByTag(NodeRankingSearch::kHostLayerTag);
        NodeRankingSearch* picker = open(c.mode);
        for (engine::Node* child : picker->listContainer->getChildren()) {
            auto* button = dynamic_cast<NodeCommonScrollButton*>(child);
            if (!button || records::intOf(picker->entries[size_t(button->getTag())], "ID") != 6) continue;
            picker->onChara(button);
            break;
        }
        EXPECT_EQ(*c.member, 6) << c.mode;
        EXPECT_EQ(user->exchangeGirlId + user->exchangeListFilterPickedGirlId, 6) << "the other member stays";
        EXPECT_EQ(hostEvents(c.event), before + 1) << c.mode;
    }
}

// Every framed mode's pick: the member it writes and the owner's event; the standard overlay the
// hosts use; a second pick while closing is ignored.
TEST_F(FramedPickerTest, EachModesPickWritesItsMemberAndTellsTheOwner) {
    // Each case starts from values that differ from the expected ones, so a member left untouched
    // cannot pass for one that was written. Modes 1 and 8 share both member and event.
    DataUser* user = DataUser::getInstance();
    struct Case {
        int mode;
        int* member;
        const char* event;
        bool slides;  // the event comes after the 0.2 s slide, and the overlay goes
    } cases[] = {{1, &user->rankingGirlId, "gotoRankingChara", true},
                 {2, &user->albumFilterPickedGirlId, "closeGirlSearchPopup", false},
                 {3, &user->charaListFilterPickedGirlId, "closeGirlSearchPopup", false},
                 {4, &user->exchangeGirlId, "closeGirlSearchPopup", false},
                 {5, &user->exchangeListFilterPickedGirlId, "closeGirlSearchPopup4List", false},
                 {6, &user->cheerTargetGirlId, "closeGirlSearchPopup4List", false},
                 {8, &user->rankingGirlId, "gotoRankingChara", true},
                 {10, &user->gachaSelectGirlId, "onSetSearchGirl", false}};
    for (const Case& c : cases) {
        host->removeChildByTag(NodeRankingSearch::kHostLayerTag);
        // Cleared per case, so that the comparison at the end can demand exactly one event.
        host->events.clear();
        *c.member = 0;
        // For mode 10 this is also the picked member, so the 0 just stored becomes 7, which still
        // differs from the expected 6.
        user->gachaSelectGirlId = 7;
        user->rankingCharaViewMode = 2;
        user->rankingPage = 4;
        // Builds the overlay through the picker's own helper, where the other tests here put it
        // together by hand.
        NodeRankingSearch* picker = NodeRankingSearch::openOnOverlay(host, c.mode, NodeRankingSearch::kTabSolo);
        step(1);
        engine::Node* overlay = host->getChildByTag(NodeRankingSearch::kHostLayerTag);
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(overlay->getLocalZOrder(), 999999999);
        EXPECT_EQ(picker->getTag(), 1);
        if (c.mode != 10) { EXPECT_EQ(user->gachaSelectGirlId, -1) << "every opening " << c.mode; }
        NodeCommonScrollButton* button = nullptr;
        // The button is only remembered here and picked after the loop, so the children do not
        // change during the walk.
        for (engine::Node* child : picker->listContainer->getChildren()) {
            auto* b = dynamic_cast<NodeCommonScrollButton*>(child);
            if (b && records::intOf(picker->entries[size_t(b->getTag())], "ID") == 6) button = b;
        }
        ASSERT_NE(button, nullptr);
        picker->onChara(button);
        picker->onChara(button);  // closing: not taken again
        EXPECT_EQ(*c.member, 6) << c.mode;
        if (c.slides) {
            // No frame has run since the pick, so a sliding mode must not have told the host yet,
            // though the idol, view mode and page are already stored.
            EXPECT_TRUE(host->events.empty()) << c.mode;
            EXPECT_EQ(user->rankingCharaViewMode, 1);
            EXPECT_EQ(user->rankingPage, 1);
            // Longer than the 0.2 s slide, so the event and the removal of the overlay are both
            // due by the end.
            stepSeconds(0.3);
            EXPECT_EQ(host->getChildByTag(NodeRankingSearch::kHostLayerTag), nullptr) << c.mode;
        }
        // Compares the whole list, so a second event from the repeated pick would fail here; modes
        // without a slide must have sent theirs with no further frame.
        EXPECT_EQ(host->events, std::vector<std::string>{c.event}) << c.mode;
    }
}

}  // namespace
