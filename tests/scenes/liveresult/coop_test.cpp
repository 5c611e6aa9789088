// The coop battle panel of the gains page and the coop ending, where the star points expire.
#include <algorithm>

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "net/DataServer.h"
#include "platform/Menu.h"
#include "platform/Sprite.h"
#include "scenes/liveresult/LiveResultFixture.h"
#include "scenes/liveresult/NodeGameLiveResultLove.h"

using nlohmann::json;

namespace resulttest {
namespace {

constexpr const char* kStamp = "image/event/coop/icon_teamvs_get.png";

// Base data is ready before this SetUp adds its rows, so LiveResultTest::SetUp must run first: it
// creates the content folder and the player these lines write to.
class CoopPanelTest : public LiveResultTest {
protected:
    void SetUp() override {
        LiveResultTest::SetUp();
        ASSERT_TRUE(content->writeTable("master_coop_master.json",
                                        json::array({{{"ID", 31}, {"MIN_ENTRY_POINT", 1000}, {"PERSONAL_REWARD_ID", 5}}})));
        // Event 31 points at reward set 5, whose rows sit at 100, 200, 200 and 500 points. With
        // category 1 at 420 after adding 270, the player stood at 150 before the live: 100 was
        // already passed, both 200s are crossed now and 500 stays out of reach. Changing any of
        // these numbers changes the stamp counts expected below.
        json rewards = json::array();
        for (int point : {100, 200, 200, 500})
            rewards.push_back({{"ID", 5}, {"POINT", point}, {"TITLE", "R" + std::to_string(point)}, {"ITEM_TYPE", 1},
                               {"ITEM_ID", 1}, {"IMG", ""}});
        ASSERT_TRUE(content->writeTable("master_coop_personal_reward.json", rewards));
        // The tables above were written after the base fixture's last cache clear, so rows read
        // since then are dropped here.
        DataMaster::getInstance()->clearCache();
        DataUser* user = DataUser::getInstance();
        user->coopEventSentStatus = 1;
        user->coopEventId = 31;
        user->liveStarPoint = 25;
        setCategories(420, 270);
    }
    // Category 1's total after the live and the points it added; categories 2 and 3 fixed.
    static void setCategories(double total1, double added1) {
        DataServer::getInstance()->postCoopEventSendData = {
            {"category_score_1t", total1}, {"category_score_1", added1}, {"category_score_2t", 300.0},
            {"category_score_2", 30.0},    {"category_score_3t", 70.0}, {"category_score_3", 7.0}};
    }
    static std::vector<engine::Sprite*> stamps(engine::Node* root) {
        std::vector<engine::Sprite*> out;
        for (engine::Node* node : testsupport::spritesOf(root, kStamp)) out.push_back(static_cast<engine::Sprite*>(node));
        return out;
    }
    static size_t itemSounds() {
        size_t n = 0;
        for (const std::string& path : playedPaths()) n += path == Manager::soundPath("se_chara_item_get", 1, true);
        return n;
    }
};

TEST_F(CoopPanelTest, TheEntryTextTellsThePointsMissingUntilTheMinimumIsReached) {
    // The minimum is 1000: a total of 950 leaves 1000 - 950 = 50 to go, while exactly 1000 already
    // counts as reached.
    for (const auto& [total, text] : {std::pair<double, const char*>{950, "あと50Pt."}, {1000, "OK"}}) {
        setCategories(total, 100);
        NodeGameLiveResultGain* page = startOnGains();
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(hasText(page->frameReward, text)) << text;
        EXPECT_TRUE(hasText(page->frameReward, "(+100)"));
        EXPECT_TRUE(hasText(page->frameReward, "300"));
        EXPECT_TRUE(hasText(page->frameReward, "(+7)"));
        testsupport::resetEngine();
    }
}

TEST_F(CoopPanelTest, RewardsReachedBeforeAreStampedAtOnceAndThoseOfThisLiveOneAfterAnother) {
    // Started by hand instead of through startOnGains, whose 15 extra steps would shift the sound
    // times counted from here.
    ASSERT_TRUE(start());
    scene->eventFromView("gotoResultMission", nullptr);
    NodeGameLiveResultGain* page = scene->gainPage;
    ASSERT_NE(page, nullptr);
    std::vector<std::string> texts = textsUnder(page->frameReward);
    // The two rewards at 200 points share a single caption, while 100 and 500 have one each,
    // giving the sum of 2 on the next line.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "200Pt"), 1);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "100Pt") + std::count(texts.begin(), texts.end(), "500Pt"), 2);

    std::vector<engine::Sprite*> shown = stamps(page->frameReward);
    ASSERT_EQ(shown.size(), 3u);  // 100 at once, the two 200s waiting, none for 500
    EXPECT_TRUE(shown[0]->isVisible());
    EXPECT_EQ(shown[0]->getOpacity(), 200);
    EXPECT_FLOAT_EQ(shown[0]->getScale(), 0.8f);
    EXPECT_FALSE(shown[1]->isVisible());
    EXPECT_FALSE(shown[2]->isVisible());

    // A step is a sixtieth of a second, so this is 0.42 s. The first sound has to fall between
    // steps 25 and 35 and the second between 55 and 65, which puts the two waiting stamps about
    // half a second apart.
    step(25);
    EXPECT_EQ(itemSounds(), 0u);
    step(10);  // 0.58 s
    EXPECT_EQ(itemSounds(), 1u);
    step(20);  // 0.92 s
    EXPECT_EQ(itemSounds(), 1u);
    step(10);  // 1.08 s
    EXPECT_EQ(itemSounds(), 2u);
    stepSeconds(2.0);
    // Collected again because the earlier pointers may belong to stamps that have since been
    // removed.
    shown = stamps(page->frameReward);
    ASSERT_EQ(shown.size(), 3u);  // the animated stamps made way for still ones
    for (engine::Sprite* stamp : shown) {
        EXPECT_TRUE(stamp->isVisible());
        EXPECT_EQ(stamp->getOpacity(), 200);
        EXPECT_FLOAT_EQ(stamp->getScale(), 0.8f);
    }
}

TEST_F(CoopPanelTest, AtTheEndTheStarPointsExpireWithANoticeWhenTheBattleIsOver) {
    // Both statuses lose the points, but only 2 opens the notice. With 1 the page reaches its OK
    // button without a pop-up.
    for (int status : {1, 2}) {
        SCOPED_TRACE(status);
        DataUser* user = DataUser::getInstance();
        user->coopEventSentStatus = status;
        // Refilled in each round, since the round before ended with the points at 0.
        user->liveStarPoint = 25;
        NodeGameLiveResultGain* page = startOnGains();
        ASSERT_TRUE(runGainsToEnd());
        EXPECT_EQ(user->liveStarPoint, 0);
        ASSERT_NE(page->okMenu, nullptr);
        if (status == 2) {
            const Record shown = popup();
            EXPECT_EQ(records::textOf(shown, "title"), "ポイントの失効");
            EXPECT_EQ(records::textOf(shown, "message"), "バトル終了のためポイントは失効しました");
            EXPECT_EQ(records::textOf(shown, "positiveSelector"), "");
            EXPECT_EQ(records::textOf(shown, "positiveBtnTitle"), "");
            tapPopupButton(0);
        }
        EXPECT_FALSE(scene->isPopupOpen);
        tapOk();
        step(15);
        EXPECT_NE(scene->lovePage, nullptr);
        EXPECT_EQ(server.requestCount(), 0u);  // no idol list for the star points
        testsupport::resetEngine();
    }
}

}  // namespace
}  // namespace resulttest
