/*
 * Runs real downloads over loopback and checks both what the downloader reports and what it leaves
 * on disk. A test attaches a Record to a Downloader, creates a task, then pumps the main thread
 * until the Record shows a success or an error. The callbacks are expected inside those pumps, on
 * the same thread that reads the Record, which is why it has no lock. Afterwards the target file,
 * and often its ".part" neighbour, are examined. Plain http comes from the fixture's server, https
 * from a TLS server that must be started after its handlers are set.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include <memory>
#include <thread>

#include "platform/MainThread.h"
#include "platform/network/CurlGlobal.h"
#include "platform/network/Downloader.h"
#include "services_helpers.h"
#include "support/GameServer.h"

using engine::network::Downloader;
using engine::network::DownloadTask;
using servicestest::pumpUntil;
using testsupport::GameServer;

namespace {

bool exists(const std::string& path) {
    // stat follows links, so a dangling link counts as missing, as does a path that cannot be
    // examined.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// Everything a downloader reported.
struct Record {
    std::vector<int64_t> totals;  // totalBytesReceived of each progress report, in order
    // Bytes added by each report, parallel to totals: steps of 10 and 20 go with totals of 10 and
    // 30.
    std::vector<int64_t> steps;
    // Stays -1 until the first progress report.
    int64_t expected = -1;
    int successes = 0;
    int errors = 0;
    // The meaning of errorInternal depends on errorCode: the HTTP status for a status error (404
    // below), an errno for a file error (ELOOP below).
    int errorCode = 0, errorInternal = 0;
    std::string errorText;
    std::string identifier;
    // Set by a callback on the wrong thread and never cleared, so one stray call is enough to
    // show.
    bool offMainThread = false;

    // The callbacks keep a pointer to this Record, so it must not be moved or destroyed while the
    // downloader can still call back.
    void attach(Downloader& d) {
        auto onMain = [this] {
            if (!engine::MainThread::isMainThread()) offMainThread = true;
        };
        d.onTaskProgress = [this, onMain](const DownloadTask&, int64_t step, int64_t total, int64_t exp) {
            onMain();
            steps.push_back(step);
            totals.push_back(total);
            expected = exp;
        };
        d.onFileTaskSuccess = [this, onMain](const DownloadTask& t) {
            onMain();
            ++successes;
            identifier = t.identifier;
        };
        d.onTaskError = [this, onMain](const DownloadTask& t, int code, int internal, const std::string& text) {
            onMain();
            ++errors;
            errorCode = code;
            errorInternal = internal;
            errorText = text;
            identifier = t.identifier;
        };
    }
    // True for either outcome. Tests check the counts as well, since this alone does not tell a
    // success from an error or one report from two.
    bool finished() const { return successes + errors > 0; }
};

// A loopback https server with a self-signed certificate for 127.0.0.1 made at start, trusted by
// the network services while it lives. Its handlers are set before start().
class TlsServer {
public:
    explicit TlsServer(const std::string& pemFile) : pemFile_(pemFile) {
        key_ = EVP_EC_gen("P-256");
        cert_ = X509_new();
        // The version field counts from zero: 2 means X.509 v3, the version that may carry the
        // extensions added below.
        X509_set_version(cert_, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert_), 1);
        // Valid from an hour ago until a day ahead, in seconds, so a small step of the clock does
        // not put the certificate outside its dates.
        X509_gmtime_adj(X509_getm_notBefore(cert_), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert_), 86400);
        X509_set_pubkey(cert_, key_);
        X509_NAME* name = X509_get_subject_name(cert_);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        // Issuer and subject are the same name, as a self-signed certificate needs. The name still
        // belongs to the certificate and is not freed here.
        X509_set_issuer_name(cert_, name);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        // The certificate is given as both issuer and subject, so extensions that refer to either
        // are built from it.
        X509V3_set_ctx(&ctx, cert_, cert_, nullptr, nullptr, 0);
        for (auto [nid, value] : {std::pair<int, const char*>{NID_basic_constraints, "critical,CA:TRUE"},
                                  {NID_key_usage, "critical,digitalSignature,keyCertSign"},
                                  {NID_subject_alt_name, "IP:127.0.0.1"}}) {
            X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
            // Adds a copy at the end (-1), so the extension made here still has to be freed.
            X509_add_ext(cert_, ext, -1);
            X509_EXTENSION_free(ext);
        }
        // The signature covers the fields set above; a change to the certificate after this line
        // would make it invalid.
        X509_sign(cert_, key_, EVP_sha256());
        if (FILE* f = std::fopen(pemFile_.c_str(), "w")) {
            // Writes the certificate alone, without the private key: a client needs no more to
            // trust the server.
            PEM_write_X509(f, cert_);
            std::fclose(f);
        }
        server_ = std::make_unique<httplib::SSLServer>(cert_, key_);
        engine::network::setTrustedCertificatesForTesting(pemFile_);
    }
    ~TlsServer() {
        // Not joinable if start() was never called or could not bind. Otherwise stop() has to come
        // first, as the thread returns from listening only then and join() would wait forever.
        if (thread_.joinable()) {
            server_->stop();
            thread_.join();
        }
        // The server goes before the certificate and key it was built from are freed.
        server_.reset();
        engine::network::setTrustedCertificatesForTesting("");
        X509_free(cert_);
        EVP_PKEY_free(key_);
    }
    httplib::Server& handlers() { return *server_; }
    bool start() {
        // Binding before the thread starts means the port, picked by the system, is known once
        // start() returns. url() is of use only from then on.
        port_ = server_->bind_to_any_port("127.0.0.1");
        if (port_ <= 0) return false;
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        // Waits for the listening thread at most 500 times 2 ms, about a second; a server still
        // not running then makes start() return false.
        for (int i = 0; i < 500 && !server_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return server_->is_running();
    }
    std::string url(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(port_) + path; }

private:
    std::string pemFile_;
    EVP_PKEY* key_ = nullptr;
    X509* cert_ = nullptr;
    std::unique_ptr<httplib::SSLServer> server_;
    int port_ = 0;
    std::thread thread_;
};

class DownloaderTest : public ::testing::Test {
protected:
    void SetUp() override { engine::MainThread::markMainThread(); }
    // Runs after the test body's own Downloader and Record are gone but while home and server
    // still exist, so leftover main-thread work does not outlast them.
    void TearDown() override { servicestest::pumpIdle(); }
    servicestest::TempHome home;
    GameServer server;
};

TEST_F(DownloaderTest, FiveMegabytesArriveWithProgressThatNeverGoesBack) {
    const size_t size = 5 * 1024 * 1024;
    server.serveBytes("/36/1_bg.zip", size);
    Downloader d;
    Record rec;
    rec.attach(d);
    std::string target = home.path() + "resource/tmp_1_bg.zip";
    auto task = d.createDownloadFileTask(server.url("/36/1_bg.zip"), target, "1_bg");
    EXPECT_EQ(task->identifier, "1_bg");
    EXPECT_FALSE(rec.finished());  // nothing is called back inside the call
    ASSERT_TRUE(pumpUntil([&] { return rec.finished(); }, std::chrono::seconds(30)));

    ASSERT_EQ(rec.successes, 1) << rec.errorText;
    EXPECT_EQ(rec.errors, 0);
    EXPECT_FALSE(rec.offMainThread);
    EXPECT_EQ(rec.identifier, "1_bg");
    // With fewer than two reports the comparison below would have nothing to compare and would
    // pass unnoticed.
    ASSERT_GE(rec.totals.size(), 2u);
    int64_t sum = 0;
    for (size_t i = 0; i < rec.totals.size(); ++i) {
        if (i > 0) {
            EXPECT_GE(rec.totals[i], rec.totals[i - 1]) << "report " << i;
        }
        sum += rec.steps[i];
        // Ties the two numbers of a report together: the steps so far must add up to the total, so
        // no bytes are counted twice or left out.
        EXPECT_EQ(sum, rec.totals[i]) << "report " << i;
    }
    EXPECT_EQ(rec.totals.back(), static_cast<int64_t>(size));
    EXPECT_EQ(rec.expected, static_cast<int64_t>(size));
    // Compared inside EXPECT_TRUE, since EXPECT_EQ would print both 5 MB strings on a mismatch.
    EXPECT_TRUE(servicestest::readFile(target) == GameServer::patternBytes(size));
    EXPECT_FALSE(exists(target + ".part"));
}

TEST_F(DownloaderTest, ATaskStartedOnHttpsFollowsRedirectsToHttpsOnly) {
    TlsServer tls(home.path() + "trusted.pem");
    tls.handlers().Get("/pack.zip", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("PACK", "application/zip");
    });
    tls.handlers().Get("/moved.zip", [&tls](const httplib::Request&, httplib::Response& res) {
        res.set_redirect(tls.url("/pack.zip"));
    });
    tls.handlers().Get("/clear.zip", [this](const httplib::Request&, httplib::Response& res) {
        res.set_redirect(server.url("/pack.zip"));
    });
    ASSERT_TRUE(tls.start());
    // The plain server does have the file, so the refused case cannot fail merely because nothing
    // is there to fetch.
    server.serveFile("/pack.zip", "PACK");
    server.reply("/up.zip", testsupport::ScriptedReply::text("", 302).withHeader("Location", tls.url("/pack.zip")));
    struct Case {
        std::string url;
        bool arrives;
    } cases[] = {
        {tls.url("/pack.zip"), true},
        {tls.url("/moved.zip"), true},    // https to https
        {server.url("/up.zip"), true},    // http on to https
        {tls.url("/clear.zip"), false},   // https to plain http: refused before anything is asked there
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        Downloader d;
        Record rec;
        rec.attach(d);
        // A new name for each case (pack1.zip, pack2.zip and so on), so a file from an earlier
        // case cannot pass for this one's result.
        const std::string target = home.path() + "pack" + std::to_string(++n) + ".zip";
        d.createDownloadFileTask(c.url, target, "pack");
        ASSERT_TRUE(pumpUntil([&] { return rec.finished(); }, std::chrono::seconds(30)));
        if (c.arrives) {
            EXPECT_EQ(rec.successes, 1) << rec.errorText;
            EXPECT_EQ(servicestest::readFile(target), "PACK");
            continue;
        }
        EXPECT_EQ(rec.successes, 0);
        EXPECT_EQ(rec.errorCode, Downloader::kErrorNetwork) << rec.errorText;
        EXPECT_FALSE(exists(target));
        EXPECT_FALSE(exists(target + ".part"));
        // The count runs over the whole test. It can be zero because the one case that starts on
        // plain http asks for /up.zip and is sent on to the TLS server's copy.
        EXPECT_EQ(server.requestCount("/pack.zip"), 0u);
    }
}

TEST_F(DownloaderTest, DroppedConnectionGivesTheErrorAndNoFile) {
    server.serveBytes("/36/1_card160.zip", 4 * 1024 * 1024, 2 * 1024 * 1024);
    Downloader d;
    Record rec;
    rec.attach(d);
    std::string target = home.path() + "tmp_1_card160.zip";
    d.createDownloadFileTask(server.url("/36/1_card160.zip"), target, "1_card160");
    ASSERT_TRUE(pumpUntil([&] { return rec.finished(); }, std::chrono::seconds(30)));
    EXPECT_EQ(rec.successes, 0);
    EXPECT_EQ(rec.errors, 1);
    EXPECT_EQ(rec.errorCode, Downloader::kErrorNetwork) << rec.errorText;
    EXPECT_FALSE(rec.errorText.empty());
    EXPECT_EQ(rec.identifier, "1_card160");
    EXPECT_FALSE(exists(target));
    EXPECT_FALSE(exists(target + ".part"));
    // Starts at 1, so a transfer that broke off after one report or none passes too.
    for (size_t i = 1; i < rec.totals.size(); ++i) EXPECT_GE(rec.totals[i], rec.totals[i - 1]);
}

TEST_F(DownloaderTest, ErrorStatusAndRefusedConnectionAreErrors) {
    // The 404 has a body, which must not end up in the target as if it were the file.
    server.reply("/missing.zip", testsupport::ScriptedReply::text("no such file", 404));
    struct Case {
        std::string url;
        int code;
        // -1 leaves the internal code unchecked, as for the refused connection; the 404 case
        // expects the status itself.
        int internal;
    } cases[] = {
        {server.url("/missing.zip"), Downloader::kErrorHttpStatus, 404},
        {"http://127.0.0.1:1/x.zip", Downloader::kErrorNetwork, -1},
    };
    for (const auto& c : cases) {
        Downloader d;
        Record rec;
        rec.attach(d);
        std::string target = home.path() + "x.zip";
        d.createDownloadFileTask(c.url, target, "x");
        ASSERT_TRUE(pumpUntil([&] { return rec.finished(); }));
        EXPECT_EQ(rec.errors, 1) << c.url;
        EXPECT_EQ(rec.errorCode, c.code) << c.url << ": " << rec.errorText;
        if (c.internal >= 0) {
            EXPECT_EQ(rec.errorInternal, c.internal);
        }
        EXPECT_FALSE(exists(target));
        EXPECT_FALSE(exists(target + ".part"));
    }
}

TEST_F(DownloaderTest, ATaskReplacesAnOldFileOnlyWhenComplete) {
    std::string target = home.path() + "song.zip";
    {
        FILE* f = std::fopen(target.c_str(), "wb");
        std::fputs("old", f);
        std::fclose(f);
    }
    server.serveFile("/ok.zip", "new content");
    Downloader d;
    Record rec;
    rec.attach(d);
    d.createDownloadFileTask(server.url("/ok.zip"), target, "song");
    ASSERT_TRUE(pumpUntil([&] { return rec.finished(); }));
    EXPECT_EQ(rec.successes, 1);
    // Equality with the whole text shows that the old bytes were replaced, not appended to or
    // partly overwritten.
    EXPECT_EQ(servicestest::readFile(target), "new content");
}

// A link (or a dangling one) at the temporary ".part" path is not followed: the task fails and
// the file it points to stays as it was (or is never made).
TEST_F(DownloaderTest, ALinkAtThePartPathIsAnErrorAndWritesNothingThroughIt) {
    server.serveFile("/ok.zip", "downloaded bytes");
    const std::string outside = home.path() + "outside.txt";
    for (bool dangling : {false, true}) {
        SCOPED_TRACE(dangling ? "dangling link" : "link to a file");
        // Clears the file of the first round, without which the second round's link would not
        // dangle.
        std::remove(outside.c_str());
        if (!dangling) {
            FILE* f = std::fopen(outside.c_str(), "wb");
            std::fputs("mine", f);
            std::fclose(f);
        }
        const std::string target = home.path() + "resource/tmp_a.zip";
        // The second round finds the folder already made, hence EEXIST is accepted.
        ASSERT_TRUE(::mkdir((home.path() + "resource").c_str(), 0755) == 0 || errno == EEXIST);
        // Removes the link itself, not what it points to. A link left from the first round would
        // make symlink() fail.
        std::remove((target + ".part").c_str());
        ASSERT_EQ(::symlink(outside.c_str(), (target + ".part").c_str()), 0);
        Downloader d;
        Record rec;
        rec.attach(d);
        d.createDownloadFileTask(server.url("/ok.zip"), target, "a");
        ASSERT_TRUE(pumpUntil([&] { return rec.finished(); }));
        EXPECT_EQ(rec.successes, 0);
        EXPECT_EQ(rec.errorCode, Downloader::kErrorFileIO) << rec.errorText;
        // ELOOP is what open() gives when told not to follow a link and the last part of the path
        // is one, so the failure comes from opening the part file.
        EXPECT_EQ(rec.errorInternal, ELOOP);
        EXPECT_FALSE(exists(target));
        if (dangling) {
            EXPECT_FALSE(exists(outside));
        } else {
            EXPECT_EQ(servicestest::readFile(outside), "mine");
        }
    }
}

TEST_F(DownloaderTest, DestroyingTheDownloaderMidTaskCallsNothingBack) {
    // At 50 MB the transfer is very likely still under way when the first progress report ends the
    // pump below.
    server.serveBytes("/slow.bin", 50 * 1024 * 1024);
    // Declared outside the block, so it outlives the downloader and its counts can be read after
    // the destructor has run.
    Record rec;
    std::string target = home.path() + "slow.bin";
    {
        Downloader d;
        rec.attach(d);
        d.createDownloadFileTask(server.url("/slow.bin"), target, "slow");
        pumpUntil([&] { return !rec.totals.empty(); });
    }
    // Taken after the destructor and before the pump: a callback still queued for the main thread
    // would run in pumpIdle() and raise the sum.
    int before = rec.successes + rec.errors;
    servicestest::pumpIdle();
    EXPECT_EQ(rec.successes + rec.errors, before);
    EXPECT_FALSE(exists(target));
    EXPECT_FALSE(exists(target + ".part"));
}

}  // namespace
