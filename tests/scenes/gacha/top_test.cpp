// The gacha top's set-up: the tab order, the opening tab, the pagers and their sound, the tab
// strip, the end labels, the draw buttons by type, price and limit, the ticket buttons and the
// tutorial variant.
#include <gtest/gtest.h>

#include <algorithm>

#include "GachaFixture.h"
#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "data/user/UserDb.h"
#include "data/user/DataUser.h"
#include "platform/ActivityBridge.h"
#include "platform/FileUtils.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/ScrollView.h"
#include "scenes/gacha/NodeGameGachaIntroduction.h"
#include "widgets/NodeCommonScrollButton.h"
#include "widgets/NodeCommonTutorial.h"

namespace gachatest {
namespace {

using testsupport::contains;
using testsupport::labelTexts;

// Opens the gacha top on master rows, balances and tickets written beforehand and checks the pages
// it builds. Each test prepares its data first and then calls openTop(), and it opens the top anew
// whenever a case changes that data. Widgets are reached from the page in tabLayers by tag or by
// picture path, and presses go through onTab(), activate() or press(). The order of the tabs, the
// jump parameter and the tutorial steps are read back from DataUser, the tutorial's reports from
// the recorded bridge calls.
class TopTest : public GachaSceneTest {
protected:
    // Reads the list as it stands after openTop(), when its order is the order of the tabs.
    std::vector<int> tabIds() {
        std::vector<int> ids;
        for (const Record& r : du()->gachaList) ids.push_back(records::intOf(r, "ID"));
        return ids;
    }
    // Null as long as the page's pager has not been built, which the tests use to tell pages
    // already shown from those still waiting. A tab beyond the pages throws from at().
    static NodeGameGachaIntroduction* pagerOf(GameGachaTopScene* top, int tab) {
        return dynamic_cast<NodeGameGachaIntroduction*>(
            top->tabLayers.at(tab)->getChildByTag(GameGachaTopScene::kPagerTag));
    }
    // Each page carries a strip of its own, so the tab says whose strip is meant and not which
    // button on it.
    static engine::ui::ScrollView* stripOf(GameGachaTopScene* top, int tab) {
        return dynamic_cast<engine::ui::ScrollView*>(top->tabLayers.at(tab)->getChildByTag(GameGachaTopScene::kStripTag));
    }
    // The tutorial's bridge reports ("onTrackEvent" "tutorial" <name>).
    static std::vector<std::string> trackEvents() {
        std::vector<std::string> out;
        // The argument count is tested before any argument is read, so shorter calls are passed
        // over. A report becomes one string such as "tutorial/endTutorial_7".
        for (const auto& call : engine::ActivityBridge::calls())
            if (call.method == "nativeLaunch" && call.args.size() == 7 && call.args[0].asString() == "onTrackEvent")
                out.push_back(call.args[1].asString() + "/" + call.args[2].asString());
        return out;
    }
};

TEST_F(TopTest, TabsFollowOrderWithEqualAndZeroOrders) {
    // Tabs rise by ORDER, so 3, 1, 2 for gachas 11, 12, 13 gives 12, 13, 11. An ORDER of 0 does
    // not count as the smallest: with 2 and 0 the gacha of ORDER 2 comes first.
    struct Case {
        const char* name;
        json rows;  // master order; open gachas come back last row first
        std::vector<int> tabs;
    } cases[] = {
        {"3, 1, 2", json::array({gachaRow(11, 0, 3), gachaRow(12, 0, 1), gachaRow(13, 0, 2)}), {12, 13, 11}},
        // Given back as 23, 22, 21: the two of "ORDER" 1 keep that order, the 0 goes last.
        {"1, 1, 0", json::array({gachaRow(21, 0, 0), gachaRow(22, 0, 1), gachaRow(23, 0, 1)}), {23, 22, 21}},
        {"0, 2", json::array({gachaRow(31, 0, 2), gachaRow(32, 0, 0)}), {31, 32}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeGachas(c.rows);
        GameGachaTopScene* top = openTop();
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(tabIds(), c.tabs);
        // One page for each gacha of the list.
        EXPECT_EQ(top->tabLayers.size(), c.tabs.size());
    }
}

TEST_F(TopTest, JumpParameterPicksTheOpeningPageAndIsSpentOnce) {
    writeGachas(json::array({gachaRow(11, 0, 3), gachaRow(12, 0, 2), gachaRow(13, 0, 1)}));
    // The parameter counts pages from 1 and 0 means no jump: 2 opens page 1. With three pages, 4
    // points past the end and falls back to page 0.
    struct Case {
        int jump;
        int shown;
    } cases[] = {{2, 1}, {4, 0}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jump);
        du()->sceneJumpParam = c.jump;
        GameGachaTopScene* top = openTop();
        ASSERT_NE(top, nullptr);
        // Spent on entry, so a later entry does not jump again.
        EXPECT_EQ(du()->sceneJumpParam, 0);
        EXPECT_EQ(top->selectedTab, c.shown);
        // The pages all exist at once, and exactly one of them is visible.
        for (int g = 0; g < 3; ++g) EXPECT_EQ(top->tabLayers[g]->isVisible(), g == c.shown) << g;
        // Page 0's pager is built with its sound on, whichever page shows; the others wait.
        ASSERT_NE(pagerOf(top, 0), nullptr);
        EXPECT_TRUE(pagerOf(top, 0)->soundEnabled);
        // Holds even when the jump opens page 1: its pager is still not built on entry.
        EXPECT_EQ(pagerOf(top, 1), nullptr);
        EXPECT_EQ(pagerOf(top, 2), nullptr);
    }

    // A tab press builds its page's pager; from then on only the shown page's pager has sound.
    GameGachaTopScene* top = openTop();
    // The buttons on a strip are tagged with their tab index, and the sender handed to onTab()
    // tells it which page to show.
    auto* tab1 = dynamic_cast<NodeCommonScrollButton*>(stripOf(top, 0)->getChildByTag(1));
    ASSERT_NE(tab1, nullptr);
    top->onTab(tab1);
    EXPECT_TRUE(top->tabLayers[1]->isVisible());
    EXPECT_FALSE(top->tabLayers[0]->isVisible());
    ASSERT_NE(pagerOf(top, 1), nullptr);
    EXPECT_TRUE(pagerOf(top, 1)->soundEnabled);
    EXPECT_FALSE(pagerOf(top, 0)->soundEnabled);
    EXPECT_EQ(pagerOf(top, 2), nullptr);
    // selectedTab keeps the page chosen on entry; which page is shown now is seen from the layers'
    // visibility.
    EXPECT_EQ(top->selectedTab, 0) << "a tab switch leaves the opening tab";
}

// The pages built on later presses ask for the pictures the entry missed: they stay missing
// while the top runs, and are looked for on disk again once it is left.
TEST_F(TopTest, PicturesMissedWhileTheTopRunsAreLookedForAgainOnceItIsLeft) {
    writeStandardGachas();
    GameGachaTopScene* top = openTop();
    // The press below needs a second tab.
    ASSERT_GE(top->tabLayers.size(), 2u);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string arrow = "image/gacha/btn_gacha1_left.png";
    // The picture must be absent at first, otherwise the later lookups would prove nothing.
    ASSERT_EQ(files->fullPathForFilename(arrow), "");

    writePicture(arrow, 30, 40);  // behind the engine's back
    // Builds page 1 and its pager after the file has appeared, so its pictures are asked for while
    // the earlier miss still stands.
    top->onTab(stripOf(top, 0)->getChildByTag(1));
    ASSERT_NE(pagerOf(top, 1), nullptr);
    EXPECT_EQ(files->fullPathForFilename(arrow), "") << "kept as missing while the top runs";

    // Running another scene leaves the top, after which the same lookup finds the file.
    runRecordingScene();
    EXPECT_EQ(files->fullPathForFilename(arrow), assetsDir() + arrow);
}

TEST_F(TopTest, StripWidthAndItsOffsetSharedByEveryPage) {
    json eight = json::array();
    // The ORDER rises with the ID, so gacha 1 is tab 0 and gacha 8 is tab 7.
    for (int id = 1; id <= 8; ++id) eight.push_back(gachaRow(id, 0, id));
    writeGachas(eight);
    GameGachaTopScene* top = openTop();
    ASSERT_EQ(top->tabLayers.size(), 8u);
    // Measured on page 3 because every page's strip has to be as wide as its eight tabs need.
    EXPECT_EQ(stripOf(top, 3)->getInnerContainerSize().width, 2076.0f);

    // Moves the strip as a finger would; the top notes the new offset in tabScrollX, which belongs
    // to no single page.
    stripOf(top, 0)->setInnerContainerPosition(engine::Vec2(-300, 0));
    EXPECT_EQ(top->tabScrollX, -300.0f);
    // Page 5 has another strip, and it must take over the -300 so that the tabs do not jump when
    // the page changes.
    top->onTab(stripOf(top, 0)->getChildByTag(5));
    EXPECT_EQ(stripOf(top, 5)->getInnerContainerPosition().x, -300.0f);

    writeGachas(json::array({gachaRow(1, 0, 1), gachaRow(2, 0, 2), gachaRow(3, 0, 3)}));
    top = openTop();
    // Three tabs give a strip of 1136, against 2076 for eight.
    EXPECT_EQ(stripOf(top, 0)->getInnerContainerSize().width, 1136.0f);
    EXPECT_EQ(top->tabScrollX, 0.0f) << "a new entry starts at the left";
}

TEST_F(TopTest, EndLabelsOnlyWithAWholeDateWithoutLeadingZeros) {
    // The second gacha differs from the first only in its ORDER and in END_DAY 0, which makes its
    // date incomplete.
    writeGachas(json::array({gachaRow(1, 0, 1, {{"END_YEAR", 2024}, {"END_MONTH", 3}, {"END_DAY", 3},
                                                {"END_HOUR", 9}, {"END_MINUTE", 5}}),
                             gachaRow(2, 0, 2, {{"END_YEAR", 2024}, {"END_MONTH", 3}, {"END_DAY", 0},
                                                {"END_HOUR", 9}, {"END_MINUTE", 5}})}));
    GameGachaTopScene* top = openTop();
    ASSERT_EQ(top->tabLayers.size(), 2u);
    std::vector<std::string> ends;
    // One strip holds the buttons of all tabs, so page 0 is enough to collect the end labels of
    // both gachas.
    for (const std::string& text : labelTexts(stripOf(top, 0)))
        if (text.find("まで") != std::string::npos) ends.push_back(text);
    // One label only, from the first gacha. Hour 9 and minute 5 appear as 9:5 without padding, and
    // the year is not shown.
    EXPECT_EQ(ends, std::vector<std::string>{"3/3 9:5まで"});
    // The description's "$" is a line break.
    EXPECT_TRUE(contains(labelTexts(top->tabLayers[0]), "説明\n二行目"));
}

TEST_F(TopTest, FriendPointButtonsByAffordableDraws) {
    writeGachas(json::array({gachaRow(kFriend, 1, 1)}));
    // At 100 points a draw, 350 points pay for three draws and give X300, 50 pay for none and give
    // no second button, and 2000 would pay for twenty but stop at ten with X1000.
    struct Case {
        int points;
        const char* second;  // picture of the second button, "" for none
        const char* label;
    } cases[] = {{350, "image/gacha/btn_gacha1_3.png", "X300"}, {50, "", ""}, {2000, "image/gacha/btn_gacha1_10.png", "X1000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        setBalances(0, 0, c.points);
        GameGachaTopScene* top = openTop();
        engine::Node* page = top->tabLayers.at(0);
        // The single draw is there in all cases, even with 50 points, which do not cover its price
        // of 100.
        engine::MenuItem* single = itemOf(page, "image/gacha/btn_gacha1_1.png");
        ASSERT_NE(single, nullptr);
        EXPECT_EQ(labelTexts(single), std::vector<std::string>{"X100"});
        EXPECT_TRUE(contains(labelTexts(page), std::to_string(c.points)));
        engine::MenuItem* second = nullptr;
        // Tries each count from 2 to 10, so a button for a wrong number of draws is found as well
        // and fails the comparison below.
        for (int m = 2; m <= 10; ++m)
            if (!second) second = itemOf(page, "image/gacha/btn_gacha1_" + std::to_string(m) + ".png");
        if (std::string(c.second).empty()) {
            EXPECT_EQ(second, nullptr);
            continue;
        }
        ASSERT_EQ(second, itemOf(page, c.second));
        EXPECT_EQ(labelTexts(second), std::vector<std::string>{c.label});
        // Its handler draws that many.
        second->activate();
        // The expected kind is the number of draws the label stands for: X300 is 3 and X1000 is
        // 10.
        EXPECT_EQ(du()->gachaDrawKind, std::string(c.label) == "X300" ? 3 : 10);
        // Calls off the draw just begun before the next case opens a new top.
        top->eventFromView("onGachaCancel", nullptr);
    }
}

TEST_F(TopTest, PremiumButtonsDailyBalancesAndLimits) {
    writeStandardGachas();
    // In order: 30 paid, 500 free, no friend points and 4 tickets. The balance line names the free
    // amount first, and the 4 returns as the second label of the eleven-draw button.
    setBalances(30, 500, 0, 4);
    // Two single draws are already counted for the limited gacha, which is its whole allowance.
    // The record has to exist before openTop(), which builds the buttons from it.
    du()->userGacha_insert({{"GACHA_ID", kLimited}, {"GACHA_TYPE", 2}, {"GACHA_COUNT", 2}, {"USE_ITEM_TYPE", 3},
                            {"USE_ITEM_COUNT", 25}, {"SYSTEM_FIRST_TIME", 1}, {"SYSTEM_ACCESS_TIME", 1}});
    GameGachaTopScene* top = openTop();
    ASSERT_EQ(top->tabLayers.size(), 3u);
    engine::Node* premium = top->tabLayers[0];
    EXPECT_EQ(labelTexts(itemOf(premium, "image/gacha/btn_gacha0_1.png")), std::vector<std::string>{"X25"});
    engine::MenuItem* eleven = itemOf(premium, "image/gacha/btn_gacha0_11.png");
    ASSERT_NE(eleven, nullptr);
    // Price first, then the ticket count.
    EXPECT_EQ(labelTexts(eleven), (std::vector<std::string>{"X250", "4"}));
    EXPECT_EQ(labelTexts(itemOf(premium, "image/gacha/btn_gacha0_daily.png")), std::vector<std::string>{"X20"});
    EXPECT_TRUE(contains(labelTexts(premium), "無償　500　有償　30"));

    // Both single draws of the limited gacha are spent: a grey picture, no button.
    engine::Node* limited = top->tabLayers[2];
    // Once the limit is used up, no menu item carries the draw picture; the label saying it has
    // ended takes its place.
    EXPECT_EQ(itemOf(limited, "image/gacha/btn_gacha2_1.png"), nullptr);
    EXPECT_TRUE(contains(labelTexts(limited), "終了しました"));
}

TEST_F(TopTest, TicketButtonsInTheOrderUrSrPlusSrWithTheirCounts) {
    writeGachas(json::array({gachaRow(kPremium, 0, 1)}));
    // One day after the pinned time, so the tickets have not run out when the page is built.
    const time_t later = testsupport::kPinnedTime + 86400;
    // Item 2 is the UR ticket, 3 the SR+ and 1 the SR. Buttons start at x 100 and stand 60 apart,
    // and a kind without tickets leaves no gap: with UR and SR only, the SR button moves up to
    // 160.
    struct Case {
        const char* name;
        std::vector<int> items;  // tickets to add
        std::vector<std::pair<int, float>> buttons;  // item id, x
    } cases[] = {
        {"SR only", {1, 1}, {{1, 100}}},
        {"UR and SR", {1, 2, 2, 2}, {{2, 100}, {1, 160}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The condition compares two equal values and so matches every row, which clears the
        // tickets of the case before.
        userdb::UserDb::write("DELETE FROM userTimeLimitItem WHERE ? = ?", {"1", "1"});
        for (int item : c.items) addTicket(item, later);
        GameGachaTopScene* top = openTop();
        engine::Node* page = top->tabLayers.at(0);
        for (const auto& [item, x] : c.buttons) {
            engine::MenuItem* button = itemOf(page, Manager::getPathServerItem(4, item));
            ASSERT_NE(button, nullptr) << item;
            // The place belongs to the menu around the button, not to the item.
            EXPECT_EQ(button->getParent()->getPosition(), engine::Vec2(x, 70));
            // The expected number is counted from the tickets the case added: three of item 2 give
            // the label 3.
            const int count = static_cast<int>(std::count(c.items.begin(), c.items.end(), item));
            EXPECT_EQ(labelTexts(button), std::vector<std::string>{std::to_string(count)});
        }
        EXPECT_EQ(itemOf(page, Manager::getPathServerItem(4, 3)), nullptr) << "no SR+ ticket, no button";
        EXPECT_TRUE(contains(labelTexts(page), "チケット有効期限にお気をつけ下さい"));
    }
}

TEST_F(TopTest, DescriptionPopUpOfAPremiumPage) {
    writeStandardGachas();
    GameGachaTopScene* top = openTop();
    EXPECT_EQ(itemOf(top->tabLayers.at(1), "image/gacha/btn_detail.png"), nullptr) << "premium pages only";
    // The pop-up is found by comparing the scene's children before and after the press.
    const std::vector<engine::Node*> before = top->getChildren();
    ASSERT_TRUE(press(top->tabLayers.at(0), "image/gacha/btn_detail.png"));
    engine::Node* popup = nullptr;
    for (engine::Node* child : top->getChildren())
        if (std::find(before.begin(), before.end(), child) == before.end()) popup = child;
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getLocalZOrder(), 0);
    EXPECT_TRUE(contains(labelTexts(popup), "説明\n二行目"));
    // The pop-up shows the gacha's banner next to its description.
    EXPECT_EQ(testsupport::spritesOf(popup, Manager::getPathServerImage("image/gacha/banner1.png")).size(), 1u);
    ASSERT_TRUE(press(popup, "image/system/btn_ok.png"));
    EXPECT_EQ(popup->getParent(), nullptr) << "OK removes it with everything on it";
}

TEST_F(TopTest, TutorialShowsTheFirstGachaButtonAndItsPages) {
    writeStandardGachas();
    du()->isTutorialEnd = false;
    // Step 7 with sub-step 1 is the state in which the entry reports the end of step 7 and moves
    // on to step 8, as checked below.
    du()->tutorialStep = 7;
    du()->tutorialSubStep = 1;
    GameGachaTopScene* top = openTop();
    ASSERT_EQ(du()->gachaList.size(), 1u) << "only the tutorial gacha";
    engine::Node* page = top->tabLayers.at(0);
    EXPECT_NE(itemOf(page, "image/tutorial/btn_gacha_first.png"), nullptr);
    // The tutorial button stands in place of the ordinary single and eleven draws, and there is no
    // back or home button to leave by.
    EXPECT_EQ(itemOf(page, "image/gacha/btn_gacha0_1.png"), nullptr);
    EXPECT_EQ(itemOf(page, "image/gacha/btn_gacha0_11.png"), nullptr);
    EXPECT_EQ(itemOf(top, "image/system/btn_back.png"), nullptr);
    EXPECT_EQ(top->getChildByTag(OverlayTag::kHomeButton), nullptr);
    // The whole list is compared, so a second report on the same entry would fail.
    EXPECT_EQ(trackEvents(), std::vector<std::string>{"tutorial/endTutorial_7"});
    EXPECT_EQ(du()->tutorialStep, 8);
    EXPECT_EQ(du()->tutorialSubStep, 1);
    ASSERT_NE(top->getChildByTag(NodeCommonTutorial::kTag), nullptr);

    // The pages' next button: sub-step 2 and the second pages.
    top->eventFromView("onTutorialNext", nullptr);
    EXPECT_EQ(du()->tutorialSubStep, 2);
    EXPECT_NE(top->getChildByTag(NodeCommonTutorial::kTag), nullptr);

    // A later entry at sub-step 2 reports nothing and shows no pages.
    engine::ActivityBridge::reset();
    // The sub-step is still 2 from the event above; that alone sets this entry apart from a first
    // visit.
    top = openTop();
    EXPECT_TRUE(trackEvents().empty());
    EXPECT_EQ(top->getChildByTag(NodeCommonTutorial::kTag), nullptr);

    // After the tutorial: back and home buttons.
    du()->isTutorialEnd = true;
    top = openTop();
    EXPECT_NE(itemOf(top, "image/system/btn_back.png"), nullptr);
    EXPECT_NE(top->getChildByTag(OverlayTag::kHomeButton), nullptr);
}

}  // namespace
}  // namespace gachatest
