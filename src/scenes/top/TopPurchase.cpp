// Top: purchases paid but not granted (steps 110 to 130): the purchase records kept for a retry
// by the purchase-record client, and the store purchases never consumed; Top::purchaseDo grants
// one purchase.
#include <cmath>
#include <cstdio>

#include "app/AppData.h"
#include "app/Manager.h"
#include "app/NativeLauncher.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "net/iap/TarnIap.h"
#include "platform/Clock.h"
#include "platform/Director.h"
#include "platform/Json11.h"
#include "scenes/top/Top.h"

using records::intOf;
using records::textOf;

namespace {

const char* const kIapNextTry = "onPurchaseCommonCompleteFromIAPtoNextTry";
const char* const kIapNextStatus = "onPurchaseCommonCompleteFromIAPtoNextStatus";
const char* const kYetConsumeNextTry = "onPurchaseCommonCompleteFromYetConsumetoNextTry";
const char* const kYetConsumeNextStatus = "onPurchaseCommonCompleteFromYetConsumetoNextStatus";
constexpr int kUrTicketItemId = 9;

int nativeInt(const char* command) { return NativeLauncher::nativeLaunchInt(command, "", "", "", 0, 0, 0); }
void nativeCommand(const char* command) { NativeLauncher::nativeLaunch(command, "", "", "", 0, 0, 0); }

// The purchase's shop screen, campaign and sub id: those of the last purchase started in the
// shop when it is the same product, else 0.
Record extraFor(const std::string& productId) {
    const bool same = AppData::getString("SUB_PURCHASE_PRODUCT_ID") == productId;
    return {{"SCR_TYPE", same ? AppData::getInt("SUB_PURCHASE_SCR_TYPE") : 0},
            {"CAMPAIN_ID", same ? AppData::getInt("SUB_PURCHASE_CAMPAIN_ID") : 0},
            {"SUB_ID", same ? AppData::getInt("SUB_PURCHASE_SUB_ID") : 0}};
}

Record extraOf(const Record& record) {
    const RecordValue& extra = records::cell(record, "extra");
    return extra.getType() == RecordValue::Type::MAP ? Record(extra.asValueMap()) : Record();
}

}  // namespace

// ===================================================================================== steps 110 and 120

void Top::stepPurchaseRecords() {
    log_d("check IAP");
    TarnIap* iap = TarnIap::getInstance();
    if (!iap->checkErrorData()) return goStep(130);
    engine::RefPtr<Top> self(this);
    iap->check([self](TarnIap::SwitchMode) {
        // Whatever the mode, the retry comes next (when the home is still on screen).
        if (self->isRunning()) self->goStep(120);
    });
}

void Top::stepPurchaseRetry() {
    log_d("check after IAP");
    TarnIap* iap = TarnIap::getInstance();
    iap->debugErrorData();
    engine::RefPtr<Top> self(this);
    const bool started = iap->retryRequest([self](TarnIap::ResultStatus status, bool remain, std::string productId,
                                                  Record record) {
        log_d("ResultStatus:%d", status);
        log_d("remaining:%d", remain ? 1 : 0);
        log_d("productId:%s", productId.c_str());
        if (status == TarnIap::kResultGrant) {
            // The record has left the retry file: it is granted whatever the screen does.
            if (self->purchaseDo(productId, remain, record, kIapNextTry, kIapNextStatus)) return;
            if (self->isRunning()) self->goStep(remain ? 120 : 130);
        } else if (self->isRunning()) {
            self->goStep(status == TarnIap::kResultRefused && remain ? 120 : 130);
        }
    });
    if (!started) goStep(130);
}

// ===================================================================================== step 130

void Top::stepYetConsume() {
    DataUser* user = DataUser::getInstance();
    if (!user->serverUseAppdriver) return goStep(200);
    if (nativeInt("getCheckStatus") == 1) {
        // The native search is still running: step 130 again on a later frame, from the
        // scheduler (never by recursion), unless the chain has moved on meanwhile.
        const unsigned int asked = engine::Director::getInstance()->getTotalFrames();
        schedule(
            [this, asked](float) {
                if (engine::Director::getInstance()->getTotalFrames() == asked) return;
                unschedule("yetConsumeRetry");
                if (checkStep == 130) check();
            },
            "yetConsumeRetry");
        return;
    }
    if (nativeInt("isYetConsumeSearched") != 1) return goStep(200);

    if (user->userLogData_get(kYetConsumeLogId).empty()) {
        // The first run on this installation consumes what it finds without a grant.
        const std::string now = std::to_string(static_cast<int>(engine::Clock::now()));
        Record row = {{"ID", std::to_string(kYetConsumeLogId)}, {"VALUE_1", "1"}, {"SYSTEM_FIRST_TIME", now},
                      {"SYSTEM_ACCESS_TIME", now}};
        for (int i = 2; i <= 10; ++i) row["VALUE_" + std::to_string(i)] = "0";
        user->userLogData_insert(row);
        nativeCommand("consumePurchasesDo");
        return goStep(200);
    }

    const int count = nativeInt("getYetPurchaseDataSize4Do");
    if (count < 1) {
        nativeCommand("consumePurchasesDo");
        return goStep(200);
    }

    // Every found purchase is read and checked before anything is granted: an unreadable one
    // leaves them all unconsumed, to be offered again on the next visit.
    std::vector<std::string> products;
    for (int index = yetConsumeIndex; index < count; ++index) {
        const std::string text = NativeLauncher::nativeLaunchString("getYetPurchaseData4Do", "", "", "", index, 0, 0);
        std::string error;
        const json11::Json json = json11::Json::parse(text, error);
        log_d("json parse dump:%s", json.dump().c_str());
        if (!error.empty()) return goStep(200);
        const std::string productId = json["productId"].string_value();
        if (productId.empty()) return goStep(200);
        if (std::ceil(json["purchaseTime"].number_value() / 1000.0) == 0.0) return goStep(200);
        products.push_back(productId);
    }
    yetConsumeIndex = count;

    // All grants first, in one batch; only then is the store told to consume them, so a stop in
    // between never loses a paid purchase.
    yetConsumePopups.clear();
    {
        userdb::Batch batch;
        for (const std::string& productId : products) {
            Record popup;
            if (grantPurchase(productId, extraFor(productId), popup)) yetConsumePopups.push_back(popup);
        }
        if (!commitPlayerWrites(batch, "unconsumed purchases")) {
            yetConsumePopups.clear();
            return goStep(200);
        }
    }
    nativeCommand("consumePurchasesDo");
    for (size_t i = 0; i < yetConsumePopups.size(); ++i)
        yetConsumePopups[i]["positiveSelector"] =
            std::string(i + 1 < yetConsumePopups.size() ? kYetConsumeNextTry : kYetConsumeNextStatus);
    showNextYetConsumePopup();
}

void Top::showNextYetConsumePopup() {
    if (yetConsumePopups.empty()) return goStep(200);
    Record popup = yetConsumePopups.front();
    yetConsumePopups.erase(yetConsumePopups.begin());
    showPopup(popup);
}

void Top::onPurchasePopupEvent(const std::string& event) {
    if (event == kIapNextTry) return goStep(120);
    if (event == kIapNextStatus) return goStep(130);
    if (event == kYetConsumeNextTry) return showNextYetConsumePopup();
    yetConsumePopups.clear();
    goStep(200);
}

// ===================================================================================== one grant

bool Top::grantPurchase(const std::string& productId, const Record& extra, Record& popup) {
    const Record shop = DataMaster::getInstance()->getPurchaseDetail(productId);
    if (shop.empty()) return false;
    DataUser* user = DataUser::getInstance();
    const int now = static_cast<int>(engine::Clock::now());
    const int num = intOf(shop, "NUM");
    const int price = intOf(shop, "PRICE");
    const int itemType = intOf(shop, "ITEM_TYPE");
    const int itemId = intOf(shop, "ITEM_ID");
    const int itemNum = intOf(shop, "ITEM_NUM");

    DataUser::PurchaseGrant grant;
    grant.productId = productId;
    grant.diamonds = num;
    grant.itemType = itemType;
    grant.itemId = itemId;
    grant.itemNum = itemNum;
    grant.title = textOf(shop, "TITLE");
    grant.message = textOf(shop, "MESSAGE");
    grant.campaignId = intOf(extra, "CAMPAIN_ID");
    grant.subId = intOf(extra, "SUB_ID");
    grant.book = num >= 1;
    if (grant.book) {
        for (const char* report : {"onPaymentPartytrack", "onPayment"})
            NativeLauncher::nativeLaunch(report, productId.c_str(), "JPY", "", price, 1, 0);
    }
    user->grantPurchaseRows(grant, now);

    char message[512];
    if (itemId == kUrTicketItemId && itemNum >= 1) {
        std::snprintf(message, sizeof message,
                      "ダイヤ%d個と%s%d%sの\n購入が完了しました\n%sはプレゼントボックスに送られました", num,
                      "UR確定チケット", itemNum, "枚", "UR確定チケット");
    } else {
        std::snprintf(message, sizeof message, "ダイヤ%d個の\n購入が完了しました", num);
    }
    popup = {{"type", 28}, {"message", std::string(message)}};
    return true;
}

bool Top::purchaseDo(const std::string& productId, bool more, Record record, const std::string& nextTryEvent,
                     const std::string& nextStatusEvent) {
    Record popup;
    {
        userdb::Batch batch;
        if (!grantPurchase(productId, extraOf(record), popup)) return false;
        // A grant that was not stored is not announced.
        if (!commitPlayerWrites(batch, "purchase grant")) return false;
    }
    popup["positiveSelector"] = more ? nextTryEvent : nextStatusEvent;
    showPopup(popup);
    return true;
}
