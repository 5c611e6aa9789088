/*
 * Sends requests through the shared HttpClient to a GameServer and checks both ends: what the
 * server logged and what the response callback was given. A test scripts a reply for a path, sends
 * a request whose callback fills a local Outcome, then runs frames with pumpUntil, because the
 * callback only runs when the main-thread queue is drained. The client is a singleton, so the
 * fixture waits for leftover work and then resets cookies and timeouts before the next test.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <thread>

#include "platform/MainThread.h"
#include "platform/network/HttpClient.h"
#include "services_helpers.h"
#include "support/GameServer.h"

using engine::network::HttpClient;
using engine::network::HttpRequest;
using engine::network::HttpResponse;
using servicestest::pumpUntil;
using testsupport::GameServer;
using testsupport::ScriptedReply;

namespace {

// Copies of what the callback saw, to be checked after it returned. A refused connection also
// leaves succeed false and code 0, so only done tells a failure from a reply that has not come
// yet.
struct Outcome {
    bool done = false;
    bool succeed = false;
    long code = 0;
    std::string body;
    std::string error;
    std::string tag;
    std::thread::id thread;
};

// The callback keeps the raw pointer, so the Outcome must live until the callback has run. That is
// why the tests wait for done before they leave.
std::shared_ptr<HttpRequest> makeRequest(HttpRequest::Type type, const std::string& url, Outcome* out) {
    auto req = std::make_shared<HttpRequest>();
    req->setRequestType(type);
    req->setUrl(url);
    req->setResponseCallback([out](HttpClient*, HttpResponse* res) {
        out->done = true;
        out->succeed = res->isSucceed();
        out->code = res->getResponseCode();
        out->body = res->getResponseData();
        out->error = res->getErrorBuffer();
        out->tag = res->getHttpRequest()->getTag();
        out->thread = std::this_thread::get_id();
    });
    return req;
}

// The header names a request carried, lower case.
std::set<std::string> headerNames(const testsupport::ReceivedRequest& r) {
    // A set folds repeated headers into one name. A test that cares about repeats has to count
    // headerLines itself, as the Content-Type test does.
    std::set<std::string> names;
    for (const auto& line : r.headerLines) {
        // For a line without a colon find gives npos and substr keeps the whole line, so such a
        // line still shows up as a name.
        std::string n = line.substr(0, line.find(':'));
        std::transform(n.begin(), n.end(), n.begin(), ::tolower);
        names.insert(n);
    }
    return names;
}

class HttpClientTest : public ::testing::Test {
protected:
    // Both limits are below the ten seconds pumpUntil waits by default, so a stalled read ends as
    // a failure reported by the client and not as a wait that ran out.
    void SetUp() override { HttpClient::getInstance()->setTimeoutsMs(5000, 5000); }
    void TearDown() override {
        // Comes before the resets: a request still under way would otherwise have its settings
        // changed, and its callback could run during a later test.
        servicestest::pumpIdle();
        HttpClient::getInstance()->disableCookies();
        HttpClient::getInstance()->setTimeoutsMs(30000, 60000);
    }
    // Members are destroyed in reverse order, so the server goes first and the writable directory
    // stays until after it.
    servicestest::TempHome home;
    GameServer server;
};

TEST_F(HttpClientTest, PostArrivesByteForByteWithOnlyTheGivenHeaderLines) {
    const std::string auth = R"(AuthorizationOAuth: oauth_consumer_key="ck0123",oauth_token="tok+/=")";
    // The length 3 is needed because the appended bytes begin with a zero; without it the string
    // would end there and the binary part would be empty.
    std::string small = std::string(R"({"name":"ライブ","x":"\"q\""})") + std::string("\0\x01\xff", 3);
    std::string large = GameServer::patternBytes(2 << 20);  // past libcurl's "Expect: 100-continue" size
    // The empty string is a case of its own: it must go out with "Content-Length: 0", not without
    // that header.
    for (const std::string& body : {small, large, std::string()}) {
        server.replyJson("/api/v1/music/send/", R"({"status":"OK"})");
        // Drops the log of the previous round, so lastRequest can only find the request made for
        // this body.
        server.clearLog();
        Outcome out;
        auto req = makeRequest(HttpRequest::Type::POST, server.url("/api/v1/music/send/"), &out);
        req->setHeaders({auth, "X-Second-Line: two words"});
        req->setRequestData(body.data(), body.size());
        HttpClient::getInstance()->send(req);
        ASSERT_TRUE(pumpUntil([&] { return out.done; }));
        ASSERT_TRUE(out.succeed) << out.error;
        EXPECT_EQ(out.code, 200);
        EXPECT_EQ(out.body, R"({"status":"OK"})");

        auto got = server.lastRequest("/api/v1/music/send/");
        EXPECT_EQ(got.method, "POST");
        EXPECT_EQ(got.body, body) << "body of " << body.size() << " bytes";
        EXPECT_EQ(got.header("AuthorizationOAuth"), R"(oauth_consumer_key="ck0123",oauth_token="tok+/=")");
        EXPECT_EQ(got.header("X-Second-Line"), "two words");
        // Nothing but the two given lines and what HTTP itself needs.
        EXPECT_EQ(headerNames(got), (std::set<std::string>{"authorizationoauth", "x-second-line", "host", "content-length"}))
            << "body of " << body.size() << " bytes";
        EXPECT_EQ(got.header("Content-Length"), std::to_string(body.size()));
    }
}

TEST_F(HttpClientTest, CallerGivenContentTypeAndAcceptAreSentOnce) {
    server.replyJson("/p", "{}");
    Outcome out;
    auto req = makeRequest(HttpRequest::Type::POST, server.url("/p"), &out);
    req->setHeaders({"Content-Type: application/json", "Accept: text/plain"});
    req->setRequestData("{}");
    HttpClient::getInstance()->send(req);
    ASSERT_TRUE(pumpUntil([&] { return out.done; }));
    auto got = server.lastRequest("/p");
    EXPECT_EQ(got.header("Content-Type"), "application/json");
    EXPECT_EQ(got.header("Accept"), "text/plain");
    // header() yields a single value and could hide a second line, so the raw lines are counted.
    // rfind with position 0 matches only at the start of the line.
    EXPECT_EQ(std::count_if(got.headerLines.begin(), got.headerLines.end(),
                            [](const std::string& l) { return l.rfind("Content-Type", 0) == 0; }),
              1);
}

TEST_F(HttpClientTest, GetCarriesNoBodyAndNoContentType) {
    server.reply("/web_ver.txt", ScriptedReply::text("news,3\r\nupdate,1\r\n"));
    Outcome out;
    HttpClient::getInstance()->send(makeRequest(HttpRequest::Type::GET, server.url("/web_ver.txt"), &out));
    ASSERT_TRUE(pumpUntil([&] { return out.done; }));
    EXPECT_TRUE(out.succeed);
    EXPECT_EQ(out.body, "news,3\r\nupdate,1\r\n");
    auto got = server.lastRequest("/web_ver.txt");
    EXPECT_EQ(got.method, "GET");
    EXPECT_EQ(got.body, "");
    // Not even content-length may appear on a GET.
    EXPECT_EQ(headerNames(got), (std::set<std::string>{"host"}));
}

TEST_F(HttpClientTest, ReplyArrivesOnTheMainThreadAtALaterFrameNeverInsideSend) {
    server.reply("/slowish", ScriptedReply::text("late").withDelay(50));
    Outcome out;
    auto req = makeRequest(HttpRequest::Type::POST, server.url("/slowish"), &out);
    req->setTag("tag-7");
    engine::MainThread::drain();  // this thread drives the frames
    HttpClient::getInstance()->send(req);
    // No frame has run yet, so done would be true here only if send had called the callback
    // itself.
    EXPECT_FALSE(out.done);
    // The request counts as work in flight from send on; pumpIdle relies on this to know that it
    // must keep waiting.
    EXPECT_GE(engine::MainThread::workInFlight(), 1);
    // Even after the reply exists, nothing runs until a frame drains the queue.
    ASSERT_TRUE(server.waitForRequests(1));
    // The reply is delayed by 50 ms and this waits 200 ms, which gives it time to arrive. That
    // done is still false afterwards shows the finished reply waiting in the queue.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(out.done);
    int frames = 0;
    ASSERT_TRUE(pumpUntil([&] { return out.done; }, std::chrono::seconds(10), &frames));
    // pumpUntil reports 0 frames when done already holds on entry, so at least 1 means that a
    // drain delivered the reply.
    EXPECT_GE(frames, 1);
    EXPECT_EQ(out.thread, std::this_thread::get_id());
    EXPECT_EQ(out.tag, "tag-7");
    EXPECT_EQ(out.body, "late");
}

TEST_F(HttpClientTest, OneWorkerAnswersInSendingOrder) {
    // The first reply is the slow one, 300 ms against no delay. If requests ran side by side, "2"
    // would overtake "1".
    server.reply("/first", ScriptedReply::text("1").withDelay(300));
    server.reply("/second", ScriptedReply::text("2"));
    std::vector<std::string> order;
    for (const char* path : {"/first", "/second", "/first", "/second"}) {
        auto req = std::make_shared<HttpRequest>();
        req->setRequestType(HttpRequest::Type::GET);
        req->setUrl(server.url(path));
        req->setResponseCallback([&order](HttpClient*, HttpResponse* r) { order.push_back(r->getResponseData()); });
        HttpClient::getInstance()->send(req);
    }
    ASSERT_TRUE(pumpUntil([&] { return order.size() == 4; }));
    EXPECT_EQ(order, (std::vector<std::string>{"1", "2", "1", "2"}));
    // The server saw them one at a time, in order.
    auto log = server.requests();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].path, "/first");
    EXPECT_EQ(log[1].path, "/second");
}

TEST_F(HttpClientTest, ErrorStatusIsATransportSuccessWithItsCode) {
    server.reply("/broken", ScriptedReply::text("oops", 500));
    Outcome out;
    HttpClient::getInstance()->send(makeRequest(HttpRequest::Type::POST, server.url("/broken"), &out));
    ASSERT_TRUE(pumpUntil([&] { return out.done; }));
    // Success means that an HTTP exchange was completed, not that the status was good. Callers
    // have to look at the code as well.
    EXPECT_TRUE(out.succeed);
    EXPECT_EQ(out.code, 500);
    EXPECT_EQ(out.body, "oops");
}

TEST_F(HttpClientTest, RefusedConnectionFailsWithoutHanging) {
    // A port that was just free and has no listener.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, which asks the kernel to choose a free one; getsockname then tells which
    // it was, in network byte order.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
    socklen_t len = sizeof(addr);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    int port = ntohs(addr.sin_port);
    ::close(fd);

    Outcome out;
    auto start = std::chrono::steady_clock::now();
    HttpClient::getInstance()->send(
        makeRequest(HttpRequest::Type::POST, "http://127.0.0.1:" + std::to_string(port) + "/api", &out));
    ASSERT_TRUE(pumpUntil([&] { return out.done; }));
    EXPECT_FALSE(out.succeed);
    // No status line ever came, so the code is 0 and the reason is found in the error text alone.
    EXPECT_EQ(out.code, 0);
    EXPECT_FALSE(out.error.empty());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST_F(HttpClientTest, ServerSlowerThanTheReadTimeoutFails) {
    // Connecting may take 2000 ms and reading 1000 ms, while the reply is held back for 4000 ms.
    // Ending in under 3500 ms shows that the read limit stopped the request, not the server's late
    // answer.
    HttpClient::getInstance()->setTimeoutsMs(2000, 1000);
    server.reply("/iap/status.json", ScriptedReply::json(R"({"mainte_flag":0})").withDelay(4000));
    Outcome out;
    auto start = std::chrono::steady_clock::now();
    HttpClient::getInstance()->send(makeRequest(HttpRequest::Type::GET, server.url("/iap/status.json"), &out));
    ASSERT_TRUE(pumpUntil([&] { return out.done; }));
    EXPECT_FALSE(out.succeed);
    EXPECT_NE(out.error.find("time-out"), std::string::npos) << out.error;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(3500));
}

TEST_F(HttpClientTest, SecondTimeoutsAreClientWide) {
    // The limits belong to the client and not to a request, so they would reach the next test's
    // requests if the fixture did not set its own.
    HttpClient::getInstance()->setTimeoutForConnect(5);
    HttpClient::getInstance()->setTimeoutForRead(5);
    EXPECT_EQ(HttpClient::getInstance()->getTimeoutForConnect(), 5);
    EXPECT_EQ(HttpClient::getInstance()->getTimeoutForRead(), 5);
}

TEST_F(HttpClientTest, DroppedReplyFails) {
    server.reply("/drop", ScriptedReply::text(std::string(1000, 'a')).dropped());
    Outcome out;
    HttpClient::getInstance()->send(makeRequest(HttpRequest::Type::GET, server.url("/drop"), &out));
    ASSERT_TRUE(pumpUntil([&] { return out.done; }));
    EXPECT_FALSE(out.succeed);
}

TEST_F(HttpClientTest, CookiesAreKeptInTheWritableDirectoryOnlyWhenEnabled) {
    server.reply("/login", ScriptedReply::json("{}").withHeader("Set-Cookie", "sid=abc123; Path=/"));
    server.replyJson("/next", "{}");
    // Returns the request as the server logged it, not the reply, because the checks are about the
    // Cookie header sent. EXPECT is used since a failing ASSERT returns without a value, which a
    // lambda returning one does not allow.
    auto roundTrip = [&](const char* path) {
        Outcome out;
        HttpClient::getInstance()->send(makeRequest(HttpRequest::Type::GET, server.url(path), &out));
        EXPECT_TRUE(pumpUntil([&] { return out.done; }));
        return server.lastRequest(path);
    };
    roundTrip("/login");
    EXPECT_FALSE(roundTrip("/next").hasHeader("Cookie"));

    HttpClient::getInstance()->enableCookies();
    EXPECT_EQ(HttpClient::getInstance()->getCookieFilename(), home.path() + "cookieFile.txt");
    // A second login is needed: the first one came while cookies were off, so its Set-Cookie was
    // not kept.
    roundTrip("/login");
    EXPECT_EQ(roundTrip("/next").header("Cookie"), "sid=abc123");
    // The file must hold the cookie while cookies are still enabled, without the client being
    // closed first.
    EXPECT_NE(servicestest::readFile(home.path() + "cookieFile.txt").find("abc123"), std::string::npos);
}

TEST_F(HttpClientTest, HeaderLineWithALineBreakIsRefused) {
    server.replyJson("/p", "{}");
    Outcome out;
    auto req = makeRequest(HttpRequest::Type::POST, server.url("/p"), &out);
    // The line break would end X-Token and turn X-Injected into a header of its own. The request
    // must fail before anything is sent, yet still call back, so the sender is not left waiting.
    req->setHeaders({"X-Token: a\r\nX-Injected: 1"});
    HttpClient::getInstance()->send(req);
    ASSERT_TRUE(pumpUntil([&] { return out.done; }));
    EXPECT_FALSE(out.succeed);
    EXPECT_EQ(server.requestCount(), 0u);
}

}  // namespace
