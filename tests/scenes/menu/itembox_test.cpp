// The item box over a real player and the content tool's item tables. Areas: which rows it lists
// and in what order; the list's size and cells; the use buttons' pictures and where each use
// leads; and, inside the menu scene, the one count label read again after a pop-up of Base used
// an item, and the way back.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "MenuFixture.h"
#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/sdk/AdPlugin.h"
#include "platform/Clock.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/NodePath.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "platform/Widget.h"
#include "platform/audio/AudioEngine.h"
#include "scenes/menu/NodeGameMenuItemList.h"
#include "support/StatementLog.h"
#include "data/user/UserDb.h"
#include "support/TinyPng.h"

namespace {

using nlohmann::json;
using records::intOf;
using records::textOf;
using testsupport::spritesOf;

constexpr int kTicketItem = 1;      // basic item of the gacha ("SYSTEM" 5)
constexpr int kStaminaItem = 21;    // sub item, stamina recovery
constexpr int kMemberCapItem = 31;  // sub item, member cap
constexpr int kLessonItem = 11;     // sub item, lesson view
constexpr int kTimeTicket = 41;     // time-limited gacha ticket

// Builds a row for the sub item table or the time-limited one, which share these columns. The
// description comes from the name: "メンバー枠" gives "メンバー枠の説明", which a test can look for in a cell.
json subItem(int id, const char* name, int system, int order) {
    return {{"ID", id}, {"NAME", name}, {"DESC", std::string(name) + "の説明"}, {"SYSTEM", system}, {"ORDER", order}};
}

// Most tests put the page on the fixture's recording layer, where pop-ups and changes of screen
// can be read back. The last one enters the real menu scene, because the refresh after a use runs
// through its events.
class ItemBoxTest : public menutest::MenuSceneTest {
protected:
    void SetUp() override {
        MenuSceneTest::SetUp();
        for (const char* picture :
             {"image/another/btn_use_on.png", "image/another/btn_use_off.png", "image/another/btn_purchase_on.png",
              "image/another/btn_live_on.png", "image/another/btn_live_off.png", "image/another/frame_itemsell.png",
              "image/system/btn_yes.png", "image/system/btn_no.png", "image/system/btn_ok.png"})
            writeButton(picture, 120, 50);
        // The basic item is sorted by "ITEMBOX_ORDER" and the others by "ORDER", yet they end up
        // in one list. The values 1, 2, 2, 3 and 9 contain one tie on purpose.
        writeTables({{{"ID", kTicketItem}, {"NAME", "ガチャチケット"}, {"DESC", "ガチャ1回"}, {"SYSTEM", 5},
                      {"ITEMBOX", 1}, {"ITEMBOX_ORDER", 2}},
                     {{"ID", 2}, {"NAME", "ダイヤ"}, {"DESC", "-"}, {"SYSTEM", 0}, {"ITEMBOX", 0}, {"ITEMBOX_ORDER", 0}}},
                    {subItem(kStaminaItem, "スタミナドリンク", 2, 3), subItem(kLessonItem, "レッスンチケット", 3, 2),
                     subItem(kMemberCapItem, "メンバー枠", 4, 9)},
                    {subItem(kTimeTicket, "期間限定チケット", 5, 1)});
        ASSERT_TRUE(content->writeTable("master_sub_item_detail2.json", {{{"ID", kStaminaItem}, {"VALUE", 1}}}));
        // writeTables has already cleared the cache, but the detail table was written after that,
        // so it is cleared once more.
        DataMaster::getInstance()->clearCache();
        SceneRegistry::setStandIn("GameGachaTopScene");
        SceneRegistry::setStandIn("GameLessonTopScene");
        SceneRegistry::setStandIn("GameLiveSelectScene");
    }
    // Replaces the three tables completely, so a test can call it again to drop the rows of SetUp.
    // The detail table for the stamina item is not touched.
    void writeTables(const json& basic, const json& sub, const json& timeLimited) {
        ASSERT_TRUE(content->writeTable("master_main_item.json", basic));
        ASSERT_TRUE(content->writeTable("master_sub_item.json", sub));
        ASSERT_TRUE(content->writeTable("master_time_limit_item.json", timeLimited));
        // Rows read earlier would otherwise still be served from the cache, and the box would list
        // the old tables.
        DataMaster::getInstance()->clearCache();
    }
    // The page on the recording scene, slid in.
    NodeGameMenuItemList* openBox() {
        // The layer is both the page's parent and the object on which it opens pop-ups. It owns
        // the page after addChild, so the returned pointer is good until the page is removed.
        auto* box = NodeGameMenuItemList::createWithParent(layer);
        layer->addChild(box, 1);
        stepSeconds(0.25);
        return box;
    }
    static std::vector<std::string> names(const RecordList& rows) {
        std::vector<std::string> out;
        for (const Record& row : rows) out.push_back(textOf(row, "NAME"));
        return out;
    }
    // An id may occur in more than one table. The first pass prefers a row outside category 2, and
    // the second accepts a row of category 2 when there is no other. An id that is not listed
    // gives -1.
    static int rowOf(NodeGameMenuItemList* box, int id) {
        for (size_t i = 0; i < box->itemRows.size(); ++i)
            if (intOf(box->itemRows[i], "ID") == id && intOf(box->itemRows[i], "ITEM_CATEGORY") != 2) return int(i);
        for (size_t i = 0; i < box->itemRows.size(); ++i)
            if (intOf(box->itemRows[i], "ID") == id) return int(i);
        return -1;
    }
    // Cells are found by tag, the base plus the row: row 3 is kCellTagBase + 3. The number is the
    // row's index in itemRows and not the item's id.
    static engine::Node* cell(NodeGameMenuItemList* box, int row) {
        return box->listContainer->getChildByTag(NodeGameMenuItemList::kCellTagBase + row);
    }
    // The button is the first item of the menu inside the cell. A cell without a menu gives null,
    // which use() reports together with the item's id.
    static engine::MenuItem* useButton(NodeGameMenuItemList* box, int row) {
        engine::MenuItem* found = nullptr;
        for (engine::Node* child : cell(box, row)->getChildren())
            if (auto* menu = dynamic_cast<engine::Menu*>(child))
                found = dynamic_cast<engine::MenuItem*>(menu->getChildren().front());
        return found;
    }
    static void use(NodeGameMenuItemList* box, int id) {
        engine::MenuItem* button = useButton(box, rowOf(box, id));
        ASSERT_NE(button, nullptr) << id;
        // The handler is called directly, so neither the button's size nor its place on the screen
        // matters here. The tap test further down covers those.
        button->activate();
    }
    // Reads the text shown on the page and not the stored number, so a label that was not
    // refreshed is noticed.
    static std::string count(NodeGameMenuItemList* box, int id) { return box->countLabel(rowOf(box, id))->getString(); }
    // The description is read only while the pop-up is on the layer; without one the result is -1,
    // whatever the last description was.
    int popupType() const { return layer->getChildByTag(OverlayTag::kPopup) ? intOf(layer->popupDescription, "type") : -1; }
};

// ------------------------------------------------------------------------------------ rows

TEST_F(ItemBoxTest, ListsBoxedBasicItemsEverySubItemAndEveryTimeLimitedItemByOrder) {
    const time_t now = engine::Clock::now();
    du()->userTimeLimitItem_insert({{"ITEM_ID", kTimeTicket}, {"STATUS", "0"}, {"TIME_LIMIT", int(now) + 3600},
                                    {"SYSTEM_FIRST_TIME", int(now)}, {"SYSTEM_ACCESS_TIME", int(now)}});
    // A second piece of the same item whose limit passed one second ago. Both pieces are unused,
    // so only the time tells them apart.
    du()->userTimeLimitItem_insert({{"ITEM_ID", kTimeTicket}, {"STATUS", "0"}, {"TIME_LIMIT", int(now) - 1},
                                    {"SYSTEM_FIRST_TIME", int(now)}, {"SYSTEM_ACCESS_TIME", int(now)}});
    giveSubItem(kStaminaItem, 4);
    NodeGameMenuItemList* box = openBox();
    // "ダイヤ" has "ITEMBOX" 0; the ticket and the lesson ticket share "ORDER" 2: the basic item first.
    EXPECT_EQ(names(box->itemRows),
              (std::vector<std::string>{"期間限定チケット", "ガチャチケット", "レッスンチケット", "スタミナドリンク", "メンバー枠"}));
    EXPECT_EQ(intOf(box->itemRows[0], "COUNT"), 1);  // the expired piece is not counted
    EXPECT_EQ(count(box, kTimeTicket), "1");
    EXPECT_EQ(count(box, kStaminaItem), "4");
    EXPECT_EQ(count(box, kLessonItem), "0");  // never held: listed with 0
    EXPECT_EQ(count(box, kTicketItem), "0");
    engine::Node* staminaCell = cell(box, rowOf(box, kStaminaItem));
    EXPECT_TRUE(testsupport::contains(testsupport::labelTexts(staminaCell), "スタミナドリンクの説明"));
}

TEST_F(ItemBoxTest, TheCountsOfEveryListedItemAreReadInOneStatementPerTable) {
    // 30 time-limited items (item k holds k % 4 valid pieces, and one used and one expired piece
    // when k is odd) and 12 sub items (every other one held).
    const int now = int(engine::Clock::now());
    json sub = json::array(), timeLimited = json::array();
    for (int k = 0; k < 12; ++k) {
        // The even ones are held k + 1 times: item 200 once, 202 three times, up to 210 with 11.
        // The odd ones have no row at all and must show 0.
        sub.push_back(subItem(200 + k, "サブ", 3, k));
        if (k % 2 == 0) giveSubItem(200 + k, k + 1);
    }
    for (int k = 0; k < 30; ++k) {
        // The orders start at 100, so these rows come after the sub items, whose orders are 0 to
        // 11.
        timeLimited.push_back(subItem(300 + k, "期間限定", 6, 100 + k));
        auto piece = [&](const char* status, int limit) {
            du()->userTimeLimitItem_insert({{"ITEM_ID", 300 + k}, {"STATUS", status}, {"TIME_LIMIT", limit},
                                            {"SYSTEM_FIRST_TIME", now}, {"SYSTEM_ACCESS_TIME", now}});
        };
        // For k = 7 this makes 3 valid pieces, and the two below add a used and an expired one.
        // The label must still read 3.
        for (int n = 0; n < k % 4; ++n) piece("0", now + 60 + n);
        if (k % 2 == 1) {
            piece("1", now + 60);
            // A limit equal to now already counts as expired; if it were valid, the odd items
            // would show one too many.
            piece("0", now);
        }
    }
    writeTables(json::array(), sub, timeLimited);
    NodeGameMenuItemList* box = nullptr;
    {
        // The log starts and the counters are reset only after the rows are written, so the
        // inserts above are not counted as work of the page.
        testsupport::StatementLog log;
        userdb::UserDb::resetCounters();
        box = openBox();
        // At most one, since a connection that is already open may be used again.
        EXPECT_LE(userdb::UserDb::counters().opens, 1) << "the counts on one connection";
        // A query for each item would give 30 statements here and 12 on the other table.
        EXPECT_EQ(log.touching("userTimeLimitItem"), 1) << log.listing();
        EXPECT_EQ(log.touching("userItem"), 1) << log.listing();
    }
    // 12 sub items and 30 time-limited ones; the table of basic items is empty.
    ASSERT_EQ(box->itemRows.size(), 42u);
    for (int k = 0; k < 12; ++k) {
        // These comparisons query the tables themselves and therefore stand outside the block with
        // the statement log.
        const Record held = du()->userItem_get(200 + k);
        EXPECT_EQ(count(box, 200 + k), std::to_string(held.empty() ? 0 : intOf(held, "ITEM_NUM"))) << 200 + k;
    }
    for (int k = 0; k < 30; ++k) {
        // The label is compared with what the data layer returns and then with the number of valid
        // pieces written above, so an error shared by page and data layer is still found.
        EXPECT_EQ(count(box, 300 + k), std::to_string(du()->userTimeLimitItem_get(300 + k).size())) << 300 + k;
        EXPECT_EQ(count(box, 300 + k), std::to_string(k % 4)) << 300 + k;
    }
}

TEST_F(ItemBoxTest, TwoColumnsOfLines139ApartInAContentOfAtLeast470) {
    // An empty list, one that is shorter than the window, and one that has to scroll.
    for (int rows : {0, 3, 7}) {
        SCOPED_TRACE(rows);
        json sub = json::array();
        for (int i = 0; i < rows; ++i) sub.push_back(subItem(100 + i, "アイテム", 3, i));
        writeTables(json::array(), sub, json::array());
        NodeGameMenuItemList* box = openBox();
        // 7 rows in two columns need 4 lines, and 4 * 139 = 556. 3 rows need 2 lines or 278, which
        // is raised to 470, the height of the window.
        const float height = rows == 7 ? 556.0f : 470.0f;
        EXPECT_EQ(box->listContainer->getContentSize(), engine::Size(1035, height));
        EXPECT_EQ(box->scrollView->getContentSize(), engine::Size(1035, 470));
        // The window's place, and the shields above and below it.
        EXPECT_EQ(box->scrollView->getPosition(), engine::Vec2(50.5f, 40));
        std::vector<engine::Vec2> shields;
        for (engine::Node* child : box->baseLayer->getChildren())
            if (child->getName() == "shield") shields.push_back(child->getPosition());
        // The window starts at y 40 and is 470 high, so it ends at 510. The two shields lie 400
        // above that edge and 400 below the lower one.
        EXPECT_EQ(shields, (std::vector<engine::Vec2>{{568, 910}, {568, -360}}));
        EXPECT_EQ(box->scrollView->getInnerContainerSize().height, height);
        // Rows fill the left column, then the right, then the next line down, measured from the
        // top of the content. For row 3 of 7 that is x = 265 + 486 = 751 and y = 556 - 69.5 - 139
        // = 347.5, where 69.5 is half a line.
        for (int i = 0; i < rows; ++i)
            EXPECT_EQ(cell(box, i)->getPosition(), engine::Vec2(265 + 486 * (i % 2), height - 69.5f - 139 * (i / 2))) << i;
        // The page is taken off so that the next size opens on a layer without an older list.
        box->removeFromParent();
    }
}

// ------------------------------------------------------------------------------------ use buttons

TEST_F(ItemBoxTest, UseButtonPicturesFollowTheSystemAndTheCount) {
    // Systems 5 and 6 have pictures of their own for a count of 0, and 5 then offers the purchase.
    // Systems 1 to 4, 7 and 8 switch to btn_use_off, and 9 has no picture.
    struct Case {
        int system, count;
        const char* picture;
    } cases[] = {
        {2, 1, "image/another/btn_use_on.png"},  {2, 0, "image/another/btn_use_off.png"},
        {3, 0, "image/another/btn_use_off.png"}, {5, 2, "image/another/btn_use_on.png"},
        {5, 0, "image/another/btn_purchase_on.png"}, {6, 1, "image/another/btn_live_on.png"},
        {6, 0, "image/another/btn_live_off.png"}, {8, 0, "image/another/btn_use_off.png"},
        {4, 1, "image/another/btn_use_on.png"}, {4, 0, "image/another/btn_use_off.png"},
        {7, 1, "image/another/btn_use_on.png"}, {7, 0, "image/another/btn_use_off.png"},
        {1, 1, "image/another/btn_use_on.png"}, {1, 0, "image/another/btn_use_off.png"}, {9, 1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NodeGameMenuItemList::useButtonPicture(c.system, c.count), c.picture) << c.system << "/" << c.count;

    // The shown button: the basic ticket without tickets is the purchase button; its tap opens
    // the diamond shop.
    du()->userTicket = 0;
    NodeGameMenuItemList* box = openBox();
    // The picture is found twice because one button draws two sprites with it; the tap test finds
    // the same 2 under the button alone.
    EXPECT_EQ(spritesOf(cell(box, rowOf(box, kTicketItem)), "image/another/btn_purchase_on.png").size(), 2u);
    EXPECT_EQ(spritesOf(cell(box, rowOf(box, kLessonItem)), "image/another/btn_use_off.png").size(), 2u);
    use(box, kTicketItem);
    EXPECT_NE(layer->getChildByTag(OverlayTag::kPurchase), nullptr);
    // The shop opens as an overlay on the same layer, so no change of screen may be recorded.
    EXPECT_TRUE(menutest::shownScreens().empty());
    layer->closePurchasePopup();
    box->removeFromParent();

    // The count is shown as it was read on opening, so a new box is needed to see the 3 tickets
    // and the other picture.
    du()->userTicket = 3;
    box = openBox();
    EXPECT_EQ(count(box, kTicketItem), "3");
    EXPECT_EQ(spritesOf(cell(box, rowOf(box, kTicketItem)), "image/another/btn_use_on.png").size(), 2u);
    use(box, kTicketItem);
    EXPECT_EQ(menutest::shownScreens(), std::vector<std::string>{"GACHA_TOP"});
}

TEST_F(ItemBoxTest, StaminaItemTellsAFullBarOrOpensTheRecoveryAndANumberOfZeroOnlySounds) {
    NodeGameMenuItemList* box = openBox();
    use(box, kStaminaItem);  // never held: nothing at all
    EXPECT_TRUE(playedEffects().empty());
    EXPECT_EQ(popupType(), -1);

    // This leaves a row with the number 0, which is not the same as no row: the tap now plays the
    // negative sound, where it did nothing before.
    giveSubItem(kStaminaItem, 0);
    use(box, kStaminaItem);
    EXPECT_EQ(playedEffects(), std::vector<std::string>{"se_btn_negative"});
    EXPECT_EQ(popupType(), -1);
    EXPECT_EQ(layer->getChildByTag(OverlayTag::kStaminaItem), nullptr);

    giveSubItem(kStaminaItem, 3);
    // 100 of 100 is the full bar, and 99 further down is the highest value that still opens the
    // recovery.
    du()->userStaminaMax = 100;
    du()->userStamina = 100;
    use(box, kStaminaItem);
    EXPECT_EQ(popupType(), 11);
    EXPECT_EQ(textOf(layer->popupDescription, "message"), "スタミナはすでに満タンです。");
    // The notice about the full bar also carries the number held, which is still 3 because nothing
    // was used.
    EXPECT_EQ(intOf(layer->popupDescription, "count"), 3);
    EXPECT_EQ(textOf(layer->popupDescription, "positiveSelector"), "");
    layer->closePopup();

    du()->userStamina = 99;
    use(box, kStaminaItem);
    EXPECT_NE(layer->getChildByTag(OverlayTag::kStaminaItem), nullptr);
    EXPECT_EQ(intOf(du()->userItem_get(kStaminaItem), "ITEM_NUM"), 3);  // nothing used before yes
}

TEST_F(ItemBoxTest, MemberCapItemStopsAtTheCapOf990) {
    giveSubItem(kMemberCapItem, 1);
    NodeGameMenuItemList* box = openBox();
    // The cap is set after the box has opened and still decides the outcome, so it is read at the
    // tap and not when the page is built.
    setUserInfo({{"USER_CARD_MAX", 990}});
    use(box, kMemberCapItem);
    EXPECT_EQ(popupType(), 0);
    EXPECT_EQ(textOf(layer->popupDescription, "title"), "上限開放");
    EXPECT_EQ(textOf(layer->popupDescription, "message"), "既にメンバー数の\n上限は最大です。");
    EXPECT_EQ(layer->getChildByTag(OverlayTag::kMemberUpItem), nullptr);
    layer->closePopup();

    // One below the cap is enough to open the overlay, and USER_CARD_MAX stays at 989 until the
    // player confirms.
    setUserInfo({{"USER_CARD_MAX", 989}});
    use(box, kMemberCapItem);
    EXPECT_NE(layer->getChildByTag(OverlayTag::kMemberUpItem), nullptr);
    EXPECT_EQ(intOf(du()->userInfo_get(), "USER_CARD_MAX"), 989);
}

TEST_F(ItemBoxTest, EachSystemLeadsToItsScene) {
    struct Case {
        int system;
        const char* screen;
        const char* sound;  // "" for none
    } cases[] = {{1, "LESSON_EVOLVE", ""},
                 {3, "LESSON_BASE", ""},
                 {5, "GACHA_TOP", "se_btn_positive"},
                 {6, "LIVE_SELECT", ""},
                 {7, "LESSON_BASE_ON_SKILLUP_ITEM", "se_btn_negative"},
                 {8, "LESSON_EVOLVE_ON_RAREUP_ITEM", "se_btn_negative"}};
    json sub = json::array();
    // The id follows from the system, so system 7 is item 207. The loops below can then find an
    // item from its case alone.
    for (const Case& c : cases) sub.push_back(subItem(200 + c.system, "アイテム", c.system, c.system));
    writeTables(json::array(), sub, {subItem(kTimeTicket, "期間限定チケット", 5, 99)});
    NodeGameMenuItemList* box = openBox();
    use(box, kTimeTicket);  // every piece expired (none held): nothing
    for (const Case& c : cases) {
        // The box stays open while the items are handed out. The second loop succeeds with the
        // same page, so a use looks up what is held at the tap and does not rely on the count read
        // on opening.
        use(box, 200 + c.system);  // not held: nothing
        giveSubItem(200 + c.system, 1);
    }
    EXPECT_TRUE(menutest::shownScreens().empty());
    EXPECT_TRUE(playedEffects().empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.system);
        // Screens and sounds are cleared before each use, so each case is compared with its own
        // records only.
        engine::ActivityBridge::reset();
        engine::AudioEngine::log().clear();
        use(box, 200 + c.system);
        EXPECT_EQ(menutest::shownScreens(), std::vector<std::string>{c.screen});
        // An empty string for the sound stands for an empty list of effects, not for an effect
        // without a name.
        EXPECT_EQ(playedEffects(), *c.sound ? std::vector<std::string>{c.sound} : std::vector<std::string>{});
    }
}

// The evolution-view, member-cap and skill-up items are used from the box alone: their buttons
// are drawn, so a tap on the screen (not a call of the handler) reaches the use.
TEST_F(ItemBoxTest, EvolutionMemberCapAndSkillUpButtonsAreDrawnAndATapOnThemReachesTheirUse) {
    constexpr int kEvolutionItem = 201;
    constexpr int kSkillUpItem = 207;
    // Three rows fill two lines, or 278 of the window's 470, so each button can be tapped without
    // scrolling.
    writeTables(json::array(),
                {subItem(kMemberCapItem, "メンバー枠", 4, 1), subItem(kSkillUpItem, "スキルアップ", 7, 2),
                 subItem(kEvolutionItem, "進化", 1, 3)},
                json::array());
    giveSubItem(kMemberCapItem, 1);
    // Held with the number 0, which is enough for this system to lead on although its button is
    // drawn off.
    giveSubItem(kSkillUpItem, 0);
    giveSubItem(kEvolutionItem, 1);
    setUserInfo({{"USER_CARD_MAX", 100}});
    NodeGameMenuItemList* box = openBox();
    struct Case {
        int item;
        const char* picture;
    } cases[] = {{kMemberCapItem, "image/another/btn_use_on.png"},
                 {kSkillUpItem, "image/another/btn_use_off.png"},
                 {kEvolutionItem, "image/another/btn_use_on.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        engine::MenuItem* button = useButton(box, rowOf(box, c.item));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(spritesOf(button, c.picture).size(), 2u);
        // The button must have the size of its picture. One without an area would pass a direct
        // call of its handler but could not be hit by a tap.
        EXPECT_EQ(button->getContentSize(), engine::Size(120, 50));
    }

    auto tapButton = [&](int item) {
        // The point is worked out in world coordinates from the button itself, so the tap passes
        // through the scroll view and the cell as a finger's would.
        const engine::Vec2 centre = engine::worldCentre(useButton(box, rowOf(box, item)));
        tap(centre.x, centre.y);
    };
    tapButton(kMemberCapItem);
    EXPECT_NE(layer->getChildByTag(OverlayTag::kMemberUpItem), nullptr);
    // The overlay is closed before the next tap, which goes through the screen and would otherwise
    // meet the overlay first.
    layer->closeUseBoxUpItemPopup();
    // A skill-up item held 0 times is drawn off and still leads to its lesson.
    tapButton(kSkillUpItem);
    EXPECT_EQ(menutest::shownScreens(), std::vector<std::string>{"LESSON_BASE_ON_SKILLUP_ITEM"});
    tapButton(kEvolutionItem);
    // The records are not cleared between the taps, so the list holds both screens in the order of
    // the taps.
    EXPECT_EQ(menutest::shownScreens(), (std::vector<std::string>{"LESSON_BASE_ON_SKILLUP_ITEM", "LESSON_EVOLVE"}));
}

TEST_F(ItemBoxTest, FourthAdSpotOnEnteringByThePlayerSwitchAndOnLeavingByTheFirst) {
    // Gives the index of the visible spot, or -1 when none is shown. Index 3 is the fourth spot.
    auto visibleSpot = [] {
        int visible = -1;
        const auto spots = engine::AdPlugin::spots();
        for (size_t i = 0; i < spots.size(); ++i)
            if (spots[i].visible) visible = int(i);
        return visible;
    };
    // The two switches are set differently so that the test can tell which one is asked: entering
    // with the second at 0 shows nothing, and leaving with the first at 1 shows the spot.
    du()->serverAdSpot1 = 1;
    du()->serverAdSpot2 = 0;
    NodeGameMenuItemList* box = openBox();
    EXPECT_EQ(visibleSpot(), -1);
    box->onBack(nullptr);
    EXPECT_EQ(visibleSpot(), 3);
    du()->serverAdSpot2 = 1;
    // The spot is still visible from the way back. Without this call the last check could pass on
    // that alone, whatever opening the box does.
    Manager::showIconBanner(0);
    openBox();
    EXPECT_EQ(visibleSpot(), 3);
}

// ------------------------------------------------------------------------------------ in the menu

TEST_F(ItemBoxTest, UsedItemRefreshesOnlyItsOwnCountAndBackFreesTheMenu) {
    giveSubItem(kStaminaItem, 3);
    giveSubItem(kMemberCapItem, 2);
    giveSubItem(kLessonItem, 5);
    setUserInfo({{"USER_CARD_MAX", 100}});
    du()->userStaminaMax = 100;
    du()->userStamina = 10;
    // With this argument the menu comes up with the item list already open, so no button has to be
    // tapped first.
    GameMenuTopScene* scene = enterMenu(237);
    ASSERT_NE(scene, nullptr);
    NodeGameMenuItemList* box = scene->itemListPanel;
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(scene->menuBusy);
    stepSeconds(0.25);

    // The row is a probe: if a refresh read the whole list again, its label would change from 5 to
    // 9.
    giveSubItem(kLessonItem, 9);  // a change the page does not read: its row keeps what it showed
    // One row for each use: the item, the event its pop-up must name, and the labels expected
    // afterwards. The second row builds on the first, so the stamina item stays at 2 while the
    // member cap goes from 2 to 1.
    struct Use {
        int item;
        const char* event;
        std::map<int, std::string> counts;
    } uses[] = {
        {kStaminaItem, "onStaminaRecoveredByItem", {{kStaminaItem, "2"}, {kMemberCapItem, "2"}, {kLessonItem, "5"}}},
        {kMemberCapItem, "onMemberUpedByItem", {{kStaminaItem, "2"}, {kMemberCapItem, "1"}, {kLessonItem, "5"}}},
    };
    for (const Use& u : uses) {
        SCOPED_TRACE(u.event);
        use(box, u.item);
        // The yes uses the item and brings up a second pop-up with the result.
        ASSERT_TRUE(tapPicture("image/system/btn_yes.png", scene));
        EXPECT_EQ(popupText(scene, "positiveSelector"), u.event);
        // The OK sends the event to the scene, and that event leads to the refreshed label. The
        // counts are therefore compared only after this press.
        pressPopup(scene, "positiveSelector");
        for (const auto& [item, shown] : u.counts) EXPECT_EQ(count(box, item), shown) << item;
    }

    // The menu drops the page at the end of the slide-out. This reference keeps it alive, so that
    // its parent can still be checked in the last line.
    engine::RefPtr<NodeGameMenuItemList> held(box);
    auto* backMenu = dynamic_cast<engine::Menu*>(box->leftNodes.at(1));
    ASSERT_NE(backMenu, nullptr);
    auto* back = dynamic_cast<engine::MenuItem*>(backMenu->getChildren().front());
    ASSERT_NE(back, nullptr);
    back->activate();
    back->activate();  // during the slide-out: nothing more
    const std::vector<std::string> effects = playedEffects();
    // The uses before may have played other sounds, so only the negative one is counted; a second
    // press that got through would make it 2.
    EXPECT_EQ(std::count(effects.begin(), effects.end(), "se_btn_negative"), 1);
    stepSeconds(0.25);
    EXPECT_EQ(scene->itemListPanel, nullptr);
    EXPECT_FALSE(scene->menuBusy);
    EXPECT_EQ(box->getParent(), nullptr);
}

}  // namespace
