// The monthly reward page: its address by kind from the top panel's bonus button, the link rule of
// its web view, and its close (once, then the scene removes the layer).
#include <gtest/gtest.h>

#include "app/AppPlatform.h"
#include "app/BuildConfig.h"
#include "platform/WebView.h"
#include "scenes/ranking/GameRankingScene.h"
#include "scenes/ranking/NodeRankingBanner.h"
#include "scenes/ranking/NodeRankingInfo.h"
#include "scenes/ranking/weekly/WeeklyFixture.h"

using namespace weeklytest;

namespace {

// Opens the reward page through the top panel's bonus button, so the ranking id in the carousel
// decides which page appears. The page is hosted in a layer of the scene, and tests find it by
// tags after a few frames. Its web view asks the panel about each tapped link, and closing plays a
// short animation before the scene drops the layer.
class BonusPageTest : public WeeklySceneTest {
protected:
    // Looks in two steps, the bonus layer on the scene and then the panel hosted in it. Null means
    // that no layer is open or that it holds another kind of panel.
    NodeRankingInfo* page() const {
        engine::Node* layer = scene->getChildByTag(OverlayTag::kBonus);
        return layer ? dynamic_cast<NodeRankingInfo*>(layer->getChildByTag(OverlayTag::kHostedPanel)) : nullptr;
    }
    // The bonus button with the entry of the ranking id centred.
    NodeRankingInfo* openFor(int rankingId) {
        // With a single row, every carousel entry has this id, so the centred entry needs no
        // turning.
        writeRankings({rankingId});
        enterScene();
        banner()->eventFromView("onBonusInfoBtn", nullptr);
        step(2);
        return page();
    }
};

TEST_F(BonusPageTest, TheKindOfTheCentredRankingChoosesThePage) {
    const std::string news = buildconfig::kNewsHost;
    NodeRankingInfo* monthly = openFor(2);
    ASSERT_NE(monthly, nullptr);
    EXPECT_EQ(monthly->pageKind, 1);
    EXPECT_EQ(monthly->currentUrl, news + "/wuq-news/wuq_ios/idol_reward_monthly.html");
    ASSERT_NE(monthly->webView, nullptr);
    EXPECT_EQ(monthly->webView->getLoadedURL(), monthly->currentUrl);
    EXPECT_EQ(monthly->webView->getContentSize(), engine::Size(900, 420));
    EXPECT_EQ(monthly->webView->getAnchorPoint(), engine::Vec2(0.5f, 0.0f));
    // The anchor is the middle of the bottom edge, so the 900 by 420 view spans x 118 to 1018 and
    // y 80 to 500.
    EXPECT_EQ(monthly->webView->getPosition(), engine::Vec2(1136 / 2, 80));

    NodeRankingInfo* groups = openFor(3);
    ASSERT_NE(groups, nullptr);
    EXPECT_EQ(groups->pageKind, 2);
    EXPECT_EQ(groups->currentUrl, news + "/wuq-news/wuq_ios/group_reward_monthly.html");

    // Ranking 1 has no reward page and the layer is not even created. Ranking 5 does open a panel,
    // of kind 3, but with an empty address.
    openFor(1);
    EXPECT_EQ(scene->getChildByTag(OverlayTag::kBonus), nullptr);
    NodeRankingInfo* other = openFor(5);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->pageKind, 3);
    EXPECT_EQ(other->currentUrl, "");
}

TEST_F(BonusPageTest, TheLinkRule) {
    NodeRankingInfo* panel = openFor(2);
    ASSERT_NE(panel, nullptr);
    const std::string current = panel->currentUrl;
    struct Case {
        std::string url;
        bool allowed;
        std::string loaded;  // the page shown afterwards; empty: the page stays
        std::string opened;  // handed to the system
    } cases[] = {
        {current, true, "", ""},
        {"q7://h/a", true, "http://h/a", ""},
        {"x q7://h", true, "http://h", ""},
        {"q7s://h", true, "https://h", ""},
        {"q7s://a q7://b", true, "http://b", ""},
        {"https://other", false, "", "https://other"},
        {"market://x", false, "", "market://x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // The cases share one panel, so the page loaded by one case is the starting page of the
        // next. A refused link must leave that page as it was.
        const std::string before = panel->webView->getLoadedURL();
        // Cleared before each tap, so the count of openURL calls below belongs to this case alone.
        app::Application::log().clear();
        EXPECT_EQ(panel->webView->tapLink(c.url), c.allowed);
        step(2);
        if (!c.loaded.empty()) {
            EXPECT_EQ(panel->currentUrl, c.loaded);
            EXPECT_EQ(panel->webView->getLoadedURL(), c.loaded);
            EXPECT_TRUE(panel->onShouldStartLoading(panel->webView, c.loaded));  // its reload passes
        } else {
            EXPECT_EQ(panel->webView->getLoadedURL(), c.url == current ? current : before);
        }
        const auto opened = app::Application::log().named("openURL");
        if (c.opened.empty()) {
            EXPECT_TRUE(opened.empty());
        } else {
            ASSERT_EQ(opened.size(), 1u);
            ASSERT_FALSE(opened[0].args.empty());
            EXPECT_EQ(opened[0].args[0].asString(), c.opened);
        }
    }
}

TEST_F(BonusPageTest, ClosingOnceSendsTheCloseAndTheSceneRemovesTheLayer) {
    NodeRankingInfo* panel = openFor(7);  // no page, and a close that still works
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->currentUrl, "");
    panel->onBack(nullptr);
    EXPECT_TRUE(panel->isAnimating);
    panel->onBack(nullptr);  // within the 0.2 s: ignored
    // 0.1 s is still within the 0.2 s close, so the layer must be there; the next 0.2 s brings the
    // total to 0.3 s and the layer must be gone.
    stepSeconds(0.1);
    EXPECT_NE(scene->getChildByTag(OverlayTag::kBonus), nullptr);
    stepSeconds(0.2);
    EXPECT_EQ(scene->getChildByTag(OverlayTag::kBonus), nullptr);
    // onBack was called twice, but the ignored call must stay silent too, so the sound is counted
    // once.
    int negatives = 0;
    for (const std::string& effect : playedEffects()) negatives += effect == "se_btn_negative";
    EXPECT_EQ(negatives, 1);
}

}  // namespace
