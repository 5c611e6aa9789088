// libcurl, loaded and set up once when the first network service is made, and the network
// workers' stop at exit.
//
// libcurl is not linked: the system's library (kCurlLibrary) is opened at that first set-up and
// the few functions the services call are looked up in it (CurlApi). A run that never goes on line
// never maps it nor the many libraries it brings. libcurl's TLS is OpenSSL; GnuTLS comes in with it
// only for protocols the services never allow (RTMP, LDAP), and its start at load (the PKCS #11
// modules, the system's trust store) is skipped: GNUTLS_NO_IMPLICIT_INIT=1 is in the environment
// while the library opens, unless the environment already says otherwise.
// When libcurl cannot be loaded every request and download fails as a network failure, with
// curlUnavailable() as its text.
//
// The set-up also registers an exit handler (after libcurl's and its TLS library's own, so it
// runs before their clean-up, and before every static made earlier is destroyed). At exit it
// refuses new transfers, has the running ones abort at their next progress call (libcurl makes
// one at least about once a second) and waits, at most kExitWaitMs, until every worker has left
// libcurl; then each service counts off the work it queued that never started. A worker that
// finds the process exiting returns without touching anything more.
#pragma once

#include <curl/curl.h>

#include <functional>
#include <string>

namespace engine::network {

// The system's libcurl (its soname).
inline constexpr const char* kCurlLibrary = "libcurl.so.4";

// The libcurl functions the services call.
struct CurlApi {
    CURL* (*easy_init)();
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
    CURLcode (*easy_perform)(CURL*);
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
    void (*easy_cleanup)(CURL*);
    const char* (*easy_strerror)(CURLcode);
    CURLSH* (*share_init)();
    CURLSHcode (*share_setopt)(CURLSH*, CURLSHoption, ...);
    curl_slist* (*slist_append)(curl_slist*, const char*);
    void (*slist_free_all)(curl_slist*);
};

// Loads and sets libcurl up the first time (thread-safe); null when it cannot be loaded.
const CurlApi* ensureCurlGlobal();

// Why libcurl could not be loaded ("libcurl cannot be loaded: ..."), once ensureCurlGlobal() has
// returned; empty when it loaded.
std::string curlUnavailable();

// Tests: the library opened by the first ensureCurlGlobal() of the process (a later call has no
// effect).
void setCurlLibraryForTesting(const std::string& name);

// What every transfer of the services is set up with: the URL, no signals, the protocols http and
// https only, TLS peer and host verification on. With followRedirects, up to 5 redirects are
// followed, and a transfer that starts on https follows redirects to https only, so nothing it
// fetches leaves TLS on the way (one that starts on http may go on to https).
void setUpTransfer(const CurlApi& api, CURL* curl, const std::string& url, bool followRedirects);

// Tests: a PEM file of the certificates trusted in place of the system's (empty: the system's),
// for the transfers set up from then on.
void setTrustedCertificatesForTesting(const std::string& pemFile);

// The longest the exit waits for the workers to leave libcurl.
constexpr int kExitWaitMs = 3000;

// True once the process has begun to exit: a progress callback answers "abort", a worker's loop
// returns.
bool exiting();

// Registers what the exit runs once the workers are out of libcurl: the service counts off
// (MainThread::endWork) the work still queued, which never starts now. It stays registered for
// the life of the process: a service that may go before it holds its state weakly.
void atExitCountOff(std::function<void()> countOff);

// A worker's time inside libcurl (a transfer, a shared handle's set-up). A worker enters it
// before it takes a job from its queue, so that at exit a job was either taken (and the exit
// waits for its end) or is still queued (and counted off). entered() is false once the process
// exits: the worker then takes nothing and returns.
class CurlSpan {
public:
    CurlSpan();
    ~CurlSpan();
    CurlSpan(const CurlSpan&) = delete;
    CurlSpan& operator=(const CurlSpan&) = delete;
    bool entered() const { return entered_; }

private:
    bool entered_ = false;
};

}  // namespace engine::network
