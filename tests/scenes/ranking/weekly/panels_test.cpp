// The weekly and monthly idol and group panels: the rank and point figures, the favourite mark with
// its limit and the restart of the stepping, the user list's sizes and rows, the member list, the
// period tabs and the group panel's own players.
#include <gtest/gtest.h>

#include "app/Manager.h"
#include "data/user/DataUser.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "scenes/ranking/GameRankingScene.h"
#include "scenes/ranking/NodeRankingChara.h"
#include "scenes/ranking/NodeRankingGroup.h"
#include "scenes/ranking/weekly/WeeklyFixture.h"
#include "support/CheerContent.h"

using namespace weeklytest;
using nlohmann::json;

namespace {

// Opens the idol and group panels the way the scene does: the target and its source are written to
// the user data, then an event makes the scene request the reply and build the panel. Tests set
// the replies first and read the figures, lists and tabs of the result. Opening, stepping or
// following a link can replace the panel, so the pointer is taken from the scene again afterwards.
// Slides need time between two settle calls before the next panel is in place.
class PanelsTest : public WeeklySceneTest {
protected:
    // The mode and id are set before the event because the scene reads them when it handles it.
    // Source 1 shows the given idol; source 2 steps through the favourites, starting from the
    // given id, so the panel may show another idol than the one passed.
    NodeRankingChara* openIdol(int girl, int source = 1) {
        du()->rankingCharaViewMode = source;
        du()->rankingGirlId = girl;
        send("gotoRankingChara");
        return scene->charaPanel;
    }
    NodeRankingGroup* openGroup(int group, int source = 1) {
        du()->rankingGroupViewMode = source;
        du()->rankingGroupId = group;
        send("gotoRankingGroup");
        return scene->groupPanel;
    }
    // Suits figures drawn as text. A rank that has its own picture is a sprite under the same name
    // and must be looked up as one.
    static std::string figure(NodeRankingWeeklyPanel* panel, const std::string& name) {
        return textOf(panel->frameSprite, name);
    }
    // Ranks start at 1, user ids at 600, and points fall to 100 in the last row: rows(2) gives
    // P600 with 200 points and P601 with 100.
    static json rows(int count) {
        json out = json::array();
        for (int i = 0; i < count; ++i) out.push_back(userRow(i + 1, std::to_string(600 + i), 100 * (count - i)));
        return out;
    }
};

// Ranks from 1 up to and including the limit are shown as they are. Anything else, zero and
// negative ranks included, reads as limit + 1 "or lower": 0 with limit 50 gives "51位以下".
TEST_F(PanelsTest, RankTexts) {
    struct Case {
        int rank, limit;
        const char* text;
    } cases[] = {{1, 50, "1位"}, {50, 50, "50位"}, {51, 50, "51位以下"}, {0, 50, "51位以下"},
                 {-3, 50, "51位以下"}, {20, 20, "20位"}, {21, 20, "21位以下"}};
    for (const Case& c : cases) EXPECT_EQ(NodeRankingWeeklyPanel::rankText(c.rank, c.limit), c.text) << c.rank;
}

TEST_F(PanelsTest, TheIdolsFiguresHideThePointsOutsideTheTopFifty) {
    // Written before the panel is built, so rank 1 is drawn as a picture while rank 7, which has
    // no file, falls back to text.
    writePicture("image/ranking/txt_rank1.png", 60, 40);
    answerIdol({{"wcrank", 51}, {"wcpoint", 1234}, {"wupoint", 5678}, {"mcrank", 7}, {"mcpoint", 91011}, {"mupoint", 12}});
    enterScene();
    NodeRankingChara* panel = openIdol(2);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->frameSprite, nullptr);
    EXPECT_EQ(figure(panel, "weeklyRank"), "51位以下");
    // Rank 51 hides the idol's 1,234 points behind dashes, but the player's own points stay
    // visible whatever the rank.
    EXPECT_EQ(figure(panel, "weeklyPoints"), "------");
    EXPECT_EQ(figure(panel, "weeklyOwn"), "5,678");
    EXPECT_EQ(figure(panel, "monthlyRank"), "7位");  // no picture for 7
    EXPECT_EQ(figure(panel, "monthlyPoints"), "91,011");
    EXPECT_EQ(figure(panel, "monthlyOwn"), "12");
    EXPECT_EQ(textOf(panel->frameSprite, "name"), "IDOL2");

    // Rank 0 counts as outside the top fifty, so the 5 points are hidden as well.
    answerIdol({{"wcrank", 0}, {"wcpoint", 5}, {"mcrank", 1}});
    panel = openIdol(3);
    EXPECT_EQ(figure(panel, "weeklyRank"), "51位以下");
    EXPECT_EQ(figure(panel, "weeklyPoints"), "------");
    auto* picture = dynamic_cast<engine::Sprite*>(panel->frameSprite->getChildByName("monthlyRank"));
    ASSERT_NE(picture, nullptr);  // rank 1 has its picture
    EXPECT_EQ(picture->getResourceName(), "image/ranking/txt_rank1.png");
}

TEST_F(PanelsTest, TheGroupsFiguresStopAtTwenty) {
    // Groups use a limit of 20: rank 21 hides the 300 points, and rank 20 below still shows 3,000.
    answerGroup({{"mgrank", 21}, {"mgpoint", 300}, {"mupoint", 40}});
    enterScene();
    NodeRankingGroup* panel = openGroup(1);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(figure(panel, "monthlyRank"), "21位以下");
    EXPECT_EQ(figure(panel, "monthlyPoints"), "------");
    EXPECT_EQ(figure(panel, "monthlyOwn"), "40");
    EXPECT_EQ(textOf(panel->frameSprite, "name"), "GROUP1");
    EXPECT_EQ(panel->frameSprite->getChildByName("weeklyRank"), nullptr);
    answerGroup({{"mgrank", 20}, {"mgpoint", 3000}});
    panel = openGroup(2);
    EXPECT_EQ(figure(panel, "monthlyRank"), "20位");
    EXPECT_EQ(figure(panel, "monthlyPoints"), "3,000");
}

TEST_F(PanelsTest, AnEleventhFavouriteIsRefusedForIdolsAndGroups) {
    for (int id = 1; id <= 10; ++id) {
        // The idol ids run from 101 to 110, so idol 2 stays unmarked and would be the eleventh
        // favourite. Groups 1 to 10 are marked, which makes group 11 the eleventh.
        du()->userGirlInfo_insert({{"GIRL_ID", 100 + id}, {"FAVORITE", 1}});
        du()->userGroupInfo_insert({{"GROUP_ID", id}, {"FAVORITE", 1}});
    }
    enterScene();
    NodeRankingChara* idol = openIdol(2);
    idol->onChangeFavorite(nullptr);
    EXPECT_EQ(popupType(scene), 0);
    EXPECT_EQ(popupText(scene, "title"), "お気に入り登録");
    EXPECT_EQ(records::intOf(du()->userGirlInfo_get(2), "FAVORITE"), 0);
    // Closes the refusal popup before the next panel opens, so that the popup checked after the
    // group attempt is a new one.
    pressPopup(scene, "positiveSelector");
    NodeRankingGroup* group = openGroup(11);
    group->onChangeFavorite(nullptr);
    EXPECT_EQ(popupType(scene), 0);
    EXPECT_EQ(records::intOf(du()->userGroupInfo_get(11), "FAVORITE"), 0);
    EXPECT_EQ(du()->userGroupInfo_get_is_favorite().size(), 10u);
    pressPopup(scene, "positiveSelector");
    // Removing a mark always works; the button found on the frame shows it.
    group = openGroup(3);
    group->onChangeFavorite(nullptr);
    EXPECT_EQ(records::intOf(du()->userGroupInfo_get(3), "FAVORITE"), 0);
    // Checked without a settle in between, so the handler itself must have changed the button's
    // picture on the existing frame.
    auto* menu = group->frameSprite->getChildByTag(NodeRankingUserPanel::kFavoriteMenuTag);
    ASSERT_NE(menu, nullptr);
    auto* item = dynamic_cast<engine::MenuItemImage*>(menu->getChildByTag(1));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(dynamic_cast<engine::Sprite*>(item->getNormalImage())->getResourceName(),
              "image/ranking/btn_favorite_off.png");
}

TEST_F(PanelsTest, UnmarkingWhileSteppingRestartsAtTheFirstFavourite) {
    markIdols({3, 5, 7});
    enterScene();
    writePicture("image/ranking/btn_banner_left.png", 60, 60);
    // List index 1 steps forwards. Among 3, 5 and 7 the step from 3 lands on 5, the second
    // favourite, so the page goes from 1 to 2 and the position reads "<2/3>".
    du()->rankingListIndex = 1;
    du()->rankingPage = 1;
    NodeRankingChara* panel = openIdol(3, 2);  // from 3 on to 5, position 2
    EXPECT_EQ(du()->rankingGirlId, 5);
    EXPECT_EQ(du()->rankingPage, 2);
    EXPECT_EQ(textOf(panel->frameSprite, "favouritePosition"), "<2/3>");
    // Removing 5 leaves 3 and 7, and the shown idol is no longer in the list. The stepping
    // therefore starts again at idol 3 on page 1, with "<1/2>", and the arrows remain because two
    // favourites are left.
    panel->onChangeFavorite(nullptr);
    settle();
    stepSeconds(0.3);
    settle();
    EXPECT_EQ(records::intOf(du()->userGirlInfo_get(5), "FAVORITE"), 0);
    panel = scene->charaPanel;
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(du()->rankingGirlId, 3);
    EXPECT_EQ(du()->rankingPage, 1);
    EXPECT_EQ(textOf(panel->frameSprite, "favouritePosition"), "<1/2>");
    EXPECT_FALSE(testsupport::spritesOf(panel, "image/ranking/btn_banner_left.png").empty());
}

TEST_F(PanelsTest, TheArrowsStepTheGroupsOnTheirOwnSource) {
    markGroups({1, 2});
    enterScene();
    // With source 2, id -1 stands for no current group, so the step lands on the first favourite,
    // group 1. The right arrow then moves to group 2 and keeps the source.
    NodeRankingGroup* panel = openGroup(-1, 2);
    EXPECT_EQ(du()->rankingGroupId, 1);
    panel->onRight(nullptr);
    settle();
    stepSeconds(0.3);
    settle();
    EXPECT_EQ(du()->rankingGroupId, 2);
    EXPECT_EQ(du()->rankingPage, 2);
    EXPECT_EQ(du()->rankingGroupViewMode, 2);
    ASSERT_NE(scene->groupPanel, nullptr);
    EXPECT_EQ(lastBody("/cheers/rankingtotal/")["eventid"], "0");
}

TEST_F(PanelsTest, UserListSizesAndRows) {
    // The weekly list has two users and the monthly list none, so the two tabs can be told apart.
    // The panel opens on tab 2, the monthly one, and is empty at first.
    answerIdol(json::object(), rows(2), json::array());
    enterScene();
    NodeRankingChara* panel = openIdol(2);
    ASSERT_NE(panel->list.userListView, nullptr);
    EXPECT_EQ(panel->list.userListView->getContentSize(), engine::Size(464, 360));
    EXPECT_EQ(panel->list.userListContainer->getContentSize(), engine::Size(464, 360));  // the monthly tab: empty
    EXPECT_EQ(panel->list.listTab, 2);

    panel->onTabChange(panel->weeklyTabItem);  // the weekly players
    EXPECT_EQ(du()->rankingTab, 1);
    ASSERT_EQ(panel->list.userRows.size(), 2u);
    engine::Node* first = panel->list.userListContainer->getChildByName("row0");
    ASSERT_NE(first, nullptr);
    // Rows are 70 high and measured from the top, so the first centre is 35 below the container's
    // top edge. Two rows need just 140, yet the container keeps the view's height of 360.
    EXPECT_EQ(first->getPosition(), engine::Vec2(232, 360 - 35));
    EXPECT_EQ(textOf(first, "username"), "P600");
    EXPECT_EQ(textOf(first, "userrank"), "Lv.5");
    EXPECT_EQ(textOf(first, "points"), "200");
    EXPECT_EQ(panel->list.requestButtons.size(), 2u);

    answerIdol(json::object(), json::array(), rows(6));
    // Although the weekly tab was chosen before, the new panel shows the monthly rows. Six rows
    // need 6 * 70 = 420, more than the view's 360, so the list scrolls and the last row's centre
    // is at 35.
    panel = openIdol(3);
    EXPECT_EQ(panel->list.userListContainer->getContentSize(), engine::Size(464, 420));
    EXPECT_EQ(panel->list.userListView->getInnerContainerSize().height, 420.0f);
    EXPECT_EQ(panel->list.userListContainer->getChildByName("row5")->getPosition(), engine::Vec2(232, 420 - 35 - 350));
}

TEST_F(PanelsTest, AGroupOfHiddenMembersShowsAnEmptyMemberList) {
    // These are exactly the members of group 2, so its list has nothing to show and keeps its
    // minimum height of 218.
    ASSERT_TRUE(testsupport::cheer::writeIdols(*content, {6, 7, 8, 9}));
    enterScene();
    NodeRankingGroup* panel = openGroup(2);
    ASSERT_NE(panel->memberListView, nullptr);
    EXPECT_EQ(panel->memberListContainer->getContentSize(), engine::Size(237, 218));
    EXPECT_TRUE(panel->memberListContainer->getChildren().empty());

    panel = openGroup(1);  // idols 1 to 5 shown, 68 apart
    // Five members at 68 each make 340. The third is two steps below the first centre: 340 - 34 -
    // 136 = 170.
    EXPECT_EQ(panel->memberListContainer->getContentSize(), engine::Size(237, 340));
    engine::Node* third = panel->memberListContainer->getChildByName("member2");
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->getPosition(), engine::Vec2(105, 340 - 34 - 136));
    // The sender's tag is the member's place counted from 0, so 2 opens the third member, idol 3.
    third->setTag(2);
    panel->onChara(third);
    settle();
    stepSeconds(0.3);
    settle();
    EXPECT_EQ(du()->rankingGirlId, 3);
    EXPECT_EQ(du()->rankingCharaViewMode, 1);
    ASSERT_NE(scene->charaPanel, nullptr);
    EXPECT_EQ(scene->groupPanel, nullptr);
}

TEST_F(PanelsTest, TheGroupPanelListsTheGroupRepliesPlayers) {
    // The three lists have different lengths, 3, 4 and 2. An idol panel is opened first, so rows
    // carried over from its reply would show as a wrong count in the group panel.
    answerIdol(json::object(), rows(3), rows(4));
    answerGroup({{"mgrank", 2}}, json::array({userRow(1, "901"), userRow(2, "902")}));
    enterScene();
    openIdol(2);
    NodeRankingGroup* panel = openGroup(1);
    ASSERT_EQ(panel->list.userRows.size(), 2u);
    EXPECT_EQ(textOf(panel->list.userListContainer->getChildByName("row1"), "username"), "P902");
    EXPECT_EQ(panel->listShowKind, 3);
}

TEST_F(PanelsTest, TheGroupLinkOpensTheIdolsGroup) {
    enterScene();
    NodeRankingChara* panel = openIdol(7);
    ASSERT_NE(panel->groupNameLink, nullptr);
    // Idol 7 belongs to group 2, so the link has to set that id with source 1. The request then
    // carries "0" as strings and an empty id list, not missing fields.
    panel->onGroup(panel->groupNameLink);
    settle();
    stepSeconds(0.3);
    settle();
    EXPECT_EQ(du()->rankingGroupViewMode, 1);
    EXPECT_EQ(du()->rankingGroupId, 2);
    ASSERT_NE(scene->groupPanel, nullptr);
    const json body = lastBody("/cheers/rankingtotal/");
    EXPECT_EQ(body["eventid"], "0");
    EXPECT_EQ(body["point"], "0");
    EXPECT_EQ(body["pgids"], json::array());
}

// The list-mode tabs by the source: the favourites' tab shows "on" and takes no taps while the
// panel steps through them; the picker's tab shows "on" for a single idol or group.
TEST_F(PanelsTest, TheListModeTabsBySource) {
    enterScene();
    auto tab = [](NodeRankingWeeklyPanel* panel, int tag) {
        auto* strip = panel->contentLayer->getChildByName("frame_tab");
        for (engine::Node* child : strip->getChildren()) {
            auto* menu = dynamic_cast<engine::Menu*>(child);
            auto* item = menu ? dynamic_cast<engine::MenuItemImage*>(menu->getChildByTag(tag)) : nullptr;
            if (!item) continue;
            auto* picture = dynamic_cast<engine::Sprite*>(item->getNormalImage());
            return std::string(picture ? picture->getResourceName() : "?") + (menu->isEnabled() ? "" : " disabled");
        }
        return std::string("<none>");
    };
    for (const char* picture : {"image/ranking/btn_menu1_on.png", "image/ranking/btn_menu1_off.png",
                                "image/ranking/btn_tab2_on.png", "image/ranking/btn_tab2_off.png",
                                "image/ranking/btn_tab3_on.png", "image/ranking/btn_tab3_off.png"})
        writePicture(picture, 100, 50);
    markIdols({2});
    markGroups({1});
    NodeRankingWeeklyPanel* panel = openIdol(-1, 2);
    EXPECT_EQ(tab(panel, 1), "image/ranking/btn_menu1_on.png disabled");
    EXPECT_EQ(tab(panel, 2), "image/ranking/btn_tab2_off.png");
    EXPECT_EQ(tab(panel, 3), "image/ranking/btn_tab3_off.png");
    // A single idol turns on tab 3, the picker, which stays enabled so that another idol can be
    // picked. Tabs 1 and 2 stand for the idol and group favourites and are disabled while their
    // own stepping is shown.
    panel = openIdol(4, 1);
    EXPECT_EQ(tab(panel, 1), "image/ranking/btn_menu1_off.png");
    EXPECT_EQ(tab(panel, 3), "image/ranking/btn_tab3_on.png");
    panel = openGroup(-1, 2);
    EXPECT_EQ(tab(panel, 1), "image/ranking/btn_menu1_off.png");
    EXPECT_EQ(tab(panel, 2), "image/ranking/btn_tab2_on.png disabled");
    EXPECT_EQ(tab(panel, 3), "image/ranking/btn_tab3_off.png");
}

TEST_F(PanelsTest, TheGroupsMonthlyTabRebuildsOnlyFromTheWeeklyTab) {
    answerGroup({{"mgrank", 2}}, json::array({userRow(1, "901")}));
    enterScene();
    NodeRankingGroup* panel = openGroup(1);
    EXPECT_EQ(panel->list.listTab, 2);
    EXPECT_FALSE(panel->monthlyTabMenu->isEnabled());
    du()->rankingTab = 1;
    // The event is sent directly with the tab already set to 1, since openGroup above gave a panel
    // on tab 2, where the monthly button is disabled.
    scene->eventFromView("gotoRankingGroupDo", nullptr);  // opened on the weekly tab
    settle();
    panel = scene->groupPanel;
    EXPECT_EQ(panel->list.listTab, 1);
    EXPECT_TRUE(panel->monthlyTabMenu->isEnabled());
    // Kept to show that the tap builds a new container instead of refilling the old one; it is
    // compared as an address only.
    engine::Node* before = panel->list.userListContainer;
    panel->onMonthlyTab(panel->monthlyTabItem);
    EXPECT_EQ(panel->list.listTab, 2);
    EXPECT_FALSE(panel->monthlyTabMenu->isEnabled());
    EXPECT_NE(panel->list.userListContainer, before);
    EXPECT_EQ(du()->rankingTab, 1);  // the scene's tab is not changed
}

}  // namespace
