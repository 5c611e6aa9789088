// NodeGameCoopEventTop: the home panel of the coop event. The scene makes one for every completed
// status request, so a panel shows one snapshot of the room: its members, the teams' category
// scores, the player's battle and its rewards.
//
//   NodeGameCoopEventTop.cpp          loading, the battle's status machine, team rewards, buttons
//   NodeGameCoopEventTopBoards.cpp    the score boards, the count-up and the per-frame steps
//   NodeGameCoopEventTopLayout.cpp    widgets, tabs, category switch, countdowns, battle range
//   NodeGameCoopEventTopMembers.cpp   the member list, joiners and the own stamina stock
//
// The battle row ("STATUS" of userCoopEventBattleHistory) moves on a visit: none -> 1 entered,
// 1 -> 2 matched ("started"), 1 -> 4 cancelled ("finished" without a start: the panel is not
// built), 2 -> 3 decided ("finished": the team rewards are filed), and 3 -> 9 when this panel
// shows the team result. Team t of the room keeps its past scores in row t - 1 of
// DataUser::coopEventBattleScore (teams 1 and 2 only); -1.0 means none known.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "data/Record.h"
#include "framework/BaseNode.h"

namespace engine {
class Label;
class LayerColor;
class Layer;
class MenuItemImage;
class Sprite;
namespace ui {
class Layout;
class ScrollView;
}  // namespace ui
}  // namespace engine

class GameCoopEventTopScene;

// "STATUS" of a userCoopEventBattleHistory row.
enum CoopEventHistoryStatus {
    COOP_EVENT_HISTORY_STATUS_ENTRY = 1,
    COOP_EVENT_HISTORY_STATUS_MATCH = 2,
    COOP_EVENT_HISTORY_STATUS_RESULT = 3,
    COOP_EVENT_HISTORY_STATUS_CANCEL = 4,
    COOP_EVENT_HISTORY_STATUS_FINISH = 9,
};

// The steps of the per-frame machine (topTimerStep).
enum CoopEventTopTimer {
    COOP_EVENT_TOP_TIMER_IDLE = 0,
    COOP_EVENT_TOP_TIMER_START = 1,
    COOP_EVENT_TOP_TIMER_LOCK = 2,
    COOP_EVENT_TOP_TIMER_WAIT_MESSAGE = 3,
    COOP_EVENT_TOP_TIMER_MESSAGE_DONE = 4,
    COOP_EVENT_TOP_TIMER_COUNT_UP = 5,
    COOP_EVENT_TOP_TIMER_COUNTING = 6,
    COOP_EVENT_TOP_TIMER_P_REWARD = 7,
    COOP_EVENT_TOP_TIMER_P_REWARD_POP = 8,
    COOP_EVENT_TOP_TIMER_T_REWARD = 9,
    COOP_EVENT_TOP_TIMER_T_REWARD_POP = 10,
    COOP_EVENT_TOP_TIMER_UNLOCK = 11,
    COOP_EVENT_TOP_TIMER_DONE = 12,
};

class NodeGameCoopEventTop : public BaseNode {
public:
    // The repeating countdown action (matching and battle alike).
    static constexpr int countdownActionTag = 78777776;

    static NodeGameCoopEventTop* create();
    static NodeGameCoopEventTop* createWithParent(Base* scene);

    ~NodeGameCoopEventTop() override;
    void onEnter() override;
    void update(float dt) override;
    bool init() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;
    void eventParamFromView(const std::string& event, Record params) override;

    // ---- loading and the status machine (NodeGameCoopEventTop.cpp) ----
    void initValues();
    // 1 when the panel is to be built, 0 after a cancellation (or a save that failed).
    int checkStatus();
    // Entered and waiting for the match: "ENTRY" 1, "started" 0.
    bool checkEntryStatus() const;
    // The battle runs: "ENTRY" 1, "started" 1, "finished" 0.
    bool checkBattleStatus() const;
    // Members and scores may be shown: "ENTRY" 1 or 2, "started" 1.
    bool checkOpenStatus() const;
    void gotoGacha(engine::Ref* sender);
    void gotoLive(engine::Ref* sender);
    void onRule(engine::Ref* sender);
    void onEntry(engine::Ref* sender);
    void onChangeTeam(engine::Ref* sender);
    void onChangeCategory(engine::Ref* sender);
    void onStamina(engine::Ref* sender);
    void onFriendRequest(engine::Ref*) {}
    void onPrize(engine::Ref*) {}
    void removeFirebaseDatabaseListner();
    RecordList getRewradData() const { return gainRewardList; }

    // ---- boards and steps (NodeGameCoopEventTopBoards.cpp) ----
    void modCoopStatus();
    // The text of a value of a category: its "SUFFIX" text, the number, its "PREFIX" text.
    static std::string scoreText(const Record& category, double value);

    // ---- layout (NodeGameCoopEventTopLayout.cpp) ----
    void setUpUi();
    void setUpUiLater();
    void setListener();
    void modBgCursor();
    void onChangeCategoryFromMode(int category);
    void onChangeTeamFromMode(int teamId);
    void onShowAcList4Range(engine::Ref* sender);
    void modText(engine::Label* label, const std::string& firstText, const std::string& secondText,
                 const std::string& valueType, double start, double current, double to);
    void modBar(engine::Sprite* bar, double ratio);
    // The period text of a battle row: its start and its end ("BATTLE_TIME" minutes on), local.
    std::string battlePeriodText(const Record& battle) const;

    // ---- members (NodeGameCoopEventTopMembers.cpp) ----
    void setListData(bool unused);
    void setUpList();
    void modMyStock();

    // ---- members, in declaration order ----
    bool showResultStatus = false;
    bool resultJustDecided = false;
    int topTimerStep = COOP_EVENT_TOP_TIMER_IDLE;
    RecordList gainRewardList;
    RecordList memberListData;
    engine::ui::ScrollView* listScrollView = nullptr;
    engine::ui::Layout* listLayout = nullptr;
    engine::LayerColor* colorLayer = nullptr;
    engine::Layer* baseLayer = nullptr;
    engine::Sprite* bgSprite = nullptr;
    bool isBusy = false;
    int showTeamId = 1;
    std::vector<engine::MenuItemImage*> teamTabButtons;
    Record eventMasterData;
    Record coopEventMasterData;
    Record coopStaminaMasterData;
    Record userCoopEventHistoryData;
    bool isFirstVisit = false;
    RecordList roomMemberList;
    Record userCoopEventBattleHistoryData;
    RecordList finishedBattleList;
    RecordList pastBattleList;
    Record teamScoreData;
    int selfTeamId = 1;
    std::vector<engine::Sprite*> teamBoards;
    std::array<Record, 4> categoryMasterData;
    std::array<double, 4> categoryTotalScore{};
    std::array<engine::Sprite*, 4> categoryOnSprites{};
    std::array<engine::Sprite*, 4> categoryOpponentSprites{};
    int currentOpen = -1;
    int showCategory = 1;
    int previousCategory = 1;
    RecordList rankingRows;
    Record serverCoopEventStatusData;
    RecordList serverCoopEventUserDataList;
    engine::Label* countdownLabel = nullptr;
    int matchingDeadline = -1;
    int battleEndTime = -1;
    RecordList teamRewardList;
    std::array<bool, 4> categoryWon{};
    Record latestEntryData;
    int rangeIndex = -1;
    engine::Sprite* rangeFrame = nullptr;
    engine::Label* rangeLabel = nullptr;
    std::vector<engine::Label*> countUpLabels;
    RecordList countUpParams;
    std::vector<engine::Sprite*> barSprites;
    RecordList barParams;
    bool latestEntryIsCurrentRoom = false;
    bool hasLatestEntry = false;
    std::array<RecordList, 7> rankList;  // entries 1 to 6
    Record opponentWinData;
    bool opponentWinQualified = false;

    // The past score of team t in category c, -1.0 when none is known (and for teams past 2).
    static double pastScore(int team, int category);
    static void setPastScore(int team, int category, double score);
    static void clearPastScores();

private:
    GameCoopEventTopScene* scene() const;
    int teamCount() const;
    // A team's summed score of category c (0.0 for a team without its row).
    double teamScore(int team, int category) const;
    void sendToScene(const std::string& event);
    // Deciding the team rewards of the battle just over: false when they could not be stored.
    bool decideTeamRewards();
    void runStep();
    void announcePointRewards();
    void showTeamResult();
    void playTeamResult(int ownIndex);
    void placeMarks(engine::Node* board, const std::array<bool, 4>& won);
    void onMatchingTick();
    void onBattleTick();
    void addTeamTabs();
    void addCategoryButtons();
    void addRangeFrame();
    void onRangeChosen(int touchIndex);
    void onAddEntry(const Record& message);
    engine::MenuItemImage* addImageButton(engine::Node* parent, const std::string& picture, const engine::Vec2& at,
                                          int z, int tag, const std::string& name,
                                          void (NodeGameCoopEventTop::*handler)(engine::Ref*));
};
