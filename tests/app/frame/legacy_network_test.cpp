// The older HTTP helper against a loopback server: each request's URL, method and answer slot.
#include <gtest/gtest.h>

#include "app/NetworkManager.h"
#include "platform/network/HttpClient.h"
#include "support/FrameFixture.h"
#include "support/GameServer.h"

namespace {

using engine::network::HttpClient;
using engine::network::HttpResponse;

// Writes down which callback each answer came through, so that a response delivered to the wrong
// slot shows up in the comparison.
class Receiver : public INetwork {
public:
    std::vector<std::pair<std::string, long>> answers;  // slot, HTTP status
    // A null response is noted as -1, which no HTTP status can equal.
    void note(const char* slot, HttpResponse* r) { answers.emplace_back(slot, r ? r->getResponseCode() : -1); }
    void onTimeResponse(HttpClient*, HttpResponse* r) override { note("time", r); }
    void onSwitchResponse(HttpClient*, HttpResponse* r) override { note("switch", r); }
    void onDownloadResponse(HttpClient*, HttpResponse* r) override { note("download", r); }
    void onBreedResponse(HttpClient*, HttpResponse* r) override { note("breed", r); }
    void onInviteCodeResponse(HttpClient*, HttpResponse* r) override { note("inviteCode", r); }
    void onInviteRequestResponse(HttpClient*, HttpResponse* r) override { note("inviteRequest", r); }
    void onInviteCountResponse(HttpClient*, HttpResponse* r) override { note("inviteCount", r); }
};

class LegacyNetworkTest : public testsupport::FrameTest {
protected:
    void TearDown() override {
        // The base URL is static and would otherwise carry this test's loopback address over into
        // later tests.
        NetworkManager::setBaseUrl("");
        FrameTest::TearDown();
    }
};

TEST_F(LegacyNetworkTest, RequestsBuildTheirPathsAndAnswerTheirSlots) {
    testsupport::GameServer server;
    // Only the bare path has a scripted answer. The time, switch and invite-code requests go there
    // and get 200; the other six add something to the path and get 404, which still has to reach
    // their slots.
    server.reply("/b/", testsupport::ScriptedReply::text("now"));
    NetworkManager::setBaseUrl(server.url("/b/"));
    engine::RefPtr<NetworkManager> network(NetworkManager::create());
    Receiver receiver;

    network->getTime(&receiver);
    network->getSwitch(&receiver);
    network->downloadFile("file.bin", &receiver);
    // The empty name is sent as NONAME, so the path keeps its number of parts.
    network->getBreedKey(&receiver, 1, "", 2, "a b", "c/d", 3, 4, 5);
    network->getBreedConfirm(&receiver, "key1");
    network->getBreedRead(&receiver, "key2", 6, "名前", 7, "x", "y", 8, 9, 10);
    network->getInviteCode(&receiver);
    network->requestInvite(&receiver, "CODE?x=1");
    network->checkInviteCount(&receiver, "CODE2");
    EXPECT_TRUE(receiver.answers.empty());  // never inside the call
    ASSERT_TRUE(runUntil([&] { return receiver.answers.size() == 9; }, 10));

    std::vector<std::pair<std::string, long>> expected = {
        {"time", 200}, {"switch", 200}, {"download", 404}, {"breed", 404}, {"breed", 404},
        {"breed", 404}, {"inviteCode", 200}, {"inviteRequest", 404}, {"inviteCount", 404}};
    // The answers must come back in the order of the calls, not merely all arrive.
    EXPECT_EQ(receiver.answers, expected);

    std::vector<std::string> paths;
    for (const auto& r : server.requests()) {
        EXPECT_EQ(r.method, "GET");
        // A query the server had split off would appear here after " query ". CODE?x=1 comes out
        // whole, which shows that its question mark stayed part of the path.
        paths.push_back(r.path + (r.query.empty() ? "" : " query " + r.query));
    }
    EXPECT_EQ(paths, (std::vector<std::string>{
                         "/b/", "/b/", "/b/file.bin", "/b/1/NONAME/2/a b/c/d/3/4/5", "/b/key1",
                         "/b/key2/6/名前/7/x/y/8/9/10", "/b/", "/b/CODE?x=1", "/b/CODE2"}));  // a code cannot start a query
    // The client is shared, so the timeouts the helper has set can be read from the instance after
    // the requests.
    EXPECT_EQ(HttpClient::getInstance()->getTimeoutForConnect(), 3);
    EXPECT_EQ(HttpClient::getInstance()->getTimeoutForRead(), 30);
}

}  // namespace
