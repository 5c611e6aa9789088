// The splash: first-run settings, the every-start settings, the picture sequence that leads to the
// title, the review switch of a server-information reply, and a profile that cannot be used.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>

#include "app/AppData.h"
#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "data/user/DataUser.h"
#include "net/DataServer.h"
#include "platform/ActivityBridge.h"
#include "platform/EditBox.h"
#include "platform/UserDefault.h"
#include "platform/WebView.h"
#include "scenes/splash/SplashScene.h"
#include "support/DirectoryInPlaceOf.h"
#include "support/FrameFixture.h"

namespace {

// A test acts out whole program starts: start() is one launch, and restart() followed by start()
// is the next launch on the same stored files. What survives between the two is therefore what
// really reached the stores.
class SplashTest : public testsupport::FrameTest {
protected:
    // Runs a new splash as the program's first scene would, with one frame.
    SplashScene* start() {
        SplashScene* splash = SplashScene::create();
        runLayer(splash);
        return splash;
    }
    // A later start of the program: the stores reopened from their files, new player data.
    void restart() {
        // The stores are closed before the player data is reset, so the new DataUser reads from
        // the reopened files. The native calls are cleared as well, so each launch's reports are
        // counted from zero. No splash is opened here; start() must follow.
        engine::UserDefault::closeForRestart();
        engine::CredentialStore::closeForRestart();
        DataUser::resetForTesting();
        engine::ActivityBridge::clearCalls();
    }
    static std::string runningName() {
        Base* layer = SceneRegistry::runningMainLayer();
        return layer ? layer->getName() : "";
    }
    // The five values are in the order of the keys below, easy to mother, and the vector must hold
    // all five.
    static void expectSpeeds(const std::vector<float>& want, double tolerance) {
        const char* keys[] = {"userLiveNodeSpeedEasy", "userLiveNodeSpeedNormal", "userLiveNodeSpeedHard",
                              "userLiveNodeSpeedExpert", "userLiveNodeSpeedMother"};
        for (int i = 0; i < 5; ++i) EXPECT_NEAR(AppData::getFloat(keys[i]), want[i], tolerance) << keys[i];
    }
};

TEST_F(SplashTest, FreshInstallWritesEveryDefaultReportsTheInstallOnceAndOpensTheTitleAfterTheSequence) {
    start();
    DataUser* user = DataUser::getInstance();
    EXPECT_FLOAT_EQ(AppData::getFloat("userVolumeGameBgm"), 0.8f);
    EXPECT_FLOAT_EQ(AppData::getFloat("userVolumeBgm"), 0.3f);
    EXPECT_FLOAT_EQ(AppData::getFloat("userVolumeSe"), 0.6f);
    EXPECT_FLOAT_EQ(AppData::getFloat("userVolumeVoice"), 0.9f);
    EXPECT_FLOAT_EQ(AppData::getFloat("userVolumeGameSe"), 0.8f);
    EXPECT_FLOAT_EQ(AppData::getFloat("userVolumeGameVoice"), 0.8f);
    // The live player object is checked beside the store, because the defaults must reach both: a
    // value that was stored but not loaded would take effect one start late.
    EXPECT_FLOAT_EQ(user->userVolumeBgm, 0.3f);
    EXPECT_FLOAT_EQ(user->userVolumeGameVoice, 0.8f);
    EXPECT_EQ(AppData::getInt("storyMessageSpeed"), 1);
    expectSpeeds({0.5f, 0.6f, 0.7f, 0.7f, 0.8f}, 1e-6);  // not converted
    EXPECT_FLOAT_EQ(user->userLiveNodeSpeedMother, 0.8f);
    EXPECT_EQ(AppData::getInt("AUTOPLAY_SWITCH"), 1);
    EXPECT_EQ(AppData::getInt("AUTOPLAY_SWITCH_CONFIRM"), 1);
    EXPECT_EQ(AppData::getInt("RES_DL_FLAG_OFF"), 0);
    EXPECT_EQ(AppData::getInt("EVENT_SELECT_POS"), -1);
    EXPECT_FALSE(AppData::getBool("isAdjustUserData1001"));
    EXPECT_TRUE(AppData::getBool("isInitAppData"));
    // Each group of defaults has its own done flag, so a group can be run again, or added later,
    // without touching the others.
    for (int n = 2; n <= 10; ++n) EXPECT_TRUE(AppData::getBool("isInitAppData" + std::to_string(n))) << n;

    std::vector<engine::ActivityBridge::Call> reports;
    for (const auto& call : engine::ActivityBridge::calls())
        if (call.method == "nativeLaunch") reports.push_back(call);
    // One install report for each of two trackers. Both have the same shape: the command, the
    // event name, two texts and three numbers.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].args[0].asString(), "onSimplePartytrack");
    EXPECT_EQ(reports[1].args[0].asString(), "onAdbrixtrack");
    for (const auto& call : reports) {
        ASSERT_EQ(call.args.size(), 7u);
        EXPECT_EQ(call.args[1].asString(), "install");
        EXPECT_EQ(call.args[2].asString(), "");
        EXPECT_EQ(call.args[3].asString(), "");
        for (int i = 4; i < 7; ++i) EXPECT_EQ(call.args[i].asInt(), 0);
    }

    // 3.1 s of frames from the start: fade in, wait, fade out and the short pause.
    step(182);
    EXPECT_EQ(runningName(), "SplashScene");
    step(8);
    EXPECT_EQ(runningName(), "TitleScene");

    // The stored flags must hold over a launch: a second start that sent the install again would
    // leave a call in the log, which restart() emptied.
    restart();
    start();
    EXPECT_TRUE(nativeCommands().empty());
}

TEST_F(SplashTest, InstallReportAlreadySentIsNotSentAgainWhileTheDefaultsAreWritten) {
    // The report has a flag of its own, apart from those of the defaults. With it set on an
    // otherwise new profile, the settings must be written and the report left out.
    AppData::setBool("isInstallTrackSend", true);
    start();
    EXPECT_TRUE(nativeCommands().empty());
    EXPECT_FLOAT_EQ(AppData::getFloat("userVolumeSe"), 0.6f);
}

TEST_F(SplashTest, OlderInstallHasItsNoteSpeedsConvertedOnce) {
    const char* keys[] = {"userLiveNodeSpeedEasy", "userLiveNodeSpeedNormal", "userLiveNodeSpeedHard",
                          "userLiveNodeSpeedExpert", "userLiveNodeSpeedMother"};
    const float stored[] = {0.5f, 0.6f, 0.7f, 0.7f, 0.8f};
    for (int i = 0; i < 5; ++i) AppData::setFloat(keys[i], stored[i]);
    // This flag with speeds already stored is what marks the profile as an older install. Without
    // it the start would count as a fresh one, where the speeds stay as they are.
    AppData::setBool("isInitAppData4", true);
    start();
    // The expected values fit two thirds of the old speed plus 0.1333: 0.5 gives 0.4667 and 0.8
    // gives 0.6667. They are rounded to four decimals, hence the tolerance of 1e-4.
    const std::vector<float> converted = {0.4667f, 0.5333f, 0.6f, 0.6f, 0.6667f};
    expectSpeeds(converted, 1e-4);
    EXPECT_NEAR(DataUser::getInstance()->userLiveNodeSpeedEasy, 0.4667f, 1e-4);

    restart();
    start();
    // A second conversion would turn 0.4667 into about 0.4444, well outside the tolerance, so this
    // shows that the step does not run twice.
    expectSpeeds(converted, 1e-4);
}

TEST_F(SplashTest, ClearingOnlyStepEightReArmsTheRepairAndTheAutoplaySwitches) {
    start();
    // Each value is moved away from what step eight writes, so a step that did not run cannot pass
    // by chance.
    AppData::setBool("isAdjustUserData1001", true);
    AppData::setInt("AUTOPLAY_SWITCH", 0);
    AppData::setInt("AUTOPLAY_SWITCH_CONFIRM", 0);
    // The volume belongs to another step. At 0.1 instead of the default 0.3 it shows whether
    // clearing one flag made other steps run too.
    AppData::setFloat("userVolumeBgm", 0.1f);
    AppData::setBool("isInitAppData8", false);

    restart();
    start();
    EXPECT_FALSE(AppData::getBool("isAdjustUserData1001"));
    EXPECT_EQ(AppData::getInt("AUTOPLAY_SWITCH"), 1);
    EXPECT_EQ(AppData::getInt("AUTOPLAY_SWITCH_CONFIRM"), 1);
    EXPECT_TRUE(AppData::getBool("isInitAppData8"));
    EXPECT_FLOAT_EQ(AppData::getFloat("userVolumeBgm"), 0.1f);  // its own step stays done
}

TEST_F(SplashTest, EveryStartResetsItsSettingsAndTheCoopTimeMarks) {
    start();
    // Every setting gets a value other than the one a start leaves, so the checks below see a real
    // reset.
    AppData::setString("APD_DIGEST", "abc");
    AppData::setString("SAVED_KEY_CURRENT_BGM", "bgm_top");
    AppData::setBool("NOT_SHOW_EXCHANGE_INFO", true);
    AppData::setInt("PURCHASE_PAGE_TYPE", 3);
    AppData::setBool("IS_YET_COOP_LOGIN_MESSAGE", false);

    restart();
    // Fetched after restart(), which replaced the player data; a pointer taken earlier would not
    // be the object that the next start changes.
    DataUser* user = DataUser::getInstance();
    for (auto& team : user->coopEventBattleScore)
        for (double& mark : team) mark = 7.0;
    start();
    EXPECT_EQ(AppData::getString("APD_DIGEST"), "");
    EXPECT_EQ(AppData::getString("SAVED_KEY_CURRENT_BGM"), "");
    EXPECT_FALSE(AppData::getBool("NOT_SHOW_EXCHANGE_INFO"));
    EXPECT_EQ(AppData::getInt("PURCHASE_PAGE_TYPE"), 1);
    EXPECT_TRUE(AppData::getBool("IS_YET_COOP_LOGIN_MESSAGE"));
    for (auto& team : user->coopEventBattleScore) {
        EXPECT_EQ(team[0], 7.0);  // categories 1 to 3 only
        for (int category = 1; category <= 3; ++category) EXPECT_EQ(team[category], -1.0);
    }
}

TEST_F(SplashTest, MakesTheResourceFolderAndKeepsTheEditBoxAndNewsPageOffScreen) {
    SplashScene* splash = start();
    struct stat info;
    ASSERT_EQ(stat((writableDir() + "resource/").c_str(), &info), 0);
    // The write bits for group and others are masked out on both sides because the process's mask
    // may take them away. A folder made as 0775 or as 0755 passes; one its owner cannot write to
    // fails.
    EXPECT_EQ(info.st_mode & 0777 & ~0022, 0775 & ~0022);  // as the process's mask lets it
    ASSERT_NE(splash->offscreenEditBox, nullptr);
    EXPECT_EQ(splash->offscreenEditBox->getPosition(), engine::Vec2(-9999, -9999));
    EXPECT_EQ(splash->offscreenEditBox->getText(), "");
    ASSERT_NE(splash->newsWebView, nullptr);
    EXPECT_EQ(splash->newsWebView->getPosition(), engine::Vec2(-9999, -9999));
    // The page's address is checked one frame later than the view itself, which exists as soon as
    // the splash has started.
    step(1);
    EXPECT_EQ(splash->newsWebView->getLoadedURL(), Manager::getEnvStaticUrl("/news.html"));
    // The server check is over long before the pictures are. The title needs the sequence to end
    // as well, so the splash is still running here.
    EXPECT_TRUE(splash->serverCheckDone);
    EXPECT_FALSE(splash->splashFinished);
}

TEST_F(SplashTest, AProfileThatCannotBeUsedWritesNothingOpensNoTitleAndGoesOnWhenTheRetryFindsItUsable) {
    const std::string settingsFile = engine::UserDefault::getInstance()->storePath();
    const std::string checkFreeSpace = "データを保存できませんでした。\n端末の空き容量をご確認のうえ、\nもう一度お試しください。";
    // The notice depends on what was found: the two stores that cannot be written ask the player
    // to check the free space, while the credential file that cannot be read gets a text of its
    // own.
    struct Case {
        const char* what;
        std::string blocked;  // made a directory while the start runs (a file there moved aside)
        std::string message;  // the notice's: what was found
    } cases[] = {
        {"the settings store", settingsFile, checkFreeSpace},
        {"the player database", writableDir() + "wuqDb", checkFreeSpace},
        // Its account keys would be lost to a set that wrote the file without them; the disk's
        // room is not what is wrong.
        {"the credential file", writableDir() + ".credentials",
         "端末に保存されたデータを読み込めませんでした。\nもう一度お試しください。"},
    };
    // One normal start first, so the files exist and the done flags are set. The blocked starts
    // below are then those of a player who has been here before.
    start();
    for (const Case& c : cases) {
        // A player who has played: the tutorial ended, the music volume turned down.
        AppData::setBool("isTutorialEnd", true);
        AppData::setFloat("userVolumeBgm", 0.1f);
        // The stores must be closed before the block goes up, since a file that is already open
        // can still be used after its path has been taken over.
        restart();
        testsupport::DirectoryInPlaceOf block(c.blocked);
        DataUser::getInstance();  // the player data read as the program starts

        // The capture covers the start alone, so the log holds what this launch reported about the
        // profile.
        testing::internal::CaptureStderr();
        SplashScene* splash = start();
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("the profile cannot keep the player's data (" + std::string(c.what)), std::string::npos)
            << c.what << ": " << log;
        // The system's own error text must come with the path, so that the log names the very file
        // that was in the way.
        EXPECT_NE(log.find(c.blocked + ": Is a directory"), std::string::npos) << c.what << ": " << log;
        ASSERT_TRUE(splash->isPopupOpen) << c.what;
        EXPECT_EQ(splash->popupDescription["title"].asString(), "保存エラー") << c.what;
        EXPECT_EQ(splash->popupDescription["message"].asString(), c.message) << c.what;
        EXPECT_EQ(splash->popupDescription["positiveSelector"].asString(), "onRetryProfile") << c.what;
        // No way home beside it: that would open the title over a profile that cannot store.
        EXPECT_EQ(splash->popupDescription["type"].asInt(), 0) << c.what;
        EXPECT_EQ(splash->popupDescription.count("negativeSelector"), 0u) << c.what;
        EXPECT_TRUE(nativeCommands().empty()) << c.what;  // no install reports: no first start
        // 200 frames are more than the roughly 186 of the sequence, so the splash is held by the
        // notice and not by pictures still running.
        step(200);  // past the picture sequence
        EXPECT_EQ(runningName(), "SplashScene") << c.what;

        // A retry while it still cannot: the notice again, no title.
        splash->closePopup();
        // The retry gives its result within the call: the pop-up is open again on the next line,
        // before any frame has run.
        splash->eventFromView("onRetryProfile", nullptr);
        EXPECT_TRUE(splash->isPopupOpen) << c.what;
        step(2);
        EXPECT_EQ(runningName(), "SplashScene") << c.what;

        // The way clear: the player data read again from the store, no first start, the title.
        block.restore();
        splash->closePopup();
        splash->eventFromView("onRetryProfile", nullptr);
        EXPECT_FALSE(splash->isPopupOpen) << c.what;
        // The player data was first read while the store was blocked. This value can be true only
        // if the retry read it again afterwards.
        EXPECT_TRUE(DataUser::getInstance()->isTutorialEnd) << c.what;
        // The default would be 0.3, so 0.1 shows that the retry did not take the profile for a new
        // one and write over the player's settings.
        EXPECT_FLOAT_EQ(AppData::getFloat("userVolumeBgm"), 0.1f) << c.what;
        EXPECT_EQ(AppData::getString("APD_DIGEST"), "") << c.what;  // the every-start settings
        EXPECT_TRUE(AppData::getBool("IS_YET_COOP_LOGIN_MESSAGE")) << c.what;
        EXPECT_EQ(nativeCommands(), std::vector<std::string>{"onGA"}) << c.what;  // the title's screen report
        // The picture sequence ended during the 200 frames above, so once the profile is usable
        // the title needs just these two.
        step(2);
        EXPECT_EQ(runningName(), "TitleScene") << c.what;
    }
}

// Runs one undisturbed first start to learn which keys it writes and what they end up holding. It
// then repeats the first start once for each key, with that key's write refused, and compares the
// result after the retry with the undisturbed one.
TEST_F(SplashTest, ASettingTheStartWritesThatIsRefusedStopsAtTheSaveNoticeAndItsRetryStoresEveryValueOnce) {
    auto* settings = engine::UserDefault::getInstance();
    const std::string file = settings->storePath();
    // A new install each run: no settings file yet.
    auto newInstall = [&] {
        // Closing comes before deleting, so no open handle keeps the old data in use. The -wal and
        // -shm files are SQLite's companions of the database and hold part of its state, so they
        // must go with it.
        restart();
        for (const char* suffix : {"", "-wal", "-shm"}) std::remove((file + suffix).c_str());
    };
    // Counts the install events of both trackers, so 2 stands for one complete report. The size
    // test comes first because other native calls may have fewer arguments.
    auto installReports = [] {
        int n = 0;
        for (const auto& call : engine::ActivityBridge::calls())
            n += call.method == "nativeLaunch" && call.args.size() > 1 && call.args[1].asString() == "install";
        return n;
    };
    std::vector<std::string> keys;
    auto snapshot = [&] {
        std::map<std::string, std::string> out;
        // A key that is not stored shows as "-", which keeps it apart from one stored with empty
        // text. The map covers the keys known at the time of the call, so the list has to be
        // filled first.
        for (const std::string& key : keys) out[key] = settings->hasKey(key) ? settings->getStringForKey(key) : "-";
        return out;
    };

    // Every key a first start writes, and what it holds once the title is open.
    newInstall();
    // The hook sees each write before it happens: true lets it through and false refuses it. Here
    // everything passes, and a key written more than once is listed once.
    engine::UserDefault::setWriteHookForTesting([&](const std::string& key) {
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
        return true;
    });
    start();
    // Removed before the frames run, so keys written later by the title do not join the list.
    engine::UserDefault::setWriteHookForTesting(nullptr);
    step(200);  // and the title it opens
    ASSERT_EQ(runningName(), "TitleScene");
    const auto after = snapshot();
    // The loop below runs once per recorded key and would pass without testing anything if the
    // list were empty. This floor and the sample of keys guard against that.
    ASSERT_GE(keys.size(), 30u);
    for (const char* key : {"timeZone", "gmtoff", "isInitAppData", "userVolumeBgm", "isInstallTrackSend",
                            "isInitAppData5", "userLiveNodeSpeedMother", "EVENT_SELECT_POS", "IS_YET_COOP_LOGIN_MESSAGE"})
        EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;

    for (const std::string& key : keys) {
        SCOPED_TRACE("\"" + key + "\" refused");
        newInstall();
        // Refuses exactly one key and lets the others through, as when the disk fills up at that
        // write.
        engine::UserDefault::setWriteHookForTesting([&](const std::string& k) { return k != key; });
        testing::internal::CaptureStderr();
        SplashScene* splash = start();
        const std::string log = testing::internal::GetCapturedStderr();
        // Lifted before the retry, which has to be able to store the value this time.
        engine::UserDefault::setWriteHookForTesting(nullptr);

        ASSERT_TRUE(splash->isPopupOpen);
        EXPECT_EQ(splash->popupDescription["title"].asString(), "保存エラー");
        EXPECT_EQ(splash->popupDescription["positiveSelector"].asString(), "onRetryProfile");
        // The log must name the refused key and the file. The last words are SQLite's own text for
        // a full disk.
        EXPECT_NE(log.find("the start's settings was not stored (the setting \"" + key + "\" was not stored: " + file +
                           ": database or disk is full)"),
                  std::string::npos)
            << log;
        EXPECT_EQ(snapshot().at(key), "-");
        step(200);  // past the picture sequence
        EXPECT_EQ(runningName(), "SplashScene");

        // Room again: the retry stores everything a first start stores (no step kept in part
        // behind its guard), the install reported once, and the title.
        splash->closePopup();
        splash->eventFromView("onRetryProfile", nullptr);
        EXPECT_FALSE(splash->isPopupOpen);
        // Compares every key, not just the refused one. Had a step's done flag been stored
        // although one of its values was not, the retry would skip that step and the value would
        // be missing here.
        EXPECT_EQ(snapshot(), after);
        // restart() cleared the calls before the failed start, so this counts the failed start and
        // the retry together: one report per tracker over both, whichever of them sent it.
        EXPECT_EQ(installReports(), 2);
        step(2);
        EXPECT_EQ(runningName(), "TitleScene");
    }
}

TEST_F(SplashTest, ASettingsFileThatIsNoDatabaseIsKeptAsideAndTheStartGoesOnWithANewOne) {
    // Reads the whole file as raw bytes and gives an empty text when it cannot be opened, so a
    // missing copy fails the comparison below.
    auto bytes = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    start();
    AppData::setFloat("userVolumeBgm", 0.1f);
    restart();
    const std::string file = engine::UserDefault::getInstance()->storePath();
    // Without their removal SQLite could bring pages back from the old log, and the test is about
    // a file with nothing to recover.
    for (const char* suffix : {"-wal", "-shm"}) std::remove((file + suffix).c_str());
    { std::ofstream(file, std::ios::binary | std::ios::trunc) << "this is no database, only words"; }

    testing::internal::CaptureStderr();
    SplashScene* splash = start();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(splash->isPopupOpen) << splash->popupDescription["title"].asString();
    EXPECT_NE(log.find("the settings store cannot be read (" + file + ": "), std::string::npos) << log;
    EXPECT_NE(log.find("kept aside as " + file + ".damaged"), std::string::npos) << log;
    // The damaged file has to be kept byte for byte, so that its contents are not lost when the
    // new store takes over the path.
    EXPECT_EQ(bytes(file + ".damaged"), "this is no database, only words");
    // A first start of the settings: their defaults are written again.
    EXPECT_FLOAT_EQ(AppData::getFloat("userVolumeBgm"), 0.3f);
    // With the frame from start() these are the same 191 frames as on a fresh install: setting the
    // file aside must not delay the title.
    step(190);
    EXPECT_EQ(runningName(), "TitleScene");
}

TEST_F(SplashTest, ReviewSwitchOnlyForAnOlderAppUnderReviewAndNoSceneChangeBeforeTheSequenceEnds) {
    struct Case {
        int review;
        int appVersion;
        int presystemMode;
    };
    // The mode becomes 2 when both conditions hold: the reply says a review is on and gives
    // version 11. Version 12 under review, or version 11 without one, leaves it at 0.
    for (const Case& c : {Case{1, 11, 2}, Case{1, 12, 0}, Case{0, 11, 0}}) {
        // Cleared for each case, as the 2 from the first one would otherwise still be stored and
        // spoil the two that expect 0.
        AppData::setInt("presystemMode", 0);
        SplashScene* splash = start();
        Record info;
        info["now_review"] = c.review;
        info["version_app_ver"] = c.appVersion;
        // The reply is put in place by hand and the check called directly, so no server takes part
        // and the time of the reply is fixed.
        DataServer::getInstance()->localServerInfo = info;
        splash->checkServerInfo();
        EXPECT_EQ(AppData::getInt("presystemMode"), c.presystemMode) << c.review << " " << c.appVersion;
        step(2);
        // Compared by address, not by name, so a splash that had been restarted would fail as well
        // as a title opened too early.
        EXPECT_EQ(SceneRegistry::runningMainLayer(), splash);  // the picture sequence still runs
    }
}

}  // namespace
