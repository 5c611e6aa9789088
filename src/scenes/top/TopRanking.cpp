// Top: finished cheer ranking events (step 6), their booking and rewards, and the result and
// reward panels shown at step 200.
#include <cstdio>
#include <set>

#include "app/AppData.h"
#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "net/DataServer.h"
#include "platform/Clock.h"
#include "app/SceneRegistry.h"
#include "scenes/ranking/CheerEvents.h"
#include "scenes/ranking/NodeRankingEventRewardList.h"
#include "scenes/top/Top.h"

using records::intOf;
using records::textOf;

namespace {

// For this item type the present carries the idol's id along with the item; see
// giveRankingRewards.
constexpr int kNamePlateItemType = 5;

// The format must take exactly two ints. A result longer than 95 characters would be cut; the two
// formats used here stay far below that.
std::string formatted(const char* format, int a, int b) {
    char text[96];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}


}  // namespace

// ===================================================================================== step 6

void Top::checkRankingEvent() {
    // Gathers the history rows not yet closed whose event is over, and asks the server for all
    // their results in one request. The comparison is strict: an event ending at 23:59 is still
    // running at 23:59:59 and counts as finished one second later.
    DataMaster* master = DataMaster::getInstance();
    const time_t now = engine::Clock::now();
    std::string events;
    std::string girls;
    for (const Record& history : DataUser::getInstance()->userRankingEventHistory_getNoEnd()) {
        const int eventId = intOf(history, "EVENT_ID");
        const Record info = master->getRankingEventInfo(eventId);
        // The end minute's second 59 still belongs to the event.
        if (!(now > DataMaster::getPeriodTime(info, "END_", 59))) continue;
        cheerevents::appendEntry(events, cheerevents::summaryEventEntry(eventId, 0));
        // The request needs one entry for each pickup idol of the event, beside the event's own
        // entry, because bookRankingEvent rewards the idol rankings separately from the overall
        // one.
        for (const Record& pickup : master->getRankingEventPickup(intOf(info, "PICKUP_TYPE")))
            cheerevents::appendEntry(girls, cheerevents::summaryIdolEntry(eventId, intOf(pickup, "GIRL_ID"), 0));
    }
    // With nothing to ask, the chain moves on at once. Otherwise it waits at this step, and
    // onCheersEventSummary goes on to step 7.
    if (events.empty()) return goStep(7);
    DataServer::getInstance()->getCheersEventSummary(
        {{"LOADING", 1}, {"EVENT_ID", 0}, {"GIRLS", girls}, {"EVENTS", events}});
}

void Top::onCheersEventSummary(const std::string&) {
    DataServer* server = DataServer::getInstance();
    const RecordList totals = server->getCheersEventSummaryMGBData();
    const RecordList idols = server->getCheersEventSummaryMGData();
    // Only events whose final ranking is fixed are booked, each once per reply; the reply's
    // events stand or fall together, so the notice's retry books them all again.
    const size_t queued = rankingRewardQueue.size();
    userdb::Batch batch;
    std::set<int> booked;
    for (const Record& total : totals) {
        // An event whose status is not -1 is skipped without touching its history row, so it stays
        // open for a later check.
        if (intOf(total, "status") != -1) continue;
        // insert reports false for an id already in the set, so a repeated row cannot pay the
        // rewards twice.
        if (!booked.insert(intOf(total, "eventid")).second) continue;
        bookRankingEvent(total, totals, idols);
    }
    if (!commitOrShowSaveFailed(batch, "ranking event results", "onGetCheersEventSummaryComplete")) {
        rankingRewardQueue.erase(rankingRewardQueue.begin() + static_cast<long>(queued), rankingRewardQueue.end());
        // Nothing of the reply is booked, so nothing of it is announced.
        return;
    }
    goStep(7);
}

void Top::bookRankingEvent(const Record& total, const RecordList& totals, const RecordList& idols) {
    DataUser* user = DataUser::getInstance();
    const int eventId = intOf(total, "eventid");
    const int now = static_cast<int>(engine::Clock::now());
    auto writeHistory = [&](int point, int rank) {
        user->userRankingEventHistory_update(
            {{"EVENT_ID", eventId}, {"STATUS", 1}, {"POINT", point}, {"FINAL_RANK", rank}, {"SYSTEM_ACCESS_TIME", now}});
    };

    // The event's rows and presents stand or fall together.
    userdb::Batch batch;
    // Closes the history row first, with zero point and rank; the call at the end overwrites both
    // with the final values.
    writeHistory(0, 0);
    DataMaster* master = DataMaster::getInstance();
    const Record info = master->getRankingEventInfo(eventId);
    const RecordList idolTable = master->getRankingEventIdoluserReward(intOf(info, "IDOLUSER_REWARD"));
    const RecordList totalTable = master->getRankingEventTotaluserReward(intOf(info, "TOTALUSER_REWARD"));

    for (const Record& idol : idols) {
        // The idol list covers all events of the reply, so rows of other events are passed over.
        if (intOf(idol, "eventid") != eventId) continue;
        const int girlId = intOf(idol, "girlid");
        const int rank = intOf(idol, "userrank");
        Record cheer = user->userCheerPoint_get(eventId, girlId);
        // Without a cheer row there is no final rank to store, but the rank below still earns its
        // reward. A rank under 1 means the reverse: it is stored, yet gives neither a present nor
        // a result panel.
        if (!cheer.empty()) {
            cheer["FINAL_RANK"] = rank;
            user->userCheerPoint_update(cheer);
        }
        if (rank >= 1) {
            rankingRewardQueue.push_back({{"EVENT_ID", eventId}, {"GIRL_ID", girlId}});
            giveRankingRewards(idolTable, rank, eventId, girlId);
        }
    }

    Record first;
    for (const Record& row : totals)
        if (intOf(row, "eventid") == eventId) {
            first = row;
            break;
        }
    const int rank = intOf(first, "userrank");
    if (rank >= 1) {
        // GIRL_ID 0 marks the overall ranking. It is queued after the event's idols, and
        // showRankingEventReward turns the 0 into the group request.
        rankingRewardQueue.push_back({{"EVENT_ID", eventId}, {"GIRL_ID", 0}});
        giveRankingRewards(totalTable, rank, eventId, 0);
    }
    writeHistory(intOf(first, "userpoint"), rank);
}

RecordList Top::rewardTier(const RecordList& rows, int rank) { return cheerevents::rewardTier(rows, rank); }

void Top::giveRankingRewards(const RecordList& table, int rank, int eventId, int girlId) {
    DataUser* user = DataUser::getInstance();
    const int now = static_cast<int>(engine::Clock::now());
    for (const Record& row : rewardTier(table, rank)) {
        const int itemId = intOf(row, "ITEM_ID");
        const int itemNum = intOf(row, "ITEM_NUM");
        // Rows without an item or an amount give no present. This also applies to name plates,
        // although their ITEM_NUM is replaced below.
        if (itemId < 1 || itemNum < 1) continue;
        const int itemType = intOf(row, "ITEM_TYPE");
        const bool plate = itemType == kNamePlateItemType;
        // An ordinary item keeps its id and amount. A name plate packs the idol into the id and
        // carries RANK_NUM as its amount: event 12, idol 3, item 501 and RANK_NUM 10 give EVENT
        // "R_E_12_3", ITEM_ID "[3,501]" and ITEM_NUM "10".
        user->userPresent_insert({
            {"EVENT", formatted("R_E_%d_%d", eventId, girlId)},
            {"EVENT_ID", eventId},
            {"TITLE", textOf(row, "TITLE")},
            {"MESSAGE", textOf(row, "MESSAGE")},
            {"ITEM_TYPE", std::to_string(itemType)},
            {"ITEM_ID", plate ? formatted("[%d,%d]", girlId, itemId) : std::to_string(itemId)},
            {"ITEM_NUM", std::to_string(plate ? intOf(row, "RANK_NUM") : itemNum)},
            {"STATUS", 0},
            {"SYSTEM_FIRST_TIME", now},
            {"SYSTEM_ACCESS_TIME", now},
        });
    }
}

// ===================================================================================== results at step 200

void Top::showRankingEventReward(int eventId, int girlId) {
    if (eventId < 1) return;
    DataUser* user = DataUser::getInstance();
    // The choice is left in DataUser before the request goes out, since the result panel is later
    // created with an empty record. Both requests below name the same callback, so
    // onRankingPanelEvent handles idol and overall results alike.
    user->rankingEventResultEventId = eventId;
    user->rankingEventResultGirlId = girlId >= 1 ? girlId : 0;
    user->rankingEventResultParam = 0;
    user->rankingEventResultParam2 = 0;
    DataServer* server = DataServer::getInstance();
    if (girlId >= 1) {
        server->getCheersEventRankingChara(
            {{"EVENT_ID", eventId}, {"GIRL_ID", girlId}, {"CALLBACK", "onGetCheersEventRankingCharaCompleteToResult"}});
    } else {
        server->getCheersEventRankingGroup(
            {{"EVENT_ID", eventId}, {"CALLBACK", "onGetCheersEventRankingCharaCompleteToResult"}});
    }
}

// Takes the member itself by reference, so the slot is empty afterwards. An empty slot is
// accepted, which lets callers clear it before each new panel without a test.
void Top::removeRankingPanel(engine::RefPtr<engine::Node>& panel) {
    if (panel) panel->removeFromParentAndCleanup(true);
    panel.reset();
}

void Top::onRankingPanelEvent(const std::string& event) {
    // A filled slot is not enough: the panel must also still be a child of this node. This keeps a
    // late event from acting on a panel that has already left the screen.
    auto shown = [this](const engine::RefPtr<engine::Node>& panel) { return panel && panel->getParent() == this; };
    auto addOnTop = [this](engine::Node* panel, engine::RefPtr<engine::Node>& slot) {
        if (!panel) return;
        panel->setAnchorPoint(engine::Vec2::ZERO);
        panel->setPosition(engine::Vec2::ZERO);
        // Kept before it enters: a panel may tell the home at once (the reward list does).
        slot = engine::RefPtr<engine::Node>(panel);
        addChild(panel, OverlayTag::kOverlayZOrder);
    };

    if (event == "onGetCheersEventRankingCharaCompleteToResult") {
        removeRankingPanel(rankingEventResultPanel);
        addOnTop(SceneRegistry::createPanel("NodeRankingEventResult", this, Record()), rankingEventResultPanel);
    } else if (event == "onCloseRankingEventNext" || event == "onCloseRankingEventResult") {
        if (shown(rankingEventResultPanel)) {
            Manager::playSE("se_btn_positive", true);
            removeRankingPanel(rankingEventResultPanel);
        }
        // Closing the result drops whatever is still queued, while the "Next" event keeps the
        // queue for step 200. Both continue the chain even when no panel was on screen.
        if (event == "onCloseRankingEventResult") rankingRewardQueue.clear();
        goStep(200);
    } else if (event == "onShowRewardDetailFromResult") {
        removeRankingPanel(rankingEventRewardPanel);
        Manager::playSE("se_btn_positive", true);
        // The mode is set before the reward list is created, so it is already in place when the
        // panel starts up.
        DataUser::getInstance()->rankingEventSceneMode = 2;
        addOnTop(SceneRegistry::createPanel("NodeRankingEventRewardList", this, Record()), rankingEventRewardPanel);
    } else if (event == "onGetCheersEventRewardInfo") {
        // If the list was closed before its data arrived, the pointer is null and the event is
        // ignored.
        if (auto* rewards = shown(rankingEventRewardPanel)
                                ? dynamic_cast<NodeRankingEventRewardList*>(rankingEventRewardPanel.get())
                                : nullptr)
            rewards->showDetail();
    } else if (event == "onCloseRewardListFromOther") {
        // Puts back the event position kept in the TMP setting. The result is not tested, so the
        // list closes even when storing fails.
        settingsStoredOrShowSaveFailed(AppData::setInt("EVENT_SELECT_POS", AppData::getInt("EVENT_SELECT_POS_TMP")),
                                       "the chosen event's place");
        removeRankingPanel(rankingEventRewardPanel);
    }
}
