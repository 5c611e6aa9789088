// Top: creation, the entry of the home, the step table, the event table and the steps of the
// chain that are not an event's or the purchases'.
#include "scenes/top/Top.h"

#include <algorithm>
#include <utility>

#include "app/AppData.h"
#include "app/Manager.h"
#include "app/NativeLauncher.h"
#include "app/SceneRegistry.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "framework/EntryScope.h"
#include "framework/BaseNode.h"
#include "net/DataServer.h"
#include "platform/Director.h"
#include "platform/EventDispatcher.h"
#include "platform/Log.h"
#include "platform/UserDefault.h"

using records::intOf;
using records::textOf;

// ===================================================================================== creation

engine::Scene* Top::createScene() { return SceneRegistry::wrap(create()); }

Top* Top::create() {
    auto* layer = new Top();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

Top::Top() = default;

Top::~Top() {
    if (engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher())
        dispatcher->removeEventListenersForTarget(this);
}

bool Top::init() {
    if (!Base::init()) return false;
    setName("Top");
    // The home starts with the engine's caches emptied (pictures of the screen left behind).
    engine::Director::getInstance()->purgeCachedData();
    return true;
}

std::string Top::getDumpText() const { return "step=" + std::to_string(checkStep); }

void Top::onEnter() {
    chainReads = std::make_unique<userdb::ReadBatch>();
    EntryScope entry;  // the entry itself: its pictures looked up once
    Base::onEnter();
    initAppData();
    initValues();
}

// ===================================================================================== entry

void Top::initAppData() {
    DataUser* user = DataUser::getInstance();
    if (user->isTutorialEnd && user->serverUseAppdriver)
        NativeLauncher::nativeLaunch("toCheckConsumePurchases", "", "", "", 0, 0, 0);
    yetConsumeIndex = 0;
    checkStep = 0;
    // A stale raised flag would open the ranking's picker on the next plain visit.
    settingsStoredOrShowSaveFailed(AppData::setBool("flgRankingShowSearch", false), "the ranking's picker flag");

    dailyEvents.clear();
    if (user->isTutorialEnd) dailyEvents = DataMaster::getInstance()->getEnableDailyEventDataByUserId();

    startChain();
}

void Top::startChain() {
    DataUser* user = DataUser::getInstance();
    // Read so that a refusal is not taken for a new player (a second account on the server).
    const DataUser::Registration registration = user->userInfo_getRegistration();
    if (!registration.readOk) {
        engine::log("home: the player's registration cannot be read (%s)", registration.cause.c_str());
        showSaveFailedPopup(kRetryPlayerRead);
        return;
    }
    if (registration.userId.empty()) {
        // A new player: registration, token and the first party report come first; the report's
        // completion starts the chain at step 0. Keys without an id are an account registered on
        // this device whose id was not kept: it is asked for with them, never registered again
        // (nor while the file that keeps them cannot be read).
        auto* credentials = engine::CredentialStore::getInstance();
        if (!credentials->usable()) {
            engine::log("home: the account's keys cannot be read (%s)", credentials->unusableCause().c_str());
            showSaveFailedPopup(kRetryPlayerRead);
            return;
        }
        DataServer* server = DataServer::getInstance();
        if (!AppData::getString("accessToken").empty() && !AppData::getString("secretToken").empty())
            server->getServerUserIdOfKeys();
        else
            server->getServerUserId();
        return;
    }
    if (user->isTutorialEnd) repairMainTeam();
    check();
}

void Top::repairMainTeam() {
    DataUser* user = DataUser::getInstance();
    RecordList parties = user->userParty_get();
    // The candidate: the first team marked main, or the last team when none is.
    const Record* candidate = nullptr;
    for (const Record& party : parties) {
        candidate = &party;
        if (intOf(party, "PRIORITY") == 1) break;
    }
    if (candidate && intOf(*candidate, "CHARA_ID_1") >= 1) return;

    // The first team with a leader becomes the main team; every other team loses the mark. The
    // teams are written all or none (a half-written pass could leave two main teams or none);
    // when they are not stored the repair runs again on the next visit.
    int chosen = 0;
    for (Record& party : parties) {
        const bool main = chosen == 0 && intOf(party, "CHARA_ID_1") >= 1;
        if (main) chosen = intOf(party, "ID");
        party["PRIORITY"] = main ? 1 : 0;
    }
    if (!user->userParty_updateAll(parties)) {
        engine::log("home: the main team's repair was not stored");
        return;
    }
    if (chosen != 0) {
        user->selectedPartyId = chosen;
        settingsStoredOrShowSaveFailed(AppData::setInt("selectedMainPartyId", chosen), "the repaired main team");
    }
}

void Top::initValues() {
    DataUser* user = DataUser::getInstance();
    topBanners = DataMaster::getInstance()->getTopBannerInfoByDate();
    bannerIndex = 0;
    bannerTimer = 0;

    coopEntryOpen = false;
    coopLoginMessagePending = false;
    if (AppData::getBool("IS_YET_COOP_LOGIN_MESSAGE")) {
        // Raised at start-up: the coop login message is due on the first visit after a start
        // (shown this visit even when lowering the flag was not stored; at worst it shows again).
        settingsStoredOrLog(AppData::setBool("IS_YET_COOP_LOGIN_MESSAGE", false), "the coop login message's flag");
        coopLoginMessagePending = true;
    }
    user->rankingEventResultFlag = 0;
    for (const Record& party : user->userParty_get())
        if (intOf(party, "PRIORITY") == 1) user->selectedPartyId = intOf(party, "ID");
}

// ===================================================================================== the step table

void Top::goStep(int step) {
    checkStep = step;
    check();
}

void Top::check() {
    switch (checkStep) {
        case 0: return stepZero();
        case 2: return DataServer::getInstance()->getServerPresentSupport();
        case 3: return stepLoginCheck();
        case 4: return stepFriendSummary();
        case 5: return stepBackup();
        case 6: return checkRankingEvent();
        case 7:
            log_d("checkToGotoEventTop");
            return checkToGotoEventTop();
        case 8: return stepPinCode();
        case 100: return DataServer::getInstance()->getInfoWebVersion();
        case 110: return stepPurchaseRecords();
        case 120: return stepPurchaseRetry();
        case 130: return stepYetConsume();
        case 200: return stepQueues();
        default:
            // Step 1, and every value the table does not hold (101 is only a waiting state).
            checkStep = 1;
            log_d("check server info");
            getServerInfo();
            return;
    }
}

void Top::stepZero() {
    DataUser* user = DataUser::getInstance();
    if (!user->isTutorialEnd) {
        if (user->tutorialStep == 3) return Manager::gotoScene(10);
        return goStep(1);
    }
    checkStep = 1;
    housekeepPlates();
    check();
}

void Top::housekeepPlates() {
    DataUser* user = DataUser::getInstance();
    const RecordList groups = DataMaster::getInstance()->getGroupList();
    const RecordList plates = user->userPlateItem_get();
    auto isGroup = [&](int id) {
        for (const Record& group : groups)
            if (intOf(group, "ID") == id) return true;
        return false;
    };

    userdb::Batch batch;
    std::vector<int> owned;
    bool hasDefault = false;
    for (const Record& plate : plates) {
        if (intOf(plate, "EVENT_ID") != 0) continue;  // event plates are never touched here
        const int plateId = intOf(plate, "PLATE_ID");
        if (plateId == 0) {
            hasDefault = true;
        } else if (isGroup(plateId)) {
            owned.push_back(plateId);
        } else {
            // A group plate whose group has left the table.
            user->userEventPlateItem_delete(0, 0, plateId);
        }
    }
    if (!hasDefault) user->addPlateItem(0, 0, 0, 0, false);
    for (const Record& group : groups) {
        const int id = intOf(group, "ID");
        if (std::find(owned.begin(), owned.end(), id) == owned.end()) {
            user->addPlateItem(0, 0, id, 0, false);
            owned.push_back(id);
        }
    }
}

namespace {

// The login stamps of a new day, then the login-bonus scene (which reads both records). Stamps
// that were not stored show the save-failure notice, whose button counts them again.
void countStampsThenShowBonus(Base* home) {
    DataUser* user = DataUser::getInstance();
    user->loginEventResult = user->loginEventCheck(0);
    if (!records::cell(user->loginEventResult, "is_stored").asBool()) {
        user->loginEventResult.clear();
        return home->showSaveFailedPopupWithRetry([home] { countStampsThenShowBonus(home); });
    }
    Manager::gotoScene(2);
}

}  // namespace

void Top::stepLoginCheck() {
    DataUser* user = DataUser::getInstance();
    Record result = user->loginCheck();
    // A day whose work was not stored gives nothing: the notice's button runs the check again.
    if (!records::cell(result, "is_stored").asBool())
        return showSaveFailedPopupWithRetry([this] { goStep(3); });
    if (records::cell(result, "is_new").asBool()) {
        // The next home entry passes this step.
        user->loginBonusResult = result;
        return countStampsThenShowBonus(this);
    }
    goStep(4);
}

void Top::stepFriendSummary() {
    DataUser* user = DataUser::getInstance();
    if (!user->firstTopCheck) return goStep(5);
    user->firstTopCheck = false;
    DataServer::getInstance()->getServerFriendSummary();
}

void Top::stepBackup() {
    if (!DataUser::getInstance()->sendBackupCheck()) return goStep(6);
    DataServer::getInstance()->postDataBackup();
}

void Top::stepPinCode() {
    if (AppData::getBool("isServerDataSavingStarted") && !AppData::getBool("isShowPinCodePop")) {
        getUserPinCode();
        return;
    }
    goStep(100);
}

void Top::stepQueues() {
    DataUser* user = DataUser::getInstance();
    if (!user->topMessageQueue.empty()) {
        const std::string text = user->topMessageQueue.front();
        user->topMessageQueue.erase(user->topMessageQueue.begin());
        showPopup({{"type", 0},
                   {"title", std::string("成果達成")},
                   {"message", text},
                   {"positiveSelector", std::string("onCloseAppdriverPopup")}});
        return;
    }
    if (!rankingRewardQueue.empty()) {
        const Record entry = rankingRewardQueue.front();
        rankingRewardQueue.erase(rankingRewardQueue.begin());
        const int eventId = intOf(entry, "EVENT_ID");
        if (eventId >= 1) showRankingEventReward(eventId, intOf(entry, "GIRL_ID"));
    }
    // Otherwise the chain has ended: the home is idle at step 200.
    chainReads.reset();
}

// ===================================================================================== the event table

const std::vector<Top::EventRoute>& Top::eventTable() {
    static const std::vector<EventRoute> table = {
        {"onGetCoopEventStatusComplete4Top", &Top::onCoopStatusEvent},
        {"onGetCoopEventStatusComplete4TopToNext", &Top::onCoopStatusEvent},
        {"onGetCoopEventStatusCancel4Top", &Top::onCoopStatusEvent},
        {"onGetCoopEventEntryEnd4Top", &Top::onCoopStatusEvent},
        {"onGetCoopEventStatusFaild4Top", &Top::onCoopStatusEvent},
        {"onGetCheersEventRewardInfo", &Top::onRankingPanelEvent},
        {"onShowRewardDetailFromResult", &Top::onRankingPanelEvent},
        {"onCloseRewardListFromOther", &Top::onRankingPanelEvent},
        {"onCloseRankingEventResult", &Top::onRankingPanelEvent},
        {"onCloseRankingEventNext", &Top::onRankingPanelEvent},
        {"onGetCheersEventRankingCharaCompleteToResult", &Top::onRankingPanelEvent},
        {"onGetServerUserIdComplete", &Top::onRegistered},
        {kRetryPlayerRead, &Top::onRetryPlayerRead},
        {"onGetRequestTokenComplere", &Top::onToken},
        {"onPostPartyInfoComplete", &Top::onPartyReported},
        {"endCheckServerInfo", &Top::onServerInfoChecked},
        {"onGetServerPresentSupportComplete", &Top::onStepEvent},
        {"onGetFriendListComplete", &Top::onFriendList},
        {"onGetServerRequestingFriendListComplete", &Top::onRequestingFriendList},
        {"onGetServerRequestedFriendListComplete", &Top::onStepEvent},
        {"onGetFriendSummaryComplete", &Top::onStepEvent},
        {"onPostPlayCountComplete", &Top::onStepEvent},
        {"onPostDataBackupComplete", &Top::onStepEvent},
        {"onPostDataBackupNgSend", &Top::onStepEvent},
        {"onCloseUserPinCodePop", &Top::onStepEvent},
        {"onCloseAppdriverPopup", &Top::onStepEvent},
        {"onGetInfoWebVersionComplete", &Top::onWebVersion},
        {"onCloseInfo", &Top::onCloseInfo},
        {"onGetCheersEventSummaryComplete", &Top::onCheersEventSummary},
        {"onPurchaseCommonCompleteFromIAPtoNextTry", &Top::onPurchasePopupEvent},
        {"onPurchaseCommonCompleteFromIAPtoNextStatus", &Top::onPurchasePopupEvent},
        {"onPurchaseCommonCompleteFromYetConsumetoNextTry", &Top::onPurchasePopupEvent},
        {"onPurchaseCommonCompleteFromYetConsumetoNextStatus", &Top::onPurchasePopupEvent},
    };
    return table;
}

void Top::eventFromView(const std::string& event, engine::Ref*) {
    // The layer stays alive to the end of the handler, whatever it opens or closes.
    engine::RefPtr<Top> keep(this);
    for (const EventRoute& route : eventTable()) {
        if (event == route.name) return (this->*route.handler)(event);
    }
    // Events not in the table are ignored; nothing is passed on to Base.
}

void Top::onRegistered(const std::string&) { DataServer::getInstance()->requestToken(); }

void Top::onRetryPlayerRead(const std::string&) { startChain(); }

void Top::onToken(const std::string&) { DataServer::getInstance()->postPartyInfo(); }

void Top::onPartyReported(const std::string&) { goStep(0); }

void Top::onServerInfoChecked(const std::string&) {
    DataMaster::getInstance()->checkPatch();
    goStep(2);
}

void Top::onStepEvent(const std::string& event) {
    static const std::vector<std::pair<std::string, int>> steps = {
        {"onGetServerPresentSupportComplete", 3},
        {"onGetServerRequestedFriendListComplete", 5},
        {"onGetFriendSummaryComplete", 5},
        {"onPostPlayCountComplete", 6},
        {"onPostDataBackupComplete", 6},
        {"onPostDataBackupNgSend", 6},
        {"onCloseUserPinCodePop", 100},
        {"onCloseAppdriverPopup", 110},
    };
    for (const auto& [name, step] : steps)
        if (name == event) return goStep(step);
}

void Top::onFriendList(const std::string&) { DataServer::getInstance()->getServerRequestingFriendList(); }

void Top::onRequestingFriendList(const std::string&) { DataServer::getInstance()->getServerRequestedFriendList(); }

void Top::onWebVersion(const std::string& event) {
    if (checkStep == 100) {
        if (!layoutBuilt) setUpUi();
        checkStep = 101;
        // News, update and maintenance notices: any local version behind the server's opens the news.
        static const std::pair<const char*, const char*> versions[] = {
            {"localNewsVersion", "server_news_version"},
            {"localUpdateVersion", "server_update_version"},
            {"localSorryVersion", "server_sorry_version"},
        };
        bool news = false;
        for (const auto& [local, server] : versions)
            if (AppData::getInt(local) < AppData::getInt(server)) news = true;
        if (!news) return goStep(110);
        setCommonHeaderVisible(false);
        showInfoPopup();
        return;
    }
    if (checkStep == 101) {
        // The news panel asked the versions itself: the answer is its own.
        if (BaseNode* panel = getHostedPanel(OverlayTag::kInfo)) panel->eventFromView(event, nullptr);
    }
}

void Top::onCloseInfo(const std::string&) {
    closeInfoPopup();
    setCommonHeaderVisible(true);
    goStep(110);
}
