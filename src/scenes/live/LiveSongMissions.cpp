/*
 * Updates a song's saved record after a live and pays out the missions the live completed. run()
 * first copies the old high score, combo and clear count, because each mission is judged by
 * comparing the value before the live with the value now. missions() writes a state per grade and
 * calls grant() for those achieved now, which adds the item and queues a row for display. The
 * changed record is saved only near the end, followed by the period rows, which keep bests and
 * counts of their own.
 */
#include "scenes/live/LiveSongMissions.h"

#include <cstdio>

#include "data/master/DataMaster.h"
#include "data/master/MasterQuery.h"
#include "data/user/DataUser.h"

using masterquery::intOf;

namespace {
const char* const kGrades[4] = {"C", "B", "A", "S"};
}

// The old value is tested first, so a reward is paid once: with a threshold of 1000, going from
// 800 to 1200 is achieved now, while 1200 to 1500 is achieved before. A threshold of 0 also counts
// as achieved before and pays nothing.
int LiveSongMissions::scoreState(float before, float now, int threshold) {
    if (before >= float(threshold)) return kAchievedBefore;
    return now >= float(threshold) ? kAchievedNow : kNotAchieved;
}

// A live adds exactly one clear, so with a threshold of 10 only a count of 9 before the live gives
// achieved now.
int LiveSongMissions::clearState(int before, int threshold) {
    if (before >= threshold) return kAchievedBefore;
    return before + 1 == threshold ? kAchievedNow : kNotAchieved;
}

bool LiveSongMissions::countsFullCombo(int maxCombo, int target) { return target > 0 && maxCombo >= target; }

void LiveSongMissions::grant(const std::string& measure, const std::string& grade, const std::string& title,
                             Record& result, const std::string& resultKey) {
    DataUser* user = DataUser::getInstance();
    // Builds column names such as REWARD_SCORE_S_ITEMID, so the measure and grade texts must match
    // the master columns.
    const std::string prefix = "REWARD_" + measure + "_" + grade;
    const int itemId = intOf(reward_, prefix + "_ITEMID");
    const int count = intOf(reward_, prefix + "_ITEMNUM");
    if (itemId == 2) {
        char eventId[16];
        std::snprintf(eventId, sizeof eventId, "%d", intOf(reward_, "ID"));
        user->userCandyLog_push("LIVE_REWARD", eventId, 0, count);
    }
    user->addItem(itemId, count);
    result[resultKey] = kAchievedNow;
    Record row;
    row["itemId"] = itemId;
    row["itemCount"] = count;
    row["title"] = title;
    user->liveGainMissionRewards.push_back(row);
}

void LiveSongMissions::missions(const char* measure, const char* resultKey, float before, float now, bool clears,
                                Record& result) {
    // One live can pass several grades at once; each is granted separately, from C up to S.
    for (const char* grade : kGrades) {
        const int threshold = intOf(mission_, std::string("MISSION_") + measure + "_" + grade);
        const std::string key = std::string(resultKey) + grade;
        // For clears the now argument is ignored, as clearState works it out from before.
        const int state = clears ? clearState(int(before), threshold) : scoreState(before, now, threshold);
        result[key] = state;
        if (state != kAchievedNow) continue;
        std::string title;
        if (clears) {
            char text[48];
            std::snprintf(text, sizeof text, "CLEAR%d回報酬", threshold);
            title = text;
        } else {
            title = std::string(measure) + " " + grade + "報酬";
        }
        grant(measure, grade, title, result, key);
    }
}

void LiveSongMissions::periodRow(int type, const Input& in, int target) {
    DataUser* user = DataUser::getInstance();
    // Bests are compared with this period's own row, so a score below the all-time high can still
    // raise the period's high score.
    Record row = user->userMusic_get_by_type(in.musicId, in.difficulty, type);
    if (in.score > float(intOf(row, "HIGH_SCORE"))) row["HIGH_SCORE"] = int(in.score);
    if (in.maxCombo > intOf(row, "MAX_COMBO")) row["MAX_COMBO"] = in.maxCombo;
    if (countsFullCombo(in.maxCombo, target)) row["FULL_COMBO_COUNT"] = intOf(row, "FULL_COMBO_COUNT") + 1;
    // CELAR_COUNT is the key's spelling wherever the count is read or written here; changing it in
    // one place would split the counter.
    row["CELAR_COUNT"] = intOf(row, "CELAR_COUNT") + 1;
    user->userMusic_update_by_type(row, type);
}

void LiveSongMissions::run(const Input& in, Record& result, Output& out) {
    DataUser* user = DataUser::getInstance();
    DataMaster* master = DataMaster::getInstance();
    // 1-2. the master rows and the song record before the live
    mission_ = master->getMissionData(intOf(in.musicRecord, "MISSION"));
    reward_ = master->getRewardData(intOf(in.musicRecord, "REWARD"));
    Record record = user->userMusic_get(in.musicId, in.difficulty);
    // These three must be taken before the record is changed below. LiveSettlement also reads
    // previousHighScore after run() returns.
    previousHighScore = intOf(record, "HIGH_SCORE");
    previousMaxCombo = intOf(record, "MAX_COMBO");
    previousClearCount = intOf(record, "CELAR_COUNT");
    // 3. every difficulty's high score before the live
    out.previousHighScoreTotal = 0;
    for (const Record& row : user->userMusic_getIgnoreDifficulty(in.musicId))
        out.previousHighScoreTotal += intOf(row, "HIGH_SCORE");
    // 4. the full-combo count follows the best combo
    char targetKey[32];
    std::snprintf(targetKey, sizeof targetKey, "FULL_COMBO_%d", in.difficulty);
    const int target = intOf(master->getMusic(in.musicId), targetKey);
    if (countsFullCombo(in.maxCombo, target)) record["FULL_COMBO_COUNT"] = intOf(record, "FULL_COMBO_COUNT") + 1;
    // 5. the mission keys and rewards of this live
    for (const char* measure : {"liveMissionScore", "liveMissionCombo", "liveMissionPlay"})
        for (const char* grade : kGrades) result[std::string(measure) + grade] = kNotAchieved;
    // Must come before the first missions() call, since grant() only appends.
    user->liveGainMissionRewards.clear();
    // 6. high score (an equal score is no new high score)
    const bool highScore = in.score > float(previousHighScore);
    if (highScore) record["HIGH_SCORE"] = int(in.score);
    result["isHighScore"] = highScore;
    // This is the best before the live, even when the live has just beaten it.
    result["highScore"] = previousHighScore;
    // 7. score missions
    missions("SCORE", "liveMissionScore", float(previousHighScore), in.score, false, result);
    // 8. best combo, then the combo missions
    if (in.maxCombo > previousMaxCombo) record["MAX_COMBO"] = in.maxCombo;
    missions("COMBO", "liveMissionCombo", float(previousMaxCombo), float(in.maxCombo), false, result);
    // 9. clear count
    record["CELAR_COUNT"] = previousClearCount + 1;
    // 10. the score report
    out.postScorePending = true;
    Record post;
    post["EVENT_ID"] = std::string("0");
    post["MUSIC_ID"] = in.musicId;
    post["DIFFICULTY"] = in.difficulty;
    // Read from the updated record, so the report carries the new best and the raised clear count.
    post["HIGHSCORE"] = intOf(record, "HIGH_SCORE");
    post["CLEAR_COUNT"] = intOf(record, "CELAR_COUNT");
    // FIRST is 1 only when the song had no score on any difficulty and this live scored at least
    // 1.
    post["FIRST"] = (out.previousHighScoreTotal < 1 && in.score >= 1.0f) ? 1 : 0;
    out.scorePostRecord = post;
    // 11. clear missions
    missions("PLAY", "liveMissionPlay", float(previousClearCount), float(previousClearCount + 1), true, result);
    // 12. the song record
    user->userMusic_update(record);
    // 13-14. the period rows
    periodRow(1, in, target);
    periodRow(2, in, target);
    if (!master->getOpenEventMissionData().empty()) periodRow(3, in, target);
}
