/*
 * Loads libcurl at run time, once per process, and keeps worker threads from being inside it while
 * the process exits. ensureCurlGlobal fills a table of function pointers and then registers an
 * exit handler; setUpTransfer uses that table to configure a handle. CurlSpan counts the threads
 * inside curl. At exit the handler raises a flag that keeps new spans from entering, waits a
 * bounded time for the count to reach zero, then runs the callbacks given to atExitCountOff.
 */
#include "platform/network/CurlGlobal.h"

#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace engine::network {

namespace {

// Made once and never destroyed: workers still use them while the process's statics go.
struct ExitState {
    std::mutex mutex;
    std::condition_variable idle;
    int inCurl = 0;
    std::atomic<bool> exiting{false};  // set under the lock, read without it
    std::vector<std::function<void()>> countOffs;
};

ExitState& exitState() {
    static auto* state = new ExitState;
    return *state;
}

void stopWorkersAtExit() {
    ExitState& state = exitState();
    std::unique_lock<std::mutex> lock(state.mutex);
    state.exiting = true;
    // The wait releases the mutex, so running spans can still leave and lower the count. After
    // kExitWaitMs the exit goes on even if some are still inside.
    state.idle.wait_for(lock, std::chrono::milliseconds(kExitWaitMs), [&] { return state.inCurl == 0; });
    // Copied so the callbacks run without the lock: one that calls back into atExitCountOff or
    // creates a CurlSpan would otherwise deadlock on this non-recursive mutex.
    const std::vector<std::function<void()>> countOffs = state.countOffs;
    lock.unlock();
    for (const auto& countOff : countOffs) countOff();
}

struct Library {
    std::string name = kCurlLibrary;
    CurlApi api{};
    bool loaded = false;
    std::string error;
};

Library& library() {
    static auto* lib = new Library;  // never destroyed: workers read it while statics go
    return *lib;
}

template <typename Function>
bool resolve(void* handle, const char* symbol, Function& function, std::string& missing) {
    function = reinterpret_cast<Function>(::dlsym(handle, symbol));
    // Keeps the first missing name only; later failures leave it alone.
    if (!function && missing.empty()) missing = symbol;
    return function != nullptr;
}

// Opens the library and looks its functions up; on failure says why in lib.error.
void load(Library& lib) {
    constexpr const char* kNoGnutlsStart = "GNUTLS_NO_IMPLICIT_INIT";
    const bool setHere = std::getenv(kNoGnutlsStart) == nullptr;
    // GnuTLS reads this variable while it is being loaded, so it has to be set before dlopen. A
    // value already in the environment is left as it is.
    if (setHere) ::setenv(kNoGnutlsStart, "1", 0);
    // Never closed: its exit handlers and its TLS library's stay registered for the process.
    void* handle = ::dlopen(lib.name.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (setHere) ::unsetenv(kNoGnutlsStart);  // child processes get the environment as it was
    if (!handle) {
        const char* why = ::dlerror();
        lib.error = "libcurl cannot be loaded: " + std::string(why ? why : lib.name);
        return;
    }
    using GlobalInit = CURLcode (*)(long);
    GlobalInit globalInit = nullptr;
    CurlApi& api = lib.api;
    std::string missing;
    bool all = resolve(handle, "curl_global_init", globalInit, missing);
    // &= does not short-circuit, so every symbol is looked up even after a failure.
    all &= resolve(handle, "curl_easy_init", api.easy_init, missing);
    all &= resolve(handle, "curl_easy_setopt", api.easy_setopt, missing);
    all &= resolve(handle, "curl_easy_perform", api.easy_perform, missing);
    all &= resolve(handle, "curl_easy_getinfo", api.easy_getinfo, missing);
    all &= resolve(handle, "curl_easy_cleanup", api.easy_cleanup, missing);
    all &= resolve(handle, "curl_easy_strerror", api.easy_strerror, missing);
    all &= resolve(handle, "curl_share_init", api.share_init, missing);
    all &= resolve(handle, "curl_share_setopt", api.share_setopt, missing);
    all &= resolve(handle, "curl_slist_append", api.slist_append, missing);
    all &= resolve(handle, "curl_slist_free_all", api.slist_free_all, missing);
    if (!all) {
        lib.error = "libcurl cannot be loaded: " + lib.name + " has no " + missing;
        return;
    }
    globalInit(CURL_GLOBAL_DEFAULT);
    lib.loaded = true;
}

std::once_flag& loadOnce() {
    static std::once_flag once;
    return once;
}

}  // namespace

// Concurrent first callers block until the load has finished. A failed load counts as done too:
// later calls return null without trying again, and curlUnavailable keeps the reason.
const CurlApi* ensureCurlGlobal() {
    Library& lib = library();
    std::call_once(loadOnce(), [&lib] {
        load(lib);
        if (!lib.loaded) return;
        exitState();
        // Exit handlers run in reverse order of registration. Registering after load puts this one
        // ahead of those the libraries registered while loading, so workers are waited for before
        // the libraries clean up.
        std::atexit(stopWorkersAtExit);
    });
    return lib.loaded ? &lib.api : nullptr;
}

std::string curlUnavailable() { return library().error; }

// Takes effect only before the first ensureCurlGlobal, since load reads the name once.
void setCurlLibraryForTesting(const std::string& name) { library().name = name; }

namespace {

struct TrustedCertificates {
    std::mutex mutex;
    std::string pemFile;
};

TrustedCertificates& trustedCertificates() {
    static auto* trusted = new TrustedCertificates;  // never destroyed: workers read it at exit
    return *trusted;
}

bool startsOnHttps(const std::string& url) {
    constexpr const char* kScheme = "https://";
    if (url.size() < 8) return false;
    for (size_t i = 0; i < 8; ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
    return true;
}

}  // namespace

void setUpTransfer(const CurlApi& api, CURL* curl, const std::string& url, bool followRedirects) {
    api.easy_setopt(curl, CURLOPT_URL, url.c_str());
    api.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    api.easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    api.easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    api.easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    {
        TrustedCertificates& trusted = trustedCertificates();
        std::lock_guard<std::mutex> lock(trusted.mutex);
        // libcurl copies string options, so the lock need only cover this call.
        if (!trusted.pemFile.empty()) api.easy_setopt(curl, CURLOPT_CAINFO, trusted.pemFile.c_str());
    }
    if (!followRedirects) return;
    api.easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    api.easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    // A transfer that starts on https may not be redirected down to plain http.
    api.easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, startsOnHttps(url) ? "https" : "http,https");
}

void setTrustedCertificatesForTesting(const std::string& pemFile) {
    TrustedCertificates& trusted = trustedCertificates();
    std::lock_guard<std::mutex> lock(trusted.mutex);
    trusted.pemFile = pemFile;
}

void atExitCountOff(std::function<void()> countOff) {
    ExitState& state = exitState();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.countOffs.push_back(std::move(countOff));
}

bool exiting() { return exitState().exiting.load(); }

// Flag and count share one mutex, so a span either is counted before the exit handler starts
// waiting or stays un-entered.
CurlSpan::CurlSpan() {
    ExitState& state = exitState();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.exiting) return;
    ++state.inCurl;
    entered_ = true;
}

CurlSpan::~CurlSpan() {
    // A span that never entered was not counted; lowering the count for it would upset the exit
    // wait.
    if (!entered_) return;
    ExitState& state = exitState();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (--state.inCurl == 0) state.idle.notify_all();
}

}  // namespace engine::network
