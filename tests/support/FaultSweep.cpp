#include "support/FaultSweep.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "platform/Clock.h"
#include "platform/MainThread.h"
#include "platform/UserDefault.h"
#include "support/DatabaseFile.h"
#include "support/Harness.h"
#include "support/ReadLock.h"

namespace testsupport {

namespace {

using userdb::UserDb;

// The text from a little before the first place where a differs from b.
std::string aroundDifference(const std::string& a, const std::string& b) {
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    const size_t from = i < 80 ? 0 : i - 80;
    return a.substr(from, 240);
}

std::string integrity() { return UserDb::readRow("PRAGMA integrity_check")["integrity_check"].asString(); }

}  // namespace

std::string cachedStatusText() {
    const DataUser* u = DataUser::getInstance();
    return "rank " + std::to_string(u->userRank) + " exp " + std::to_string(u->userRankExp) + " stamina " +
           std::to_string(u->userStamina) + " coin " + std::to_string(u->userCoin) + " candy " +
           std::to_string(u->userCandy) + "/" + std::to_string(u->userFreeCandy) + " friend " +
           std::to_string(u->userFriendPoint) + " story " + std::to_string(u->userStoryPoint) + " cheer " +
           std::to_string(u->userCheer) + " ticket " + std::to_string(u->userTicket);
}

const char* nameOf(SaveFault fault) {
    return fault == SaveFault::LockedFile ? "a commit that cannot write the file" : "a refused status write";
}

void withSaveFault(SaveFault fault, const std::function<void()>& work, const std::string& refused) {
    if (fault == SaveFault::LockedFile) {
        ReadLock lock;
        ASSERT_TRUE(lock.ok());
        work();
        return;
    }
    UserDb::setStatementHookForTesting([refused](const std::string& sql) { return sql.rfind(refused, 0) != 0; });
    work();
    UserDb::setStatementHookForTesting(nullptr);
}

void withSettingRefused(const std::string& key, const std::function<void()>& work) {
    engine::UserDefault::setWriteHookForTesting([key](const std::string& written) { return written != key; });
    work();
    engine::UserDefault::setWriteHookForTesting(nullptr);
}

FaultSweep sweepFaultPoints(const std::function<void()>& prepare, const std::function<void()>& step) {
    namespace fs = std::filesystem;
    FaultSweep out;
    DataUser* user = DataUser::getInstance();
    const std::string db = UserDb::databasePath();
    const std::string snapshot = db + ".sweep";
    copyPlayerDatabase(db, snapshot);
    // A pinned clock goes back to the same moment for every run (frames move it on).
    const bool pinned = engine::Clock::isPinned();
    const time_t startTime = engine::Clock::now();
    auto restore = [&] {
        UserDb::setStatementHookForTesting(nullptr);
        // The last run's requests answered and its posted work done, before the file goes back.
        runUntil([] { return engine::MainThread::workInFlight() == 0 && engine::MainThread::pendingCount() == 0; });
        testsupport::step(2);
        copyPlayerDatabase(snapshot, db);
        user->setUserStatus();
        if (pinned) engine::Clock::pin(startTime);
        engine::Random::reset();
        engine::Random::seed(2027);
        prepare();
    };
    auto runStep = [&](std::function<bool(const std::string&)> hook) {
        UserDb::setStatementHookForTesting(std::move(hook));
        step();
        UserDb::setStatementHookForTesting(nullptr);
    };

    restore();
    const std::string before = user->sqliteGetAllData();
    runStep([&](const std::string&) {
        ++out.statements;
        return true;
    });
    const std::string after = user->sqliteGetAllData();
    EXPECT_NE(after, before) << "the step wrote nothing";
    EXPECT_GT(out.statements, 0);

    for (int n = 1; n <= out.statements; ++n) {
        SCOPED_TRACE("statement " + std::to_string(n) + " of " + std::to_string(out.statements) + " refused");
        restore();
        int seen = 0;
        runStep([&](const std::string&) { return ++seen != n; });
        EXPECT_EQ(integrity(), "ok");
        const std::string cached = cachedStatusText();
        user->setUserStatus();
        EXPECT_EQ(cached, cachedStatusText()) << "the cached status differs from its row";
        const std::string state = user->sqliteGetAllData();
        if (state == before) {
            ++out.endedBefore;
        } else if (state == after) {
            ++out.endedAfter;
        } else {
            ADD_FAILURE() << "the database is neither as before the step nor as after it; from the first "
                             "difference with the after state:\n  found " << aroundDifference(state, after)
                          << "\n  after " << aroundDifference(after, state);
        }
    }
    UserDb::setStatementHookForTesting(nullptr);
    fs::remove(snapshot);
    return out;
}

}  // namespace testsupport
