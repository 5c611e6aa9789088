// The settings the home writes (the server check's mode and zone, the web versions, the ranking
// picker's flag, the repaired main team, the coop login message's one-time flag, the chosen
// event's place): each one refused logs its cause and leaves the stored value as it was; those the
// player relies on show the save-failure notice, never the clock's notice.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "TopFixture.h"
#include "app/AppData.h"
#include "app/SceneRegistry.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "platform/MainThread.h"
#include "platform/UserDefault.h"

namespace {

using namespace toptest;

class HomeSettingsTest : public TopTest {
protected:
    void TearDown() override {
        engine::UserDefault::setWriteHookForTesting(nullptr);
        TopTest::TearDown();
    }
    // A returning player whose every home setting is due: the picker flag left raised, the coop
    // message due after a start, a chosen event place to take over, and teams of which none
    // marked main has a leader (the home repairs them and stores the main team).
    void putBefore() {
        // What a start's check, the news versions and the music write, not there yet.
        for (const char* key : {"systemMode", "timeZone", "gmtoff", "savedTimeZone", "savedGmtOff", "server_news_version",
                                "server_update_version", "server_sorry_version", "SAVED_KEY_CURRENT_BGM"})
            engine::UserDefault::getInstance()->deleteValueForKey(key);
        AppData::setBool("flgRankingShowSearch", true);
        AppData::setBool("IS_YET_COOP_LOGIN_MESSAGE", true);
        AppData::setInt("EVENT_SELECT_POS", 4);
        AppData::setInt("EVENT_SELECT_POS_TMP", 2);
        AppData::setInt("selectedMainPartyId", 0);
        ASSERT_TRUE(userdb::UserDb::write("DELETE FROM userParty"));
        ASSERT_TRUE(userdb::UserDb::write("DELETE FROM userChara"));
        addCard(41, 1003, 1);
        addTeam(1, 1, 0);
        addTeam(2, 0, 41);
    }
    static bool idle() {
        return engine::MainThread::workInFlight() == 0 && engine::MainThread::pendingCount() == 0;
    }
    static std::string stored(const std::string& key) {
        auto* settings = engine::UserDefault::getInstance();
        return settings->hasKey(key) ? settings->getStringForKey(key) : "-";
    }
};

TEST_F(HomeSettingsTest, EachSettingTheHomeWritesRefusedShowsTheSaveNoticeAndKeepsTheStoredValue) {
    SceneRegistry::setStandIn("GameRankingEventScene");
    Top* top = nullptr;
    struct Act {
        const char* what;
        std::function<void()> run;
    };
    // The entry runs until the home rests or a notice stops it.
    const Act acts[] = {
        {"the entry",
         [&] {
             top = enterHome();
             ASSERT_TRUE(runUntil([&] { return top->isPopupOpen || (top->checkStep == 200 && idle()); }));
         }},
        {"the reward list closed", [&] { top->eventFromView("onCloseRewardListFromOther", nullptr); }},
        {"the ranking's search button", [&] { top->gotoRankingSearch(nullptr); }},
    };
    // Which act writes which keys, as a run with room for all makes them.
    putBefore();
    std::map<std::string, size_t> writtenBy;
    size_t running = 0;
    engine::UserDefault::setWriteHookForTesting([&](const std::string& key) {
        writtenBy.emplace(key, running);
        return true;
    });
    for (running = 0; running < std::size(acts); ++running) {
        acts[running].run();
        ASSERT_FALSE(top->isPopupOpen) << acts[running].what << ": " << popupText("title");
    }
    engine::UserDefault::setWriteHookForTesting(nullptr);
    EXPECT_EQ(writtenBy, (std::map<std::string, size_t>{{"systemMode", 0},
                                                        {"timeZone", 0},
                                                        {"gmtoff", 0},
                                                        {"savedTimeZone", 0},
                                                        {"savedGmtOff", 0},
                                                        {"server_news_version", 0},
                                                        {"server_update_version", 0},
                                                        {"server_sorry_version", 0},
                                                        {"SAVED_KEY_CURRENT_BGM", 0},
                                                        {"flgRankingShowSearch", 0},
                                                        {"selectedMainPartyId", 0},
                                                        {"IS_YET_COOP_LOGIN_MESSAGE", 0},
                                                        {"EVENT_SELECT_POS", 1}}));
    EXPECT_EQ(du()->currentSceneId, 7);
    settle();

    // The picker flag raised again by the button is written at the button too.
    writtenBy.emplace("flgRankingShowSearch (the button)", 2);
    for (const auto& [name, act] : writtenBy) {
        const std::string key = name.substr(0, name.find(' '));
        SCOPED_TRACE("\"" + name + "\" refused at " + acts[act].what);
        putBefore();
        for (size_t i = 0; i < act; ++i) acts[i].run();
        if (act == 2) AppData::setBool("flgRankingShowSearch", false);  // as the entry left it
        const std::string before = stored(key);
        du()->currentSceneId = -1;
        engine::UserDefault::setWriteHookForTesting([&](const std::string& k) { return k != key; });
        testing::internal::CaptureStderr();
        acts[act].run();
        const std::string log = testing::internal::GetCapturedStderr();
        engine::UserDefault::setWriteHookForTesting(nullptr);

        EXPECT_NE(log.find("was not stored (the setting \"" + key + "\" was not stored: "), std::string::npos) << log;
        EXPECT_EQ(stored(key), before);
        // The playing music's name is only the music's memory, and the coop message's flag a mark
        // of a message that may show again: logged, no notice.
        const bool onlyLogged = key == "SAVED_KEY_CURRENT_BGM" || key == "IS_YET_COOP_LOGIN_MESSAGE";
        EXPECT_EQ(popupText("title"), onlyLogged ? "" : "保存エラー");
        if (act == 2) {
            // The ranking would open without its picker: the button stays home, and works again.
            EXPECT_EQ(du()->currentSceneId, -1);
            EXPECT_FALSE(top->isBusy);
            pressPopup();
            top->gotoRankingSearch(nullptr);
            EXPECT_EQ(du()->currentSceneId, 7);
            EXPECT_TRUE(AppData::getBool("flgRankingShowSearch"));
        }
        settle();
    }
}

}  // namespace
