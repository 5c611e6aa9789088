// The mission panel's rules: checking a kind, the first-seen history rows, the order and the
// daily all-clear bonus.
#include <algorithm>
#include <optional>
#include <unordered_map>

#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "framework/Base.h"
#include "platform/Clock.h"
#include "scenes/mission/NodeGameMissionTop.h"

using records::intOf;

namespace {

// The history rows of one kind and event by "MISSION_ID", each the first row of its mission in
// the history's order (the one a check reads). Built once per check.
class HistoryIndex {
public:
    // emplace() leaves an existing key alone, so of two rows for one mission the earlier in
    // history wins. The index stores addresses, not copies: history must outlive it and must not
    // grow or be reassigned while it is in use.
    HistoryIndex(const RecordList& history, int kind, int eventId) {
        rows_.reserve(history.size());
        for (const Record& row : history) {
            if (intOf(row, "TYPE") == kind && intOf(row, "EVENT_ID") == eventId)
                rows_.emplace(intOf(row, "MISSION_ID"), &row);
        }
    }
    // The mission's row, or null when it has none.
    const Record* find(int missionId) const {
        const auto it = rows_.find(missionId);
        return it == rows_.end() ? nullptr : it->second;
    }

private:
    std::unordered_map<int, const Record*> rows_;
};

// The daily row that stands for finishing the others is told apart by having no task of its own:
// all three task columns are 0. missionCheck() keeps it out of the list and uses it for the bonus.
bool isAllClearRow(const Record& row) {
    return intOf(row, "TASK_ID_MAIN") == 0 && intOf(row, "TASK_ID_SUB") == 0 && intOf(row, "TASK_NUM") == 0;
}

}  // namespace

void NodeGameMissionTop::initValues() {
    counters.fold();
    openEventPeriod = DataMaster::getInstance()->getOpenEventMissionData();
    missionHistory = DataUser::getInstance()->userMissionHistory_get();
}

// A stored STATUS of 1 to 3 wins; otherwise the fresh check decides. STATUS 0 with CHECKED_STATUS
// 1 gives 1, so a mission finished since its history row was written already counts as ready.
int NodeGameMissionTop::rowState(const Record& row) {
    const int status = intOf(row, "STATUS");
    if (status >= 1 && status <= 3) return status;
    return intOf(row, "CHECKED_STATUS") == 1 ? 1 : 0;
}

Record NodeGameMissionTop::checkMissionClear(int kind, int main, int sub, int target) const {
    const int current = counters.counter(kind, main, sub);
    Record result;
    // Reaching the target exactly is enough: with target 10, a counter of 10 gives 1 and a counter
    // of 9 gives 0.
    result["CHECKED_STATUS"] = current >= target ? 1 : 0;
    result["CURRENT_TASK_NUM"] = current;
    return result;
}

int NodeGameMissionTop::eventId() const { return intOf(openEventPeriod, "ID"); }

RecordList NodeGameMissionTop::missionCheck(int kind) {
    DataMaster* master = DataMaster::getInstance();
    DataUser* user = DataUser::getInstance();
    RecordList rows;
    int event = 0;
    switch (kind) {
        case 0: rows = master->getDailyMissionData(); break;
        case 1: rows = master->getWeeklyMissionData(); break;
        case 2: rows = master->getNormalMissionData(); break;
        case 3:
            if (openEventPeriod.empty()) return RecordList();
            event = eventId();
            rows = master->getEventMissionData(event);
            break;
        default: return RecordList();
    }

    RecordList result;
    bool allReceived = true;
    {
        // The history rows of the missions seen for the first time, in one batch taken at the
        // first of them (the entry's, when it holds one): a check that inserts nothing takes no
        // write transaction.
        std::optional<userdb::Batch> own;
        // When firstSeenBatch is set, the batch is put into the optional it points to and stays
        // open for that holder to commit. own then stays empty, and the commit after the loop is
        // skipped.
        std::optional<userdb::Batch>& inserts = firstSeenBatch ? *firstSeenBatch : own;
        const std::string now = std::to_string(static_cast<long long>(engine::Clock::now()));
        // The index holds for the whole loop: the first-seen rows go to the database, not into
        // missionHistory.
        const HistoryIndex seen(missionHistory, kind, event);
        for (Record& row : rows) {
            const int id = intOf(row, "ID");
            const Record* history = seen.find(id);
            const int status = history ? intOf(*history, "STATUS") : 0;
            const Record checked =
                checkMissionClear(kind, intOf(row, "TASK_ID_MAIN"), intOf(row, "TASK_ID_SUB"), intOf(row, "TASK_NUM"));
            row["STATUS"] = status;
            row["CHECKED_STATUS"] = intOf(checked, "CHECKED_STATUS");
            row["CURRENT_TASK_NUM"] = intOf(checked, "CURRENT_TASK_NUM");
            if (!history) {
                Record first;
                first["TYPE"] = std::to_string(kind);
                first["EVENT_ID"] = std::to_string(event);
                first["MISSION_ID"] = std::to_string(id);
                // The stored row starts at the checked result, 0 or 1, while the listed row keeps
                // STATUS 0 for this pass; rowState() reads CHECKED_STATUS to bridge the two.
                first["STATUS"] = std::to_string(intOf(checked, "CHECKED_STATUS"));
                first["SYSTEM_FIRST_TIME"] = now;
                first["SYSTEM_ACCESS_TIME"] = now;
                if (!inserts) inserts.emplace();
                user->userMissionHistory_insert(first);
            }
            // This comes after the history insert, so the all-clear row gets its first-seen row
            // too, but before allReceived is touched: its own state must not hold back the bonus
            // it stands for.
            if (kind == 0 && isAllClearRow(row)) {
                dailyAllClearRow = row;
                continue;
            }
            // Ready missions sort first, open ones next, received ones last: STATUS 0 with
            // CHECKED_STATUS 1 gives 1, STATUS 0 with 0 gives 2, STATUS 3 gives 3.
            const int order = status == 3 ? 3 : (status == 1 || status == 2 || intOf(row, "CHECKED_STATUS") == 1) ? 1 : 2;
            row["ORDER"] = order;
            // Decided before the two filters below, so a mission still locked behind another one
            // also keeps the bonus back.
            if (status != 3) allReceived = false;
            const int openId = intOf(row, "OPEN_ID");
            if (openId != 0) {
                // The opener is looked up among rows of the same kind and event, as they stood
                // before this check. Having reached its target is not enough; it must be received.
                const Record* opener = seen.find(openId);
                if (!opener || intOf(*opener, "STATUS") != 3) continue;
            }
            if (status == 3 && intOf(row, "CLEAR_INVISIBLE") == 1) continue;
            result.push_back(row);
        }
        // A history row that was not stored is simply inserted again on the next check.
        if (own) commitFirstSeen(*own);
    }
    // Stability matters: missions with the same ORDER keep the master's sequence.
    std::stable_sort(result.begin(), result.end(),
                     [](const Record& a, const Record& b) { return intOf(a, "ORDER") < intOf(b, "ORDER"); });

    if (kind == 0 && allReceived && dailyAllClearState == 1 && !dailyAllClearRow.empty()) {
        dailyAllClearState = 2;
        // Opened before addItemByType() so that the item's write belongs to the commit below;
        // receiveRecord and the pop-up follow only a commit that succeeded.
        userdb::Batch grant;
        user->addItemByType(intOf(dailyAllClearRow, "ITEM_TYPE"), intOf(dailyAllClearRow, "ITEM_ID"),
                            intOf(dailyAllClearRow, "ITEM_NUM"));
        const bool stored = ownerBase ? ownerBase->commitOrShowSaveFailed(grant, "daily all-clear bonus") : grant.commit();
        if (stored) {
            receiveRecord = dailyAllClearRow;
            receiveRecord["TYPE"] = kAllClear;
            receiveRecord["EVENT_ID"] = 0;
            if (mode == 0) showGainItemPop();
        }
    }
    return result;
}

void NodeGameMissionTop::commitFirstSeen(userdb::Batch& batch) {
    if (ownerBase)
        ownerBase->commitOrShowSaveFailed(batch, "mission history");
    else
        batch.commit();
}

void NodeGameMissionTop::dailyMissionCheck() { lists[0] = missionCheck(0); }
void NodeGameMissionTop::weeklyMissionCheck() { lists[1] = missionCheck(1); }
void NodeGameMissionTop::normalMissionCheck() { lists[2] = missionCheck(2); }
void NodeGameMissionTop::eventMissionCheck() { lists[3] = missionCheck(3); }

void NodeGameMissionTop::checkKind(int kind) {
    switch (kind) {
        case 0: dailyMissionCheck(); break;
        case 1: weeklyMissionCheck(); break;
        case 2: normalMissionCheck(); break;
        case 3: eventMissionCheck(); break;
        default: break;
    }
}

void NodeGameMissionTop::initDailyMissionValues() {
    // The check compares against missionHistory, not the database, so this snapshot is renewed
    // first, whatever the mode.
    missionHistory = DataUser::getInstance()->userMissionHistory_get();
    if (mode != 1) return;
    counters.foldDailySongs();
    dailyMissionCheck();
    dailyReadyCount = 0;
    for (const Record& row : lists[0]) {
        const int state = rowState(row);
        if (state == 1 || state == 2) ++dailyReadyCount;
    }
}
