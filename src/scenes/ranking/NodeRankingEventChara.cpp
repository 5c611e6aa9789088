/*
 * Shows one idol within one cheer event: her picture and name, the star stage with its bar, the
 * player lists and a drop-down of the events she is featured in. The idol and event ids come from
 * DataUser and must be set before the panel is entered. initValues gathers the master rows and
 * reply figures, then setUpUi and setUpInfo draw them. Picking another event stores its id and
 * sends a new request. An idol id below 1 means there is no favourite, and just a notice and the
 * back button are built.
 */
#include "scenes/ranking/NodeRankingEventChara.h"

#include <algorithm>
#include <cstdio>

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "net/DataServer.h"
#include "platform/FileUtils.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scale9Sprite.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "scenes/ranking/CheerEvents.h"
#include "scenes/ranking/RankingPanelParts.h"
#include "widgets/NodeCommonACList.h"

using namespace engine;
using records::intOf;
using records::textOf;

namespace {

// Equals the width of the bar picture cut out in setUpInfo, so a full bar is shown unstretched.
constexpr float kLongBarWidth = 182.0f;

std::string formatInt(const char* format, int value) {
    // The longest text made here is the idol picture's path, at most 54 characters with the widest
    // int. A longer format would be cut at 63.
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

Label* styled(Label* label, const std::string& colour, const std::string& outline, int outlineWidth) {
    label->setTextColor(Manager::hexToColor(colour, 255));
    // An empty outline colour means no outline, and the width is then ignored.
    if (!outline.empty()) label->enableOutline(Manager::hexToColor(outline, 255), outlineWidth);
    return label;
}

// Scaled down to the width when wider, else at scale 1.
void fitTo(Label* label, float width) {
    const float shown = label->getContentSize().width;
    // A name 980 wide with a limit of 490 gets scale 0.5. An empty label has width 0 and keeps
    // scale 1, which avoids dividing by zero. Call it after the text is set.
    label->setScale(shown >= width && shown > 0.0f ? width / shown : 1.0f);
}

}  // namespace

NodeRankingEventChara* NodeRankingEventChara::createWithParent(Base* owner, BaseNode* parent) {
    auto* panel = createFor<NodeRankingEventChara>(owner);
    if (!panel) return nullptr;
    panel->parentNode = parent;
    panel->setName("NodeRankingEventChara");
    return panel;
}

void NodeRankingEventChara::onFirstEnter() {
    getSize();
    // Must run before setUpUi, which branches on the idol id and draws the event chosen here.
    initValues();
    setUpUi();
    setListener();
}

void NodeRankingEventChara::initValues() {
    DataUser* user = DataUser::getInstance();
    DataMaster* master = DataMaster::getInstance();
    list.listTab = 1;
    girlId = user->rankingGirlId;
    eventId = user->rankingEventRewardGirlId;
    // Leaves the event, the idol's rows and the lists empty; setUpUi makes the same test and never
    // reaches the code that needs them.
    if (girlId < 1) return;
    girlInfo = master->getGirlInfo(girlId);
    groupInfo = master->getGroupInfo(intOf(girlInfo, "GROUP_ID"));
    const std::vector<int> pickupTypes = master->getRankingEventPickup4Girl(girlId);
    const RecordList& events = master->getRankingEventInfo();
    // Walks the events backwards, so pickupEvents is in reverse master order: with 11, 12 and 13
    // in the master data and 12 not featuring the idol, it holds 13, 11. The drop-down relies on
    // this order.
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
        const int type = intOf(*it, "PICKUP_TYPE");
        if (std::find(pickupTypes.begin(), pickupTypes.end(), type) == pickupTypes.end()) continue;
        pickupEvents.push_back(*it);
        if (intOf(*it, "ID") == eventId) currentEvent = *it;
    }
    // When the wanted event does not feature the idol, the last entry is taken, which is the first
    // matching row of the master data: 11 in a list of 13, 11.
    if (currentEvent.empty() && !pickupEvents.empty()) currentEvent = pickupEvents.back();
    user->rankingSceneMode = 0;
    DataServer* server = DataServer::getInstance();
    charaTotals = server->getCheersEventRankingCharaData();
    list.selfRows = server->getCheersEventRankingWeeklyUserListData();
    list.topRows = server->getCheersEventRankingMonthlyUserListData();
    // With no rows for the first tab the panel opens on the second instead of on an empty list.
    if (list.selfRows.empty()) list.listTab = 2;
    ownCheerPoints = 0;
    const Record own = user->userCheerPoint_get(eventId, girlId);
    // An empty record means the player has no points noted for this idol in this event, and the 0
    // stands.
    if (!own.empty()) ownCheerPoints = intOf(own, "POINT");
    list.eventPeriodTexts = RankingUserList::periodTexts();
}

void NodeRankingEventChara::setUpUi() {
    const float w = visibleSize.width, h = visibleSize.height;
    DataUser* user = DataUser::getInstance();
    addBlockingLayers();
    Sprite* background = rankingparts::pictureOrEmpty("image/ranking/frame_idolsolo.png");
    background->setPosition(w / 2.0f, h / 2.0f);
    contentLayer->addChild(background, 0);

    auto* back = rankingparts::pictureButton("image/system/btn_back.png", [this](Ref* s) { onBack(s); });
    Menu* backMenu = rankingparts::buttonMenu(back, Vec2(50.0f, h - 43.0f));
    contentLayer->addChild(backMenu, 2);
    leftNodes.push_back(backMenu);

    // This branch ends the method early, so it has to do the closing setOutPosition and showNodes
    // itself; without them the frame would not make its entrance.
    if (girlId < 1) {
        noFavoriteFrame = rankingparts::pictureOrEmpty("image/ranking/frame_favorite0.png");
        noFavoriteFrame->setPosition(w / 2.0f, h / 2.0f - 40.0f);
        noFavoriteFrame->setName("noFavoriteFrame");
        contentLayer->addChild(noFavoriteFrame, 0);
        rightNodes.push_back(noFavoriteFrame);
        const Size size = noFavoriteFrame->getContentSize();
        Label* text = styled(Manager::getCommonLbl2(24), "ffffff", "ff5a98", 4);
        text->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
        text->setDimensions(size.width, 36.0f);
        text->setString("お気に入り登録しているアーティストはいません。");
        text->setPosition(0.0f, size.height / 2.0f);
        noFavoriteFrame->addChild(text, 1);
        setOutPosition();
        showNodes("onEndShowNodes");
        return;
    }

    const bool favourite = intOf(user->userGirlInfo_get(girlId), "FAVORITE") == 1;
    auto* favouriteItem = rankingparts::pictureButton(
        favourite ? "image/ranking/btn_favorite_on.png" : "image/ranking/btn_favorite_off.png",
        [this](Ref* s) { onChangeFavorite(s); });
    favouriteItem->setName("btn_favorite");
    // The tag goes with the shared button handling, while the menu below gets its own tag so that
    // it can be found again in contentLayer.
    favouriteItem->setTag(1);
    Menu* favouriteMenu = rankingparts::buttonMenu(favouriteItem, Vec2(48.0f, 520.0f));
    contentLayer->addChild(favouriteMenu, 2, kFavoriteMenuTag);
    leftNodes.push_back(favouriteMenu);
    // Mode 0 is what the event list sets when one of its cards is tapped. Coming from the search,
    // which sets 1, the button is left out.
    if (user->rankingEventCharaMode == 0) {
        auto* search = rankingparts::pictureButton("image/ranking/btn_search.png", [this](Ref* s) { onListMode(s); });
        search->setTag(3);
        Menu* searchMenu = rankingparts::buttonMenu(search, Vec2(48.0f, 440.0f));
        contentLayer->addChild(searchMenu, 2);
        leftNodes.push_back(searchMenu);
    }
    const std::string picture =
        Manager::getPathServerImage(formatInt("image/chara/icon/info_pic/img_wide_idol%d.png", girlId));
    // Checked first, so an idol whose picture is not on the device is shown without one and the
    // rest of the page is still built.
    if (FileUtils::getInstance()->isFileExist(picture)) {
        if (Sprite* idol = Sprite::create(picture)) {
            idol->setAnchorPoint(Vec2::ZERO);
            contentLayer->addChild(idol, 1);
            leftNodes.push_back(idol);
        }
    }
    Label* name = styled(Manager::getCommonLbl2(60), "ff338d", "ffffff", 3);
    name->setAlignment(TextHAlignment::LEFT, TextVAlignment::BOTTOM);
    // Width 0 leaves the line unwrapped, so its natural width can be measured and fitTo can shrink
    // it to 490.
    name->setDimensions(0.0f, 80.0f);
    name->setString(textOf(girlInfo, "NAME"));
    name->setAnchorPoint(Vec2::ZERO);
    name->setPosition(10.0f, 10.0f);
    name->setName("idolName");
    fitTo(name, 490.0f);
    contentLayer->addChild(name, 1);
    leftNodes.push_back(name);
    Label* group = styled(Manager::getCommonLbl2(22), "ff338d", "ffffff", 2);
    group->setAlignment(TextHAlignment::LEFT, TextVAlignment::CENTER);
    group->setDimensions(0.0f, 60.0f);
    group->setString(textOf(groupInfo, "NAME"));
    group->setAnchorPoint(Vec2::ZERO);
    group->setPosition(20.0f, 65.0f);
    group->setName("groupName");
    fitTo(group, 490.0f);
    contentLayer->addChild(group, 1);
    leftNodes.push_back(group);

    // Has to be created before setUpInfo, which returns at once without it and puts all its nodes
    // inside.
    stageFrame = rankingparts::pictureOrEmpty("image/ranking/frame_starstage_bg.png");
    stageFrame->setAnchorPoint(Vec2::ZERO);
    stageFrame->setPosition(525.0f, 460.0f);
    stageFrame->setName("stageFrame");
    contentLayer->addChild(stageFrame, 2);
    rightNodes.push_back(stageFrame);
    addTabItems(contentLayer, Vec2(920.0f, 426.0f), Vec2(1040.0f, 426.0f), true);
    setUpInfo();
    // Reads the state setUpInfo has just written into the event, so the two must stay in this
    // order. A coming event gets a notice in place of the player list.
    if (!currentEvent.empty() && intOf(currentEvent, "OPEN") == 1) {
        addNotStartedText(contentLayer, Vec2(630.0f, 190.0f));
        // The notice is added by a helper, so it is looked up by name to let it move in and out
        // with the right side.
        if (Node* text = contentLayer->getChildByName("notStarted")) rightNodes.push_back(text);
    } else {
        onShowChangeFromMode(list.listTab);
    }

    // View mode 2 means paging through the favourites: the text reads "<3/12>" for page 3 of 12
    // favourites, and the arrows lead to the neighbours.
    if (user->rankingCharaViewMode == 2) {
        Label* position = styled(Manager::getCommonLbl2(20), "333333", "ffffff", 2);
        position->setAlignment(TextHAlignment::RIGHT, TextVAlignment::CENTER);
        position->setDimensions(200.0f, 30.0f);
        char text[32];
        std::snprintf(text, sizeof text, "<%d/%d>", user->rankingPage, int(user->userGirlInfo_get_is_favorite().size()));
        position->setString(text);
        position->setPosition(w - 210.0f, h - 40.0f);
        position->setName("favouritePosition");
        contentLayer->addChild(position, 1);
        auto* left = rankingparts::pictureButton("image/ranking/btn_banner_left.png", [this](Ref* s) { onLeft(s); });
        auto* right = rankingparts::pictureButton("image/ranking/btn_banner_right.png", [this](Ref* s) { onRight(s); });
        left->setScale(1.5f);
        right->setScale(1.5f);
        Menu* leftMenu = rankingparts::buttonMenu(left, Vec2(32.0f, h / 2.0f - 40.0f));
        Menu* rightMenu = rankingparts::buttonMenu(right, Vec2(w - 32.0f, h / 2.0f - 40.0f));
        contentLayer->addChild(leftMenu, 2);
        contentLayer->addChild(rightMenu, 2);
        leftNodes.push_back(leftMenu);
        rightNodes.push_back(rightMenu);
    }
    // Comes after the last node is registered in leftNodes or rightNodes, so that all of them take
    // part in the entrance.
    setOutPosition();
    showNodes("onEndShowNodes");
}

void NodeRankingEventChara::setUpInfo() {
    if (currentEvent.empty() || !stageFrame) return;
    const int open = cheerevents::openState(currentEvent);
    // Refreshes the copy kept in the panel; setUpUi relies on this value right after the call.
    currentEvent["OPEN"] = open;
    // The larger of the two totals counts: 5000 and 5030 give 5030, and the stage, bar and points
    // label all use that figure.
    const int points = std::max(intOf(charaTotals, "totalpoint"), intOf(charaTotals, "virtualpoint"));
    const RecordList stages = DataMaster::getInstance()->getRankingEventStageType(intOf(currentEvent, "STAGE_TYPE"));
    const cheerevents::StarStage stage = cheerevents::starStage(stages, points);
    // Falls back to the server's stage when the stage table has no match for the points.
    const int stageNumber = stage.found ? stage.stage : intOf(charaTotals, "stage");

    Sprite* frame = rankingparts::pictureOrEmpty(open == 1 ? "image/ranking/frame_starstage_off.png"
                                                           : "image/ranking/frame_starstage_on.png");
    frame->setAnchorPoint(Vec2::ZERO);
    frame->setName("stageState");
    stageFrame->addChild(frame, 1);
    Label* period = styled(Manager::getCommonLbl2(12), "333333", "", 0);
    period->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
    period->setDimensions(220.0f, 20.0f);
    period->setString(cheerevents::periodText(currentEvent));
    period->setPosition(326.0f, 49.0f);
    period->setName("period");
    stageFrame->addChild(period, 1);

    // The drop-down lists the featured events top-down and counts its rows from the last line.
    std::string lines;
    // Stays 0, the top line, if the current event is not found among the featured ones.
    int shown = 0;
    for (size_t i = 0; i < pickupEvents.size(); ++i) {
        if (i > 0) lines += "\n";
        lines += cheerevents::periodText(pickupEvents[i]);
        if (intOf(pickupEvents[i], "ID") == intOf(currentEvent, "ID")) shown = int(i);
    }
    const int count = int(pickupEvents.size());
    // The widget counts rows from the bottom, hence the mirrored default: with 5 events and the
    // second shown (index 1), the row is 5 - 1 - 1 = 3. eventFromView undoes the same mirroring,
    // so both must change together.
    eventPicker = NodeCommonACList::createWithParams(
        this, {{"type", 81}, {"listCount", count}, {"rowHeight", 40}, {"margin", 0}, {"text", lines},
               {"default", count - 1 - shown}});
    if (eventPicker) {
        eventPicker->setPosition(446.0f, 58.0f);
        eventPicker->setName("eventPicker");
        stageFrame->addChild(eventPicker, 2);
    }

    // An event that has not begun shows neither the stage number nor the missing points; the point
    // labels further down follow the same rule.
    if (open != 1) {
        Label* number = styled(Manager::getCommonLbl2(40), "ffffff", "5598f7", 3);
        number->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
        number->setDimensions(60.0f, 50.0f);
        number->setString(formatInt("%i", stageNumber));
        number->setPosition(51.0f, 37.0f);
        number->setName("stage");
        stageFrame->addChild(number, 1);
        Label* missing = styled(Manager::getCommonLbl2(18), "ff338d", "", 0);
        missing->setAlignment(TextHAlignment::RIGHT, TextVAlignment::CENTER);
        missing->setDimensions(0.0f, 20.0f);
        missing->setString(Manager::getCommaFormat(stage.missing));
        missing->setAnchorPoint(Vec2(1.0f, 0.0f));
        missing->setPosition(262.0f, 58.0f);
        missing->setName("missing");
        const float width = missing->getContentSize().width;
        // Limits the number to 56: a width of 80 gets scale 0.7. It is anchored at its right edge,
        // so it shrinks towards that side and stays aligned.
        missing->setScale(width >= 56.0f ? 56.0f / width : 1.0f);
        stageFrame->addChild(missing, 1);
    }
    // With 50 of 200 points missing the bar is 182 * 0.75 = 136.5 wide. Nothing missing, or a
    // stage without a size, gives 0.
    const float barWidth = stage.missing >= 1 && stage.size >= 1
                               ? kLongBarWidth * (1.0f - float(stage.missing) / float(stage.size))
                               : 0.0f;
    ui::Scale9Sprite* bar =
        ui::Scale9Sprite::create("image/ranking/bar_stage_long.png", Rect(0, 0, 182, 14), Rect(2, 2, 178, 10));
    if (!bar) bar = ui::Scale9Sprite::create();
    bar->setAnchorPoint(Vec2::ZERO);
    bar->setContentSize(Size(barWidth, 14.0f));
    bar->setPosition(109.0f, 44.0f);
    bar->setName("bar");
    stageFrame->addChild(bar, 1);
    if (open != 1) {
        // One pass for the idol's total and one for the player's own points; each tuple holds the
        // value, label width, x position and node name.
        for (auto [value, width, x, name] : {std::tuple{points, 78.0f, 214.0f, "points"},
                                             std::tuple{ownCheerPoints, 70.0f, 468.0f, "ownPoints"}}) {
            Label* label = styled(Manager::getCommonLbl2(12), "333333", "ffffff", 2);
            label->setAlignment(TextHAlignment::RIGHT, TextVAlignment::CENTER);
            label->setDimensions(width, 18.0f);
            label->setString(formatInt("%i", value));
            label->setAnchorPoint(Vec2::ZERO);
            label->setPosition(x, 14.0f);
            label->setName(name);
            stageFrame->addChild(label, 1);
        }
    }
}

void NodeRankingEventChara::onBack(Ref*) {
    // Taps during the sliding are dropped, so the page cannot be left twice.
    if (isAnimating) return;
    Manager::playSE("se_btn_positive", true);
    DataUser* user = DataUser::getInstance();
    // Mode 3 is turned into 0 first and therefore takes the same way back as a visit from the
    // event list.
    if (user->rankingEventCharaMode == 3) user->rankingEventCharaMode = 0;
    // In mode 0 the event name is handed to hideNodes; in other modes the owner is told directly,
    // and without an owner nothing happens.
    if (user->rankingEventCharaMode == 0)
        hideNodes("gotoRankingBanner");
    else if (ownerBase)
        ownerBase->eventFromView("gotoRankingBannerFromOther", nullptr);
}

void NodeRankingEventChara::eventFromView(const std::string& event, Ref* sender) {
    // Keeps the panel alive until the method returns, even if handling the event leads to its
    // removal.
    RefPtr<NodeRankingEventChara> keep(this);
    if (event == "onACListClose" && eventPicker) {
        const int count = int(pickupEvents.size());
        // Undoes the mirrored row order: of 5 events, touched row 3 is index 1. A touched row of
        // -1 gives 5 and is rejected by the range check.
        const int index = count - 1 - eventPicker->touchIndex;
        if (index < 0 || index >= count) return;
        const Record& chosen = pickupEvents[size_t(index)];
        // Picking the event already shown sends no request.
        if (intOf(chosen, "ID") == intOf(currentEvent, "ID")) return;
        eventId = intOf(chosen, "ID");
        DataUser* user = DataUser::getInstance();
        // Stored before the request, because initValues reads the event id from DataUser whenever
        // the panel is entered anew.
        user->rankingEventRewardGirlId = eventId;
        currentEvent = chosen;
        // Only the request is sent; the nodes still show the old event's figures when this method
        // returns.
        DataServer::getInstance()->getCheersEventRankingChara({{"EVENT_ID", eventId}, {"GIRL_ID", user->rankingGirlId}});
        return;
    }
    // Stopped here so they do not reach the base class, which gets the names not handled above.
    if (event == "onCloseSearch" || event == "onACListSelect") return;
    NodeRankingUserPanel::eventFromView(event, sender);
}
