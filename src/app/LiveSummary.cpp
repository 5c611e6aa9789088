/*
 * Collects the last live's result and the player's record into one summary, prints it as a line
 * and checks the two against each other. The console commands drive it: markstatus stores the
 * record before the live, and summary later reads the result, writes the line and fails if
 * anything disagrees.
 */
#include "app/LiveSummary.h"

#include <memory>
#include <ostream>

#include "data/user/DataUser.h"
#include "platform/ScriptConsole.h"

using records::intOf;

LiveSummary LiveSummary::read(const Record& statusBefore) {
    DataUser* user = DataUser::getInstance();
    const Record& result = user->liveResult;
    LiveSummary s;
    s.musicId = user->selectedMusicId;
    s.difficulty = user->selectedDifficulty;
    s.score = intOf(result, "score");
    s.combo = intOf(result, "combo");
    // The order here must match the names in line(), since counts is indexed the same way in both.
    const char* const keys[5] = {"perfectCount", "greatCount", "goodCount", "badCount", "missCount"};
    for (int i = 0; i < 5; ++i) s.counts[i] = intOf(result, keys[i]);
    s.rank = intOf(result, "rank");
    s.coinsGained = intOf(result, "gainCoin");
    s.expGained = intOf(result, "gainExp");
    s.teamId = intOf(result, "teamId");
    s.teamName = records::textOf(result, "teamName");
    s.guestId = records::textOf(result, "guestId");
    s.guestName = records::textOf(result, "guestName");
    const Record now = user->userInfo_get();
    // Measured from the records, separately from the result's own gain: 500 coins before and 620
    // now give 120, which disagreements compares with gainCoin.
    s.coinChange = intOf(now, "USER_COIN") - intOf(statusBefore, "USER_COIN");
    s.expChange = intOf(now, "USER_RANK_EXP") - intOf(statusBefore, "USER_RANK_EXP");
    return s;
}

std::string LiveSummary::line() const {
    // Both must be zero: a live with notes but a score of 0 still gets its full line.
    if (notes() == 0 && score == 0) return "live: no result";
    static const char* const names[5] = {"perfect", "great", "good", "bad", "miss"};
    std::string out = "live music=" + std::to_string(musicId) + " difficulty=" + std::to_string(difficulty) +
                      " score=" + std::to_string(score) + " combo=" + std::to_string(combo);
    for (int i = 0; i < 5; ++i) out += std::string(" ") + names[i] + "=" + std::to_string(counts[i]);
    out += " rank=" + std::to_string(rank) + " coins=+" + std::to_string(coinsGained) + " exp=+" +
           std::to_string(expGained);
    out += " team=" + std::to_string(teamId) + " \"" + teamName + "\"";
    out += guestId.empty() ? std::string(" guest=none") : " guest=" + guestId + " \"" + guestName + "\"";
    return out;
}

std::string LiveSummary::disagreements() const {
    std::string out;
    auto add = [&out](const std::string& text) { out += (out.empty() ? "" : "; ") + text; };
    const Record song = DataUser::getInstance()->userMusic_get(musicId, difficulty);
    // The record keeps a best, so only a value below this live is reported: a score of 900 passes
    // against a HIGH_SCORE of 1000 but not against one of 800.
    if (intOf(song, "HIGH_SCORE") < score)
        add("the song record's HIGH_SCORE " + std::to_string(intOf(song, "HIGH_SCORE")) + " is below the score " +
            std::to_string(score));
    if (intOf(song, "MAX_COMBO") < combo)
        add("the song record's MAX_COMBO " + std::to_string(intOf(song, "MAX_COMBO")) + " is below the combo " +
            std::to_string(combo));
    if (coinChange != coinsGained)
        add("the coins changed by " + std::to_string(coinChange) + ", the live gained " + std::to_string(coinsGained));
    return out;
}

void LiveSummary::addCommands(engine::ScriptConsole& console) {
    // Shared by both commands, so the record outlives this method for as long as the console keeps
    // either of them. Without markstatus before the live, the changes are taken against an empty
    // record.
    auto statusBefore = std::make_shared<Record>();
    console.addCommand("markstatus", [statusBefore](std::istream&, std::ostream&) {
        *statusBefore = DataUser::getInstance()->userInfo_get();
        return true;
    });
    console.addCommand("summary", [statusBefore](std::istream&, std::ostream& out) {
        const LiveSummary summary = LiveSummary::read(*statusBefore);
        out << summary.line() << "\n";
        // The line is already printed, so a failed run still shows what was read.
        if (summary.notes() == 0) {
            out << "error: summary: no live was played\n";
            return false;
        }
        const std::string wrong = summary.disagreements();
        if (!wrong.empty()) out << "error: summary: " << wrong << "\n";
        return wrong.empty();
    });
}
