/*
 * Answers HTTP requests on a loopback port from a table of routes keyed by path, and keeps a log
 * of what arrived. The public methods fill or read Impl under its one mutex, while the library's
 * threads enter through Impl::handle. That method copies what it needs from the route under the
 * lock, then runs callbacks, waits and sends the reply with the lock released. A single condition
 * variable serves both callers waiting for requests and replies being delayed, so both a new log
 * entry and shutdown must notify it.
 */
#include "loopback/GameServer.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace testsupport {

namespace {

// The cast to unsigned char matters: tolower is undefined for negative values, which a plain char
// may hold for bytes above 127.
std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// What one path answers. Each setter stores a fresh Route, so only one kind is filled in; handle()
// looks at streamed first, then handler, then sequence. A Route with none of them leaves the 404
// reply in place.
struct Route {
    std::vector<ScriptedReply> sequence;  // replies in turn, last repeats
    size_t next = 0;
    std::function<ScriptedReply(const ReceivedRequest&)> handler;
    // Streamed content: either fixed bytes or pattern bytes of a size.
    bool streamed = false;
    // Shared, so that the copy of the Route taken for each request doesn't copy the bytes, and a
    // transfer in progress keeps them alive after the route is replaced or removed. Null means
    // pattern bytes of the given size.
    std::shared_ptr<const std::string> content;
    size_t size = 0;
    // Negative means no cut; 0 sends no content bytes at all.
    long long dropAfter = -1;
};

}  // namespace

bool ReceivedRequest::hasHeader(const std::string& name) const {
    std::string want = lower(name);
    for (const auto& line : headerLines) {
        auto colon = line.find(':');
        if (lower(line.substr(0, colon)) == want) return true;
    }
    return false;
}

// Strips one leading space only, the one handle() puts after the colon. An absent header and one
// with an empty value both give "", which hasHeader() tells apart.
std::string ReceivedRequest::header(const std::string& name) const {
    std::string want = lower(name);
    for (const auto& line : headerLines) {
        auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        if (lower(line.substr(0, colon)) != want) continue;
        std::string value = line.substr(colon + 1);
        if (!value.empty() && value[0] == ' ') value.erase(0, 1);
        return value;
    }
    return "";
}

struct GameServer::Impl {
    httplib::Server server;
    std::thread thread;
    // Not recursive: no code that runs while it is held may call a GameServer method that locks
    // it. Mutable so that the const queries can lock.
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::map<std::string, Route> routes;
    std::vector<ReceivedRequest> log;
    std::function<void(const ReceivedRequest&)> observer;
    std::function<void(const ReceivedRequest&, const ScriptedReply&)> replyObserver;
    bool stopping = false;
    bool unreachable = false;
    // Called with the mutex held, so it must not call back into the server's locking methods; that
    // would deadlock.
    std::function<bool(const ReceivedRequest&)> stopAt;

    // Waits up to ms, returning early when the server stops.
    void pause(int ms) {
        // The wait releases the mutex, so a delayed reply holds up neither other requests nor the
        // setters.
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping; });
    }

    void handle(const httplib::Request& req, httplib::Response& res) {
        ReceivedRequest got;
        got.method = req.method;
        got.path = req.path;
        auto q = req.target.find('?');
        if (q != std::string::npos) got.query = req.target.substr(q + 1);
        for (const auto& [name, value] : req.headers) {
            // The server library files the peer's addresses among the headers; they were not sent.
            std::string n = lower(name);
            if (n == "remote_addr" || n == "remote_port" || n == "local_addr" || n == "local_port") continue;
            got.headerLines.push_back(name + ": " + value);
        }
        got.body = req.body;

        bool down = false;
        {
            std::lock_guard<std::mutex> lock(mutex);
            // Test and switch happen under one lock, so no other request can slip through between
            // the match and the server going down. The predicate isn't consulted while the server
            // is already unreachable.
            if (!unreachable && stopAt && stopAt(got)) {
                unreachable = true;
                stopAt = nullptr;
            }
            down = unreachable;
        }
        if (down) {
            // As a stopped server: nothing logged, no handler, the connection given up.
            dropReply(ScriptedReply::text(""), res);
            return;
        }

        ScriptedReply reply;
        reply.status = 404;
        reply.contentType = "text/plain";
        Route streamed;
        std::function<ScriptedReply(const ReceivedRequest&)> handler;
        std::function<void(const ReceivedRequest&)> watch;
        {
            std::lock_guard<std::mutex> lock(mutex);
            log.push_back(got);
            watch = observer;
            auto it = routes.find(req.path);
            if (it != routes.end()) {
                Route& r = it->second;
                if (r.streamed) {
                    streamed = r;
                } else if (r.handler) {
                    handler = r.handler;
                } else if (!r.sequence.empty()) {
                    // With two replies, requests one, two and three take indexes 0, 1 and 1, while
                    // next goes to 1, 2 and stays at 2.
                    reply = r.sequence[std::min(r.next, r.sequence.size() - 1)];
                    if (r.next < r.sequence.size()) ++r.next;
                }
            }
        }
        // Comes after the log entry is added and before any handler runs, so a waiter can wake
        // while the request is still unanswered.
        changed.notify_all();
        if (watch) watch(got);
        // Run without the lock, so a handler may script routes or read the log, which already
        // holds this request. Handlers can run on several threads at once and must guard their own
        // state.
        if (handler) reply = handler(got);
        std::function<void(const ReceivedRequest&, const ScriptedReply&)> told;
        {
            // Read only now, so an observer installed by the handler already sees this reply.
            std::lock_guard<std::mutex> lock(mutex);
            told = replyObserver;
        }
        if (told && !streamed.streamed) told(got, reply);

        if (streamed.streamed) {
            serveStream(streamed, res);
            return;
        }
        if (reply.delayMs > 0) pause(reply.delayMs);
        res.status = reply.status;
        for (const auto& [k, v] : reply.headers) res.set_header(k.c_str(), v);
        if (!reply.dropConnection) {
            res.set_content(reply.body, reply.contentType.c_str());
            return;
        }
        dropReply(reply, res);
    }

    void dropReply(const ScriptedReply& reply, httplib::Response& res) {
        res.status = reply.status;
        // Announce the whole body, send half of it, then give up the connection.
        auto body = std::make_shared<std::string>(reply.body.empty() ? std::string(16, 'x') : reply.body);
        size_t half = body->size() / 2;
        res.set_content_provider(body->size(), reply.contentType.c_str(),
                                 [body, half](size_t offset, size_t, httplib::DataSink& sink) {
                                     if (offset >= half) return false;
                                     sink.write(body->data() + offset, half - offset);
                                     return true;
                                 });
    }

    void serveStream(const Route& r, httplib::Response& res) {
        res.status = 200;
        size_t total = r.content ? r.content->size() : r.size;
        auto content = r.content;
        long long dropAfter = r.dropAfter;
        res.set_content_provider(
            total, "application/octet-stream",
            [this, content, dropAfter](size_t offset, size_t length, httplib::DataSink& sink) {
                if (dropAfter >= 0 && static_cast<long long>(offset) >= dropAfter) return false;
                {
                    // Checked for each chunk, so a long transfer ends soon after shutdown begins.
                    std::lock_guard<std::mutex> lock(mutex);
                    if (stopping) return false;
                }
                size_t n = std::min<size_t>(length, 64 * 1024);
                // Keeps the last chunk from passing the cut. With dropAfter 100000 and enough
                // content asked for, the chunks are 65536 and 34464 bytes, and the next call, at
                // offset 100000, fails.
                if (dropAfter >= 0) n = std::min<size_t>(n, static_cast<size_t>(dropAfter - static_cast<long long>(offset)));
                if (content) sink.write(content->data() + offset, n);
                else {
                    std::string chunk = GameServer::patternBytes(n, offset);
                    sink.write(chunk.data(), chunk.size());
                }
                return true;
            });
    }
};

GameServer::GameServer() : impl_(std::make_unique<Impl>()) {
    Impl* impl = impl_.get();
    auto h = [impl](const httplib::Request& req, httplib::Response& res) { impl->handle(req, res); };
    impl->server.Get(".*", h);
    impl->server.Post(".*", h);
    impl->server.Put(".*", h);
    impl->server.Delete(".*", h);
    impl->server.Patch(".*", h);
    // One request per connection: stopping never waits for an idle kept-alive connection.
    impl->server.set_keep_alive_max_count(1);
    impl->server.set_tcp_nodelay(true);
    // Binding happens before the thread starts, so the port is known, and a failure throws while
    // there is no thread to join.
    port_ = impl->server.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("GameServer: cannot bind to 127.0.0.1");
    impl->thread = std::thread([impl] { impl->server.listen_after_bind(); });
    // Waits up to 500 times 2 ms, about a second, for the listening loop to come up.
    for (int i = 0; i < 500 && !impl->server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

// The order matters: stopping is set and announced first, so that delayed and streamed replies
// finish early, then the library is stopped and the thread joined. Impl is freed only after that,
// since the handlers hold a plain pointer to it.
GameServer::~GameServer() {
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        impl_->stopping = true;
    }
    impl_->changed.notify_all();
    impl_->server.stop();
    if (impl_->thread.joinable()) impl_->thread.join();
}

std::string GameServer::baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

void GameServer::reply(const std::string& path, ScriptedReply reply) { replySequence(path, {std::move(reply)}); }

void GameServer::replyJson(const std::string& path, const std::string& body, int status) {
    ScriptedReply r;
    r.status = status;
    r.body = body;
    reply(path, std::move(r));
}

// Replacing a script starts again from its first reply. An empty list makes the path answer 404.
void GameServer::replySequence(const std::string& path, std::vector<ScriptedReply> replies) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    Route r;
    r.sequence = std::move(replies);
    impl_->routes[path] = std::move(r);
}

void GameServer::onRequest(const std::string& path, std::function<ScriptedReply(const ReceivedRequest&)> handler) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    Route r;
    r.handler = std::move(handler);
    impl_->routes[path] = std::move(r);
}

void GameServer::serveFile(const std::string& path, std::string content, long long dropAfter) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    Route r;
    r.streamed = true;
    r.content = std::make_shared<const std::string>(std::move(content));
    r.dropAfter = dropAfter;
    impl_->routes[path] = std::move(r);
}

void GameServer::serveBytes(const std::string& path, size_t size, long long dropAfter) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    Route r;
    r.streamed = true;
    r.size = size;
    r.dropAfter = dropAfter;
    impl_->routes[path] = std::move(r);
}

// Passing false brings the server back with its routes and log intact; a pending
// setUnreachableFrom() predicate stays armed either way.
void GameServer::setUnreachable(bool unreachable) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->unreachable = unreachable;
}

void GameServer::setUnreachableFrom(std::function<bool(const ReceivedRequest&)> first) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->stopAt = std::move(first);
}

void GameServer::onEveryRequest(std::function<void(const ReceivedRequest&)> observer) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->observer = std::move(observer);
}

void GameServer::onEveryReply(std::function<void(const ReceivedRequest&, const ScriptedReply&)> observer) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->replyObserver = std::move(observer);
}

void GameServer::remove(const std::string& path) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->routes.erase(path);
}

std::vector<ReceivedRequest> GameServer::requests() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->log;
}

std::vector<ReceivedRequest> GameServer::requestsTo(const std::string& path) const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    std::vector<ReceivedRequest> out;
    for (const auto& r : impl_->log)
        if (r.path == path) out.push_back(r);
    return out;
}

size_t GameServer::requestCount() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->log.size();
}

// Takes no lock itself, because requestsTo() does.
size_t GameServer::requestCount(const std::string& path) const { return requestsTo(path).size(); }

ReceivedRequest GameServer::lastRequest(const std::string& path) const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    for (auto it = impl_->log.rbegin(); it != impl_->log.rend(); ++it)
        if (path.empty() || it->path == path) return *it;
    return {};
}

void GameServer::clearLog() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->log.clear();
}

// Counts the entries now in the log, not arrivals since the call: earlier requests count, while
// those cleared by clearLog() or given up as unreachable don't.
bool GameServer::waitForRequests(size_t n, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(impl_->mutex);
    return impl_->changed.wait_for(lock, timeout, [&] { return impl_->log.size() >= n; });
}

// Works from the absolute position, so chunks fetched separately join into the same bytes as one
// large call. The i / 251 term keeps the pattern from repeating every 256 bytes: byte 0 is 0, but
// byte 256 is 1. A chunk delivered at the wrong offset therefore tends to show.
std::string GameServer::patternBytes(size_t size, size_t offset) {
    std::string out(size, '\0');
    for (size_t k = 0; k < size; ++k) {
        size_t i = offset + k;
        out[k] = static_cast<char>((i * 131 + i / 251) & 0xff);
    }
    return out;
}

}  // namespace testsupport
