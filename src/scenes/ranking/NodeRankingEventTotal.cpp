/*
 * Shows one event's overall user ranking from replies that DataServer already holds; it sends no
 * request of its own. On first entry initValues copies the event row and both player lists into
 * the panel, and setUpUi then draws the frame, the tabs, the period and either the list or the
 * not-started text. Tab and list handling is inherited from NodeRankingUserPanel, while closing is
 * handled here and goes to the owner.
 */
#include "scenes/ranking/NodeRankingEventTotal.h"

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "net/DataServer.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "scenes/ranking/CheerEvents.h"
#include "scenes/ranking/RankingPanelParts.h"

using namespace engine;
using records::intOf;

NodeRankingEventTotal* NodeRankingEventTotal::createWithParent(Base* owner, BaseNode* parent) {
    auto* panel = createFor<NodeRankingEventTotal>(owner);
    if (!panel) return nullptr;
    panel->parentNode = parent;
    panel->setName("NodeRankingEventTotal");
    return panel;
}

// initValues must come first: setUpUi reads the event row, the list layout and the starting tab
// from it.
void NodeRankingEventTotal::onFirstEnter() {
    getSize();
    initValues();
    setUpUi();
    setListener();
}

void NodeRankingEventTotal::initValues() {
    isClosing = false;
    list.listTab = 1;
    list.layout.minHeight = 390.0f;
    list.layout.view = Size(550.0f, 390.0f);
    list.layout.origin = Vec2(300.0f, 120.0f);
    list.layout.scrollBarHides = true;
    list.layout.inRightSlideList = false;
    DataUser* user = DataUser::getInstance();
    // Despite its name this field holds an event id; the reward list stores the "ID" of its
    // selected event there. Below 1 the event row stays empty and the server lists are not read.
    eventId = user->rankingEventRewardGirlId;
    if (eventId >= 1) {
        const RecordList& events = DataMaster::getInstance()->getRankingEventInfo();
        // Searches from the end, so the last row wins if an id occurs twice. Without a match
        // currentEvent stays empty, but the player lists are still taken.
        for (auto it = events.rbegin(); it != events.rend(); ++it) {
            if (intOf(*it, "ID") != eventId) continue;
            currentEvent = *it;
            break;
        }
        user->rankingSceneMode = 0;
        DataServer* server = DataServer::getInstance();
        list.selfRows = server->getCheersEventRankingGroupWeeklyUserListData();
        list.topRows = server->getCheersEventRankingGroupTotalUserListData();
        // With no rows for tab 1 the panel opens on tab 2 instead of an empty list.
        if (list.selfRows.empty()) list.listTab = 2;
    }
    list.eventPeriodTexts = RankingUserList::periodTexts();
}

void NodeRankingEventTotal::setUpUi() {
    addBlockingLayers();
    totalFrame = rankingparts::pictureOrEmpty("image/ranking/popup_totalranking.png");
    totalFrame->setPosition(visibleSize.width / 2.0f, visibleSize.height / 2.0f);
    totalFrame->setName("totalFrame");
    contentLayer->addChild(totalFrame, 0);
    const Size size = totalFrame->getContentSize();
    auto* close = rankingparts::pictureButton("image/another/btn_close.png", [this](Ref* s) { onClose(s); });
    // Centres the button 10 inside the frame's top right corner: a frame 800 wide centred at 568
    // puts it at 568 + 400 - 10 = 958.
    contentLayer->addChild(rankingparts::buttonMenu(close, Vec2(totalFrame->getPositionX() + size.width / 2.0f - 10.0f,
                                                                totalFrame->getPositionY() + size.height / 2.0f - 10.0f)),
                           2);
    addTabItems(totalFrame, Vec2(424.0f, 514.0f), Vec2(544.0f, 514.0f), false);

    if (!currentEvent.empty()) {
        const int open = cheerevents::openState(currentEvent);
        // Kept in the panel's own copy of the row, so the master table is not changed. The choice
        // between list and not-started text below reads it back.
        currentEvent["OPEN"] = open;
        Sprite* period = rankingparts::pictureOrEmpty(cheerevents::periodFramePicture(open));
        period->setPosition(311.0f, 30.0f);
        period->setName("periodFrame");
        totalFrame->addChild(period, 1);
        Label* text = Manager::getCommonLbl(13);
        text->setTextColor(Manager::hexToColor("333333", 255));
        text->setAlignment(TextHAlignment::CENTER, TextVAlignment::BOTTOM);
        text->setDimensions(235.0f, 26.0f);
        text->setAnchorPoint(Vec2::ZERO);
        text->setPosition(92.0f, 6.0f);
        text->setString(cheerevents::periodText(currentEvent));
        period->addChild(text, 1);
    }
    // State 1 is an event that has not begun. An event without a master row has no state and takes
    // the list branch.
    if (!currentEvent.empty() && intOf(currentEvent, "OPEN") == 1)
        addNotStartedText(totalFrame, Vec2(630.0f, 190.0f));
    else
        onShowChangeFromMode(list.listTab);
    setOutPosition();
    showNodes("onEndShowNodes");
}

void NodeRankingEventTotal::onClose(Ref*) {
    if (isClosing) return;
    // Set before the event goes out, so a second tap during closing sends nothing.
    isClosing = true;
    Manager::playSE("se_btn_negative", true);
    eventFromView("onCloseEventTotal", nullptr);
}

void NodeRankingEventTotal::eventFromView(const std::string& event, Ref* sender) {
    // Keeps the panel alive until the method returns, even if the owner removes it while handling
    // the close event.
    RefPtr<NodeRankingEventTotal> keep(this);
    if (event == "onCloseEventTotal") {
        if (ownerBase) ownerBase->eventFromView(event, nullptr);
        return;
    }
    NodeRankingUserPanel::eventFromView(event, sender);
}
