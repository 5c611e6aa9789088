/*
 * Builds GET URLs by joining a process-wide base with path segments and sends them through the
 * engine's HTTP client. The public request methods differ in the URL they build and in the
 * INetwork member they name for the reply, and all of them go through sendGet. Text arguments are
 * percent-encoded on the way, except the path given to downloadFile. The base is read when a
 * request is made, so a change affects later requests only.
 */
#include "app/NetworkManager.h"

#include <cstdio>
#include <memory>

#include "platform/network/HttpClient.h"

using engine::network::HttpClient;
using engine::network::HttpRequest;
using engine::network::HttpResponse;

namespace {

// One URL path segment: unreserved characters as they are, every other byte as %XX, so that a
// name cannot add path parts, a query or a fragment to the request.
std::string segment(const std::string& text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    // The byte is taken as unsigned so that values from 0x80 up give table indexes 0 to 15 below;
    // a negative char would index outside the table.
    for (unsigned char c : text) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '_' || c == '.' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // High four bits first, then the low four: a space (0x20) becomes "%20", a slash
            // (0x2F) "%2F", and a two-byte UTF-8 letter C3 A9 becomes "%C3%A9".
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// The placeholder keeps the name's place in the path filled. Other texts go through segment()
// alone, so an empty one leaves two slashes in a row.
std::string nameSegment(const std::string& name) { return name.empty() ? "NONAME" : segment(name); }

}  // namespace

namespace {
std::string& base() {
    // One string shared by every NetworkManager, built on first use and empty until setBaseUrl is
    // called.
    static std::string b;
    return b;
}
}  // namespace

std::string NetworkManager::baseUrl() { return base(); }

void NetworkManager::setBaseUrl(const std::string& url) { base() = url; }

void NetworkManager::sendGet(const std::string& url, INetwork* receiver, Answer answer) {
    auto request = std::make_shared<HttpRequest>();
    request->setUrl(url);
    request->setRequestType(HttpRequest::Type::GET);
    // The receiver and the member pointer are captured by value because the callback runs after
    // sendGet has returned. The receiver is a plain pointer and is not kept alive by the capture.
    request->setResponseCallback([receiver, answer](HttpClient* client, HttpResponse* response) {
        // With a null receiver the request is still sent and its reply is ignored.
        if (receiver) (receiver->*answer)(client, response);
    });
    HttpClient* client = HttpClient::getInstance();
    // The time-outs are set on the client, not on the request, and are set again before each send.
    client->setTimeoutForConnect(3);
    client->setTimeoutForRead(30);
    client->send(request);
}

void NetworkManager::getTime(INetwork* receiver) { sendGet(baseUrl(), receiver, &INetwork::onTimeResponse); }

void NetworkManager::getSwitch(INetwork* receiver) { sendGet(baseUrl(), receiver, &INetwork::onSwitchResponse); }

void NetworkManager::downloadFile(const std::string& url, INetwork* receiver) {
    // The path is appended unencoded, so its slashes and any query keep their meaning.
    sendGet(baseUrl() + url, receiver, &INetwork::onDownloadResponse);
}

void NetworkManager::getBreedKey(INetwork* receiver, int value1, const std::string& name, int value2,
                                 const std::string& text1, const std::string& text2, int value3, int value4,
                                 int value5) {
    // No slash is put between the base and the first value, so a base with a path must end in one.
    // With base "B/", values 1 to 5, an empty name and the texts "a b" and "c" the URL is
    // "B/1/NONAME/2/a%20b/c/3/4/5".
    std::string url = baseUrl() + std::to_string(value1) + "/" + nameSegment(name) + "/" + std::to_string(value2) +
                      "/" + segment(text1) + "/" + segment(text2) + "/" + std::to_string(value3) + "/" +
                      std::to_string(value4) + "/" + std::to_string(value5);
    sendGet(url, receiver, &INetwork::onBreedResponse);
}

void NetworkManager::getBreedConfirm(INetwork* receiver, const std::string& key) {
    sendGet(baseUrl() + segment(key), receiver, &INetwork::onBreedResponse);
}

void NetworkManager::getBreedRead(INetwork* receiver, const std::string& key, int value1, const std::string& name,
                                  int value2, const std::string& text1, const std::string& text2, int value3,
                                  int value4, int value5) {
    // The same sequence as in getBreedKey with the encoded key in front. All three breed requests
    // answer through onBreedResponse, so the receiver has to know which one it sent.
    std::string url = baseUrl() + segment(key) + "/" + std::to_string(value1) + "/" + nameSegment(name) + "/" +
                      std::to_string(value2) + "/" + segment(text1) + "/" + segment(text2) + "/" +
                      std::to_string(value3) + "/" + std::to_string(value4) + "/" + std::to_string(value5);
    sendGet(url, receiver, &INetwork::onBreedResponse);
}

void NetworkManager::getInviteCode(INetwork* receiver) {
    sendGet(baseUrl(), receiver, &INetwork::onInviteCodeResponse);
}

void NetworkManager::requestInvite(INetwork* receiver, const std::string& code) {
    sendGet(baseUrl() + segment(code), receiver, &INetwork::onInviteRequestResponse);
}

void NetworkManager::checkInviteCount(INetwork* receiver, const std::string& code) {
    sendGet(baseUrl() + segment(code), receiver, &INetwork::onInviteCountResponse);
}
