/*
 * Prepares the coop event's top panel and answers its buttons. On entering, initValues gathers
 * server, master and user data into members, checkStatus moves the stored battle row along and may
 * decide team rewards, and then the UI and timer start. Those steps depend on that order, because
 * each reads members filled by the one before. Button handlers share isBusy as a lock and either
 * act directly or pass a named event to the owner; the owner's events come back through
 * eventFromView and eventParamFromView.
 */
#include "scenes/coop/NodeGameCoopEventTop.h"

#include <cstdio>

#include "framework/Base.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scene.h"

#include "app/AppData.h"
#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "net/DataServer.h"
#include "platform/Clock.h"
#include "scenes/coop/CoopEventWindow.h"
#include "scenes/coop/GameCoopEventTopScene.h"

using namespace engine;
using records::intOf;
using records::textOf;

namespace {

double doubleOf(const Record& row, const std::string& key) { return records::cell(row, key).asDouble(); }
int now() { return static_cast<int>(Clock::now()); }
// This key is shared by memberRow, the team sums and teamScore, so its format must stay the same
// for all three: category 2 is "RESULT_2" everywhere.
std::string resultKey(int category) { return "RESULT_" + std::to_string(category); }
std::string teamKey(int team) { return "TEAM_" + std::to_string(team); }

// A room member as the panel keeps it, from a user row of the status reply.
Record memberRow(const Record& user, const std::string& ownId) {
    Record row;
    row["TEAM_ID"] = intOf(user, "team_id");
    // Ids are compared as text. The row marked 1 is the one initValues uses to find the player's
    // own team.
    row["SELF"] = textOf(user, "userid") == ownId ? 1 : 0;
    for (int c = 1; c <= 3; ++c) row[resultKey(c)] = doubleOf(user, "category_score_" + std::to_string(c));
    row["userid"] = textOf(user, "userid");
    row["username"] = textOf(user, "username");
    for (const char* key : {"userinfoid", "userrank", "stamina", "stock", "lcharaid", "lcharalv", "lcharastatus",
                            "plateid", "p_eventid", "p_girlid", "p_ranknum", "p_plateid"})
        row[key] = intOf(user, key);
    row["lcharatotal"] = intOf(user, "lcharavocal") + intOf(user, "lcharaperform") + intOf(user, "lcharavisual");
    return row;
}

}  // namespace

NodeGameCoopEventTop* NodeGameCoopEventTop::create() { return createWithInit<NodeGameCoopEventTop>(); }

NodeGameCoopEventTop* NodeGameCoopEventTop::createWithParent(Base* scene) {
    return BaseNode::createFor<NodeGameCoopEventTop>(scene);
}

NodeGameCoopEventTop::~NodeGameCoopEventTop() = default;

bool NodeGameCoopEventTop::init() {
    if (!BaseNode::init()) return false;
    setName("NodeGameCoopEventTop");
    return true;
}

// Gives null when there is no owner or the owner is another kind of scene, so a caller must test
// the result.
GameCoopEventTopScene* NodeGameCoopEventTop::scene() const { return dynamic_cast<GameCoopEventTopScene*>(ownerBase); }

void NodeGameCoopEventTop::sendToScene(const std::string& event) {
    // Without an owner the event is dropped silently.
    if (ownerBase) ownerBase->eventFromView(event, nullptr);
}

int NodeGameCoopEventTop::teamCount() const { return intOf(coopEventMasterData, "TEAM"); }

double NodeGameCoopEventTop::teamScore(int team, int category) const {
    // A team with no entry, an entry that is not a map and a category without a key all read as 0,
    // so a comparison can ask for any team number without checking first.
    const RecordValue* scores = teamScoreData.get(teamKey(team));
    if (!scores || scores->getType() != RecordValue::Type::MAP) return 0.0;
    const ValueMap& map = scores->asValueMap();
    auto it = map.find(resultKey(category));
    return it == map.end() ? 0.0 : it->second.asDouble();
}

// ===================================================================================== past scores

double NodeGameCoopEventTop::pastScore(int team, int category) {
    // The -1 stands for "no past score" and is also what clearPastScores writes, so a real score
    // of 0 stays distinct from none. Numbers count from 1 and the array from 0: team 2, category 3
    // is read at [1][2].
    if (team < 1 || team > 2 || category < 1 || category > 3) return -1.0;
    return DataUser::getInstance()->coopEventBattleScore[team - 1][category - 1];
}

void NodeGameCoopEventTop::setPastScore(int team, int category, double score) {
    // Only teams 1 and 2 have a row: any other team has no past score and is never written.
    if (team < 1 || team > 2 || category < 1 || category > 3) return;
    DataUser::getInstance()->coopEventBattleScore[team - 1][category - 1] = score;
}

void NodeGameCoopEventTop::clearPastScores() {
    for (int team = 1; team <= 2; ++team)
        for (int category = 1; category <= 3; ++category) setPastScore(team, category, -1.0);
}

// ===================================================================================== entering

void NodeGameCoopEventTop::onEnter() {
    BaseNode::onEnter();
    // The panel can be entered again after another scene covered it; a second run would reset the
    // timer and build the UI twice.
    if (topTimerStep != COOP_EVENT_TOP_TIMER_IDLE || bgSprite) return;  // entered before
    getSize();
    initValues();
    // Any value but 1 stops here with no UI and the timer still idle. The guard above looks at
    // just those two things, so a later entry can go through the whole sequence again.
    if (checkStatus() != 1) return;
    setUpUi();
    setUpUiLater();
    setListener();
    topTimerStep = COOP_EVENT_TOP_TIMER_START;
    scheduleUpdate();
}

void NodeGameCoopEventTop::initValues() {
    // The reset comes before any data is read, so a repeated attempt starts without labels, bars
    // or wins left from the previous one.
    topTimerStep = COOP_EVENT_TOP_TIMER_IDLE;
    isFirstVisit = showResultStatus = resultJustDecided = false;
    categoryWon.fill(false);
    countUpLabels.clear();
    countUpParams.clear();
    barSprites.clear();
    barParams.clear();
    opponentWinData.clear();
    opponentWinQualified = false;
    matchingDeadline = battleEndTime = -1;

    DataServer* server = DataServer::getInstance();
    DataMaster* master = DataMaster::getInstance();
    DataUser* user = DataUser::getInstance();
    serverCoopEventStatusData = server->getCoopEventStatusData();
    serverCoopEventUserDataList = server->getCoopEventUserDataList();
    showCategory = previousCategory = 1;

    eventMasterData = master->getEvent(user->liveEventId);
    coopEventMasterData = master->getCoopEventData(user->liveEventDetailId);
    for (int c = 1; c <= 3; ++c)
        categoryMasterData[c] = master->getCoopCategory(intOf(coopEventMasterData, "CATEGORY_" + std::to_string(c)));
    coopStaminaMasterData = master->getCoopStamina(1);

    const std::string ownId = textOf(user->userInfo_get(), "USER_ID");
    roomMemberList.clear();
    for (const Record& row : serverCoopEventUserDataList) roomMemberList.push_back(memberRow(row, ownId));

    // Team sums for the teams of the room; a member of a team outside 1 to TEAM counts in the
    // category totals only.
    const int teams = teamCount();
    // Slot 0 is unused in both dimensions, so team and category numbers index directly: TEAM 2
    // gives three rows, of which 1 and 2 are summed. The max keeps a negative TEAM from becoming a
    // huge size.
    std::vector<std::array<double, 4>> sums(static_cast<size_t>(std::max(teams, 0) + 1), std::array<double, 4>{});
    // Team 1 remains the own team when no member row carries SELF.
    selfTeamId = 1;
    teamScoreData.clear();
    categoryTotalScore.fill(0.0);
    for (const Record& member : roomMemberList) {
        const int team = intOf(member, "TEAM_ID");
        if (intOf(member, "SELF") == 1) selfTeamId = team;
        for (int c = 1; c <= 3; ++c) {
            const double score = doubleOf(member, resultKey(c));
            categoryTotalScore[c] += score;
            if (team >= 1 && team <= teams) sums[static_cast<size_t>(team)][c] += score;
        }
    }
    for (int t = 1; t <= teams; ++t) {
        Record scores;
        for (int c = 1; c <= 3; ++c) scores[resultKey(c)] = sums[static_cast<size_t>(t)][c];
        // Teams without members get a map of zeros too, since the loop runs over TEAM and not over
        // the members.
        teamScoreData[teamKey(t)] = scores.toValueMap();
    }
    // The panel starts on the player's own team; this must follow the member loop, which settles
    // selfTeamId.
    showTeamId = selfTeamId;

    // The period phase: the event's end and the entry's end count to second 59 of their minute.
    const time_t start = DataMaster::getPeriodTime(eventMasterData, "START_", 0);
    const time_t end = DataMaster::getPeriodTime(eventMasterData, "END_", 59);
    const time_t entryEnd = DataMaster::getPeriodTime(coopEventMasterData, "ENTRY_END_", 59);
    const time_t t = Clock::now();
    // The tests run in order: -1 after the end, 9 before the start, 1 once entry has closed, else
    // 0. With entry ending at 12:00 and the event at 14:00, 12:00:59 still gives 0, 12:01:00 gives
    // 1 and 14:01:00 gives -1. checkStatus works on the battle row for 0 and 1 alone.
    currentOpen = t > end ? -1 : t < start ? 9 : t > entryEnd ? 1 : 0;

    // The Opp lists sit three slots after their counterparts: list 2 is at 2 and its Opp list at
    // 5. Slot 0 is not filled.
    rankList[1] = server->getCoopEventUserRank1List();
    rankList[2] = server->getCoopEventUserRank2List();
    rankList[3] = server->getCoopEventUserRank3List();
    rankList[4] = server->getCoopEventUserOppRank1List();
    rankList[5] = server->getCoopEventUserOppRank2List();
    rankList[6] = server->getCoopEventUserOppRank3List();

    latestEntryData = user->userCoopEventBattleHistory_getLatestEntry(user->liveEventDetailId);
    hasLatestEntry = !latestEntryData.empty();
    // Room ids are compared only when an entry exists, so an absent entry cannot match a status
    // without a room.
    latestEntryIsCurrentRoom =
        hasLatestEntry && intOf(latestEntryData, "COOPROOM_ID") == intOf(serverCoopEventStatusData, "cooproom_id");
}

bool NodeGameCoopEventTop::checkEntryStatus() const {
    // The three checks below read the same status row. With ENTRY 1, started 0 is entry; started 1
    // with finished 0 is battle and open; started 1 with finished 1 is open but no longer battle.
    return intOf(serverCoopEventStatusData, "ENTRY") == 1 && intOf(serverCoopEventStatusData, "started") == 0;
}

bool NodeGameCoopEventTop::checkBattleStatus() const {
    return intOf(serverCoopEventStatusData, "ENTRY") == 1 && intOf(serverCoopEventStatusData, "started") == 1 &&
           intOf(serverCoopEventStatusData, "finished") == 0;
}

bool NodeGameCoopEventTop::checkOpenStatus() const {
    // Unlike the battle check, this one also accepts ENTRY 2 and does not look at finished.
    const int entry = intOf(serverCoopEventStatusData, "ENTRY");
    return (entry == 1 || entry == 2) && intOf(serverCoopEventStatusData, "started") == 1;
}

// ===================================================================================== status machine

int NodeGameCoopEventTop::checkStatus() {
    // Returns 1 when the panel may be built and 0 when onEnter must stop, either because the row
    // could not be stored or because the battle was cancelled.
    DataUser* user = DataUser::getInstance();
    const int eventId = user->liveEventDetailId;
    const Record& status = serverCoopEventStatusData;
    const int room = intOf(status, "cooproom_id");
    const int startdate = intOf(status, "startdate");
    userCoopEventBattleHistoryData.clear();
    finishedBattleList = user->userCoopEventBattleHistory_getFinish(eventId, 10);
    pastBattleList = finishedBattleList;
    const int entry = intOf(status, "ENTRY");
    // Outside the event period, or without an entry, no battle row is created or moved. The result
    // view then depends only on whether finished battles exist.
    if ((currentOpen != 0 && currentOpen != 1) || (entry != 1 && entry != 2)) {
        showResultStatus = !finishedBattleList.empty();
        return 1;
    }

    bool cancelled = false;
    {
        // A new row and its moves are stored together.
        userdb::Batch batch;
        Record row = coopevent::battleRowOrInsert(eventId, room, 0);
        // Both moves name ENTRY as the status they start from, so their order matters: a battle
        // that has started is taken to MATCH first, which leaves CANCEL for one that finished
        // without ever starting.
        if (intOf(status, "started") == 1)
            coopevent::moveBattleRow(row, COOP_EVENT_HISTORY_STATUS_ENTRY, COOP_EVENT_HISTORY_STATUS_MATCH, startdate);
        if (intOf(status, "finished") == 1)
            cancelled = coopevent::moveBattleRow(row, COOP_EVENT_HISTORY_STATUS_ENTRY,
                                                 COOP_EVENT_HISTORY_STATUS_CANCEL, startdate);
        // On failure the member row stays empty, as it was cleared above, so nothing later can act
        // on a status that was not stored. Without an owner the batch is committed directly and no
        // message is shown.
        if (ownerBase ? !ownerBase->commitOrShowSaveFailed(batch, "coop battle status", "onTop") : !batch.commit())
            return 0;
        userCoopEventBattleHistoryData = row;
    }
    // The scene hears of the cancellation after the commit, so it reacts to a status that is
    // already stored.
    if (cancelled) {
        sendToScene("onGetCoopEventStatusCancel");
        return 0;
    }
    // A row already at RESULT or FINISH does not come in here, which keeps a later visit from
    // deciding the same battle again. decideTeamRewards reads the member row, so that row must be
    // assigned before this point.
    if (intOf(userCoopEventBattleHistoryData, "STATUS") == COOP_EVENT_HISTORY_STATUS_MATCH &&
        intOf(status, "finished") == 1) {
        // The row moves to 3 only together with the rewards it decides; when they cannot be
        // stored it stays at 2 and the next visit decides again.
        if (decideTeamRewards()) resultJustDecided = true;
    }
    // The latest entry goes to the front of pastBattleList only; finishedBattleList keeps just the
    // finished battles.
    if (!latestEntryData.empty()) pastBattleList.insert(pastBattleList.begin(), latestEntryData);
    // Read after the reward step, because a successful decision has changed the member row from
    // MATCH to RESULT. Read earlier, it would hide the result on the very visit that decided it.
    const int rowStatus = intOf(userCoopEventBattleHistoryData, "STATUS");
    showResultStatus = (rowStatus == COOP_EVENT_HISTORY_STATUS_RESULT || rowStatus == COOP_EVENT_HISTORY_STATUS_FINISH) &&
                       intOf(status, "finished") == 1;
    // Once the current room's battle is at FINISH, its past scores no longer serve as a starting
    // point and go back to -1.
    if (latestEntryIsCurrentRoom && rowStatus == COOP_EVENT_HISTORY_STATUS_FINISH) clearPastScores();
    return 1;
}

bool NodeGameCoopEventTop::decideTeamRewards() {
    // Works out the won categories, then stores presents, reward row and status move as one batch.
    // Returns true only when all of that is stored; otherwise the member row stays at MATCH.
    DataUser* user = DataUser::getInstance();
    const int eventId = user->liveEventDetailId;
    const int room = intOf(serverCoopEventStatusData, "cooproom_id");
    const int teams = teamCount();
    // MIN_ENTRY_CATEGORY names the column to test: for a text X, the battle row's X_GET is
    // compared with MIN_ENTRY_POINT. Reaching the minimum exactly is enough, so 500 against 500
    // qualifies.
    const std::string minKey = textOf(coopEventMasterData, "MIN_ENTRY_CATEGORY") + "_GET";
    const bool qualified =
        doubleOf(userCoopEventBattleHistoryData, minKey) >= doubleOf(coopEventMasterData, "MIN_ENTRY_POINT");

    char eventKey[48];
    // Event 12 in room 345 gives "C_TT_12_345". Together with SUB_ID this key identifies a filed
    // present, so changing the format would stop earlier presents from being found. Two
    // full-length ints need 29 bytes with the terminator, well within the buffer.
    std::snprintf(eventKey, sizeof eventKey, "C_TT_%d_%d", eventId, room);
    // The row starts with all three categories at 0 and is stored even when the player did not
    // qualify or won nothing, so such a battle also moves on to RESULT.
    Record reward{{"EVENT_ID", eventId}, {"COOPROOM_ID", room}, {"SYSTEM_FIRST_TIME", now()}};
    teamRewardList.clear();
    for (int c = 1; c <= 3; ++c) {
        reward["CATEGORY_" + std::to_string(c)] = 0;
        categoryWon[c] = false;
    }
    if (qualified) {
        const RecordList rows = DataMaster::getInstance()->getCoopEventTeamReward(intOf(coopEventMasterData, "TEAM_REWARD_ID"));
        for (int c = 1; c <= 3; ++c) {
            // A win: a positive score above every other team's.
            const double own = teamScore(selfTeamId, c);
            // The own team counts itself, so a win needs beaten to reach TEAM. With two teams, 300
            // against 200 gives 2 and wins; 200 against 200 gives 1 and does not, so a tie has no
            // winner.
            int beaten = 0;
            for (int t = 1; t <= teams; ++t)
                if (t == selfTeamId || (own > teamScore(t, c) && own > 0)) ++beaten;
            categoryWon[c] = beaten >= teams;
            if (!categoryWon[c]) continue;
            // The first row whose SUB_ID equals the category is taken and the break ends the
            // search, so a category yields at most one reward. If no row matches, categoryWon
            // stays true while the stored CATEGORY_ value stays 0.
            for (const Record& row : rows) {
                if (intOf(row, "SUB_ID") != c) continue;
                if (!user->userPresent_get(eventKey, std::to_string(intOf(row, "SUB_ID"))).empty()) {
                    categoryWon[c] = false;  // filed already: never twice
                    continue;
                }
                reward["CATEGORY_" + std::to_string(c)] = 1;
                teamRewardList.push_back(row);
                break;
            }
        }
    }

    // The batch must be open before the first insert, so that the presents, the reward row and the
    // status move are stored or dropped together.
    userdb::Batch batch;
    // The presents first: the battle counts as decided only once every one of them is filed.
    bool filed = true;
    for (const Record& row : teamRewardList) {
        // A reward without an item or a count files no present, yet it stays in teamRewardList and
        // does not hold up the decision.
        if (intOf(row, "ITEM_ID") < 1 || intOf(row, "ITEM_NUM") < 1) continue;
        const bool plate = intOf(row, "ITEM_TYPE") == 5;
        // Type 5 is written in another form: ITEM_ID 7 becomes "[0,7]" with ITEM_NUM "0", while
        // other types keep the plain id and count as text.
        Record present{{"EVENT", std::string(eventKey)},
                       {"EVENT_ID", intOf(row, "SUB_ID")},
                       {"TITLE", textOf(row, "TITLE")},
                       {"MESSAGE", textOf(row, "MESSAGE")},
                       {"ITEM_TYPE", std::to_string(intOf(row, "ITEM_TYPE"))},
                       {"ITEM_ID", plate ? "[0," + std::to_string(intOf(row, "ITEM_ID")) + "]"
                                         : std::to_string(intOf(row, "ITEM_ID"))},
                       {"ITEM_NUM", plate ? std::string("0") : std::to_string(intOf(row, "ITEM_NUM"))},
                       {"STATUS", 0},
                       {"SYSTEM_FIRST_TIME", now()},
                       {"SYSTEM_ACCESS_TIME", now()}};
        if (!user->userPresent_insert(present)) {
            filed = false;
            break;
        }
    }
    // The move is made on a copy, so the member row shows RESULT only after the batch has been
    // stored.
    Record decided = userCoopEventBattleHistoryData;
    if (filed) {
        user->userCoopEventBattleReward_insert(reward);
        coopevent::moveBattleRow(decided, COOP_EVENT_HISTORY_STATUS_MATCH, COOP_EVENT_HISTORY_STATUS_RESULT,
                                 intOf(serverCoopEventStatusData, "startdate"));
    }
    // A refused present leaves the batch rolled back whole, so nothing of the step stays.
    bool stored = ownerBase ? ownerBase->commitOrShowSaveFailed(batch, "coop team rewards") : batch.commit();
    // A commit can report success although a present was refused. The pop-up is then shown from
    // here, and the step counts as failed like any other.
    if (stored && !filed) {
        if (ownerBase) ownerBase->showSaveFailedPopup();
        stored = false;
    }
    if (!stored) {
        // Wins and rewards are emptied again so that nothing undecided can be presented as won.
        teamRewardList.clear();
        categoryWon.fill(false);
        return false;
    }
    userCoopEventBattleHistoryData = decided;
    return true;
}

// ===================================================================================== buttons

void NodeGameCoopEventTop::removeFirebaseDatabaseListner() { sendToScene("onEndFirebaseDatabaseListen"); }

void NodeGameCoopEventTop::onEntry(Ref* sender) {
    DataUser* user = DataUser::getInstance();
    // This test comes before the busy lock, so a player short of stamina is sent to recovery with
    // the buttons still usable. With 5 stamina and NEED_STAMINA 10 the entry stops here.
    if (user->userStamina < intOf(coopEventMasterData, "NEED_STAMINA")) {
        Manager::playSE("se_btn_negative", true);
        sendToScene("onStaminaRecoverCandy");
        return;
    }
    if (isBusy) return;
    isBusy = true;
    removeFirebaseDatabaseListner();
    Manager::playSE("se_btn_positive", true);
    // The sender is null when the entry is resumed after stamina recovery, and then there is no
    // button to animate.
    if (sender) btnEffect(dynamic_cast<Node*>(sender));
    // A new battle must not count up from the previous one's scores.
    clearPastScores();
    // Calls this panel's own handler, which posts the entry. isBusy stays set while waiting and is
    // released if the post fails.
    eventFromView("onEntry", nullptr);
}

void NodeGameCoopEventTop::gotoGacha(Ref* sender) {
    if (isBusy) return;
    // The lock is not released here, since the scene is being left; a second tap cannot start
    // another change.
    isBusy = true;
    // Every way out ends the board's listening first.
    removeFirebaseDatabaseListner();
    Manager::playSE("se_btn_positive", true);
    btnEffect(dynamic_cast<Node*>(sender));
    Manager::gotoScene(50);
}

void NodeGameCoopEventTop::gotoLive(Ref* sender) {
    if (isBusy) return;
    isBusy = true;
    removeFirebaseDatabaseListner();
    Manager::playSE("se_btn_positive", true);
    btnEffect(dynamic_cast<Node*>(sender));
    Manager::gotoScene(10);
}

void NodeGameCoopEventTop::onRule(Ref*) {
    if (isBusy) return;
    // The lock holds while the rule is open and is released in "onRuleEndAfter", after the nodes
    // have been shown again.
    isBusy = true;
    Manager::playSE("se_btn_positive", true);
    sendToScene("onRule");
    sendToScene("hideNodesOnRule");
}

void NodeGameCoopEventTop::onChangeTeam(Ref* sender) {
    auto* node = dynamic_cast<Node*>(sender);
    // The button's tag is the team number. Tapping the team already shown does nothing and plays
    // no sound.
    if (!node || node->getTag() == showTeamId) return;
    Manager::playSE("se_btn_positive", true);
    onChangeTeamFromMode(node->getTag());
}

void NodeGameCoopEventTop::onChangeCategory(Ref* sender) {
    auto* node = dynamic_cast<Node*>(sender);
    if (!node || node->getTag() == showCategory) return;
    Manager::playSE("se_btn_positive", true);
    onChangeCategoryFromMode(node->getTag());
}

void NodeGameCoopEventTop::onStamina(Ref* sender) {
    auto* node = dynamic_cast<Node*>(sender);
    if (!node) return;
    // The tag is the row's position in memberListData, not in roomMemberList. It is checked
    // against the list's size before use, so a tag that no longer fits ends after the sound and
    // effect.
    const int i = node->getTag();
    Manager::playSE("se_btn_positive", true);
    btnEffect(node);
    if (i < 0 || i >= static_cast<int>(memberListData.size())) return;
    const Record& row = memberListData[static_cast<size_t>(i)];
    DataUser* user = DataUser::getInstance();
    const int room = intOf(serverCoopEventStatusData, "cooproom_id");
    // The player's own row offers to take stamina from the stock, another member's row to send
    // some. At full stamina the own row opens nothing.
    if (textOf(row, "userid") == textOf(user->userInfo_get(), "USER_ID")) {
        if (user->userStamina >= user->userStaminaMax) return;
        if (!ownerBase) return;
        // The selector texts name the events for the dialog's buttons, so they must match the
        // names their receiver handles.
        ownerBase->eventParamFromView(
            "onStaminaToMe",
            {{"type", 3},
             {"title", "スタミナを受け取る"},
             {"message", "スタミナを受け取りますか？\n\nストック：" + std::to_string(intOf(row, "stock"))},
             {"cooproom_id", room},
             {"team_id", selfTeamId},
             {"positiveSelector", "onStaminaGetDo"},
             {"positiveBtnTitle", ""},
             {"negativeSelector", ""},
             {"negativeBtnTitle", ""}});
        return;
    }
    // The price is looked up for the next sending, hence the + 1: after two paid with coins, the
    // third one's price is shown.
    const int coin =
        DataMaster::getInstance()->getCoopStaminaCoin(intOf(userCoopEventBattleHistoryData, "STAMINA_COIN_CNT") + 1);
    // One value feeds both the message and the parameters, so the amount the player agrees to is
    // the amount passed on.
    const int send = intOf(coopStaminaMasterData, "SEND_STAMINA");
    if (!ownerBase) return;
    ownerBase->eventParamFromView(
        "onStaminaToYou",
        {{"type", 45},
         {"title", "スタミナ送信"},
         {"message", "ダイヤかコインを消費して\n" + textOf(row, "username") + "さんにスタミナを" + std::to_string(send) +
                         "送信しますか？"},
         {"notice", ""},
         {"cooproom_id", room},
         {"team_id", selfTeamId},
         {"username", textOf(row, "username")},
         {"userinfoid", intOf(row, "userinfoid")},
         {"userid", textOf(row, "userid")},
         {"sendStamina", send},
         {"useCandy", intOf(coopStaminaMasterData, "NEED_JEWEL")},
         {"useCoin", coin},
         {"negativeSelector", ""},
         {"positiveCandySelector", "onStaminaUseCandy"},
         {"positiveCoinSelector", "onStaminaUseCoin"}});
}

// ===================================================================================== events

void NodeGameCoopEventTop::eventFromView(const std::string& event, Ref*) {
    // Events are matched by exact name, and a name without a branch is ignored silently.
    DataUser* user = DataUser::getInstance();
    if (event == "onHomeBtn") {
        if (isBusy) return;
        isBusy = true;
        removeFirebaseDatabaseListner();
        Manager::playSE("se_btn_positive", true);
        // The pending flag is used up by this press: it leads to scene 10 once, and later presses
        // go to scene 0.
        if (user->coopEventResultPending) {
            user->coopEventResultPending = false;
            Manager::gotoScene(10);
        } else {
            Manager::gotoScene(0);
        }
        return;
    }
    if (event == "onACListOpen4Range") {
        if (rangeLabel) rangeLabel->setVisible(false);
        return;
    }
    // Goes through the full entry again, so stamina is checked anew and a recovery that was too
    // small leads back to the recovery prompt.
    if (event == "onStaminaRecovered") return onEntry(nullptr);
    if (event == "onEntry") {
        // The room id is reset before the request, so the previous room is not carried into the
        // new entry.
        user->coopEventRoomId = 0;
        DataServer::getInstance()->postCoopEventEntry({{"EVENT_ID", user->liveEventDetailId}});
        return;
    }
    if (event == "onPostCoopEventEntryComplete") {
        AppData::setInt("COOP_EVENT_MESSAGE_SHOW", 3);
        // A reply with match 1 asks the scene for the battle status straight away; any other value
        // makes it reload.
        sendToScene(intOf(DataServer::getInstance()->getPostCoopEventEntryData(), "match") == 1
                        ? "onGetCoopEventStatus4Entry"
                        : "onReload");
        return;
    }
    if (event == "onPostCoopEventEntryFaild") {
        isBusy = false;
        return;
    }
    if (event == "onCloseGainPop") {
        // The timer waits in one of the two pop-up steps until the pop-up closes. Closing one
        // during another step leaves the timer alone.
        if (topTimerStep == COOP_EVENT_TOP_TIMER_T_REWARD_POP) topTimerStep = COOP_EVENT_TOP_TIMER_UNLOCK;
        if (topTimerStep == COOP_EVENT_TOP_TIMER_P_REWARD_POP) topTimerStep = COOP_EVENT_TOP_TIMER_P_REWARD;
        return;
    }
    if (event == "onRule") {
        // Reached when the event comes to this panel; it adds the RULE_ID that the plain "onRule"
        // sent by the button does not carry.
        if (ownerBase) ownerBase->eventParamFromView("onRule", {{"RULE_ID", intOf(coopEventMasterData, "RULE_ID")}});
        return;
    }
    // The nodes hidden for the rule come back first; the name passed along is the event that then
    // unlocks the buttons.
    if (event == "onRuleEnd") return showNodes("onRuleEndAfter");
    if (event == "onRuleEndAfter") {
        isBusy = false;
        // On a first visit the timer goes on to LOCK once the rule has been closed. Clearing the
        // flag keeps a later reading of the rule from restarting that sequence.
        if (isFirstVisit) {
            isFirstVisit = false;
            topTimerStep = COOP_EVENT_TOP_TIMER_LOCK;
        }
        return;
    }
}

void NodeGameCoopEventTop::eventParamFromView(const std::string& event, Record params) {
    // Two events carry parameters to this panel: the chosen range, passed on as its touchIndex,
    // and an added entry, passed on whole. Others are ignored.
    if (event == "onACListClose4Range") return onRangeChosen(intOf(params, "touchIndex"));
    if (event == "onAddEntry") return onAddEntry(params);
}
