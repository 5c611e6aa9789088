// DataServer: the cheer ranking events: the summary of one or more events, the idol and group
// rankings, the cheer send (which mirrors the idol's new total and files the point rewards the
// player's event total has reached) and the player's cheer history.
//
// Reply rows keep the reply's lower-case keys, or the client's long names for the short keys
// ("ei" is kept as "eventid", "tp" as "totalpoint" and so on); every key is always present.
#include <cstdio>

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "framework/Base.h"
#include "net/DataServer.h"
#include "net/PointRewards.h"
#include "net/ServerText.h"
#include "platform/Clock.h"
#include "platform/network/HttpClient.h"

using engine::network::HttpClient;
using engine::network::HttpResponse;
using servertext::intField;
using servertext::intFrom;
using servertext::JsonBody;
using servertext::ReplyKey;
using servertext::textField;

namespace {

// The members of the idol, group, send and user-cheer bodies are joined by a comma and one blank.
constexpr const char* kSpaced = ", ";

// The caller's event name, or the default when it gives none.
std::string callbackOr(const Record& params, const char* key, const char* fallback) {
    // An absent name and an empty one count alike, so either gives the default.
    std::string name = textField(params, key);
    return name.empty() ? fallback : name;
}

// The player's own points in the event, over all its idols.
int eventTotal(int eventId) {
    // Starts at 0, which is also the result for an event without rows. Rows of 300, 150 and 50
    // points give 500. The rows are read at each call, so a caller that has just written one gets
    // the new sum.
    int total = 0;
    for (const Record& row : DataUser::getInstance()->userCheerPoint_get(eventId)) total += intField(row, "POINT");
    return total;
}

// One send's rows: true when they were stored.
bool storeCheerSend(int eventId, int girlId, int totalScore) {
    // The cheer-point row, the threshold rows and the presents: one connection, one transaction.
    userdb::Batch batch;
    DataUser* user = DataUser::getInstance();
    // The event and idol together pick the row: the first cheer for an idol inserts it, later ones
    // update it.
    Record own = user->userCheerPoint_get(eventId, girlId);
    if (own.empty()) {
        user->userCheerPoint_insert(
            {{"EVENT_ID", eventId}, {"GIRL_ID", girlId}, {"POINT", totalScore}, {"FINAL_RANK", 0}});
    } else {
        // The total replaces the old value and is not added to it, so storing the same reply twice
        // leaves the same points: 1200 stored again is still 1200. The retry of a failed store
        // relies on this. The other columns go back as they were read.
        own["POINT"] = totalScore;
        user->userCheerPoint_update(own);
    }
    // An event missing from the master data grants nothing.
    DataMaster* master = DataMaster::getInstance();
    const Record event = master->getRankingEventInfo(eventId);
    if (!event.empty()) {
        char tag[48];
        // The tag carries the event id, so event 12 gives "R_PT_12". The longest int takes 11
        // characters, which with the prefix and the closing zero makes 17 of the 48 bytes.
        std::snprintf(tag, sizeof tag, "R_PT_%d", eventId);
        pointrewards::Grant grant;
        // The thresholds are measured against the event total over all idols, not this idol's
        // total: 800 points here and 400 with another idol pass 1200. The total is read after the
        // row above was written, so it includes this send. The highest point already on file for
        // the event goes in beside it.
        pointrewards::choose(master->getRankingEventPointuserReward(records::intOf(event, "POINTUSER_REWARD")),
                             pointrewards::highestPoint(user->userRankingEventPointReward_get(eventId)),
                             eventTotal(eventId), tag, grant);
        // Uses the same tag as the choice above and adds the event id to the rows. It must come
        // before the commit, so that points and rewards are stored together or not at all.
        pointrewards::file(DataUser::PointRewardTable::RankingEvent, {{"EVENT_ID", eventId}}, grant, tag,
                           int(engine::Clock::now()));
    }
    // The commit's result is the answer to the caller, which offers a retry when it is false.
    return batch.commit();
}

// The leader card and the active plate, as the two ranking bodies end.
void addPlayerCard(JsonBody& body, const Record& card) {
    // The cheer send body uses this part too, so a key added here appears in three requests. An
    // empty card gives zeros.
    body.quoted("lcharaid", intField(card, "CHARA_ID"))
        .quoted("lcharalv", intField(card, "LEVEL"))
        .quoted("lcharastatus", intField(card, "STATUS"));
}
// Kept apart from the card because the group ranking puts "pgids" between the two and the cheer
// send has no plate at all.
void addActivePlate(JsonBody& body) {
    const Record plate = DataUser::getInstance()->userPlateItem_getActive();  // empty: zeros
    body.quoted("p_eventid", intField(plate, "EVENT_ID"))
        .quoted("p_girlid", intField(plate, "GIRL_ID"))
        .quoted("p_ranknum", intField(plate, "RANK_NUM"))
        .quoted("p_plateid", intField(plate, "PLATE_ID"));
}

// "pgids": the idols of the event's pickup type as a bare number array; [] when the event or its
// pickup rows are missing.
std::string pickupIds(int eventId) {
    DataMaster* master = DataMaster::getInstance();
    const Record event = master->getRankingEventInfo(eventId);
    std::string ids = "[";
    if (!event.empty()) {
        // The event row names only a pickup type; the idols hang on that type, so two events with
        // the same type give the same list.
        for (const Record& pickup : master->getRankingEventPickup(records::intOf(event, "PICKUP_TYPE"))) {
            // A length of 1 means that only the opening bracket is there, so the first id gets no
            // comma. Ids 3, 7 and 12 grow as "[3", "[3,7", "[3,7,12".
            if (ids.size() > 1) ids += ",";
            ids += std::to_string(records::intOf(pickup, "GIRL_ID"));
        }
    }
    // The bracket is closed on every path, so the caller can insert the result as a raw value even
    // when there are no ids.
    return ids + "]";
}

// The weekly and monthly rankings read a place, an idol, a group and their points from each summary
// row as well (0 when the reply lacks them).
const std::vector<ReplyKey> kSummaryEventKeys = {intFrom("eventid", "ei"), {"status"}, {"ranking"}, {"charaid"},
                                                 {"groupid"}, {"totaleventpoint"}};
// In intFrom the client's name comes first and the reply's key second. Swapping them would look
// for the long name in the reply.
const std::vector<ReplyKey> kSummaryIdolKeys = {intFrom("eventid", "ei"), intFrom("girlid", "gi"),
                                                intFrom("totalpoint", "tp"), intFrom("stage", "st"),
                                                intFrom("bonus", "bs"), {"ranking"}, {"charaid"}, {"groupid"},
                                                {"totaleventpoint"}};
const std::vector<ReplyKey> kSummaryUserKeys = {intFrom("userpoint", "up"), intFrom("userrank", "rk"),
                                                intFrom("eventid", "ei"),   intFrom("girlid", "gi"),
                                                intFrom("totalpoint", "tp"), intFrom("stage", "st"),
                                                {"ranking"}, {"charaid"}, {"groupid"}, {"totaleventpoint"}};
// Here "st" is kept as "status", while the idol and user tables above keep it as "stage". The
// tables therefore can't stand in for one another, although most of their keys agree.
const std::vector<ReplyKey> kSummaryTotalKeys = {intFrom("userpoint", "up"), intFrom("userrank", "rk"),
                                                 intFrom("eventid", "ei"), intFrom("status", "st"), {"ranking"},
                                                 {"charaid"}, {"groupid"}, {"totaleventpoint"}};
// CheerUserRow.
const std::vector<ReplyKey> kCheerUserKeys = {
    {"ranking"},  intFrom("totalpoint", "totalPoint"), {"userinfoid"}, {"userid", true}, {"username", true},
    {"userrank"}, {"plateid"}, {"p_eventid"}, {"p_girlid"}, {"p_ranknum"}, {"p_plateid"}, {"lcharaid"},
    {"lcharalv"}, {"lcharastatus"}, {"totaleventpoint"}};
// This table and the group one below are applied to the top level of a reply and fill a single
// record, unlike the row tables around them.
const std::vector<ReplyKey> kIdolTotalKeys = {intFrom("eventid", "ei"),     intFrom("girlid", "gi"),
                                              intFrom("totalpoint", "tp"),  intFrom("virtualpoint", "vp"),
                                              intFrom("userpoint", "up"),   intFrom("stage", "st"),
                                              intFrom("bonus", "bs"),
                                              // the weekly and monthly figures: rank, points, own points
                                              {"wcrank"}, {"wcpoint"}, {"wupoint"}, {"mcrank"}, {"mcpoint"},
                                              {"mupoint"}};
// The group reply is read for monthly figures only, and they come under "mg" names where the idol
// table has "mc".
const std::vector<ReplyKey> kGroupTotalKeys = {intFrom("eventid", "ei"), intFrom("bonus", "bs"),
                                               intFrom("userpoint", "up"), {"mgrank"}, {"mgpoint"}, {"mupoint"}};
// The group's idol rows read the idol from "gid".
const std::vector<ReplyKey> kGroupIdolKeys = {intFrom("girlid", "gid"), intFrom("userpoint", "up"),
                                              intFrom("totalpoint", "tp"), intFrom("stage", "st"),
                                              intFrom("bonus", "bs")};
// Serves both result lists of a cheer send, the user points and the total points.
const std::vector<ReplyKey> kSendRankKeys = {intFrom("userpoint", "up"), intFrom("userrank", "rk")};
const std::vector<ReplyKey> kUserCheerKeys = {intFrom("year", "y"), intFrom("month", "m"), intFrom("charaid", "c"),
                                              intFrom("point", "p"), intFrom("rank", "r")};
// These keys are kept under the names they have in the reply.
const std::vector<ReplyKey> kAngelKeys = {{"charaid"}, {"cnt"}};

}  // namespace

// ===================================================================================== summary

std::string DataServer::cheersEventSummaryBody() const {
    const Record& p = getCheersEventSummaryParams;
    // The three lists arrive from the caller as ready text of ids joined by commas, and only the
    // brackets are added: "3,7" becomes [3,7] and an empty text becomes []. The text goes in raw,
    // so the caller must hand over something that is valid inside a JSON array.
    return JsonBody()
        .quoted("eventid", intField(p, "EVENT_ID"))
        .raw("eget", "[" + textField(p, "GET_ENABLE_EVENTS") + "]")
        .raw("pglist", "[" + textField(p, "GIRLS") + "]")
        .raw("elist", "[" + textField(p, "EVENTS") + "]")
        .str();
}

// Stores the params and hands over to the overload without arguments. That one builds the request
// from the stored params alone, which is what lets a retry run without the caller. The rankings,
// the cheer send and the cheer history use the same pair.
void DataServer::getCheersEventSummary(Record params) {
    getCheersEventSummaryParams = std::move(params);
    getCheersEventSummary();
}
void DataServer::getCheersEventSummary() {
    // Only a LOADING of exactly 1 asks for the standard mode; a missing or different value gives
    // the delayed one.
    const int loading =
        intField(getCheersEventSummaryParams, "LOADING") == 1 ? LoadingMode::kStandard : LoadingMode::kDelayed;
    sendPost(Manager::getEnvApiUrl("/cheers/rankingsummary/"), cheersEventSummaryBody(),
             &DataServer::onGetCheersEventSummaryComplete, true, loading);
}
void DataServer::onGetCheersEventSummaryComplete(HttpClient*, HttpResponse* response) {
    // The name has two overloads. The cast picks the one without arguments, so a retry keeps the
    // stored params.
    Sender retry = static_cast<Sender>(&DataServer::getCheersEventSummary);
    // A caller's CALLBACK replaces the default name. Listeners to the default name are not told of
    // such a reply.
    const std::string event = callbackOr(getCheersEventSummaryParams, "CALLBACK", "onGetCheersEventSummaryComplete");
    Reply reply;
    // Lists every container that belongs to this summary, including some that the code below
    // doesn't fill. A container newly filled by this handler must be added here, or it could keep
    // rows of an earlier reply.
    auto empty = [this] {
        cheersEventSummaryDateData.clear();
        cheersEventSummaryWCData.clear();
        cheersEventSummaryMCData.clear();
        cheersEventSummaryMGData.clear();
        cheersEventSummaryDateBData.clear();
        cheersEventSummaryWCBData.clear();
        cheersEventSummaryMCBData.clear();
        cheersEventSummaryMGBData.clear();
    };
    // False means the completion has been dealt with, and the handler must leave at once without
    // reading the reply.
    if (!beginEmptying(response, RequestKind::kGetCheersEventSummary, retry, reply, empty)) return;
    if (reply.status != "OK") return finishCompletion(reply, retry);
    // The member names don't show what the lists hold, so go by the reply key: MCB takes the
    // events, WC the idols, MG the player's points and MGB the totals.
    cheersEventSummaryMCBData = servertext::readReplyRows(reply.json["events"], kSummaryEventKeys);
    cheersEventSummaryWCData = servertext::readReplyRows(reply.json["list"], kSummaryIdolKeys);
    cheersEventSummaryMGData = servertext::readReplyRows(reply.json["userpoints"], kSummaryUserKeys);
    cheersEventSummaryMGBData = servertext::readReplyRows(reply.json["totalpoints"], kSummaryTotalKeys);
    // Sent last, so that a listener finds all four lists filled.
    sendEvent(event);
}

// ===================================================================================== rankings

std::string DataServer::cheersEventRankingCharaBody() const {
    const Record& p = getCheersEventRankingCharaParams;
    const int eventId = intField(p, "EVENT_ID"), girlId = intField(p, "GIRL_ID");
    // Only the points given to this one idol are sent, whereas the group ranking sends the sum
    // over all idols. With 300 points for one idol and 200 for another, this body says 300 for the
    // first and the group body says 500.
    const Record own = DataUser::getInstance()->userCheerPoint_get(eventId, girlId);  // empty: 0
    JsonBody body(kSpaced);
    body.quoted("eventid", eventId).quoted("girlid", girlId).quoted("point", intField(own, "POINT"));
    addPlayerCard(body, leaderCard());
    addActivePlate(body);
    return body.str();
}

std::string DataServer::cheersEventRankingGroupBody() const {
    const int eventId = intField(getCheersEventRankingGroupParams, "EVENT_ID");
    JsonBody body(kSpaced);
    body.quoted("eventid", eventId).quoted("point", eventTotal(eventId));
    addPlayerCard(body, leaderCard());
    // This is an array and not a single value, hence raw. The ids come from the master data and
    // not from the params.
    body.raw("pgids", pickupIds(eventId));
    addActivePlate(body);
    return body.str();
}

void DataServer::getCheersEventRankingChara(Record params) {
    getCheersEventRankingCharaParams = std::move(params);
    getCheersEventRankingChara();
}
void DataServer::getCheersEventRankingChara() {
    // The rankings ask for the delayed loading mode in every case; unlike the summary they read no
    // LOADING param.
    sendPost(Manager::getEnvApiUrl("/cheers/rankingidol/"), cheersEventRankingCharaBody(),
             &DataServer::onGetCheersEventRankingCharaComplete, true, LoadingMode::kDelayed);
}
void DataServer::onGetCheersEventRankingCharaComplete(HttpClient*, HttpResponse* response) {
    Sender retry = static_cast<Sender>(&DataServer::getCheersEventRankingChara);
    const std::string event =
        callbackOr(getCheersEventRankingCharaParams, "CALLBACK", "onGetCheersEventRankingCharaComplete");
    Reply reply;
    auto empty = [this] {
        cheersEventRankingCharaData.clear();
        cheersEventRankingWeeklyUserListData.clear();
        cheersEventRankingMonthlyUserListData.clear();
    };
    if (!beginEmptying(response, RequestKind::kGetCheersEventRankingChara, retry, reply, empty)) return;
    if (reply.status != "OK") return finishCompletion(reply, retry);
    // The idol's own figures lie at the top level of the reply, beside the two user lists.
    servertext::readReplyKeys(reply.json, kIdolTotalKeys, cheersEventRankingCharaData);
    // The weekly list receives "listself" and the monthly one "listtop". Both have the same row
    // layout, so a mix-up would show only in the contents.
    cheersEventRankingWeeklyUserListData = servertext::readReplyRows(reply.json["listself"], kCheerUserKeys);
    cheersEventRankingMonthlyUserListData = servertext::readReplyRows(reply.json["listtop"], kCheerUserKeys);
    sendEvent(event);
}

void DataServer::getCheersEventRankingGroup(Record params) {
    getCheersEventRankingGroupParams = std::move(params);
    getCheersEventRankingGroup();
}
void DataServer::getCheersEventRankingGroup() {
    sendPost(Manager::getEnvApiUrl("/cheers/rankingtotal/"), cheersEventRankingGroupBody(),
             &DataServer::onGetCheersEventRankingGroupComplete, true, LoadingMode::kDelayed);
}
void DataServer::onGetCheersEventRankingGroupComplete(HttpClient*, HttpResponse* response) {
    Sender retry = static_cast<Sender>(&DataServer::getCheersEventRankingGroup);
    const std::string event =
        callbackOr(getCheersEventRankingGroupParams, "CALLBACK", "onGetCheersEventRankingGroupComplete");
    Reply reply;
    // Four containers here against three for the idol ranking, because this reply also brings a
    // list of idols.
    auto empty = [this] {
        cheersEventRankingGroupData.clear();
        cheersEventRankingGroupWeeklyUserListData.clear();
        cheersEventRankingGroupTotalUserListData.clear();
        cheersEventRankingGroupMonthlyUserListData.clear();
    };
    if (!beginEmptying(response, RequestKind::kGetCheersEventRankingGroup, retry, reply, empty)) return;
    if (reply.status != "OK") return finishCompletion(reply, retry);
    servertext::readReplyKeys(reply.json, kGroupTotalKeys, cheersEventRankingGroupData);
    cheersEventRankingGroupWeeklyUserListData = servertext::readReplyRows(reply.json["listself"], kCheerUserKeys);
    cheersEventRankingGroupTotalUserListData = servertext::readReplyRows(reply.json["listtop"], kCheerUserKeys);
    // These rows are idols, not users, in spite of the member's name. "userpoints" also occurs in
    // the summary and the send replies with other keys, so the table must be chosen by endpoint
    // and not by the reply key.
    cheersEventRankingGroupMonthlyUserListData = servertext::readReplyRows(reply.json["userpoints"], kGroupIdolKeys);
    sendEvent(event);
}

// ===================================================================================== cheer send

std::string DataServer::cheersEventSendBody() const {
    // The score and the current total are taken from the params as the caller gave them; the
    // player's stored points are not read for this body.
    const Record& p = getCheersEventSendParams;
    JsonBody body(kSpaced);
    body.quoted("eventid", intField(p, "EVENT_ID"))
        .quoted("groupid", intField(p, "GROUP_ID"))
        .quoted("charaid", intField(p, "GIRL_ID"))
        .quoted("score", intField(p, "SCORE"));
    addPlayerCard(body, leaderCard());
    // The time of this send, taken anew at a retry or a replay.
    return body.quoted("time", static_cast<long long>(engine::Clock::now()))
        .quoted("totalpoint", intField(p, "CURRENT_TOTAL_POINT"))
        .str();
}

void DataServer::getCheersEventSend(Record params) {
    getCheersEventSendParams = std::move(params);
    getCheersEventSend();
}
void DataServer::getCheersEventSend() {
    sendPost(Manager::getEnvApiUrl("/cheers/send/"), cheersEventSendBody(), &DataServer::onGetCheersEventSendComplete,
             true);
}
void DataServer::onGetCheersEventSendComplete(HttpClient*, HttpResponse* response) {
    Sender retry = static_cast<Sender>(&DataServer::getCheersEventSend);
    Reply reply;
    auto empty = [this] {
        cheersEventSendData.clear();
        cheersEventSendUserResult.clear();
        cheersEventSendTotalResult.clear();
    };
    if (!beginEmptying(response, RequestKind::kGetCheersEventSend, retry, reply, empty)) return;
    // Must be tested before the general check below, which would treat the ended event as an
    // ordinary failure and pass the retry along. The player gets a notice of its own instead, and
    // no points are stored.
    if (reply.status == "NG_NO_EVENT") {
        return showEndpointPopup("イベント終了", "このイベントは終了しましたので\nスターPt.は送信できません",
                                 "onGetCheersEventSendIsOver");
    }
    if (reply.status != "OK") return finishCompletion(reply, retry);

    // The rows are the reply's event and idol, not the params'.
    const int eventId = reply.json["eventid"].int_value();
    const int girlId = reply.json["charaid"].int_value();
    // This is the idol's total after the send, and it becomes the stored POINT. With a "score" of
    // 50 and a "totalscore" of 850 the row holds 850 and "sendpoint" 50. The three numbers are
    // plain copies, captured by value below, so the store can run again once this handler and its
    // reply are gone.
    const int totalScore = reply.json["totalscore"].int_value();
    cheersEventSendData["sendpoint"] = reply.json["score"].int_value();
    cheersEventSendUserResult = servertext::readReplyRows(reply.json["userpoints"], kSendRankKeys);
    // Both lists are filled before the store begins, because the completion event is handed to
    // storeReply and is not sent from here.
    cheersEventSendTotalResult = servertext::readReplyRows(reply.json["totalpoints"], kSendRankKeys);
    // The server has the points: the notice's retry stores the same reply's rows.
    storeReply(
        "cheer send", [eventId, girlId, totalScore] { return storeCheerSend(eventId, girlId, totalScore); },
        "onGetCheersEventSendComplete");
}

// ===================================================================================== user cheer

std::string DataServer::cheersEventUserCheerBody() const {
    const Record& p = getCheersEventUserCheerParams;
    // One step gives both bounds, the second 3 above the first: step 0 sends 0 and 3, step 3 sends
    // 3 and 6. WITHANGEL is reduced to 1 or 0, whatever form the caller's value has.
    const int step = intField(p, "STEP");
    return JsonBody(kSpaced)
        .quoted("eventid", intField(p, "EVENT_ID"))
        .quoted("st", step)
        .quoted("stl", step + 3)
        .quoted("withAngel", servertext::field(p, "WITHANGEL").asBool() ? 1 : 0)
        .str();
}

void DataServer::getCheersEventUserCheer(Record params) {
    getCheersEventUserCheerParams = std::move(params);
    getCheersEventUserCheer();
}
void DataServer::getCheersEventUserCheer() {
    sendPost(Manager::getEnvApiUrl("/cheers/usercheer/"), cheersEventUserCheerBody(),
             &DataServer::onGetCheersEventUserCheerComplete, true);
}
void DataServer::onGetCheersEventUserCheerComplete(HttpClient*, HttpResponse* response) {
    Sender retry = static_cast<Sender>(&DataServer::getCheersEventUserCheer);
    Reply reply;
    auto empty = [this] {
        cheersEventUserCheerData.clear();
        cheersEventUserCheerResultList.clear();
        cheersEventUserAngelList.clear();
    };
    if (!beginEmptying(response, RequestKind::kGetCheersEventUserCheer, retry, reply, empty)) return;
    if (reply.status != "OK") return finishCompletion(reply, retry);
    // "next" is the only top-level value kept, so a key table of one entry is written in place.
    servertext::readReplyKeys(reply.json, {{"next"}}, cheersEventUserCheerData);
    cheersEventUserCheerResultList = servertext::readReplyRows(reply.json["uc"], kUserCheerKeys);
    cheersEventUserAngelList = servertext::readReplyRows(reply.json["angel"], kAngelKeys);
    // The event name is fixed here and in the cheer send; a CALLBACK param has an effect only for
    // the summary and the two rankings.
    sendEvent("onGetCheersEventUserCheerComplete");
}
