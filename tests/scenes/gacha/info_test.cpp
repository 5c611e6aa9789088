// The web information pop-ups: the family's pages and sizes, the link rule their web view
// follows, and the close that tells the owner and leaves, safe while the owner removes the layer
// that holds it; and the gacha top's information entries.
#include <gtest/gtest.h>

#include "GachaFixture.h"
#include "app/AppPlatform.h"
#include "app/Manager.h"
#include "data/user/DataUser.h"
#include "platform/Sprite.h"
#include "platform/WebView.h"
#include "scenes/gacha/NodeGameGachaIntroduction.h"
#include "scenes/gacha/WebInfoPopup.h"

namespace gachatest {
namespace {

class InfoTest : public GachaSceneTest {
protected:
    template <class T>
    T* host(T* popup) {
        engine::LayerColor* dim = layer->addDimmedLayer(GameGachaTopScene::kInfoLayerTag, 170);
        dim->addChild(popup, 0, 1);
        step(1);
        return popup;
    }
    static std::vector<std::string> openedUrls() {
        std::vector<std::string> out;
        for (const auto& call : app::Application::log().named("openURL")) out.push_back(call.args[0].asString());
        return out;
    }
};

TEST_F(InfoTest, TheFamilyLoadsItsPageInItsFrame) {
    struct Case {
        const char* name;
        WebInfoPopup* popup;
        std::string url;
        float height;
        const char* frame;
    } cases[] = {
        {"gacha 12", NodeGameGachaInfo::createWithParent(layer, 12), Manager::getEnvStaticUrl("/cardinfo12.html"), 425,
         "image/gacha/frame_cardinfo.png"},
        {"friend", NodeGameGachaFriendInfo::createWithParent(layer, 12), Manager::getEnvStaticUrl("/cardinfo2.html"), 425,
         "image/gacha/frame_cardinfo.png"},
        {"exchange", NodeGameExchangeInfo::createWithParent(layer), Manager::getEnvStaticUrl("/news_exchange.html"), 475,
         "image/exchange/popup_exchange_news.png"},
    };
    // Held until each is hosted (they are autoreleased).
    std::vector<engine::RefPtr<WebInfoPopup>> held;
    for (const Case& c : cases) held.emplace_back(c.popup);
    EXPECT_EQ(cases[0].url, server.url("/web") + "/cardinfo12.html");
    // The gacha page builds when it enters; the other two at creation.
    EXPECT_EQ(cases[0].popup->webView, nullptr);
    EXPECT_NE(cases[1].popup->webView, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host(c.popup);
        ASSERT_NE(c.popup->webView, nullptr);
        EXPECT_EQ(c.popup->pageUrl, c.url);
        EXPECT_EQ(c.popup->webView->getLoadedURL(), c.url);
        EXPECT_EQ(c.popup->webView->getContentSize(), engine::Size(900, c.height));
        EXPECT_EQ(c.popup->webView->getPosition(), engine::Vec2(568, 80));
        EXPECT_EQ(c.popup->frameSprite->getResourceName(), c.frame);
    }
}

TEST_F(InfoTest, LinkRule) {
    NodeGameGachaInfo* info = host(NodeGameGachaInfo::createWithParent(layer, 12));
    engine::ui::WebView* view = info->webView;
    const std::string page = info->pageUrl;
    struct Case {
        const char* url;
        bool followed;
        const char* loads;  // the page then shown ("" for the same page)
    } cases[] = {
        {"q7://h/p", true, "http://h/p"},
        {"http://h/p", true, "http://h/p"},  // the page loaded last is followed
        {"x?q7s://h/p", true, "https://h/p"},
        {"abc q7://x/q7://y", true, "http://x/http://y"},
        {"https://other/", false, ""},
    };
    std::string shown = page;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const size_t opened = openedUrls().size();
        EXPECT_EQ(view->tapLink(c.url), c.followed);
        step(2);
        if (std::string(c.loads).empty()) {
            EXPECT_EQ(openedUrls().size(), opened + 1);
            EXPECT_EQ(openedUrls().back(), c.url);
        } else {
            shown = c.loads;
            EXPECT_EQ(openedUrls().size(), opened);
        }
        EXPECT_EQ(view->getLoadedURL(), shown);
    }
    EXPECT_EQ(info->pageUrl, "http://x/http://y") << "the last rewritten link";
    // The pop-up's own page is followed.
    info->pageUrl = page;
    EXPECT_TRUE(view->tapLink(page));
}

TEST_F(InfoTest, CloseTellsTheOwnerAfterTheSlideAndLeavesEvenWhenTheOwnerDropsItsLayer) {
    NodeGameGachaInfo* info = host(NodeGameGachaInfo::createWithParent(layer, 12));
    engine::RefPtr<NodeGameGachaInfo> watch(info);
    // The owner removes the layer that holds the pop-up while it handles the close event.
    layer->onEvent = [this](const std::string& event) {
        if (event == "onCloseGachaInfo") layer->removeOverlay(GameGachaTopScene::kInfoLayerTag);
    };
    info->onBack(nullptr);
    info->onBack(nullptr);
    EXPECT_EQ(playedEffects(), std::vector<std::string>{"se_btn_negative"}) << "the second press is ignored";
    step(6);
    EXPECT_TRUE(layer->events.empty()) << "not before 0.2 s";
    stepSeconds(0.2);
    EXPECT_EQ(layer->events, std::vector<std::string>{"onCloseGachaInfo"});
    EXPECT_EQ(info->getParent(), nullptr);
    EXPECT_EQ(layer->getChildByTag(GameGachaTopScene::kInfoLayerTag), nullptr);
}

TEST_F(InfoTest, TopOpensThePageOfTheShownTabAndClosesIt) {
    writeStandardGachas();
    GameGachaTopScene* top = openTop();
    top->onTab(top->tabLayers[0]->getChildByTag(GameGachaTopScene::kStripTag)->getChildByTag(1));
    top->eventFromView("onShowGachaInfo", nullptr);
    engine::Node* dim = top->getChildByTag(GameGachaTopScene::kInfoLayerTag);
    ASSERT_NE(dim, nullptr);
    auto* info = dynamic_cast<NodeGameGachaInfo*>(dim->getChildByTag(1));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->gachaId, kFriend);
    step(1);
    EXPECT_EQ(info->webView->getLoadedURL(), Manager::getEnvStaticUrl("/cardinfo2.html"));

    info->onBack(nullptr);
    stepSeconds(0.3);
    EXPECT_EQ(top->getChildByTag(GameGachaTopScene::kInfoLayerTag), nullptr);

    // With no tab at all nothing opens.
    writeGachas(json::array());
    top = openTop();
    top->eventFromView("onShowGachaInfo", nullptr);
    EXPECT_EQ(top->getChildByTag(GameGachaTopScene::kInfoLayerTag), nullptr);
}

}  // namespace
}  // namespace gachatest
