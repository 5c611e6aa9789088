// Every fault point of a step: the step runs once to count the player-database statements it
// prepares, then once for each of them with that one refused. After every run the file must be
// whole (integrity check "ok"), the cached status equal to its row, and the database the one
// before the step or the one after it, never a mix.
#pragma once

#include <functional>
#include <string>

namespace testsupport {

struct FaultSweep {
    int statements = 0;  // what the step prepares when nothing fails
    int endedBefore = 0;  // faulted runs that left the database as before the step
    int endedAfter = 0;   // ... as after it (a refused read the step does without)
};

// prepare(): puts the step's screen and working state in place (before each call the sweep lets
// the last run's requests and posted work finish, puts the database file back, reads the cached
// status from it, puts a pinned clock back to the sweep's start and reseeds the random source). step(): the step,
// run to its end. Fails the running test at every fault point that breaks a rule, naming it.
FaultSweep sweepFaultPoints(const std::function<void()>& prepare, const std::function<void()>& step);

// The cached status members, as one line (for comparisons).
std::string cachedStatusText();

// Two ways a step's writes are not stored: a write refused (the statement hook; the status row's
// unless the step is told another), or the database's write lock held by a connection of the
// test's own (ReadLock), so that no commit of the game can write the file.
enum class SaveFault { RefusedStatusWrite, LockedFile };
inline constexpr SaveFault kSaveFaults[] = {SaveFault::RefusedStatusWrite, SaveFault::LockedFile};
const char* nameOf(SaveFault fault);
// Runs work() under the fault, which ends with it. A refused write refuses every statement whose
// SQL text begins with `refused`.
void withSaveFault(SaveFault fault, const std::function<void()>& work,
                   const std::string& refused = "UPDATE userInfo");
// Runs work() with every write of the settings key refused, as a full disk would refuse it.
void withSettingRefused(const std::string& key, const std::function<void()>& work);

}  // namespace testsupport
