// NodeCommonPurchase: the store purchase. The start copies the product's master row into the
// stored purchase context and asks the store; every outcome closes the running scene's loading
// overlay; a success is granted only after the purchase-record service answered 0.
#include <cstdio>

#include "app/AppData.h"
#include "app/Manager.h"
#include "app/NativeLauncher.h"
#include "app/SceneRegistry.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "framework/Base.h"
#include "net/iap/TarnIap.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "scenes/shop/NodeCommonPurchase.h"

using namespace engine;
using records::intOf;
using records::textOf;

namespace {

constexpr int kUrTicketItemId = 9;

// Looked up anew on each use, because the running scene can change between the purchase request
// and its outcome. It can be null, and the two helpers below then do nothing, so a notice is
// dropped without a trace while the caller carries on.
Base* runningScene() { return SceneRegistry::runningMainLayer(); }

void closeRunningLoading() {
    if (Base* scene = runningScene()) scene->closeLoading();
}

void noticeOnScene(const Record& description) {
    if (Base* scene = runningScene()) scene->showPopup(description);
}

// With the default empty selector the box only informs; the grant passes the event name from
// closeEventOf here instead.
Record purchaseNotice(const std::string& message, const std::string& selector = "") {
    return {{"type", 28}, {"message", message}, {"positiveSelector", selector}, {"positiveBtnTitle", "OK"}};
}

// What the grant books: the stored context, or, for a reported product other than the stored one
// that has a master row, that row as campaign 0 and sub id 0.
struct GrantContext {
    DataUser::PurchaseGrant rows;
    int price = 0;
    int screenType = 0;
};

// The screen type always comes from the stored context, even when the rows come from the reported
// product, so the result still goes to the place where the last purchase was started. The stored
// row is used when the reported name is empty or equals the stored product; the master lookup is
// then skipped.
GrantContext grantContextFor(const std::string& reportedName) {
    GrantContext g;
    g.screenType = AppData::getInt("PURCHASE_SCR_TYPE");
    DataUser::PurchaseGrant& rows = g.rows;
    rows.productId = AppData::getString("PURCHASE_PRODUCT_ID");
    const Record reported = reportedName.empty() || reportedName == rows.productId
                                ? Record()
                                : DataMaster::getInstance()->getPurchaseDetail(reportedName);
    if (!reported.empty()) {
        rows.productId = reportedName;
        // NUM is the diamond count and ITEM_NUM the quantity of the extra item; the two are easily
        // swapped.
        rows.diamonds = intOf(reported, "NUM");
        g.price = intOf(reported, "PRICE");
        rows.itemType = intOf(reported, "ITEM_TYPE");
        rows.itemId = intOf(reported, "ITEM_ID");
        rows.itemNum = intOf(reported, "ITEM_NUM");
        rows.title = textOf(reported, "TITLE");
        rows.message = textOf(reported, "MESSAGE");
        return g;
    }
    rows.diamonds = AppData::getInt("PURCHASE_ITEM_NUM");
    g.price = AppData::getInt("PURCHASE_PRICE");
    rows.itemType = AppData::getInt("PURCHASE_SP_ITEM_TYPE");
    rows.itemId = AppData::getInt("PURCHASE_SP_ITEM_ID");
    rows.itemNum = AppData::getInt("PURCHASE_SP_ITEM_NUM");
    rows.title = AppData::getString("PURCHASE_SP_TITLE");
    rows.message = AppData::getString("PURCHASE_SP_MESSAGE");
    rows.campaignId = AppData::getInt("PURCHASE_CAMPAIN_ID");
    rows.subId = AppData::getInt("PURCHASE_SUB_ID");
    return g;
}

// The longer text needs a diamond product (screen type 0 or 1) with an extra item. For example 100
// diamonds with 2 of item 9 give "ダイヤ100個とUR確定チケット2枚の" and the line about the present box. Packs
// (types 2 and 3) and products without an item name the diamonds only.
std::string resultMessage(const GrantContext& g) {
    char text[512];
    const DataUser::PurchaseGrant& rows = g.rows;
    const bool diamondProduct = g.screenType == 0 || g.screenType == 1;
    if (diamondProduct && rows.itemId > 0 && rows.itemNum >= 1) {
        const char* name = rows.itemId == kUrTicketItemId ? "UR確定チケット" : "";
        const char* unit = rows.itemId == kUrTicketItemId ? "枚" : "";
        std::snprintf(text, sizeof text, "ダイヤ%d個と%s%d%sの\n購入が完了しました\n%sはプレゼントボックスに送られました",
                      rows.diamonds, name, rows.itemNum, unit, name);
    } else {
        std::snprintf(text, sizeof text, "ダイヤ%d個の\n購入が完了しました", rows.diamonds);
    }
    return text;
}

// The result box sends this event when it is confirmed. Types 2 and 3 share the default; a type
// outside 0 to 3 does not get here, as the grant returns before it builds the result.
const char* closeEventOf(int screenType) {
    switch (screenType) {
        case 0: return "onPurchaseCommonComplete";
        case 1: return "onShopPurchaseFinish";
        default: return "onCampaignPurchaseFinish";
    }
}

}  // namespace

// ===================================================================================== the start

void NodeCommonPurchase::onPurchase() {
    log_d("isPurchasing : %i", isPurchasing ? 1 : 0);
    // A second press while a purchase is open is ignored. The flag stays set across the store and
    // the record service, so each path that ends a purchase must call endPurchase, or this node
    // accepts no further one.
    if (isPurchasing) return;
    isPurchasing = true;
    // Counted before the checks below, so a start that is turned down for a missing master row or
    // for disabled payments counts too.
    ++purchases;
    const std::string product = AppData::getString("PURCHASE_PRODUCT_ID");
    const Record row = DataMaster::getInstance()->getPurchaseDetail(product);
    if (row.empty()) {
        // Nothing known to grant: never bought. The copies of an earlier purchase stay for the
        // home's recovery.
        noticeOnScene(purchaseNotice("購入が制限されています"));
        endPurchase();
        return;
    }
    // grantContextFor reads these keys back after the store's success, so a key changed here must
    // change there as well. NUM goes to PURCHASE_ITEM_NUM (diamonds), ITEM_NUM to
    // PURCHASE_SP_ITEM_NUM (extra item).
    AppData::setInt("PURCHASE_PRICE", intOf(row, "PRICE"));
    AppData::setInt("PURCHASE_ITEM_NUM", intOf(row, "NUM"));
    AppData::setInt("PURCHASE_SP_ITEM_TYPE", intOf(row, "ITEM_TYPE"));
    AppData::setInt("PURCHASE_SP_ITEM_ID", intOf(row, "ITEM_ID"));
    AppData::setInt("PURCHASE_SP_ITEM_NUM", intOf(row, "ITEM_NUM"));
    AppData::setString("PURCHASE_SP_TITLE", textOf(row, "TITLE"));
    AppData::setString("PURCHASE_SP_MESSAGE", textOf(row, "MESSAGE"));
    // A second copy of the product, screen type, campaign and sub id under SUB_ keys. The grant in
    // this class reads the PURCHASE_ keys, not these.
    AppData::setString("SUB_PURCHASE_PRODUCT_ID", product);
    AppData::setInt("SUB_PURCHASE_SCR_TYPE", AppData::getInt("PURCHASE_SCR_TYPE"));
    AppData::setInt("SUB_PURCHASE_CAMPAIN_ID", AppData::getInt("PURCHASE_CAMPAIN_ID"));
    AppData::setInt("SUB_PURCHASE_SUB_ID", AppData::getInt("PURCHASE_SUB_ID"));

    if (!canMakePayments()) {
        noticeOnScene(purchaseNotice("購入が制限されています"));
        endPurchase();
        return;
    }
    // The overlay and the listener both come before the request: an outcome that arrived at once
    // would otherwise find no overlay to close, or reach another node.
    if (Base* scene = runningScene()) scene->showLoading(LoadingMode::kPurchase);
    // The node that asks hears the outcome, whichever node was made last.
    StorePlugin::setListener(this);
    StorePlugin::purchase(product);
}

// ===================================================================================== outcomes

void NodeCommonPurchase::onInitialized(bool ok) { log_d("onInitialized %d", ok ? 1 : 0); }

void NodeCommonPurchase::onSuccess(const StoreProduct& product) {
    log_d("onSuccess  %s", product.name.c_str());
    recordSuccess(product);
}

void NodeCommonPurchase::onRestored(const StoreProduct& product) {
    log_d("onSuccess  %s", product.name.c_str());
    recordSuccess(product);
}

// Grants nothing itself. The context is read when the store reports, and the purchase stays open
// until the service's answer ends it through onSuccessDo or onFailurePop.
void NodeCommonPurchase::recordSuccess(const StoreProduct& product) {
    const Record extra = {{"SCR_TYPE", AppData::getInt("PURCHASE_SCR_TYPE")},
                          {"CAMPAIN_ID", AppData::getInt("PURCHASE_CAMPAIN_ID")},
                          {"SUB_ID", AppData::getInt("PURCHASE_SUB_ID")}};
    const std::string userId = textOf(DataUser::getInstance()->userInfo_get(), "USER_ID");
    // The answer may come after the node left its scene: it is kept alive until then.
    RefPtr<NodeCommonPurchase> self(this);
    // The callback holds its own copy of the product, since the reference handed in by the store
    // may be gone when the answer comes.
    TarnIap::getInstance()->request(
        userId, extra, product,
        [self, product](TarnIap::ResultStatus status) {
            if (status == TarnIap::kResultGrant) return self->onSuccessDo(product);
            // Refused, or kept by the record client for the home to grant: the store is done with it.
            StorePlugin::consume(product.transactionId);
            self->onFailurePop(status == TarnIap::kResultRefused
                                   ? "購入に失敗しました。\n(コード:201)"
                                   : "サーバーでエラーが発生しました。\n後ほど再度処理をいたします。\n(コード:202)");
        },
        -1);
}

// Without a reported name the grant takes the stored context.
void NodeCommonPurchase::onSuccessDo() { onSuccessDo(StoreProduct()); }

void NodeCommonPurchase::onSuccessDo4Test() { onSuccessDo(); }

void NodeCommonPurchase::onSuccessDo(const StoreProduct& reported) {
    // Holds the node until the last line, which still writes a member, even if closing the overlay
    // or showing a box releases it elsewhere.
    RefPtr<NodeCommonPurchase> keep(this);
    closeRunningLoading();
    const GrantContext g = grantContextFor(reported.name);
    const bool known = g.screenType >= 0 && g.screenType <= 3;
    Base* scene = runningScene();

    DataUser::PurchaseGrant rows = g.rows;
    rows.book = known;
    {
        userdb::Batch batch;
        const bool written = DataUser::getInstance()->grantPurchaseRows(rows, static_cast<int>(Clock::now()));
        if (!written) engine::log("purchase grant: a write of %s was refused", rows.productId.c_str());
        const bool stored = scene ? scene->commitOrShowSaveFailed(batch, "purchase grant") : batch.commit();
        if (!written || !stored) {
            // Paid but not granted: the store keeps it unconsumed for the home's recovery.
            if (stored && scene) {
                DataUser::getInstance()->setUserStatus();
                scene->showSaveFailedPopup();
            }
            endPurchase();
            return;
        }
    }
    // Comes after the batch has been stored. Consumed earlier, a purchase whose grant then failed
    // could no longer be recovered from the store.
    StorePlugin::consume(reported.transactionId);
    // Both payment reports carry the product and its price in yen. They follow the early return
    // above, so a grant that was not stored is not reported.
    for (const char* report : {"onPaymentPartytrack", "onPayment"})
        NativeLauncher::nativeLaunch(report, rows.productId.c_str(), "JPY", "", g.price, 1, 0);

    // A stored type of 7, for instance, has no result box and shows "(コード:200[7])" on the scene
    // instead.
    if (!known) {
        char text[128];
        std::snprintf(text, sizeof text, "購入に失敗しました。\n(コード:200[%d])", g.screenType);
        noticeOnScene(purchaseNotice(text));
        endPurchase();
        return;
    }
    const Record result = purchaseNotice(resultMessage(g), closeEventOf(g.screenType));
    // A node that has left its scene cannot show its own box, so the running scene shows it
    // whatever the screen type.
    if (startedOnAgent(g.screenType) || !isRunning())
        noticeOnScene(result);
    else
        showPopup(result);
    endPurchase();
}

// No record request is made here, and the stored context is left as it is. The box follows the
// same choice of place as the grant's result.
void NodeCommonPurchase::onFailure(const StoreProduct& product, const std::string& message) {
    log_d("onFailure  %s   %s", product.name.c_str(), message.c_str());
    closeRunningLoading();
    const Record box = {{"type", 44}, {"positiveSelector", "onGotoTop"}};
    if (startedOnAgent(AppData::getInt("PURCHASE_SCR_TYPE")) || !isRunning())
        noticeOnScene(box);
    else
        showPopup(box);
    endPurchase();
}

void NodeCommonPurchase::onCanceled(const StoreProduct& product) {
    log_d("onCanceled  %s ", product.name.c_str());
    onCancelPop("購入をキャンセルしました。");
}

void NodeCommonPurchase::onProductRequestSuccess(const std::vector<StoreProduct>&) {}

void NodeCommonPurchase::onProductRequestFailure(const std::string&) {
    onFailurePop("購入に失敗しました。\n(コード:204)");
}

void NodeCommonPurchase::onRestoreComplete(bool, const std::string&) {}

// Unlike onFailure, this puts the box on the running scene for every screen type. It also ends the
// purchase, so callers need not do so; without a scene only that last step has an effect.
void NodeCommonPurchase::onFailurePop(const std::string& message) {
    closeRunningLoading();
    noticeOnScene({{"type", 0}, {"title", "購入失敗"}, {"message", message}, {"positiveSelector", ""},
                   {"positiveBtnTitle", "OK"}});
    endPurchase();
}

void NodeCommonPurchase::onCancelPop(const std::string& message) {
    closeRunningLoading();
    noticeOnScene({{"type", 0}, {"title", "キャンセル"}, {"message", message}, {"positiveSelector", ""},
                   {"positiveBtnTitle", "OK"}});
    endPurchase();
}
