// DataServer: another player's profile and the violation report, both sent from the profile
// pop-up. Their events (and the own profile's, DataServerLiveReports.cpp) go to the running scene
// and then to the profile panel when the pop-up is open.
#include "app/Manager.h"
#include "framework/Base.h"
#include "framework/BaseNode.h"
#include "net/DataServer.h"
#include "net/ServerText.h"
#include "platform/network/HttpClient.h"

using engine::network::HttpClient;
using engine::network::HttpResponse;
using servertext::JsonBody;

const std::vector<std::string>& DataServer::profileKeys() {
    static const std::vector<std::string> keys = {
        "comment",          "editstatus",       "plateid",          "p_eventid",        "p_girlid",
        "p_ranknum",        "p_plateid",        "clearcounteasy",   "clearcountnormal", "clearcounthard",
        "clearcountexpert", "clearcountmother", "fullcomboeasy",    "fullcombonormal",  "fullcombohard",
        "fullcomboexpert",  "fullcombomother",  "playcounteasy",    "playcountnormal",  "playcounthard",
        "playcountexpert",  "playcountmother",  "requestedstatus",  "requestingstatus"};
    return keys;
}

void DataServer::sendProfileEvent(const std::string& name) {
    sendEvent(name);
    // Looked up after the scene had the event: a scene that closed the pop-up gets it alone.
    Base* base = runningBase();
    if (!base) return;
    engine::Node* overlay = base->getChildByTag(OverlayTag::kProfile);
    if (!overlay) return;
    if (auto* panel = dynamic_cast<BaseNode*>(overlay->getChildByTag(OverlayTag::kProfilePanel))) {
        engine::RefPtr<BaseNode> keep(panel);
        panel->eventFromView(name, nullptr);
    }
}

// ===================================================================================== profile

void DataServer::getServerUserProfile(const std::string& userId) {
    profileUserId = userId;
    getServerUserProfile();
}

void DataServer::getServerUserProfile() {
    sendPost(Manager::getEnvApiUrl("/user/profget/"), JsonBody().text("userid", profileUserId).str(),
             &DataServer::onGetUserProfileComplete, true);
}

void DataServer::onGetUserProfileComplete(HttpClient*, HttpResponse* response) {
    Sender retry = static_cast<Sender>(&DataServer::getServerUserProfile);
    Reply reply;
    if (!beginCompletion(response, RequestKind::kGetServerUserProfile, retry, reply)) return;
    if (reply.status != "OK") return finishCompletion(reply, retry);
    // Every key as text; a member that is missing or not a text reads as "".
    for (const std::string& key : profileKeys()) userProfile[key] = reply.json[key].string_value();
    sendProfileEvent("onGetUserProfileComplete");
}

// ===================================================================================== violation

void DataServer::postViolationReport(const std::string& userId, int reasonId) {
    violatorUserId = userId;
    violationReasonId = reasonId;
    postViolationReport();
}

void DataServer::postViolationReport() {
    std::string body = JsonBody().text("violator", violatorUserId).quoted("reasonid", violationReasonId).str();
    sendPost(Manager::getEnvApiUrl("/user/violataion/"), body, &DataServer::onPostViolationReportComplete, true);
}

void DataServer::onPostViolationReportComplete(HttpClient*, HttpResponse* response) {
    Sender retry = static_cast<Sender>(&DataServer::postViolationReport);
    Reply reply;
    if (!beginCompletion(response, RequestKind::kPostViolationReport, retry, reply)) return;
    if (reply.status != "OK") return finishCompletion(reply, retry);
    sendProfileEvent("onPostViolationReportComplete");
    // The notice opens only when no other pop-up is up (showPopup's own rule).
    showEndpointPopup("通報完了", "通報しました");
}
