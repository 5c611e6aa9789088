// DataServer: the player's PIN, which the PIN pop-up shows beside the user id.
#include "app/Manager.h"
#include "framework/Base.h"
#include "net/DataServer.h"
#include "platform/network/HttpClient.h"

using engine::network::HttpClient;
using engine::network::HttpResponse;

void DataServer::getPin() {
    // The server expects no body at all here, not even an empty object.
    sendPost(Manager::getEnvApiUrl("/user/pin/"), "", &DataServer::onGetPinComplete, true);
}

void DataServer::onGetPinComplete(HttpClient*, HttpResponse* response) {
    Sender retry = &DataServer::getPin;
    Reply reply;
    if (!beginCompletion(response, RequestKind::kGetPin, retry, reply)) return;
    if (reply.status != "OK") return finishCompletion(reply, retry);
    savedPin = reply.json["pin"].string_value();
    sendEvent("onGetPinComplete");
    if (Base* base = runningBase()) base->showUserPinCodePop();
}
