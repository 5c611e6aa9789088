/*
 * Runs the panel from entry to reward: onEnter checks the missions into lists, setUpUi builds the
 * tabs and one content layer for each kind, and a tapped cell button comes back here with its row
 * index as tag. The index is looked up in lists[kind], so a list must not change without its page
 * being rebuilt. A receive passes through receiveFrom, onReceive, openMask, showGainItemPop and
 * onPopupOk, which share receiveKind, receiveIndex and receiveRecord. The last step reads the
 * history again, checks the kind and rebuilds its page.
 */
#include "scenes/mission/NodeGameMissionTop.h"

#include <optional>

#include "app/JumpLink.h"
#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "framework/Base.h"
#include "platform/Action.h"
#include "platform/Clock.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "scenes/mission/MissionPopups.h"
#include "widgets/WidgetPictures.h"

using namespace engine;
using records::intOf;

namespace {

// Tabs count from 0 but the pictures from 1: tab 0 switched on gives "tab_mission_1_on.png".
std::string tabPicture(int tab, bool on) {
    return "image/mission/tab_mission_" + std::to_string(tab + 1) + (on ? "_on.png" : "_off.png");
}

// Takes the "TYPE" of the receive record: a list kind, or kAllClear for the bonus. Kind 0 has no
// case of its own and gets the daily title through the default.
const char* rewardTitle(int type) {
    switch (type) {
        case 1: return "今週の課題クリア";
        case 2: return "宿題クリア";
        case 3: return "期間限定クリア";
        case NodeGameMissionTop::kAllClear: return "今日の課題全てクリア！";
        default: return "今日の課題クリア";
    }
}

}  // namespace

NodeGameMissionTop* NodeGameMissionTop::createWithParent(Base* owner) {
    NodeGameMissionTop* panel = create();
    if (panel) panel->ownerBase = owner;
    return panel;
}

// Sets mode before the panel can enter a scene, because onEnter reads it to decide whether to
// build anything. The daily values are worked out right here, so the caller can read them without
// showing the panel.
NodeGameMissionTop* NodeGameMissionTop::createWithParent(Base* owner, int mode) {
    NodeGameMissionTop* panel = createWithParent(owner);
    if (!panel) return nullptr;
    panel->mode = mode;
    panel->initDailyMissionValues();
    return panel;
}

NodeGameMissionTop* NodeGameMissionTop::create() { return createWithInit<NodeGameMissionTop>(); }

bool NodeGameMissionTop::init() {
    if (!BaseNode::init()) return false;
    setName("NodeGameMissionTop");
    return true;
}

void NodeGameMissionTop::onEnter() {
    BaseNode::onEnter();
    getSize();
    // setUpUi stores its base layer in contentLayer, which makes that pointer the mark of a
    // finished build: a second onEnter stops here instead of adding the whole screen twice.
    if (mode != 0 || contentLayer) return;  // data only, or built already
    initValues();
    {
        // The three checks' first-seen history rows in one batch, taken at the first of them.
        std::optional<userdb::Batch> firstSeen;
        // The member points at a local variable, so it must be back to null before this block
        // ends; otherwise a later check would write through a dangling pointer.
        firstSeenBatch = &firstSeen;
        dailyMissionCheck();
        weeklyMissionCheck();
        eventMissionCheck();
        firstSeenBatch = nullptr;
        // The optional stays empty when none of the checks had a row to add, and then nothing is
        // committed.
        if (firstSeen) commitFirstSeen(*firstSeen);
    }
    setUpUi();
}

// "ToTop" is the string onBack hands to hideNodes. The "onEndShowNodes" given to showNodes matches
// no branch here.
void NodeGameMissionTop::eventFromView(const std::string& event, Ref*) {
    if (event == "ToTop") Manager::gotoScene(0);
}

// ============================================================================ screen

void NodeGameMissionTop::setUpUi() {
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    auto* base = LayerColor::create(Color4B(0, 0, 0, 0), w, h);
    addChild(base, 0);
    contentLayer = base;

    Sprite* header = widgetpictures::pictureOrEmpty("image/mission/header_mission.png");
    header->setPosition(240, h - 50);
    base->addChild(header, 3);
    leftNodes.push_back(header);
    const char* back = "image/system/btn_back.png";
    if (auto* item = MenuItemImage::create(back, back, [this](Ref* s) { onBack(s); })) {
        item->setName("onBack");
        auto* menu = Menu::create(item, nullptr);
        menu->setPosition(80, h - 50);
        base->addChild(menu, 3);
        leftNodes.push_back(menu);
    }

    tabFrame = widgetpictures::pictureOrEmpty("image/mission/frame_mission_tab.png");
    tabFrame->setPosition(797, h - 52);
    base->addChild(tabFrame, 3);
    rightNodes.push_back(tabFrame);
    // Positions inside tabFrame, not on the screen. The tab menus are its children and move with
    // it, so only the frame itself goes into rightNodes.
    const float tabX[4] = {63, 181, 294, 410};
    for (int tab = 0; tab < 4; ++tab) {
        const std::string picture = tabPicture(tab, tab == 0);
        auto* item = MenuItemImage::create(picture, picture, [this](Ref* s) { onTabBtn(s); });
        item->setTag(tab);
        item->setName("tab" + std::to_string(tab));
        auto* menu = Menu::create(item, nullptr);
        menu->setPosition(tabX[tab], tabFrame->getContentSize().height / 2);
        tabFrame->addChild(menu, 3);
        tabButtons[static_cast<size_t>(tab)] = item;
    }

    // The layers must exist before the four list builders run, since setUpMissionList returns at
    // once for a null layer. All four stay in place afterwards, and switching tabs only changes
    // which one is visible.
    for (int kind = 0; kind < 4; ++kind) {
        Layer* layer = Layer::create();
        layer->setVisible(kind == 0);
        base->addChild(layer, 1);
        rightNodes.push_back(layer);
        contentLayers[static_cast<size_t>(kind)] = layer;
    }
    setUpDailyMissionList();
    setUpWeeklyMissionList();
    setUpNormalMissionList();
    setUpEventMissionList();

    setOutPosition();
    showNodes("onEndShowNodes");
}

void NodeGameMissionTop::onTabBtn(Ref* sender) {
    Manager::playSE("se_btn_negative", true);
    auto* node = dynamic_cast<Node*>(sender);
    const int tab = node ? node->getTag() : 0;
    // setUpUi has already laid out the normal page, but without its check having run. The first
    // press on any tab runs the check and builds the page again, so the count badge of the normal
    // tab is also right only from then on.
    if (!normalListBuilt) {
        normalListBuilt = true;
        normalMissionCheck();
        setUpNormalMissionList();
    }
    for (int e = 0; e < 4; ++e) {
        if (Layer* layer = contentLayers[static_cast<size_t>(e)]) layer->setVisible(e == tab);
        widgetpictures::setButtonPicture(tabButtons[static_cast<size_t>(e)], tabPicture(e, e == tab));
    }
}

// ============================================================================ challenge and back

void NodeGameMissionTop::challengeFrom(int kind, Ref* sender) {
    auto* node = dynamic_cast<Node*>(sender);
    const RecordList& list = lists[static_cast<size_t>(kind)];
    // The tag is the row's index in the list. A sender that is not a node gives -1 and is dropped
    // by the range check, as is an index past the end.
    const int index = node ? node->getTag() : -1;
    if (index < 0 || index >= static_cast<int>(list.size())) return;
    onChallnge(list[static_cast<size_t>(index)]);
}

void NodeGameMissionTop::onDailyChallenge(Ref* sender) { challengeFrom(0, sender); }
void NodeGameMissionTop::onWeeklyChallenge(Ref* sender) { challengeFrom(1, sender); }
void NodeGameMissionTop::onNormalChallenge(Ref* sender) { challengeFrom(2, sender); }
void NodeGameMissionTop::onEventChallenge(Ref* sender) { challengeFrom(3, sender); }

// The row comes by value, so it stays valid even if following the link changes the list it was
// taken from.
void NodeGameMissionTop::onChallnge(Record row) {
    Manager::playSE("se_btn_positive", true);
    jumplink::follow(row);
}

void NodeGameMissionTop::onBack(Ref* sender) {
    // Blocks a second tap, which would otherwise start the hiding again while the first is still
    // under way.
    if (isAnimating) return;
    isAnimating = true;
    Manager::playSE("se_btn_negative", true);
    btnEffect(dynamic_cast<Node*>(sender));
    if (ownerBase) ownerBase->eventFromView("hideLeaderCharaImg", nullptr);
    hideNodes("ToTop");
}

void NodeGameMissionTop::onMenu(Ref*) { Manager::playSE("se_btn_positive", true); }

// ============================================================================ receiving

void NodeGameMissionTop::receiveFrom(int kind, Ref* sender) {
    auto* item = dynamic_cast<MenuItem*>(sender);
    const RecordList& list = lists[static_cast<size_t>(kind)];
    const int index = item ? item->getTag() : -1;
    if (index < 0 || index >= static_cast<int>(list.size())) return;
    receiveKind = kind;
    receiveIndex = index;
    // item cannot be null here, because a failed cast gave index -1 and returned above. Hiding and
    // disabling the button before the reward is given keeps the same row from being received
    // twice.
    item->setVisible(false);
    item->setEnabled(false);
    receiveRecord = list[static_cast<size_t>(index)];
    receiveRecord["TYPE"] = kind;
    // Together with "TYPE" and "ID" this is the key onReceive uses to find the history row; kinds
    // other than 3 use event 0.
    receiveRecord["EVENT_ID"] = kind == 3 ? eventId() : 0;
    // Only 0 moves to 1, so a later daily receive does not put a paid bonus (2) back to 1.
    if (kind == 0 && dailyAllClearState == 0) dailyAllClearState = 1;
    onReceive();
}

void NodeGameMissionTop::onDailyReceive(Ref* sender) { receiveFrom(0, sender); }
void NodeGameMissionTop::onWeeklyReceive(Ref* sender) { receiveFrom(1, sender); }
void NodeGameMissionTop::onNormalReceive(Ref* sender) { receiveFrom(2, sender); }
void NodeGameMissionTop::onEventReceive(Ref* sender) { receiveFrom(3, sender); }

// Works from receiveRecord alone, so the item fields as well as "TYPE", "EVENT_ID" and "ID" must
// be filled in before the call.
void NodeGameMissionTop::onReceive() {
    DataUser* user = DataUser::getInstance();
    userdb::Batch batch;
    user->addItemByType(intOf(receiveRecord, "ITEM_TYPE"), intOf(receiveRecord, "ITEM_ID"),
                        intOf(receiveRecord, "ITEM_NUM"));
    Record history = user->userMissionHistory_get(intOf(receiveRecord, "TYPE"), intOf(receiveRecord, "EVENT_ID"),
                                                  intOf(receiveRecord, "ID"));
    if (!history.empty()) {
        history["STATUS"] = "3";
        history["SYSTEM_ACCESS_TIME"] = std::to_string(static_cast<long long>(Clock::now()));
        user->userMissionHistory_update(history);
    }
    if (ownerBase && !ownerBase->commitOrShowSaveFailed(batch, "mission receive", "onMissionSaveFailed")) return;
    openMask();
}

// receiveKind still holds the kind of the failed receive. receiveFrom has hidden the button, and
// building the page anew from the history just read decides afresh whether the row gets one.
void NodeGameMissionTop::rebuildAfterSaveFailure() {
    missionHistory = DataUser::getInstance()->userMissionHistory_get();
    checkKind(receiveKind);
    setUpMissionList(receiveKind);
}

void NodeGameMissionTop::openMask() {
    Node* cell = nullptr;
    // Walks the tags set by setUpMissionList: the view (0), the layout in it (0), then the cell,
    // so row 2 is tag 1002. If a step is missing, cell stays null and the effect still leads on to
    // the pop-up.
    if (Layer* layer = contentLayers[static_cast<size_t>(receiveKind)]) {
        if (Node* view = layer->getChildByTag(0)) {
            if (Node* layout = view->getChildByTag(0)) cell = layout->getChildByTag(kCellTag + receiveIndex);
        }
    }
    missionpopup::receiveEffect(this, kMaskTag, cell, [this] { showGainItemPop(); });
}

void NodeGameMissionTop::showGainItemPop() {
    Manager::playSE("se_rank_up", true);
    Layer* content = missionpopup::open(this, kPopupTag, 170);
    missionpopup::addReward(content, visibleSize.width, visibleSize.height, rewardTitle(intOf(receiveRecord, "TYPE")),
                            receiveRecord, [this](Ref* s) { onPopupOk(s); });
    // Comes after addReward so that the frame, as a child of content, scales up with it.
    missionpopup::popIn(content);
}

void NodeGameMissionTop::onPopupOk(Ref*) {
    // Holds a reference to the panel until the function returns, as its members are still used
    // after the pop-up, and with it the button being handled, is removed.
    RefPtr<NodeGameMissionTop> keep(this);
    Manager::playSE("se_btn_negative", true);
    if (Node* popup = getChildByTag(kPopupTag)) popup->removeFromParent();
    // The history has to be fresh before checkKind, which takes each row's "STATUS" from it; with
    // the old copy the received row would be offered again.
    missionHistory = DataUser::getInstance()->userMissionHistory_get();
    const int type = intOf(receiveRecord, "TYPE");
    if (type < 0 || type > 3) return;  // the all-clear bonus rebuilds nothing
    checkKind(type);
    setUpMissionList(type);
}
