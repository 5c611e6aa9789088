// LiveSongMissions: the song record of a finished live and its twelve song missions (score,
// combo and clears, grades C, B, A, S), interleaved in the order of the end of a live: the high
// score, the score missions, the best combo, the combo missions, the clear count with the score
// report, the clear missions; then the record and its daily, weekly and (while an event-mission
// period is open) event rows are written back.
#pragma once

#include <string>

#include "data/Record.h"

class LiveSongMissions {
public:
    // Mission states in the result record.
    static constexpr int kNotAchieved = 0;
    static constexpr int kAchievedBefore = 1;
    static constexpr int kAchievedNow = 2;

    struct Input {
        int musicId = 0;
        int difficulty = 1;
        float score = 0.0f;
        int maxCombo = 0;
        Record musicRecord;  // the live's song row ("MISSION", "REWARD")
    };
    struct Output {
        int previousHighScoreTotal = 0;
        bool postScorePending = false;
        Record scorePostRecord;
    };

    // The whole of the song-record step; writes the mission keys, "isHighScore" and "highScore"
    // into result and the mission rewards into DataUser::liveGainMissionRewards.
    void run(const Input& in, Record& result, Output& out);

    // One mission: the state from the value before the live, the value now and the threshold
    // (clears: achieved now only when before + 1 equals the threshold).
    static int scoreState(float before, float now, int threshold);
    static int clearState(int before, int threshold);
    // Whether the best combo counts as a full combo for the target (a target of 0 or less never).
    static bool countsFullCombo(int maxCombo, int target);

    // The records of the song read at the start (kept for the tests and the result).
    int previousHighScore = 0;
    int previousMaxCombo = 0;
    int previousClearCount = 0;

private:
    // Grades C, B, A, S of one measure; measure is "SCORE", "COMBO" or "PLAY".
    void missions(const char* measure, const char* resultKey, float before, float now, bool clears, Record& result);
    void grant(const std::string& measure, const std::string& grade, const std::string& title, Record& result,
               const std::string& resultKey);
    void periodRow(int type, const Input& in, int target);

    Record mission_;
    Record reward_;
};
