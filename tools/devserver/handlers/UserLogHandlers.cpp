// The purchase summary and the action logs (cards that left the collection, gacha draws, card
// exchanges). The development server keeps none of them; it checks each body as the game server
// does (every field present and in the client's form) and answers a body it cannot take with the
// invalid-input status.
#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "DevServer.h"
#include "handlers/Checks.h"

namespace devserver {

namespace {

using nlohmann::json;
using namespace checks;

// A local date and time text "YYYY-MM-DD hh:mm:ss".
bool dateTime(const json& value) {
    if (!value.is_string()) return false;
    const std::string& text = value.get_ref<const std::string&>();
    if (text.size() != 19) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char expected = i == 4 || i == 7 ? '-' : i == 10 ? ' ' : i == 13 || i == 16 ? ':' : '0';
        if (expected == '0' ? (text[i] < '0' || text[i] > '9') : text[i] != expected) return false;
    }
    return true;
}

bool validPurchase(const json& body) {
    return quotedNumbers(body, {"totalpurchase", "freejewel", "jewel", "coin", "gachacount", "friendgachacount",
                                "ncardcount", "rcardcount", "srcardcount", "urcardcount"});
}

// The reasons a card leaves: sale, lesson partner, evolution partner, exchange material.
bool deleteReason(long long reason) { return reason == 1 || reason == 2 || reason == 4 || reason == 5; }

bool validDeletedCards(const json& body) {
    if (!body.is_object() || !body.contains("charas") || !body["charas"].is_array()) return false;
    for (const json& card : body["charas"]) {
        if (!quotedNumbers(card, {"cid", "cs", "cas", "cl", "ce", "clv", "clc", "cslv", "rid"})) return false;
        if (!card.contains("lft") || !dateTime(card["lft"]) || !card.contains("lat") || !dateTime(card["lat"]))
            return false;
        if (numberOf(card["cid"]) < 1 || !deleteReason(numberOf(card["rid"]))) return false;
    }
    return true;
}

bool text(const json& body, const char* key) { return body.contains(key) && body[key].is_string(); }

// The drawn rows of a draw log, joined by ":": a card by its id, any other row by "I" and its id.
long long drawnRows(const std::string& result) {
    long long rows = 0;
    size_t start = 0;
    while (true) {
        const size_t end = std::min(result.find(':', start), result.size());
        std::string row = result.substr(start, end - start);
        if (!row.empty() && row[0] == 'I') row.erase(0, 1);
        if (!quotedNumber(json(row))) return -1;
        ++rows;
        if (end == result.size()) return rows;
        start = end + 1;
    }
}

// A draw of at least one row that names as many drawn rows as it counts (the tutorial's gacha is
// gacha 0).
bool validGacha(const json& body) {
    if (!quotedNumbers(body, {"gachaid", "gachatype", "gachaway", "gachacount", "useritemtype", "useritemcount"}) ||
        !text(body, "result"))
        return false;
    const long long count = numberOf(body["gachacount"]);
    return count >= 1 && drawnRows(body["result"].get<std::string>()) == count;
}

bool validExchange(const json& body) {
    return quotedNumbers(body, {"exchangeid", "exchangetype", "exchangecount", "useritemtype", "useritemcount"}) &&
           text(body, "exchangeway") && text(body, "result") && numberOf(body["exchangeid"]) >= 1;
}

void addLog(DevServer& server, const std::string& path, bool (*valid)(const json&)) {
    server.loopback().onRequest(path, [valid](const testsupport::ReceivedRequest& request) {
        return statusReply(valid(parsed(request)) ? "OK" : kInvalidInput);
    });
}

}  // namespace

void addUserLogHandlers(DevServer& server) {
    addLog(server, "/api/v1/summary/purchase/", validPurchase);
    addLog(server, "/api/v1/userlog/deletedchra/", validDeletedCards);
    addLog(server, "/api/v1/userlog/gacharesult/", validGacha);
    addLog(server, "/api/v1/userlog/exchangeresult/", validExchange);
}

}  // namespace devserver
