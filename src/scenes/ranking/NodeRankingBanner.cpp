/*
 * Builds the ranking panel around one index, centredIndex, into eventList. setUpUi repeats the
 * master's rows into a ring, makes a banner for each entry and fills the winners' list; a step by
 * button or swipe then changes centredIndex, slides the banners and rebuilds the list. setListData
 * puts the rows of the centred ranking into listRows and setUpList draws them, so the two must run
 * in that order. isMoving blocks a further step until the slide has ended. Choices leave the panel
 * through DataUser fields and events to ownerBase.
 */
#include "scenes/ranking/NodeRankingBanner.h"

#include <algorithm>
#include <cstdio>

#include "app/AppData.h"
#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "net/DataServer.h"
#include "platform/Action.h"
#include "platform/Director.h"
#include "platform/EventDispatcher.h"
#include "platform/FileUtils.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "scenes/ranking/RankingPanelParts.h"
#include "widgets/NodeCommonScrollButton.h"

using namespace engine;
using records::intOf;
using records::textOf;

namespace {

// The format must hold one int conversion: 3 turns the banner pattern into
// "image/event/ranking/banner_event3.png". The buffer takes 127 characters, and snprintf cuts off
// what goes beyond.
std::string formatInt(const char* format, int value) {
    char text[128];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Black text with a white outline of 2.
Label* outlined(Label* label, TextHAlignment align, const std::string& text) {
    label->setTextColor(Manager::hexToColor("000000", 255));
    label->enableOutline(Color4B::WHITE, 2);
    label->setAlignment(align, TextVAlignment::CENTER);
    label->setString(text);
    return label;
}

// Searches from the front, so of two rows with the same "ID" the first gives the name. An unknown
// id gives an empty name, not an error.
std::string nameOf(const RecordList& rows, int id) {
    for (const Record& row : rows)
        if (intOf(row, "ID") == id) return textOf(row, "NAME");
    return "";
}

}  // namespace

// Stores centred unchecked, because the number of entries is not known until setUpUi has read the
// master; an index outside the list becomes 0 there. Returns null when the panel cannot be
// created.
NodeRankingBanner* NodeRankingBanner::createWithParent(Base* owner, BaseNode* parent, int centred) {
    auto* panel = createFor<NodeRankingBanner>(owner);
    if (!panel) return nullptr;
    panel->parentNode = parent;
    panel->centredIndex = centred;
    panel->setName("NodeRankingBanner");
    return panel;
}

NodeRankingBanner::~NodeRankingBanner() = default;

// initValues must come before setUpUi: addRow looks names up in groupList and girlList, and
// setImgPosition would leave the banners unplaced if isMoving were set.
void NodeRankingBanner::onFirstEnter() {
    getSize();
    initValues();
    setUpUi();
    setListener();
}

void NodeRankingBanner::initValues() {
    soundEnabled = true;
    isMoving = false;
    movedUp = false;
    isTracking = false;
    // A start value; setUpUi replaces it with the real number of entries.
    entryCount = 8;
    modeAtBuild = DataUser::getInstance()->rankingSceneMode;
    isGroupList = false;
    DataMaster* master = DataMaster::getInstance();
    groupList = master->getGroupList();
    girlList = master->getGirlList();
}

// A mode other than 0 counts as past. Ids outside 1 to 3, including the 0 that centredId gives
// without entries, get an empty list.
RecordList NodeRankingBanner::rowsFor(int rankingId, int mode) {
    DataServer* server = DataServer::getInstance();
    const bool current = mode == 0;
    if (rankingId == 1) return current ? server->getCheersEventSummaryWCData() : server->getCheersEventSummaryWCBData();
    if (rankingId == 2) return current ? server->getCheersEventSummaryMCData() : server->getCheersEventSummaryMCBData();
    if (rankingId == 3) return current ? server->getCheersEventSummaryMGData() : server->getCheersEventSummaryMGBData();
    return {};
}

// The index counts in the repeated list, so several indexes can share an "ID": with a, b, a, b
// both 0 and 2 give that of a.
int NodeRankingBanner::centredId() const {
    if (centredIndex < 0 || centredIndex >= int(eventList.size())) return 0;
    return intOf(eventList[size_t(centredIndex)], "ID");
}

// ============================================================================ set-up

void NodeRankingBanner::setUpUi() {
    const float w = visibleSize.width, h = visibleSize.height;
    LayerColor* root = LayerColor::create(Color4B(0, 0, 0, 0), w, h);
    addChild(root, 1);
    contentLayer = Layer::create();
    contentLayer->setContentSize(visibleSize);
    root->addChild(contentLayer, 1);

    Sprite* header = rankingparts::pictureOrEmpty("image/event/header_ranking.png");
    header->setPosition(240.0f, 598.0f);
    contentLayer->addChild(header, 2);
    auto* back = rankingparts::pictureButton("image/system/btn_back.png", [](Ref*) {
        Manager::playSE("se_btn_positive", true);
        Manager::gotoScene(0);
    });
    contentLayer->addChild(rankingparts::buttonMenu(back, Vec2(50.0f, h - 43.0f)), 2);

    // The carousel: one row four times, two as a, b, a, b, more rows twice over.
    eventList = DataMaster::getInstance()->getRankingEventInfoByDate();
    // A copy, because insert must not be given a range of the very list it is growing.
    const RecordList rows = eventList;
    // One row becomes 4 entries, two become 4, three become 6; none stay none. With four, slot n -
    // 2 lies at y -120, out of the way, and setImgPosition can drop a wrapping banner there. With
    // two entries that slot would be the centre itself.
    if (rows.size() == 1) {
        for (int i = 0; i < 3; ++i) eventList.push_back(rows[0]);
    } else {
        eventList.insert(eventList.end(), rows.begin(), rows.end());
    }
    entryCount = int(eventList.size());
    // Checked against the repeated list: for two rows (four entries) 3 is still valid, while 4
    // falls back to 0.
    if (centredIndex < 0 || centredIndex >= entryCount) centredIndex = 0;
    // One slot per entry, however many rows the master has.
    slotPositions.clear();
    // For four entries the y values are 280, 80, -120 and 480. The last slot is one step above the
    // centre, so a banner is ready to come down from there.
    for (int k = 0; k < entryCount; ++k)
        slotPositions.emplace_back(241.0f, k == entryCount - 1 ? 480.0f : 280.0f - kSlotStep * float(k));
    bannerSprites.clear();
    for (int k = 0; k < entryCount; ++k) {
        const Record& entry = eventList[size_t(k)];
        Sprite* banner = rankingparts::pictureOrEmpty(Manager::getPathServerImage(
            formatInt("image/event/ranking/banner_event%d.png", intOf(entry, "ID"))));
        banner->setName("banner" + std::to_string(k));
        contentLayer->addChild(banner, 1);
        bannerSprites.push_back(banner);
        addBannerIcons(banner, entry);
    }
    // Placed without a slide, which leaves isMoving false, so the first step is accepted at once.
    setImgPosition(false, false);

    // Without entries there is no slot 0 to read, so the arrows take the same point from
    // constants. They stand 100 above and below it, half of kSlotStep.
    const Vec2 centre = slotPositions.empty() ? Vec2(241.0f, 280.0f) : slotPositions[0];
    auto* up = rankingparts::pictureButton("image/ranking/btn_banner_up.png", [this](Ref* s) { onUp(s); });
    auto* down = rankingparts::pictureButton("image/ranking/btn_banner_down.png", [this](Ref* s) { onDown(s); });
    contentLayer->addChild(rankingparts::buttonMenu(up, Vec2(centre.x - 2.0f, centre.y + 100.0f)), 3);
    contentLayer->addChild(rankingparts::buttonMenu(down, Vec2(centre.x - 2.0f, centre.y - 100.0f)), 3);

    Sprite* backdrop = rankingparts::pictureOrEmpty("image/ranking/bg_ranking1.png");
    backdrop->setAnchorPoint(Vec2::ZERO);
    backdrop->setPosition(w - 768.0f, 0.0f);
    contentLayer->addChild(backdrop, 1);

    setListData();
    setUpList(false);
    setOutPosition();
    showNodes("onEndShowNodes");

    if (AppData::getBool("flgRankingShowSearch")) {
        // Asked by the home's button: the picker opens. A flag left raised would open it again at
        // a plain visit, so a lowering that was not stored shows the save notice over it.
        const bool lowered = AppData::setBool("flgRankingShowSearch", false);
        if (ownerBase) ownerBase->eventFromView("showRankingSearch", nullptr);
        if (ownerBase) ownerBase->settingsStoredOrShowSaveFailed(lowered, "the ranking's picker flag");
    }
}

// Runs once per entry of the ring, so repeated banners carry their own icons. A carousel step does
// not renew them: they show the mode in force when the panel was built.
void NodeRankingBanner::addBannerIcons(Sprite* banner, const Record& entry) {
    const int id = intOf(entry, "ID");
    if (intOf(entry, "ALWAYS") != 1 || id < 1 || id > 3) return;
    const RecordList winners = rowsFor(id, DataUser::getInstance()->rankingSceneMode);
    const bool group = id == 3;
    for (size_t row = 0; row < winners.size() && row < 3; ++row) {
        Sprite* icon = rankingparts::iconSprite(group, intOf(winners[row], group ? "groupid" : "charaid"), 70.0f);
        // The three places are x 83, 190 and 297.
        icon->setPosition(83.0f + 107.0f * float(row), 50.0f);
        icon->setName("icon" + std::to_string(row));
        banner->addChild(icon, 1);
    }
}

// ============================================================================ the carousel

void NodeRankingBanner::setImgPosition(bool animated, bool) {
    // A call during a slide is dropped. Callers must therefore test isMoving before they change
    // centredIndex, or the index and the banners would disagree.
    if (isMoving || entryCount <= 0 || bannerSprites.empty()) return;
    if (animated) isMoving = true;
    const int n = entryCount;
    for (int k = 0; k < n && k < int(bannerSprites.size()); ++k) {
        Sprite* banner = bannerSprites[size_t(k)];
        // The slot is the distance from the centred entry, counted round the ring. The added n is
        // needed because % keeps the sign: with n 4, centredIndex 3 and k 0, -3 % 4 is -3, plus 4
        // is 1, so the banner goes to slot 1.
        const int s = ((k - centredIndex) % n + n) % n;
        const Vec2 slot = slotPositions[size_t(s)];
        banner->setLocalZOrder(s == 0 ? 2 : 1);
        if (!animated) {
            banner->setPosition(slot);
            banner->setScale(1.0f);
            continue;
        }
        // Every slide takes 0.2 s, so the last entry's banner can release the lock for the whole
        // ring. If its callback did not run, onUp and onDown would stay blocked.
        const bool last = k == n - 1;
        CallFunc* done = CallFunc::create([this, last] {
            if (last) isMoving = false;
        });
        const Vec2 above = Vec2(0.0f, kSlotStep);
        FiniteTimeAction* move;
        // With four entries, onDown from 0 to 3 gives banner 2 slot 3: it jumps to y 680 and
        // slides down to 480. onUp from 0 to 1 gives banner 3 slot 2: it slides from 480 up to
        // 680, then jumps to -120. A plain move would drag either one across the whole column.
        if (!movedUp && s == n - 1) {
            // The banner that leaves at the bottom comes back in from above.
            move = Sequence::create(Place::create(slot + above), MoveTo::create(0.2f, slot), done);
        } else if (movedUp && s == n - 2) {
            // The banner that leaves above comes back in at the bottom.
            move = Sequence::create(MoveTo::create(0.2f, slotPositions[size_t(n - 1)] + above), Place::create(slot),
                                    done);
        } else {
            move = Sequence::create(MoveTo::create(0.2f, slot), done);
        }
        banner->runAction(move);
    }
}

// movedUp and centredIndex must both be set before setImgPosition, which reads them to find the
// slots and the wrapping banner. The list is rebuilt at once, while the banners are still sliding.
void NodeRankingBanner::onUp(Ref*) {
    if (isMoving || entryCount <= 0) return;
    movedUp = true;
    if (soundEnabled) Manager::playSE("se_swipe", true);
    // The ring closes here: with four entries 3 leads to 0.
    centredIndex = centredIndex + 1 >= entryCount ? 0 : centredIndex + 1;
    setImgPosition(true, false);
    setListData();
    setUpList(false);
}

void NodeRankingBanner::onDown(Ref*) {
    if (isMoving || entryCount <= 0) return;
    movedUp = false;
    if (soundEnabled) Manager::playSE("se_swipe", true);
    // The same in the other direction: 0 leads to 3.
    centredIndex = centredIndex - 1 < 0 ? entryCount - 1 : centredIndex - 1;
    setImgPosition(true, false);
    setListData();
    setUpList(false);
}

void NodeRankingBanner::setListener() {
    auto* listener = EventListenerTouchOneByOne::create();
    // Not swallowed, so that other listeners can still receive the touch.
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](Touch* touch, Event*) {
        // A touch that begins during a slide stores no start point, so it does not begin a swipe.
        if (!isMoving && !isTracking) {
            isTracking = true;
            touchStart = touch->getLocation();
        }
        // Returning true keeps the move, end and cancel calls coming for this touch.
        return true;
    };
    listener->onTouchMoved = [this](Touch* touch, Event*) {
        if (isMoving || !isTracking) return;
        const float dy = touch->getLocation().y - touchStart.y;
        // From a start at y 200, 251 steps up and 250 does not yet. Tracking ends before the step,
        // so the rest of the same drag cannot step again.
        if (dy > kSwipeDistance) {
            isTracking = false;
            onUp(nullptr);
        } else if (dy < -kSwipeDistance) {
            isTracking = false;
            onDown(nullptr);
        }
    };
    listener->onTouchEnded = [this](Touch*, Event*) { isTracking = false; };
    listener->onTouchCancelled = [this](Touch*, Event*) { isTracking = false; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

// ============================================================================ the prize winners

void NodeRankingBanner::setListData() {
    const int id = centredId();
    // For other ids isGroupList keeps its last value. addRow does not run then, as there are no
    // rows, but onFavoriteList still passes the value on.
    if (id >= 1 && id <= 3) {
        listRows = rowsFor(id, DataUser::getInstance()->rankingSceneMode);
        isGroupList = id == 3;
    } else {
        listRows.clear();
    }
}

void NodeRankingBanner::setUpList(bool) {
    const int id = centredId();
    const bool current = DataUser::getInstance()->rankingSceneMode == 0;
    // The picture depends on both ranking and mode, so it is replaced on every call; the pointer
    // is null on the first.
    if (framePicture) framePicture->removeFromParent();
    framePicture = rankingparts::pictureOrEmpty(Manager::getPathServerImage(
        formatInt(current ? "image/event/ranking/frame_event%d.png" : "image/event/ranking/frame_event%d_past.png", id)));
    framePicture->setPosition(780.0f, 290.0f);
    framePicture->setName("framePicture");
    contentLayer->addChild(framePicture, 1);
    // The old label was a child of the old frame and left the panel with it, so the pointer must
    // not be kept. Past results show no period.
    periodLabel = nullptr;
    if (current) {
        // The periods are keyed by the id as text, "2" for ranking 2.
        const Record periods = DataServer::getInstance()->getCheersEventSummaryDateData();
        periodLabel = outlined(Manager::getCommonLbl(13), TextHAlignment::CENTER, textOf(periods, std::to_string(id)));
        periodLabel->setDimensions(300.0f, 30.0f);
        periodLabel->setPosition(350.0f, 465.0f);
        periodLabel->setName("period");
        framePicture->addChild(periodLabel, 3);
    }

    // Three rows need 360 but get 424, the height of the view; four get 480 and scroll. addRow
    // measures down from this height, so a short list still starts at the top.
    const float height = std::max(kRowPitch * float(listRows.size()), 424.0f);
    if (listContent) listContent->removeFromParent();
    listContent = ui::Layout::create();
    listContent->setContentSize(Size(648.0f, height));
    listContent->setName("listContent");
    for (size_t k = 0; k < listRows.size(); ++k) addRow(listRows[k], int(k), height);

    // Created once and kept; later calls exchange its content and nothing else.
    if (!listView) {
        listView = ui::ScrollView::create();
        listView->setDirection(ui::ScrollView::Direction::VERTICAL);
        listView->setContentSize(Size(648.0f, 424.0f));
        listView->setAnchorPoint(Vec2::ZERO);
        listView->setPosition(460.0f, 52.0f);
        listView->setBounceEnabled(false);
        listView->setScrollBarAutoHideEnabled(false);
        listView->setScrollBarColor(Color3B::WHITE);
        listView->setScrollBarOpacity(153);
        listView->setName("listView");
        contentLayer->addChild(listView, 2);
    }
    listView->addChild(listContent, 1);
    listView->setInnerContainerSize(listContent->getContentSize());
    // Without this a new list could open at the scroll position left by the ranking before.
    listView->jumpToTop();

    for (Node* node : bottomMenu) node->removeFromParent();
    bottomMenu.clear();
    // Past results get one switch button at x 526. Current results of ids 2 and 3 put the reward
    // button there and move the switch to 678.
    const bool bonus = id == 2 || id == 3;
    if (!current) {
        addBottomButton("image/ranking/btn_nowresult.png", Vec2(526.0f, 40.0f), "onChangeShowMode");
    } else if (bonus) {
        addBottomButton("image/ranking/btn_reward.png", Vec2(526.0f, 40.0f), "onBonusInfoBtn");
        addBottomButton("image/ranking/btn_pastresult.png", Vec2(678.0f, 40.0f), "onChangeShowMode");
    } else {
        addBottomButton("image/ranking/btn_pastresult.png", Vec2(526.0f, 40.0f), "onChangeShowMode");
    }
    auto* vote = rankingparts::pictureButton("image/ranking/btn_vote.png", [this](Ref* s) { onFavoriteList(s); });
    Menu* voteMenu = rankingparts::buttonMenu(vote, Vec2(980.0f, 50.0f));
    contentLayer->addChild(voteMenu, 3);
    // The vote button joins bottomMenu too, so the next call removes it with the others instead of
    // stacking a second one.
    bottomMenu.push_back(voteMenu);
}

void NodeRankingBanner::addBottomButton(const std::string& picture, const Vec2& position, const std::string& event) {
    // The lambda holds its own copy of event, since it runs long after the caller's string may be
    // gone.
    auto* item = rankingparts::pictureButton(picture, [this, event](Ref*) {
        Manager::playSE("se_btn_positive", true);
        eventFromView(event, nullptr);
    });
    Menu* menu = rankingparts::buttonMenu(item, position);
    contentLayer->addChild(menu, 3);
    bottomMenu.push_back(menu);
}

void NodeRankingBanner::addRow(const Record& row, int index, float height) {
    const bool group = isGroupList;
    const int charaId = intOf(row, "charaid"), groupId = intOf(row, "groupid");
    auto* button = NodeCommonScrollButton::createWithParams("image/ranking/frame_prizewinner.png",
                                                            [this, group](Ref* s) { choose(s, group); });
    // choose finds the winner by this tag, so it must equal the row's index in listRows. That
    // holds because setUpUi, onUp and onDown rebuild the rows right after setListData.
    button->setTag(index);
    button->setEffectEnable(false);
    button->setAnchorPoint(Vec2::ZERO);
    // With a height of 480 the rows lie at y 420, 300, 180 and 60, each in the middle of its band
    // of 120. The children below are placed relative to this point.
    button->setPosition(311.0f, height - kRowPitch * float(index) - 60.0f);
    button->setName("row" + std::to_string(index));
    listContent->addChild(button, 1);

    // The rank comes from the row's data, not from its index, so rows may share one. A rank
    // without a picture is left blank.
    const std::string rankPicture = formatInt("image/ranking/txt_rank%d.png", intOf(row, "ranking"));
    if (FileUtils::getInstance()->isFileExist(rankPicture)) {
        Sprite* rank = Sprite::create(rankPicture);
        rank->setPosition(-254.0f, 0.0f);
        rank->setName("rank");
        button->addChild(rank, 3);
    }
    Sprite* icon = rankingparts::iconSprite(group, group ? groupId : charaId, 100.0f);
    icon->setPosition(-154.0f, 1.0f);
    button->addChild(icon, 3);
    Label* name = outlined(Manager::getCommonLbl4(22), TextHAlignment::LEFT,
                           group ? nameOf(groupList, groupId) : nameOf(girlList, charaId));
    // A width of 0 lets the label grow with its text, so the real width can be measured below. A
    // name 460 wide is then scaled by 0.5 to fit 230.
    name->setDimensions(0.0f, 30.0f);
    name->setAnchorPoint(Vec2(0.0f, 0.5f));
    name->setPosition(-82.0f, -8.0f);
    name->setName("name");
    if (const float width = name->getContentSize().width; width > 230.0f) name->setScale(230.0f / width);
    button->addChild(name, 3);
    // An idol's row has a second line for the group; in a group's row the name above is already
    // the group's.
    if (!group) {
        Label* groupName = outlined(Manager::getCommonLbl4(22), TextHAlignment::LEFT, nameOf(groupList, groupId));
        groupName->setDimensions(300.0f, 30.0f);
        groupName->setAnchorPoint(Vec2(0.0f, 0.5f));
        groupName->setPosition(-80.0f, -39.0f);
        groupName->setName("groupName");
        button->addChild(groupName, 3);
    }
    // isRankingShow decides for the whole ranking, not per row, whether points or the secret mark
    // appear. If the mark's picture does not exist, the place stays empty.
    if (DataUser::getInstance()->isRankingShow(centredId())) {
        Label* points =
            outlined(Manager::getCommonLbl(16), TextHAlignment::RIGHT, Manager::getCommaFormat(intOf(row, "totaleventpoint")));
        points->setDimensions(300.0f, 30.0f);
        points->setPosition(-28.0f, 3.0f);
        points->setName("points");
        button->addChild(points, 3);
    } else if (FileUtils::getInstance()->isFileExist("image/ranking/icon_secret.png")) {
        Sprite* secret = Sprite::create("image/ranking/icon_secret.png");
        secret->setPosition(218.0f, 22.0f);
        secret->setName("secret");
        button->addChild(secret, 3);
    }
}

// ============================================================================ handlers

void NodeRankingBanner::choose(Ref* sender, bool group) {
    // A null sender or one that is no Node gives -1 and is ignored, as is a tag beyond the rows.
    auto* node = dynamic_cast<Node*>(sender);
    const int index = node ? node->getTag() : -1;
    if (index < 0 || index >= int(listRows.size())) return;
    Manager::playSE("se_btn_positive", true);
    DataUser* user = DataUser::getInstance();
    const Record& row = listRows[size_t(index)];
    if (group) {
        user->rankingGroupViewMode = 1;
        user->rankingGroupId = intOf(row, "groupid");
        hideNodes("gotoRankingGroup");
    } else {
        // NodeRankingChara::setUpUi reads both fields, so they must be set before the panel hands
        // over. The name given to hideNodes is an event that eventFromView passes on to the owner.
        user->rankingCharaViewMode = 1;
        user->rankingGirlId = intOf(row, "charaid");
        hideNodes("gotoRankingChara");
    }
}

void NodeRankingBanner::onChara(Ref* sender) { choose(sender, false); }

void NodeRankingBanner::onGroup(Ref* sender) { choose(sender, true); }

void NodeRankingBanner::onFavoriteList(Ref*) {
    Manager::playSE("se_btn_positive", true);
    rankingparts::openFavourites(this, isGroupList);
}

void NodeRankingBanner::setInfoVisible(bool visible) { rankingparts::setDimmed(this, dimLayer, visible); }

void NodeRankingBanner::eventFromView(const std::string& event, Ref*) {
    // The owner may drop this panel while it handles the event; the reference keeps the members
    // used below valid until the end.
    RefPtr<NodeRankingBanner> keep(this);
    DataUser* user = DataUser::getInstance();
    if (event == "onChangeShowMode") {
        user->rankingSceneMode = user->rankingSceneMode == 0 ? 1 : 0;
        if (ownerBase) ownerBase->eventFromView("gotoRankingBanner", nullptr);
    }
    if (event == "onBonusInfoBtn" && ownerBase) {
        // A kind of 0 opens no popup.
        if (const int kind = rankingparts::bonusKind(centredId())) ownerBase->showBonusPopup(kind);
    }
    if ((event == "gotoRankingChara" || event == "gotoRankingGroup") && ownerBase)
        ownerBase->eventFromView(event, nullptr);
}
