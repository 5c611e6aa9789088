// The shop on the development server: from the resting home, the column's shop button opens the
// diamond shop with the content's products; "openscene" opens the shop screen, whose banner opens
// the content's campaign. Neither sends the game server anything.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "DevServerFixture.h"
#include "app/AppDelegate.h"
#include "app/BuildConfig.h"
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

// A run pointed at the development server (its address written loosely) checks and records its
// purchases there; a body the service cannot take is refused, never taken.
TEST_F(DevShopTest, ThePurchaseRecordServiceChecksAndRecordsOnTheServer) {
    TarnIap* iap = TarnIap::getInstance();
    iap->resetForTesting();
    ASSERT_TRUE(Manager::setLocalServer(" HTTP://127.0.0.1:" + std::to_string(server->port()) + "/ "));
    auto modes = std::make_shared<std::vector<TarnIap::SwitchMode>>();
    iap->setUp(buildconfig::kIapSecret, 0);
    iap->check([modes](TarnIap::SwitchMode mode) { modes->push_back(mode); });
    ASSERT_TRUE(runUntil([modes] { return !modes->empty(); }, 10));
    EXPECT_EQ(*modes, std::vector<TarnIap::SwitchMode>{TarnIap::kSwitchOn});
    auto results = std::make_shared<std::vector<TarnIap::ResultStatus>>();
    iap->request("200000001", {}, "tx-1", 0, "dev_dia60", "receipt",
                 [results](TarnIap::ResultStatus status) { results->push_back(status); }, -1);
    ASSERT_TRUE(runUntil([results] { return !results->empty(); }, 10));
    EXPECT_EQ(*results, std::vector<TarnIap::ResultStatus>{TarnIap::kResultGrant});
    EXPECT_FALSE(iap->checkErrorData());
    const auto lines = server->logLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "GET /iap/status.json"), 2);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "POST /iap/v1/check"), 2);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "POST /iap/v1/"), 1);

    const nlohmann::json check = {{"token", buildconfig::kIapSecret}, {"version", "1.0.2"}};
    nlohmann::json record = check;
    record.update({{"mode", 0}, {"type", 0}, {"uid", "200000001"}, {"pid", "dev_dia60"}, {"receipt", "cmVjZWlwdA=="}});
    auto statusOf = [this](const std::string& path, const std::string& body) {
        httplib::Client client("127.0.0.1", server->port());
        auto reply = client.Post(path, body, "application/json");
        if (!reply || reply->status != 200) return -1;
        return nlohmann::json::parse(reply->body, nullptr, false).value("status", -1);
    };
    EXPECT_EQ(statusOf("/iap/v1/check", check.dump()), 0);
    EXPECT_EQ(statusOf("/iap/v1/", record.dump()), 0);
    struct Broken {
        const char* member;
        nlohmann::json value;  // null: the member left out
    };
    const Broken broken[] = {
        {"token", nullptr}, {"token", "another-key"}, {"version", nullptr}, {"version", "1.0.1"},
        {"mode", "0"},      {"type", nullptr},        {"uid", ""},          {"pid", 7},
        {"receipt", "not base64!"},
    };
    for (const Broken& b : broken) {
        nlohmann::json body = record;
        if (b.value.is_null()) body.erase(b.member);
        else body[b.member] = b.value;
        EXPECT_EQ(statusOf("/iap/v1/", body.dump()), devserver::kPurchaseRecordRefused) << body.dump();
    }
    for (const std::string& body : {std::string("{"), std::string("[]"), nlohmann::json{{"token", "x"}, {"version", "1.0.2"}}.dump()})
        EXPECT_EQ(statusOf("/iap/v1/check", body), devserver::kPurchaseRecordRefused) << body;
    Manager::clearLocalServer();
    iap->resetForTesting();
}

}  // namespace
