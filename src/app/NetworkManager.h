// NetworkManager: the older HTTP helper. Each request is a GET to the (empty) base URL joined
// with its arguments, sent through the engine's HTTP client with a 3 s connect and a 30 s read
// time-out; the reply goes to one operation of the given INetwork on the main thread.
//
// The receiver must stay alive until its answer arrives.
#pragma once

#include <string>

#include "platform/Ref.h"

namespace engine::network {
class HttpClient;
class HttpResponse;
}  // namespace engine::network

class INetwork {
public:
    virtual ~INetwork() = default;
    virtual void onTimeResponse(engine::network::HttpClient* client, engine::network::HttpResponse* response) = 0;
    virtual void onSwitchResponse(engine::network::HttpClient* client, engine::network::HttpResponse* response) = 0;
    virtual void onDownloadResponse(engine::network::HttpClient* client, engine::network::HttpResponse* response) = 0;
    virtual void onBreedResponse(engine::network::HttpClient* client, engine::network::HttpResponse* response) = 0;
    virtual void onInviteCodeResponse(engine::network::HttpClient* client, engine::network::HttpResponse* response) = 0;
    virtual void onInviteRequestResponse(engine::network::HttpClient* client,
                                         engine::network::HttpResponse* response) = 0;
    virtual void onInviteCountResponse(engine::network::HttpClient* client,
                                       engine::network::HttpResponse* response) = 0;
};

class NetworkManager : public engine::Ref {
public:
    ENGINE_CREATE_FUNC(NetworkManager)
    bool init() { return true; }

    // The base every URL starts with (empty in this build; tools and tests may set one).
    static std::string baseUrl();
    static void setBaseUrl(const std::string& base);

    void getTime(INetwork* receiver);
    void getSwitch(INetwork* receiver);
    void downloadFile(const std::string& url, INetwork* receiver);
    // Text arguments are sent as URL path segments (percent-encoded); an empty name goes as
    // "NONAME".
    void getBreedKey(INetwork* receiver, int value1, const std::string& name, int value2, const std::string& text1,
                     const std::string& text2, int value3, int value4, int value5);
    void getBreedConfirm(INetwork* receiver, const std::string& key);
    void getBreedRead(INetwork* receiver, const std::string& key, int value1, const std::string& name, int value2,
                      const std::string& text1, const std::string& text2, int value3, int value4, int value5);
    void getInviteCode(INetwork* receiver);
    void requestInvite(INetwork* receiver, const std::string& code);
    void checkInviteCount(INetwork* receiver, const std::string& code);

private:
    using Answer = void (INetwork::*)(engine::network::HttpClient*, engine::network::HttpResponse*);
    void sendGet(const std::string& url, INetwork* receiver, Answer answer);
};
