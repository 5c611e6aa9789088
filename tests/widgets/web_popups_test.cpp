// The web page pop-ups: the news pop-up's versions from the loopback "/web_ver.txt" (first page,
// NEW marks, versions stored as seen), its tabs and closing; the help and terms pop-ups; and the
// link rule every page pop-up shares.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "app/AppData.h"
#include "app/AppPlatform.h"
#include "app/Manager.h"
#include "framework/Base.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "platform/WebView.h"
#include "widgets/NodeCommonAgreement.h"
#include "widgets/NodeCommonHelp.h"
#include "widgets/NodeCommonInfo.h"

namespace {

using namespace widgettest;
using testsupport::ScriptedReply;

constexpr const char* kVersionList = "/web/web_ver.txt";

// Names the picture a tab button currently shows, which is how the tests tell a selected tab
// ("_on") from an unselected one ("_off"). A normal image that is not a sprite gives an empty
// string.
std::string pictureOf(engine::MenuItemImage* button) {
    auto* sprite = dynamic_cast<engine::Sprite*>(button->getNormalImage());
    return sprite ? sprite->getResourceName() : "";
}

// Collects the addresses handed to the system, oldest first. The application log keeps growing, so
// a test that compares the whole list over several links has to clear it in between.
std::vector<std::string> openedUrls() {
    std::vector<std::string> out;
    for (const auto& call : app::Application::log().named("openURL")) out.push_back(call.args.at(0).asString());
    return out;
}

// Drives the page pop-ups against scripted replies. For the news pop-up a test stores the seen
// versions, then openInfo() serves a version list, opens the panel and waits until its content is
// built. The marks, frames, loaded page and stored versions are then read straight from the panel
// and AppData.
class WebPopupsTest : public ServerWidgetTest {
protected:
    void SetUp() override {
        ServerWidgetTest::SetUp();
        writePackaged("image/another/btn_close.png", 60, 60);
        for (int i = 1; i <= 3; ++i)
            for (const char* state : {"on", "off"})
                writePackaged("image/another/txt_news" + std::to_string(i) + "_" + state + ".png", 200, 50);
        for (int i = 1; i <= 4; ++i)
            for (const char* state : {"on", "off"})
                writePackaged("image/another/txt_kiyaku" + std::to_string(i) + "_" + state + ".png", 180, 50);
        // The scene passes the version reply on to the open news pop-up, as its hosts do.
        layer->onEvent = [this](const std::string& event) {
            if (event == "onGetInfoWebVersionComplete")
                if (BaseNode* panel = layer->getHostedPanel(OverlayTag::kInfo)) panel->eventFromView(event, nullptr);
        };
    }

    // Opens the news pop-up and waits for its content.
    NodeCommonInfo* openInfo(const std::string& versions) {
        // The reply is set up before the pop-up opens, because opening it is what asks for the
        // version list.
        server.reply(kVersionList, ScriptedReply::text(versions));
        layer->showInfoPopup();
        auto* panel = dynamic_cast<NodeCommonInfo*>(layer->getHostedPanel(OverlayTag::kInfo));
        // A fatal assertion cannot be used in a function that returns a value. The failure is
        // recorded here and null is returned, so callers check the pointer with ASSERT_NE before
        // using it.
        EXPECT_NE(panel, nullptr);
        if (!panel) return nullptr;
        EXPECT_TRUE(runUntil([panel] { return panel->contentBuilt; }));
        step(1);  // the first page's load
        return panel;
    }
    // Sets the versions the player has already seen. A page is marked NEW when the served version
    // is above the stored one: stored 3 against served 3 gives no mark, stored 1 against served 4
    // does.
    void storeLocal(int news, int update, int sorry) {
        AppData::setInt("localNewsVersion", news);
        AppData::setInt("localUpdateVersion", update);
        AppData::setInt("localSorryVersion", sorry);
    }
    // The order is news, update, sorry, the same as the tabs and serverVersions.
    std::vector<bool> marks(NodeCommonInfo* panel) {
        std::vector<bool> out;
        for (auto* mark : panel->newMarks) out.push_back(mark->isVisible());
        return out;
    }
    std::vector<bool> frames(NodeCommonInfo* panel) {
        std::vector<bool> out;
        for (auto* frame : panel->frames) out.push_back(frame->isVisible());
        return out;
    }
    static std::string page(const char* path) { return Manager::getEnvStaticUrl(path); }
};

TEST_F(WebPopupsTest, EverythingSeenOpensNewsWithoutMarks) {
    storeLocal(3, 2, 1);
    NodeCommonInfo* panel = openInfo("news,3\nupdate,2\nsorry,1\n");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(marks(panel), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(frames(panel), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(panel->webView->getLoadedURL(), page("/news.html"));
    // The news page is showing, but no tab has been chosen yet.
    // FirstTabPressReloadsSilentlyASecondDoesNothing depends on this -1.
    EXPECT_EQ(panel->currentTab, -1);
    EXPECT_EQ(AppData::getInt("localNewsVersion"), 3);
    EXPECT_EQ(AppData::getInt("localUpdateVersion"), 2);
    EXPECT_EQ(AppData::getInt("localSorryVersion"), 1);
}

TEST_F(WebPopupsTest, OnlyTheApologyNewOpensItFirstWithTheNewsTabStillSelected) {
    storeLocal(3, 2, 1);
    // Only the third page moves up, from 1 to 4. The page, the frame and the mark follow it, while
    // the tab pictures keep showing the first tab as selected.
    NodeCommonInfo* panel = openInfo("news,3\nupdate,2\nsorry,4\n");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->webView->getLoadedURL(), page("/sorry.html"));
    EXPECT_EQ(frames(panel), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(marks(panel), (std::vector<bool>{false, false, true}));
    // The version is stored as soon as the content is built, with no tab press needed.
    EXPECT_EQ(AppData::getInt("localSorryVersion"), 4);
    EXPECT_EQ(pictureOf(panel->tabButtons[0]), "image/another/txt_news1_on.png");
    EXPECT_EQ(pictureOf(panel->tabButtons[1]), "image/another/txt_news2_off.png");
    EXPECT_EQ(pictureOf(panel->tabButtons[2]), "image/another/txt_news3_off.png");
}

TEST_F(WebPopupsTest, NewsAndUpdateNewAreBothSeenAtOnce) {
    storeLocal(1, 1, 1);
    // News goes from 1 to 2 and update from 1 to 5. News takes precedence as the first page, yet
    // both versions are stored, although the update page was never shown.
    NodeCommonInfo* panel = openInfo("news,2\nupdate,5\nsorry,1\n");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->webView->getLoadedURL(), page("/news.html"));
    EXPECT_EQ(marks(panel), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(AppData::getInt("localNewsVersion"), 2);
    EXPECT_EQ(AppData::getInt("localUpdateVersion"), 5);
    layer->closeInfoPopup();

    // The same list is served again, so the marks can only have gone because the first opening
    // stored 2 and 5.
    NodeCommonInfo* again = openInfo("news,2\nupdate,5\nsorry,1\n");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(marks(again), (std::vector<bool>{false, false, false}));
}

TEST_F(WebPopupsTest, UpdateNewWithoutNewsOpensTheUpdatePage) {
    storeLocal(1, 1, 1);
    // Update and apology are both new here, 2 against 1. The update page comes first, so the order
    // of precedence is news, update, sorry.
    NodeCommonInfo* panel = openInfo("news,1\nupdate,2\nsorry,2\n");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->webView->getLoadedURL(), page("/update.html"));
    EXPECT_EQ(frames(panel), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(marks(panel), (std::vector<bool>{false, true, true}));
}

TEST_F(WebPopupsTest, APageMissingFromTheListReadsZero) {
    storeLocal(0, 0, 0);
    // The two missing pages count as version 0, which is not above the stored 0 and so gives no
    // mark.
    NodeCommonInfo* panel = openInfo("news,1\n");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(marks(panel), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(panel->serverVersions[1], 0);
    EXPECT_EQ(panel->serverVersions[2], 0);
}

TEST_F(WebPopupsTest, TheContentWaitsForTheVersionsAndIsBuiltOnce) {
    // The delay leaves time to look at the panel before its versions arrive, when it must not have
    // a web view yet.
    server.reply(kVersionList, ScriptedReply::text("news,1\n").withDelay(200));
    layer->showInfoPopup();
    auto* panel = dynamic_cast<NodeCommonInfo*>(layer->getHostedPanel(OverlayTag::kInfo));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->webView, nullptr);
    ASSERT_TRUE(runUntil([panel] { return panel->contentBuilt; }));
    const size_t children = panel->contentLayer->getChildrenCount();
    // Repeats the event that built the content. If the panel built it again, the number of
    // children would grow.
    panel->eventFromView("onGetInfoWebVersionComplete", nullptr);
    EXPECT_EQ(panel->contentLayer->getChildrenCount(), children);
}

TEST_F(WebPopupsTest, FirstTabPressReloadsSilentlyASecondDoesNothing) {
    storeLocal(1, 1, 1);
    NodeCommonInfo* panel = openInfo("news,1\nupdate,1\nsorry,1\n");
    ASSERT_NE(panel, nullptr);
    // Opening the pop-up has already loaded a page, so the checks count from here instead of from
    // zero.
    const size_t loads = panel->webView->getNavigations().size();
    // currentTab is still -1, so pressing the first tab counts as a change and loads the news page
    // again, but without a sound. The press sets the current tab, which is why the same press
    // below does nothing.
    panel->onTab(panel->tabButtons[0]);
    step(1);
    EXPECT_EQ(panel->webView->getNavigations().size(), loads + 1);
    EXPECT_EQ(panel->webView->getLoadedURL(), page("/news.html"));
    EXPECT_EQ(soundCount("se_btn_positive"), 0);
    panel->onTab(panel->tabButtons[0]);
    step(1);
    EXPECT_EQ(panel->webView->getNavigations().size(), loads + 1);

    panel->onTab(panel->tabButtons[2]);
    step(1);
    EXPECT_EQ(soundCount("se_btn_positive"), 1);
    EXPECT_EQ(panel->webView->getLoadedURL(), page("/sorry.html"));
    EXPECT_EQ(frames(panel), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(pictureOf(panel->tabButtons[0]), "image/another/txt_news1_off.png");
    EXPECT_EQ(pictureOf(panel->tabButtons[2]), "image/another/txt_news3_on.png");
    EXPECT_EQ(marks(panel), (std::vector<bool>{false, false, false}));  // tabs leave the marks alone
}

TEST_F(WebPopupsTest, TwoQuickClosePressesCloseOnce) {
    NodeCommonInfo* panel = openInfo("news,1\n");
    ASSERT_NE(panel, nullptr);
    // This replaces the handler from SetUp, which can be spared because openInfo() has already
    // waited for the versions.
    layer->onEvent = [this](const std::string& event) {
        if (event == "onCloseInfo") layer->closeInfoPopup();
    };
    tap(1136 - 60, 640 - 40);
    // The second tap comes before the half second that lets the pop-up close. The single event and
    // single sound show that it was ignored.
    tap(1136 - 60, 640 - 40);
    stepSeconds(0.5);
    EXPECT_EQ(std::count(layer->events.begin(), layer->events.end(), "onCloseInfo"), 1);
    EXPECT_EQ(soundCount("se_btn_negative"), 1);
    EXPECT_EQ(layer->getChildByTag(OverlayTag::kInfo), nullptr);
}

TEST_F(WebPopupsTest, HelpShowsItsPageAndClosesWithItsEvent) {
    layer->showHelpPopup();
    auto* panel = dynamic_cast<NodeCommonHelp*>(layer->getHostedPanel(OverlayTag::kHelp));
    ASSERT_NE(panel, nullptr);
    // Without this extra reference the final getParent() call could reach a panel that has already
    // been freed.
    engine::RefPtr<NodeCommonHelp> keep(panel);  // it detaches itself
    step(1);
    EXPECT_EQ(panel->webView->getLoadedURL(), page("/help.html"));
    EXPECT_EQ(panel->webView->getContentSize().height, 450);
    panel->onBack(nullptr);
    panel->onBack(nullptr);
    stepSeconds(0.5);
    EXPECT_EQ(std::count(layer->events.begin(), layer->events.end(), "onCloseHelp"), 1);
    EXPECT_EQ(panel->getParent(), nullptr);
}

// ---- the link rule ----

struct LinkCase {
    const char* url;
    // What onShouldStartLoading() must return. It is true for the rewritten links as well, even
    // though the panel then loads a different address from the one it was asked about.
    bool answer;
    const char* newsLoads;  // "" for none; "BASE/" stands for getEnvStaticUrl("/")
    const char* helpLoads;
    bool opensOutside;
};

TEST_F(WebPopupsTest, LinkRuleTable) {
    const LinkCase cases[] = {
        {"abc q7://x/p", true, "http://x/p", "BASE/x/p", false},
        {"q7://a/q7://b", true, "http://a/http://b", "BASE/a/BASE/b", false},
        {"q7s://y", true, "https://y", "https://y", false},
        {"go q7s://y q7://z", true, "http://z", "BASE/z", false},
        {"https://other", false, "", "", true},
    };
    // Replaces all "BASE/" marks in a text that begins with one, so "BASE/a/BASE/b" receives the
    // base address twice. Other texts, the empty one included, come back unchanged.
    auto expand = [](std::string text) {
        const std::string base = Manager::getEnvStaticUrl("/");
        return text.rfind("BASE/", 0) == 0 ? Manager::strReplace(text, "BASE/", base) : text;
    };
    for (const LinkCase& c : cases) {
        for (bool help : {false, true}) {
            app::Application::log().clear();
            WebPagePopupPanel* panel = help ? static_cast<WebPagePopupPanel*>(NodeCommonHelp::createWithParent(layer))
                                            : NodeCommonAgreement::createWithParent(layer);
            layer->addChild(panel);
            step(1);
            // Remembered because a link that loads nothing must leave this page in place.
            const std::string shown = panel->webView->getLoadedURL();
            // The pop-up's own page has to be let through without being rewritten or opened
            // outside; the openedUrls() check below would also catch it if it were sent out.
            EXPECT_EQ(panel->onShouldStartLoading(panel->webView, panel->currentUrl), true);  // the page itself
            EXPECT_EQ(panel->onShouldStartLoading(panel->webView, c.url), c.answer) << c.url;
            // The new address is loaded with the next frame, so the web view is read only after
            // this step.
            step(1);
            const std::string loads = expand(help ? c.helpLoads : c.newsLoads);
            EXPECT_EQ(panel->webView->getLoadedURL(), loads.empty() ? shown : loads) << c.url << " help " << help;
            if (!loads.empty()) {
                // The rule recognises the pop-up's page by currentUrl, so this must move on
                // together with the page.
                EXPECT_EQ(panel->currentUrl, loads);
            }
            EXPECT_EQ(openedUrls(), c.opensOutside ? std::vector<std::string>{c.url} : std::vector<std::string>{});
            panel->removeFromParent();
        }
    }
}

// Checks that the web view really consults the panel: tapLink() gives back the rule's answer, and
// the effects match those of calling the rule directly.
TEST_F(WebPopupsTest, ALinkInThePageGoesThroughTheRule) {
    auto* panel = NodeCommonAgreement::createWithParent(layer);
    layer->addChild(panel);
    step(1);
    EXPECT_FALSE(panel->webView->tapLink("https://elsewhere"));
    EXPECT_EQ(openedUrls(), std::vector<std::string>{"https://elsewhere"});
    EXPECT_TRUE(panel->webView->tapLink("q7://inside/page"));
    step(1);
    EXPECT_EQ(panel->webView->getLoadedURL(), "http://inside/page");
}

// ---- the terms pop-up ----

TEST_F(WebPopupsTest, TermsOpenOnPageOneAndSwitchTabsOnce) {
    layer->showAgreementPopup();
    auto* panel = dynamic_cast<NodeCommonAgreement*>(layer->getHostedPanel(OverlayTag::kAgreement));
    ASSERT_NE(panel, nullptr);
    step(1);
    EXPECT_EQ(panel->webView->getLoadedURL(), page("/agree1.html"));
    // Unlike the news pop-up, the terms start with tab 0 as the current one, so pressing it first
    // neither loads the page nor plays a sound.
    EXPECT_EQ(panel->currentTab, 0);
    EXPECT_TRUE(panel->frames[0]->isVisible());
    EXPECT_FALSE(panel->frames[1]->isVisible());

    const size_t loads = panel->webView->getNavigations().size();
    panel->onTab(panel->tabButtons[0]);
    step(1);
    EXPECT_EQ(panel->webView->getNavigations().size(), loads);
    EXPECT_EQ(soundCount("se_btn_positive"), 0);

    panel->onTab(panel->tabButtons[2]);
    // The second press finds its tab already current, so the pair adds one load and one sound.
    panel->onTab(panel->tabButtons[2]);
    step(1);
    EXPECT_EQ(panel->webView->getNavigations().size(), loads + 1);
    EXPECT_EQ(panel->webView->getLoadedURL(), page("/agree3.html"));
    EXPECT_EQ(soundCount("se_btn_positive"), 1);
    EXPECT_EQ(pictureOf(panel->tabButtons[2]), "image/another/txt_kiyaku3_on.png");
    EXPECT_EQ(pictureOf(panel->tabButtons[0]), "image/another/txt_kiyaku1_off.png");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(panel->frames[i]->isVisible(), i == 2);

    panel->onBack(nullptr);
    stepSeconds(0.5);
    EXPECT_EQ(std::count(layer->events.begin(), layer->events.end(), "onCloseAgreement"), 1);
}

TEST_F(WebPopupsTest, TermsTabsStandAtFixedXOnAnyWidth) {
    for (float width : {1136.0f, 1386.0f}) {
        auto* panel = NodeCommonAgreement::createWithParent(layer);
        panel->visibleSize = engine::Size(width, 640);  // as on a wider screen
        // The creator has already built the content for the default size. It is taken out before
        // setUpUi() builds it again for the new width, so that two sets do not overlap.
        panel->contentLayer->removeFromParent();
        panel->setUpUi();
        std::vector<float> xs;
        for (auto* tab : panel->tabButtons) xs.push_back(tab->getParent()->getPositionX());
        // The tabs keep these x values at both widths, whereas the frame and the web view are
        // centred: at 568 for 1136 and at 693 for 1386. Exactly four entries also show that the
        // second build replaced the tab list instead of adding to it.
        EXPECT_EQ(xs, (std::vector<float>{198, 390, 580, 772})) << width;
        EXPECT_EQ(panel->tabButtons[0]->getParent()->getPositionY(), 640 - 96);
        EXPECT_EQ(panel->frames[0]->getPositionX(), width / 2);
        EXPECT_EQ(panel->webView->getPositionX(), width / 2);
    }
}

}  // namespace
