#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include <memory>

#include "platform/MainThread.h"
#include "platform/network/Downloader.h"
#include "services_helpers.h"
#include "support/GameServer.h"

using engine::network::Downloader;
using engine::network::DownloadTask;
using servicestest::pumpUntil;
using testsupport::GameServer;

namespace {

bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// Everything a downloader reported.
struct Record {
    std::vector<int64_t> totals;  // totalBytesReceived of each progress report, in order
    std::vector<int64_t> steps;
    int64_t expected = -1;
    int successes = 0;
    int errors = 0;
    int errorCode = 0, errorInternal = 0;
    std::string errorText;
    std::string identifier;
    bool offMainThread = false;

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
    bool finished() const { return successes + errors > 0; }
};

class DownloaderTest : public ::testing::Test {
protected:
    void SetUp() override { engine::MainThread::markMainThread(); }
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
    ASSERT_GE(rec.totals.size(), 2u);
    int64_t sum = 0;
    for (size_t i = 0; i < rec.totals.size(); ++i) {
        if (i > 0) {
            EXPECT_GE(rec.totals[i], rec.totals[i - 1]) << "report " << i;
        }
        sum += rec.steps[i];
        EXPECT_EQ(sum, rec.totals[i]) << "report " << i;
    }
    EXPECT_EQ(rec.totals.back(), static_cast<int64_t>(size));
    EXPECT_EQ(rec.expected, static_cast<int64_t>(size));
    EXPECT_TRUE(servicestest::readFile(target) == GameServer::patternBytes(size));
    EXPECT_FALSE(exists(target + ".part"));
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
    for (size_t i = 1; i < rec.totals.size(); ++i) EXPECT_GE(rec.totals[i], rec.totals[i - 1]);
}

TEST_F(DownloaderTest, ErrorStatusAndRefusedConnectionAreErrors) {
    server.reply("/missing.zip", testsupport::ScriptedReply::text("no such file", 404));
    struct Case {
        std::string url;
        int code;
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
    EXPECT_EQ(servicestest::readFile(target), "new content");
}

// A link (or a dangling one) at the temporary ".part" path is not followed: the task fails and
// the file it points to stays as it was (or is never made).
TEST_F(DownloaderTest, ALinkAtThePartPathIsAnErrorAndWritesNothingThroughIt) {
    server.serveFile("/ok.zip", "downloaded bytes");
    const std::string outside = home.path() + "outside.txt";
    for (bool dangling : {false, true}) {
        SCOPED_TRACE(dangling ? "dangling link" : "link to a file");
        std::remove(outside.c_str());
        if (!dangling) {
            FILE* f = std::fopen(outside.c_str(), "wb");
            std::fputs("mine", f);
            std::fclose(f);
        }
        const std::string target = home.path() + "resource/tmp_a.zip";
        ASSERT_TRUE(::mkdir((home.path() + "resource").c_str(), 0755) == 0 || errno == EEXIST);
        std::remove((target + ".part").c_str());
        ASSERT_EQ(::symlink(outside.c_str(), (target + ".part").c_str()), 0);
        Downloader d;
        Record rec;
        rec.attach(d);
        d.createDownloadFileTask(server.url("/ok.zip"), target, "a");
        ASSERT_TRUE(pumpUntil([&] { return rec.finished(); }));
        EXPECT_EQ(rec.successes, 0);
        EXPECT_EQ(rec.errorCode, Downloader::kErrorFileIO) << rec.errorText;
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
    server.serveBytes("/slow.bin", 50 * 1024 * 1024);
    Record rec;
    std::string target = home.path() + "slow.bin";
    {
        Downloader d;
        rec.attach(d);
        d.createDownloadFileTask(server.url("/slow.bin"), target, "slow");
        pumpUntil([&] { return !rec.totals.empty(); });
    }
    int before = rec.successes + rec.errors;
    servicestest::pumpIdle();
    EXPECT_EQ(rec.successes + rec.errors, before);
    EXPECT_FALSE(exists(target));
    EXPECT_FALSE(exists(target + ".part"));
}

}  // namespace
