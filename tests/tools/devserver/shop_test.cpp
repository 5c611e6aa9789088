// The shop on the development server: from the resting home, the column's shop button opens the
// diamond shop with the content's products, and the shop sends the game server nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "DevServerFixture.h"
#include "app/AppDelegate.h"
#include "app/SceneRegistry.h"
#include "framework/Base.h"
#include "platform/Menu.h"
#include "platform/ScriptConsole.h"
#include "platform/sdk/StorePlugin.h"

using namespace devservertest;

namespace {

const std::string kBootScript =
    (std::filesystem::path(SEVENLANE_TEST_FIXTURES) / "../../tools/devserver/boot.script").lexically_normal().string();

class DevShopTest : public DevServerTest {
protected:
    // Runs the commands in this process; answers whether they ended without an error.
    static bool run(const std::string& commands, std::string& output) {
        std::ostringstream out;
        engine::ScriptConsole console(out);
        std::istringstream script(commands);
        console.run(script);
        output += out.str();
        return !console.failed();
    }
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

    ASSERT_TRUE(run("tapnode Top/5008/1\nwait 1\n", output)) << output;
    Base* home = SceneRegistry::runningMainLayer();
    ASSERT_NE(home, nullptr);
    engine::Node* shop = home->getChildByTag(OverlayTag::kPurchase);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(countNamed(shop, "onSelect"), 3);  // the content's three products

    // A buy starts a store purchase, which stays pending; closing leaves the home as it was.
    ASSERT_TRUE(run("tapnode NodeCommonPurchase/onSelect/0\nwait 1\n", output)) << output;
    EXPECT_EQ(engine::StorePlugin::pendingPurchases(), std::vector<std::string>{"dev_dia60"});
    EXPECT_EQ(server->logLines().size(), requestsBefore);
}

}  // namespace
