// The player-database run of the title: at the end of the title's server check it decides whether
// the player starts afresh, builds or upgrades the schema step by step, and applies the one-off
// repairs. Step N (but step 1) is remembered as the stored bool "isInitDataBase" + N once it has
// succeeded, so a failed step is tried again at the next title pass and a done one never again.
// The repairs are remembered as "isAdjustUserData" + their number, set before they run.
//
// The run takes its step list: by default step 1 (DataUser::sqliteCreateTable) and the later
// steps of DataUser::schemaSteps(), each bound to the player data; tests wrap them.
#pragma once

#include <functional>
#include <string>
#include <vector>

class PlayerDatabaseRun {
public:
    struct Step {
        int number;
        std::function<bool(int now)> run;
    };
    // What the title does after the run.
    enum class Next {
        HandOver,  // a hand-over is under way: fetch the handed-over database
        Home,      // scene 0
        Tutorial,  // scene 3, then the title music again
    };

    static std::vector<Step> defaultSteps();

    explicit PlayerDatabaseRun(std::vector<Step> steps = defaultSteps());

    // The whole run at the time `now` (epoch seconds).
    Next run(int now);

    // Whether the player starts with a new database: the tutorial has not ended, or a hand-over
    // into this device is about to replace it.
    static bool startsAfresh();
    // The fresh path: the file deleted, the tokens emptied, the new player's steps (step 8
    // before step 1), the flags of the steps that a fresh database does not need and the repairs
    // marked done.
    void buildFresh(int now);
    // Every remembered step whose flag is false, in order; the album move right after step 8
    // succeeded in this pass.
    void upgradePass(int now);
    // The one-off repairs after the tutorial, each flag set before its repair.
    static void runRepairs();

    static std::string stepFlag(int number);

private:
    // Calls step N of the list (false when the list has none) and remembers it on success.
    bool callStep(int number, int now, bool remember);

    std::vector<Step> steps_;
};
