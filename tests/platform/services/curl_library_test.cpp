// libcurl is opened at the first network service. Where it cannot be, a request and a download
// each fail as a network failure naming the library, and the process goes on.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/MainThread.h"
#include "platform/network/CurlGlobal.h"
#include "platform/network/Downloader.h"
#include "platform/network/HttpClient.h"
#include "services_helpers.h"

using engine::network::Downloader;
using engine::network::DownloadTask;
using engine::network::HttpClient;
using engine::network::HttpRequest;
using engine::network::HttpResponse;

namespace {

// GnuTLS reads this variable when it is loaded. The run below compares its value before and after
// the failed load, so a change left behind counts as a failure.
const char* const kNoGnutlsStart = "GNUTLS_NO_IMPLICIT_INIT";

// Runs in a process of its own (libcurl loads once per process). Returns the exit code: 0 when
// both failed as expected; the outcomes go to stderr.
int requestAndDownloadWithoutLibcurl() {
    // Copied into a string on the next line, because a later change to the environment may
    // invalidate the pointer getenv returns.
    const char* before = std::getenv(kNoGnutlsStart);
    const std::string environmentBefore = before ? before : "(unset)";
    // Has to come before the first request or download, since libcurl is opened by the first
    // service that needs it and then stays as it is.
    engine::network::setCurlLibraryForTesting("libsevenlane-absent-curl.so.4");
    engine::MainThread::markMainThread();
    int failures = 0;
    {
        servicestest::TempHome home;
        // requestSucceed starts true, so that only a callback reporting a failure can turn it
        // false.
        bool requestDone = false, requestSucceed = true;
        std::string requestError;
        auto request = std::make_shared<HttpRequest>();
        request->setRequestType(HttpRequest::Type::GET);
        request->setUrl("http://127.0.0.1:1/api");
        request->setResponseCallback([&](HttpClient*, HttpResponse* response) {
            requestDone = true;
            requestSucceed = response->isSucceed();
            requestError = response->getErrorBuffer();
        });
        HttpClient::getInstance()->send(request);

        int downloadErrors = 0, downloadCode = 0, downloadSuccesses = 0;
        std::string downloadError;
        const std::string target = home.path() + "resource/x.zip";
        {
            // Lives to the end of this block, so its destructor has run before the part file is
            // looked for. The counters its callbacks write to are declared outside and outlive it.
            Downloader downloader;
            downloader.onFileTaskSuccess = [&](const DownloadTask&) { ++downloadSuccesses; };
            downloader.onTaskError = [&](const DownloadTask&, int code, int, const std::string& text) {
                ++downloadErrors;
                downloadCode = code;
                downloadError = text;
            };
            downloader.createDownloadFileTask("http://127.0.0.1:1/x.zip", target, "x");
            servicestest::pumpUntil([&] { return requestDone && downloadErrors + downloadSuccesses > 0; });
            // Gives a second report time to arrive: one error too many makes downloadErrors 2 and
            // fails the check for exactly 1.
            servicestest::pumpIdle();
        }
        const bool partLeft = std::filesystem::exists(target + ".part");
        const char* after = std::getenv(kNoGnutlsStart);
        const std::string environmentAfter = after ? after : "(unset)";
        std::fprintf(stderr, "request: done %d, succeed %d, error \"%s\"\n", requestDone, requestSucceed,
                     requestError.c_str());
        std::fprintf(stderr, "download: %d errors (code %d, \"%s\"), %d successes, part file %s\n", downloadErrors,
                     downloadCode, downloadError.c_str(), downloadSuccesses,
                     partLeft ? "left" : "none");
        std::fprintf(stderr, "%s: %s before, %s after\n", kNoGnutlsStart, environmentBefore.c_str(),
                     environmentAfter.c_str());
        const std::string why = "libcurl cannot be loaded: libsevenlane-absent-curl.so.4";
        // rfind(why, 0) == 0 is a prefix test, as the loader's own reason follows this text. A
        // refused connection to port 1 would carry another text and count as a failure.
        if (!requestDone || requestSucceed || requestError.rfind(why, 0) != 0) ++failures;
        if (downloadErrors != 1 || downloadSuccesses != 0 || downloadCode != Downloader::kErrorNetwork ||
            downloadError.rfind(why, 0) != 0 || partLeft)
            ++failures;
        if (environmentAfter != environmentBefore) ++failures;  // child processes see it as it was
    }
    // _Exit, which ends the process right after the return, runs no destructors or exit handlers
    // and need not flush streams.
    std::fflush(stderr);
    return failures;
}

TEST(CurlLibraryTest, WithoutLibcurlARequestAndADownloadFailAsNetworkFailures) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: this one has libcurl loaded
    // The exit code covers the download and the environment as well; the pattern is searched for
    // in the child's stderr and matches the request's line there.
    EXPECT_EXIT(std::_Exit(requestAndDownloadWithoutLibcurl()), ::testing::ExitedWithCode(0),
                "request: done 1, succeed 0, error \"libcurl cannot be loaded: "
                "libsevenlane-absent-curl\\.so\\.4: cannot open shared object file");
}

}  // namespace
