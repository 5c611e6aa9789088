// DataServer: the purchase summary and the action logs (cards given up, gacha draws, card
// exchanges). Every body is built when it is sent: the summary from the player data, the master
// product table and the balances of that moment, the logs from their params members.
//
// The card log and the gacha log complete in the standard way, so a status the server does not
// accept opens the error alert with its retry: the lesson and exchange screens wait for their
// completion event, and without the alert they would wait for ever.
#include <ctime>

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "net/DataServer.h"
#include "net/ServerText.h"
#include "platform/Clock.h"
#include "platform/network/HttpClient.h"

using engine::network::HttpClient;
using engine::network::HttpResponse;
using servertext::intField;
using servertext::JsonBody;
using servertext::textField;

namespace {
// Epoch seconds as the device's local date and time, "2024-03-05 07:08:09".
std::string localDateTime(const Record& card, const char* column) {
    const time_t t = intField(card, column);
    const std::tm tm = engine::Clock::localTime(t);
    return DataServer::format("%d-%02d-%02d %02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                              tm.tm_hour, tm.tm_min, tm.tm_sec);
}

// The value of the row of that kind in a per-kind summary (0 when there is none).
int summaryOf(const RecordList& rows, const char* kindColumn, int kind, const char* valueColumn) {
    for (const Record& row : rows)
        if (intField(row, kindColumn) == kind) return intField(row, valueColumn);
    return 0;
}
}  // namespace

// ===================================================================================== purchase summary

std::string DataServer::purchaseSummaryBody() {
    DataUser* user = DataUser::getInstance();
    DataMaster* master = DataMaster::getInstance();
    long long total = 0;
    for (const Record& purchase : user->userPurchase_get()) {
        const std::string productId = textField(purchase, "PRODUCT_ID");
        if (productId.empty()) continue;
        // A product the table does not list adds the price of the empty row: 0.
        total += intField(master->getPurchaseDetail(productId), "PRICE");
    }
    const RecordList gachas = user->userGachaSummary_get();
    const RecordList cards = user->userCharaCardSummary_get();
    return JsonBody()
        .quoted("totalpurchase", total)
        .quoted("freejewel", user->userFreeCandy)
        .quoted("jewel", user->userCandy)
        .quoted("coin", user->userCoin)
        .quoted("gachacount", summaryOf(gachas, "GACHA_TYPE", 0, "GACHA_COUNT"))
        .quoted("friendgachacount", summaryOf(gachas, "GACHA_TYPE", 1, "GACHA_COUNT"))
        .quoted("ncardcount", summaryOf(cards, "RARE", 1, "CARD_COUNT"))
        .quoted("rcardcount", summaryOf(cards, "RARE", 2, "CARD_COUNT"))
        .quoted("srcardcount", summaryOf(cards, "RARE", 3, "CARD_COUNT"))
        .quoted("urcardcount", summaryOf(cards, "RARE", 4, "CARD_COUNT"))
        .str();
}

void DataServer::postPurchaseSummary() {
    sendPost(Manager::getEnvApiUrl("/summary/purchase/"), purchaseSummaryBody(),
             &DataServer::onPostPurchaseSummaryComplete, true);
}

void DataServer::onPostPurchaseSummaryComplete(HttpClient*, HttpResponse* response) {
    completeWithEvent(response, RequestKind::kPostPurchaseSummary, &DataServer::postPurchaseSummary,
                      "onPostPurchaseSummaryComplete");
}

// ===================================================================================== cards given up

std::string DataServer::deletedCharaBody() {
    std::string body = "{\"charas\": [";
    bool first = true;
    for (const Record& card : postDeletedCharaParams) {
        if (!first) body += ",";
        first = false;
        body += JsonBody()
                    .quotedFields(card, {{"cid", "CHARA_ID"},
                                         {"cs", "STATUS"},
                                         {"cas", "AWAKE_STATUS"},
                                         {"cl", "LEVEL"},
                                         {"ce", "LEVEL_EXP"},
                                         {"clv", "LOVE"},
                                         {"clc", "LUCK"},
                                         {"cslv", "SKILL_LEVEL"}})
                    .text("lft", localDateTime(card, "SYSTEM_FIRST_TIME"))
                    .text("lat", localDateTime(card, "SYSTEM_ACCESS_TIME"))
                    .quoted("rid", intField(card, "REASON_ID"))
                    .str();
    }
    return body + "]}";
}

void DataServer::postDeletedChara(RecordList cards) {
    postDeletedCharaParams = std::move(cards);
    postDeletedChara();
}

void DataServer::postDeletedChara() {
    sendPost(Manager::getEnvApiUrl("/userlog/deletedchra/"), deletedCharaBody(),
             &DataServer::onPostDeletedCharaComplete, true);
}

void DataServer::onPostDeletedCharaComplete(HttpClient*, HttpResponse* response) {
    completeWithEvent(response, RequestKind::kPostDeletedChara, static_cast<Sender>(&DataServer::postDeletedChara),
                      "onPostDeletedCharaComplete");
}

// ===================================================================================== gacha draws

std::string DataServer::gachaResultBody() {
    const Record& p = postGachaResultParams;
    return JsonBody()
        .quotedFields(p, {{"gachaid", "GACHA_ID"},
                          {"gachatype", "GACHA_TYPE"},
                          {"gachaway", "GACHA_WAY"},
                          {"gachacount", "GACHA_COUNT"},
                          {"useritemtype", "USE_ITEM_TYPE"},
                          {"useritemcount", "USE_ITEM_COUNT"}})
        .text("result", textField(p, "RESULT"))
        .str();
}

void DataServer::postGachaResult(Record params) {
    postGachaResultParams = std::move(params);
    postGachaResult();
}

void DataServer::postGachaResult() {
    sendPost(Manager::getEnvApiUrl("/userlog/gacharesult/"), gachaResultBody(),
             &DataServer::onPostGachaResultComplete, true);
}

void DataServer::onPostGachaResultComplete(HttpClient*, HttpResponse* response) {
    completeWithEvent(response, RequestKind::kPostGachaResult, static_cast<Sender>(&DataServer::postGachaResult),
                      "onPostGachaResultComplete");
}

// ===================================================================================== card exchanges

std::string DataServer::exchangeResultBody() {
    const Record& p = postExchangeResultParams;
    return JsonBody()
        .quotedFields(p, {{"exchangeid", "EXCHANGE_ID"}, {"exchangetype", "EXCHANGE_TYPE"}})
        .text("exchangeway", textField(p, "EXCHANGE_WAY"))
        .quotedFields(p, {{"exchangecount", "EXCHANGE_COUNT"},
                          {"useritemtype", "USE_ITEM_TYPE"},
                          {"useritemcount", "USE_ITEM_COUNT"}})
        .text("result", textField(p, "RESULT"))
        .str();
}

void DataServer::postExchangeResult(Record params) {
    postExchangeResultParams = std::move(params);
    postExchangeResult();
}

void DataServer::postExchangeResult() {
    sendPost(Manager::getEnvApiUrl("/userlog/exchangeresult/"), exchangeResultBody(),
             &DataServer::onPostExchangeResultComplete, true);
}

void DataServer::onPostExchangeResultComplete(HttpClient*, HttpResponse* response) {
    // Transport failures and a stale token as usual; any status after that goes on as "OK" does.
    Reply reply;
    if (!beginCompletion(response, RequestKind::kPostExchangeResult,
                         static_cast<Sender>(&DataServer::postExchangeResult), reply))
        return;
    sendEvent("onPostExchangeResultComplete");
}
