/*
 * Shows a list of ranked users in a scroll view and spreads the making of its rows over several
 * frames. setListData picks the rows for the tab, then setUpList puts a fresh container in the
 * view, makes the rows near the view at once and schedules fillRows on the panel for the rest. A
 * row can also be made early when it is looked up by name. These paths meet in makeRow, where
 * rows_ decides whether an index is still to be made, and addRow builds the nodes. The replaced
 * container is taken apart by the same fillRows.
 */
#include "scenes/ranking/RankingUserList.h"

#include <algorithm>
#include <cstdio>

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/BaseNode.h"
#include "platform/Action.h"
#include "platform/Director.h"
#include "platform/EventDispatcher.h"
#include "platform/FileUtils.h"
#include "platform/Label.h"
#include "platform/NodePath.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "scenes/ranking/RankingPanelParts.h"
#include "widgets/NodeCommonFriendButton.h"
#include "widgets/NodeCommonScrollButton.h"

using namespace engine;
using records::intOf;
using records::textOf;

namespace {

// The format has to hold exactly one int conversion. The text is cut at 63 characters; the longest
// path used here takes 54 with an eleven-character number.
std::string formatInt(const char* format, int value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Sets up the label it is given and returns that same label, so that creating and filling it fit
// in one expression.
Label* rowLabel(Label* label, const std::string& colour, float width, float height, TextHAlignment align,
                const std::string& text) {
    label->setTextColor(Manager::hexToColor(colour, 255));
    label->setDimensions(width, height);
    label->setAlignment(align, TextVAlignment::CENTER);
    label->setString(text);
    return label;
}

// The face's cycle: fade in 0.2 s, stay 3.0 s, fade out 0.2 s, wait 3.6 s; the plate face waits
// first, so it shows while the info face rests.
ActionInterval* faceCycle(bool waitFirst) {
    // Both cycles last 7.0 s. The info face is gone at 3.4 s, the plate face starts to appear at
    // 3.6 s and is gone at 7.0 s, just as the info face comes back. A change to one duration has
    // to keep the two sums equal, or the faces drift into each other.
    if (waitFirst)
        return Sequence::create(DelayTime::create(RankingUserList::kPlateDelay), FadeIn::create(0.2f),
                                DelayTime::create(3.0f), FadeOut::create(0.2f));
    return Sequence::create(FadeIn::create(0.2f), DelayTime::create(3.0f), FadeOut::create(0.2f),
                            DelayTime::create(RankingUserList::kPlateDelay));
}

// Runs the face's turns for ever, already `ahead` seconds on.
void startTurns(Node* face, ActionInterval* cycle, float ahead) {
    Action* turns = face->runAction(RepeatForever::create(cycle));
    if (turns && ahead > 0.0f) turns->step(ahead);
}

}  // namespace

// Keyed by the event's "ID" as decimal text, the form in which addRow looks up a row's "p_eventid"
// in eventPeriodTexts. When two events share an id, the later one stays.
std::map<std::string, std::string> RankingUserList::periodTexts() {
    std::map<std::string, std::string> texts;
    for (const Record& event : DataMaster::getInstance()->getRankingEventInfo()) {
        texts[formatInt("%i", intOf(event, "ID"))] = rankingparts::periodText(event, "\n ～");
    }
    return texts;
}

// Has to run before setUpList, which lays out whatever userRows holds. A tab other than 1 or 2
// leaves the list empty.
void RankingUserList::setListData() {
    requestButtons.clear();
    rows_.reset(0);  // the shown container's rows left are not made of the new list
    userRows.clear();
    if (listTab == 1) userRows = selfRows;
    if (listTab == 2) userRows = topRows;
}

// The child maker holds this, and the container can live on in the scene after the list is gone; a
// lookup by name would then call into a destroyed object.
RankingUserList::~RankingUserList() { engine::clearChildMaker(rowContainer_.get()); }

void RankingUserList::setUpList(Base* owner, BaseNode* panel, Node* parent) {
    // Rows are placed downwards from this height, so a list shorter than minHeight still begins at
    // the top of the view.
    const float height = std::max(kRowPitch * float(userRows.size()), layout.minHeight);
    // The old container's maker goes before rowContainer_ changes, since it would otherwise make
    // rows of the new list in the new container when the old one is searched.
    engine::clearChildMaker(rowContainer_.get());
    if (userListContainer) {
        // The container shown before goes a frame's share of rows at a time, not all in this frame:
        // hidden and deaf to touches at once, its rows then removed from it. One replaced before
        // and not gone yet (a second switch within half a second) goes whole now.
        if (retired_) retired_->removeFromParent();
        retired_ = userListContainer;
        userListContainer->setVisible(false);
        // The true takes in the children as well, where the row buttons are.
        Director::getInstance()->getEventDispatcher()->pauseEventListenersForTarget(userListContainer, true);
    }
    userListContainer = Node::create();
    userListContainer->setContentSize(Size(kWidth, height));
    userListContainer->setName("userListContainer");
    rowContainer_ = userListContainer;
    rowOwner_ = owner;
    rowPanel_ = panel;
    // One empty slot per row; addRow fills it, so a null slot also means that the row is not made
    // yet, which is what allRowsMade reads.
    requestButtons.assign(userRows.size(), nullptr);
    rows_.reset(int(userRows.size()));
    rowAge_ = 0.0f;

    // The player's id and rank are kept as members because most rows of a long list are made in
    // later frames, and all of them should compare with the same values.
    const Record self = DataUser::getInstance()->userInfo_get();
    selfId_ = textOf(self, "USER_ID");
    selfRank_ = intOf(self, "USER_RANK");

    // The view is made once and reused on each switch, so the layout's origin, size and scroll bar
    // settings count at the first call; minHeight is read every time.
    if (!userListView) {
        userListView = ui::ScrollView::create();
        userListView->setDirection(ui::ScrollView::Direction::VERTICAL);
        userListView->setBounceEnabled(false);
        userListView->setAnchorPoint(Vec2::ZERO);
        userListView->setPosition(layout.origin);
        userListView->setContentSize(layout.view);
        userListView->setScrollBarAutoHideEnabled(layout.scrollBarHides);
        userListView->setScrollBarColor(Color3B(33, 33, 33));
        userListView->setScrollBarOpacity(153);
        userListView->setName("userListView");
        parent->addChild(userListView, 1);
        if (layout.inRightSlideList) panel->rightNodes.push_back(userListView);
    }
    userListView->addChild(userListContainer, 1);
    userListView->setInnerContainerSize(userListContainer->getContentSize());
    // Comes before makeRowsNearView, which works from the scroll position: the rows made in this
    // frame have to be those at the top.
    userListView->jumpToTop();

    makeRowsNearView();
    // Turns a name such as "row12" into index 12 and makes that row on demand. At most nine digits
    // are let through, which keeps std::stoll in range.
    engine::setChildMaker(userListContainer, [this](const std::string& step) -> Node* {
        if (step.size() < 4 || step.compare(0, 3, "row") != 0 ||
            step.find_first_not_of("0123456789", 3) != std::string::npos || step.size() > 12)
            return nullptr;
        const long long index = std::stoll(step.substr(3));
        // Writing the number back refuses leading zeros: "row007" gives "7", not "007", and no row
        // has that name.
        if (index >= static_cast<long long>(userRows.size()) || std::to_string(index) != step.substr(3)) return nullptr;
        makeRow(int(index));
        return rowContainer_ ? rowContainer_->getChildByName(step) : nullptr;
    });
    // A retired container needs the schedule even when the new rows are all made. If it is already
    // running it is left alone, since fillRows reads the members and so goes on with the new
    // container.
    if ((!allRowsMade() || retired_) && !panel->isScheduled("rankingRowFill"))
        panel->schedule([this](float dt) { fillRows(dt); }, "rankingRowFill");
}

// True for an empty list.
bool RankingUserList::allRowsMade() const {
    for (Node* button : requestButtons)
        if (!button) return false;
    return true;
}

// Does nothing for an index that is out of range or that rows_ does not hand out, so the view, the
// filling and the lookup by name can all ask for the same row.
void RankingUserList::makeRow(int index) {
    if (!rowContainer_ || index < 0 || index >= int(userRows.size()) || !rows_.take(index)) return;
    // rowPhase_ hands the container's age to addRow for this one row, so that a row made late
    // turns its faces together with the earlier ones.
    rowPhase_ = rowAge_;
    addRow(rowOwner_, rowPanel_, userRows[size_t(index)], index, rowContainer_->getContentSize().height, selfId_,
           selfRank_);
    rowPhase_ = 0.0f;
}

void RankingUserList::makeRowsNearView() {
    if (!userListView || !rowContainer_) return;
    // The inner position is zero or negative, so its negation is the view's lower edge in
    // container coordinates. With a container of 1000, a view of 400 and a position of -600, the
    // view covers 600 to 1000, the top of the list.
    rows_.makeInView(rowContainer_->getContentSize().height, -userListView->getInnerContainerPosition().y,
                     userListView->getContentSize().height, kRowPitch, [this](int i) { makeRow(i); });
}

void RankingUserList::fillRows(float dt) {
    // The rows near the view first (the player may have scrolled), then the others from the top.
    makeRowsNearView();
    const bool allMade = rows_.makeNext(kRowsPerFrame, [this](int i) { makeRow(i); });
    // This frame's step of the actions is still to come: the rows made now start where the
    // container's first rows stood before it.
    rowAge_ += dt;
    // Takes at most kRowsPerFrame children a frame, from the back, so that dropping a long list
    // costs no more in one frame than its share.
    for (int released = 0; retired_ && retired_->getChildrenCount() > 0 && released < kRowsPerFrame; ++released)
        retired_->removeChild(retired_->getChildren().back(), true);
    if (retired_ && retired_->getChildrenCount() == 0) {
        retired_->removeFromParent();
        retired_.reset();
    }
    // The schedule ends when both jobs are done; the next setUpList starts it again if there is
    // work.
    if (allMade && !retired_ && rowPanel_) rowPanel_->unschedule("rankingRowFill");
}

void RankingUserList::addRow(Base* owner, BaseNode* panel, const Record& row, int index, float height,
                             const std::string& selfId, int selfRank) {
    // An empty selfId matches no row, not even one whose "userid" is empty too.
    const bool own = !selfId.empty() && textOf(row, "userid") == selfId;
    Sprite* frame = rankingparts::pictureOrEmpty(own ? "image/ranking/frame_rank_me2.png"
                                                     : "image/ranking/frame_rank_user2.png");
    // The centre of the row's slot, counted from the top: index 0 lies half a pitch below the
    // container's upper edge.
    frame->setPosition(260.0f, height - kRowPitch * float(index) - kRowPitch / 2.0f);
    // The child maker finds the row by this name, so the two have to keep the same form.
    frame->setName("row" + std::to_string(index));
    userListContainer->addChild(frame, 1);
    Size size = frame->getContentSize();
    // A missing frame picture gives an empty sprite without a size; the fixed size keeps the parts
    // below from collapsing onto one corner.
    if (size.width <= 0.0f) size = Size(520.0f, 68.0f);
    const float midY = size.height / 2.0f;

    // The place badge: the common one with the number from the 4th place, its own picture above.
    const int place = intOf(row, "ranking");
    // Place 2 looks for "text_rank2.png", place 12 takes the common badge with the number 12 on
    // it. A place of 0 or less asks for a numbered picture as well, and the row has no badge if
    // that file does not exist.
    const std::string badgePath = place >= 4 ? "image/ranking/text_rank.png" : formatInt("image/ranking/text_rank%d.png", place);
    if (FileUtils::getInstance()->isFileExist(badgePath)) {
        if (Sprite* badge = Sprite::create(badgePath)) {
            badge->setPosition(34.0f, midY);
            badge->setName("badge");
            frame->addChild(badge, 4);
            if (place >= 4) {
                Label* number = rowLabel(Manager::getCommonLbl(14), "ffffff", 60.0f, 30.0f, TextHAlignment::CENTER,
                                         formatInt("%i", place));
                const Size badgeSize = badge->getContentSize();
                number->setPosition(badgeSize.width / 2.0f, badgeSize.height / 2.0f);
                number->setName("place");
                badge->addChild(number, 1);
            }
        }
    }
    if (auto* leader = NodeCommonFriendButton::createWithParentNode(owner, panel, row, 50.0f)) {
        leader->setPosition(92.0f, midY);
        frame->addChild(leader, 4);
    }
    auto* request = NodeCommonScrollButton::createWithParams("image/ranking/btn_friend_request.png",
                                                             [this](Ref* sender) {
                                                                 if (onFriendRequest) onFriendRequest(sender);
                                                             });
    request->setEffectEnable(false);
    // The tag carries the row's index to onFriendRequest, which receives just the sender.
    request->setTag(index);
    request->setName("request");
    request->setPosition(size.width - 40.0f, midY);
    frame->addChild(request, 5);
    if (size_t(index) < requestButtons.size()) requestButtons[size_t(index)] = request;

    // The info face: name, rank (the player's own for the own row) and points.
    Sprite* info = rankingparts::pictureOrEmpty(own ? "image/ranking/frame_rank_me1.png"
                                                    : "image/ranking/frame_rank_user1.png");
    // Given the row's size whatever the picture measures, so that offsets from size and midY hold
    // on the face as they do on the frame.
    info->setContentSize(size);
    info->setPosition(size.width / 2.0f, midY);
    // Lets the fades of the face take its labels along.
    info->setCascadeOpacityEnabled(true);
    info->setName("infoFace");
    frame->addChild(info, 2);
    Label* name = rowLabel(Manager::getCommonLbl(18), "333333", 300.0f, 30.0f, TextHAlignment::LEFT,
                           textOf(row, "username"));
    name->setAnchorPoint(Vec2(0.0f, 0.5f));
    name->setPosition(130.0f, midY + 15.0f);
    name->setName("username");
    info->addChild(name, 1);
    Label* rank = rowLabel(Manager::getCommonLbl(14), "333333", 300.0f, 30.0f, TextHAlignment::LEFT,
                           formatInt("%d", own ? selfRank : intOf(row, "userrank")));
    rank->setAnchorPoint(Vec2(0.0f, 0.5f));
    rank->setPosition(130.0f, midY - 15.0f);
    rank->setName("userrank");
    info->addChild(rank, 1);
    Label* points = rowLabel(Manager::getCommonLbl(12), "ffffff", 86.0f, 30.0f, TextHAlignment::RIGHT,
                             Manager::getCommaFormat(intOf(row, "totalpoint")));
    // Anchored at the right edge, so the digits end at the same place whatever their number: 440
    // in a row 520 wide, left of the request button at 480.
    points->setAnchorPoint(Vec2(1.0f, 0.5f));
    points->setPosition(size.width - 80.0f, midY);
    points->setName("totalpoint");
    info->addChild(points, 1);
    startTurns(info, faceCycle(false), rowPhase_);

    // The plate face: the name plate, with the idol, the period and the place it was earned for.
    Sprite* plateFace = rankingparts::pictureOrEmpty(own ? "image/ranking/frame_rank_me2.png"
                                                         : "image/ranking/frame_rank_user2.png");
    plateFace->setContentSize(size);
    plateFace->setPosition(size.width / 2.0f, midY);
    plateFace->setCascadeOpacityEnabled(true);
    // Starts unseen because it lies above the info face and its cycle begins with a wait; it would
    // cover the name and points until its first fade.
    plateFace->setOpacity(0);
    plateFace->setName("plateFace");
    frame->addChild(plateFace, 3);
    const int plateEvent = intOf(row, "p_eventid");
    Sprite* plate = rankingparts::pictureOrEmpty(
        Manager::getPathServerPlateBaseImage(plateEvent, intOf(row, "p_plateid")));
    plate->setCascadeOpacityEnabled(true);
    plate->setPosition(size.width - 200.0f, midY);
    plate->setName("plate");
    plateFace->addChild(plate, 1);
    // Without an event id the plate keeps its base picture, if there is one, and gets no idol,
    // period or place.
    if (plateEvent >= 1) {
        const Size plateSize = plate->getContentSize();
        const int girl = intOf(row, "p_girlid");
        const std::string face =
            Manager::getPathServerImage(formatInt("image/chara/icon/info_pic/img_long_idol%d.png", girl));
        if (FileUtils::getInstance()->isFileExist(face)) {
            if (Sprite* picture = Sprite::create(face)) {
                // Cuts a 148 x 148 square starting 70 down from the top of the long picture; the
                // scale then brings it to 42 points.
                picture->setTextureRect(Rect(0, 70, 148, 148));
                picture->setScale(42.0f / 148.0f);
                picture->setPosition(24.0f, plateSize.height / 2.0f);
                picture->setName("plateIdol");
                plate->addChild(picture, 1);
            }
        }
        if (girl >= 1) {
            Label* girlName = rowLabel(Manager::getCommonLbl2(12), "ffffff", 200.0f, 30.0f, TextHAlignment::LEFT,
                                       textOf(DataMaster::getInstance()->getGirlInfo(girl), "NAME"));
            girlName->setAnchorPoint(Vec2(0.0f, 0.5f));
            girlName->setPosition(50.0f, plateSize.height / 2.0f - 12.0f);
            girlName->setName("plateName");
            plate->addChild(girlName, 1);
        }
        // Looked up with find, so an event without a known period gives an empty label and adds no
        // entry to the map.
        const auto period = eventPeriodTexts.find(formatInt("%i", plateEvent));
        Label* periodLabel = rowLabel(Manager::getCommonLbl2(12), "ff338d", 200.0f, 30.0f, TextHAlignment::LEFT,
                                      period == eventPeriodTexts.end() ? std::string() : period->second);
        periodLabel->setAnchorPoint(Vec2(0.0f, 0.5f));
        periodLabel->setPosition(50.0f, plateSize.height / 2.0f + 12.0f);
        periodLabel->setName("platePeriod");
        plate->addChild(periodLabel, 1);
        // A place below 1 is not written on the plate.
        if (const int placeNumber = intOf(row, "p_ranknum"); placeNumber >= 1) {
            Label* placeLabel = rowLabel(Manager::getCommonLbl2(20), "ffffff", 60.0f, 30.0f, TextHAlignment::RIGHT,
                                         formatInt("%i", placeNumber));
            placeLabel->enableOutline(Manager::hexToColor("5598f7", 255), 2);
            placeLabel->setAnchorPoint(Vec2(1.0f, 0.5f));
            placeLabel->setPosition(plateSize.width - 6.0f, plateSize.height / 2.0f);
            placeLabel->setName("platePlace");
            plate->addChild(placeLabel, 1);
        }
    }
    // Takes the same phase as the info face, since the two alternate only when they start from the
    // same moment.
    startTurns(plateFace, faceCycle(true), rowPhase_);
}
