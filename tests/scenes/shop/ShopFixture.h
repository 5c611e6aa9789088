// The shop over a real player: the frame over a new player's encrypted database, the shop tables
// written through the content writer, the purchase-record service on a closed loopback port (it
// answers no check, so purchases are answered 0 at once) and the store's recorder.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "data/Record.h"
#include "platform/sdk/StorePlugin.h"
#include "scenes/shop/NodeCommonPurchase.h"
#include "support/PlayerFrameFixture.h"

namespace shoptest {

using nlohmann::json;

// A "master_jewel.json" row.
json product(const std::string& id, int price, int num, int itemType = 0, int itemId = 0, int itemNum = 0);
// A "master_campaign_banner.json" row open from 2024-03-01 00:00 to the given end (local time).
json banner(int id, int packType, int limitHour, int endYear, int endMonth, int endDay, int endHour, int endMinute);
// A "master_campaign_detail.json" row.
json pack(int campaignId, int subId, const std::string& productId, int count, int purchaseType = 0,
          const std::string& btn = "");

class ShopTest : public testsupport::PlayerFrameTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The shop tables: the products, the list of the diamond page, the banners and the packs.
    void writeShop(const json& products, const std::vector<std::string>& listed, const json& banners = json::array(),
                   const json& packs = json::array());
    // The default tables: "dia60" (120 yen, 60 diamonds, one UR ticket), "dia120" (240, 120, none)
    // and "plain60" (120, 60, none), all three listed.
    void writeDefaultShop();

    // The shop pop-up on the recording scene, once its check has answered and its page is built.
    NodeCommonPurchase* openShop();
    // A hidden agent on the recording scene under the tag, entered (its check not yet answered).
    NodeCommonPurchase* addAgent(int tag);
    // Frames until the agent's check has answered.
    void settle();

    // Answers the oldest store purchase and runs the frames that deliver it.
    void answer(engine::StorePlugin::Outcome outcome, const std::string& message = "");
    // The store purchases asked for, in order.
    static std::vector<std::string> storePurchases();
    // The analytics reports with their arguments ("onPayment dia60 JPY  120 1 0").
    static std::vector<std::string> paymentReports();

    bool loadingShown() const;
    // The own message box of the node (tag 99999999) and its label texts.
    static engine::Node* messageBox(NodeCommonPurchase* node);
    // Taps the centre of the node through the engine's touch dispatch.
    void tapNode(engine::Node* node);
    // The first menu under root named so whose item has the tag (null when none).
    static engine::Node* buttonNamed(engine::Node* root, const std::string& name, int tag = -1);

    RecordList presents();
    RecordList purchaseRows();
    int storedCandy();

    std::string closedUrl;
};

}  // namespace shoptest
