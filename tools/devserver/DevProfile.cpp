#include "DevProfile.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>

#include "DevServer.h"
#include "app/AppData.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "platform/Clock.h"
#include "platform/FileUtils.h"
#include "platform/UserDefault.h"
#include "scenes/splash/SplashScene.h"
#include "scenes/title/PlayerDatabaseRun.h"

namespace devserver {

namespace {
constexpr int kDevelopmentDiamonds = 10000;
// Master cards of the lowest rarity, given once more to the player outside every team.
constexpr int kSpareCards[] = {1004, 1008, 1012};
}  // namespace

std::string absoluteDirectory(const std::string& dir) {
    std::string out = std::filesystem::absolute(dir).lexically_normal().string();
    if (out.empty() || out.back() != '/') out += '/';
    return out;
}

namespace {

// The process's zone set to the game's for the life of the object, then put back.
class GameZone {
public:
    GameZone() {
        if (const char* tz = std::getenv("TZ")) before_ = tz;
        engine::Clock::setZone(kGameZone);
    }
    ~GameZone() {
        if (before_) {
            engine::Clock::setZone(*before_);
        } else {
            unsetenv("TZ");
            tzset();
        }
    }
    GameZone(const GameZone&) = delete;
    GameZone& operator=(const GameZone&) = delete;

private:
    std::optional<std::string> before_;
};

bool makeProfile(const std::string& homeDir, const std::string& assetsDir, std::string& error,
                 const ProfileOptions& options);

}  // namespace

bool profileFolderIsFree(const std::string& homeDir, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path home(homeDir);
    const fs::file_status status = fs::status(home, ec);
    if (status.type() == fs::file_type::not_found) return true;
    if (ec) {
        error = "cannot look at " + homeDir + ": " + ec.message();
        return false;
    }
    if (!fs::is_directory(status)) {
        error = homeDir + " is not a folder: name a new or empty folder for the profile";
        return false;
    }
    fs::directory_iterator entries(home, ec);
    if (ec) {
        error = "cannot list " + homeDir + ": " + ec.message();
        return false;
    }
    if (entries == fs::directory_iterator()) return true;
    error = homeDir + " is not empty (it holds " + entries->path().filename().string() +
            "): a profile is made only in a new or empty folder; remove the folder or name another";
    return false;
}

bool prepareProfile(const std::string& homeDir, const std::string& assetsDir, std::string& error,
                    const ProfileOptions& options) {
    GameZone zone;
    return makeProfile(homeDir, assetsDir, error, options);
}

namespace {

bool makeProfile(const std::string& homeDir, const std::string& assetsDir, std::string& error,
                 const ProfileOptions& options) {
    const std::string home = absoluteDirectory(homeDir);
    const std::string assets = absoluteDirectory(assetsDir);
    std::error_code ec;
    std::filesystem::create_directories(home + "resource/music", ec);
    if (ec) {
        error = "cannot make " + home + "resource/music: " + ec.message();
        return false;
    }
    auto* files = engine::FileUtils::getInstance();
    files->setWritablePath(home);
    files->setAssetsRoot(assets);
    engine::UserDefault::closeForRestart();
    engine::CredentialStore::closeForRestart();
    DataUser::resetForTesting();
    DataMaster::getInstance()->clearCache();

    // The key that master data is decrypted with, where the title would put it.
    std::string key = files->getStringFromFile(assets + "tutorial/server-public-key.pem");
    if (key.empty() || !files->writeStringToFile(key, home + "resource/server-public-key.pem")) {
        error = "no public key under " + assets + "tutorial/";
        return false;
    }

    DataUser* user = DataUser::getInstance();
    user->deleteSqliteFile();
    if (!user->sqliteCreateNewPlayerTables(static_cast<int>(engine::Clock::now()))) {
        error = "the new player's schema steps failed";
        return false;
    }

    // Free diamonds for the stamina refills of a kept profile's many roads (500 refills).
    {
        userdb::Batch batch;
        user->setUserStatus();
        user->userCandyLog_push("DEVELOPMENT", "", 0, kDevelopmentDiamonds);
        user->addItem(2, kDevelopmentDiamonds);
        // Three days in a row at some time: the panel missions' login task is ready to receive.
        Record info = user->userInfo_get();
        info["LOGIN_CONTINUE_COUNT_MAX"] = 3;
        user->userInfo_update(info);
        // Cards in no team (IDs 8 to 10, after the seven first members): a team change and a
        // lesson's partners have cards to take.
        for (int chara : kSpareCards) {
            Record card = DataMaster::getInstance()->getInitialCharaData(chara, 0);
            if (card.empty() || !user->userChara_insertNew(card)) {
                error = "the spare card " + std::to_string(chara) + " could not be made";
                return false;
            }
        }
        // Today's login counted in the running event missions' period (the profile is made on
        // the day of its first start, which is then no new day).
        const Record period = DataMaster::getInstance()->getOpenEventMissionData();
        if (!period.empty()) {
            Record missions = user->userMissionSubInfo_get();
            missions["EVENT_ID"] = records::intOf(period, "ID");
            missions["EVENT_ID_LOGIN_COUNT"] = 1;
            missions["EVENT_ACCESS_TIME"] = static_cast<int>(engine::Clock::now());
            user->userMissionSubInfo_update(missions);
        }
        // An ended cheer ranking event taken part in: its history row, not yet settled.
        if (options.endedCheerEvents) {
            const time_t now = engine::Clock::now();
            for (const Record& event : DataMaster::getInstance()->getRankingEventInfo())
                if (DataMaster::getPeriodTime(event, "END_", 59) < now)
                    user->userRankingEventHistory_get(records::intOf(event, "ID"));
        }
        // A year of play at the game's limits, in the same transaction.
        if (options.yearOld && !writeYearOldRows(error)) return false;
        if (!batch.commit()) {
            error = "the development diamonds could not be stored";
            return false;
        }
    }

    // The first-run settings as the splash writes them (its ten guards with them).
    if (SplashScene* splash = SplashScene::create()) {
        splash->retain();
        splash->initValues();
        splash->release();
    }

    // What the end of the tutorial and a first database run leave.
    AppData::setBool("isTutorialEnd", true);
    for (const PlayerDatabaseRun::Step& step : PlayerDatabaseRun::defaultSteps())
        if (step.number != 1) AppData::setBool(PlayerDatabaseRun::stepFlag(step.number), true);
    for (const char* flag : {"isAdjustUserData901", "isAdjustUserData1001", "isAdjustUserData1002",
                             "isAdjustUserData1003", "SAVED_MIGRATE_USER_MUSIC_IS_END"})
        AppData::setBool(flag, true);
    AppData::setBool("notShowDataSavingPopup", true);
    // The news, update and maintenance pages of the server have been read.
    for (const char* page : {"localNewsVersion", "localUpdateVersion", "localSorryVersion"})
        AppData::setInt(page, kWebVersion);

    // The downloaded cue sheet of every song of the content, the events' songs included (an open
    // sheet: it answers every cue).
    RecordList songs;
    for (const auto& [table, column] : {std::pair<const char*, const char*>{"master_title.json", "MUSIC"},
                                        {"master_event_score.json", "BGM"},
                                        {"master_event_team_score.json", "BGM"}})
        for (const Record& row : DataMaster::getInstance()->getJson_v2(table)) songs.push_back({{"MUSIC", records::textOf(row, column)}});
    for (const Record& song : songs) {
        const std::string cue = records::textOf(song, "MUSIC");
        if (cue.empty() || cue.find('/') != std::string::npos || cue[0] == '.') continue;
        if (!files->writeStringToFile("acb", home + "resource/music/" + cue + ".acb")) {
            error = "cannot write the cue sheet of " + cue;
            return false;
        }
    }

    // The downloaded pictures of the content (the road's buttons), where the resource pack puts them.
    if (std::filesystem::is_directory(assets + "resource")) {
        std::filesystem::copy(assets + "resource", home + "resource",
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing,
                              ec);
        if (ec) {
            error = "cannot copy " + assets + "resource: " + ec.message();
            return false;
        }
    }

    if (!files->writeStringToFile("[{\"version\":" + std::to_string(kResourceVersion) + "}]",
                                  home + "resource/version.json")) {
        error = "cannot write " + home + "resource/version.json";
        return false;
    }
    // The year-old player's team board, in the realtime database's file.
    if (options.yearOld &&
        !writeYearOldBoard(error, options.boardMessages > 0 ? options.boardMessages : yearold::kBoardMessages))
        return false;
    // The stores are flushed per write; the next start of the game reads them afresh.
    DataUser::resetForTesting();
    DataMaster::getInstance()->clearCache();
    return true;
}

}  // namespace

}  // namespace devserver
