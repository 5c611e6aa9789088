// The shop on the development server: from the resting home, the column's shop button opens the
// diamond shop with the content's products; "openscene" opens the shop screen, whose banner opens
// the content's campaign. Neither sends the game server anything.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "DevServerFixture.h"
#include "app/AppDelegate.h"
#include "app/SceneRegistry.h"
#include "framework/Base.h"
#include "net/iap/TarnIap.h"
#include "platform/Menu.h"
#include "platform/ScriptConsole.h"
#include "platform/sdk/StorePlugin.h"
#include "support/GameServer.h"

using namespace devservertest;

namespace {

const std::string kBootScript =
    (std::filesystem::path(SEVENLANE_TEST_FIXTURES) / "../../tools/devserver/boot.script").lexically_normal().string();

class DevShopTest : public DevServerTest {
protected:
    static bool run(const std::string& commands, std::string& output) { return runCommands(commands, output); }
    static int countNamed(engine::Node* node, const std::string& name) {
        if (!node) return 0;
        int n = node->getName() == name ? 1 : 0;
        for (engine::Node* child : node->getChildren()) n += countNamed(child, name);
        return n;
    }
};

TEST_F(DevShopTest, TheHomesShopButtonOpensTheDiamondShop) {
    AppDelegate delegate;
    delegate.run();
    std::string output;
    ASSERT_TRUE(run(readFile(kBootScript), output)) << output;
    const size_t requestsBefore = server->logLines().size();
    {
        // The purchase-record service is not the development server's: a port nothing listens on.
        testsupport::GameServer gone;
        TarnIap::setBaseUrlForTesting(gone.baseUrl());
    }

    ASSERT_TRUE(run("tapnode Top/5008/1\n", output)) << output;
    Base* home = SceneRegistry::runningMainLayer();
    ASSERT_NE(home, nullptr);
    engine::Node* shop = home->getChildByTag(OverlayTag::kPurchase);
    ASSERT_NE(shop, nullptr);
    // The pages come once the purchase-record service's check has answered.
    EXPECT_TRUE(runUntil([shop] { return countNamed(shop, "onSelect") == 3; }, 20));  // the three products

    // A buy starts a store purchase, which stays pending; closing leaves the home as it was.
    ASSERT_TRUE(run("tapnode NodeCommonPurchase/onSelect/0\nwait 1\n", output)) << output;
    EXPECT_EQ(engine::StorePlugin::pendingPurchases(), std::vector<std::string>{"dev_dia60"});
    EXPECT_EQ(server->logLines().size(), requestsBefore);
    TarnIap::setBaseUrlForTesting("");
}

TEST_F(DevShopTest, OpensceneOpensTheShopScreenAndItsCampaign) {
    AppDelegate delegate;
    delegate.run();
    std::string output;
    ASSERT_TRUE(run(readFile(kBootScript), output)) << output;
    const size_t requestsBefore = server->logLines().size();

    ASSERT_TRUE(run("openscene GameShopTopScene\nwait 1\ntapnode NodeGameShopTop/onBanner/1\nwait 1\n", output))
        << output;
    Base* screen = SceneRegistry::runningMainLayer();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getName(), "GameShopTopScene");
    EXPECT_EQ(countNamed(screen, "NodeGameShopCampaign"), 1);
    EXPECT_EQ(countNamed(screen, "onBuy"), 2);  // the content's two packs
    EXPECT_EQ(server->logLines().size(), requestsBefore);

    EXPECT_FALSE(run("openscene NoSuchScene\n", output));
}

}  // namespace
