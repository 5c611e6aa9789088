/*
 * Runs a coop event screen as one dispatcher of named events: panels, pop-up buttons and server
 * answers come in as strings, and eventFromView or eventParamFromView picks the step. Entering the
 * screen asks for the room's status, and the answer builds the two panels. An entry, match or
 * cancellation writes the battle row first and then shows a notice whose button reloads the
 * screen, so the next status request starts from the stored row. The panel pointers may be null
 * until that first answer, which is why relays test them. Event names not matched here fall
 * through to the gift handler.
 */
#include "scenes/coop/GameCoopEventTopScene.h"

#include <cstdio>

#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "net/DataServer.h"
#include "platform/Action.h"
#include "platform/EventDispatcher.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Sprite.h"
#include "scenes/coop/CoopEventWindow.h"
#include "scenes/coop/FirebaseDatabaseController.h"
#include "scenes/coop/NodeGameCoopEventMessage.h"
#include "scenes/coop/NodeGameCoopEventTop.h"
#include "widgets/NodeCommonACScrollList.h"
#include "widgets/NodeCommonRule.h"
#include "widgets/RewardGrid.h"
#include "widgets/WidgetPictures.h"

using namespace engine;
using records::intOf;
using records::textOf;

namespace {

// Shown when the status answer reports a cancel; the text below belongs to the answer that entry
// time is over. Both go through cancelEntry and differ only in wording.
constexpr const char* kOvertimeMessage = "エントリー時間内にマッチングしなかったため\nエントリーがキャンセルされました";
constexpr const char* kEntryEndMessage =
    "イベントエントリー時間内にマッチングしなかったため\nエントリーがキャンセルされました";
// The gain pop-up's scrolled rows stand on lines 68, 204, ... from the bottom.
constexpr float kGainRowBase = 68;

int liveEventDetailId() { return DataUser::getInstance()->liveEventDetailId; }

}  // namespace

engine::Scene* GameCoopEventTopScene::createScene() { return SceneRegistry::wrap(create()); }

GameCoopEventTopScene* GameCoopEventTopScene::create() { return createWithInit<GameCoopEventTopScene>(); }

// The flag is shared so that a board answer can hold a weak reference to it and outlive the scene
// without touching it.
GameCoopEventTopScene::GameCoopEventTopScene() : alive_(std::make_shared<bool>(true)) {}

// The flag is cleared before the rest of the teardown, so an answer that has already locked it
// still reads false and stops.
GameCoopEventTopScene::~GameCoopEventTopScene() {
    *alive_ = false;
    getEventDispatcher()->removeEventListenersForTarget(this, false);
}

bool GameCoopEventTopScene::init() {
    if (!Base::init()) return false;
    setName("GameCoopEventTopScene");
    return true;
}

// Only the background is up at once. The panels wait for the status answer, because rebuildPanels
// runs from its completion event.
void GameCoopEventTopScene::onEnter() {
    Base::onEnter();
    setUpUi();
    eventFromView("onGetCoopEventStatus", nullptr);
}

// The background is at depth 0, the panels at 1, the rule page and the range list at 2; anything
// added to the scene has to fit that order.
void GameCoopEventTopScene::setUpUi() {
    Sprite* background = widgetpictures::pictureOrEmpty(Manager::getPathServerImage("image/bg/bg9.png"));
    background->setAnchorPoint(Vec2::ZERO);
    addChild(background, 0);
}

// Before the first status answer there is no home panel, and the result is then false.
bool GameCoopEventTopScene::isShowResultStatus() const { return coopTopNode && coopTopNode->showResultStatus; }

bool GameCoopEventTopScene::isOkMessageBoard() const { return !coopMessageNode || coopMessageNode->isFirstLoadDone(); }

// ===================================================================================== events

void GameCoopEventTopScene::eventFromView(const std::string& event, Ref*) {
    // The first request and the one sent while waiting for a match share a request method but
    // answer with different event names. The plain completion rebuilds the panels; the "4Entry"
    // one must not, and only looks for a start.
    if (event == "onGetCoopEventStatus") return requestStatus(false);
    if (event == "onGetCoopEventStatusComplete") return rebuildPanels();
    if (event == "onGetCoopEventStatusCancel") return cancelEntry(kOvertimeMessage);
    if (event == "onGetCoopEventEntryEnd") return cancelEntry(kEntryEndMessage);
    // A failed status request leaves nothing to show, so both forms of it end the screen and go to
    // scene 0.
    if (event == "onGetCoopEventStatusFaild" || event == "onGetCoopEventStatusFaild4Entry")
        return eventFromView("onTop", nullptr);
    if (event == "onGetCoopEventStatus4Entry") return requestStatus(true);
    if (event == "onGetCoopEventStatusComplete4Entry") {
        // While waiting, an answer whose "started" is not 1 changes nothing: the panels stay as
        // they are. At 1 the flow goes on to onMatched.
        if (intOf(DataServer::getInstance()->getCoopEventStatusData(), "started") == 1)
            eventFromView("onMatichComplete", nullptr);
        return;
    }
    // The waiting forms of cancel and entry end are passed on to the plain events, so the row
    // change and the notice exist once.
    if (event == "onGetCoopEventStatusCancel4Entry") return eventFromView("onGetCoopEventStatusCancel", nullptr);
    if (event == "onGetCoopEventEntryEnd4Entry") return eventFromView("onGetCoopEventEntryEnd", nullptr);
    if (event == "onMatichComplete") return onMatched();
    if (event == "onPostCoopEventEntryComplete") return onEntryComplete();
    if (event == "onPostCoopEventEntryFaild") {
        showReloadNotice("エントリー期間外", "エントリー期間は終了しました");
        // The home panel frees its entry button again.
        if (coopTopNode) coopTopNode->eventFromView("onPostCoopEventEntryFaild", nullptr);
        return;
    }
    if (event == "onStaminaRecoverCandy") return showStaminaShortage();
    if (event == "onShowStaminaRecoverPopup") {
        // Remembers where to return when the purchase pop-up closes: 2 brings back this recovery
        // choice, 1 (set by sendGift) the diamond confirmation of a gift. It has to be set before
        // the purchase pop-up can open.
        purchaseReturnMode = 2;
        return showStaminaRecoverWayPopup();
    }
    if (event == "onStaminaRecovered") {
        if (coopTopNode) coopTopNode->eventFromView("onStaminaRecovered", nullptr);
        return;
    }
    if (event == "onClosePurchasePopup") {
        // "onStaminaUseCandy" has no branch in this method; it reaches showGiftConfirmation
        // through onGiftEvent at the end. With mode 0 closing the purchase pop-up leads nowhere
        // further.
        if (purchaseReturnMode == 1) eventFromView("onStaminaUseCandy", nullptr);
        if (purchaseReturnMode == 2) eventFromView("onShowStaminaRecoverPopup", nullptr);
        return;
    }
    if (event == "onSetUntouchedLayer") return setUntouchedLayer();
    if (event == "onRemoveUntouchedLayer") return removeOverlay(kUntouchedLayerTag);
    if (event == "onShowGainPop") {
        // The rewards are held by the home panel, so without one there is nothing to show.
        if (coopTopNode) showGainPop(coopTopNode->getRewradData());
        return;
    }
    if (event == "onCloseGainPop") return closeGainPop();
    if (event == "hideNodesOnRule") {
        // The two panels take different group names, "onRule" and "onDummy"; endRule later asks
        // the board panel for "onDummy" again, so the names must stay paired.
        if (coopTopNode) coopTopNode->hideNodes("onRule");
        if (coopMessageNode) coopMessageNode->hideNodes("onDummy");
        return;
    }
    if (event == "onRuleEnd") return endRule();
    if (event == "onACListOpen4Range") {
        if (coopTopNode) coopTopNode->eventFromView("onACListOpen4Range", nullptr);
        return;
    }
    if (event == "onACListClose4Range") {
        // The chosen index is read from the list itself, so this event has to arrive before
        // "onAcListDist4Range", which removes the list. Without a list the home panel is told
        // nothing.
        if (rangeList && coopTopNode) coopTopNode->eventParamFromView("onACListClose4Range", {{"touchIndex", rangeList->touchIndex}});
        return;
    }
    if (event == "onAcListDist4Range") {
        if (rangeList) {
            // The pointer is cleared together with the removal: showRangeList takes a non-null
            // pointer as an open list and would refuse to open another one.
            rangeList->removeFromParent();
            rangeList = nullptr;
        }
        return;
    }
    if (event == "onEndFirebaseDatabaseListen") {
        if (coopMessageNode) coopMessageNode->eventFromView("onEndFirebaseDatabaseListen", nullptr);
        return;
    }
    if (event == "onTop") return leave(0);
    if (event == "onReload") return leave(4000);
    // The result is not used, so a name that is no gift event either is dropped without a trace. A
    // misspelt event therefore shows up only as nothing happening.
    onGiftEvent(event);
}

// Takes the events that carry data. Names not listed here are ignored; unlike eventFromView there
// is no further handler behind it.
void GameCoopEventTopScene::eventParamFromView(const std::string& event, Record params) {
    if (event == "onSetMessageList") return onMessage(params);
    if (event == "onRule") return showRule(params);
    if (event == "onShowAcList4Range") return showRangeList(params);
    if (event == "onStaminaToYou") {
        // The record is kept as well as shown: it describes the choice pop-up and also holds the
        // prices, receiver, room and team that the later gift steps read. It must stay unchanged
        // until the flow ends.
        staminaGiftPopup = std::move(params);
        return eventFromView("onStamina", nullptr);
    }
    if (event == "onStaminaToMe") {
        // Kept for the same reason: "onStaminaGetDo" reads the room and team of the collection
        // from it after the pop-up has been answered.
        staminaGetPopup = std::move(params);
        return eventFromView("onStaminaGet", nullptr);
    }
}

// Listening is ended while the board panel still exists, since that event is relayed through it;
// after the scene change there would be no panel to tell.
void GameCoopEventTopScene::leave(int sceneId) {
    eventFromView("onEndFirebaseDatabaseListen", nullptr);
    Manager::gotoScene(sceneId);
}

void GameCoopEventTopScene::showReloadNotice(const std::string& title, const std::string& message) {
    showPopup({{"type", 0},
               {"title", title},
               {"message", message},
               {"positiveSelector", "onReload"},
               {"positiveBtnTitle", "OK"}});
}

// ===================================================================================== status

void GameCoopEventTopScene::requestStatus(bool whileWaiting) {
    DataUser* user = DataUser::getInstance();
    const int eventId = user->liveEventDetailId;
    Record params{{"EVENT_ID", eventId}, {"GET_LIST", 1}, {"MODIFY", 1}};
    // The waiting form names its own callbacks and leaves out the room, so the room choice below
    // applies to the plain form only.
    if (whileWaiting) {
        params["CALLBACK_END"] = "onGetCoopEventStatusComplete4Entry";
        params["CALLBACK_CANCEL"] = "onGetCoopEventStatusCancel4Entry";
        params["CALLBACK_ENTRYEND"] = "onGetCoopEventEntryEnd4Entry";
        params["CALLBACK_FAILED"] = "onGetCoopEventStatusFaild4Entry";
    } else if (user->coopEventRoomId >= 1) {
        // The branches are tried in order and the first hit wins. With coopEventRoomId 0, a latest
        // entry in room 57 and a finished room 40, the request carries 57; with no latest entry it
        // carries 40.
        params["COOPROOM_ID"] = user->coopEventRoomId;
    } else if (const Record latest = user->userCoopEventBattleHistory_getLatestEntry(eventId); !latest.empty()) {
        params["COOPROOM_ID"] = intOf(latest, "COOPROOM_ID");
    } else if (const RecordList finished = user->userCoopEventBattleHistory_getFinish(eventId, 1); !finished.empty()) {
        params["COOPROOM_ID"] = intOf(finished.front(), "COOPROOM_ID");
    }
    DataServer::getInstance()->getCoopEventStatus(params);
}

// Takes down the old panels and builds new ones from the status just received, instead of updating
// them in place. The scene's child list holds the panels and the members are plain pointers, so
// each is replaced straight after the removal. A panel that could not be made stays null, which
// the relays allow for.
void GameCoopEventTopScene::rebuildPanels() {
    if (coopTopNode) coopTopNode->removeFromParent();
    coopTopNode = NodeGameCoopEventTop::createWithParent(this);
    if (coopTopNode) {
        coopTopNode->setAnchorPoint(Vec2::ZERO);
        coopTopNode->setPosition(Vec2::ZERO);
        addChild(coopTopNode, 1);
    }
    if (coopMessageNode) coopMessageNode->removeFromParent();
    coopMessageNode = NodeGameCoopEventMessage::createWithParent(this);
    if (coopMessageNode) {
        coopMessageNode->setAnchorPoint(Vec2::ZERO);
        coopMessageNode->setPosition(Vec2::ZERO);
        addChild(coopMessageNode, 1);
    }
}

// Moves the player's row from entered to cancelled using the room and start date in the last
// status answer. The notice comes only after the save, because its button reloads the screen and
// the reload picks its room from these rows.
void GameCoopEventTopScene::cancelEntry(const std::string& message) {
    const Record status = DataServer::getInstance()->getCoopEventStatusData();
    {
        // The inner block ends the batch before any notice is shown; row creation and status
        // change are saved by one commit.
        userdb::Batch batch;
        Record row = coopevent::battleRowOrInsert(liveEventDetailId(), intOf(status, "cooproom_id"), std::string("0"));
        coopevent::moveBattleRow(row, COOP_EVENT_HISTORY_STATUS_ENTRY, COOP_EVENT_HISTORY_STATUS_CANCEL,
                                 intOf(status, "startdate"));
        // On a failed save the helper's pop-up takes the place of the cancel notice, with
        // "onReload" as its event, so the screen is fetched anew either way.
        if (!commitOrShowSaveFailed(batch, "coop entry cancel", "onReload")) return;
    }
    showReloadNotice("キャンセル", message);
}

// Does for a match what cancelEntry does for a cancellation: the row goes from entered to matched,
// is saved, and only then is the player told.
void GameCoopEventTopScene::onMatched() {
    const Record status = DataServer::getInstance()->getCoopEventStatusData();
    {
        userdb::Batch batch;
        Record row = coopevent::battleRowOrInsert(liveEventDetailId(), intOf(status, "cooproom_id"), std::string("0"));
        coopevent::moveBattleRow(row, COOP_EVENT_HISTORY_STATUS_ENTRY, COOP_EVENT_HISTORY_STATUS_MATCH,
                                 intOf(status, "startdate"));
        if (!commitOrShowSaveFailed(batch, "coop match", "onReload")) return;
    }
    // The match can come while the player has a pop-up or the purchase pop-up open, so both are
    // closed before the notice goes up.
    closePopup();
    closeToBuyPopup();
    showReloadNotice("マッチング完了", "マッチング完了しましたので\nバトルを開始します");
    // The sound follows the notice by a quarter of a second, as the message sound in onMessage
    // does.
    runAction(Sequence::create(DelayTime::create(0.25f),
                               CallFunc::create([] { Manager::playSE("se_matching_complete", true); })));
}

// ===================================================================================== entry

void GameCoopEventTopScene::onEntryComplete() {
    DataMaster* master = DataMaster::getInstance();
    const Record coop = master->getCoopEventData(liveEventDetailId());
    const Record entry = DataServer::getInstance()->getPostCoopEventEntryData();
    const int room = intOf(entry, "cooproom_id");
    const int team = intOf(entry, "team_id");
    // An accepted entry has a room and a team of at least 1; anything lower counts as refused, and
    // neither a row nor a board message is made.
    if (room < 1 || team < 1) {
        showReloadNotice("エントリー不可", "イベントエントリー期間外のため\nエントリーできませんでした");
        return;
    }
    {
        // The entry's row: not stored, the reload's status check makes it before anything is shown.
        userdb::Batch batch;
        coopevent::battleRowOrInsert(liveEventDetailId(), room, 0);
        if (!commitOrShowSaveFailed(batch, "coop entry", "onReload")) return;
    }
    const std::string fixed = master->getCoopFixedMessage(3, static_cast<int>(BoardMessageKind::Entry));
    const int teams = intOf(coop, "TEAM");
    // Teams count from 1 and each has its own board. For room 57, team 2 and TEAM 2, board "57_1"
    // gets the opponent wording and "57_2" the own-team wording, while the columns name team 2 on
    // both.
    for (int i = 1; i <= teams; ++i) {
        char key[32];
        std::snprintf(key, sizeof key, "%d_%d", room, i);
        // The fixed message is downloaded text: filled only through the checked formatter.
        const std::string message = Manager::fillMessage(fixed, {i == team ? "自分のチーム" : "相手のチーム"});
        postBoardMessage(key, FirebaseDatabaseController::messageColumns(team, BoardMessageKind::Entry, "", message),
                         -1, [this] {
                             // postBoardMessage opens the loading overlay but does not close it,
                             // so each continuation has to do so itself.
                             closeLoading();
                             if (coopTopNode) coopTopNode->eventFromView("onPostCoopEventEntryComplete", nullptr);
                         });
    }
}

void GameCoopEventTopScene::postBoardMessage(const std::string& boardKey, const RecordList& columns, int loadingMode,
                                             std::function<void()> then) {
    // The overlay goes up before the post, covering the wait for the answer and the pause after
    // it.
    loadingMode < 0 ? showLoading() : showLoading(loadingMode);
    // The callback gets a weak reference, so a pending answer does not keep the flag alive after
    // the scene.
    std::weak_ptr<bool> alive = alive_;
    FirebaseDatabaseController::getInstance()->postMessage(
        "message_board", boardKey, columns, [this, alive, then = std::move(then)](bool) {
            // Whatever the write reports, the flow goes on half a second later; but only while
            // this scene is there.
            auto token = alive.lock();
            // Nothing of the scene may be used before this check, because the captured pointer can
            // be stale by the time the answer comes.
            if (!token || !*token) return;
            runAction(Sequence::create(DelayTime::create(kPostContinueDelay), CallFunc::create(then)));
        });
}

// Offers recovery when an entry needs more stamina than the player has. The needed amount comes
// from the event's master data, and accepting goes on through "onShowStaminaRecoverPopup", which
// also sets the return mode.
void GameCoopEventTopScene::showStaminaShortage() {
    const Record coop = DataMaster::getInstance()->getCoopEventData(liveEventDetailId());
    showPopup({{"type", 3},
               {"title", "スタミナ不足"},
               {"message", "スタミナが不足しているためエントリーできません\nダイヤで回復してエントリーしますか？\n必要スタミナ：" +
                               std::to_string(intOf(coop, "NEED_STAMINA"))},
               {"negativeSelector", ""},
               {"negativeBtnTitle", "OK"},
               {"positiveSelector", "onShowStaminaRecoverPopup"},
               {"positiveBtnTitle", "OK"}});
}

// ===================================================================================== overlays

void GameCoopEventTopScene::setUntouchedLayer() { addDimmedLayer(kUntouchedLayerTag, 0, Color3B(0, 0, 0)); }

// Builds the pop-up from the back to the front: dim layer, inner layer, frame, then title and
// rewards inside the frame. The button is put on the inner layer, not the frame, so its position
// is in screen measures.
void GameCoopEventTopScene::showGainPop(const RecordList& rewards) {
    Manager::playSE("se_rank_up", true);
    LayerColor* dim = addDimmedLayer(kGainPopTag, 170);
    Layer* inner = addInnerLayer(dim);
    Sprite* frame = widgetpictures::pictureOrEmpty("image/login/popup_event_login.png");
    frame->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    inner->addChild(frame);
    const Size frameSize = frame->getContentSize();

    if (!rewards.empty()) {
        // Only the first reward's POINT decides the title, so the list is expected to belong to
        // one point step. 500 gives "500Pt.の報酬"; 0 or less gives "結果報酬".
        const int point = intOf(rewards.front(), "POINT");
        Label* title = Manager::getCommonLbl2(20);
        title->setHorizontalAlignment(TextHAlignment::LEFT);
        // The lower bound matters when the picture is missing and the frame is empty: a width of 0
        // would otherwise give -64. A frame 600 wide gives 536.
        title->setDimensions(std::max(0.0f, frameSize.width - 64), 30);
        title->setPosition(57, frameSize.height - 49);
        title->setTextColor(Manager::hexToColor("ffffff", 255));
        title->enableOutline(Manager::hexToColor("5598f7", 255), 2);
        title->setString(point >= 1 ? std::to_string(point) + "Pt.の報酬" : std::string("結果") + "報酬");
        frame->addChild(title);
    }
    // The rewards are captured by reference, so the builder has to place the rows before this call
    // returns.
    rewardgrid::build(frame, static_cast<int>(rewards.size()), kGainRowBase, [&rewards](Node* content, int i, Vec2 at) {
        rewardgrid::placeReward(content, rewards[static_cast<size_t>(i)], at, Manager::getCommonLbl2(20), 1, true);
    });
    if (MenuItemImage* ok = addPopupButton(inner, "image/system/btn_ok.png", Vec2(visibleSize.width / 2, 70),
                                           [this](Ref*) {
                                               Manager::playSE("se_btn_negative", true);
                                               eventFromView("onCloseGainPop", nullptr);
                                           }))
        ok->setName("btn_ok");
    popIn(inner);
}

// The overlay goes first, then the home panel hears of it, so whatever the panel does next is not
// under the old pop-up.
void GameCoopEventTopScene::closeGainPop() {
    removeOverlay(kGainPopTag);
    if (coopTopNode) coopTopNode->eventFromView("onCloseGainPop", nullptr);
}

// The panels are hidden, not removed, so they keep their state and endRule can bring them back
// without a new status request.
void GameCoopEventTopScene::showRule(const Record& params) {
    if (coopTopNode) coopTopNode->setVisible(false);
    if (coopMessageNode) coopMessageNode->setVisible(false);
    if (NodeCommonRule* rule = NodeCommonRule::createWithParent(this, params)) addChild(rule, 2);
}

// Visibility is restored before the panels are told, and each is told in its own way: the home
// panel by event, the board panel by showing the "onDummy" group again.
void GameCoopEventTopScene::endRule() {
    if (coopTopNode) coopTopNode->setVisible(true);
    if (coopMessageNode) coopMessageNode->setVisible(true);
    if (coopTopNode) coopTopNode->eventFromView("onRuleEnd", nullptr);
    if (coopMessageNode) coopMessageNode->showNodes("onDummy");
}

void GameCoopEventTopScene::showRangeList(const Record& params) {
    // A second open event while the list is up is ignored, before the sound is played.
    if (rangeList) return;
    Manager::playSE("se_btn_negative", true);
    rangeList = NodeCommonACScrollList::createWithParams(nullptr, params, this);
    if (!rangeList) return;
    rangeList->setPosition(Vec2::ZERO);
    addChild(rangeList, 2);
}

// ===================================================================================== board

void GameCoopEventTopScene::onMessage(const Record& message) {
    const int kind = intOf(message, "t");
    if (kind == static_cast<int>(BoardMessageKind::Entry) && coopTopNode)
        coopTopNode->eventParamFromView("onAddEntry", message);
    if (coopMessageNode && !coopMessageNode->isFirstLoadDone()) return;
    if (kind != static_cast<int>(BoardMessageKind::GiveStamina)) return;
    // Team members read the same board, so only the player named as receiver in "ut" hears the
    // sound and has the stock on the home panel brought up to date.
    if (textOf(message, "ut") != textOf(DataUser::getInstance()->userInfo_get(), "USER_ID")) return;
    runAction(Sequence::create(DelayTime::create(0.25f),
                               CallFunc::create([] { Manager::playSE("se_message_log", true); })));
    if (coopTopNode) coopTopNode->modMyStock();
}
