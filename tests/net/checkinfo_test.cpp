// The server-information check of the scene base layer: review or production by app version, the
// clock and time-zone checks, maintenance before update, the start of the downloads, a profile that
// cannot be used; and the profile member change confirmation.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

#include "NetFixture.h"
#include "app/AppData.h"
#include "app/Manager.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/Clock.h"
#include "platform/FileUtils.h"
#include "platform/UserDefault.h"
#include "support/DirectoryInPlaceOf.h"

namespace {

using namespace nettest;

// Feeds made-up server information to the layer's check and looks at how it ends: with the event
// "endCheckServerInfo", with a notice, or with downloads under way. Tests put serverInfo() into
// localServerInfo, call checkServerInfo(), and read the layer's events and popupDescription. The
// settings the check reads and writes are shared between runs, so tests that run it several times
// put them back in between. Two tests call other entry points of the layer directly, the resource
// sequence and the profile member change.
class CheckTest : public NetTest {
protected:
    // Taps the OK of the open notice, as the player would.
    void tapNoticeButton() {
        ASSERT_TRUE(layer->isPopupOpen);
        // The notice takes a few frames to pop in, and its button is only tapped after that.
        step(8);  // the pop-in has run
        ASSERT_TRUE(testsupport::tapPath(layer->getChildByTag(OverlayTag::kPopup), "positive"));
        step(1);
    }

    void SetUp() override {
        NetTest::SetUp();
        // The device already holds resource version 5.
        engine::FileUtils::getInstance()->createDirectory(resourceDir());
        // The same version as the default in Info, so a check finds nothing to download unless a
        // test raises resVersion.
        engine::FileUtils::getInstance()->writeDataToFile(R"([{"version":5}])", resourceDir() + "version.json");
    }
};

// The decision table fills this by position, so the order of the fields must stay: {1, 11,
// -100000, 0, 0} is review on, app version 11, a clock far behind and both status values 0. The
// defaults describe a server on which the check passes.
struct Info {
    int nowReview = 0;
    int appVersion = 12;
    int clockOffset = 0;  // server clock minus the device's
    int status = 0;
    int statusReview = 0;
    int resVersion = 5;
    int reviewResVersion = 5;
};

// The server time is taken when the record is built, so build it right before the check. The
// review and production keys differ in their texts and in use_ssl, which lets a test see which set
// was read.
Record serverInfo(const Info& i) {
    return {{"now_review", i.nowReview},
            {"currenttime", static_cast<int>(engine::Clock::now()) + i.clockOffset},
            {"version_app_ver", i.appVersion},
            {"version_res_ver", i.resVersion},
            {"version_review_res_ver", i.reviewResVersion},
            {"status", i.status},
            {"status_review", i.statusReview},
            {"maintenance_info", "closed for work"},
            {"review_maintenance_info", "review closed"},
            {"use_ssl", 0},
            {"use_ssl_review", 1}};
}

const char* kClockMessage = "タイムゾーンがずれています。\n正しい時間に合わせてください。";
const char* kUpdateMessage = "新しいバージョンが\nリリースされました。\nストアで最新バージョンに\nアップデートをお願いします";

// Each row changes as little as possible from a passing check. The two bounds differ by one
// second: a clock that is 3660 seconds off is refused and 3659 passes, while a zone moved by
// exactly 3660 still passes and 3661 does not. The review mode needs both the flag and a server
// app version below the current 12, and it skips the clock check, as the offset of -100000 shows.
// Rows with two problems at once fix the order of the checks.
TEST_F(CheckTest, DecisionTable) {
    struct Case {
        const char* what;
        Info info;
        int savedGmtOff;  // -1: nothing remembered yet
        int popupType;    // 0: no notice, "endCheckServerInfo" instead
        std::string title;
        std::string message;
        int systemMode;
    } cases[] = {
        {"all well", {}, -1, 0, "", "", 1},
        {"review build", {1, 11, -100000, 0, 0}, -1, 0, "", "", 2},
        {"review flag but current app", {1, 12, -100000}, -1, 29, "エラー", kClockMessage, 1},
        {"clock just inside", {0, 12, 3659}, -1, 0, "", "", 1},
        {"clock just inside, behind", {0, 12, -3659}, -1, 0, "", "", 1},
        {"clock an hour and a minute off", {0, 12, 3660}, -1, 29, "エラー", kClockMessage, 1},
        {"clock behind", {0, 12, -3660}, -1, 29, "エラー", kClockMessage, 1},
        {"zone moved too far", {}, 32400 - 3661, 29, "エラー", "タイムゾーンを\n(+0800)に戻してください。", 1},
        {"zone moved exactly the bound", {}, 32400 - 3660, 0, "", "", 1},
        {"maintenance", {0, 12, 0, 1}, -1, 29, "メンテナンス中", "closed for work", 1},
        {"maintenance before update", {0, 13, 0, 1}, -1, 29, "メンテナンス中", "closed for work", 1},
        {"update", {0, 13}, -1, 30, "アップデート", kUpdateMessage, 1},
        {"review maintenance", {1, 11, 0, 0, 1}, -1, 29, "メンテナンス中", "review closed", 2},
        {"review ignores production status", {1, 11, 0, 1, 0}, -1, 0, "", "", 2},
    };
    for (const Case& c : cases) {
        layer->events.clear();
        // The layer is shared by all rows, so a notice left by the row before is taken away by
        // hand, along with the flag that marks it as open.
        layer->isPopupOpen = false;
        if (layer->getChildByTag(OverlayTag::kPopup)) layer->removeChildByTag(OverlayTag::kPopup);
        // An offset of 0 with an empty zone name stands for nothing remembered yet, and then the
        // zone cannot have moved.
        AppData::setDouble("savedGmtOff", c.savedGmtOff < 0 ? 0 : c.savedGmtOff);
        AppData::setString("savedTimeZone", c.savedGmtOff < 0 ? "" : "+0800");
        ds()->localServerInfo = serverInfo(c.info);

        layer->checkServerInfo();
        // 1 is production and 2 is review. The mode is stored even when the check ends in a
        // notice.
        EXPECT_EQ(AppData::getInt("systemMode"), c.systemMode) << c.what;
        if (c.popupType == 0) {
            EXPECT_EQ(layer->events, std::vector<std::string>{"endCheckServerInfo"}) << c.what;
            EXPECT_EQ(layer->getChildByTag(OverlayTag::kPopup), nullptr) << c.what;
        } else {
            EXPECT_TRUE(layer->events.empty()) << c.what;
            ASSERT_NE(layer->getChildByTag(OverlayTag::kPopup), nullptr) << c.what;
            EXPECT_EQ(layer->popupDescription["type"].asInt(), c.popupType) << c.what;
            EXPECT_EQ(layer->popupDescription["title"].asString(), c.title) << c.what;
            EXPECT_EQ(layer->popupDescription["message"].asString(), c.message) << c.what;
        }
        // The switches come from the keys of the mode.
        EXPECT_EQ(DataUser::getInstance()->serverUseSsl, c.systemMode == 2 ? 1 : 0) << c.what;
    }
}

TEST_F(CheckTest, AProfileThatCannotBeUsedStopsTheCheckWithTheSaveNoticeNotTheClocks) {
    // The stored zone cannot be read back: without the profile check it would read as 0 and the
    // clock would be blamed.
    const std::string file = engine::UserDefault::getInstance()->storePath();
    // The store has to be closed before its path is blocked, so that the next access opens the
    // file again and fails.
    engine::UserDefault::closeForRestart();
    testsupport::DirectoryInPlaceOf block(file);
    ds()->localServerInfo = serverInfo({});
    testing::internal::CaptureStderr();
    layer->checkServerInfo();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find(file + ": Is a directory"), std::string::npos) << log;
    EXPECT_TRUE(layer->events.empty());
    ASSERT_NE(layer->getChildByTag(OverlayTag::kPopup), nullptr);
    EXPECT_EQ(layer->popupDescription["title"].asString(), "保存エラー");
    EXPECT_NE(layer->popupDescription["message"].asString(), kClockMessage);

    // With the file back, the notice closed and the zone set, the same server information passes,
    // so the failure before came from the profile alone.
    block.restore();
    layer->closePopup();
    Manager::setTimeZone();
    layer->checkServerInfo();
    EXPECT_EQ(layer->events, std::vector<std::string>{"endCheckServerInfo"});
}

TEST_F(CheckTest, ASettingTheCheckWritesThatIsRefusedShowsTheSaveNoticeNeverTheClocksAndItsButtonChecksAgain) {
    auto* settings = engine::UserDefault::getInstance();
    // A player whose last start stored another zone; the first check of this profile.
    auto putBefore = [&] {
        // Deleting these three makes it a first check, while the zone below differs from the
        // device's, so that the check has all five settings to write.
        for (const char* key : {"systemMode", "savedTimeZone", "savedGmtOff"}) settings->deleteValueForKey(key);
        AppData::setString("timeZone", "+0800");
        AppData::setDouble("gmtoff", 28800);
        AppData::setInt("toGetServerResVersion", 5);
    };
    auto snapshot = [&](const std::vector<std::string>& keys) {
        std::map<std::string, std::string> out;
        // A missing key is noted as "-", which keeps it apart from a key stored with an empty
        // value.
        for (const std::string& key : keys) out[key] = settings->hasKey(key) ? settings->getStringForKey(key) : "-";
        return out;
    };
    auto reset = [&] {
        layer->events.clear();
        if (layer->isPopupOpen) layer->closePopup();
    };
    ds()->localServerInfo = serverInfo({});

    // The check's writes, as a full run makes them.
    putBefore();
    std::vector<std::string> keys;
    // The hook sees each key before it is written, and its answer decides whether the write goes
    // through. This run allows all of them and only records the order.
    engine::UserDefault::setWriteHookForTesting([&](const std::string& key) {
        keys.push_back(key);
        return true;
    });
    layer->checkServerInfo();
    // The hook refers to local variables, so it must be removed before they go out of scope.
    engine::UserDefault::setWriteHookForTesting(nullptr);
    // The state that a full run leaves, which every retry below has to reach as well.
    const auto after = snapshot(keys);
    EXPECT_EQ(keys, (std::vector<std::string>{"systemMode", "timeZone", "gmtoff", "savedTimeZone", "savedGmtOff"}));
    EXPECT_EQ(layer->events, std::vector<std::string>{"endCheckServerInfo"});
    reset();
    putBefore();
    const auto before = snapshot(keys);
    // What is stored together.
    const std::map<std::string, std::string> partner = {{"timeZone", "gmtoff"},
                                                        {"gmtoff", "timeZone"},
                                                        {"savedTimeZone", "savedGmtOff"},
                                                        {"savedGmtOff", "savedTimeZone"}};
    // Refuses just the one key for one check, then allows writes again, so the notice's button
    // meets a store with room. The check must end in the save notice, without an event, and the
    // log must name the key.
    auto refuseAndCheck = [&](const std::string& key) {
        engine::UserDefault::setWriteHookForTesting([&](const std::string& k) { return k != key; });
        testing::internal::CaptureStderr();
        layer->checkServerInfo();
        const std::string log = testing::internal::GetCapturedStderr();
        engine::UserDefault::setWriteHookForTesting(nullptr);
        EXPECT_TRUE(layer->events.empty());
        ASSERT_TRUE(layer->isPopupOpen);
        EXPECT_EQ(layer->popupDescription["title"].asString(), "保存エラー");
        EXPECT_EQ(layer->popupDescription["positiveSelector"].asString(), Base::kRetryServerCheck);
        EXPECT_NE(log.find("was not stored (the setting \"" + key + "\" was not stored: " + settings->storePath() +
                           ": database or disk is full)"),
                  std::string::npos)
            << log;
    };

    for (const std::string& key : keys) {
        SCOPED_TRACE("\"" + key + "\" refused");
        refuseAndCheck(key);
        // Every value the one before or the one after, the refused one (and what is stored with
        // it) the one before.
        const auto now = snapshot(keys);
        for (const std::string& k : keys) {
            // With "gmtoff" refused, for example, both "timeZone" and "gmtoff" must still read
            // +0800 and 28800. The other three may be old or new, depending on how far the check
            // got.
            const bool withRefused = k == key || (partner.count(k) && partner.at(k) == key);
            if (withRefused)
                EXPECT_EQ(now.at(k), before.at(k)) << k;
            else
                EXPECT_TRUE(now.at(k) == before.at(k) || now.at(k) == after.at(k)) << k << " = " << now.at(k);
        }
        // The notice's button checks again, and once there is room the check goes on.
        tapNoticeButton();
        EXPECT_FALSE(layer->isPopupOpen);
        // One press is enough to write everything that was missing, whichever key was refused.
        EXPECT_EQ(snapshot(keys), after);
        EXPECT_EQ(layer->events, std::vector<std::string>{"endCheckServerInfo"});
        reset();
        putBefore();
    }

    // The version to fetch, refused: no download starts until it is stored.
    Info newer;
    newer.resVersion = 7;
    ds()->localServerInfo = serverInfo(newer);
    refuseAndCheck("toGetServerResVersion");
    EXPECT_EQ(AppData::getInt("toGetServerResVersion"), 5);
    // Runs frames until nothing is in flight, so that a download started by mistake would have
    // reached the server before the count is read.
    settle();
    EXPECT_EQ(server.requestCount(kOneTimeUrl), 0u);
    tapNoticeButton();
    EXPECT_EQ(AppData::getInt("toGetServerResVersion"), 7);
    ASSERT_TRUE(runUntil([&] { return server.requestCount(kOneTimeUrl) == 1; }));
}

TEST_F(CheckTest, FirstCheckRemembersTheZone) {
    AppData::setDouble("savedGmtOff", 0);
    ds()->localServerInfo = serverInfo({});
    layer->checkServerInfo();
    EXPECT_EQ(AppData::getString("savedTimeZone"), "+0900");
    // The offset is in seconds: nine hours make 32400.
    EXPECT_EQ(AppData::getDouble("savedGmtOff"), 32400);
}

TEST_F(CheckTest, NewerResourcesStartTheVersionPacksUnlessSkipped) {
    Info newer;
    newer.resVersion = 7;
    ds()->localServerInfo = serverInfo(newer);
    layer->skipResourceDownload = true;
    layer->checkServerInfo();
    EXPECT_EQ(layer->events, std::vector<std::string>{"endCheckServerInfo"});
    settle();
    // Skipping means no request of any kind, not just no pack.
    EXPECT_EQ(server.requestCount(), 0u);

    layer->events.clear();
    layer->skipResourceDownload = false;
    layer->checkServerInfo();
    EXPECT_TRUE(layer->events.empty());
    EXPECT_EQ(AppData::getInt("toGetServerResVersion"), 7);
    // From version 5 to 7 there are two packs, 6 and 7, fetched one after the other. The first
    // request therefore names 6/6.zip, and the end event waits for the downloads.
    EXPECT_EQ(DataUser::getInstance()->resourceDownloadCount, 2);
    EXPECT_EQ(layer->downloadStep, 0);
    ASSERT_TRUE(runUntil([&] { return server.requestCount(kOneTimeUrl) == 1; }));
    EXPECT_EQ(server.lastRequest(kOneTimeUrl).body, R"({"os":"android","zip":"6/6.zip"})");
}

TEST_F(CheckTest, TutorialAsksForTheTutorialPackOrItsSize) {
    DataUser* user = DataUser::getInstance();
    user->isTutorialEnd = false;
    user->tutorialStep = 2;
    user->serverResDlConfirm = true;
    // With the flag at 0 the sequence first fetches the pack's JSON file, and with 1 it asks for
    // the zip through the one-time address straight away.
    AppData::setInt("RES_DL_FLAG_OFF", 0);
    layer->getServerResources();
    ASSERT_TRUE(runUntil([&] { return server.requestCount("/res/tutorial/tutorial_1/1/1.json") == 1; }));
    AppData::setInt("RES_DL_FLAG_OFF", 1);
    layer->getServerResources();
    ASSERT_TRUE(runUntil([&] { return server.requestCount(kOneTimeUrl) == 1; }));
    EXPECT_EQ(server.lastRequest(kOneTimeUrl).body, R"({"os":"android","zip":"tutorial/tutorial_1/1/1.zip"})");

    // With the tutorial files in place the sequence is over at once.
    engine::FileUtils::getInstance()->writeDataToFile(R"([{"tutorial":"t_1"}])", resourceDir() + "tutorial.json");
    layer->events.clear();
    layer->getServerResources();
    // No frames run between the call and this check, so the event is sent within the call itself.
    EXPECT_EQ(layer->events, std::vector<std::string>{"endCheckServerInfo"});
}

TEST_F(CheckTest, ProfileMemberChangeNamesTheFormAndOnlyCloses) {
    writePicture("image/system/btn_no.png", 100, 60);
    writePicture("image/system/btn_yes.png", 100, 60);
    // Each pass taps another button, 120 to the right of the middle at 568 for yes (688) and 120
    // to the left for no (448). The form in the text follows the status alone.
    for (auto [status, form, button, sound] :
         {std::tuple{1, "進化後", 568 + 120, "sound/se/se_btn_positive.mp3"},
          std::tuple{0, "進化前", 568 - 120, "sound/se/se_btn_negative.mp3"}}) {
        // This pop-up opens on top of another one, so the open flag does not block it, and closing
        // it must leave the flag set for the pop-up below.
        layer->isPopupOpen = true;  // the card detail pop-up under it
        layer->showProfileMemberChangePopup({{"name", "Aoi"}, {"masterCharaId", 101}, {"status", status}});
        engine::Node* popup = layer->getChildByTag(OverlayTag::kProfileMemberChange);
        ASSERT_NE(popup, nullptr);
        auto texts = textsUnder(popup);
        EXPECT_TRUE(contains(texts, "プロフィール変更"));
        EXPECT_TRUE(contains(texts, std::string("プロフィールページに\n表示されるメンバーを\nAoi(") + form + ")\nに変更しますか？"));
        step(8);
        size_t played = playedPaths().size();
        tap(static_cast<float>(button), 130);
        EXPECT_EQ(layer->getChildByTag(OverlayTag::kProfileMemberChange), nullptr);
        // Exactly one more sound, so neither button sets off anything else that can be heard.
        ASSERT_EQ(playedPaths().size(), played + 1);
        EXPECT_EQ(playedPaths().back(), sound);
        EXPECT_TRUE(layer->isPopupOpen);
    }
}

}  // namespace
