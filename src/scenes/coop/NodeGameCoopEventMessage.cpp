/*
 * Carries the board panel from its first entry into the running scene to its exit. The first
 * onEnter reads the player's status into members, builds the composer and the lists from them, and
 * then reads the board if the player is entered. A received message travels from the store's
 * dispatcher event through a copy posted to the main thread to setListDataDo, which feeds the
 * lists. teamKey ties the steps together: it is filled only for an entered player with a room and
 * a team, and attaching, reading and detaching all depend on it.
 */
#include "scenes/coop/NodeGameCoopEventMessage.h"

#include <cstdio>

#include "app/AppData.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "net/DataServer.h"
#include "platform/Action.h"
#include "platform/Clock.h"
#include "platform/Director.h"
#include "platform/EventDispatcher.h"
#include "platform/Label.h"
#include "platform/MainThread.h"
#include "scenes/coop/FirebaseDatabaseController.h"

using namespace engine;
using records::intOf;
using records::textOf;

namespace {

constexpr const char* kBoardRoot = "message_board";

// The row code reads messages back by these keys, so a key renamed here must change there too. The
// type is stored as the enum's integer.
RecordList boardColumnTable() {
    RecordList table;
    for (auto [key, type] : {std::pair<const char*, BoardColumnType>{"s", BoardColumnType::Integer},
                             {"t", BoardColumnType::Integer}, {"tm", BoardColumnType::Integer},
                             {"u", BoardColumnType::Text}, {"ut", BoardColumnType::Text},
                             {"h", BoardColumnType::Text}, {"m", BoardColumnType::Text},
                             {"lc", BoardColumnType::Integer}, {"ls", BoardColumnType::Integer}})
        table.push_back({{"key", key}, {"type", static_cast<int>(type)}});
    return table;
}

}  // namespace

NodeGameCoopEventMessage* NodeGameCoopEventMessage::create() { return createWithInit<NodeGameCoopEventMessage>(); }

NodeGameCoopEventMessage* NodeGameCoopEventMessage::createWithParent(Base* scene) {
    return BaseNode::createFor<NodeGameCoopEventMessage>(scene);
}

// The listener's callback holds a bare pointer to this panel, so it must not outlive it. After
// onExit the member is already null and nothing is left to do.
NodeGameCoopEventMessage::~NodeGameCoopEventMessage() {
    if (receiveListener_) Director::getInstance()->getEventDispatcher()->removeEventListener(receiveListener_);
}

bool NodeGameCoopEventMessage::init() {
    if (!BaseNode::init()) return false;
    setName("NodeGameCoopEventMessage");
    return true;
}

// Says nothing about room or team, which is why callers that use the board also test teamKey.
bool NodeGameCoopEventMessage::entered() const {
    const int entry = intOf(status, "ENTRY");
    return entry == 1 || entry == 2;
}

int NodeGameCoopEventMessage::checkCurrentOpen() const {
    DataMaster* master = DataMaster::getInstance();
    DataUser* user = DataUser::getInstance();
    const Record event = master->getEvent(user->liveEventId);
    const Record coop = master->getCoopEventData(user->liveEventDetailId);
    const time_t start = DataMaster::getPeriodTime(event, "START_", 0);
    const time_t end = DataMaster::getPeriodTime(event, "END_", 59);
    const time_t entryEnd = DataMaster::getPeriodTime(coop, "ENTRY_END_", 59);
    const time_t now = Clock::now();
    // The end is tested first, so -1 wins even if the entry period were to reach past the event's
    // end. The comparisons are strict at the end: with an end of 20:00:59, that second still
    // counts as open and 21:00 minutes past does not.
    return now > end ? -1 : now < start ? 9 : now <= entryEnd ? 0 : 1;
}

void NodeGameCoopEventMessage::onEnter() {
    BaseNode::onEnter();
    if (setUp_) return;
    setUp_ = true;
    // The order matters: setUpUi and setUpList read the status and phase set here, and setUpList
    // adds its lists to the container that setUpUi creates.
    initValues();
    setUpUi();
    setUpList();
    if (entered()) {
        // Must be 2 before messages are handled, because setListDataDo drops whatever comes in
        // another state.
        boardState = 2;
        onModifyListFromMode(listMode);
        setUpData();
    } else {
        boardState = 1;
        firstLoadDone = true;
    }
    setListener();
}

void NodeGameCoopEventMessage::onExit() {
    // However the screen is left (the alert's way home, a pop-up's scene change, a rebuilt
    // panel), the board stops listening with its node: the store is free for the next board.
    if (entered() && !teamKey.empty()) stopListening();
    // The panel's own listener goes with it at the latest.
    if (receiveListener_) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(receiveListener_);
        receiveListener_ = nullptr;
    }
    BaseNode::onExit();
}

void NodeGameCoopEventMessage::initValues() {
    chosenMessagePosition = -1;
    teamKey.clear();
    // Taken once: the composer goes on judging by this value, not by the clock.
    phase = checkCurrentOpen();
    status = DataServer::getInstance()->getCoopEventStatusData();
    const bool running =
        intOf(status, "ENTRY") == 1 && intOf(status, "started") == 1 && intOf(status, "finished") == 0;
    // The stored mode is not checked for range here; listOfMode shows list 3 for a value outside 0
    // to 3.
    listMode = running ? AppData::getInt("COOP_EVENT_MESSAGE_SHOW") : 3;
    roomMembers = DataServer::getInstance()->getCoopEventUserDataList();
    membersById.clear();
    for (const Record& member : roomMembers) membersById[textOf(member, "userid")] = member.toValueMap();
    preparedTexts = DataMaster::getInstance()->getCoopFixedMessage(2);
    if (entered()) {
        const int room = intOf(status, "cooproom_id");
        const int team = intOf(status, "team_id");
        // Ids count from 1. Room 12 and team 3 give "12_3"; with either below 1 the key stays
        // empty and nothing is attached or read.
        if (room >= 1 && team >= 1) {
            char key[32];
            std::snprintf(key, sizeof key, "%d_%d", room, team);
            teamKey = key;
        }
    }
    FirebaseDatabaseController* store = FirebaseDatabaseController::getInstance();
    store->setColumnData(kBoardRoot, boardColumnTable());
    if (entered() && !teamKey.empty()) store->setupMessageHandle(kBoardRoot, teamKey);
    // A second listener would append each received message twice, so a repeated call keeps the
    // first.
    if (!receiveListener_) {
        receiveListener_ = Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            FirebaseDatabaseController::kReceiveEvent, [this](EventCustom* event) {
                // The event's data lives for the dispatch only: a copy goes on.
                if (auto* message = static_cast<Record*>(event->getUserData())) setListData(*message);
            });
    }
    addressees = {{{"username", "全員"}, {"userid", "0"}}};
    // The player's id is read once: every row compares it, and each read opens the database.
    ownUserId = textOf(DataUser::getInstance()->userInfo_get(), "USER_ID");
    // Until the battle has started only the whole-team entry is offered. After that the own team's
    // members follow it, without the player.
    if (intOf(status, "started") != 0) {
        for (const Record& member : roomMembers) {
            if (textOf(member, "userid") == ownUserId || intOf(member, "team_id") != intOf(status, "team_id")) continue;
            addressees.push_back({{"username", textOf(member, "username")}, {"userid", textOf(member, "userid")}});
        }
    }
    // Positions count backwards through the entries (entryOf). With three team mates there are 4
    // entries, and position 3 designates entry 0, the whole team.
    chosenAddresseePosition = static_cast<int>(addressees.size()) - 1;
}

void NodeGameCoopEventMessage::setUpData() {
    // Cleared together, since messageMembers_ is indexed by position in receivedMessages.
    receivedMessages.clear();
    messageMembers_.clear();
    if (!entered() || teamKey.empty()) {
        // With nothing to read no callback would come, and isFirstLoadDone() would stay false.
        firstLoadDone = true;
        return;
    }
    if (ownerBase) ownerBase->showLoading();
    // The answer may come after the panel is gone, so the callbacks hold it weakly and check it
    // again after the delay.
    WeakNode<NodeGameCoopEventMessage> self(this);
    FirebaseDatabaseController::getInstance()->getMessageList(kBoardRoot, teamKey, Record(), [self] {
        NodeGameCoopEventMessage* panel = self.get();
        if (!panel) return;
        panel->runAction(Sequence::create(DelayTime::create(kFirstLoadDelay), CallFunc::create([self] {
                                              NodeGameCoopEventMessage* p = self.get();
                                              if (!p) return;
                                              if (p->ownerBase) p->ownerBase->closeLoading();
                                              p->firstLoadDone = true;
                                          })));
    });
}

// Claims a touch and does nothing with it. No member keeps this listener, and neither onExit nor
// the destructor removes it by hand, unlike receiveListener_.
void NodeGameCoopEventMessage::setListener() {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    listener->onTouchMoved = [](Touch*, Event*) {};
    listener->onTouchEnded = [](Touch*, Event*) {};
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void NodeGameCoopEventMessage::setListData(const Record& message) {
    WeakNode<NodeGameCoopEventMessage> self(this);
    // The message is captured by value because the caller's record may be gone when the posted
    // call runs. If the panel has gone by then, the message is dropped.
    MainThread::post([self, message] {
        if (NodeGameCoopEventMessage* panel = self.get()) panel->setListDataDo(message);
    });
}

// May run twice, once for the end event and again from onExit: the event listener is guarded by
// its null test. Callers make sure that teamKey is not empty, so the store gets the key that was
// attached.
void NodeGameCoopEventMessage::stopListening() {
    if (receiveListener_) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(receiveListener_);
        receiveListener_ = nullptr;
    }
    FirebaseDatabaseController::getInstance()->removeAllHandle(kBoardRoot, teamKey);
}

void NodeGameCoopEventMessage::eventFromView(const std::string& event, Ref*) {
    if (event == "onEndFirebaseDatabaseListen") {
        if (entered() && !teamKey.empty()) stopListening();
        return;
    }
    if (event == "onACListOpen4Message" || event == "onACListOpen4To") {
        // The label is hidden while its choice list is open, and closeChoice shows it again. It is
        // null when the event was over at set-up, as no composer was built.
        if (engine::Label* label = event == "onACListOpen4Message" ? messageLabel : addresseeLabel)
            label->setVisible(false);
        return;
    }
    if (event == "onACListClose4Message") return closeChoice(true);
    if (event == "onACListClose4To") return closeChoice(false);
}
