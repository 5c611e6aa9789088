/*
 * Builds the master-table rows and carries out the steps that the shop tests share. A test usually
 * makes rows, hands them to writeShop(), opens a purchase node, taps a button found by name,
 * answers the store and then reads the player's records or the recorded native calls. Tables must
 * be written before the node or screen that reads them is opened. Store answers and replies arrive
 * through background work, so settle() stands between an action and the checks on its result. The
 * record service's URL points to a closed port for the length of each test.
 */
#include "ShopFixture.h"

#include "app/AppData.h"
#include "app/SceneRegistry.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "framework/Base.h"
#include "net/iap/TarnIap.h"
#include "platform/ActivityBridge.h"
#include "platform/MainThread.h"
#include "platform/Menu.h"
#include "support/GameServer.h"
#include "support/Harness.h"

namespace shoptest {

// PRODUCT_ID is what the shop list and the campaign packs refer to, so it must be the same text in
// all three. The item type, ID and number describe the bonus that comes with the diamonds.
json product(const std::string& id, int price, int num, int itemType, int itemId, int itemNum) {
    return {{"PRODUCT_ID", id},     {"PRICE", price},   {"NUM", num},         {"ITEM_TYPE", itemType},
            {"ITEM_ID", itemId},    {"ITEM_NUM", itemNum}, {"TITLE", "特典"}, {"MESSAGE", "購入特典です"}};
}

// The start is fixed at 1 March 2024, 00:00, and the end alone varies: 2024, 4, 10, 0, 0 ends the
// banner at midnight as 10 April begins. The ID is also the campaign ID its packs carry.
json banner(int id, int packType, int limitHour, int endYear, int endMonth, int endDay, int endHour, int endMinute) {
    return {{"ID", id},           {"PACK_TYPE_ID", packType}, {"LIMIT_HOUR", limitHour}, {"IMAGE", "banner"},
            {"IMAGE_X", 568},     {"IMAGE_Y", 400},           {"START_YEAR", 2024},      {"START_MONTH", 3},
            {"START_DAY", 1},     {"START_HOUR", 0},          {"START_MINUTE", 0},       {"END_YEAR", endYear},
            {"END_MONTH", endMonth}, {"END_DAY", endDay},     {"END_HOUR", endHour},     {"END_MINUTE", endMinute}};
}

// The campaign ID joins the pack to its banner, and the sub-ID tells packs of one campaign apart
// and also names the picture, so sub-ID 2 uses "pack2".
json pack(int campaignId, int subId, const std::string& productId, int count, int purchaseType,
          const std::string& btn) {
    return {{"ID", campaignId},   {"SUB_ID", subId},          {"IMAGE", "pack" + std::to_string(subId)},
            {"BTN", btn},         {"BTN_X", 300.0},           {"BTN_Y", 200.0},
            {"PRODUCT_ID", productId}, {"PURCHASE_ COUNT", count}, {"PURCHASE_TYPE", purchaseType},
            {"CONFIRM", "日曜日に購入すると\n翌日から再度購入できます"}};
}

void ShopTest::SetUp() {
    PlayerFrameTest::SetUp();
    {
        // A port nothing listens on: the record service's check gets no answer (switch mode 0).
        testsupport::GameServer gone;
        // The address is copied out while the server lives; the port closes when the block ends,
        // which is why the server has a scope of its own.
        closedUrl = gone.baseUrl();
    }
    TarnIap::setBaseUrlForTesting(closedUrl);
    // The tests count from these balances: 500 paid and 30 free diamonds. Changing them changes
    // the sums expected elsewhere.
    setUserInfo({{"USER_ID", "U-77"}, {"USER_CANDY", 500}, {"USER_FREE_CANDY", 30}});
    for (const char* picture : {"image/shop/btn_buy.png", "image/shop/btn_close.png", "image/shop/btn_campaign_buy.png",
                                "image/system/btn_ok.png", "image/system/btn_ok1.png", "image/system/btn_yes.png",
                                "image/system/btn_no.png"})
        writeButton(picture);
}

void ShopTest::TearDown() {
    // The URL is set on the class and not on an object, so without this it would reach into
    // whatever test runs next.
    TarnIap::setBaseUrlForTesting("");
    PlayerFrameTest::TearDown();
}

// Products may be left out of the listed IDs; they then exist for campaigns but have no row in the
// diamond list. A failed ASSERT leaves this helper alone and the calling test goes on, though it
// is marked as failed.
void ShopTest::writeShop(const json& products, const std::vector<std::string>& listed, const json& banners,
                         const json& packs) {
    json list = json::array();
    for (const std::string& id : listed) list.push_back({{"IMAGE", "item_" + id}, {"PRODUCT_ID", id}});
    ASSERT_TRUE(content->writeTable("master_jewel.json", products));
    ASSERT_TRUE(content->writeTable("master_jewel_shop.json", list));
    ASSERT_TRUE(content->writeTable("master_campaign_banner.json", banners));
    ASSERT_TRUE(content->writeTable("master_campaign_detail.json", packs));
    // Tables read earlier in the test may still be held in memory. Without this, a second
    // writeShop() in one test could go unnoticed.
    DataMaster::getInstance()->clearCache();
}

// dia60 and plain60 cost the same and give the same number of diamonds, so the bonus item is what
// sets them apart.
void ShopTest::writeDefaultShop() {
    writeShop(json::array({product("dia60", 120, 60, 1, 9, 1), product("dia120", 240, 120), product("plain60", 120, 60)}),
              {"dia60", "dia120", "plain60"});
}

// Returns null if the overlay is missing, is empty or holds something else first, so callers
// should check before using the result. The purchase node is the first child of the dimmed
// overlay, not the overlay itself.
NodeCommonPurchase* ShopTest::openShop() {
    layer->showPurchasePopup();
    engine::Node* dim = layer->getChildByTag(OverlayTag::kPurchase);
    if (!dim || dim->getChildren().empty()) return nullptr;
    auto* shop = dynamic_cast<NodeCommonPurchase*>(dim->getChildren().front());
    if (!shop) return nullptr;
    // The page is built on the replies: the frames (and the pinned clock the countdowns read)
    // do not wait for them.
    testsupport::runUntilOnFrames([shop] { return shop->pageLayer != nullptr; });
    step(10);
    return shop;
}

// The very low z-order puts the node behind everything else on the layer, the way a screen keeps
// its hidden one. The layer owns it, so the pointer is good as long as the node stays there.
NodeCommonPurchase* ShopTest::addAgent(int tag) {
    NodeCommonPurchase* agent = NodeCommonPurchase::createWithParent(layer);
    layer->addChild(agent, -999999, tag);
    return agent;
}

// Both counts must be zero together: work that has finished may still have its result queued for
// the main thread, and a queued result may start more work. The two frames then let nodes act on
// what arrived.
void ShopTest::settle() {
    runUntil([] { return engine::MainThread::workInFlight() == 0 && engine::MainThread::pendingCount() == 0; });
    step(2);
}

// Fails when no purchase is waiting for an answer, so a tap that did not reach the store shows up
// here.
void ShopTest::answer(engine::StorePlugin::Outcome outcome, const std::string& message) {
    ASSERT_TRUE(engine::StorePlugin::answerPurchase(outcome, message));
    settle();
}

std::vector<std::string> ShopTest::storePurchases() {
    std::vector<std::string> out;
    for (const auto& call : engine::StorePlugin::log().named("purchase")) out.push_back(call.args[0].asString());
    return out;
}

// Turns each payment report into one line of the command and its six arguments, joined by spaces,
// in call order. Other native calls are skipped.
std::vector<std::string> ShopTest::paymentReports() {
    std::vector<std::string> out;
    for (const auto& call : engine::ActivityBridge::calls()) {
        // The size test guards the reads of arguments 1 to 6 below, since calls with fewer
        // arguments go through the same log.
        if (call.method != "nativeLaunch" || call.args.size() < 7) continue;
        const std::string command = call.args[0].asString();
        if (command != "onPaymentPartytrack" && command != "onPayment") continue;
        std::string line = command;
        for (size_t i = 1; i < 7; ++i) line += " " + call.args[i].asString();
        out.push_back(line);
    }
    return out;
}

bool ShopTest::loadingShown() const { return layer->getChildByTag(OverlayTag::kLoading) != nullptr; }

engine::Node* ShopTest::messageBox(NodeCommonPurchase* node) {
    return node->getChildByTag(NodeCommonPurchase::kMessageBoxTag);
}

// Converts the node's middle to world coordinates, so parents' offsets and scales are taken into
// account. The touch then goes through the screen like a real one, and a node covered by a touch
// shield does not get it.
void ShopTest::tapNode(engine::Node* node) {
    ASSERT_NE(node, nullptr);
    const engine::Size size = node->getContentSize();
    const engine::Vec2 centre = node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    tap(centre.x, centre.y);
}

// The name belongs to the parent and the result is its child: "onBuy" with tag 1 gives the item
// tagged 1 under a node named onBuy. A negative tag takes the first child.
engine::Node* ShopTest::buttonNamed(engine::Node* root, const std::string& name, int tag) {
    if (!root) return nullptr;
    if (root->getName() == name) {
        for (engine::Node* item : root->getChildren())
            if (tag < 0 || item->getTag() == tag) return item;
    }
    // Also reached when a node has the right name but no child with the tag, so a list with one
    // menu per row is searched on until the matching row turns up.
    for (engine::Node* child : root->getChildren())
        if (engine::Node* found = buttonNamed(child, name, tag)) return found;
    return nullptr;
}

RecordList ShopTest::presents() { return du()->userPresent_get_yet(); }
RecordList ShopTest::purchaseRows() { return du()->userPurchase_get(); }
// Paid diamonds alone; the free ones are in USER_FREE_CANDY.
int ShopTest::storedCandy() { return records::intOf(du()->userInfo_get(), "USER_CANDY"); }

}  // namespace shoptest
