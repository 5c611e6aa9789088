// The affection page: the members' count-ups and bars, the maximum and awakening pop-ups in slot
// order with the other counts standing still, the heart sound, the tap that ends the counts, the
// OK after every count and pop-up, the tutorial's messages, and the guest panel with the friend
// request against the loopback server.
#include <array>

#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Sprite.h"
#include "platform/audio/AudioEngine.h"
#include "widgets/WidgetPictures.h"
#include "scenes/liveresult/NodeGameLiveResultLove.h"
#include "scenes/liveresult/pages/PagesFixture.h"
#include "widgets/NodeCommonCustomLabel.h"

using nlohmann::json;

namespace resulttest {
namespace {

// Puts a team's affection values into the live's result, opens the page and runs it frame by
// frame, answering pop-ups on the way. The page counts in state 0, stands at -1 while a pop-up is
// open and reaches 999 once every count has ended and the OK button is there; leaving it sets -1
// again. Slot i of the team shows card i + 1, which is how the tests match a pop-up's name to a
// count label or bar. Team, guest and tutorial progress are set before the page opens. The guest
// tests add scripted server replies, which must be in place before the request button is tapped.
constexpr const char* kRequestPath = "/api/v1/friend/request/";

// Affection of one member: before, after and the maximum.
struct Love {
    int before;
    int after;
    int max;
};

class LovePageTest : public PagesTest {
protected:
    // The awakening bonuses differ from each other (30, 20, 10 and 5), so a stat computed with the
    // wrong bonus shows up in the awakening test. The cache is cleared after the table is written,
    // so the page reads these cards.
    void SetUp() override {
        PagesTest::SetUp();
        // Cards 1001..1007 with their awakening bonuses; the owned cards 1..7 show them.
        json cards = json::array();
        for (int i = 1; i <= 7; ++i)
            cards.push_back({{"ID", 1000 + i}, {"NAME", "CARD" + std::to_string(i)}, {"TYPE", i == 1 ? 3 : 1}, {"RARE", 1},
                             {"NO", i}, {"SINMITSU_MAX", 50}, {"EVO_SINMITSU_MAX", 100}, {"EVO_LOVE_LIFE_UP", 30},
                             {"EVO_LOVE_VOCAL_UP", 20}, {"EVO_LOVE_PERFORM_UP", 10}, {"EVO_LOVE_VISUAL_UP", 5}});
        ASSERT_TRUE(content->writeTable("master_chara.json", cards));
        DataMaster::getInstance()->clearCache();
        writePicture("image/live/frame_lovepoint.png", 1000, 450);
        writePicture("image/system/txt_lovemax.png", 80, 20);
        writePicture("image/live/bar_lovepoint.png", 100, 10);
        for (const char* picture : {"image/live/popup_shinmitsu1.png", "image/live/popup_shinmitsu2.png"})
            writePicture(picture, 600, 300);
        for (const char* picture : {"image/live/txt_confirm_friend5.png", "image/live/txt_confirm_friend10.png",
                                    "image/live/txt_confirm_friend30.png"})
            writePicture(picture, 200, 30);
    }
    // The team's affection (members missing from the list: 10 of 50 before and after).
    void team(const std::vector<Love>& loves, int friendPoints = 10) {
        // The gains are derived from before and after, so a test cannot give values that
        // contradict each other: {10, 45, 100} in slot 0 yields a gain of 35 there and, with the
        // other slots unchanged, a team total of 35.
        Record result = {{"gainFriendPoint", friendPoints}};
        int total = 0;
        for (int i = 0; i < 7; ++i) {
            const Love love = size_t(i) < loves.size() ? loves[size_t(i)] : Love{10, 10, 50};
            result["beforeLove" + std::to_string(i)] = love.before;
            result["afterLove" + std::to_string(i)] = love.after;
            result["loveMax" + std::to_string(i)] = love.max;
            result["liveGainLove" + std::to_string(i)] = love.after - love.before;
            total += love.after - love.before;
        }
        result["gainShinmitu"] = total;
        setResult(result);
    }
    // The flag is text, "1" for a friend and "0" for none. The leader is card 1001, which the
    // set-up has written. Tests call this before opening the page.
    void guest(const std::string& isFriend) {
        DataUser::getInstance()->selectedGuestData = {{"USER_ID", "guest-7"}, {"USER_NAME", "GUEST"},
                                                      {"USER_RANK", 33},      {"IS_FRIEND", isFriend},
                                                      {"LEADER_CHARA_ID", 1001}, {"LEADER_CHARA_LV", 40}};
    }
    NodeGameLiveResultLove* openPage() {
        openAfterGains("gotoResultLove");
        return scene ? scene->lovePage : nullptr;
    }
    static engine::Node* popupOf(NodeGameLiveResultLove* page) {
        return page->getChildByTag(NodeGameLiveResultLove::kPopupTag);
    }
    // Works on page_, so a test that does not go through runToOk has to set that first. The button
    // is looked up by tag one level below the pop-up, and its screen position is taken only after
    // the 8 frames of pop-in. A failed assertion leaves just this helper, not the test.
    void pressPopupOk() {
        step(8);
        engine::Node* menu = nullptr;
        engine::Node* popup = popupOf(page_);
        ASSERT_NE(popup, nullptr);
        for (engine::Node* inner : popup->getChildren())
            if ((menu = inner->getChildByTag(NodeGameLiveResultLove::kPopupButtonTag))) break;
        ASSERT_NE(menu, nullptr);
        const engine::Vec2 at = menu->getParent()->convertToWorldSpace(menu->getPosition());
        tap(at.x, at.y);
        step(1);
    }
    // Runs frames, pressing the OK of every pop-up, until the page waits for OK; the names of the
    // pop-ups' cards in order.
    std::vector<std::string> runToOk(NodeGameLiveResultLove* page) {
        // Remembered for pressPopupOk, which takes no page of its own.
        page_ = page;
        std::vector<std::string> names;
        for (int frame = 0; frame < 3000 && page->pageState != 999; ++frame) {
            // The pop-up is answered before another frame runs, so each one adds a single name.
            // The limit of 3000 frames ends the loop if the page never gets to its OK.
            if (popupOf(page)) {
                for (const std::string& text : textsUnder(popupOf(page)))
                    if (text.find("」") != std::string::npos) {
                        // The position counts bytes and the closing bracket takes three in UTF-8,
                        // hence the 3: the text about CARD2 is cut after byte 8 + 3 = 11, which
                        // leaves "「CARD2」".
                        names.push_back(text.substr(0, text.find("」") + 3));
                        break;
                    }
                pressPopupOk();
                continue;
            }
            step(1);
        }
        return names;
    }
    static int heartSounds() { return played("se_heart_up"); }

    // The page whose pop-up pressPopupOk answers; set by runToOk or by the test itself.
    NodeGameLiveResultLove* page_ = nullptr;
};

TEST_F(LovePageTest, MembersAtTheirMaximumShowTheMarkAndAZeroMaximumAFullBar) {
    // Slot 0 is full from the start, slot 1 goes from 20 to 30 of 100 and slot 2 has a maximum of
    // 0. The other four stay at 10 of 50.
    team({{100, 100, 100}, {20, 30, 100}, {0, 0, 0}});
    NodeGameLiveResultLove* page = openPage();
    ASSERT_NE(page, nullptr);
    // The two marks belong to slots 0 and 2: a member with 0 of 0 counts as being at the maximum.
    EXPECT_EQ(testsupport::spritesOf(page, "image/system/txt_lovemax.png").size(), 2u);
    EXPECT_TRUE(hasText(page->frame, "/100"));
    EXPECT_TRUE(hasText(page->frame, "+10"));
    EXPECT_TRUE(hasText(page->frame, "+0"));  // the members at 10 of 50
    EXPECT_EQ(page->loveBars[0]->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(page->loveBars[1]->getScaleX(), 0.2f);
    EXPECT_EQ(page->loveBars[2]->getScaleX(), 1.0f);  // no division by the maximum of 0
    // Being full before the live is no reason for a pop-up; only reaching the maximum through this
    // live's gain is.
    EXPECT_TRUE(runToOk(page).empty());
    EXPECT_FLOAT_EQ(page->loveBars[1]->getScaleX(), 0.3f);
    EXPECT_EQ(page->loveBars[2]->getScaleX(), 1.0f);
    EXPECT_NE(page->okMenu, nullptr);
}

TEST_F(LovePageTest, AGainOfThirtyFiveCountsInEightStepsEveryNinthFrame) {
    team({{10, 45, 100}});
    NodeGameLiveResultLove* page = openPage();
    ASSERT_NE(page, nullptr);
    NodeCommonCustomLabel* count = page->countLabels[0];
    // The value before the first frame opens the list, and after that only changes are added. The
    // list therefore shows the size of the steps, however many frames lie between them.
    std::vector<int> shown = {count->currentValue};
    for (int frame = 0; frame < 200; ++frame) {
        step(1);
        if (count->currentValue != shown.back()) shown.push_back(count->currentValue);
    }
    // The ones come first and then the tens: 35 is five steps of 1, up to 15, and three steps of
    // 10, up to 45.
    EXPECT_EQ(shown, (std::vector<int>{10, 11, 12, 13, 14, 15, 25, 35, 45}));
    EXPECT_FLOAT_EQ(page->loveBars[0]->getScaleX(), 0.45f);
}

TEST_F(LovePageTest, TwoMembersReachingTheirMaximumGetTwoPopupsInSlotOrderWhileTheOthersWait) {
    // Slot 0 ends at 99, one short of its maximum, so it gets no pop-up. Slots 1 and 2 both reach
    // 50 of 50, with gains of 10 and 5.
    team({{10, 99, 100}, {40, 50, 50}, {45, 50, 50}});
    NodeGameLiveResultLove* page = openPage();
    ASSERT_NE(page, nullptr);
    page_ = page;
    ASSERT_TRUE(runUntil([&] { return popupOf(page) != nullptr; }));
    EXPECT_TRUE(hasText(popupOf(page), "「CARD2」の\n親密度が最大になりました！"));
    EXPECT_EQ(page->pageState, -1);
    // The others stand still while it is open.
    const int first = page->countLabels[0]->currentValue;
    const int third = page->countLabels[2]->currentValue;
    // The third count must still be under way here, or the check that it stands still would prove
    // nothing.
    ASSERT_LT(third, 50);
    // Sixty frames are long enough for several counting steps, had the counts not been held.
    step(60);
    EXPECT_EQ(page->countLabels[0]->currentValue, first);
    EXPECT_EQ(page->countLabels[2]->currentValue, third);
    EXPECT_EQ(page->okMenu, nullptr);
    pressPopupOk();
    EXPECT_EQ(popupOf(page), nullptr);
    // Closing the pop-up puts the page back into its counting state, from which the held counts go
    // on.
    EXPECT_EQ(page->pageState, 0);
    // The pop-up's OK plays the negative button sound, so the tests can count positive ones for
    // taps on the page alone.
    EXPECT_EQ(played("se_btn_negative"), 1);

    // CARD2 must not come again; what remains is the pop-up of slot 2.
    EXPECT_EQ(runToOk(page), std::vector<std::string>{"「CARD3」"});
    EXPECT_EQ(page->countLabels[0]->currentValue, 99);
}

TEST_F(LovePageTest, AnEvolvedCardsAwakeningPopupShowsItsStatsWithoutAndWithTheBonus) {
    DataUser* user = DataUser::getInstance();
    // The card is changed in a local record and written back before the page opens. A STATUS of 1
    // marks it as evolved, which selects the awakening text and picture instead of those for a
    // full affection.
    Record card = user->userChara_get(1);
    card["STATUS"] = 1;
    card["LIFE"] = 500;
    card["VOCAL"] = 600;
    card["PERFORM"] = 700;
    card["VISUAL"] = 800;
    ASSERT_TRUE(user->userChara_update(card));
    team({{90, 100, 100}});
    NodeGameLiveResultLove* page = openPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(runUntil([&] { return popupOf(page) != nullptr; }));
    engine::Node* popup = popupOf(page);
    EXPECT_TRUE(hasText(popup, "「CARD1」が\n覚醒しました！"));
    EXPECT_TRUE(shows(popup, "image/live/popup_shinmitsu2.png"));
    // Left column at x 185, right column at x 285, rows top down.
    std::vector<std::string> left, right;
    // The column is told by the label's x, and the rows rely on the labels being listed from the
    // top down.
    for (engine::Label* label : labelsUnder(popup)) {
        if (label->getPositionX() == 185) left.push_back(label->getString());
        if (label->getPositionX() == 285) right.push_back(label->getString());
    }
    // The stored stats already contain the bonus, so the left column takes it off: 500 - 30, 600 -
    // 20, 700 - 10 and 800 - 5.
    EXPECT_EQ(left, (std::vector<std::string>{"470", "580", "690", "795"}));
    EXPECT_EQ(right, (std::vector<std::string>{"500", "600", "700", "800"}));
}

TEST_F(LovePageTest, TheHeartSoundPlaysFirstAndAfterAPopupOnlyWhileSomeoneWasBelowTheMaximum) {
    struct Case {
        std::vector<Love> loves;
        int hearts;
    };
    const Case cases[] = {
        {{{40, 50, 50}, {0, 90, 100}}, 2},  // on the first frame and when counting resumes after the pop-up
        {std::vector<Love>(7, Love{50, 50, 50}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hearts);
        // The number of hearts is taken from the whole log, so every case starts with an empty
        // one.
        engine::AudioEngine::log().clear();
        team(c.loves);
        NodeGameLiveResultLove* page = openPage();
        ASSERT_NE(page, nullptr);
        // The first heart belongs to the very first frame, before any count has moved.
        step(1);
        EXPECT_EQ(heartSounds(), c.hearts > 0 ? 1 : 0);
        runToOk(page);
        EXPECT_EQ(heartSounds(), c.hearts);
        testsupport::resetEngine();
    }
}

TEST_F(LovePageTest, ATapWhileCountingEndsEveryCountAndTheDuePopupsStillFollow) {
    team({{10, 99, 100}, {40, 50, 50}, {45, 50, 50}});
    NodeGameLiveResultLove* page = openPage();
    ASSERT_NE(page, nullptr);
    step(20);  // before the counts start
    // The tap comes during the wait before the counts, and still it ends all seven, the bar of
    // slot 0 standing at 99 / 100 at once.
    tapEmpty();
    EXPECT_EQ(played("se_btn_positive"), 1);
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(page->countLabels[size_t(i)]->isEnd()) << i;
    EXPECT_FLOAT_EQ(page->loveBars[0]->getScaleX(), 0.99f);
    // Ending the counts early does not swallow the pop-ups: both members who reached 50 of 50
    // still get theirs, in slot order.
    EXPECT_EQ(runToOk(page), (std::vector<std::string>{"「CARD2」", "「CARD3」"}));
    // A tap with all counts done still gives the confirming sound, which makes the second; the two
    // pop-ups answered in between add none.
    tapEmpty();  // nothing left to end
    EXPECT_EQ(played("se_btn_positive"), 2);
}

TEST_F(LovePageTest, APopupWhileALaterCountRunsLeavesNoOkUntilAllHaveEndedThenTheTutorialTapAdvances) {
    DataUser* user = DataUser::getInstance();
    user->isTutorialEnd = false;
    user->tutorialStep = 5;
    user->tutorialSubStep = 7;
    // Slot 0 fills up after a gain of 10, while slot 1 has 99 to go, nine steps of 1 and nine of
    // 10, and so is still counting when the pop-up is closed.
    team({{40, 50, 50}, {0, 99, 100}});
    NodeGameLiveResultLove* page = openPage();
    ASSERT_NE(page, nullptr);
    page_ = page;
    ASSERT_TRUE(runUntil([&] { return popupOf(page) != nullptr; }));
    EXPECT_EQ(page->okMenu, nullptr);
    pressPopupOk();
    step(1);
    // Closing the last pop-up is not enough for the OK button; it waits for the remaining count.
    EXPECT_EQ(page->okMenu, nullptr);  // the second member still counts
    EXPECT_EQ(page->pageState, 0);
    ASSERT_TRUE(runUntil([&] { return page->okMenu != nullptr; }, 20.0));
    EXPECT_TRUE(page->countLabels[1]->isEnd());
    EXPECT_EQ(page->pageState, 999);

    // At the OK stage a tap on the empty spot moves the tutorial on from sub-step 7 to 8 and puts
    // its message on the page.
    tapEmpty();
    EXPECT_EQ(user->tutorialSubStep, 8);
    EXPECT_NE(page->getChildByTag(NodeGameLiveResultLove::kTutorialTag), nullptr);
}

TEST_F(LovePageTest, InTheTutorialThePageCannotBeLeftBeforeSubStepNine) {
    DataUser* user = DataUser::getInstance();
    user->isTutorialEnd = false;
    user->tutorialStep = 5;
    user->tutorialSubStep = 7;
    team({});
    guest("1");
    NodeGameLiveResultLove* page = openPage();
    ASSERT_NE(page, nullptr);
    runToOk(page);
    // Called directly in place of a tap, so the check does not depend on what the tutorial message
    // lets through.
    page->gotoNext(nullptr);
    EXPECT_EQ(user->tutorialSubStep, 8);
    page->gotoNext(nullptr);  // the message is up: no second one
    EXPECT_EQ(user->tutorialSubStep, 8);
    // These 15 frames would show a page change that had been started in spite of the tutorial.
    step(15);
    EXPECT_EQ(scene->lovePage, page);

    // The first confirmation only replaces the message and raises the sub-step from 8 to 9; the
    // second one removes it and leaves the page.
    page->eventFromView("onTutorialNext", nullptr);
    EXPECT_EQ(user->tutorialSubStep, 9);
    EXPECT_NE(page->getChildByTag(NodeGameLiveResultLove::kTutorialTag), nullptr);
    step(15);
    EXPECT_EQ(scene->lovePage, page);

    page->eventFromView("onTutorialNext", nullptr);
    EXPECT_EQ(page->getChildByTag(NodeGameLiveResultLove::kTutorialTag), nullptr);
    EXPECT_EQ(page->pageState, -1);
    scene = nullptr;  // the scene goes with the switch
    // The condition reads the user data, which outlives the switch, and touches neither the scene
    // nor the page.
    ASSERT_TRUE(runUntil([user] { return user->currentSceneId == 3; }));
    EXPECT_EQ(user->tutorialStep, 6);
}

TEST_F(LovePageTest, OkLeavesForTheLiveSelect) {
    team({});
    NodeGameLiveResultLove* page = openPage();
    ASSERT_NE(page, nullptr);
    runToOk(page);
    step(15);
    tap(998, 54);
    // Read right after the tap, while the page still exists; once the scene switches, the pointer
    // must not be used.
    EXPECT_EQ(page->pageState, -1);
    EXPECT_EQ(played("se_btn_positive"), 1);
    scene = nullptr;  // the scene goes with the switch
    ASSERT_TRUE(runUntil([] { return DataUser::getInstance()->currentSceneId == 10; }));
    // The scene id is set first, so one more frame runs before the layer on screen is asked for
    // its name.
    step(1);
    EXPECT_EQ(SceneRegistry::runningMainLayer()->getName(), "GameLiveSelectScene");
}

// ---------------------------------------------------------------------------------- guest panel

class GuestPanelTest : public LovePageTest {
protected:
    // Taps the friend-request button where it stands on the screen.
    void tapRequest(NodeGameLiveResultLove* page) {
        // The button lies inside the menu, so its place is converted by the menu itself; a
        // pop-up's OK is found by the place of its menu within the parent.
        engine::MenuItem* item = widgetpictures::buttonOf(page->friendRequestMenu, NodeGameLiveResultLove::kFriendItemTag);
        ASSERT_NE(item, nullptr);
        const engine::Vec2 at = page->friendRequestMenu->convertToWorldSpace(item->getPosition());
        tap(at.x, at.y);
        step(1);
    }
};

TEST_F(GuestPanelTest, TheRequestToAGuestWhoIsNoFriendEndsOnTheVisiblePageWithTheConfirmation) {
    team({});
    guest("0");
    server.replyJson(kRequestPath, R"({"status":"OK"})");
    NodeGameLiveResultLove* page = openPage();
    ASSERT_NE(page, nullptr);
    step(15);
    ASSERT_NE(page->friendRequestMenu, nullptr);
    EXPECT_TRUE(hasText(page->frame, "GUEST"));
    EXPECT_TRUE(hasText(page->frame, "Lv.33"));
    tapRequest(page);
    EXPECT_EQ(played("se_btn_positive"), 1);
    ASSERT_TRUE(waitRequests(kRequestPath, 1));
    // The whole body is compared: the guest's USER_ID goes out as searchuserid, and nothing else
    // with it.
    EXPECT_EQ(lastBody(kRequestPath), json({{"searchuserid", "guest-7"}}));
    // Once the request is accepted the button is both hidden and disabled, so it cannot be sent a
    // second time.
    EXPECT_FALSE(page->friendRequestMenu->isVisible());
    EXPECT_FALSE(page->friendRequestMenu->isEnabled());
    EXPECT_EQ(popupTitle(), "フレンド申請");
    EXPECT_EQ(records::textOf(popup(), "message"), "フレンド申請が完了しました");
}

TEST_F(GuestPanelTest, WithThePageHiddenOnlyTheConfirmationOpensAndARefusalHasTheSameTitle) {
    team({});
    guest("0");
    // Answered late enough that the page is hidden before the reply is handled.
    server.reply(kRequestPath, testsupport::ScriptedReply::json(R"({"status":"OK"})").withDelay(300));
    NodeGameLiveResultLove* page = openPage();
    ASSERT_NE(page, nullptr);
    step(15);
    tapRequest(page);
    // Hidden after the tap but before the delayed reply. The confirmation still opens, yet the
    // button is not taken away as it would be on a visible page.
    page->setVisible(false);
    ASSERT_TRUE(waitRequests(kRequestPath, 1));
    EXPECT_EQ(popupTitle(), "フレンド申請");
    EXPECT_TRUE(page->friendRequestMenu->isVisible());
    // The confirmation is closed and the page shown again, because the next request is sent by
    // tapping the same button.
    scene->closePopup();
    page->setVisible(true);
    step(10);

    server.replyJson(kRequestPath, R"({"status":"NG_ALREADY"})");
    tapRequest(page);  // the button stays until the server has accepted
    // The server has counted the first request too, so the refused one is number 2.
    ASSERT_TRUE(waitRequests(kRequestPath, 2));
    EXPECT_EQ(popupTitle(), "フレンド申請");
    // The refusal shares the title with the success, so only the message tells them apart.
    EXPECT_NE(records::textOf(popup(), "message"), "フレンド申請が完了しました");
    EXPECT_TRUE(page->friendRequestMenu->isVisible());
}

TEST_F(GuestPanelTest, AFriendHasNoButtonAndTheCaptionFollowsTheFriendPoints) {
    struct Case {
        int points;
        const char* caption;
    };
    // 10 and 30 points have captions of their own; 7, which is neither, falls to the one for 5.
    for (const Case& c : {Case{10, "image/live/txt_confirm_friend10.png"}, Case{30, "image/live/txt_confirm_friend30.png"},
                          Case{7, "image/live/txt_confirm_friend5.png"}}) {
        SCOPED_TRACE(c.points);
        team({}, c.points);
        guest("1");
        NodeGameLiveResultLove* page = openPage();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->friendRequestMenu, nullptr);
        // All three captions are checked each time, so exactly the expected one may be on the
        // frame: with 30 points those for 5 and 10 must be absent.
        for (const char* caption : {"image/live/txt_confirm_friend5.png", "image/live/txt_confirm_friend10.png",
                                    "image/live/txt_confirm_friend30.png"})
            EXPECT_EQ(shows(page->frame, caption), std::string(caption) == c.caption) << caption;
        testsupport::resetEngine();
    }
}

}  // namespace
}  // namespace resulttest
