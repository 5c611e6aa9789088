// The album page of the other menu over a real player: its entries (the master cards joined with
// the player's album rows), the sort and filter, the grid (cells, width, paging, slider, parked
// icons), the sort and filter pop-up, the idol picker through the scene and the taps on icons.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "scenes/menu/GameMenuTopScene.h"
#include "scenes/menu/NodeGameMenuAlbum.h"
#include "scenes/menu/NodeGameMenuTop.h"
#include "scenes/ranking/NodeRankingSearch.h"
#include "support/ServedPlayerFixture.h"
#include "support/TinyPng.h"
#include "widgets/NodeCommonCharaButton.h"
#include "widgets/NodeCommonScrollButton.h"
#include "widgets/NodeCommonSlider.h"

using nlohmann::json;
using records::intOf;

namespace {

// Master cards 2001 upwards: "TYPE" 1 + (n - 1) % 3, "RARE" 1 + (n - 1) % 4, idol 1 + (n - 1) % 5.
// In the full table (30 rows) the last card is kept out of the album and the one before it has
// no "IGNORE_ALBUM" key.
json cardTable(int count, bool withSpecialRows) {
    // Type, rarity and idol cycle with lengths 3, 4 and 5, so a combination of all three comes
    // back only after 60 cards. Card 30, for example, has type 1 + 29 % 3 = 3, rarity 1 + 29 % 4 =
    // 2 and idol 1 + 29 % 5 = 5.
    json cards = json::array();
    for (int n = 1; n <= count; ++n) {
        json row = {{"ID", 2000 + n}, {"TYPE", 1 + (n - 1) % 3}, {"RARE", 1 + (n - 1) % 4}, {"NO", 1 + (n - 1) % 5},
                    {"NAME", "card" + std::to_string(n)}, {"SKILL_ID", 1}, {"SKILL_SUB_ID", 1}};
        // With 30 special rows, cards 1 to 28 get the key with 0, card 29 gets no key and card 30
        // gets 1 from the next line. Without special rows every card is listed.
        if (!withSpecialRows || n < count - 1) row["IGNORE_ALBUM"] = 0;
        if (withSpecialRows && n == count) row["IGNORE_ALBUM"] = 1;
        cards.push_back(row);
    }
    return cards;
}

// These three repeat cardTable's formulas with n = id - 2000, so the expected lists can be worked
// out from ids alone. They must change together with the table. For 2029 they give type 2, rarity
// 1 and idol 4.
int typeOf(int id) { return 1 + (id - 2001) % 3; }
int rareOf(int id) { return 1 + (id - 2001) % 4; }
int idolOf(int id) { return 1 + (id - 2001) % 5; }

std::string pictureOf(engine::Node* node) {
    auto* sprite = dynamic_cast<engine::Sprite*>(node);
    return sprite ? sprite->getResourceName() : "<none>";
}

// Counts the node itself and everything below it, so equal counts before and after a step show
// that the step left the size of the tree unchanged.
int countNodes(const engine::Node* node) {
    int n = 1;
    for (const engine::Node* child : node->getChildren()) n += countNodes(child);
    return n;
}

class AlbumTest : public testsupport::ServedPlayerTest {
protected:
    void SetUp() override {
        ServedPlayerTest::SetUp();
        writeCards(30, true);
        // The ids 1 to 5 match the "NO" values that cardTable hands out, so every card has an idol
        // whose name can be shown.
        json girls = json::array();
        for (int id = 1; id <= 5; ++id)
            girls.push_back({{"ID", id}, {"NAME", "アイドル" + std::to_string(id)}, {"PHONETIC", "p" + std::to_string(id)},
                             {"GROUP_ID", 1}, {"INITIAL_ID", 1}, {"IGNORE_ALBUM", 0}});
        ASSERT_TRUE(content->writeTable("master_girl.json", girls));
        ASSERT_TRUE(content->writeTable("master_group.json",
                                        json::array({{{"ID", 1}, {"NAME", "G"}, {"PHONETIC", "g"}, {"INITIAL_ID", 1}}})));
        // writeCards has cleared the cache already, but the idol and group tables were written
        // after that, so it is cleared once more.
        DataMaster::getInstance()->clearCache();

        // Got: 2001 (evolved, level cap), 2002, 2005 (sold: no owned card, every badge) and the
        // ignored 2030.
        du()->userAlbum_deleteAll();
        addAlbumRow(2001, 1, 1, 0);
        addAlbumRow(2002, 0, 0, 0);
        addAlbumRow(2005, 1, 1, 1);
        addAlbumRow(2030, 0, 0, 0);

        // The applied sort and filter live in the user singleton and not in the album, so a test
        // would otherwise start with what an earlier one applied.
        resetApplied();
        writeButton("image/another/popup_1.png", 1000, 560);
        for (int i = 1; i <= 11; ++i) writeButton("image/another/btn_menu" + std::to_string(i) + ".png");
        writeButton("image/another/popup_sort1.png", 700, 460);
        writeButton("image/another/popup_sort2.png", 700, 460);
        for (const char* picture :
             {"btn_sort_up1", "btn_left", "btn_right", "btn_kettei", "btn_close", "btn_reset", "btn_sort1_1", "btn_sort1_3",
              "btn_sort1_4", "btn_sort1_up", "btn_sort1_down", "frame_membername", "icon_noget"})
            writeButton(std::string("image/another/") + picture + ".png", 114, 60);
        // The got cards' icons (downloaded pictures), so that a tap finds them.
        for (int id = 2001; id <= 2005; ++id)
            ASSERT_TRUE(testsupport::writeTinyPng(
                content->writableDir() + "resource/image/chara/icon/icon_chara" + std::to_string(id) + "_1.png", 114, 114));
        // One pair of pictures for each toggle: 1 to 3 are the attributes, 4 to 7 the rarities.
        for (int i = 1; i <= 7; ++i) {
            writeButton("image/another/btn_sort2_on" + std::to_string(i) + ".png", 70, 50);
            writeButton("image/another/btn_sort2_off" + std::to_string(i) + ".png", 70, 50);
        }
    }

    // May also be called in the middle of a test. The cache is cleared so that the next album to
    // be opened reads the new table; an open album keeps the entries it has.
    void writeCards(int count, bool withSpecialRows) {
        ASSERT_TRUE(content->writeTable("master_chara.json", cardTable(count, withSpecialRows)));
        DataMaster::getInstance()->clearCache();
    }
    // The three flags are the three badges in the order they are checked: evolved, level cap,
    // love. Passing 1, 1, 0 for card 2001 gives the first two.
    void addAlbumRow(int id, int evolved, int levelCap, int loveMax) {
        du()->userAlbum_update(
            {{"CHARA_ID", id}, {"STATUS", evolved}, {"STATUS_EVO_LV_MAX", levelCap}, {"STATUS_EVO_LOVE_MAX", loveMax}});
    }
    void resetApplied() {
        DataUser* u = du();
        // Zero stands for the id key, ascending order and no idol filter, which together list
        // every card in master order.
        u->albumSortType = u->albumSortOrder = u->albumFilterCharaId = u->albumFilterPickedGirlId = 0;
        for (bool* off : offFlags()) *off = false;
    }
    // The position in this list is the index that the tests use for pendingOff as well, and toggle
    // numbers are one higher: index 3, rarity 1, is toggle 4. True means that the group is
    // filtered out.
    std::vector<bool*> offFlags() {
        DataUser* u = du();
        return {&u->albumFilterCuteOff,  &u->albumFilterCoolOff,  &u->albumFilterFineOff, &u->albumFilterRare1Off,
                &u->albumFilterRare2Off, &u->albumFilterRare3Off, &u->albumFilterRare4Off};
    }

    static GameMenuTopScene* menu() { return dynamic_cast<GameMenuTopScene*>(SceneRegistry::runningMainLayer()); }
    GameMenuTopScene* enterMenu() {
        Manager::gotoScene(230);
        step(1);
        EXPECT_TRUE(runUntil([] { return menu() != nullptr; }));
        step(2);
        return menu();
    }
    // The album opened from the menu's button 2, its slide-in over.
    NodeGameMenuAlbum* openAlbum(GameMenuTopScene* scene) {
        // The scene reads the entry number from the sender's tag, so any node can act as the
        // button; the panel itself is used here.
        scene->homePanel->setTag(2);
        scene->eventFromView("onMenu", scene->homePanel);
        // Taps and calls on the panel are only meaningful once the slide-in is over, because the
        // scene drops input while a slide is running.
        stepSeconds(0.3);
        return scene->albumPanel;
    }
    NodeGameMenuAlbum* openAlbum() { return openAlbum(enterMenu()); }

    // Reads the filtered and sorted data. placedIds reads the same order back from the icons on
    // screen, and the tests compare both.
    static std::vector<int> shownIds(NodeGameMenuAlbum* album) {
        std::vector<int> ids;
        for (const Record& entry : album->shownEntries) ids.push_back(intOf(entry, "ID"));
        return ids;
    }
    // The ids of the icons placed in the view, in cell order.
    static std::vector<int> placedIds(NodeGameMenuAlbum* album) {
        // Goes through the cells from 0 and stops at the first one without an icon. A hole in the
        // grid thus cuts the list short and fails the comparison, while parked icons match no
        // cell.
        std::vector<int> ids;
        for (int k = 0;; ++k) {
            const engine::Vec2 cell = album->cellCentre(k);
            int found = 0;
            // An icon's tag is its index into allEntries and stays the same however the grid is
            // sorted. Zero can mean "nothing found" because ids start at 2001.
            for (engine::Node* icon : album->gridNode->getChildren())
                if (icon->getPosition() == cell) found = intOf(album->allEntries[size_t(icon->getTag())], "ID");
            if (!found) return ids;
            ids.push_back(found);
        }
    }
    // A failed assertion leaves only this helper, not the test that called it. The ten steps let
    // the opening animation run before anything is tapped.
    static void openSort(NodeGameMenuAlbum* album) {
        album->onSort(album->sortButton);
        testsupport::step(10);
        ASSERT_NE(album->getChildByTag(NodeGameMenuAlbum::kSortPopupTag), nullptr);
    }
    // A node's position is relative to its parent, so the parent does the conversion. The result
    // is valid only until the grid is scrolled or filtered again.
    static engine::Vec2 screenCentre(engine::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
    // Toggles are numbered from 1, so their menus have the tags 1000 to 1006, and the item inside
    // has tag 1. The pop-up must be open; an unknown toggle gives null.
    static engine::MenuItemImage* toggleItem(NodeGameMenuAlbum* album, int toggle) {
        engine::Node* menu = album->sortPopup.filterPane->getChildByTag(999 + toggle);
        return menu ? dynamic_cast<engine::MenuItemImage*>(menu->getChildByTag(1)) : nullptr;
    }
};

// ---------------------------------------------------------------------------- entries

TEST_F(AlbumTest, EntriesLeaveOutIgnoredCardsJoinTheAlbumRowsAndCountOnce) {
    NodeGameMenuAlbum* album = openAlbum();
    ASSERT_NE(album, nullptr);
    ASSERT_EQ(album->allEntries.size(), 29u) << "2030 is kept out, 2029 (no key) is listed";
    EXPECT_EQ(intOf(album->allEntries.back(), "ID"), 2029);
    // Four album rows were written, but the one for 2030 belongs to a card that is not listed.
    EXPECT_EQ(album->gotCount, 3) << "the ignored card's album row does not count";
    EXPECT_EQ(album->countLabel->getString(), "3 / 29");
    // The index is the card's place in master order and equals its position in the list; it is
    // what links an icon to its entry.
    for (size_t i = 0; i < album->allEntries.size(); ++i) EXPECT_EQ(intOf(album->allEntries[i], "_TARGET_INDEX"), int(i));

    // The sold card 2005 (an album row, no owned card) shows as got with every badge; 2001 with two.
    struct Case {
        // Index i is card 2001 + i, and the badges are evolved, level cap and love. Card 2003 has
        // no album row, so its badges are left empty and are not looked at.
        int index;
        bool got;
        bool badges[3];
    } cases[] = {{0, true, {true, true, false}}, {1, true, {false, false, false}}, {4, true, {true, true, true}},
                 {2, false, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        engine::Node* icon = album->iconAt(c.index);
        ASSERT_NE(icon, nullptr);
        // The kind of node tells the state: a card the player has got is a character button that
        // can be tapped, any other one a plain sprite.
        auto* button = dynamic_cast<NodeCommonCharaButton*>(icon);
        EXPECT_EQ(button != nullptr, c.got);
        if (!button) {
            EXPECT_EQ(pictureOf(icon), "image/another/icon_noget.png");
            EXPECT_FLOAT_EQ(icon->getScaleX(), 1.0f) << "114 wide picture";
            continue;
        }
        EXPECT_EQ(button->masterCharaId, 2001 + c.index);
        engine::Node* badges = button->getChildByTag(NodeCommonCharaButton::kTagBadgeStrip);
        ASSERT_NE(badges, nullptr);
        for (int b = 0; b < 3; ++b) {
            engine::Node* badge = badges->getChildByTag(NodeCommonCharaButton::kTagBadge1 + b);
            // A badge that was not created and one that is hidden both count as not shown.
            EXPECT_EQ(badge != nullptr && badge->isVisible(), c.badges[b]) << b;
        }
    }

    // A filter leaves the counter as it was.
    du()->albumFilterCuteOff = true;
    // After a direct change to the applied settings these three calls rebuild the grid in this
    // order: choose and sort the entries, take the old layout away, then place the icons.
    album->setSortData();
    album->clearList();
    album->updateList();
    EXPECT_EQ(album->countLabel->getString(), "3 / 29");
}

// Every case is checked twice, once in the data and once by the places of the icons, so an error
// in either the sorting or the layout is caught.
TEST_F(AlbumTest, SortKeysAndFiltersFollowTheAppliedSettings) {
    NodeGameMenuAlbum* album = openAlbum();
    ASSERT_NE(album, nullptr);
    std::vector<int> listed;
    for (int id = 2001; id <= 2029; ++id) listed.push_back(id);
    // Keeps the order of the listed ids, so each group it returns is in master order. This is the
    // order expected for cards with an equal sort key.
    auto where = [&](auto keep) {
        std::vector<int> ids;
        std::copy_if(listed.begin(), listed.end(), std::back_inserter(ids), keep);
        return ids;
    };
    auto concat = [](std::vector<std::vector<int>> parts) {
        std::vector<int> all;
        for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    std::vector<int> descending(listed.rbegin(), listed.rend());
    // Descending by type turns the order of the groups around but not the order inside them,
    // unlike descending by id. The combined case leaves 2007, 2012, 2022 and 2027: of idol 2's six
    // cards, 2002 and 2017 drop out as type 2, and none of the others has rarity 1.
    struct Case {
        const char* name;
        int type, order, idol;
        std::vector<int> off;  // flags switched on, 0 CUTE .. 6 rarity 4
        std::vector<int> expected;
    } cases[] = {
        {"id up", 0, 0, 0, {}, listed},
        {"id down: the highest id first", 0, 1, 0, {}, descending},
        {"unknown key reads as id", 7, 1, 0, {}, descending},
        {"type down: FINE, COOL, CUTE each in master order", 1, 1, 0, {},
         concat({where([](int id) { return typeOf(id) == 3; }), where([](int id) { return typeOf(id) == 2; }),
                 where([](int id) { return typeOf(id) == 1; })})},
        {"rarity up", 2, 0, 0, {},
         concat({where([](int id) { return rareOf(id) == 1; }), where([](int id) { return rareOf(id) == 2; }),
                 where([](int id) { return rareOf(id) == 3; }), where([](int id) { return rareOf(id) == 4; })})},
        {"idol, attribute and rarity combine", 0, 0, 2, {1, 3},
         where([](int id) { return idolOf(id) == 2 && typeOf(id) != 2 && rareOf(id) != 1; })},
        {"every attribute off", 0, 0, 0, {0, 1, 2}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case sets only what it needs, so the settings of the case before must be cleared
        // first.
        resetApplied();
        du()->albumSortType = c.type;
        du()->albumSortOrder = c.order;
        du()->albumFilterCharaId = c.idol;
        for (int f : c.off) *offFlags()[size_t(f)] = true;
        album->setSortData();
        album->clearList();
        album->updateList();
        EXPECT_EQ(shownIds(album), c.expected);
        EXPECT_EQ(placedIds(album), c.expected);
    }
    // The last case hides every card. The grid still keeps the width of the view, 939, and does
    // not shrink to nothing.
    EXPECT_FLOAT_EQ(album->gridNode->getContentSize().width, 939.0f) << "the empty grid";
    EXPECT_FLOAT_EQ(album->scrollView->getInnerContainerSize().width, 939.0f);
    EXPECT_EQ(album->countLabel->getString(), "3 / 29");
}

// ---------------------------------------------------------------------------- grid

TEST_F(AlbumTest, TheGridScrollsOnlyPastTwentyFourCardsAndPagesWithoutWrapping) {
    // Four cards make a column 136 wide, with 10 added to the total. 24 cards need 6 × 136 + 10 =
    // 826, which is raised to the view's 939. 25 cards need a seventh column, 7 × 136 + 10 = 962,
    // and the grid can scroll.
    struct Case {
        int cards;
        float width;
    } cases[] = {{24, 939}, {25, 962}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cards);
        // The table has to be in place before the album is opened, since the album builds its
        // entries then.
        writeCards(c.cards, false);
        GameMenuTopScene* scene = enterMenu();
        NodeGameMenuAlbum* album = openAlbum(scene);
        ASSERT_NE(album, nullptr);
        EXPECT_FLOAT_EQ(album->gridNode->getContentSize().width, c.width);
        EXPECT_FLOAT_EQ(album->scrollView->getInnerContainerSize().width, c.width);
        // Cells fill downwards first. Index 5 is column 1, row 1, and index 23 is column 5, row 3,
        // the last place that fits without scrolling.
        EXPECT_EQ(album->iconAt(0)->getPosition(), engine::Vec2(68, 439));
        EXPECT_EQ(album->iconAt(5)->getPosition(), engine::Vec2(68 + 136, 439 - 124));
        EXPECT_EQ(album->iconAt(23)->getPosition(), engine::Vec2(68 + 136 * 5, 439 - 124 * 3));

        album->onLeft(nullptr);  // at the start: stays at 0 %
        ASSERT_FALSE(playedEffects().empty());
        EXPECT_EQ(playedEffects().back(), "se_swipe");
        stepSeconds(0.2);
        EXPECT_FLOAT_EQ(album->scrollView->getScrolledPercentHorizontal(), 0.0f);
        album->onRight(nullptr);
        stepSeconds(0.2);
        // With 25 cards there are only 962 - 939 = 23 to scroll, less than a page, so one step to
        // the right reaches the end. With 24 there is nothing to scroll and the position stays at
        // 0 %.
        EXPECT_FLOAT_EQ(album->scrollView->getScrolledPercentHorizontal(), c.cards > 24 ? 100.0f : 0.0f);
        EXPECT_FLOAT_EQ(album->scrollOffset, c.width - 939);
        album->onRight(nullptr);  // at the end: no wrap
        stepSeconds(0.2);
        EXPECT_FLOAT_EQ(album->scrollView->getScrolledPercentHorizontal(), c.cards > 24 ? 100.0f : 0.0f);
        album->onLeft(nullptr);
        stepSeconds(0.2);
        EXPECT_FLOAT_EQ(album->scrollView->getScrolledPercentHorizontal(), 0.0f);
        EXPECT_EQ(album->slider->value, 0.0f);
        // Closes the album through the scene before the next case writes another table and enters
        // the menu again.
        scene->eventFromView("backToTopFromAlbum", nullptr);
    }
}

TEST_F(AlbumTest, ARefilterMovesTheSameIconsAndParksTheHiddenOnes) {
    NodeGameMenuAlbum* album = openAlbum();
    ASSERT_NE(album, nullptr);
    // Taken before the re-filter as the reference for the count after it.
    const int nodes = countNodes(album);
    std::vector<engine::Node*> icons;
    for (int i = 0; i < 29; ++i) icons.push_back(album->iconAt(i));

    album->pendingOff[1] = true;
    album->pendingSortOrder = 1;
    // Applies the pending choice and rebuilds the grid, as the decide button does.
    album->onSortConditionChange();
    EXPECT_EQ(countNodes(album), nodes) << "no node made or destroyed";
    for (int i = 0; i < 29; ++i) {
        SCOPED_TRACE(2001 + i);
        EXPECT_EQ(album->iconAt(i), icons[size_t(i)]);
        // A hidden icon is moved far below the view instead of being removed, so it can come back
        // without being loaded again. Cards of type 2 are the ones filtered out here.
        if (typeOf(2001 + i) == 2) EXPECT_EQ(icons[size_t(i)]->getPosition(), engine::Vec2(0, -100000));
        else EXPECT_GT(icons[size_t(i)]->getPosition().y, 0);
    }
    // Index 27 is card 2028 with type 1 + 27 % 3 = 1, so it stays and comes first in descending
    // order.
    EXPECT_EQ(album->cellCentre(0), album->iconAt(27)->getPosition()) << "2028 first: descending, 2029 is cool";
}

TEST_F(AlbumTest, TheSliderAndTheScrollViewFollowEachOther) {
    writeCards(60, false);  // 15 columns: 2050 wide, 1111 to scroll
    NodeGameMenuAlbum* album = openAlbum();
    ASSERT_NE(album, nullptr);
    // Half of the 1111 to scroll is 555.5, and the slider, which runs from 0 to 1, follows to 0.5.
    album->scrollView->jumpToPercentHorizontal(50);
    EXPECT_FLOAT_EQ(album->scrollOffset, 555.5f);
    EXPECT_FLOAT_EQ(album->slider->value, 0.5f);

    album->slider->setValue(1.0f);
    // The event is sent by hand with the slider as sender. The view takes its position from the
    // slider's value: 1.0 moves the content left by the whole 1111, hence the negative x.
    album->eventFromView("onSlide", album->slider);
    step(1);
    EXPECT_FLOAT_EQ(album->scrollView->getInnerContainerPosition().x, -1111.0f);
    EXPECT_FLOAT_EQ(album->scrollOffset, 1111.0f);

    // A re-filter to a grid that no longer scrolls leaves it at its start, the slider at 0.
    album->pendingFilterCharaId = 1;  // 12 cards
    // Twelve cards fill three columns, 3 × 136 + 10 = 418, so the grid falls back to 939. The old
    // offset of 1111 would then lie outside it and must be set back.
    album->onSortConditionChange();
    step(2);
    EXPECT_FLOAT_EQ(album->scrollView->getInnerContainerPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(album->scrollOffset, 0.0f);
    EXPECT_FLOAT_EQ(album->slider->value, 0.0f);
}

// ---------------------------------------------------------------------------- pop-up

TEST_F(AlbumTest, ThePopupFramesTheAppliedChoiceFirstAndThePendingOneLater) {
    du()->albumSortType = 2;
    du()->albumSortOrder = 1;
    NodeGameMenuAlbum* album = openAlbum();
    ASSERT_NE(album, nullptr);
    // The number in the picture is not the sort type: types 0, 1 and 2 use pictures 1, 3 and 4.
    // Order 0 is "up" and order 1 is "down".
    EXPECT_EQ(album->sortButtonPicture, "image/another/btn_sort_down4.png");
    openSort(album);
    SortFilterPopup& popup = album->sortPopup;
    // keyMenus is indexed by sort type, so the frame sits on the key that was applied before the
    // album was opened.
    EXPECT_EQ(popup.keyFrame->getPosition(), popup.keyMenus[2]->getPosition());
    EXPECT_EQ(popup.orderFrame->getPosition(), popup.downMenu->getPosition());
    EXPECT_FALSE(popup.filterPane->isVisible());

    ASSERT_TRUE(tapShown("image/another/btn_sort1_3.png"));  // type 1
    ASSERT_TRUE(tapShown("image/another/btn_sort1_up.png"));
    stepSeconds(0.2);
    EXPECT_EQ(popup.keyFrame->getPosition(), popup.keyMenus[1]->getPosition()) << "moved over 0.1 s";
    // The label switches from the sort pane to the filter pane; just one of the two is visible at
    // a time.
    ASSERT_TRUE(tapLabelled("--並び替え--"));
    ASSERT_TRUE(popup.filterPane->isVisible());
    EXPECT_FALSE(popup.sortPane->isVisible());
    // The tap changes only the pending flag with index 3. Closing the pop-up keeps that flag but
    // leaves the user data alone.
    ASSERT_TRUE(tapShown("image/another/btn_sort2_on4.png"));  // rarity 1 off
    ASSERT_TRUE(tapShown("image/another/btn_close.png"));
    step(2);
    EXPECT_EQ(album->getChildByTag(NodeGameMenuAlbum::kSortPopupTag), nullptr);
    EXPECT_EQ(du()->albumSortType, 2) << "close applies nothing";
    EXPECT_FALSE(du()->albumFilterRare1Off);

    openSort(album);
    // The second opening shows what was chosen before the close, although it was not applied. The
    // pending values belong to the album and outlive the pop-up.
    EXPECT_EQ(popup.keyFrame->getPosition(), popup.keyMenus[1]->getPosition());
    EXPECT_EQ(popup.orderFrame->getPosition(), popup.upMenu->getPosition());
    EXPECT_TRUE(popup.sortPane->isVisible()) << "it always opens on the sort pane";
    EXPECT_EQ(pictureOf(toggleItem(album, 4)->getNormalImage()), "image/another/btn_sort2_off4.png");
    // Decide applies everything that is pending, including the choices made before the pop-up was
    // closed and opened again.
    ASSERT_TRUE(tapShown("image/another/btn_kettei.png"));
    step(2);
    EXPECT_EQ(du()->albumSortType, 1);
    EXPECT_EQ(du()->albumSortOrder, 0);
    EXPECT_TRUE(du()->albumFilterRare1Off);
    for (int id : shownIds(album)) EXPECT_NE(rareOf(id), 1) << id;
}

// The cases run on one album one after the other, so each also shows that the key and order of the
// case before are replaced.
TEST_F(AlbumTest, DecideShowsTheAppliedKeyAndOrderOnTheSortButton) {
    NodeGameMenuAlbum* album = openAlbum();
    ASSERT_NE(album, nullptr);
    EXPECT_EQ(album->sortButtonPicture, "image/another/btn_sort_up1.png");
    struct Case {
        const char* key;
        const char* order;
        int type, sortOrder;
        const char* picture;
    } cases[] = {{"btn_sort1_3", "btn_sort1_up", 1, 0, "image/another/btn_sort_up3.png"},
                 {"btn_sort1_4", "btn_sort1_down", 2, 1, "image/another/btn_sort_down4.png"},
                 {"btn_sort1_1", "btn_sort1_down", 0, 1, "image/another/btn_sort_down1.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        openSort(album);
        ASSERT_TRUE(tapShown(std::string("image/another/") + c.key + ".png"));
        ASSERT_TRUE(tapShown(std::string("image/another/") + c.order + ".png"));
        ASSERT_TRUE(tapShown("image/another/btn_kettei.png"));
        step(2);
        EXPECT_EQ(album->getChildByTag(NodeGameMenuAlbum::kSortPopupTag), nullptr);
        EXPECT_EQ(du()->albumSortType, c.type);
        EXPECT_EQ(du()->albumSortOrder, c.sortOrder);
        // Both pictures must change; otherwise the button would show the old key while it is
        // pressed.
        EXPECT_EQ(pictureOf(album->sortButton->getNormalImage()), c.picture);
        EXPECT_EQ(pictureOf(album->sortButton->getSelectedImage()), c.picture);
    }
}

TEST_F(AlbumTest, AToggleTappedTwiceShowsItsFirstPictureAndOnlyItsNormalPictureChanges) {
    // Applied before the album opens, so toggle 3 starts with its "off" picture, while toggle 7
    // starts "on". The two cases cover both directions.
    du()->albumFilterFineOff = true;
    NodeGameMenuAlbum* album = openAlbum();
    ASSERT_NE(album, nullptr);
    openSort(album);
    ASSERT_TRUE(tapLabelled("--並び替え--"));
    struct Case {
        int toggle;
        const char* first;
        const char* flipped;
    } cases[] = {{3, "image/another/btn_sort2_off3.png", "image/another/btn_sort2_on3.png"},
                 {7, "image/another/btn_sort2_on7.png", "image/another/btn_sort2_off7.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toggle);
        engine::MenuItemImage* item = toggleItem(album, c.toggle);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(pictureOf(item->getNormalImage()), c.first);
        // Activates the item directly, which flips the toggle without depending on where it lies
        // on the screen.
        item->activate();
        EXPECT_EQ(pictureOf(item->getNormalImage()), c.flipped);
        EXPECT_EQ(pictureOf(item->getSelectedImage()), c.first) << "the pressed picture stays";
        item->activate();
        EXPECT_EQ(pictureOf(item->getNormalImage()), c.first);
    }
    // Two taps bring the pending flags back to where they started: index 2 is still set from the
    // applied filter and index 6 is still clear.
    EXPECT_TRUE(album->pendingOff[2]);
    EXPECT_FALSE(album->pendingOff[6]);
}

TEST_F(AlbumTest, ResetClearsTheIdolAtOnceButTheGridWaitsForDecideOrTheNextOpening) {
    // The three settings are there to be told apart after the reset: the idol is cleared at once,
    // the attribute flag only in the pending choice, and the sort key not at all.
    du()->albumFilterCharaId = 3;
    du()->albumSortType = 1;
    du()->albumFilterCoolOff = true;
    GameMenuTopScene* scene = enterMenu();
    NodeGameMenuAlbum* album = openAlbum(scene);
    ASSERT_NE(album, nullptr);
    const std::vector<int> before = shownIds(album);
    for (int id : before) EXPECT_EQ(idolOf(id), 3);
    openSort(album);
    // Makes the pending key differ from the applied one, so that a reset which touched the key
    // would be noticed.
    ASSERT_TRUE(tapShown("image/another/btn_sort1_4.png"));  // type 2 pending
    ASSERT_TRUE(tapLabelled("--並び替え--"));
    EXPECT_EQ(album->sortPopup.idolLabel->getString(), "アイドル3");
    ASSERT_TRUE(tapShown("image/another/btn_reset.png"));
    EXPECT_EQ(playedEffects().back(), "se_btn_negative");
    // The idol is the exception to the rule that changes wait for decide: the reset writes it
    // straight to the user data, while the toggles change only in the album.
    EXPECT_EQ(du()->albumFilterCharaId, 0) << "written at once";
    EXPECT_EQ(du()->albumFilterPickedGirlId, 0);
    EXPECT_TRUE(du()->albumFilterCoolOff) << "the toggles wait for decide";
    EXPECT_EQ(album->pendingFilterCharaId, 0);
    EXPECT_FALSE(album->pendingOff[1]);
    EXPECT_EQ(album->pendingSortType, 2) << "key and order stay";
    EXPECT_EQ(album->pendingSortOrder, 0);
    EXPECT_EQ(album->sortPopup.idolLabel->getString(), "ー");
    EXPECT_EQ(pictureOf(toggleItem(album, 2)->getNormalImage()), "image/another/btn_sort2_on2.png");
    ASSERT_TRUE(tapShown("image/another/btn_close.png"));
    step(2);
    // The user data no longer filters by idol, but the grid is not rebuilt by a reset or a close,
    // so it still shows idol 3's cards.
    EXPECT_EQ(shownIds(album), before) << "the old grid stays";

    album->onBack(nullptr);
    stepSeconds(0.3);
    ASSERT_EQ(scene->albumPanel, nullptr);
    // The old panel is gone after the slide-out, so the pointer is taken anew. The new album reads
    // the applied settings and drops the old pending ones, including the cleared cool toggle.
    album = openAlbum(scene);
    ASSERT_NE(album, nullptr);
    for (int id : shownIds(album)) EXPECT_NE(typeOf(id), 2) << "the cool filter stays applied";
    // Ten of the 29 listed cards, 2002, 2005 and so on up to 2029, are type 2, which leaves 19.
    EXPECT_EQ(shownIds(album).size(), 19u) << "every idol again: the 19 listed cards that are not cool";
}

TEST_F(AlbumTest, WhileThePopupIsOpenTheGridDoesNotReact) {
    NodeGameMenuAlbum* album = openAlbum();
    ASSERT_NE(album, nullptr);
    // Card 2001 has been got, so a tap on this point would open its detail if the pop-up let it
    // through. The point is taken before the pop-up covers it.
    const engine::Vec2 card = screenCentre(album->iconAt(0));
    openSort(album);
    // A copy, so a change made by the tap would show in the comparison.
    const Record before = album->ownerBase->popupDescription;
    tap(card.x, card.y);
    step(2);
    EXPECT_FALSE(album->ownerBase->isPopupOpen);
    EXPECT_EQ(album->ownerBase->popupDescription, before);
    EXPECT_NE(album->getChildByTag(NodeGameMenuAlbum::kSortPopupTag), nullptr);

    ASSERT_TRUE(tapShown("image/another/btn_close.png"));
    step(2);
    // Shows that the point itself was right: without the pop-up the same tap opens the detail of
    // 2001.
    tap(card.x, card.y);  // the same tap once the pop-up is gone
    step(2);
    EXPECT_TRUE(album->ownerBase->isPopupOpen);
    EXPECT_EQ(intOf(album->ownerBase->popupDescription, "masterCharaId"), 2001);
}

// ---------------------------------------------------------------------------- idol and taps

TEST_F(AlbumTest, TheIdolPickerGoesThroughTheSceneAndItsPickBecomesThePendingIdol) {
    GameMenuTopScene* scene = enterMenu();
    NodeGameMenuAlbum* album = openAlbum(scene);
    ASSERT_NE(album, nullptr);
    openSort(album);
    // The picker is asked for twice, once by the album and once directly by the scene, and the
    // second request must not add another layer.
    album->onShowGirlSearchPopup(nullptr);
    scene->showGirlSearchPopup();
    int layers = 0;
    // Adds 1 for each child with the picker's tag, so duplicates are counted where a search by tag
    // would return just one of them.
    for (engine::Node* child : scene->getChildren()) layers += child->getTag() == GameMenuTopScene::kGirlSearchTag;
    EXPECT_EQ(layers, 1);
    engine::Node* home = scene->getChildByTag(OverlayTag::kHomeButton);
    ASSERT_NE(home, nullptr);
    EXPECT_FALSE(home->isVisible());

    auto* picker = dynamic_cast<NodeRankingSearch*>(
        scene->getChildByTag(GameMenuTopScene::kGirlSearchTag)->getChildByTag(1));
    ASSERT_NE(picker, nullptr);
    // The picker fills its list over several frames, so its entries may be read only once it is
    // ready.
    ASSERT_TRUE(runUntil([&] { return picker->ready; }));
    bool picked = false;
    for (engine::Node* child : picker->listContainer->getChildren()) {
        auto* button = dynamic_cast<NodeCommonScrollButton*>(child);
        // A button's tag is its index into the picker's entries. Children that are not buttons are
        // skipped before the tag is used.
        if (!button || intOf(picker->entries[size_t(button->getTag())], "ID") != 4) continue;
        picker->onChara(button);  // the picker then closes through the scene
        picked = true;
        // The loop must end here, because the pick closes the picker and with it the list being
        // walked.
        break;
    }
    ASSERT_TRUE(picked);
    step(2);
    EXPECT_EQ(scene->getChildByTag(GameMenuTopScene::kGirlSearchTag), nullptr);
    EXPECT_TRUE(home->isVisible());
    // The pick is kept in two places, as the picked idol in the user data and as the album's
    // pending filter. The applied filter changes only with decide.
    EXPECT_EQ(du()->albumFilterPickedGirlId, 4);
    EXPECT_EQ(album->pendingFilterCharaId, 4);
    EXPECT_EQ(album->sortPopup.idolLabel->getString(), "アイドル4");
    EXPECT_EQ(du()->albumFilterCharaId, 0) << "pending until decide";
    ASSERT_TRUE(tapShown("image/another/btn_kettei.png"));
    for (int id : shownIds(album)) EXPECT_EQ(idolOf(id), 4);
}

TEST_F(AlbumTest, AGotCardOpensItsDetailANotGotPictureDoesNothing) {
    GameMenuTopScene* scene = enterMenu();
    NodeGameMenuAlbum* album = openAlbum(scene);
    ASSERT_NE(album, nullptr);
    // Index 2 is card 2003, which has no album row and is therefore a plain sprite without a tap
    // action. Index 1 below is card 2002, which has been got.
    const engine::Vec2 notGot = screenCentre(album->iconAt(2));
    tap(notGot.x, notGot.y);
    step(2);
    EXPECT_FALSE(scene->isPopupOpen);

    const engine::Vec2 got = screenCentre(album->iconAt(1));
    tap(got.x, got.y);
    step(2);
    ASSERT_TRUE(scene->isPopupOpen);
    EXPECT_EQ(intOf(scene->popupDescription, "type"), 26);
    EXPECT_EQ(intOf(scene->popupDescription, "masterCharaId"), 2002);
    EXPECT_EQ(playedEffects().back(), "se_btn_positive");
}

TEST_F(AlbumTest, ReopeningTheAlbumKeepsTheAppliedSortAndFilterAndBackIsGuardedBySlides) {
    GameMenuTopScene* scene = enterMenu();
    NodeGameMenuAlbum* album = openAlbum(scene);
    ASSERT_NE(album, nullptr);
    // Sets the pending choice directly instead of through the pop-up; the call below applies it to
    // the user data.
    album->pendingSortType = 1;
    album->pendingSortOrder = 1;
    album->pendingOff[0] = true;
    album->onSortConditionChange();
    const std::vector<int> applied = shownIds(album);

    // The first call starts the slide-out and marks the menu as busy. The busy mark must be gone
    // again afterwards, or the album could not be opened a second time.
    album->onBack(nullptr);
    album->onBack(nullptr);  // during the slide-out: dropped
    stepSeconds(0.3);
    EXPECT_EQ(scene->albumPanel, nullptr);
    EXPECT_FALSE(scene->menuBusy);

    album = openAlbum(scene);
    ASSERT_NE(album, nullptr);
    EXPECT_EQ(shownIds(album), applied);
    // A new album takes its pending values from the applied ones, so the pop-up would open with
    // the same choice, and the sort button shows picture 3 for type 1, descending.
    EXPECT_EQ(album->pendingSortType, 1);
    EXPECT_TRUE(album->pendingOff[0]);
    EXPECT_EQ(album->sortButtonPicture, "image/another/btn_sort_down3.png");
}

}  // namespace
