// NodeGameMissionTop: the mission panel of the mission screen, four tabs (MissionKind 0 daily, 1
// weekly, 2 normal, 3 event), one content layer each. On entering it folds the counters
// (MissionCounters) and checks the daily, weekly and event missions; the normal list is checked and
// built on the first tab press of the visit, whichever tab is pressed.
//
// Checking one kind (missionCheck): each master row in file order gets "STATUS" from the first
// matching history row (0 when none), "CHECKED_STATUS" and "CURRENT_TASK_NUM" from its task code;
// a mission seen for the first time gets its history row (STATUS = CHECKED_STATUS; the inserts of
// one check in one batch, those of the entry's three checks in one) while its row keeps STATUS 0
// for this pass. The entry's reads run on one connection (EntryScope in the screen's entry). The daily all-clear row
// (main, sub and target 0) is kept, never listed. "ORDER" 1 ready, 2 not cleared, 3 received;
// every row not received (hidden ones too) clears the all-received flag; a row whose "OPEN_ID"
// mission is not received, or a received one with "CLEAR_INVISIBLE" 1, is not listed. A stable
// sort by ORDER. Kind 3 without an open period gives nothing and writes nothing.
//
// Daily all-clear state: 0, 1 once a daily reward was received in this visit, 2 once the bonus
// was paid (by the daily check that finds every daily mission received).
//
// Receiving: the button goes at once; the reward (three-argument addItemByType, no present and no
// currency-log row) and the history STATUS 3 in one batch (committed through
// Base::commitOrShowSaveFailed: a failure shows its notice, whose OK rebuilds the page, instead of
// the effect and pop-up); a 1.0 s touch-swallowing mask with "se_mission_clear" and the particle
// at the cell's centre; the reward pop-up (tag 99999993), whose OK reloads the history, checks the
// kind again and rebuilds its page (the bonus, "TYPE" 99, rebuilds nothing).
//
// Pages (one operation, setUpMissionList, with the differences of PageSpec): cells tagged
// 1000 + i in a layout tagged 0 in the scroll view tagged 0 on the content layer, the received
// mark 2000 + i in the cell; buttons are named "onReceive" and "onChallenge", the tabs "tab0" to
// "tab3" and the back button "onBack" for scripts.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "data/Record.h"
#include "data/user/UserDb.h"
#include "framework/BaseNode.h"
#include "scenes/mission/MissionCounters.h"

namespace engine {
class Layer;
class MenuItemImage;
class Sprite;
}  // namespace engine

class NodeGameMissionTop : public BaseNode {
public:
    static constexpr int kMaskTag = 99999994;
    static constexpr int kPopupTag = 99999993;
    static constexpr int kCellTag = 1000;
    static constexpr int kMarkTag = 2000;
    static constexpr int kAllClear = 99;

    static NodeGameMissionTop* createWithParent(Base* owner);
    // A data-only panel (mode other than 0): it never builds its interface; it counts the daily
    // missions ready to receive (initDailyMissionValues).
    static NodeGameMissionTop* createWithParent(Base* owner, int mode);
    static NodeGameMissionTop* create();

    bool init() override;
    void onEnter() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    // ---- rules ----
    void initValues();
    Record checkMissionClear(int kind, int main, int sub, int target) const;
    RecordList missionCheck(int kind);
    void dailyMissionCheck();
    void weeklyMissionCheck();
    void normalMissionCheck();
    void eventMissionCheck();
    void initDailyMissionValues();
    // The row state used for display and counting: "STATUS" 1 to 3, else 1 when cleared, else 0.
    static int rowState(const Record& row);

    // ---- screen ----
    void setUpUi();
    void setUpDailyMissionList();
    void setUpWeeklyMissionList();
    void setUpNormalMissionList();
    void setUpEventMissionList();
    void setUpMissionList(int kind);
    void onTabBtn(engine::Ref* sender);
    void onDailyReceive(engine::Ref* sender);
    void onWeeklyReceive(engine::Ref* sender);
    void onNormalReceive(engine::Ref* sender);
    void onEventReceive(engine::Ref* sender);
    void onDailyChallenge(engine::Ref* sender);
    void onWeeklyChallenge(engine::Ref* sender);
    void onNormalChallenge(engine::Ref* sender);
    void onEventChallenge(engine::Ref* sender);
    void onChallnge(Record row);
    void onReceive();
    void openMask();
    void showGainItemPop();
    void onBack(engine::Ref* sender);
    void onMenu(engine::Ref* sender);
    // After a receive whose writes were not stored: the history read again and the page rebuilt.
    void rebuildAfterSaveFailure();

    // ---- members ----
    int dailyReadyCount = 0;
    int mode = 0;
    RecordList missionHistory;
    std::array<RecordList, 4> lists;  // by MissionKind
    Record dailyAllClearRow;
    int dailyAllClearState = 0;
    Record openEventPeriod;
    int receiveKind = 0;
    int receiveIndex = 0;
    Record receiveRecord;
    std::array<engine::MenuItemImage*, 4> tabButtons{};
    engine::Sprite* tabFrame = nullptr;
    std::array<engine::Layer*, 4> contentLayers{};
    MissionCounters counters;
    bool normalListBuilt = false;

private:
    void receiveFrom(int kind, engine::Ref* sender);
    void challengeFrom(int kind, engine::Ref* sender);
    void checkKind(int kind);
    // Commits a check's first-seen history rows (through the owner's save-failure notice).
    void commitFirstSeen(userdb::Batch& batch);
    // While set (the entry's checks), the first-seen history rows go into this one batch.
    std::optional<userdb::Batch>* firstSeenBatch = nullptr;
    void onPopupOk(engine::Ref* sender);
    int eventId() const;
};
