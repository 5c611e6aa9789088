// Present codes and support presents. The support staff of the development server have granted
// the player two presents (free diamonds and coins), which every support reply carries: the
// client files each once, by its id, and the player receives them from the present box. The
// server confirms the currency-log rows the client uploaded (their ids in "d"), as the game
// server does, so the client deletes them. Two present codes are known: "SEVENLANE" (coins, one
// use in the run) and "DEVTEST" (free diamonds, any number of uses); any other keyword is
// "NG_CODE", a used one-use code "NG_ONCE". A body the server cannot take gets "NG_PARAM".
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "DevServer.h"
#include "handlers/Checks.h"

namespace devserver {

namespace {

using nlohmann::json;

struct PresentCode {
    const char* code;
    int id, itemType, itemId, itemNum;
    bool once;
    const char* title;
};
const PresentCode kCodes[] = {{"SEVENLANE", 1, 0, 1, 1000, true, "合言葉プレゼント"},
                              {"DEVTEST", 2, 0, 2, 10, false, "開発用プレゼント"}};

// The support presents: id, item type, item id, count, title.
json supportPresents() {
    json list = json::array();
    list.push_back({{"id", 1}, {"itemtype", 0}, {"itemid", 2}, {"itemnum", 50}, {"title", "サポートからのお届け物"},
                    {"message", "開発サーバーからダイヤをお届けします"}});
    list.push_back({{"id", 2}, {"itemtype", 0}, {"itemid", 1}, {"itemnum", 5000}, {"title", "サポートからのお届け物"},
                    {"message", "開発サーバーからコインをお届けします"}});
    return list;
}

// A currency-log row as the client uploads it: every listed value a text, the numbers in digits
// (the change columns may be negative).
bool validLogRow(const json& row) {
    if (!row.is_object()) return false;
    for (const char* key : {"ID", "EVENT", "EVENT_ID", "CANDY", "CHANGE_CANDY", "TOTAL_CANDY", "USED_CANDY", "CANDY_F",
                            "CHANGE_CANDY_F", "TOTAL_CANDY_F", "USED_CANDY_F", "SYSTEM_FIRST_TIME"})
        if (!row.contains(key) || !row[key].is_string()) return false;
    return checks::quotedNumber(row["ID"]);
}

}  // namespace

void addPresentHandlers(DevServer& server) {
    server.loopback().onRequest("/api/v1/present/support/", [](const testsupport::ReceivedRequest& request) {
        const json body = checks::parsed(request);
        if (!body.is_object() || !body.contains("os") || body["os"] != "2" || !body.contains("l") || !body["l"].is_array())
            return statusReply(kInvalidInput);
        json received = json::array();
        for (const json& row : body["l"]) {
            if (!validLogRow(row)) return statusReply(kInvalidInput);
            received.push_back({{"id", checks::numberOf(row["ID"])}});
        }
        return statusReply("OK", "\"presentsupport\":" + supportPresents().dump() + ",\"d\":" + received.dump());
    });
    auto used = std::make_shared<std::pair<std::mutex, std::set<std::string>>>();
    server.loopback().onRequest("/api/v1/present/code/", [used](const testsupport::ReceivedRequest& request) {
        const json body = checks::parsed(request);
        if (!body.is_object() || !body.contains("presentcode") || !body["presentcode"].is_string() ||
            body["presentcode"].get_ref<const std::string&>().empty())
            return statusReply(kInvalidInput);
        const std::string keyword = body["presentcode"].get<std::string>();
        for (const PresentCode& code : kCodes) {
            if (keyword != code.code) continue;
            std::lock_guard<std::mutex> lock(used->first);
            if (code.once && !used->second.insert(keyword).second) return statusReply("NG_ONCE");
            const json present = {{"id", std::to_string(code.id)},
                                  {"code", code.code},
                                  {"title", code.title},
                                  {"message", "合言葉のプレゼントです"},
                                  {"itemtype", std::to_string(code.itemType)},
                                  {"itemid", std::to_string(code.itemId)},
                                  {"itemnum", std::to_string(code.itemNum)},
                                  {"once", code.once ? "1" : "0"}};
            const std::string text = present.dump();
            return statusReply("OK", text.substr(1, text.size() - 2));
        }
        return statusReply("NG_CODE");
    });
}

}  // namespace devserver
