// Resource downloads end to end: one-time URL, file task, unpacking into "resource/", the pack
// sequence of a first install, crafted archives, unopenable archives, the bounds of every retry
// loop, and the large card picture after a single file.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <random>

#include <nlohmann/json.hpp>

#include "NetFixture.h"
#include "app/AppData.h"
#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/FileUtils.h"
#include "platform/Clock.h"
#include "platform/Label.h"
#include "platform/Config.h"
#include "platform/Sprite.h"
#include "support/TinyPng.h"

namespace {

using namespace nettest;
using testsupport::ScriptedReply;

const char* kPacks[] = {"1_bg",    "1_card160", "1_card640", "1_effect", "1_icon",   "1_stand", "1_movie",
                        "1_sound", "1_ssbp",    "1_json01",  "1_json02", "1_json03", "1_pkg"};

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

std::string readFile(const std::string& path) { return engine::FileUtils::getInstance()->getDataFromFile(path); }

class DownloadTest : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        // The one-time URL request answers with the file's path under "/files/" (plus a suffix).
        std::string base = server.url("/files/");
        server.onRequest(kOneTimeUrl, [this, base](const testsupport::ReceivedRequest& r) {
            auto body = nlohmann::json::parse(r.body, nullptr, false);
            std::string zip = body.is_object() ? body.value("zip", "") : "";
            return ScriptedReply::json(nlohmann::json{{"message", "OK"}, {"uri", base + zip + uriSuffix()}}.dump());
        });
    }
    // Server information that passes every check (production, clock and zone right).
    static Record passingInfo(int resVersion) {
        return {{"now_review", 0},       {"currenttime", static_cast<int>(engine::Clock::now())},
                {"version_app_ver", 12}, {"version_res_ver", resVersion},
                {"status", 0}};
    }
    std::vector<std::string> askedZips() const {
        std::vector<std::string> out;
        for (const auto& r : server.requestsTo(kOneTimeUrl))
            out.push_back(nlohmann::json::parse(r.body, nullptr, false).value("zip", ""));
        return out;
    }
    // Runs start until done holds and answers how far the peak resident memory rose above the
    // figure at the start (kB): the growth, not the absolute figure, so that the sanitizers' own
    // memory does not count. -1 where the peak cannot be reset, -2 when done never held.
    long peakGrowthKb(const std::function<void()>& start, const std::function<bool()>& done);
    // What the one-time addresses end with: set by the test, read on the server's threads.
    void setUriSuffix(std::string suffix) {
        std::lock_guard<std::mutex> lock(suffixMutex_);
        uriSuffix_ = std::move(suffix);
    }
    std::string uriSuffix() const {
        std::lock_guard<std::mutex> lock(suffixMutex_);
        return uriSuffix_;
    }

private:
    mutable std::mutex suffixMutex_;
    std::string uriSuffix_;
};

TEST_F(DownloadTest, RequestZipAsksForTheAddressUnpacksAndStepsTheSequence) {
    server.serveFile("/files/36/1_bg.zip",
                     makeZip({{"bg/", ""}, {"bg/home.png", "PNGDATA"}, {"version.json", R"([{"version":36}])"}}));
    AppData::setInt("toGetServerResVersion", 36);
    ds()->localServerInfo = passingInfo(36);
    ds()->requestZip("1_bg", 36);
    EXPECT_NE(layer->getChildByTag(OverlayTag::kLoading), nullptr);  // the download overlay
    ASSERT_TRUE(waitEvent("endCheckServerInfo"));

    auto oneTime = server.lastRequest(kOneTimeUrl);
    EXPECT_EQ(oneTime.body, R"({"os":"android","zip":"36/1_bg.zip"})");
    EXPECT_FALSE(oneTime.hasHeader("AuthorizationOAuth"));
    EXPECT_FALSE(oneTime.hasHeader("Content-Type"));
    EXPECT_EQ(ds()->getDownloadParams()["cachePath"].asString(), resourceDir() + "tmp_1_bg.zip");
    EXPECT_FALSE(exists(resourceDir() + "tmp_1_bg.zip"));
    EXPECT_EQ(readFile(resourceDir() + "bg/home.png"), "PNGDATA");
    EXPECT_EQ(layer->downloadStep, 1);
    EXPECT_EQ(ds()->getProgressValue(), 100);
    EXPECT_EQ(layer->getChildByTag(OverlayTag::kLoading), nullptr);
}

// A picture missed before it was downloaded (the miss kept, as a screen's entry keeps it) is found
// once the download has put it in place, whether it came in a pack or alone.
TEST_F(DownloadTest, APictureMissedBeforeItsDownloadIsFoundAfterIt) {
    engine::Config::setPlaceholderPictures(false);
    server.serveFile("/files/36/1_icon.zip", makeZip({{"icon/", ""},
                                                      {"icon/late.png", testsupport::tinyPngBytes(6, 3)},
                                                      {"version.json", R"([{"version":36}])"}}));
    server.serveFile("/files/image/chara/large/chara9_1.png", testsupport::tinyPngBytes(8, 4));
    AppData::setInt("toGetServerResVersion", 36);
    ds()->localServerInfo = passingInfo(36);
    struct Case {
        std::string picture;
        std::function<void()> download;
        std::function<bool()> wait;
        engine::Size size;
    } cases[] = {
        {resourceDir() + "icon/late.png", [this] { ds()->requestZip("1_icon", 36); },
         [this] { return waitEvent("endCheckServerInfo"); }, engine::Size(6, 3)},
        {resourceDir() + "image/chara/large/chara9_1.png", [this] { ds()->requestImage("chara9_1", "image/chara/large"); },
         [this] { return waitEvent("onRequestResourceComplete"); }, engine::Size(8, 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        engine::FileUtils::MissesKept misses;
        for (int asked = 0; asked < 2; ++asked) EXPECT_EQ(engine::Sprite::create(c.picture), nullptr);
        c.download();
        ASSERT_TRUE(c.wait());
        engine::Sprite* sprite = engine::Sprite::create(c.picture);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getContentSize(), c.size);
    }
}

TEST_F(DownloadTest, FirstInstallWalksTheThirteenPacksWithTheCounter) {
    AppData::setInt("RES_DL_FLAG_OFF", 1);
    AppData::setString("timeZone", "+0900");
    nlohmann::json info = {{"now_review", 0}, {"currenttime", static_cast<int>(engine::Clock::now())},
                           {"version_app_ver", 12}, {"version_res_ver", 5}, {"status", 0}, {"res_dl_confirm", 1}};
    server.replyJson(kInfoPage, nlohmann::json{{"info", info}}.dump());
    for (const char* pack : kPacks) {
        // Only the last pack raises the local resource version.
        std::string version = std::string(pack) == "1_pkg" ? R"([{"version":5}])" : R"([{"version":0}])";
        server.serveFile(std::string("/files/5/") + pack + ".zip",
                         makeZip({{"packs/", ""}, {std::string("packs/") + pack + ".txt", pack}, {"version.json", version}}));
    }

    std::vector<std::string> counters;
    layer->getServerInfo();
    ASSERT_TRUE(runUntil(
        [&] {
            if (layer->progressLabel) {
                std::string text = layer->progressLabel->getString();
                auto open = text.find('(');
                if (open != std::string::npos) {
                    std::string counter = text.substr(open);
                    if (counters.empty() || counters.back() != counter) counters.push_back(counter);
                }
            }
            return count(layer->events, "endCheckServerInfo") > 0;
        },
        30.0));
    settle();
    stepSeconds(0.5);

    EXPECT_EQ(count(layer->events, "endCheckServerInfo"), 1);
    EXPECT_EQ(layer->events, std::vector<std::string>{"endCheckServerInfo"});
    std::vector<std::string> expectedZips, expectedCounters;
    for (int i = 0; i < 13; ++i) {
        expectedZips.push_back(std::string("5/") + kPacks[i] + ".zip");
        expectedCounters.push_back("(" + std::to_string(i + 1) + "/13)");
        EXPECT_EQ(readFile(resourceDir() + "packs/" + kPacks[i] + ".txt"), kPacks[i]);
    }
    EXPECT_EQ(askedZips(), expectedZips);
    EXPECT_EQ(counters, expectedCounters);
    EXPECT_EQ(DataUser::getInstance()->resourceDownloadCount, 0);
    EXPECT_EQ(layer->getChildByTag(OverlayTag::kLoading), nullptr);
}

// Packs that leave the local version behind the server's: one sequence fetches each pack once and
// ends in one alert; its retry runs exactly one new sequence.
class PackSequenceTest : public DownloadTest {
protected:
    void SetUp() override {
        DownloadTest::SetUp();
        AppData::setInt("RES_DL_FLAG_OFF", 1);
        AppData::setString("timeZone", "+0900");
        nlohmann::json info = {{"now_review", 0}, {"currenttime", static_cast<int>(engine::Clock::now())},
                               {"version_app_ver", 12}, {"version_res_ver", 5}, {"status", 0}};
        server.replyJson(kInfoPage, nlohmann::json{{"info", info}}.dump());
    }
    // Every pack of the three cases, each carrying versionJson (none when null).
    void servePacks(const char* versionJson) {
        std::vector<std::string> files;
        for (const char* pack : kPacks) files.push_back(std::string("/files/5/") + pack + ".zip");
        files.push_back("/files/4/4.zip");
        files.push_back("/files/5/5.zip");
        for (const std::string& file : files) {
            std::vector<testsupport::ZipMember> members = {{"packs/", ""}, {"packs/x.txt", file}};
            if (versionJson) members.push_back({"version.json", versionJson});
            server.serveFile(file, makeZip(members));
        }
    }
    static std::vector<std::string> basePacks() {
        std::vector<std::string> out;
        for (const char* pack : kPacks) out.push_back(std::string("5/") + pack + ".zip");
        return out;
    }
};

TEST_F(PackSequenceTest, PacksThatDoNotRaiseTheVersionEndEachSequenceInOneAlert) {
    struct Case {
        const char* what;
        const char* installed;    // version.json on the device before; null: a new install
        const char* packVersion;  // version.json in every pack; null: none
        std::vector<std::string> sequence;
    } cases[] = {
        {"a new install whose packs carry no version", nullptr, nullptr, basePacks()},
        {"a damaged version", nullptr, R"([{"version":)", basePacks()},
        {"an update from 3 whose packs keep 3", R"([{"version":3}])", R"([{"version":3}])", {"4/4.zip"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::removeTree(resourceDir());
        if (c.installed) {
            ASSERT_TRUE(engine::FileUtils::getInstance()->createDirectory(resourceDir()));
            ASSERT_TRUE(engine::FileUtils::getInstance()->writeDataToFile(c.installed, resourceDir() + "version.json"));
        }
        servePacks(c.packVersion);
        server.clearLog();
        layer->events.clear();

        layer->getServerInfo();
        ASSERT_TRUE(waitAlert());
        settle();
        EXPECT_EQ(askedZips(), c.sequence) << "each pack once";
        EXPECT_EQ(alertMessage(), "電波の良いところで、\n再試行して下さい。");
        EXPECT_EQ(layer->getChildByTag(OverlayTag::kLoading), nullptr);
        EXPECT_EQ(server.requestCount(kInfoPage), 1u);

        // The retry: exactly one new sequence, then the alert again.
        server.clearLog();
        tapAlertOk();
        ASSERT_TRUE(waitAlert());
        settle();
        stepSeconds(0.5);
        EXPECT_EQ(askedZips(), c.sequence);
        EXPECT_EQ(count(layer->events, "endCheckServerInfo"), 0);
        layer->closeAlertPopup();
    }

    // Packs that do raise it end the sequence as before.
    servePacks(R"([{"version":5}])");
    server.clearLog();
    layer->getServerInfo();
    ASSERT_TRUE(waitEvent("endCheckServerInfo"));
    EXPECT_EQ(askedZips(), std::vector<std::string>{"4/4.zip"});
}

// The alert of a sequence that cannot end offers the way home: the home, with nothing sent again.
TEST_F(PackSequenceTest, TheWayHomeLeavesASequenceThatCannotEnd) {
    // The home's own checks ask the server again; here only the sequence left behind counts.
    SceneRegistry::setStandIn("Top");
    writePicture("image/system/btn_home.png", 120, 60);
    Manager::gotoScene(0);
    step(1);
    layer = runRecordingScene();  // the home has been reached in this run
    servePacks(nullptr);
    layer->getServerInfo();
    ASSERT_TRUE(waitAlert());
    settle();
    const size_t sent = server.requestCount();
    step(8);
    tap(568 - 230, 130);
    step(2);
    EXPECT_EQ(SceneRegistry::runningMainLayer()->getName(), "Top");
    stepSeconds(2);
    settle();
    EXPECT_EQ(server.requestCount(), sent);
    EXPECT_EQ(SceneRegistry::runningMainLayer()->getChildByTag(OverlayTag::kAlert), nullptr);
}

TEST_F(DownloadTest, CraftedMembersNeverLandOutsideTheResourceFolder) {
    std::string outside = testsupport::makeTempDir("sevenlane-outside");
    ASSERT_TRUE(engine::FileUtils::getInstance()->createDirectory(resourceDir()));
    ASSERT_EQ(::symlink(outside.c_str(), (resourceDir() + "escape").c_str()), 0);
    server.serveFile("/files/music/music9999/1/1.zip",
                     makeZip({{"../evil", "x"},
                              {"/abs/x", "x"},
                              {"a/../../x", "x"},
                              {"link", outside, true},
                              {"escape/x.txt", "x"},
                              {"ok/", ""},
                              {"ok/file.txt", "fine"},
                              {"ok/empty.txt", ""},
                              {"nofolder/y.txt", "y"}}));
    ds()->requestMusic("music9999");
    ASSERT_TRUE(waitEvent("onRequestResourceComplete"));

    EXPECT_FALSE(exists(writableDir() + "evil"));
    EXPECT_FALSE(exists(writableDir() + "x"));
    EXPECT_FALSE(exists("/abs/x"));
    EXPECT_FALSE(exists(resourceDir() + "link"));
    EXPECT_FALSE(exists(outside + "x.txt"));
    EXPECT_FALSE(exists(resourceDir() + "nofolder"));
    EXPECT_EQ(readFile(resourceDir() + "ok/file.txt"), "fine");
    EXPECT_TRUE(exists(resourceDir() + "ok/empty.txt"));  // an empty member is an empty file
    EXPECT_FALSE(exists(resourceDir() + "tmp_music9999.zip"));
    EXPECT_EQ(layer->getChildByTag(OverlayTag::kLoading), nullptr);
    testsupport::removeTree(outside);
}

TEST_F(DownloadTest, UnopenableArchiveShowsTheAlertAndLeavesTheResources) {
    ASSERT_TRUE(engine::FileUtils::getInstance()->createDirectory(resourceDir() + "music/"));
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeDataToFile("old", resourceDir() + "music/keep.txt"));
    auto before = engine::FileUtils::getInstance()->listFiles(resourceDir() + "music/");
    server.serveFile("/files/music/music9999/1/1.zip", "PK\x03\x04 this is no archive");
    ds()->requestMusic("music9999");
    ASSERT_TRUE(waitAlert());
    EXPECT_EQ(alertMessage(), "電波の良いところで、\n再試行して下さい。");
    EXPECT_EQ(layer->getChildByTag(OverlayTag::kLoading), nullptr);
    EXPECT_EQ(engine::FileUtils::getInstance()->listFiles(resourceDir() + "music/"), before);
    EXPECT_EQ(readFile(resourceDir() + "music/keep.txt"), "old");
    EXPECT_TRUE(layer->events.empty());
    EXPECT_EQ(ds()->pendingRequestKind, 0);
}

TEST_F(DownloadTest, EveryRetryLoopIsBounded) {
    const std::string file = "/files/music/music9999/1/1.zip";
    std::string damaged = makeZip({{"a.txt", std::string(200, 'A')}}, true);
    damaged[damaged.find(std::string(50, 'A'))] = 'B';  // the stored data no longer matches its CRC
    struct Case {
        const char* what;
        std::string suffix;        // added to the one-time address
        std::function<void()> serve;
        size_t oneTimeRequests;    // before the alert
        size_t fileRequests;
    } cases[] = {
        {"plus sign", "?sig=a%2Bb", [] {}, 6, 0},
        {"download errors", "", [] {}, 6, 11},  // 404: five restarts, five fresh addresses, then the alert
        {"damaged member", "", [&] { server.serveFile(file, damaged); }, 1, 3},
    };
    for (auto& c : cases) {
        server.clearLog();
        server.remove(file);
        setUriSuffix(c.suffix);
        c.serve();
        ds()->requestMusic("music9999");
        ASSERT_TRUE(waitAlert()) << c.what;
        settle();
        EXPECT_EQ(server.requestCount(kOneTimeUrl), c.oneTimeRequests) << c.what;
        EXPECT_EQ(server.requestCount(file), c.fileRequests) << c.what;
        EXPECT_EQ(alertMessage(), "電波の良いところで、\n再試行して下さい。") << c.what;
        EXPECT_EQ(layer->getChildByTag(OverlayTag::kLoading), nullptr) << c.what;
        layer->closeAlertPopup();
    }
    // A lower-case "%2b" is an address like any other; the alert's button asks for a new one.
    server.clearLog();
    setUriSuffix("?sig=a%2bb");
    server.serveFile(file, makeZip({{"music/", ""}, {"music/a.txt", "a"}}));
    ds()->requestMusic("music9999");
    ASSERT_TRUE(waitEvent("onRequestResourceComplete"));
    EXPECT_EQ(server.requestCount(kOneTimeUrl), 1u);
}

TEST_F(DownloadTest, NamesThatAreNotPlainStartNothing) {
    ds()->requestZip("../x", 1);
    ds()->requestZip("a/b", 1);
    ds()->requestMusic("a\\b");
    ds()->requestStory("..");
    ds()->requestImage("c", "../up");
    ds()->requestImage("c", "/abs/");
    settle();
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_EQ(layer->getChildByTag(OverlayTag::kLoading), nullptr);
}

// ------------------------------------------------------------------------------ bounds on the disk

// Every path under the folder (folders end in "/"), sorted.
std::vector<std::string> treeOf(const std::string& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec); !ec && it != std::filesystem::recursive_directory_iterator();
         it.increment(ec)) {
        out.push_back(it->path().string() + (it->is_directory() ? "/" : ""));
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Resident memory of this process in kB: the current figure, and the peak since the last reset.
long statusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::strlen(field)));
    return -1;
}
// Starts a new peak at the current figure; false where the kernel does not allow it.
bool resetPeakResident() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear) && statusKb("VmHWM:") >= 0;
}

long DownloadTest::peakGrowthKb(const std::function<void()>& start, const std::function<bool()>& done) {
    if (!resetPeakResident()) return -1;
    const long before = statusKb("VmRSS:");
    start();
    if (!runUntil(done)) return -2;
    return statusKb("VmHWM:") - before;
}

// Highly compressible members: the archive is tiny and would unpack to far beyond 200 times its
// size. It is refused before anything is written, and it ends as a damaged archive does.
TEST_F(DownloadTest, AnArchiveBeyondItsBoundWritesNothingAndEndsAsADamagedOne) {
    const std::string file = "/files/music/music9999/1/1.zip";
    ASSERT_TRUE(engine::FileUtils::getInstance()->createDirectory(resourceDir() + "music/"));
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeDataToFile("old", resourceDir() + "music/keep.txt"));
    std::string bomb;
    {
        const std::string zeros(24 << 20, '\0');
        bomb = makeZip({{"music/", ""}, {"music/a.bin", zeros}, {"music/b.bin", zeros}, {"music/c.txt", "c"}});
    }
    ASSERT_LT(bomb.size() * 200, 48u << 20);
    std::string incompressible(3 << 20, '\0');
    std::mt19937 random(5);
    for (char& c : incompressible) c = static_cast<char>(random());
    const std::string plain = makeZip({{"music/", ""}, {"music/big.bin", incompressible}});

    struct Case {
        const char* what;
        const std::string& archive;
        uint64_t setting;  // the build setting's bound
    } cases[] = {
        {"200 times the archive", bomb, 1ull << 30},
        {"the build setting", plain, 2ull << 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ds()->maxUnpackedBytes = c.setting;
        server.clearLog();
        server.serveFile(file, c.archive);
        const std::vector<std::string> before = treeOf(resourceDir());
        const long growth = peakGrowthKb([&] { ds()->requestMusic("music9999"); },
                                         [&] { return layer->getChildByTag(OverlayTag::kAlert) != nullptr; });
        settle();
        ASSERT_NE(growth, -2) << "no alert";
        EXPECT_EQ(treeOf(resourceDir()), before) << "nothing of the archive is left, its download included";
        EXPECT_EQ(server.requestCount(file), 3u) << "the damaged-archive path: two more downloads";
        EXPECT_EQ(alertMessage(), "電波の良いところで、\n再試行して下さい。");
        EXPECT_EQ(readFile(resourceDir() + "music/keep.txt"), "old");
        if (growth >= 0) {
            EXPECT_LT(growth, 32 * 1024);
        }
        EXPECT_TRUE(layer->events.empty());
        layer->closeAlertPopup();
    }
}

// A member far larger than the memory bound, inside its archive's bound: it is written whole, in
// pieces, and resident memory grows by much less than the member.
TEST_F(DownloadTest, ALargeMemberIsWrittenInPiecesWithBoundedMemory) {
    const size_t size = 48u << 20;
    std::string archive;
    unsigned long long sum = 0;
    {
        std::string member(size, '\0');
        std::mt19937 random(9);
        for (size_t i = 255; i < size; i += 256) member[i] = static_cast<char>(random() | 1);
        for (unsigned char ch : member) sum = sum * 31 + ch;
        archive = makeZip({{"music/", ""}, {"music/long.bin", member}});
    }
    ASSERT_LT(archive.size() * 200, 1ull << 30);
    ASSERT_GT(archive.size() * 200, size);
    server.serveFile("/files/music/music9999/1/1.zip", archive);
    const long growth = peakGrowthKb([&] { ds()->requestMusic("music9999"); },
                                     [&] { return count(layer->events, "onRequestResourceComplete") > 0; });
    ASSERT_NE(growth, -2);
    if (growth >= 0) {
        EXPECT_LT(growth, 32 * 1024);
    }
    std::ifstream written(resourceDir() + "music/long.bin", std::ios::binary);
    unsigned long long readSum = 0;
    size_t readSize = 0;
    for (char buf[65536]; written.read(buf, sizeof buf) || written.gcount() > 0;) {
        for (std::streamsize i = 0; i < written.gcount(); ++i) readSum = readSum * 31 + static_cast<unsigned char>(buf[i]);
        readSize += static_cast<size_t>(written.gcount());
    }
    EXPECT_EQ(readSize, size);
    EXPECT_EQ(readSum, sum);
}

// A link on the disk where the downloader or the single-file store would write: the download
// fails with the alert and nothing is written outside the writable directory.
TEST_F(DownloadTest, LinksOnTheDownloadPathAreRefused) {
    const std::string outside = testsupport::makeTempDir("sevenlane-outside");
    server.serveFile("/files/music/music9999/1/1.zip", makeZip({{"music/", ""}, {"music/a.txt", "a"}}));
    server.serveFile("/files/image/chara/large/chara5_1.png", testsupport::tinyPngBytes(4, 2));
    ASSERT_TRUE(engine::FileUtils::getInstance()->createDirectory(resourceDir() + "image/chara/"));
    struct Case {
        const char* what;
        std::string link;    // made to point at target
        std::string target;
        std::function<void()> request;
    } cases[] = {
        {"a link at the archive's .part", resourceDir() + "tmp_music9999.zip.part", outside + "part.zip",
         [this] { ds()->requestMusic("music9999"); }},
        {"a dangling link at the .part", resourceDir() + "tmp_music9999.zip.part", outside + "none/part.zip",
         [this] { ds()->requestMusic("music9999"); }},
        {"a link at the temporary file", resourceDir() + "tmp_music9999.zip", outside + "tmp.zip",
         [this] { ds()->requestMusic("music9999"); }},
        {"a picture folder that is a link", resourceDir() + "image/chara/large", outside,
         [this] { ds()->requestImage("chara5_1", "image/chara/large"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(::symlink(c.target.c_str(), c.link.c_str()), 0);
        c.request();
        ASSERT_TRUE(waitAlert());
        settle();
        EXPECT_EQ(alertMessage(), "電波の良いところで、\n再試行して下さい。");
        EXPECT_TRUE(treeOf(outside).empty()) << "nothing written outside";
        EXPECT_FALSE(exists(resourceDir() + "music/a.txt"));
        EXPECT_TRUE(layer->events.empty());
        layer->closeAlertPopup();
        ::unlink(c.link.c_str());
    }
    // Without the links the same downloads go through.
    ds()->requestImage("chara5_1", "image/chara/large");
    ASSERT_TRUE(waitEvent("onRequestResourceComplete"));
    EXPECT_EQ(readFile(resourceDir() + "image/chara/large/chara5_1.png"), testsupport::tinyPngBytes(4, 2));
    testsupport::removeTree(outside);
}

// ------------------------------------------------------------------------------------ large card

engine::Node* largeCardOverlay(Base* layer) {
    for (engine::Node* c : layer->getChildren())
        if (c->getTag() == engine::Node::INVALID_TAG && c->getLocalZOrder() == OverlayTag::kOverlayZOrder) return c;
    return nullptr;
}

TEST_F(DownloadTest, SingleFileOpensTheLargeCardWhenAnActionIsPending) {
    server.serveFile("/files/image/chara/large/chara101_2.png", testsupport::tinyPngBytes(8, 4));
    for (int pending : {0, 1}) {
        layer->pendingAction = pending;
        layer->popupDescription["saved_masterCharaId"] = 101;
        layer->popupDescription["saved_status"] = 1;
        ds()->requestImage("chara101_2", "image/chara/large");
        ASSERT_TRUE(waitEvent("onRequestResourceComplete", pending + 1));
        EXPECT_EQ(readFile(resourceDir() + "image/chara/large/chara101_2.png"), testsupport::tinyPngBytes(8, 4));
        EXPECT_FALSE(exists(resourceDir() + "tmp_chara101_2.png"));
        EXPECT_EQ(layer->getChildByTag(OverlayTag::kLoading), nullptr);
        EXPECT_EQ(largeCardOverlay(layer) != nullptr, pending == 1);
    }
    engine::Node* overlay = largeCardOverlay(layer);
    ASSERT_NE(overlay, nullptr);
    bool rotatedPicture = false;
    for (engine::Node* inner : overlay->getChildren())
        for (engine::Node* picture : inner->getChildren()) rotatedPicture |= picture->getRotation() == -90;
    EXPECT_TRUE(rotatedPicture);
    EXPECT_FALSE(layer->isPopupOpen);

    tap(100, 100);  // still fading in
    EXPECT_NE(largeCardOverlay(layer), nullptr);
    EXPECT_TRUE(playedPaths().empty());
    stepSeconds(0.35);
    tap(100, 100);
    EXPECT_EQ(largeCardOverlay(layer), nullptr);
    EXPECT_EQ(playedPaths(), std::vector<std::string>{"sound/se/se_btn_negative.mp3"});
}

}  // namespace

namespace {

// ------------------------------------------------------------------------------ developer variants

TEST_F(DownloadTest, DeveloperPackGoesStraightToTheDeveloperServer) {
    ds()->debugResourceBase = server.url("/dev");
    server.serveFile("/dev/1_bg.zip", makeZip({{"bg/", ""}, {"bg/dev.png", "DEV"}, {"version.json", R"([{"version":1}])"}}));
    ds()->debugRequestZip();
    EXPECT_EQ(layer->getChildByTag(OverlayTag::kLoading), nullptr);  // no overlay of its own
    EXPECT_EQ(server.requestCount(), 0u);                            // nothing inside the call
    ASSERT_TRUE(runUntil([&] { return layer->downloadStep == 1; }, 10));
    EXPECT_EQ(readFile(resourceDir() + "bg/dev.png"), "DEV");
    EXPECT_FALSE(exists(resourceDir() + "tmp_1_bg.zip"));
    // The pack itself was never asked for through a one-time URL (the sequence may go on after it).
    for (const std::string& zip : askedZips()) EXPECT_EQ(zip.find("1_bg"), std::string::npos) << zip;
}

TEST_F(DownloadTest, DeveloperPictureGoesStraightToTheDeveloperServer) {
    ds()->debugResourceBase = server.url("/dev");
    server.serveFile("/dev/image/chara/large/chara7_1.png", testsupport::tinyPngBytes(4, 2));
    ds()->debugRequestImage("chara7_1", "image/chara/large");
    ASSERT_TRUE(waitEvent("onRequestResourceComplete"));
    EXPECT_EQ(readFile(resourceDir() + "image/chara/large/chara7_1.png"), testsupport::tinyPngBytes(4, 2));
    EXPECT_TRUE(server.requestsTo(kOneTimeUrl).empty());

    ds()->debugRequestImage("../x", "image");
    ds()->debugRequestImage("x", "../up");
    settle();
    EXPECT_EQ(server.requestCount(), 1u);  // only the picture above
}

}  // namespace
