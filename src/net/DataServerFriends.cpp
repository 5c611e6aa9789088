// DataServer: friends. The friend summary and the guest list, the three friend lists, the single
// search and the best-friend check (multi-search), and the five friend actions.
//
// Ids typed by the player or sent by the server travel as JSON strings written by the one escaper
// (servertext::jsonString), and the best-friend deletions bind each id as a parameter.
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "app/Manager.h"
#include "app/NativeLauncher.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "net/DataServer.h"
#include "net/ServerText.h"
#include "platform/Crypto.h"
#include "platform/network/HttpClient.h"

using engine::network::HttpClient;
using engine::network::HttpResponse;
using servertext::jsonString;

namespace {

// Entry key -> reply key of the sixteen texts every ServerUserEntry carries.
constexpr std::pair<const char*, const char*> kCommonKeys[] = {
    {"USER_ID", "userid"},
    {"USER_NAME", "username"},
    {"USER_RANK", "userrank"},
    {"PLATE_ID", "plateid"},
    {"P_EVENT_ID", "p_eventid"},
    {"P_GIRL_ID", "p_girlid"},
    {"P_RANK_NUM", "p_ranknum"},
    {"P_PLATE_ID", "p_plateid"},
    {"LEADER_CHARA_ID", "lcharaid"},
    {"LEADER_CHARA_LV", "lcharalv"},
    {"LEADER_CHARA_SKILL_LV", "lcharaskilllv"},
    {"LEADER_CHARA_LIFE", "lcharalife"},
    {"LEADER_CHARA_VOCAL", "lcharavocal"},
    {"LEADER_CHARA_PERFORM", "lcharaperform"},
    {"LEADER_CHARA_VISUAL", "lcharavisual"},
    {"LEADER_CHARA_STATUS", "lcharastatus"},
};

// The length of "YYYY-MM-DD hh:mm:ss".
constexpr size_t kDateTimeLength = 19;

// A decimal read from the start of the text as atoi reads it, held within int.
long long leadingNumber(const std::string& text) {
    // strtoll skips leading blanks and stops at the first character that is no digit, so "12abc"
    // gives 12 and an empty text gives 0. An overlong number saturates instead of failing.
    long long value = std::strtoll(text.c_str(), nullptr, 10);
    // Holding each value within int keeps later sums small: three of the largest add up to
    // 6442450941, which long long takes easily. "99999999999" becomes 2147483647 here.
    return std::clamp<long long>(value, INT_MIN, INT_MAX);
}

// The bounds are applied before the cast, because casting a larger long long straight to int would
// change the value, possibly even its sign.
int clampToInt(long long value) { return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX)); }

// The body of a single search or a friend action.
std::string searchUserBody(const std::string& userId) { return "{\"searchuserid\":" + jsonString(userId) + "}"; }

}  // namespace

// ===================================================================================== entries

Record DataServer::readUserEntry(const json11::Json& entry, bool withRegistDate, bool withRequestStatuses) {
    // Builds the row that the guest, friend and search completions share. The two flags add only
    // the fields a given reply is read for; IS_FRIEND, UPDATE_AT and FRIEND_TYPE are left to the
    // callers that need them.
    Record row;
    // json11 gives an empty text for a missing key or a value that is not a string, so every
    // common key exists in the row, but a reply that sent a bare number would leave it empty.
    for (const auto& [key, member] : kCommonKeys) row[key] = entry[member].string_value();
    long long total = 0;
    for (const char* key : {"LEADER_CHARA_VOCAL", "LEADER_CHARA_PERFORM", "LEADER_CHARA_VISUAL"})
        total += leadingNumber(records::textOf(row, key));
    // The total is worked out here, not read from the reply. Vocal "120", perform "80" and an
    // empty visual give 200; a sum above the int range stops at 2147483647.
    row["LEADER_CHARA_TOTAL"] = clampToInt(total);
    // Only the single search and the best-friend check ask for these. In rows of the other lists
    // the two keys are absent, not empty.
    if (withRequestStatuses) {
        row["REQUESTING_STATUS"] = entry["requestingstatus"].string_value();
        row["REQUESTED_STATUS"] = entry["requestedstatus"].string_value();
    }
    // The reference points into the entry, which outlives this call's use of it. The text is kept
    // as sent, and the time stamp below is derived from the same text.
    const std::string& updated = entry["userinfoupdatedate"].string_value();
    row["USER_INFO_UPDATE_DATE"] = updated;
    if (withRegistDate) row["USER_INFO_REGIST_DATE"] = entry["userinforegistdate"].string_value();
    // A missing or short date has no time: 0, never a read past the text.
    row["USER_INFO_UPDATE_TIME_STAMP"] = updated.size() >= kDateTimeLength ? Manager::getTimeStamp(updated) : 0;
    return row;
}

// ===================================================================================== shared completions

void DataServer::completeWithNotice(HttpResponse* response, int kind, Sender retry, const char* event,
                                    const char* title, const std::function<void(const json11::Json&)>& onOk) {
    // Shared end of the single search and the five friend actions. Unlike completeUserList, a
    // status other than "OK" goes to a notice with the caller's title, not to finishCompletion.
    Reply reply;
    if (!beginCompletion(response, kind, retry, reply)) return;
    // The server's refusals (the empty status of a broken reply among them) show the notice.
    if (reply.status != "OK") return showEndpointPopup(title, reply.status);
    // The callback stores the result before the event goes out, so a listener that reads it on the
    // event finds the new data. The friend actions pass no callback, hence the check for an empty
    // function.
    if (onOk) onOk(reply.json);
    sendEvent(event);
}

void DataServer::completeUserList(HttpResponse* response, int kind, Sender retry, RecordList& member,
                                  bool withRegistDate, const char* isFriend, const char* event) {
    // Shared end of the three friend lists. The caller chooses the list to fill, the friend mark
    // for its rows and the event; retry has to be the sender of that same request.
    Reply reply;
    if (!beginCompletion(response, kind, retry, reply)) return;
    if (reply.status != "OK") return finishCompletion(reply, retry);
    // Cleared only once the status is "OK", so a failed request leaves the earlier list in place.
    // Clearing first also keeps a repeated request from adding the same users twice.
    member.clear();
    // A reply without a "friend" array reads as an empty array: the list ends up empty and the
    // event is still sent.
    for (const json11::Json& entry : reply.json["friend"].array_items()) {
        Record row = readUserEntry(entry, withRegistDate, false);
        // The mark is the same for the whole list and comes from the caller, not from the entry.
        row["IS_FRIEND"] = isFriend;
        row["UPDATE_AT"] = entry["updatedate"].string_value();
        member.push_back(std::move(row));
    }
    sendEvent(event);
}

// ===================================================================================== summary

std::string DataServer::friendSummaryBody() {
    // Pending store purchases from the phone side; a count below 1 (-1 without the method) is none.
    int pending = NativeLauncher::nativeLaunchInt("getYetPurchaseDataSize", "", "", "", 0, 0, 0);
    // The array is put together by hand. With no pending purchase the body is {"yp":[]}; with the
    // two texts "ab" and "abc" it is {"yp":["YWI=","YWJj"]}.
    std::string purchases = "[";
    for (int i = 0; i < pending; ++i) {
        std::string data = NativeLauncher::nativeLaunchString("getYetPurchaseData", "", "", "", 0, 0, 0);
        if (i > 0) purchases += ',';
        // The base64 alphabet holds neither quotes nor backslashes, so the text can stand between
        // plain quotes without jsonString. Without the encoding, purchase data with quotes of its
        // own would break the JSON.
        purchases += '"' + engine::crypto::base64Encode(data) + '"';
    }
    purchases += ']';
    return "{\"yp\":" + purchases + "}";
}

void DataServer::getServerFriendSummary() {
    // The body is built at every send, so calling this again as the retry asks the phone side for
    // the pending purchases anew instead of repeating an old body.
    sendPost(Manager::getEnvApiUrl("/friend/summary/"), friendSummaryBody(),
             &DataServer::onGetServerFriendSummaryComplete, true);
}

void DataServer::onGetServerFriendSummaryComplete(HttpClient*, HttpResponse* response) {
    Sender retry = &DataServer::getServerFriendSummary;
    Reply reply;
    if (!beginCompletion(response, RequestKind::kGetServerFriendSummary, retry, reply)) return;
    if (reply.status != "OK") return finishCompletion(reply, retry);
    // The rows are replaced as a whole, and only after the status check; a refused reply leaves
    // the former summary standing.
    friendSummary.clear();
    for (const json11::Json& entry : reply.json["summary"].array_items()) {
        Record row;
        row["USER_ID"] = entry["userinfoid"].string_value();
        row["FRIEND_ID"] = entry["friendid"].string_value();
        row["STATUS"] = entry["status"].int_value();  // a text or a missing status reads 0
        friendSummary.push_back(std::move(row));
    }
    // The panel missions read the same rows.
    DataMaster::getInstance()->friendSummary = friendSummary;
    // Sent last, when both this object and DataMaster hold the new rows, so a listener may read
    // either one.
    sendEvent("onGetFriendSummaryComplete");
}

// ===================================================================================== guests

void DataServer::getServerGuestList() {
    // A filled list answers at once with the same event a reply would send, so callers need not
    // tell the two cases apart. An empty list is not taken as an answer and asks the server again.
    if (!guestList.empty()) return sendEvent("onGetGuestListComplete");
    sendPost(Manager::getEnvApiUrl("/friend/guest/"), "", &DataServer::onGetServerGuestListComplete, true);
}

void DataServer::onGetServerGuestListComplete(HttpClient*, HttpResponse* response) {
    Sender retry = &DataServer::getServerGuestList;
    Reply reply;
    if (!beginCompletion(response, RequestKind::kGetServerGuestList, retry, reply)) return;
    if (reply.status != "OK") return finishCompletion(reply, retry);
    // Refers into reply.json without copying, so it is valid only as long as reply is, which here
    // is to the end of the function.
    const json11::Json::array& guests = reply.json["guest"].array_items();
    // During the tutorial only the first guest is offered.
    size_t taken = DataUser::getInstance()->isTutorialEnd ? guests.size() : std::min<size_t>(guests.size(), 1);
    guestList.clear();
    for (size_t i = 0; i < taken; ++i) {
        const json11::Json& entry = guests[i];
        Record row = readUserEntry(entry, true, false);
        const json11::Json& friendId = entry["friendid"];
        // Any non-empty "friendid" text marks the guest as a friend. A missing, empty or
        // non-string value gives "0".
        row["IS_FRIEND"] = friendId.is_string() && !friendId.string_value().empty() ? "1" : "0";
        row["UPDATE_AT"] = entry["updatedate"].string_value();
        // Guests carry 0 here, while rows of the best-friend check carry 1, so code that handles
        // both kinds of row can tell them apart.
        row["FRIEND_TYPE"] = 0;
        guestList.push_back(std::move(row));
    }
    sendEvent("onGetGuestListComplete");
}

// ===================================================================================== friend lists

void DataServer::getServerFriendList() {
    // Sent on each call, even when friendList already has rows; only the guest list and the
    // best-friend check answer from what they hold.
    sendPost(Manager::getEnvApiUrl("/friend/list/"), "", &DataServer::onGetServerFriendListComplete, true);
}

void DataServer::onGetServerFriendListComplete(HttpClient*, HttpResponse* response) {
    // Of the three friend lists this is the only one that reads the registration date and marks
    // its rows "1". The requesting and requested lists pass false and "0", as those users are not
    // friends yet.
    completeUserList(response, RequestKind::kGetServerFriendList, &DataServer::getServerFriendList, friendList, true,
                     "1", "onGetFriendListComplete");
}

void DataServer::getServerRequestingFriendList() {
    sendPost(Manager::getEnvApiUrl("/friend/requesting/"), "", &DataServer::onGetServerRequestingFriendListComplete,
             true);
}

void DataServer::onGetServerRequestingFriendListComplete(HttpClient*, HttpResponse* response) {
    completeUserList(response, RequestKind::kGetServerRequestingFriendList,
                     &DataServer::getServerRequestingFriendList, requestingFriendList, false, "0",
                     "onGetServerRequestingFriendListComplete");
}

void DataServer::getServerRequestedFriendList() {
    sendPost(Manager::getEnvApiUrl("/friend/requested/"), "", &DataServer::onGetServerRequestedFriendListComplete,
             true);
}

void DataServer::onGetServerRequestedFriendListComplete(HttpClient*, HttpResponse* response) {
    completeUserList(response, RequestKind::kGetServerRequestedFriendList, &DataServer::getServerRequestedFriendList,
                     requestedFriendList, false, "0", "onGetServerRequestedFriendListComplete");
}

// ===================================================================================== single search

void DataServer::searchServerFriendInfo(const std::string& userId) {
    // The id is kept in a member because a Sender takes no arguments: the overload without
    // parameters reads it back, both for the first send and as the retry.
    searchUserId = userId;
    searchServerFriendInfo();
    searchedfriendInfo.clear();
}

void DataServer::searchServerFriendInfo() {
    sendPost(Manager::getEnvApiUrl("/friend/search/"), searchUserBody(searchUserId),
             &DataServer::onSearchServerFriendInfoComplete, true);
}

void DataServer::onSearchServerFriendInfoComplete(HttpClient*, HttpResponse* response) {
    // The cast picks the overload without parameters, since the name alone would be ambiguous. The
    // same holds for the friend actions below.
    completeWithNotice(response, RequestKind::kSearchServerFriendInfo,
                       static_cast<Sender>(&DataServer::searchServerFriendInfo), "onSearchServerFriendInfoComplete",
                       "ID検索", [this](const json11::Json& json) {
                           // Only the first entry counts; without one the result stays empty.
                           const json11::Json::array& found = json["userinfo"].array_items();
                           // The row carries both request statuses but no registration date and no
                           // IS_FRIEND. Assigning a fresh Record when nothing was found also
                           // removes the result of an earlier search.
                           searchedfriendInfo = found.empty() ? Record() : readUserEntry(found.front(), false, true);
                       });
}

// ===================================================================================== best-friend check

void DataServer::multiSearchServerFriendInfo(const std::vector<std::string>& userIds) {
    // Kept for the same reason as searchUserId: the overload without parameters builds the body
    // from this list, so a retry asks for the same ids.
    multiSearchUserIds = userIds;
    multiSearchServerFriendInfo();
}

std::string DataServer::multiSearchBody() const {
    // The ids "12" and "34" give {"searchusers": [{"searchuserid":"12"},{"searchuserid":"34"}]};
    // an empty list gives an empty array.
    std::string body = "{\"searchusers\": [";
    for (size_t i = 0; i < multiSearchUserIds.size(); ++i) {
        if (i > 0) body += ',';
        body += searchUserBody(multiSearchUserIds[i]);
    }
    return body + "]}";
}

void DataServer::multiSearchServerFriendInfo() {
    // Rows already held are the answer, and the ids are not compared with them. To ask the server
    // again, multiSearchedfriendInfo has to be emptied first. A check that kept nobody leaves it
    // empty, so the next call sends a request.
    if (!multiSearchedfriendInfo.empty()) return sendEvent("onMultiSearchServerFriendInfoComplete");
    sendPost(Manager::getEnvApiUrl("/friend/msearch/"), multiSearchBody(),
             &DataServer::onMultiSearchServerFriendInfoComplete, true);
}

void DataServer::onMultiSearchServerFriendInfoComplete(HttpClient*, HttpResponse* response) {
    Sender retry = static_cast<Sender>(&DataServer::multiSearchServerFriendInfo);
    Reply reply;
    if (!beginCompletion(response, RequestKind::kMultiSearchServerFriendInfo, retry, reply)) return;
    if (reply.status != "OK") return finishCompletion(reply, retry);
    // Sorts the reply into rows to show and ids to delete. An id that the reply does not mention
    // lands in neither, so its stored entry is not touched.
    multiSearchedfriendInfo.clear();
    std::vector<std::string> gone;  // not existing or not mutual, in reply order
    for (const json11::Json& entry : reply.json["userinfo"].array_items()) {
        if (!entry["userexits"].bool_value()) {  // only the JSON true counts
            gone.push_back(entry["userid"].string_value());
            continue;
        }
        Record row = readUserEntry(entry, true, true);
        // Both sides must stand at 2 to stay. "2" and "2" keep the user; "2" and "1" do not, nor
        // does an empty status, which reads as 0.
        if (leadingNumber(records::textOf(row, "REQUESTING_STATUS")) != 2 ||
            leadingNumber(records::textOf(row, "REQUESTED_STATUS")) != 2) {
            gone.push_back(entry["userid"].string_value());
            continue;
        }
        row["IS_FRIEND"] = "1";
        row["FRIEND_TYPE"] = 1;
        multiSearchedfriendInfo.push_back(std::move(row));
    }
    // With nobody to delete the database is left alone and the event goes out directly; otherwise
    // the event name is handed to storeReply together with the deletions.
    if (gone.empty()) return sendEvent("onMultiSearchServerFriendInfoComplete");
    // The deletions of one reply land together (one connection, one transaction), before the list
    // is shown without them.
    storeReply(
        "guest list clean-up",
        [gone] {
            // The batch must exist before the first deletion so that its commit covers them all.
            // The result of the commit tells storeReply whether the deletions were stored. The
            // lambda holds its own copy of the ids and does not depend on this function's locals.
            userdb::Batch batch;
            DataUser* user = DataUser::getInstance();
            for (const std::string& id : gone) user->userBestFriend_delete(id);
            return batch.commit();
        },
        "onMultiSearchServerFriendInfoComplete");
}

// ===================================================================================== friend actions

void DataServer::sendFriendAction(const char* path, Handler handler) {
    // The five actions share one body and differ only in path and handler. They also share
    // searchUserId with the single search, so the id sent is whichever was set last when this line
    // runs.
    sendPost(Manager::getEnvApiUrl(path), searchUserBody(searchUserId), handler, true);
}

void DataServer::postFriendRequest(const std::string& userId) {
    // Has to be set before the send, which reads the id from the member. The other four actions
    // follow the same two steps.
    searchUserId = userId;
    postFriendRequest();
}

void DataServer::postFriendRequest() {
    sendFriendAction("/friend/request/", &DataServer::onPostFriendRequestComplete);
}

void DataServer::onPostFriendRequestComplete(HttpClient*, HttpResponse* response) {
    // Success only sends the event. The friend lists and the searched row stay as they were, so a
    // screen that shows them has to request them again. The same goes for cancel, accept, refuse
    // and remove.
    completeWithNotice(response, RequestKind::kPostFriendRequest, static_cast<Sender>(&DataServer::postFriendRequest),
                       "onPostFriendRequestComplete", "フレンド申請");
}

void DataServer::postFriendCancel(const std::string& userId) {
    searchUserId = userId;
    postFriendCancel();
}

void DataServer::postFriendCancel() { sendFriendAction("/friend/cancel/", &DataServer::onPostFriendCancelComplete); }

void DataServer::onPostFriendCancelComplete(HttpClient*, HttpResponse* response) {
    // Cancel, accept and refuse use the same notice title as the request itself, so a refusal by
    // the server looks alike for all four apart from its status.
    completeWithNotice(response, RequestKind::kPostFriendCancel, static_cast<Sender>(&DataServer::postFriendCancel),
                       "onPostFriendCancelComplete", "フレンド申請");
}

void DataServer::postFriendAccept(const std::string& userId) {
    searchUserId = userId;
    postFriendAccept();
}

void DataServer::postFriendAccept() { sendFriendAction("/friend/accept/", &DataServer::onPostFriendAcceptComplete); }

void DataServer::onPostFriendAcceptComplete(HttpClient*, HttpResponse* response) {
    completeWithNotice(response, RequestKind::kPostFriendAccept, static_cast<Sender>(&DataServer::postFriendAccept),
                       "onPostFriendAcceptComplete", "フレンド申請");
}

void DataServer::postFriendRefuse(const std::string& userId) {
    searchUserId = userId;
    postFriendRefuse();
}

void DataServer::postFriendRefuse() { sendFriendAction("/friend/refuse/", &DataServer::onPostFriendRefuseComplete); }

void DataServer::onPostFriendRefuseComplete(HttpClient*, HttpResponse* response) {
    completeWithNotice(response, RequestKind::kPostFriendRefuse, static_cast<Sender>(&DataServer::postFriendRefuse),
                       "onPostFriendRefuseComplete", "フレンド申請");
}

void DataServer::postFriendRemove(const std::string& userId) {
    searchUserId = userId;
    postFriendRemove();
}

void DataServer::postFriendRemove() { sendFriendAction("/friend/remove/", &DataServer::onpostFriendRemoveComplete); }

// The event text repeats this handler's spelling with the small "p". Listeners depend on the exact
// text, so renaming one side alone would leave them without the event.
void DataServer::onpostFriendRemoveComplete(HttpClient*, HttpResponse* response) {
    // Removal has a notice title of its own, because it ends an existing friendship and does not
    // answer a request.
    completeWithNotice(response, RequestKind::kPostFriendRemove, static_cast<Sender>(&DataServer::postFriendRemove),
                       "onpostFriendRemoveComplete", "友達解除");
}
