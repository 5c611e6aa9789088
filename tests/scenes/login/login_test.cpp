// The daily login bonus: the picks of the day, the voices against cue lengths set here, the tap,
// the bonus panel with its lines, icons and stamps, the stamp sequences down to step 999, and the
// login report with the scene that follows.
#include <gtest/gtest.h>

#include "app/AppData.h"
#include "app/CRIUtil.h"
#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "platform/Clock.h"
#include "platform/Label.h"
#include "platform/Sprite.h"
#include "platform/audio/SoundMiddleware.h"
#include "scenes/login/LoginScene.h"
#include "support/ServedPlayerFixture.h"
#include "widgets/NodeCommonCustomLabel.h"

namespace {

using engine::SoundMiddleware;
using engine::Vec2;
using testsupport::labelTexts;
using testsupport::spritesOf;

constexpr const char* kCueSheet = "sound/story/login.acb";
constexpr const char* kStamp = "image/login/icon_get.png";
constexpr const char* kCoinIcon = "image/login/login_icon_0_1.png";

class LoginSceneTest : public testsupport::ServedPlayerTest {
protected:
    void SetUp() override {
        ServedPlayerTest::SetUp();
        // The scenes that follow stay empty.
        for (const char* name : {"Top", "LoginEventScene"})
            SceneRegistry::setStandIn(name);
        writePicture(kCueSheet, 1, 1);
        writePicture(kStamp, 60, 60);
        writePicture(kCoinIcon, 96, 96);
        writePicture("image/login/frame_0.png", 700, 420);
        // Seven consecutive-login rows of coins; total-login rows for days 10 and 15.
        nlohmann::json continueRows = nlohmann::json::array();
        for (int day = 1; day <= 7; ++day)
            continueRows.push_back({{"DAY", day}, {"ITEM_TYPE", 0}, {"ITEM_ID", 1}, {"ITEM_NUM", 1000 * day}});
        ASSERT_TRUE(content->writeTable("master_continue_login.json", continueRows));
        ASSERT_TRUE(content->writeTable("master_login.json",
                                        {{{"DAY", 10}, {"ITEM_TYPE", 0}, {"ITEM_ID", 1}, {"ITEM_NUM", 500}},
                                         {{"DAY", 15}, {"ITEM_TYPE", 0}, {"ITEM_ID", 2}, {"ITEM_NUM", 50}}}));
        server.replyJson("/api/v1/user/login/", R"({"status":"OK"})");
    }
    // Today's check: the consecutive-login row, the login days and, with isLogin, today's total reward.
    static void setResult(int continueDay, int day, bool isLogin) {
        Record& r = DataUser::getInstance()->loginBonusResult;
        r = {{"is_new", true},
             {"is_login", isLogin},
             {"DAY", std::to_string(day)},
             {"CONTINUE_DAY", std::to_string(continueDay)},
             {"CONTINUE_ITEM_TYPE", "0"},
             {"CONTINUE_ITEM_ID", "1"},
             {"CONTINUE_ITEM_NUM", "12000"}};
        if (isLogin) {
            r["ITEM_TYPE"] = "0";
            r["ITEM_ID"] = "7";
            r["ITEM_NUM"] = "30";
        }
    }
    LoginScene* enterLogin() {
        LoginScene* scene = enter(LoginScene::create());
        step(1);
        return scene;
    }
    // Taps through the voices and runs the panel and stamps until the scene waits for the tap.
    bool reachTap(LoginScene* scene) {
        tap(568, 320);
        return runUntil([&] { return scene->bonusStep == 999; }, 10.0);
    }
    static std::vector<engine::Node*> icons(LoginScene* scene) { return spritesOf(scene->bonusPanel, kCoinIcon); }
    static NodeCommonCustomLabel* dayCounter(LoginScene* scene) {
        for (engine::Node* child : scene->bonusPanel->getChildren())
            if (auto* counter = dynamic_cast<NodeCommonCustomLabel*>(child)) return counter;
        return nullptr;
    }
};

TEST_F(LoginSceneTest, PictureOfTheDayIsDrawnAgainWhileItEqualsTheLastOne) {
    AppData::setInt("lastDailyCharaId", 4);
    engine::Random::scriptArc4({3, 3, 7});
    setResult(1, 1, false);
    LoginScene* scene = enterLogin();
    EXPECT_EQ(scene->dailyCharaId, 8);
    EXPECT_EQ(scene->dailyVoiceId, 4);  // the voice may equal the last picture
    EXPECT_EQ(AppData::getInt("lastDailyCharaId"), 8);
    EXPECT_EQ(engine::Random::scriptedArc4Left(), 0u);
    EXPECT_TRUE(DataUser::getInstance()->loginSceneShown);
    EXPECT_EQ(scene->backgroundLayers[2]->getResourceName(), "image/login/bg_login_8.png");
    EXPECT_EQ(scene->backgroundLayers[1]->getResourceName(), "image/login/bg_login_0.png");
    // The panel read the record and cleared it.
    EXPECT_TRUE(DataUser::getInstance()->loginBonusResult.empty());
}

TEST_F(LoginSceneTest, GreetingThatEndsEarlyGivesWayToTheVoiceOfTheDayAndATapStopsIt) {
    SoundMiddleware::defineCue(kCueSheet, "greeting", 0, 2000);
    SoundMiddleware::defineCue(kCueSheet, "voice4", 4, 20000);
    engine::Random::scriptArc4({0, 3});
    setResult(1, 1, false);
    DataUser::getInstance()->userVolumeVoice = 0.5f;
    LoginScene* scene = enterLogin();
    ASSERT_EQ(scene->voiceStep, 1);
    const int greeting = scene->voicePlayback;
    ASSERT_EQ(SoundMiddleware::playbackCue(greeting)->id, 0);

    int frames = 0;
    int firstNegative = -1;  // the frame after which the greeting's time first read negative
    while (scene->voiceStep == 1 && frames < 400) {
        if (firstNegative < 0 && CRIUtil::getInstance()->getAudioTime(greeting) < 0) firstNegative = frames;
        step(1);
        ++frames;
    }
    // The voice of the day starts in the frame whose update first reads the negative time.
    EXPECT_TRUE(firstNegative == -1 || firstNegative == frames - 1) << firstNegative << " " << frames;
    EXPECT_EQ(scene->voiceStep, 2);
    EXPECT_LT(CRIUtil::getInstance()->getAudioTime(greeting), 0);
    EXPECT_GE(frames, 118);
    EXPECT_LE(frames, 122);  // about 2 s, far below the 300 frames of the cap
    ASSERT_EQ(SoundMiddleware::playbackCue(scene->voicePlayback)->id, 4);
    EXPECT_EQ(scene->bonusStep, 0);

    stepSeconds(1.0);
    const float top = 1.5f * 640 - 30;
    EXPECT_FLOAT_EQ(scene->bonusPanel->getPositionY(), top);  // the panel waits above the screen
    tap(568, 320);
    EXPECT_EQ(scene->voiceStep, 3);
    EXPECT_EQ(scene->bonusStep, 10);
    EXPECT_FALSE(scene->isSkipped);
    EXPECT_LT(CRIUtil::getInstance()->getAudioTime(scene->voicePlayback), 0);  // stopped at once
    EXPECT_TRUE(SoundMiddleware::loadedCueSheets().empty());

    stepSeconds(0.5);
    EXPECT_GT(scene->bonusPanel->getPositionY(), top - 640);  // still falling after half a second
    stepSeconds(0.55);
    EXPECT_FLOAT_EQ(scene->bonusPanel->getPositionY(), top - 640);
}

TEST_F(LoginSceneTest, VoicesGiveWayAtTheirCapsWhenTheirCuesDoNotEnd) {
    SoundMiddleware::defineCue(kCueSheet, "greeting", 0, -1);
    SoundMiddleware::defineCue(kCueSheet, "voice1", 1, -1);
    engine::Random::scriptArc4({1, 0});
    setResult(1, 1, false);
    LoginScene* scene = enterLogin();
    step(299);
    EXPECT_EQ(scene->voiceStep, 1);  // 300 frames of the greeting so far
    step(1);
    EXPECT_EQ(scene->voiceStep, 2);  // the 301st frame
    step(360);
    EXPECT_EQ(scene->voiceStep, 2);
    step(1);
    EXPECT_EQ(scene->voiceStep, 3);
    EXPECT_EQ(scene->bonusStep, 10);
    // The cue sheets stay loaded when no tap ended the voices.
    EXPECT_FALSE(SoundMiddleware::loadedCueSheets().empty());
}

TEST_F(LoginSceneTest, ConsecutiveRowStampsRowsBeforeTodayAndDropsOneOnToday) {
    setResult(3, 16, false);  // no total-login reward ahead
    LoginScene* scene = enterLogin();
    std::vector<engine::Node*> row = icons(scene);
    ASSERT_EQ(row.size(), 7u);
    for (size_t i = 0; i < row.size(); ++i) EXPECT_EQ(row[i]->getPosition(), Vec2(95 + 120.0f * i, 361)) << i;

    std::vector<engine::Node*> fixed = spritesOf(scene->bonusPanel, kStamp);
    ASSERT_EQ(fixed.size(), 2u);
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(fixed[i]->getPosition(), row[i]->getBoundingBox().origin + Vec2(48, 48)) << i;
    ASSERT_NE(scene->continueStamp, nullptr);
    EXPECT_EQ(scene->continueStamp->getParent(), scene);
    EXPECT_FALSE(scene->continueStamp->isVisible());
    EXPECT_EQ(scene->continueStamp->getOpacity(), 0);
    EXPECT_FLOAT_EQ(scene->continueStamp->getScale(), 10.0f);
    // No further stamp anywhere: two fixed ones and the falling one.
    EXPECT_EQ(spritesOf(scene, kStamp).size(), 3u);
    EXPECT_EQ(scene->loginStamp, nullptr);

    ASSERT_TRUE(reachTap(scene));
    // Once the panel is down the falling stamp sits where the fixed ones sit on theirs.
    EXPECT_EQ(scene->continueStamp->getPosition(), row[2]->convertToWorldSpace(Vec2::ZERO) + Vec2(48, 48));
    EXPECT_TRUE(scene->continueStamp->isVisible());
    EXPECT_FLOAT_EQ(scene->continueStamp->getScale(), 1.0f);
    EXPECT_EQ(scene->continueStamp->getOpacity(), 255);
    EXPECT_EQ(scene->continueStamp->getColor(), engine::Color3B(255, 255, 255));
}

TEST_F(LoginSceneTest, TotalLineNamesTheNextRewardWhenNoneWasGivenToday) {
    setResult(1, 12, false);
    LoginScene* scene = enterLogin();
    const auto texts = labelTexts(scene->bonusPanel);
    EXPECT_TRUE(testsupport::contains(texts, "通算"));
    EXPECT_TRUE(testsupport::contains(texts, "15"));
    EXPECT_TRUE(testsupport::contains(texts, "日でダイヤ50個をプレゼント！"));
    EXPECT_TRUE(testsupport::contains(texts, "「コイン 12,000枚」"));
    ASSERT_EQ(spritesOf(scene->bonusPanel, "image/login/login_icon_0_2.png").size(), 1u);
    EXPECT_EQ(spritesOf(scene->bonusPanel, "image/login/login_icon_0_2.png")[0]->getPosition(), Vec2(576, 84));
    NodeCommonCustomLabel* counter = dayCounter(scene);
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->type, 7);
    EXPECT_EQ(counter->targetValue, 12);  // the login days, not the reward's day
    EXPECT_EQ(counter->getPosition(), Vec2(200, 33));
    EXPECT_EQ(scene->loginStamp, nullptr);
    EXPECT_TRUE(reachTap(scene));
}

TEST_F(LoginSceneTest, NoTotalRewardAheadLeavesOutTheLineIconAndCounter) {
    setResult(7, 16, false);
    LoginScene* scene = enterLogin();
    const auto texts = labelTexts(scene->bonusPanel);
    EXPECT_FALSE(testsupport::contains(texts, "通算"));
    EXPECT_EQ(dayCounter(scene), nullptr);
    for (engine::Node* child : scene->bonusPanel->getChildren()) EXPECT_NE(child->getPosition(), Vec2(576, 84));
    // Row 7 takes the falling stamp; the panel still ends waiting for the tap.
    EXPECT_EQ(spritesOf(scene->bonusPanel, kStamp).size(), 6u);
    EXPECT_TRUE(reachTap(scene));
}

TEST_F(LoginSceneTest, TodaysTotalRewardGetsItsStampAndBothSequencesRun) {
    setResult(8, 15, true);  // beyond the seven rows: no consecutive stamp falls
    LoginScene* scene = enterLogin();
    EXPECT_EQ(scene->continueStamp, nullptr);
    EXPECT_EQ(spritesOf(scene->bonusPanel, kStamp).size(), 7u);
    ASSERT_NE(scene->loginStamp, nullptr);
    EXPECT_TRUE(testsupport::contains(labelTexts(scene->bonusPanel), "日でストーリーPt30ptをプレゼント！"));
    ASSERT_TRUE(reachTap(scene));
    EXPECT_TRUE(scene->loginStamp->isVisible());
    EXPECT_EQ(playedEffects(),
              std::vector<std::string>{"se_chara_item_get"});  // one stamp, one sound
}

TEST_F(LoginSceneTest, SkipEndsThePanelAndStampsAtOnce) {
    setResult(3, 15, true);
    LoginScene* scene = enterLogin();
    scene->onSkip(nullptr);
    EXPECT_TRUE(scene->isSkipped);
    EXPECT_EQ(scene->voiceStep, 3);
    // The normal drop and two stamp sequences take well over three seconds.
    EXPECT_TRUE(runUntil([&] { return scene->bonusStep == 999; }, 0.5));
}

TEST_F(LoginSceneTest, LinesAreLaidLeftToRightAndCentredOnTheirStart) {
    setResult(1, 12, false);
    LoginScene* scene = enterLogin();
    auto labels = testsupport::labelsUnder(scene->bonusPanel);
    std::vector<engine::Label*> today;
    for (engine::Label* label : labels)
        if (label->getPositionY() == 259) today.push_back(label);
    ASSERT_EQ(today.size(), 3u);
    float sum = 0;
    for (engine::Label* label : today) sum += label->getContentSize().width;
    EXPECT_FLOAT_EQ(today[0]->getPositionX(), 320 - sum / 2);
    EXPECT_FLOAT_EQ(today[1]->getPositionX(), today[0]->getPositionX() + today[0]->getContentSize().width);
    EXPECT_FLOAT_EQ(today[2]->getPositionX(), today[1]->getPositionX() + today[1]->getContentSize().width);
    EXPECT_EQ(today[1]->getTextColor(), Manager::hexToColor("ff00b4", 255));
    EXPECT_EQ(today[0]->getTextColor(), Manager::hexToColor("363636", 255));
}

TEST_F(LoginSceneTest, RewardNamesAndCounts) {
    ASSERT_TRUE(content->writeTable("master_sub_item.json", {{{"ID", 1001}, {"NAME", "チケット"}, {"MAX", 99}}}));
    struct Case {
        int type, id, num;
        const char* name;
        const char* count;
    } cases[] = {
        {0, 1, 12000, "コイン", "12,000枚"}, {2, 1003, 1, "カード3", ""},  {2, 1003, 2, "カード3", "2人"},
        {1, 1001, 3, "チケット", "3個"},     {0, 2, 50, "ダイヤ", "50個"}, {3, 6, 20, "フレンドPt", "20pt"},
        {0, 7, 5, "ストーリーPt", "5pt"},    {0, 9, 5, "", ""},
    };
    for (const Case& c : cases) {
        LoginScene::RewardText text = LoginScene::rewardText(c.type, c.id, c.num);
        EXPECT_EQ(text.name, c.name) << c.type << "/" << c.id;
        EXPECT_EQ(text.count, c.count) << c.type << "/" << c.id;
    }
}

TEST_F(LoginSceneTest, TapAtTheEndSendsTheLoginReportAndTheEventRecordPicksTheNextScene) {
    setResult(2, 15, true);
    LoginScene* scene = enterLogin();
    tap(568, 320);
    EXPECT_EQ(apiRequests("/user/login/"), 0u);  // the tap that ends the voices sends nothing
    ASSERT_TRUE(runUntil([&] { return scene->bonusStep == 999; }, 10.0));
    DataUser::getInstance()->loginEventResult = {{"DAY", 0}, {"START_ID", 0}};
    tap(568, 320);
    ASSERT_TRUE(waitRequests("/api/v1/user/login/"));
    EXPECT_EQ(runningName(), "Top");

    struct Case {
        Record result;
        const char* scene;
    } cases[] = {
        {{}, "Top"},
        {{{"DAY", 2}, {"START_ID", 0}}, "LoginEventScene"},
        {{{"DAY", 0}, {"START_ID", 7}}, "LoginEventScene"},
    };
    for (const Case& c : cases) {
        LoginScene* again = enter(LoginScene::create());
        DataUser::getInstance()->loginEventResult = c.result;
        again->eventFromView("onPostLoginInfoComplete", nullptr);
        again->eventFromView("onEndStory", nullptr);
        step(1);
        EXPECT_EQ(runningName(), c.scene);
    }
}

TEST_F(LoginSceneTest, LeaderCardSlidesInFromTheLeft) {
    setResult(1, 1, false);
    LoginScene* scene = enter(LoginScene::create());
    engine::Node* card = nullptr;
    for (engine::Node* child : scene->getChildren())
        if (child->getScale() == 0.825f) card = child;
    ASSERT_NE(card, nullptr);  // the new player's first team has a leader
    EXPECT_EQ(card->getLocalZOrder(), 3);
    EXPECT_LT(card->getPositionX(), 240 - 1136 + 1136.0f / 6);  // at most a frame or two of its 0.2 s
    EXPECT_FLOAT_EQ(card->getPositionY(), 272);
    stepSeconds(0.25);
    EXPECT_EQ(card->getPosition(), Vec2(240, 272));
}

TEST_F(LoginSceneTest, KeptTablesOfTheClass) {
    const int em[] = {5, 2, 5, 20, 2, 24, 1, 2, 20, 5, 2, 5, 7, 2, 5, 1};
    const int motion[] = {10, 7, 5, 12, 5, 13, 5, 2, 5, 10, 7, 5, 12, 5, 14, 1};
    for (int id = 2; id <= 17; ++id) {
        EXPECT_EQ(LoginScene::getEmId(id), em[id - 2]) << id;
        EXPECT_EQ(LoginScene::getMotionId(id), motion[id - 2]) << id;
    }
    for (int id : {0, 1, 18, -3}) {
        EXPECT_EQ(LoginScene::getEmId(id), 2);
        EXPECT_EQ(LoginScene::getMotionId(id), 2);
    }
    EXPECT_EQ(LoginScene::getBgId(11), 39);
    EXPECT_EQ(LoginScene::getBgId(17), 45);
    EXPECT_EQ(LoginScene::getBgId(10), 38);
    EXPECT_EQ(LoginScene::getBgId(18), 38);
}

}  // namespace
