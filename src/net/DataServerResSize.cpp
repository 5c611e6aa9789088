// DataServer: resource sizes. Each request reads a small JSON file ("status", "SIZE") beside the
// downloadable files on the resource server, with the authorization header line and no body.
#include "app/Manager.h"
#include "net/DataServer.h"
#include "net/ServerText.h"
#include "platform/network/HttpClient.h"

using engine::network::HttpClient;
using engine::network::HttpResponse;
using servertext::intField;

// The path is relative to the resource server, not the API server the other requests use. The size
// requests below share this and differ only in path and handler.
void DataServer::sendResSize(const std::string& path, Handler handler) {
    sendPost(Manager::getEnvResUrl(path), "", handler, true);
}

// Shared end of the size requests. The caller passes its own member as kept, so each kind of size
// has its own slot and one reply leaves the others alone.
void DataServer::onResSizeComplete(HttpResponse* response, int kind, Sender retry, int& kept, const char* event) {
    Reply reply;
    // The result is held back instead of returned on at once, because the old size must be dropped
    // even when the reply is not for this handler.
    bool forHandler = beginCompletion(response, kind, retry, reply);
    // Every reply that got past the transport checks replaces the kept size.
    if (reply.parsed) kept = 0;
    if (!forHandler) return;
    if (reply.status != "OK") return finishCompletion(reply, retry);
    // A missing or non-numeric "SIZE" reads as 0, and the event is still sent.
    kept = reply.json["SIZE"].int_value();
    sendEvent(event);
}

// ===================================================================================== tutorial

void DataServer::getResTutorialSize(Record params) {
    getResTutorialSizeParams = std::move(params);
    getResTutorialSize();
}

void DataServer::getResTutorialSize() {
    sendResSize("tutorial/tutorial_1/1/1.json", &DataServer::onGetResTutorialSizeComplete);
}

void DataServer::onGetResTutorialSizeComplete(HttpClient*, HttpResponse* response) {
    // The kind and the sender must name the same request, as they do in senderOfKind, or a token
    // renewal would resend a different one.
    onResSizeComplete(response, RequestKind::kGetResTutorialSize, static_cast<Sender>(&DataServer::getResTutorialSize),
                      savedResTutorialSize, "onGetResTutorialSizeComplete");
}

// ===================================================================================== one version

void DataServer::getResVersionSize(Record params) {
    // Kept for resends, which build the path again from these two versions.
    getResVersionSizeParams = std::move(params);
    getResVersionSize();
}

void DataServer::getResVersionSize() {
    // The target version is the folder and the starting version the file: TO_VERSION 12 and
    // FROM_VERSION 10 give "12/10.json". Swapped, they would ask for another update.
    sendResSize(format("%d/%d.json", intField(getResVersionSizeParams, "TO_VERSION"),
                       intField(getResVersionSizeParams, "FROM_VERSION")),
                &DataServer::onGetResVersionSizeComplete);
}

void DataServer::onGetResVersionSizeComplete(HttpClient*, HttpResponse* response) {
    onResSizeComplete(response, RequestKind::kGetResVersionSize, static_cast<Sender>(&DataServer::getResVersionSize),
                      savedResVersionSize, "onGetResVersionSizeComplete");
}

// ===================================================================================== all packs of a version

void DataServer::getResAllSize(Record params) {
    getResAllSizeParams = std::move(params);
    getResAllSize();
}

void DataServer::getResAllSize() {
    // VERSION 12 gives "12/all.json", in the same folder as the single steps to that version.
    sendResSize(format("%d/all.json", intField(getResAllSizeParams, "VERSION")),
                &DataServer::onGetResAllSizeComplete);
}

void DataServer::onGetResAllSizeComplete(HttpClient*, HttpResponse* response) {
    onResSizeComplete(response, RequestKind::kGetResAllSize, static_cast<Sender>(&DataServer::getResAllSize),
                      savedResAllSize, "onGetResAllSizeComplete");
}

// ===================================================================================== one song

void DataServer::getResMusicSize(Record params) {
    getResMusicSizeParams = std::move(params);
    getResMusicSize();
}

void DataServer::getResMusicSize() {
    // ID 7 gives "music/music7/1/1.json"; only the song number varies.
    sendResSize(format("music/music%d/1/1.json", intField(getResMusicSizeParams, "ID")),
                &DataServer::onGetResMusicSizeComplete);
}

void DataServer::onGetResMusicSizeComplete(HttpClient*, HttpResponse* response) {
    // There is one slot for all songs, so the size of a second song replaces the first; read it
    // when the event arrives.
    onResSizeComplete(response, RequestKind::kGetResMusicSize, static_cast<Sender>(&DataServer::getResMusicSize),
                      savedResMusicSize, "onGetResMusicSizeComplete");
}
