#include "scenes/title/PlayerDatabaseRun.h"

#include <string>

#include "app/AppData.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "platform/Log.h"
#include "platform/UserDefault.h"

namespace {

// Steps whose columns are part of a fresh database: remembered without being called.
bool partOfFreshTables(int number) { return number == 10 || number == 13; }

const char* const kRepairFlags[] = {"isAdjustUserData901", "isAdjustUserData1001", "isAdjustUserData1002",
                                    "isAdjustUserData1003"};
// What else a played database brought into a new settings store has behind it (as a hand-over's
// end marks it): the tutorial's reports, its shop page, the first repair, the song-record move.
const char* const kPlayedDatabaseFlags[] = {"isTutorialTrackSend", "isInstallTrackSend", "IS_SHOW_TUTORIAL_140",
                                            "isAdjustUserData1", "SAVED_MIGRATE_USER_MUSIC_IS_END"};

}  // namespace

std::vector<PlayerDatabaseRun::Step> PlayerDatabaseRun::defaultSteps() {
    std::vector<Step> steps;
    steps.push_back({1, [](int now) { return DataUser::getInstance()->sqliteCreateTable(now); }});
    for (const DataUser::SchemaStep& step : DataUser::schemaSteps()) {
        auto run = step.run;
        steps.push_back({step.number, [run](int now) { return (DataUser::getInstance()->*run)(now); }});
    }
    return steps;
}

PlayerDatabaseRun::PlayerDatabaseRun(std::vector<Step> steps) : steps_(std::move(steps)) {}

std::string PlayerDatabaseRun::stepFlag(int number) { return "isInitDataBase" + std::to_string(number); }

bool PlayerDatabaseRun::startsAfresh(bool& readOk) {
    readOk = true;
    if (AppData::getBool("isMigrationDo")) return true;
    DataUser* user = DataUser::getInstance();
    if (user->isTutorialEnd) return false;
    const DataUser::Registration registration = user->userInfo_getRegistration();
    readOk = registration.readOk;
    if (!readOk) engine::log("the player database run waits: %s", registration.cause.c_str());
    // Not on the settings store's word alone: a registered player's database is kept.
    return readOk && !registration.registered();
}

bool PlayerDatabaseRun::termsAgreed() {
    if (DataUser::getInstance()->isTutorialEnd || !AppData::getString("accessToken").empty()) return true;
    const DataUser::Registration registration = DataUser::getInstance()->userInfo_getRegistration();
    return !registration.readOk || registration.registered();
}

bool PlayerDatabaseRun::adoptPlayedDatabase(std::string& cause) {
    if (engine::UserDefault::getInstance()->hasKey("isTutorialEnd")) return true;
    DataUser* user = DataUser::getInstance();
    const DataUser::Registration registration = user->userInfo_getRegistration();
    if (!registration.readOk) {
        cause = "the player database cannot be read: " + registration.cause;
        return false;
    }
    if (!registration.registered()) return true;
    {
        engine::UserDefault::Batch together;
        AppData::setBool("isTutorialEnd", true);
        for (const Step& step : defaultSteps())
            if (step.number != 1) AppData::setBool(stepFlag(step.number), true);
        for (const char* flag : kRepairFlags) AppData::setBool(flag, true);
        for (const char* flag : kPlayedDatabaseFlags) AppData::setBool(flag, true);
        if (!together.commit()) {
            cause = engine::UserDefault::getInstance()->unusableCause();
            return false;
        }
    }
    user->isTutorialEnd = true;
    user->tutorialStep = -1;
    user->tutorialSubStep = -1;
    engine::log("the settings store did not know the tutorial's end: taken from the player database, which "
                "holds a registered player");
    return true;
}

bool PlayerDatabaseRun::callStep(int number, int now, bool remember) {
    for (const Step& step : steps_) {
        if (step.number != number) continue;
        bool ok = step.run(now);
        if (ok && remember) AppData::setBool(stepFlag(number), true);
        return ok;
    }
    return false;
}

PlayerDatabaseRun::Next PlayerDatabaseRun::run(int now) {
    bool readOk = true;
    const bool afresh = startsAfresh(readOk);
    if (!readOk) return Next::Unusable;
    if (afresh) buildFresh(now);
    upgradePass(now);

    if (AppData::getBool("isMigrationDo")) return Next::HandOver;

    DataUser* user = DataUser::getInstance();
    user->setUserStatus();
    user->setUserRankData();
    if (!user->isTutorialEnd) return Next::Tutorial;
    runRepairs();
    return Next::Home;
}

void PlayerDatabaseRun::buildFresh(int now) {
    DataUser::getInstance()->deleteSqliteFile();
    AppData::setString("accessToken", "");
    AppData::setString("secretToken", "");
    // Stored, not left missing: the store knows the tutorial runs (see adoptPlayedDatabase).
    if (!DataUser::getInstance()->isTutorialEnd) AppData::setBool("isTutorialEnd", false);

    // The album table of step 8 comes first; step 1's result is not looked at.
    callStep(8, now, true);
    callStep(1, now, false);
    for (const Step& step : steps_) {
        if (step.number == 1 || step.number == 8) continue;
        if (partOfFreshTables(step.number))
            AppData::setBool(stepFlag(step.number), true);
        else
            callStep(step.number, now, true);
    }

    // A fresh database needs no repair.
    for (const char* flag : kRepairFlags)
        if (!AppData::getBool(flag)) AppData::setBool(flag, true);
    AppData::setBool("SAVED_MIGRATE_USER_MUSIC_IS_END", true);
}

void PlayerDatabaseRun::upgradePass(int now) {
    for (const Step& step : steps_) {
        if (step.number == 1 || AppData::getBool(stepFlag(step.number))) continue;
        if (!callStep(step.number, now, true)) continue;  // tried again at the next title pass
        if (step.number == 8) DataUser::getInstance()->userAlbumToAlbum2();
    }
}

namespace {

// Whether a one-off repair is due now: its flag not set yet, and stored before the repair runs.
// A flag that cannot be stored leaves the repair to a later start (run now, it would run again
// then: three more items of the gift).
bool repairDue(const char* flag) {
    if (AppData::getBool(flag)) return false;
    if (AppData::setBool(flag, true)) return true;
    engine::log("the repair \"%s\" waits for a later start: its flag was not stored (%s)", flag,
                engine::UserDefault::getInstance()->unusableCause().c_str());
    return false;
}

}  // namespace

void PlayerDatabaseRun::runRepairs() {
    DataUser* user = DataUser::getInstance();
    // Each flag first: a repair that fails is not repeated.
    if (repairDue("isAdjustUserData1001")) user->addSubItem(1001, 3);
    if (repairDue("isAdjustUserData1002")) user->userPlateItem_deleteAll();
    if (repairDue("isAdjustUserData1003")) {
        // The three tables go together: one connection, one transaction.
        userdb::Batch batch;
        user->userCoopEventHistory_deleteAll();
        user->userCoopEventBattleHistory_deleteAll();
        user->userCoopEventPointReward_deleteAll();
        batch.commit();
    }
}
