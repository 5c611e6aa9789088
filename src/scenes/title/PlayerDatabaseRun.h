// The player-database run of the title: at the end of the title's server check it decides whether
// the player starts afresh, builds or upgrades the schema step by step, and applies the one-off
// repairs. Step N (but step 1) is remembered as the stored bool "isInitDataBase" + N once it has
// succeeded, so a failed step is tried again at the next title pass and a done one never again.
// The repairs are remembered as "isAdjustUserData" + their number, set before they run.
//
// The settings store is never taken at its word against the player database: a database that
// holds a registered player (a USER_ID) is never deleted because the store says the tutorial has
// not ended, and a store that does not know (made anew at a first start, or in place of a damaged
// file) takes what a played profile holds from the database (adoptPlayedDatabase). The run reads
// the registration so that a failed read is told apart from "no player": on such a read it
// changes nothing and answers Next::Unusable.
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
        Unusable,  // the player database could not be read: nothing changed (the cause logged)
    };

    static std::vector<Step> defaultSteps();

    explicit PlayerDatabaseRun(std::vector<Step> steps = defaultSteps());

    // The whole run at the time `now` (epoch seconds).
    Next run(int now);

    // Whether the player starts with a new database: the tutorial has not ended and the database
    // holds no registered player, or a hand-over into this device is about to replace it. False
    // with readOk false when the answer needed the registration and it could not be read.
    static bool startsAfresh(bool& readOk);
    // The terms were agreed to: the tutorial has ended, or the player registered (the database
    // holds a USER_ID, or the credential store the account's keys); the title asks only a new
    // player. A registration that cannot be read counts as agreed (the title's check shows the
    // notice first).
    static bool termsAgreed();
    // A settings store that does not know whether the tutorial has ended ("isTutorialEnd" not
    // stored) over a database that holds a registered player: the store takes the tutorial's end
    // and the marks a played database has (every schema step after step 1 done, the one-off
    // repairs and the song-record migration not due, the tutorial's reports sent), all stored
    // together, and the player data's mirror follows. True when nothing was due or it is stored;
    // false when the registration could not be read or the marks were not stored (one log line,
    // the cause in `cause`).
    static bool adoptPlayedDatabase(std::string& cause);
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
