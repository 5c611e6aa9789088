// DataServer: the coop event: the room's status, the entry, the score report after a coop battle
// live and the stamina gifts between members. The room state lives on the game server; only the
// score report writes the player database (the battle row and the personal point rewards,
// DataServerLiveEnd.cpp).
//
// Replies keep their lower-case keys, and "ENTRY" as the client computes it from the status.
#include <algorithm>

#include "app/Manager.h"
#include "data/user/DataUser.h"
#include "net/DataServer.h"
#include "net/DataServerLiveEnd.h"
#include "net/ServerText.h"
#include "platform/network/HttpClient.h"

using engine::network::HttpClient;
using engine::network::HttpResponse;
using servertext::doubleFrom;
using servertext::intField;
using servertext::intFrom;
using servertext::ReplyKey;
using servertext::textField;

namespace {

// Exact, case-sensitive match, so a status that differs in one letter is in no list, and an empty
// list matches nothing.
bool among(const std::vector<std::string>& statuses, const std::string& status) {
    return std::find(statuses.begin(), statuses.end(), status) != statuses.end();
}

// The caller's event name, or the default when it gives none.
std::string callbackOr(const Record& params, const char* key, const char* fallback) {
    // An empty name counts as none given, so a caller cannot switch an event off by passing "".
    std::string name = textField(params, key);
    return name.empty() ? fallback : name;
}

double doubleField(const Record& record, const std::string& key) { return servertext::field(record, key).asDouble(); }

// The leader card's six values as the entry and score bodies end (0 without a card).
std::string leaderCardMembers() {
    // The text starts with a comma and leaves the object open: it has to follow at least one
    // member, and the caller adds the closing brace.
    const Record card = DataServer::leaderCard();
    return DataServer::format(", \"lcharaid\":\"%d\", \"lcharalv\":\"%d\", \"lcharavocal\":\"%d\", "
                              "\"lcharaperform\":\"%d\", \"lcharavisual\":\"%d\", \"lcharastatus\":\"%d\"",
                              intField(card, "CHARA_ID"), intField(card, "LEVEL"), intField(card, "VOCAL"),
                              intField(card, "PERFORM"), intField(card, "VISUAL"), intField(card, "STATUS"));
}

// Shared by the score report and both gift completions. The entry has a longer list of its own,
// and the status completion tests its statuses directly, without "NG_DB_ERROR".
const std::vector<std::string> kRefusals = {"NG_GET_VERSION", "NG_NO_VERSION", "NG_NO_EVENT", "NG_DB_ERROR",
                                            "NG_NO_ROOM"};

// Used by both the status and the score reply, so a key added here lands in both records.
const std::vector<ReplyKey> kRoomKeys = {intFrom("cooproom_id", "cid"), intFrom("team_id", "tid"), {"started"},
                                         {"startdate"}, {"finished"}};
// The category scores keep their long names in these rows, while the score reply's kScoreKeys pair
// the same names with the short cs1 to cs3.
const std::vector<ReplyKey> kMemberKeys = {
    {"team_id"},       doubleFrom("category_score_1"), doubleFrom("category_score_2"), doubleFrom("category_score_3"),
    {"userinfoid"},    {"userid", true}, {"username", true}, {"userrank"}, {"stamina"}, {"stock"}, {"lcharaid"},
    {"lcharalv"},      {"lcharastatus"}, {"lcharavocal"}, {"lcharaperform"}, {"lcharavisual"}, {"plateid"},
    {"p_eventid"},     {"p_girlid"}, {"p_ranknum"}, {"p_plateid"}};
const std::vector<ReplyKey> kCategoryRankKeys = {{"userid", true, "u"}, intFrom("ranking", "r")};
// The trailing "t" keeps these apart from kScoreKeys: the score completion reads both sets into
// one record, where equal names would overwrite each other.
const std::vector<ReplyKey> kTotalKeys = {doubleFrom("category_score_1t", "cs1t"),
                                          doubleFrom("category_score_2t", "cs2t"),
                                          doubleFrom("category_score_3t", "cs3t")};
const std::vector<ReplyKey> kScoreKeys = {doubleFrom("category_score_1", "cs1"), doubleFrom("category_score_2", "cs2"),
                                          doubleFrom("category_score_3", "cs3")};
const std::vector<ReplyKey> kEntryKeys = {intFrom("cooproom_id", "cid"), intFrom("team_id", "tid"), {"match"}};
const std::vector<ReplyKey> kGiftKeys = {intFrom("cooproom_id", "cid"), intFrom("team_id", "tid"), {"started"},
                                         {"finished"}, {"give"}, {"type"}, {"consume"}};
const std::vector<ReplyKey> kCollectionKeys = {intFrom("cooproom_id", "cid"), intFrom("team_id", "tid"), {"started"},
                                               {"finished"}, {"get"}, {"before"}, {"after"}};
const std::vector<ReplyKey> kGiverKeys = {{"username", true}, {"stamina"}};

}  // namespace

// Shared completion of the entry, the score report and both gift calls. The status is looked up
// among the successes first, then among the refusals, and one found in neither goes to
// finishCompletion. The callbacks put the reply into kept before the event is sent, so a listener
// finds the new values there.
void DataServer::completeCoop(HttpResponse* response, int kind, Sender retry, const CoopReplies& replies,
                              Record& kept, RecordList* alsoEmptied, const std::function<bool(const Reply&)>& fill,
                              const std::function<void(const Reply&)>& refusedFill) {
    Reply reply;
    // Handed to beginEmptying instead of being run here. The record and its list are cleared
    // together, so rows of an earlier reply do not stay beside a newer record.
    auto empty = [&] {
        kept.clear();
        if (alsoEmptied) alsoEmptied->clear();
    };
    // On false the completion ends here: neither fill callback runs and neither event of replies
    // is sent.
    if (!beginEmptying(response, kind, retry, reply, empty)) return;
    if (among(replies.success, reply.status)) {
        // A fill that returns false holds the success event back and has to arrange for it itself,
        // as the score report does when its battle is not recorded.
        if (fill(reply)) sendEvent(replies.successEvent);
        return;
    }
    if (among(replies.refused, reply.status)) {
        // Optional: only the entry passes one, and the other callers leave the record untouched on
        // a refusal.
        if (refusedFill) refusedFill(reply);
        return sendEvent(replies.failureEvent);
    }
    finishCompletion(reply, retry);
}

// ===================================================================================== status

std::string DataServer::coopEventStatusBody() const {
    // A room id below 1 is sent as 0, so -1 and a zero id ask the same thing. "list" and "mod" are
    // 1 only when their field is exactly 1 (a 2 gives 0), and they go out as bare numbers while
    // the other values are quoted.
    const Record& p = getCoopEventStatusParams;
    const int room = intField(p, "COOPROOM_ID");
    return format(R"({"eventid":"%d", "cid":"%d", "stamina":"%d", "list": %d, "mod": %d})", intField(p, "EVENT_ID"),
                  room >= 1 ? room : 0, DataUser::getInstance()->userStamina, intField(p, "GET_LIST") == 1 ? 1 : 0,
                  intField(p, "MODIFY") == 1 ? 1 : 0);
}

// Keeps the params as a member, then calls the overload without arguments. That overload is also
// the retry, so a repeated request is built again from the stored params and the player's stamina
// at that moment.
void DataServer::getCoopEventStatus(Record params) {
    getCoopEventStatusParams = std::move(params);
    getCoopEventStatus();
}
void DataServer::getCoopEventStatus() {
    sendPost(Manager::getEnvApiUrl("/coop/status/"), coopEventStatusBody(), &DataServer::onGetCoopEventStatusComplete,
             true);
}
// Does not go through completeCoop: the event names come from the caller's params, and the
// accepted statuses lead to three different events instead of one.
void DataServer::onGetCoopEventStatusComplete(HttpClient*, HttpResponse* response) {
    // The cast picks the overload without arguments; the name alone is ambiguous because another
    // overload takes a Record.
    Sender retry = static_cast<Sender>(&DataServer::getCoopEventStatus);
    // The names as the params hold them now, also when a later call has replaced them.
    const Record& p = getCoopEventStatusParams;
    const std::string endName = callbackOr(p, "CALLBACK_END", "onGetCoopEventStatusComplete");
    const std::string cancelName = callbackOr(p, "CALLBACK_CANCEL", "onGetCoopEventStatusCancel");
    const std::string entryEndName = callbackOr(p, "CALLBACK_ENTRYEND", "onGetCoopEventEntryEnd");
    const std::string failedName = callbackOr(p, "CALLBACK_FAILED", "onGetCoopEventStatusFaild");

    // Both arrays are indexed by category minus 1, which lets one loop clear the six lists and
    // another fill them.
    RecordList* own[3] = {&coopEventUserRank1List, &coopEventUserRank2List, &coopEventUserRank3List};
    RecordList* opposing[3] = {&coopEventUserOppRank1List, &coopEventUserOppRank2List, &coopEventUserOppRank3List};
    Reply reply;
    auto empty = [&] {
        coopEventStatusData.clear();
        coopEventUserDataList.clear();
        for (int c = 0; c < 3; ++c) {
            own[c]->clear();
            opposing[c]->clear();
        }
    };
    if (!beginEmptying(response, RequestKind::kGetCoopEventStatus, retry, reply, empty)) return;
    const std::string& s = reply.status;
    // Three statuses mean the player is not in the event. They are filled in like a success and
    // differ only in the event sent at the end.
    const bool notEntered = s == "INFO_NOT_ENTRY" || s == "INFO_OVERTIME_ENTRY" || s == "INFO_EVENTEND_ENTRY";
    if (s == "OK" || s == "INFO_OLD_ENTRY" || notEntered) {
        // "OK" gives 1, "INFO_OLD_ENTRY" gives 2 and the three not-entered statuses give 0.
        coopEventStatusData["ENTRY"] = s == "INFO_OLD_ENTRY" ? 2 : notEntered ? 0 : 1;
        servertext::readReplyKeys(reply.json, kRoomKeys, coopEventStatusData);
        servertext::readReplyKeys(reply.json, kTotalKeys, coopEventStatusData);
        coopEventUserDataList = servertext::readReplyRows(reply.json["user"], kMemberKeys);
        // The side and the category of a list come from the array's name only.
        for (int side = 1; side <= 2; ++side) {
            for (int category = 1; category <= 3; ++category) {
                // Side 2 with category 3 reads "u2_3" into coopEventUserOppRank3List. A name the
                // reply lacks yields json11's null value, not an error.
                const json11::Json& array = reply.json[format("u%i_%i", side, category)];
                *(side == 1 ? own : opposing)[category - 1] = servertext::readReplyRows(array, kCategoryRankKeys);
            }
        }
        // Sent only after the record and all lists are filled. "INFO_NOT_ENTRY" falls through to
        // the same end event as "OK", so a listener tells the two apart by "ENTRY".
        if (s == "INFO_OVERTIME_ENTRY") return sendEvent(cancelName);
        if (s == "INFO_EVENTEND_ENTRY") return sendEvent(entryEndName);
        return sendEvent(endName);
    }
    if (s == "NG_GET_VERSION" || s == "NG_NO_VERSION" || s == "NG_NO_EVENT" || s == "NG_NO_ROOM")
        return sendEvent(failedName);
    // "NG_DB_ERROR" also ends up here, although the score report and the gift calls treat it as a
    // refusal.
    finishCompletion(reply, retry);
}

// ===================================================================================== entry

std::string DataServer::coopEventEntryBody() const {
    // The format string leaves the object open on purpose: the leader card's members follow with
    // their own leading comma, then the brace closes it.
    return format(R"({"eventid":"%d", "stamina":"%d")", intField(postCoopEventEntryParams, "EVENT_ID"),
                  DataUser::getInstance()->userStamina) +
           leaderCardMembers() + "}";
}

void DataServer::postCoopEventEntry(Record params) {
    postCoopEventEntryParams = std::move(params);
    postCoopEventEntry();
}
void DataServer::postCoopEventEntry() {
    sendPost(Manager::getEnvApiUrl("/coop/entry/"), coopEventEntryBody(), &DataServer::onPostCoopEventEntryComplete,
             true);
}
void DataServer::onPostCoopEventEntryComplete(HttpClient*, HttpResponse* response) {
    // Static, so the lists are built once, on the first completion, and shared by all later ones.
    static const CoopReplies replies{{"OK"},
                                     {"NG_NO_ENTRY", "NG_ALREADY_ENTRY", "NG_GET_VERSION", "NG_NO_VERSION",
                                      "NG_NO_EVENT", "NG_MAX_USER", "NG_DB_ERROR", "NG_NO_ROOM"},
                                     "onPostCoopEventEntryComplete",
                                     "onPostCoopEventEntryFaild"};
    Record& d = postCoopEventEntryData;
    completeCoop(
        response, RequestKind::kPostCoopEventEntry, static_cast<Sender>(&DataServer::postCoopEventEntry), replies, d,
        nullptr,
        [&](const Reply& reply) {
            // Only "OK" is a success here, so the value is fixed, unlike in the score and gift
            // completions.
            d["ENTRY"] = 1;
            servertext::readReplyKeys(reply.json, kEntryKeys, d);
            return true;
        },
        [&](const Reply& reply) {
            // Not entered: every key 0.
            if (reply.status != "NG_NO_ENTRY" && reply.status != "NG_ALREADY_ENTRY") return;
            // Set for "NG_ALREADY_ENTRY" as well as "NG_NO_ENTRY". The remaining refusals return
            // above without writing to the record, so there "ENTRY" is not set by this callback.
            d["ENTRY"] = 0;
            // Reading a null document through the same key list gives the record the same keys as
            // a successful entry, so a key added to kEntryKeys is covered here too.
            servertext::readReplyKeys(json11::Json(), kEntryKeys, d);
        });
}

// ===================================================================================== score report

std::string DataServer::coopEventSendBody() const {
    const Record& p = postCoopEventSendParams;
    std::string body = format(R"({"eventid":"%d", "stamina":"%d")", intField(p, "EVENT_ID"),
                              DataUser::getInstance()->userStamina);
    // The scores are read as doubles and printed without decimals, so 1234.6 goes out as "1235"
    // and a score beyond the int range still prints whole. The loop number names both sides:
    // CATEGORY_SCORE_2 becomes "category_score_2".
    for (int c = 1; c <= 3; ++c)
        body += format(R"(, "category_score_%d": "%0.f")", c, doubleField(p, format("CATEGORY_SCORE_%d", c)));
    return body + leaderCardMembers() + "}";
}

void DataServer::postCoopEventSend(Record params) {
    postCoopEventSendParams = std::move(params);
    postCoopEventSend();
}
void DataServer::postCoopEventSend() {
    sendPost(Manager::getEnvApiUrl("/coop/send/"), coopEventSendBody(), &DataServer::onPostCoopEventSendComplete,
             true);
}
void DataServer::onPostCoopEventSendComplete(HttpClient*, HttpResponse* response) {
    // "INFO_NOT_ENTRY" counts as a success here and in both gift completions: the record is filled
    // and "ENTRY" tells the cases apart.
    static const CoopReplies replies{{"OK", "INFO_NOT_ENTRY"}, kRefusals, "onPostCoopEventSendComplete",
                                     "onPostCoopEventSendFaild"};
    Record& d = postCoopEventSendData;
    completeCoop(response, RequestKind::kPostCoopEventSend, static_cast<Sender>(&DataServer::postCoopEventSend),
                 replies, d, nullptr, [&](const Reply& reply) {
                     d["ENTRY"] = reply.status == "INFO_NOT_ENTRY" ? 0 : 1;
                     // Three key lists fill one record. All of them must be read before
                     // recordBattle, which gets nothing but this record.
                     servertext::readReplyKeys(reply.json, kRoomKeys, d);
                     servertext::readReplyKeys(reply.json, kScoreKeys, d);
                     servertext::readReplyKeys(reply.json, kTotalKeys, d);
                     // The room's battle row and the personal point rewards; the notice's retry
                     // records the same reply's totals.
                     if (coopsend::recordBattle(d)) return true;
                     // The lambda holds its own copy of the record, so a later report that empties
                     // or refills postCoopEventSendData does not change what the retry stores. The
                     // success event's name is handed over because completeCoop will not send it.
                     showReplyNotStored("coop score report", [scores = d] { return coopsend::recordBattle(scores); },
                                        replies.successEvent);
                     // Keeps completeCoop from announcing success while the battle is not yet
                     // recorded.
                     return false;
                 });
}

// ===================================================================================== stamina gifts

void DataServer::postCoopEventGiveStamina(Record params) {
    postCoopEventGiveStaminaParams = std::move(params);
    postCoopEventGiveStamina();
}
std::string DataServer::coopEventGiveStaminaBody() const {
    // The room and team ids are sent as the params hold them, without the status request's
    // replacement of ids below 1 by 0.
    const Record& p = postCoopEventGiveStaminaParams;
    return format(R"({"eventid":"%d", "cid":"%d", "tid":"%d", "u":"%d", "s":"%d", "t":"%d", "c":"%d"})",
                  intField(p, "EVENT_ID"), intField(p, "COOPROOM_ID"), intField(p, "TEAM_ID"),
                  intField(p, "TO_USERINFOID"), intField(p, "STAMINA"), intField(p, "TYPE"), intField(p, "CONSUME"));
}
void DataServer::postCoopEventGiveStamina() {
    sendPost(Manager::getEnvApiUrl("/coop/gives/"), coopEventGiveStaminaBody(),
             &DataServer::onPostCoopEventGiveStaminaComplete, true);
}
void DataServer::onPostCoopEventGiveStaminaComplete(HttpClient*, HttpResponse* response) {
    static const CoopReplies replies{{"OK", "INFO_NOT_ENTRY"}, kRefusals, "onPostCoopEventGiveStaminaComplete",
                                     "onPostCoopEventGiveStaminaFaild"};
    Record& d = postCoopEventGiveStaminaData;
    // No second list to clear: this reply fills only the record.
    completeCoop(response, RequestKind::kPostCoopEventGiveStamina,
                 static_cast<Sender>(&DataServer::postCoopEventGiveStamina), replies, d, nullptr,
                 [&](const Reply& reply) {
                     d["ENTRY"] = reply.status == "INFO_NOT_ENTRY" ? 0 : 1;
                     servertext::readReplyKeys(reply.json, kGiftKeys, d);
                     return true;
                 });
}

void DataServer::postCoopEventGetStamina(Record params) {
    postCoopEventGetStaminaParams = std::move(params);
    postCoopEventGetStamina();
}
std::string DataServer::coopEventGetStaminaBody() const {
    // "s" and "m" come from the caller's STAMINA and STAMINA_MAX, not from DataUser as in the
    // status, entry and score bodies.
    const Record& p = postCoopEventGetStaminaParams;
    return format(R"({"eventid":"%d", "cid":"%d", "tid":"%d", "s":"%d", "m":"%d"})", intField(p, "EVENT_ID"),
                  intField(p, "COOPROOM_ID"), intField(p, "TEAM_ID"), intField(p, "STAMINA"),
                  intField(p, "STAMINA_MAX"));
}
void DataServer::postCoopEventGetStamina() {
    sendPost(Manager::getEnvApiUrl("/coop/gets/"), coopEventGetStaminaBody(),
             &DataServer::onPostCoopEventGetStaminaComplete, true);
}
void DataServer::onPostCoopEventGetStaminaComplete(HttpClient*, HttpResponse* response) {
    // Only the reply is kept: the coop screen sets the player's stamina from "after".
    static const CoopReplies replies{{"OK", "INFO_NOT_ENTRY"}, kRefusals, "onPostCoopEventGetStaminaComplete",
                                     "onPostCoopEventGetStaminaFaild"};
    Record& d = postCoopEventGetStaminaData;
    // The giver list is passed along so that it is emptied together with the record; otherwise a
    // refused call could leave the previous givers beside an empty record.
    completeCoop(response, RequestKind::kPostCoopEventGetStamina,
                 static_cast<Sender>(&DataServer::postCoopEventGetStamina), replies, d, &coopEventGiveStaminaUserList,
                 [&](const Reply& reply) {
                     d["ENTRY"] = reply.status == "INFO_NOT_ENTRY" ? 0 : 1;
                     servertext::readReplyKeys(reply.json, kCollectionKeys, d);
                     // Assigned, not appended, so the list holds the givers of this reply alone.
                     coopEventGiveStaminaUserList = servertext::readReplyRows(reply.json["user"], kGiverKeys);
                     return true;
                 });
}
