#include "platform/network/HttpClient.h"


#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <thread>

#include "platform/Durability.h"
#include "platform/FileUtils.h"
#include "platform/MainThread.h"
#include "platform/UserDefault.h"
#include "platform/network/CurlGlobal.h"

namespace engine::network {

namespace {

struct Settings {
    long connectMs = 30000;
    long readMs = 60000;
    bool cookies = false;
    std::string cookieFile;  // empty: the default file in the writable directory
};

struct Job {
    std::shared_ptr<HttpRequest> request;
    Settings settings;
    uint64_t commits = 0;  // the stores' commits made before it was queued (durability::mark)
};

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The header name of a line ("Name: value" or "Name;"), lower case.
std::string headerName(const std::string& line) {
    size_t end = line.find_first_of(":;");
    std::string name = line.substr(0, end);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
    return lower(name);
}

struct Transfer {
    HttpResponse* response = nullptr;
    const CurlApi* api = nullptr;
    CURL* curl = nullptr;
    long readMs = 0;
    std::chrono::steady_clock::time_point lastActivity{};
    bool idleClockStarted = false;
    curl_off_t lastDown = -1, lastUp = -1;
    bool idleTimedOut = false;
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    t->response->body().append(data, size * count);
    return size * count;
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    std::string line(data, size * count);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (!line.empty()) t->response->responseHeaders().push_back(std::move(line));
    return size * count;
}

// Read time-out: aborts when no byte has moved for readMs once the connection is up. Also aborts
// once the process exits.
int onProgress(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal, curl_off_t ulNow) {
    if (exiting()) return 1;
    auto* t = static_cast<Transfer*>(user);
    if (t->readMs <= 0) return 0;
    auto now = std::chrono::steady_clock::now();
    if (!t->idleClockStarted) {
        curl_off_t pretransfer = 0;
        t->api->easy_getinfo(t->curl, CURLINFO_PRETRANSFER_TIME_T, &pretransfer);
        if (pretransfer <= 0) return 0;  // still connecting: the connect time-out applies
        t->idleClockStarted = true;
        t->lastActivity = now;
        t->lastDown = dlNow;
        t->lastUp = ulNow;
        return 0;
    }
    if (dlNow != t->lastDown || ulNow != t->lastUp) {
        t->lastDown = dlNow;
        t->lastUp = ulNow;
        t->lastActivity = now;
        return 0;
    }
    auto idle = std::chrono::duration_cast<std::chrono::milliseconds>(now - t->lastActivity).count();
    if (idle >= t->readMs) {
        t->idleTimedOut = true;
        return 1;
    }
    return 0;
}

}  // namespace

struct HttpClient::Impl {
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> queue;
    Settings settings;
    std::thread worker;
    bool started = false;
    int running = 0;
    const CurlApi* api = nullptr;  // null: libcurl could not be loaded
    CURLSH* share = nullptr;

    void run(HttpClient* client);
    void perform(HttpClient* client, Job job);
};

HttpClient::HttpClient() : impl_(new Impl()) {
    impl_->api = ensureCurlGlobal();
    // The client and its queue are never destroyed: what is left queued at exit stays there.
    atExitCountOff([impl = impl_] {
        std::lock_guard<std::mutex> lock(impl->mutex);
        for (size_t i = 0; i < impl->queue.size(); ++i) MainThread::endWork();
    });
}

HttpClient* HttpClient::getInstance() {
    // Lives until the process ends; its worker stops at exit (see CurlGlobal.h).
    static HttpClient* instance = new HttpClient();
    return instance;
}

void HttpClient::send(std::shared_ptr<HttpRequest> request) {
    if (!request) return;
    MainThread::beginWork();
    std::lock_guard<std::mutex> lock(impl_->mutex);
    Job job{std::move(request), impl_->settings, durability::mark()};
    if (job.settings.cookies && job.settings.cookieFile.empty())
        job.settings.cookieFile = FileUtils::getInstance()->getWritablePath() + "cookieFile.txt";
    impl_->queue.push_back(std::move(job));
    if (!impl_->started) {
        impl_->started = true;
        impl_->worker = std::thread([this] { impl_->run(this); });
        impl_->worker.detach();
    }
    impl_->wake.notify_one();
}

void HttpClient::setTimeoutForConnect(int seconds) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->settings.connectMs = std::max(0, seconds) * 1000L;
}

int HttpClient::getTimeoutForConnect() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return static_cast<int>(impl_->settings.connectMs / 1000);
}

void HttpClient::setTimeoutForRead(int seconds) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->settings.readMs = std::max(0, seconds) * 1000L;
}

int HttpClient::getTimeoutForRead() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return static_cast<int>(impl_->settings.readMs / 1000);
}

void HttpClient::setTimeoutsMs(long connectMs, long readMs) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->settings.connectMs = std::max(0L, connectMs);
    impl_->settings.readMs = std::max(0L, readMs);
}

void HttpClient::enableCookies(const std::string& cookieFile) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->settings.cookies = true;
    impl_->settings.cookieFile = cookieFile;
}

void HttpClient::disableCookies() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->settings.cookies = false;
}

std::string HttpClient::getCookieFilename() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (!impl_->settings.cookies) return "";
    if (!impl_->settings.cookieFile.empty()) return impl_->settings.cookieFile;
    return FileUtils::getInstance()->getWritablePath() + "cookieFile.txt";
}

int HttpClient::pendingCount() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return static_cast<int>(impl_->queue.size()) + impl_->running;
}

void HttpClient::Impl::run(HttpClient* client) {
    // Connections and DNS answers are kept between requests (this thread is the only user).
    {
        CurlSpan span;
        if (!span.entered()) return;
        share = api ? api->share_init() : nullptr;
        if (share) {
            api->share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
            api->share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
        }
    }
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex);
            wake.wait(lock, [this] { return !queue.empty(); });
        }
        // Once the process exits the worker returns: what is queued is never sent.
        CurlSpan span;  // ends after the job is counted off: the exit finds it ended
        if (!span.entered()) return;
        Job job;
        {
            std::lock_guard<std::mutex> lock(mutex);
            job = std::move(queue.front());
            queue.pop_front();
            ++running;
        }
        perform(client, std::move(job));
        {
            std::lock_guard<std::mutex> lock(mutex);
            --running;
        }
        MainThread::endWork();
    }
}

void HttpClient::Impl::perform(HttpClient* client, Job job) {
    auto response = std::make_shared<HttpResponse>(job.request);
    HttpRequest& req = *job.request;
    job.request.reset();
    // The account's keys a reply handed over are on disk before the next request leaves: the
    // server may move on from them once it has seen their use. This thread waits, never a frame.
    // Keys that are not on disk never leave: the request fails as one the store refused.
    const bool keysStored = CredentialStore::getInstance()->waitUntilStored();
    // What the request tells the server of is on this device's disk first: the commits made
    // before it was queued are synced (by the durability worker; this thread only waits).
    const bool durable = keysStored && durability::waitDurable(job.commits);

    auto fail = [&](const std::string& why) {
        response->setSucceed(false);
        response->setErrorBuffer(why);
    };

    std::vector<std::string> lines = req.getHeaders();
    bool badHeader = std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find('\r') != std::string::npos || l.find('\n') != std::string::npos;
    });
    CURL* curl = nullptr;
    if (!keysStored) {
        fail("the account's keys are not stored: " + CredentialStore::getInstance()->storeFailureCause());
        response->setFailure(HttpResponse::Failure::CredentialsNotStored);
    } else if (!durable) {
        fail("the game's data could not be synced to disk");
    } else if (badHeader) {
        fail("header line holds a line break");
    } else if (req.getRequestType() == HttpRequest::Type::UNKNOWN) {
        fail("request type not set");
    } else if (!api) {
        fail(curlUnavailable());
    } else if (!(curl = api->easy_init())) {
        fail("cannot create a transfer");
    } else {
        char errbuf[CURL_ERROR_SIZE] = {0};
        Transfer t;
        t.response = response.get();
        t.api = api;
        t.curl = curl;
        t.readMs = job.settings.readMs;

        bool hasBody = req.getRequestType() == HttpRequest::Type::POST || req.getRequestType() == HttpRequest::Type::PUT;
        // Exactly the caller's header lines: switch off the lines libcurl would add by itself.
        auto given = [&](const char* name) {
            return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return headerName(l) == name; });
        };
        if (!given("accept")) lines.push_back("Accept:");
        if (hasBody && !given("content-type")) lines.push_back("Content-Type:");
        if (hasBody && !given("expect")) lines.push_back("Expect:");
        curl_slist* headers = nullptr;
        for (const auto& l : lines) {
            curl_slist* next = api->slist_append(headers, l.c_str());
            if (next) headers = next;
        }

        // Redirects are not followed: a redirect's reply is the response.
        setUpTransfer(*api, curl, req.getUrl(), false);
        api->easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
        if (share) api->easy_setopt(curl, CURLOPT_SHARE, share);
        api->easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        api->easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, job.settings.connectMs);
        api->easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
        api->easy_setopt(curl, CURLOPT_WRITEDATA, &t);
        api->easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
        api->easy_setopt(curl, CURLOPT_HEADERDATA, &t);
        api->easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        api->easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
        api->easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
        switch (req.getRequestType()) {
            case HttpRequest::Type::GET: api->easy_setopt(curl, CURLOPT_HTTPGET, 1L); break;
            case HttpRequest::Type::POST: api->easy_setopt(curl, CURLOPT_POST, 1L); break;
            case HttpRequest::Type::PUT:
                api->easy_setopt(curl, CURLOPT_POST, 1L);
                api->easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "PUT");
                break;
            case HttpRequest::Type::DELETE: api->easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "DELETE"); break;
            default: break;
        }
        if (hasBody) {
            api->easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(req.getRequestDataSize()));
            api->easy_setopt(curl, CURLOPT_POSTFIELDS, req.getRequestData().data());
        }
        if (job.settings.cookies) {
            api->easy_setopt(curl, CURLOPT_COOKIEFILE, job.settings.cookieFile.c_str());
            api->easy_setopt(curl, CURLOPT_COOKIEJAR, job.settings.cookieFile.c_str());
        }

        CURLcode rc = api->easy_perform(curl);
        long code = 0;
        api->easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
        response->setResponseCode(code);
        if (rc == CURLE_OK) {
            response->setSucceed(true);
        } else if (t.idleTimedOut) {
            fail("read time-out: no data for " + std::to_string(job.settings.readMs) + " ms");
        } else {
            std::string why = api->easy_strerror(rc);
            if (errbuf[0]) why += std::string(": ") + errbuf;
            fail(why);
        }
        api->easy_cleanup(curl);  // writes the cookie file
        api->slist_free_all(headers);
    }

    // The callback, and the request that holds it, are released on the main thread.
    MainThread::post([client, response = std::move(response)]() {
        const HttpRequestCallback& cb = response->getHttpRequest()->getResponseCallback();
        if (cb) cb(client, response.get());
    });
}

}  // namespace engine::network
