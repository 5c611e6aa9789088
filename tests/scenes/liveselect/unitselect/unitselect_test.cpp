// The unit confirm panel: the values before and after the live, the guest card, the team page with
// its totals, skill texts, pickup marks and paging, the back button, the autoplay switch and the
// boost pop-up.
#include <gtest/gtest.h>

#include "app/AppData.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "scenes/liveselect/StartStepsFixture.h"
#include "support/StatementLog.h"
#include "data/user/UserDb.h"
#include "widgets/NodeCommonCharaButton.h"

namespace {

using namespace liveselecttest;
using engine::Vec2;
using records::intOf;

// The tests write tap points and node positions relative to this screen size. The y axis runs
// upwards, so kH - 43 = 597 lies near the top edge.
constexpr float kW = 1136;
constexpr float kH = 640;
constexpr int kSong = 12;
constexpr int kLevel = 3;

// Opens the confirm panel on a recording layer and reads it by position, as most of its nodes have
// no tag. The small finders return null when nothing is there, so a test checks the result before
// it reads labels from it.
class UnitSelectTest : public StartStepsTest {
protected:
    void SetUp() override {
        StartStepsTest::SetUp();
        DataUser* user = DataUser::getInstance();
        user->selectedMusicId = kSong;
        user->selectedDifficulty = kLevel;
        // These three values carry the arithmetic of the tests. The cost of 15 takes the stamina
        // from 100 to 85, and UP 10 raises the team's values by 10 percent, 700 to 770. It
        // replaces the titles that the base SetUp wrote.
        writeTitles(json::array({titleRow(kSong, kLevel, {{"STAMINA", 15}, {"TYPE", 0}, {"UP", 10}}), titleRow(1, 1)}));
    }
    engine::Node* songFrame(NodeGameLiveUnitSelect* panel) {
        auto found = childrenAt(panel->pageLayer, Vec2(kW / 2, kH - 146));
        return found.empty() ? nullptr : found.front();
    }
    engine::Node* guestFrame(NodeGameLiveUnitSelect* panel) {
        auto found = childrenAt(panel->pageLayer, Vec2(410, 73));
        return found.empty() ? nullptr : found.front();
    }
    static engine::Node* page(NodeGameLiveUnitSelect* panel) {
        // The page is replaced when the team changes, so it is looked up by tag each time. A
        // pointer kept across a page turn would refer to the old page.
        return panel->partyLayer->getChildByTag(NodeGameLiveUnitSelect::kPageTag);
    }
    // The overlay of the page that carries the three stat labels.
    static engine::Node* statOverlay(NodeGameLiveUnitSelect* panel) {
        // The overlay has no tag. It is recognised as the child that has exactly the page's size
        // and is not a label.
        for (engine::Node* child : page(panel)->getChildren())
            if (!dynamic_cast<engine::Label*>(child) && child->getContentSize() == page(panel)->getContentSize())
                return child;
        return nullptr;
    }
    static std::string teamName(NodeGameLiveUnitSelect* panel) { return labelAt(page(panel), Vec2(24, 225)); }
    // Cards 1001 to 1007 without captain skills, idol numbers 1 to 7.
    void writePlainCards() {
        // The loop writes twelve cards, 1001 to 1012. Type and rarity cycle with the number: card
        // 1003 gets TYPE 1 + 3 % 3 = 1 and RARE 1 + 3 % 4 = 4. NO is what pickup rows refer to as
        // GIRL_ID, and the zero captain skill reads as なし on the page.
        json cards = json::array();
        for (int i = 1; i <= 12; ++i)
            cards.push_back({{"ID", 1000 + i},
                             {"TYPE", 1 + i % 3},
                             {"RARE", 1 + i % 4},
                             {"NO", i},
                             {"CAPTAIN_SKILL_ID", 0},
                             {"CAPTAIN_SKILL_SUB_ID", 0}});
        writeTable("master_chara.json", cards);
    }
    // Runs from 25 March 00:00 to the given day of April at 23:59. PICKUP_TYPE points to the ID of
    // the pickup table, where one type may list several idols.
    static json rankingEvent(int id, int pickupType, int endDay) {
        return {{"ID", id},
                {"START_YEAR", 2024},
                {"START_MONTH", 3},
                {"START_DAY", 25},
                {"START_HOUR", 0},
                {"START_MINUTE", 0},
                {"END_YEAR", 2024},
                {"END_MONTH", 4},
                {"END_DAY", endDay},
                {"END_HOUR", 23},
                {"END_MINUTE", 59},
                {"PICKUP_TYPE", pickupType},
                {"ICON", "pickup" + std::to_string(id) + ".png"}};
    }
};

TEST_F(UnitSelectTest, ValuesBeforeAndAfterTheLive) {
    // With the song's 15 stamina and the event's 30 items: 100 - 15 * 2 = 70, 100 - 15 = 85, and
    // 100 - 30 * 2 = 40. The special song is free even at factor 2. For 12000 items both labels
    // are cut to 9999, since 12000 - 30 = 11970 is still above the limit.
    struct Case {
        const char* what;
        int liveType;
        float staminaKeisu, itemKeisu;
        int specialKind, items;
        const char* before;
        const char* after;
    } cases[] = {
        {"stamina times 2", 0, 2.0f, 1.0f, 0, 0, "100", "70"},
        {"plain stamina", 0, 1.0f, 1.0f, 0, 0, "100", "85"},
        {"special song", 9, 2.0f, 1.0f, 1, 0, "100", "100"},
        {"event items capped", 2, 1.0f, 1.0f, 0, 12000, "9999", "9999"},
        {"event items times 2", 2, 1.0f, 2.0f, 0, 100, "100", "40"},
    };
    writeTable("master_title_score_event.json",
               json::array({titleRow(kSong, kLevel, {{"EVENT_ID", 5}, {"USE_ITEM_ID", 77}, {"USE_ITEM_NUM", 30}})}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataUser* user = DataUser::getInstance();
        user->liveType = c.liveType;
        user->liveEventType = c.liveType == 2 ? 1 : 0;
        user->liveEventDetailId = c.liveType == 2 ? 5 : 0;
        user->scoreEventStaminaKeisu = c.staminaKeisu;
        user->scoreEventItemKeisu = c.itemKeisu;
        user->selectedSpecialMusicKind = c.specialKind;
        user->userScoreEventItem_update({{"ITEM_ID", 77}, {"ITEM_NUM", c.items}, {"UPDATE_DATE", "1"}});
        NodeGameLiveUnitSelect* panel = openUnitOnRecordingScene();
        engine::Node* frame = songFrame(panel);
        ASSERT_NE(frame, nullptr);
        const bool event = c.liveType == 2;
        // An event frame places both numbers at other x positions than a stamina frame. Reading
        // the wrong place gives an empty text, so this also checks which frame was built.
        EXPECT_EQ(labelAt(frame, event ? Vec2(176, 11) : Vec2(204, 11)), c.before);
        EXPECT_EQ(labelAt(frame, event ? Vec2(243, 11) : Vec2(254, 11)), c.after);
        EXPECT_EQ(labelAt(frame, Vec2(44, 11)), "HARD");
        EXPECT_EQ(labelAt(frame, Vec2(464, 22)), "9");  // the disc level of level 3
        layer->removeChild(panel);
    }
}

TEST_F(UnitSelectTest, GuestCardShowsTheFriendPointsAndTheGuestLeadersSkill) {
    for (const char* name : {"image/live/txt_confirm_friend5.png", "image/live/txt_confirm_friend10.png",
                             "image/live/txt_confirm_friend30.png"})
        writePicture(name, 100, 40);
    // The points depend on two fields: a guest who is no friend gives 5, a friend with status 1
    // gives 30 and one with status 2 gives 10.
    struct Case {
        int isFriend, status;
        const char* points;
    } cases[] = {{0, 0, "image/live/txt_confirm_friend5.png"},
                 {1, 1, "image/live/txt_confirm_friend30.png"},
                 {1, 2, "image/live/txt_confirm_friend10.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        DataUser::getInstance()->selectedGuestData = {{"USER_ID", "g"},           {"USER_NAME", "guest"},
                                                      {"USER_RANK", "20"},        {"IS_FRIEND", c.isFriend ? "1" : "0"},
                                                      {"GUEST_STATUS", c.status}, {"LEADER_CHARA_ID", "1002"},
                                                      {"LEADER_CHARA_LV", "33"}};
        NodeGameLiveUnitSelect* panel = openUnitOnRecordingScene();
        engine::Node* frame = guestFrame(panel);
        ASSERT_NE(frame, nullptr);
        std::string shown;
        // All pictures at the place are joined into one text. Two point marks on top of each other
        // would make it longer and fail the comparison.
        for (engine::Node* child : childrenAt(frame, Vec2(686, 63))) shown += picture(child);
        EXPECT_EQ(shown, c.points);
        EXPECT_EQ(labelAt(frame, Vec2(200, 47)), "guest");
        EXPECT_EQ(labelAt(frame, Vec2(1, -6)), "Lv.33");
        // Card 1002 has a captain skill that this version's tables lack.
        EXPECT_EQ(panel->guestSkillText, "※このバージョンでは対応していません");
        EXPECT_EQ(labelAt(frame, Vec2(228, -25)), panel->guestSkillText);
        layer->removeChild(panel);
    }
}

TEST_F(UnitSelectTest, TeamTotalsWithTheSongRaiseAndTheGuest) {
    writePlainCards();
    // Seven cards give 700 vocal, 350 perform, 0 visual and 70 life. The song adds 10 percent: 770
    // (+70), 385 (+35) and 0 (+0), and the page total is 770 + 385 + 0 = 1155.
    for (int card = 1; card <= 7; ++card) setCardStats(card, 10, 100, 50, 0);
    NodeGameLiveUnitSelect* panel = openUnitOnRecordingScene();
    engine::Node* overlay = statOverlay(panel);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(labelAt(overlay, Vec2(150, 57)), "770 (+70)");
    EXPECT_EQ(labelAt(overlay, Vec2(450, 57)), "385 (+35)");
    EXPECT_EQ(labelAt(overlay, Vec2(750, 57)), "0 (+0)");
    EXPECT_EQ(labelAt(page(panel), Vec2(510, 217)), "1155");
    EXPECT_EQ(labelAt(page(panel), Vec2(720, 217)), "70") << "life takes no song raise";
    EXPECT_EQ(labelAt(page(panel), Vec2(164, 19)), "なし");
    EXPECT_EQ(teamName(panel), "1 チーム1");
    // Seven member buttons at their slots, slot 1 in the middle.
    const float xs[] = {474, 602, 346, 730, 218, 858, 90};
    for (int slot = 0; slot < 7; ++slot) {
        // The buttons' tags count from 0, one less than the slot. From the middle at 474 the slots
        // alternate right and left in steps of 128: 602, 346, 730, 218, 858, 90.
        auto* button = dynamic_cast<NodeCommonCharaButton*>(page(panel)->getChildByTag(slot));
        ASSERT_NE(button, nullptr) << slot;
        EXPECT_EQ(button->getPosition(), Vec2(xs[slot], 160));
    }
    layer->removeChild(panel);

    // A guest adds its leader card, raised by the song as well.
    DataUser::getInstance()->selectedGuestData = {{"LEADER_CHARA_ID", "1003"},
                                                  {"LEADER_CHARA_LIFE", "10"},
                                                  {"LEADER_CHARA_VOCAL", "100"},
                                                  {"LEADER_CHARA_PERFORM", "0"},
                                                  {"LEADER_CHARA_VISUAL", "0"}};
    panel = openUnitOnRecordingScene();
    // The guest's 100 joins before the raise: 800 plus 80 makes 880. Raising the team alone would
    // give (+70).
    EXPECT_EQ(labelAt(statOverlay(panel), Vec2(150, 57)), "880 (+80)");
    EXPECT_EQ(panel->guestSkillText, "なし");
}

TEST_F(UnitSelectTest, TheTeamPageReadsItsCardsInOneStatement) {
    writePlainCards();
    DataUser* user = DataUser::getInstance();
    Record team = user->userParty_get(1);
    // The empty position makes sure that a 0 among the ids neither breaks the shared statement nor
    // shifts the cards behind it.
    team["CHARA_ID_4"] = "0";  // an empty position
    ASSERT_TRUE(user->userParty_update(team));
    NodeGameLiveUnitSelect* panel = openUnitOnRecordingScene();
    const std::string totals = labelAt(page(panel), Vec2(510, 217));
    {
        // Log and counters start after the panel was built, so they cover this one setUpParty. The
        // reads that compare the cards further down lie outside the block and do not count.
        testsupport::StatementLog log;
        userdb::UserDb::resetCounters();
        panel->setUpParty();
        // Seven positions share one statement. A lookup per card would show up here as several.
        EXPECT_EQ(log.touching("userChara"), 1) << log.listing();
        EXPECT_LE(userdb::UserDb::counters().opens, 1) << "the team and its cards on one connection";
    }
    EXPECT_EQ(labelAt(page(panel), Vec2(510, 217)), totals);
    for (int slot = 1; slot <= 7; ++slot) {
        auto* button = dynamic_cast<NodeCommonCharaButton*>(page(panel)->getChildByTag(slot - 1));
        ASSERT_NE(button, nullptr) << slot;
        const int id = intOf(team, "CHARA_ID_" + std::to_string(slot));
        // Each button has to hold the record of its own slot, even though one statement fetched
        // them all. Slot 4 is part of the loop: its button exists and carries id 0.
        EXPECT_EQ(button->userRecord, user->userChara_get(id)) << slot;
        EXPECT_EQ(button->userCharaId, id) << slot;
    }
}

TEST_F(UnitSelectTest, PickupMarksOfTheRunningCheerEvents) {
    writePlainCards();
    // Two running events pick up idol 3 (card 1003, the owned card 3 in slot 3); a third has ended.
    json ended = rankingEvent(3, 1, 1);
    ended["END_DAY"] = 1;
    ended["END_HOUR"] = 11;
    // Event 1 uses pickup type 1, which is idol 3; event 2 uses type 2, which is idols 3 and 5.
    // The ended event also has type 1, so if it counted, idol 3 would get a third mark.
    writeTable("master_ranking_event.json", json::array({rankingEvent(1, 1, 10), rankingEvent(2, 2, 10), ended}));
    writeTable("master_pickup_type.json",
               json::array({{{"ID", 1}, {"GIRL_ID", 3}}, {{"ID", 2}, {"GIRL_ID", 3}}, {{"ID", 2}, {"GIRL_ID", 5}}}));
    auto marks = [](engine::Node* button) {
        std::vector<Vec2> out;
        // The marks are the children scaled to one half, a value that float holds exactly, so the
        // comparison with == is reliable.
        for (engine::Node* child : button->getChildren())
            if (child->getScale() == 0.5f) out.push_back(child->getPosition());
        return out;
    };
    NodeGameLiveUnitSelect* panel = openUnitOnRecordingScene();
    EXPECT_EQ(panel->openRankingEvents.size(), 2u);
    // Tag 2 is slot 3. Its second mark is shifted by (10, -5) from the first. Slot 7 has a mark of
    // event 2 alone, and that one takes the first place: places are filled per card, not per
    // event.
    EXPECT_EQ(marks(page(panel)->getChildByTag(2)), (std::vector<Vec2>{Vec2(30, -24), Vec2(40, -29)}));
    EXPECT_EQ(marks(page(panel)->getChildByTag(6)), (std::vector<Vec2>{Vec2(30, -24)})) << "idol 5 in slot 7, event 2";
    EXPECT_TRUE(marks(page(panel)->getChildByTag(0)).empty());
    layer->removeChild(panel);

    DataUser::getInstance()->isTutorialEnd = false;
    panel = openUnitOnRecordingScene();
    EXPECT_TRUE(panel->openRankingEvents.empty());
    EXPECT_TRUE(marks(page(panel)->getChildByTag(2)).empty());
}

TEST_F(UnitSelectTest, PagingGoesRoundFiveTeamsAndWaitsForTheFade) {
    DataUser* user = DataUser::getInstance();
    // Starting on the last team tests the wrap to the right at once, 5 to 1, and the tap on the
    // other side tests 1 back to 5.
    user->selectedPartyId = 5;
    NodeGameLiveUnitSelect* panel = openUnitOnRecordingScene();
    EXPECT_EQ(teamName(panel), "5 チーム5");
    tap(kW - 60, kH / 2 - 36);
    // The chosen team changes with the tap, while the page follows with the fade. Until then the
    // stored team and the visible one differ, which is why further taps are held back.
    EXPECT_EQ(user->selectedPartyId, 1);
    EXPECT_EQ(playedEffects().back(), "se_swipe");
    EXPECT_TRUE(panel->isAnimating);
    stepSeconds(0.1);
    tap(kW - 60, kH / 2 - 36);  // within the fade
    EXPECT_EQ(user->selectedPartyId, 1);
    // The back button waits as well.
    tap(50, kH - 43);
    // Together with the 0.1 before, a quarter second has passed and the fade is over. The taps
    // made in between are dropped and not queued: the team is still 1 and no event was sent.
    stepSeconds(0.15);
    EXPECT_FALSE(panel->isAnimating);
    EXPECT_EQ(teamName(panel), "1 チーム1");
    EXPECT_EQ(page(panel)->getOpacity(), 255);
    EXPECT_EQ(std::count(layer->events.begin(), layer->events.end(), "backToGuestSelect"), 0);
    EXPECT_EQ(panel->partyLayer->getChildren().size(), 1u) << "one page at a time";

    tap(60, kH / 2 - 36);
    EXPECT_EQ(user->selectedPartyId, 5);
    stepSeconds(0.25);
    EXPECT_EQ(teamName(panel), "5 チーム5");
}

TEST_F(UnitSelectTest, BackSendsBackToGuestSelectAfterTheSlideOut) {
    NodeGameLiveUnitSelect* panel = openUnitOnRecordingScene();
    tap(50, kH - 43);
    EXPECT_EQ(playedEffects().back(), "se_btn_negative");
    // Six steps are not enough for the slide, so the event must still be missing. Sent at once, it
    // could let the scene change panels while this one is moving.
    step(6);
    EXPECT_EQ(std::count(layer->events.begin(), layer->events.end(), "backToGuestSelect"), 0);
    stepSeconds(0.2);
    EXPECT_EQ(std::count(layer->events.begin(), layer->events.end(), "backToGuestSelect"), 1);
    layer->removeChild(panel);

    // The tutorial has no back button, no autoplay switch and no header.
    DataUser::getInstance()->isTutorialEnd = false;
    panel = openUnitOnRecordingScene();
    EXPECT_TRUE(childrenAt(panel->pageLayer, Vec2(50, kH - 43)).empty());
    EXPECT_TRUE(childrenAt(panel->pageLayer, Vec2(240, 598)).empty());
    EXPECT_EQ(panel->getChildByTag(NodeGameLiveUnitSelect::kAutoplayMenuTag), nullptr);
    // There is no button to tap in the tutorial, so the handler is called directly. The 1 expected
    // below comes from the first half of the test, as the layer keeps its events; this call must
    // not add to it.
    panel->gotoGuestSelect(nullptr);
    stepSeconds(0.25);
    EXPECT_EQ(std::count(layer->events.begin(), layer->events.end(), "backToGuestSelect"), 1);
}

TEST_F(UnitSelectTest, AutoplaySwitchTurnsTheStoredSettingOffAndOn) {
    AppData::setInt("AUTOPLAY_SWITCH", 1);
    NodeGameLiveUnitSelect* panel = openUnitOnRecordingScene();
    engine::Node* menu = panel->getChildByTag(NodeGameLiveUnitSelect::kAutoplayMenuTag);
    ASSERT_NE(menu, nullptr);
    // The same button is read before and after each tap, so the switch has to exchange the picture
    // on the existing item instead of building a new one.
    engine::Node* button = menu->getChildByTag(NodeGameLiveUnitSelect::kAutoplayButtonTag);
    EXPECT_EQ(picture(button), "image/live/btn_auto_on.png");
    panel->isAnimating = true;  // the switch works while busy
    tap(kW - 105, 450);
    EXPECT_EQ(AppData::getInt("AUTOPLAY_SWITCH"), 0);
    EXPECT_EQ(playedEffects().back(), "se_btn_negative");
    EXPECT_EQ(picture(button), "image/live/btn_auto_off.png");
    // SetUp stored 1 for AUTOPLAY_SWITCH_CONFIRM. With that value a single tap turns autoplay on,
    // without a question in between.
    tap(kW - 105, 450);
    EXPECT_EQ(AppData::getInt("AUTOPLAY_SWITCH"), 1);
    EXPECT_EQ(playedEffects().back(), "se_auto_on");
    EXPECT_EQ(picture(button), "image/live/btn_auto_on.png");
}

class BoostTest : public UnitSelectTest {
protected:
    void SetUp() override {
        UnitSelectTest::SetUp();
        // Items 11 to 13 share SYSTEM 6 and are the boost items; item 20 has another kind. The
        // player owns 12 and 20, so a count that ignored the kind would be noticed.
        writeTable("master_sub_item.json", json::array({{{"ID", 11}, {"SYSTEM", 6}},
                                                        {{"ID", 12}, {"SYSTEM", 6}},
                                                        {{"ID", 13}, {"SYSTEM", 6}},
                                                        {{"ID", 20}, {"SYSTEM", 2}}}));
        setOwnedItem(12, 2);
        setOwnedItem(20, 5);
    }
    engine::Node* content() {
        // Null means that the pop-up is closed. The content is looked up on every call because a
        // pop-up that opens again has new nodes.
        engine::Node* dim = layer->getChildByTag(NodeGameLiveUnitSelect::kBoostPopupTag);
        return dim && !dim->getChildren().empty() ? dim->getChildren().front() : nullptr;
    }
    std::string startPicture() {
        engine::Node* menu = content()->getChildByTag(NodeGameLiveUnitSelect::kBoostStartMenuTag);
        return picture(menu->getChildren().front());
    }
    // The mark lies two levels below the item's node, with tag 1 at each level. It stays in place
    // and is switched by opacity: 255 for picked and 0 for not. The pop-up must be open.
    int markOpacity(int id) { return content()->getChildByTag(id)->getChildByTag(1)->getChildByTag(1)->getOpacity(); }
    void pressStart() {
        tap(966, 74);
        stepSeconds(0.15);  // the pop-up has scaled in
    }
    static constexpr float kItemY = 215;
};

TEST_F(BoostTest, PickingTogglesOneOwnedItem) {
    NodeGameLiveUnitSelect* panel = openUnitOnRecordingScene();
    EXPECT_EQ(panel->boostItemCount(12), 2);
    EXPECT_EQ(panel->boostItemCount(11), 0);
    EXPECT_EQ(panel->boostItemCounts.size(), 3u) << "boost items only";
    pressStart();
    ASSERT_NE(content(), nullptr);
    EXPECT_EQ(std::count(layer->events.begin(), layer->events.end(), "gotoLive"), 0);
    EXPECT_EQ(labelAt(content()->getChildByTag(12)->getChildByTag(1), Vec2(62, 7)), "2");
    EXPECT_EQ(labelAt(content()->getChildByTag(11)->getChildByTag(1), Vec2(62, 7)), "0");

    DataUser* user = DataUser::getInstance();
    // Items 11 and 13 stand at x 338 and 798, left and right of item 12. Neither is owned, so a
    // tap gives the negative sound and picks nothing.
    for (float x : {kW / 2 - 230, kW / 2 + 230}) {
        tap(x, kItemY);
        EXPECT_EQ(playedEffects().back(), "se_btn_negative");
        EXPECT_EQ(user->selectedBoostItemId, 0);
    }
    EXPECT_EQ(startPicture(), "image/live/btn_start_boost0.png");
    tap(kW / 2, kItemY);
    EXPECT_EQ(playedEffects().back(), "se_btn_positive");
    EXPECT_EQ(user->selectedBoostItemId, 12);
    EXPECT_EQ(startPicture(), "image/live/btn_start_boost12.png");
    EXPECT_EQ(markOpacity(12), 255);
    tap(kW / 2, kItemY);
    EXPECT_EQ(user->selectedBoostItemId, 0);
    EXPECT_EQ(startPicture(), "image/live/btn_start_boost0.png");
    EXPECT_EQ(markOpacity(12), 0);

    // Picked, closed, and start pressed again: a fresh pop-up without a pick.
    tap(kW / 2, kItemY);
    ASSERT_EQ(user->selectedBoostItemId, 12);
    // The frame is 700 by 400 around (568, 380), so its top right corner is (918, 580). The tap at
    // (903, 565) lies 15 points inside it, on the close button.
    tap(kW / 2 + 350 - 15, 380 + 200 - 15);  // the close button at the frame's top right corner
    EXPECT_EQ(playedEffects().back(), "se_btn_negative");
    step(1);
    EXPECT_EQ(content(), nullptr);
    EXPECT_EQ(user->selectedBoostItemId, 12) << "kept until the next start";
    pressStart();
    // Start clears the former pick before the pop-up opens. Without that, item 12 would go along
    // to the live although the fresh pop-up shows no mark.
    EXPECT_EQ(user->selectedBoostItemId, 0);
    ASSERT_NE(content(), nullptr);
    EXPECT_EQ(markOpacity(12), 0);
    EXPECT_EQ(startPicture(), "image/live/btn_start_boost0.png");

    // The pop-up's start hands the pick to the live.
    tap(kW / 2, kItemY);
    // This is the start button within the pop-up. It is the first gotoLive of the test, so none of
    // the presses before it may have started the live.
    tap(kW / 2, 90);
    EXPECT_EQ(std::count(layer->events.begin(), layer->events.end(), "gotoLive"), 1);
    EXPECT_EQ(user->selectedBoostItemId, 12);
}

TEST_F(BoostTest, NoBoostItemOwnedStartsWithoutThePopup) {
    // Item 20 is still owned five times. It is no boost item, so the pop-up has nothing to offer
    // and start leads straight to the live.
    setOwnedItem(12, 0);
    openUnitOnRecordingScene();
    pressStart();
    EXPECT_EQ(content(), nullptr);
    EXPECT_EQ(std::count(layer->events.begin(), layer->events.end(), "gotoLive"), 1);
    EXPECT_EQ(DataUser::getInstance()->selectedBoostItemId, 0);
}

}  // namespace
