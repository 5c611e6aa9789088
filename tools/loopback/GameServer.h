// A loopback HTTP server (cpp-httplib) standing in for the game server, the content server and the
// purchase-record service: inside a test process, scripted by the test, and under the development
// server (tools/devserver), whose handlers answer with it. It starts on a free port of 127.0.0.1
// when constructed and stops when destroyed. It needs no test framework.
//
//   testsupport::GameServer server;
//   server.reply("/api/v1/music/send/", {200, R"({"status":"OK"})"});
//   server.serveFile("/10/1_bg.zip", zipBytes);                  // fixed content
//   server.serveBytes("/big.bin", 5 << 20, /*dropAfter=*/1 << 20);  // pattern bytes, cut off
//   ... run the code under test against server.url("/api/v1") ...
//   auto got = server.lastRequest("/api/v1/music/send/");
//
// Every request is logged (method, path, query, header lines, body) before it is answered.
// Paths without a script answer 404 with an empty body.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

struct ScriptedReply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    std::vector<std::pair<std::string, std::string>> headers;  // extra reply headers
    int delayMs = 0;              // wait before answering
    bool dropConnection = false;  // send the status line and half the body, then close

    static ScriptedReply json(std::string body, int status = 200) {
        ScriptedReply r;
        r.status = status;
        r.body = std::move(body);
        return r;
    }
    static ScriptedReply text(std::string body, int status = 200) {
        ScriptedReply r = json(std::move(body), status);
        r.contentType = "text/plain";
        return r;
    }
    ScriptedReply& withDelay(int ms) {
        delayMs = ms;
        return *this;
    }
    ScriptedReply& withHeader(std::string name, std::string value) {
        headers.emplace_back(std::move(name), std::move(value));
        return *this;
    }
    ScriptedReply& dropped() {
        dropConnection = true;
        return *this;
    }
};

struct ReceivedRequest {
    std::string method;
    std::string path;   // without the query
    std::string query;  // raw text after '?', empty when none
    // "Name: value" lines with names as the client spelt them. The server library keeps header
    // lines grouped by name (case-insensitively), so lines of different names come in name order,
    // not wire order.
    std::vector<std::string> headerLines;
    std::string body;

    bool hasHeader(const std::string& name) const;
    // Value of the first line of that name (case-insensitive); empty when absent.
    std::string header(const std::string& name) const;
};

class GameServer {
public:
    GameServer();
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:PORT"
    std::string baseUrl() const;
    std::string url(const std::string& path) const { return baseUrl() + path; }

    // The reply for every request to the path (any method), until replaced.
    void reply(const std::string& path, ScriptedReply reply);
    void replyJson(const std::string& path, const std::string& body, int status = 200);
    // One reply per request in turn; the last one repeats.
    void replySequence(const std::string& path, std::vector<ScriptedReply> replies);
    // A reply computed per request.
    void onRequest(const std::string& path, std::function<ScriptedReply(const ReceivedRequest&)> handler);
    // Fixed content (as application/octet-stream), optionally cut off after dropAfter bytes.
    void serveFile(const std::string& path, std::string content, long long dropAfter = -1);
    // size bytes of patternBytes() content, streamed in chunks; cut off after dropAfter bytes
    // when dropAfter >= 0 (the announced length stays size).
    void serveBytes(const std::string& path, size_t size, long long dropAfter = -1);
    void remove(const std::string& path);
    // While set, the server acts as one that has stopped: every request's connection is given up
    // before an answer (the client sees a transport failure), and nothing is logged or handled.
    void setUnreachable(bool unreachable);
    // The server becomes unreachable (as above) at the first request for which first answers true;
    // that request is given up too. first sees every request as it arrives while the server is
    // reachable, one at a time, on the server's threads. Cleared once it fired, or by null.
    void setUnreachableFrom(std::function<bool(const ReceivedRequest&)> first);
    // Called on the server's thread with every request as it arrives, before it is answered.
    void onEveryRequest(std::function<void(const ReceivedRequest&)> observer);

    // Called on the server's thread with every request and the reply it is given (a streamed
    // file's excepted), before the reply is sent.
    void onEveryReply(std::function<void(const ReceivedRequest&, const ScriptedReply&)> observer);
    std::vector<ReceivedRequest> requests() const;
    std::vector<ReceivedRequest> requestsTo(const std::string& path) const;
    size_t requestCount() const;
    size_t requestCount(const std::string& path) const;
    // The last request to the path (or to any path); an empty record when there was none.
    ReceivedRequest lastRequest(const std::string& path = "") const;
    void clearLog();
    // Waits until at least n requests have arrived in all; false on time-out.
    bool waitForRequests(size_t n, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;

    // The deterministic content of serveBytes: byte i is (i * 131 + i / 251) & 0xff.
    static std::string patternBytes(size_t size, size_t offset = 0);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
    int port_ = 0;
};

}  // namespace testsupport
