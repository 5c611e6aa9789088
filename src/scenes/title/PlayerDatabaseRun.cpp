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

bool PlayerDatabaseRun::startsAfresh() {
    return !DataUser::getInstance()->isTutorialEnd || AppData::getBool("isMigrationDo");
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
    if (startsAfresh()) buildFresh(now);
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
