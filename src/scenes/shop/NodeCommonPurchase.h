// NodeCommonPurchase: the diamond shop. Shown by Base::showPurchasePopup as a full-screen pop-up
// with four pages chosen from a tab column (diamonds, special campaign, beginner packs, item
// packs), it also serves hidden (z -999999, tag 99999964 or 99999965) as the purchase agent of the
// shop pages, which start purchases on it through Base::showShopPurchasePopup and
// Base::showCampaignPurchasePopup.
//
// A purchase: onPurchase copies the product's "master_jewel.json" row into the stored purchase
// context and asks the store; the store's outcome comes back to the node that asked (it makes
// itself the store's listener then); a success is recorded with the purchase-record service
// (TarnIap::request) and only its answer 0 grants: present, purchase row, currency log and
// balance in one batch, then the result box. A grant whose batch does not commit shows the
// save-failure notice and leaves the store purchase unconsumed, so the home's purchase recovery
// grants it at the next visit.
//
// Screen types of the context ("PURCHASE_SCR_TYPE"): 0 a diamond product and 2 a pack bought in
// the pop-up (result in the node's own message box), 1 a diamond product and 3 a pack bought on a
// hidden agent (result, and a store failure, on the running scene's pop-up).
#pragma once

#include <string>

#include "app/StoreHandler.h"
#include "data/Record.h"
#include "framework/BaseNode.h"
#include "framework/PurchasePanel.h"
#include "platform/sdk/StorePlugin.h"

namespace engine {
class Label;
class Layer;
}  // namespace engine

class NodeCommonPurchase : public BaseNode, public StoreHandler, public engine::StoreListener, public PurchasePanel {
public:
    // Tags of the node's own nodes.
    static constexpr int kMessageBoxTag = 99999999;
    static constexpr int kMessageButtonTag = 200;
    static constexpr int kListTag = 300;  // the scroll view of the page's list
    static constexpr int kMessageBoxPriority = -1039;

    // Resets the head of the purchase context ("" and three 0s).
    static NodeCommonPurchase* createWithParent(Base* owner);
    // Sets the head from "PRODUCT_ID", "SCR_TYPE", "CAMPAIGN_ID" and "SUB_ID".
    static NodeCommonPurchase* createWithParent(Base* owner, const Record& params);
    static NodeCommonPurchase* create();
    ~NodeCommonPurchase() override;

    bool init() override;
    void onEnter() override;
    void update(float dt) override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;
    void callBackFunc(int code) override;

    // Builds the frame and the stored page unless a purchase was started on the node before (the
    // screen type is 1 to 3), then keeps the balance label up to date every frame.
    void startNode();
    void initValues();
    void setUpUi();
    void refreshPage();
    void refreshMenu();
    // The page builders, also the tabs' handlers.
    void showBuyJewel(engine::Ref* sender);
    void showBuySpecial(engine::Ref* sender);
    void showBuyBeginer(engine::Ref* sender);
    void showBuyItemPack(engine::Ref* sender);
    void setUpList4Special(int campaignId);
    void setUpList4Beginer(int campaignId);
    void setUpList4ItemPack(int campaignId);

    // Buttons (the pressed item's tag is its row index).
    void onSelect(engine::Ref* sender);
    void onBuyCampaign(engine::Ref* sender);
    void onBuyCampaignConfirm(engine::Ref* sender);
    void onBuyCampaignFromIndex(int index);
    void onBack(engine::Ref* sender);
    void onHaveInfo(engine::Ref* sender);
    void onDmy(engine::Ref* sender);

    // The node's own message box (types 0, 3, 28, 44; any other only the dim layer), one at a time.
    void showPopup(Record description);
    void closePopup();
    // Developer hooks, bound to no control.
    void showOfferWall();
    void debugResetCampaignPurchase();

    // ---- the store purchase ----
    void onPurchase() override;
    void onInitialized(bool ok) override;
    void onSuccess(const engine::StoreProduct& product) override;
    void onFailure(const engine::StoreProduct& product, const std::string& message) override;
    void onCanceled(const engine::StoreProduct& product) override;
    void onRestored(const engine::StoreProduct& product) override;
    void onProductRequestSuccess(const std::vector<engine::StoreProduct>& products) override;
    void onProductRequestFailure(const std::string& message) override;
    void onRestoreComplete(bool ok, const std::string& message) override;
    // The grant of the stored context.
    void onSuccessDo();
    // The grant of a purchase the store reported (consumed once the grant is stored).
    void onSuccessDo(const engine::StoreProduct& reported);
    void onSuccessDo4Test();
    void onFailurePop(const std::string& message);
    void onCancelPop(const std::string& message);

    // ---- members ----
    int chosenSubId = 0;
    std::string chosenProductId;
    RecordList purchaseList;
    RecordList campaignDetailList;
    engine::Layer* pageLayer = nullptr;  // the content layer: everything that changes with the page
    engine::Label* balanceLabel = nullptr;
    int rememberedIndex = 0;
    bool isShowPopup = false;
    bool isPurchasing = false;
    RecordList bannerList;
    bool isPageBuilding = false;
    bool isFirstPage = true;
    // Purchases taken by onPurchase (past its one-at-a-time guard).
    int purchases = 0;

private:
    enum class PackPage { Special, Beginner, ItemPack };
    bool beginPage(int page);
    void endPage() { isPageBuilding = false; }
    void showCampaignPage(int page, PackPage kind);
    void setUpPackList(int campaignId, PackPage kind);
    // The first banner of the list of that page's kind (empty when none).
    Record bannerOf(PackPage kind) const;
    // In the live scene the owner plays the sounds of the diamond and close buttons.
    void playButtonSound(bool positive);
    // Records the success with the purchase-record service; its answer decides the grant.
    void recordSuccess(const engine::StoreProduct& product);
    // A purchase started on a hidden agent (screen type 1 or 3): its boxes go to the scene.
    static bool startedOnAgent(int screenType) { return screenType == 1 || screenType == 3; }
    void endPurchase() { isPurchasing = false; }
};
