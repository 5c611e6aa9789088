/*
 * Lists the missions of the live's song and then opens a pop-up with the rewards won. Both
 * update(), once the list has no reveals pending, and a tap can end the waiting; they meet in
 * openRewardsOnce, which moves pageState from 0 to 999. The next tap handled in that state sends
 * the page out, and "gotoResultGain" travels through hideNodes and eventFromView to the owner. The
 * touch prompt stays hidden until the pop-up's button closes it.
 */
#include "scenes/liveresult/NodeGameLiveResultMission.h"

#include <algorithm>

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/Action.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "scenes/liveresult/ResultParts.h"
#include "widgets/NodeCommonMissionList.h"
#include "widgets/WidgetPictures.h"
#include "framework/EntryScope.h"

using namespace engine;
using records::intOf;
using widgetpictures::pictureOrEmpty;

namespace {

Label* rowText(const std::string& text) {
    // The width of 0 sets no fixed box, so the label's content width is that of its text; the
    // reward rows use it to align the amounts.
    return widgetpictures::label(false, 20, TextHAlignment::LEFT, Size(0, 30), "363636", text);
}

}  // namespace

NodeGameLiveResultMission* NodeGameLiveResultMission::createWithParent(Base* scene) { return createFor<NodeGameLiveResultMission>(scene); }

NodeGameLiveResultMission* NodeGameLiveResultMission::create() { return createWithInit<NodeGameLiveResultMission>(); }

bool NodeGameLiveResultMission::init() {
    if (!BaseNode::init()) return false;
    setName("NodeGameLiveResultMission");
    return true;
}

void NodeGameLiveResultMission::onEnter() {
    EntryScope entry;  // the page's reads on one connection, its pictures looked up once
    BaseNode::onEnter();
    setListener();
    getSize();
    initValues();
    setUpUi();
    // Comes after setUpUi, since update() reads missionList without a null check.
    scheduleUpdate();
}

void NodeGameLiveResultMission::setListener() {
    resultparts::listenTouches(this, [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); });
}

void NodeGameLiveResultMission::initValues() {
    pageState = 0;
    rewardsPopupOpened = 0;
}

void NodeGameLiveResultMission::setUpUi() {
    DataUser* user = DataUser::getInstance();
    const float W = visibleSize.width;
    const float H = visibleSize.height;
    dimLayer = LayerColor::create(Color4B(0, 0, 0, 204), W, H);
    addChild(dimLayer, 0);

    touchPrompt = pictureOrEmpty("image/live/txt_touch.png");
    touchPrompt->setPosition(W / 2, 34);
    touchPrompt->setVisible(false);
    touchPrompt->setName("touchPrompt");  // scripts tap the page through it
    // Blinks in a cycle of 1.4 seconds from the start, even while hidden, so the button only has
    // to make it visible.
    touchPrompt->runAction(RepeatForever::create(Sequence::create(FadeOut::create(0.7f), FadeIn::create(0.7f))));
    dimLayer->addChild(touchPrompt, 0);

    pageTitle = pictureOrEmpty("image/live/txt_mission.png");
    // Starts transparent and 30 below its resting place: the move below carries it from H - 86 to
    // H - 56 while it fades in.
    pageTitle->setPosition(W / 2, H - 86);
    pageTitle->setOpacity(0);
    pageTitle->runAction(Spawn::create(FadeIn::create(0.1f), MoveBy::create(0.1f, Vec2(0, 30))));
    dimLayer->addChild(pageTitle, 2);

    missionList = NodeCommonMissionList::createWithParams(
        ownerBase, {{"musicId", user->selectedMusicId}, {"difficulty", user->selectedDifficulty}, {"mode", 1}});
    missionList->setPosition(W / 2, H / 2 - 20);
    dimLayer->addChild(missionList, 2);
    // The title is not added here; it has its own fade and move, which onTouchBegan repeats on the
    // way out.
    leftNodes.push_back(missionList);
    setOutPosition();
    showNodes("onEndShowNodes");
}

void NodeGameLiveResultMission::update(float) {
    // Waits while the list still has a reveal to play; from 0 pending the rewards open without a
    // tap.
    if (pageState != 0 || missionList->pendingReveals >= 1) return;
    openRewardsOnce();
}

void NodeGameLiveResultMission::openRewardsOnce() {
    if (rewardsPopupOpened == 0) {
        // Marked before the pop-up is built, so that it is opened once at most.
        rewardsPopupOpened = -1;
        showRewardsPopup();
    }
    pageState = 999;
}

bool NodeGameLiveResultMission::onTouchBegan(Touch*, Event*) {
    if (pageState == 0) {
        // A tap during the reveals does not wait for them: the rewards open at once.
        openRewardsOnce();
    } else if (pageState == 999) {
        Manager::playSE("se_btn_positive", true);
        // Set before the nodes move out, so further taps and frames find neither 0 nor 999 and do
        // nothing.
        pageState = -1;
        hideNodes("gotoResultGain");
        pageTitle->runAction(Spawn::create(FadeOut::create(0.1f), MoveBy::create(0.1f, Vec2(0, 30))));
    }
    return true;
}

void NodeGameLiveResultMission::eventFromView(const std::string& event, Ref*) {
    if (event == "gotoResultGain" && ownerBase) ownerBase->eventFromView(event, nullptr);
}

void NodeGameLiveResultMission::showRewardsPopup() {
    Manager::playSE("se_btn_positive", true);
    const float W = visibleSize.width;
    const float H = visibleSize.height;
    Layer* inner = widgetpictures::addPopupLayer(this, 153, 0);
    // The parent of the inner layer is kept, so that removing it takes the dimming and the
    // contents away together.
    rewardsPopup = inner->getParent();

    Sprite* frame = pictureOrEmpty("image/live/popup_mission_clear.png");
    frame->setPosition(W / 2, H / 2);
    inner->addChild(frame);

    const RecordList& rewards = DataUser::getInstance()->liveGainMissionRewards;
    // Never lower than the view, so that a few rows, placed downwards from the top edge, start at
    // the top of the view and not at its bottom.
    const float height = std::max(kViewHeight, kRowHeight * float(rewards.size()));
    ui::Layout* list = ui::Layout::create();
    list->setContentSize(Size(kListWidth, height));
    int coins = 0;
    int friendPoints = 0;
    int diamonds = 0;
    for (size_t i = 0; i < rewards.size(); ++i) {
        const Record& reward = rewards[i];
        const int itemId = intOf(reward, "itemId");
        const int count = intOf(reward, "itemCount");
        const float y = height - kRowHeight * float(i + 1);
        Label* title = rowText(records::textOf(reward, "title"));
        title->setPosition(0, y);
        list->addChild(title);
        Label* amount = rowText(Manager::getCommaFormat(count));
        // Aligns the amounts at x = 350: one that is 60 wide starts at 290, with its icon at 260.
        const float start = 350 - amount->getContentSize().width;
        amount->setPosition(start, y);
        list->addChild(amount);
        Sprite* icon = pictureOrEmpty(DataMaster::getRewadIconFile(itemId));
        icon->setPosition(start - 30, y + 20);
        list->addChild(icon);
        // Only these ids enter the totals; other items appear in the list alone. Ids 2 and 3 share
        // one sum, so 5 of one and 10 of the other show 15.
        if (itemId == 1) coins += count;
        if (itemId == 6) friendPoints += count;
        if (itemId == 2 || itemId == 3) diamonds += count;
    }

    const std::pair<int, float> totals[] = {{coins, 236.0f}, {friendPoints, 191.0f}, {diamonds, 146.0f}};
    for (const auto& [total, y] : totals) {
        Label* label = widgetpictures::label(true, 20, TextHAlignment::RIGHT, Size(200, 30), "363636",
                                          Manager::getCommaFormat(total));
        label->setPosition(532, y);
        frame->addChild(label);
    }

    ui::ScrollView* view = ui::ScrollView::create();
    view->setDirection(ui::ScrollView::Direction::VERTICAL);
    view->setContentSize(Size(kListWidth, kViewHeight));
    view->setBounceEnabled(false);
    view->setClippingEnabled(true);
    view->setAnchorPoint(Vec2::ZERO);
    view->setPosition(W / 2 - 342, 178);
    view->addChild(list);
    // The scroll range comes from the list's height and has to be set before jumpToTop below.
    view->setInnerContainerSize(list->getContentSize());
    inner->addChild(view, 1, kListTag);
    view->jumpToTop();

    Menu* button = widgetpictures::buttonMenu("image/live/btn_get.png", [this](Ref*) {
        Manager::playSE("se_btn_negative", true);
        touchPrompt->setVisible(true);
        // The member is cleared before the removal, so it never points to a removed node and a
        // repeated call does nothing. The removal comes last because it takes away the button
        // whose callback is running.
        Node* popup = rewardsPopup;
        rewardsPopup = nullptr;
        if (popup) popup->removeFromParent();
    }, 1);
    button->setPosition(789, 183);
    inner->addChild(button, 2, kButtonTag);
    widgetpictures::popIn(inner);
}
