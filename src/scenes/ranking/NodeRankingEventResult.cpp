/*
 * Shows how one finished ranking event ended for the player, in one of three forms: for one idol,
 * for the event as a whole, or for the points reached. Entering the panel first copies ids, rows,
 * points and rank from DataUser, DataMaster and DataServer into members, then builds the frame,
 * the rewards and the buttons from them, so whoever opens it must have set the rankingEventResult
 * values in DataUser beforehand. A per-frame update then counts the rank up and ends with a flash,
 * except in the points form, which shows its number at once. Buttons change no screen themselves;
 * they send event names to the owner. The list of top players is drawn only when showsTopRows is
 * set.
 */
#include "scenes/ranking/NodeRankingEventResult.h"

#include <algorithm>
#include <cmath>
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
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Particle.h"
#include "platform/Scale9Sprite.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "scenes/ranking/CheerEvents.h"
#include "scenes/ranking/RankingPanelParts.h"
#include "widgets/NodeCommonFriendButton.h"

using namespace engine;
using records::intOf;
using records::textOf;

namespace {

// The visible part of the reward list. At 65 per line, 170 shows about two and a half lines, and
// longer content scrolls.
constexpr float kBoxWidth = 290.0f;
constexpr float kBoxHeight = 170.0f;
constexpr float kPiece = 65.0f;
constexpr float kTopRowPitch = 67.0f;

// The format must take exactly one int. The longest one used here, the idol portrait path, has 43
// characters besides the number, so even an 11-character int stays within the 64-byte buffer;
// longer text would be cut off by snprintf.
std::string formatInt(const char* format, int value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Applies colour, box and alignment and hands the same label back, so that calls can be nested
// with outlined(). A width of 0 leaves the label as wide as its text, which fitTo() and
// fitWidthToText() rely on when they measure.
Label* label(Label* made, const char* colour, float width, float height, TextHAlignment h,
             TextVAlignment v = TextVAlignment::CENTER) {
    made->setTextColor(Manager::hexToColor(colour, 255));
    made->setDimensions(width, height);
    made->setAlignment(h, v);
    return made;
}

Label* outlined(Label* made, const char* outline, int width) {
    made->enableOutline(Manager::hexToColor(outline, 255), width);
    return made;
}

// Scaled down to the width when its text is that wide or wider, else at scale 1.
void fitTo(Label* made, float width) {
    // The text must be set before this is called, since the current content width is what gets
    // measured. A title 300 wide in a space of 270 is drawn at scale 0.9.
    const float shown = made->getContentSize().width;
    made->setScale(shown >= width && shown > 0.0f ? width / shown : 1.0f);
}

// A label that takes the width of its text (the box's height kept).
void fitWidthToText(Label* made, float height) {
    // Width 0 first frees the label to take its natural width; that width is then fixed.
    // Afterwards the string can change without changing the content size, which the count-up
    // needs.
    made->setDimensions(0.0f, height);
    made->setDimensions(made->getContentSize().width, height);
}

}  // namespace

// Owner and parent are set after init() has run, so init() can't use them. Returns nullptr when
// creation fails.
NodeRankingEventResult* NodeRankingEventResult::createWithParent(Base* owner, BaseNode* parent) {
    auto* panel = createWithInit<NodeRankingEventResult>();
    if (!panel) return nullptr;
    panel->ownerBase = owner;
    panel->parentNode = parent;
    return panel;
}

bool NodeRankingEventResult::init() {
    if (!BaseNode::init()) return false;
    setName("NodeRankingEventResult");
    return true;
}

// The frame sprite doubles as the "already built" mark: when the node enters again, the base class
// still runs but no second frame or listener is added and the count-up doesn't restart. The values
// must be read before setUpUi(), which picks pictures and texts from them.
void NodeRankingEventResult::onEnter() {
    BaseNode::onEnter();
    if (frameSprite) return;  // built once
    getSize();
    initValues();
    setUpUi();
    setListener();
}

void NodeRankingEventResult::eventFromView(const std::string& event, Ref*) {
    // Handling a navigation event may make the owner drop this panel, so a reference is held until
    // the method has finished with its members.
    RefPtr<NodeRankingEventResult> keep(this);
    if (rankingparts::passNavigation(this, event)) return;
    if (event != "endRequest") return;
    // With checksRequestIndex set, an index outside requestButtons is left as it is; without it,
    // the end of a request resets the index in any case.
    if (!checksRequestIndex || (friendRequestIndex >= 0 && friendRequestIndex < int(requestButtons.size())))
        friendRequestIndex = -1;
}

// ============================================================================ entry

void NodeRankingEventResult::initValues() {
    Manager::initMeterSE();
    // The count starts at 1, not 0, and update() takes the value 1 as the sign to start the meter
    // sound.
    countDone = false;
    countValue = 1;
    // Tab 2 stands for topRows and tab 1 for selfRows; see setListData().
    listTab = 2;
    DataUser* user = DataUser::getInstance();
    DataMaster* master = DataMaster::getInstance();
    DataServer* server = DataServer::getInstance();
    girlId = user->rankingEventResultGirlId;
    eventId = user->rankingEventResultEventId;
    pointRewardId = user->rankingEventResultParam;
    // Without an idol, girlRow and groupRow stay unfilled; they are read only for the idol card,
    // which is built under the same condition.
    if (girlId >= 1) {
        girlRow = master->getGirlInfo(girlId);
        groupRow = master->getGroupInfo(intOf(girlRow, "GROUP_ID"));
    }
    eventRow = master->getRankingEventInfo(eventId);
    // Both lists come from different server replies for an idol and for the whole event. They are
    // read once, on entering, so a later reply doesn't change this panel.
    selfRows = girlId >= 1 ? server->getCheersEventRankingWeeklyUserListData()
                           : server->getCheersEventRankingGroupWeeklyUserListData();
    topRows = girlId >= 1 ? server->getCheersEventRankingMonthlyUserListData()
                          : server->getCheersEventRankingGroupTotalUserListData();
    // Zero is the "no result" value: a rank of 0 falls in no reward band and makes the count-up
    // end on its first frame.
    finalPoint = 0;
    finalRank = 0;
    if (girlId >= 1) {
        const Record cheer = user->userCheerPoint_get(eventId, girlId);
        if (!cheer.empty()) {
            finalPoint = intOf(cheer, "POINT");
            finalRank = intOf(cheer, "FINAL_RANK");
        }
    } else if (pointRewardId >= 1) {
        // The sum over the player's cheer rows is the fallback. If the player's own row is in
        // selfRows, it replaces both numbers: cheers of 300 and 200 give 500 points and rank 0,
        // but an own row with 520 points at rank 12 gives 520 and 12.
        for (const Record& cheer : user->userCheerPoint_get(eventId)) finalPoint += intOf(cheer, "POINT");
        // User ids are compared as text, so they needn't fit into an int.
        const std::string self = textOf(user->userInfo_get(), "USER_ID");
        for (const Record& row : selfRows) {
            if (textOf(row, "userid") != self) continue;
            finalPoint = intOf(row, "totalpoint");
            finalRank = intOf(row, "ranking");
            break;
        }
    } else {
        // The accessor makes the history row when it is missing.
        const Record history = user->userRankingEventHistory_get(eventId);
        if (!history.empty()) {
            finalPoint = intOf(history, "POINT");
            finalRank = intOf(history, "FINAL_RANK");
        }
    }
}

// Builds from the back to the front: the dark layer, a content layer on it, then the frame, to
// which the later steps attach their parts and whose size they use for positions. It therefore has
// to exist before setUpInfo() and setUpList().
void NodeRankingEventResult::setUpUi() {
    dimLayer = LayerColor::create(Color4B(0, 0, 0, 170), visibleSize.width, visibleSize.height);
    addChild(dimLayer, 1);
    // Keeps touches on the dark layer from reaching the scene behind the panel.
    Base::addTouchBlocker(dimLayer);
    contentLayer = Layer::create();
    contentLayer->setContentSize(visibleSize);
    dimLayer->addChild(contentLayer, 1);

    // The points form is tested first, so a point reward id decides the picture even when an idol
    // id is set as well.
    const char* frame = pointRewardId >= 1 ? "image/ranking/popup_starstage_result_pt.png"
                        : girlId >= 1      ? "image/ranking/popup_starstage_result_idol.png"
                                           : "image/ranking/popup_starstage_result_stage.png";
    frameSprite = rankingparts::pictureOrEmpty(frame);
    frameSprite->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    frameSprite->setName("resultFrame");
    contentLayer->addChild(frameSprite, 0);
    setUpInfo();
    if (showsTopRows) DataUser::getInstance()->rankingListIndex = 0;
    // Fills userRows, which setUpList() draws, so the two calls can't be swapped.
    setListData();
    setUpList();
    setOutPosition();
    showNodes("onEndShowNodes");
    // Starts the per-frame calls of update(). The count-up doesn't wait for "onEndShowNodes".
    scheduleUpdate();
}

void NodeRankingEventResult::setListener() {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

// ============================================================================ the frame

void NodeRankingEventResult::setUpInfo() {
    // An unknown event leaves bigNumberLabel unset; update() and showRankUpImage() both check for
    // that.
    if (eventRow.empty()) {
        // Nothing to tell, but the way out stays.
        setUpButtons();
        return;
    }
    const Size size = frameSprite->getContentSize();

    Label* period = label(Manager::getCommonLbl2(14), "333333", 260, 20, TextHAlignment::CENTER);
    period->setString(cheerevents::periodText(eventRow));
    period->setPosition(size.width - 170, size.height - 40);
    period->setName("period");
    frameSprite->addChild(period, 1);

    Label* title = outlined(label(Manager::getCommonLbl2(32), "FF1977", 0, 40, TextHAlignment::LEFT), "ffffff", 3);
    title->setString(textOf(eventRow, "TEXT") + "ステージ");
    title->setAnchorPoint(Vec2(0, 0.5f));
    title->setPosition(40, size.height - 70);
    title->setName("title");
    fitTo(title, 270);
    frameSprite->addChild(title, 1);

    if (Sprite* icon = Sprite::create(Manager::getPathServerImage("image/event/ranking/" + textOf(eventRow, "ICON")))) {
        icon->setScale(0.7f);
        icon->setPosition(size.width / 2 - 150, size.height - 150);
        frameSprite->addChild(icon, 1);
    }

    // The two numbers swap places between the forms: with points, the small label holds the rank
    // and the big one the points; otherwise the small one holds the points and the big one the
    // rank.
    const bool points = pointRewardId >= 1;
    const float lineX = size.width / 2 - 80, lineY = size.height - 180;
    if (points) {
        Label* rank = label(Manager::getCommonLbl(18), "FF0072", 85, 20, TextHAlignment::CENTER, TextVAlignment::BOTTOM);
        // Without a rank, a dash is shown in place of 0.
        rank->setString(finalRank >= 1 ? formatInt("%i 位", finalRank) : "- 位");
        rank->setAnchorPoint(Vec2::ZERO);
        rank->setPosition(lineX - 90, lineY);
        rank->setName("rank");
        frameSprite->addChild(rank, 1);
    } else {
        Label* total = label(Manager::getCommonLbl(12), "ffffff", 85, 20, TextHAlignment::RIGHT, TextVAlignment::BOTTOM);
        total->setString(Manager::getCommaFormat(finalPoint));
        total->setAnchorPoint(Vec2::ZERO);
        total->setPosition(lineX - 90, lineY);
        total->setName("points");
        frameSprite->addChild(total, 1);
    }
    bigNumberLabel = outlined(label(Manager::getCommonLbl2(52), "FCFF00", 0, 60, TextHAlignment::RIGHT,
                                    TextVAlignment::BOTTOM),
                              "FF0072", 3);
    bigNumberLabel->setAdditionalKerning(3);
    bigNumberLabel->setAnchorPoint(Vec2::ZERO);
    // The final rank is written first even though it is about to be counted up to, because the
    // label's width has to be measured from the finished text.
    bigNumberLabel->setString(points ? Manager::getCommaFormat(finalPoint) : formatInt("%i", finalRank));
    fitWidthToText(bigNumberLabel, 60);
    if (!points) bigNumberLabel->setString("");  // the count-up fills it without moving it
    bigNumberLabel->setPosition(lineX, lineY);
    bigNumberLabel->setName("bigNumber");
    frameSprite->addChild(bigNumberLabel, 1);
    Label* unit = outlined(label(Manager::getCommonLbl2(36), "FCFF00", 60, 60, TextHAlignment::LEFT,
                                 TextVAlignment::BOTTOM),
                           "FF0072", 3);
    unit->setString(points ? "Pt." : "位");
    unit->setAnchorPoint(Vec2::ZERO);
    // The unit stands 10 to the right of the width fixed above, so it stays put while the number
    // grows from one digit to several.
    unit->setPosition(lineX + bigNumberLabel->getContentSize().width + 10, lineY);
    unit->setName("unit");
    frameSprite->addChild(unit, 1);

    if (girlId >= 1) setUpIdolCard();
    setUpRewards();
    setUpButtons();
}

// Draws the idol's portrait card with the names, the stage reached and the progress bar. The
// portrait and the event icon are left out when their picture can't be loaded; the rest is still
// drawn.
void NodeRankingEventResult::setUpIdolCard() {
    idolTotals = DataServer::getInstance()->getCheersEventRankingCharaData();
    Sprite* card = rankingparts::pictureOrEmpty("image/ranking/frame_idol_base.png");
    card->setPosition(130, frameSprite->getContentSize().height / 2);
    card->setName("idolCard");
    frameSprite->addChild(card, 1);
    const Size size = card->getContentSize();
    const Vec2 centre(size.width / 2, size.height / 2);
    if (Sprite* portrait = Sprite::create(
            Manager::getPathServerImage(formatInt("image/chara/icon/info_pic/img_long_idol%d.png", girlId)))) {
        portrait->setPosition(centre);
        card->addChild(portrait, 1);
    }
    Sprite* cover = rankingparts::pictureOrEmpty("image/ranking/frame_idol_cover_on.png");
    cover->setPosition(centre);
    card->addChild(cover, 2);
    Label* group = outlined(label(Manager::getCommonLbl2(14), "ffffff", 0, 24, TextHAlignment::CENTER), "5598f7", 2);
    group->setString(textOf(groupRow, "NAME"));
    group->setPosition(centre.x, size.height - 30);
    group->setName("groupName");
    fitTo(group, 136);
    card->addChild(group, 3);
    Label* name = outlined(label(Manager::getCommonLbl2(28), "ffffff", 0, 60, TextHAlignment::CENTER), "5598f7", 2);
    name->setString(textOf(girlRow, "NAME"));
    name->setPosition(centre.x, size.height - 70);
    name->setName("idolName");
    fitTo(name, 136);
    card->addChild(name, 3);

    // The walk gives what the bar needs; the number is the server's.
    cheerevents::StarStage stage;
    // Without a valid event id, the stage keeps its default values and no stage table is looked
    // up.
    if (intOf(eventRow, "ID") >= 1)
        stage = cheerevents::starStage(
            DataMaster::getInstance()->getRankingEventStageType(intOf(eventRow, "STAGE_TYPE")),
            intOf(idolTotals, "totalpoint"));
    Label* number = outlined(label(Manager::getCommonLbl2(40), "ffffff", 60, 70, TextHAlignment::CENTER), "5598f7", 3);
    number->setString(formatInt("%i", intOf(idolTotals, "stage")));
    number->setAnchorPoint(Vec2::ZERO);
    number->setPosition(0, 20);
    number->setName("stage");
    card->addChild(number, 3);
    // The bar shows the part of the stage already done: 25 missing of 100 gives 112 - 0.25 * 112 =
    // 84. The floats keep the division from being cut to 0, and the check on size avoids dividing
    // by zero. With nothing missing, the width is 0.
    const float barWidth =
        stage.missing >= 1 && stage.size >= 1 ? 112.0f - float(stage.missing) / float(stage.size) * 112.0f : 0.0f;
    // The inner rectangle leaves a border of 2 on each side that isn't stretched, so the ends keep
    // their shape at different widths.
    ui::Scale9Sprite* bar =
        ui::Scale9Sprite::create("image/ranking/bar_stage_short.png", Rect(0, 0, 112, 14), Rect(2, 2, 108, 10));
    // If the picture is missing, an empty sprite takes its place and the node "bar" still exists.
    if (!bar) bar = ui::Scale9Sprite::create();
    // Anchored at its lower left corner, the bar grows to the right from centre - 56 and ends at
    // centre + 56 when it is 112 wide.
    bar->setAnchorPoint(Vec2::ZERO);
    bar->setContentSize(Size(barWidth, 14));
    bar->setPosition(centre.x - 56, 40);
    bar->setName("bar");
    card->addChild(bar, 3);
    Label* rest = outlined(label(Manager::getCommonLbl(12), "333333", 60, 16, TextHAlignment::RIGHT), "ffffff", 2);
    rest->setString(Manager::getCommaFormat(stage.missing));
    // Anchored on the right, the number ends flush with the full bar's right end however many
    // digits it has.
    rest->setAnchorPoint(Vec2(1, 0.5f));
    rest->setPosition(centre.x + 56, 28);
    rest->setName("rest");
    card->addChild(rest, 3);
    if (Sprite* icon = Sprite::create(Manager::getPathServerImage("image/event/ranking/" + textOf(eventRow, "ICON")))) {
        icon->setScale(0.6f);
        icon->setPosition(30, size.height - 30);
        card->addChild(icon, 3);
    }
}

// Returns the reward rows for a rank. Neighbouring rows with the same RANK_NUM form one band, and
// RANK_NUM is the band's last rank, so the table must be in ascending order. With RANK_NUM 1, 10,
// 10, 100 and rank 5, the bands are 1-1, 2-10 and 11-100, and the two rows of 2-10 are returned.
// Rank 0 or a rank beyond the last band gives an empty list.
std::vector<RecordList> NodeRankingEventResult::bandsHolding(const RecordList& table, int rank) {
    std::vector<RecordList> bands;
    int from = 1;
    for (size_t i = 0; i < table.size();) {
        const int to = intOf(table[i], "RANK_NUM");
        size_t end = i;
        while (end < table.size() && intOf(table[end], "RANK_NUM") == to) ++end;
        if (from <= rank && rank <= to) bands.emplace_back(table.begin() + long(i), table.begin() + long(end));
        // The next band begins right after this one; no table column holds its first rank.
        from = to + 1;
        i = end;
    }
    return bands;
}

// Finds the table rows for the thresholds reached, in the order of `reached`. A threshold with two
// rows gives both, and one that isn't in the table gives nothing: reached 100 and 300 against rows
// 100, 100, 200 yields the two rows for 100.
RecordList NodeRankingEventResult::pointsReached(const RecordList& table, const RecordList& reached) {
    RecordList shown;
    for (const Record& record : reached)
        for (const Record& row : table)
            if (intOf(row, "POINT") == intOf(record, "POINT")) shown.push_back(row);
    return shown;
}

// Works in two passes: it first collects the pieces and adds up their heights, then places them
// from the top down, because y runs upwards and the total height must be known before the first
// piece has a position.
void NodeRankingEventResult::setUpRewards() {
    DataMaster* master = DataMaster::getInstance();
    const Size frame = frameSprite->getContentSize();
    rewardBox = ui::ScrollView::create();
    rewardBox->setDirection(ui::ScrollView::Direction::VERTICAL);
    rewardBox->setBounceEnabled(false);
    rewardBox->setScrollBarAutoHideEnabled(true);
    rewardBox->setContentSize(Size(kBoxWidth, kBoxHeight));
    rewardBox->setAnchorPoint(Vec2::ZERO);
    rewardBox->setPosition(frame.width / 2 - kBoxWidth / 2, 30);
    rewardBox->setName("rewardBox");
    frameSprite->addChild(rewardBox, 1);

    // The pieces from the top: band frames (their rows from the bottom up) or point pieces.
    struct Piece {
        std::string frame;  // empty: a point piece
        RecordList rows;
        float height;
    };
    std::vector<Piece> pieces;
    const bool points = pointRewardId >= 1;
    if (points) {
        // The point table gives titles and icons, while DataUser's reward list says which
        // thresholds were reached.
        for (const Record& row : pointsReached(master->getRankingEventPointuserReward(pointRewardId),
                                               DataUser::getInstance()->rankingEventRewardList))
            pieces.push_back({"", {row}, kPiece});
    } else {
        const RecordList table = girlId >= 1
                                     ? master->getRankingEventIdoluserReward(intOf(eventRow, "IDOLUSER_REWARD"))
                                     : master->getRankingEventTotaluserReward(intOf(eventRow, "TOTALUSER_REWARD"));
        for (RecordList& band : bandsHolding(table, finalRank)) {
            // The line count picks the frame picture as well as the height: a band of two rows
            // uses picture 2 and is 130 high. A band has at least one row, so the count lies
            // between 1 and 3.
            const int lines = std::min<int>(3, int(band.size()));
            pieces.push_back({formatInt("image/event/frame_reward_ranking_result_%d.png", lines), band,
                              kPiece * float(lines)});
        }
    }
    float height = 0;
    for (const Piece& piece : pieces) height += piece.height;
    // Point pieces without a frame would otherwise sit at the bottom of the box when there are
    // few. With at least 170 of height, a single piece is placed at 170 - 65 = 105, right under
    // the top edge.
    if (points || pieces.empty()) height = std::max(height, kBoxHeight);
    Node* content = Node::create();
    content->setContentSize(Size(kBoxWidth, height));
    content->setName("rewardContent");
    rewardBox->addChild(content, 1);

    // `bottom` is measured inside the parent. A point line holds two texts, the threshold 14 above
    // the middle and the title 14 below it: for bottom 0 that is 46.5 and 18.5. A rank line has
    // just the title, in the middle.
    auto addLine = [](Node* parent, const Record& row, float bottom, bool point) {
        if (Sprite* icon = DataMaster::getInstance()->getIconSprite(intOf(row, "ITEM_TYPE"), intOf(row, "ITEM_ID"), 60,
                                                                     textOf(row, "IMG"))) {
            icon->setPosition(40, bottom + kPiece / 2);
            parent->addChild(icon, 3);
        }
        Label* title = label(Manager::getCommonLbl(20), "333333", 300, 30, TextHAlignment::LEFT);
        title->setString(textOf(row, "TITLE"));
        title->setAnchorPoint(Vec2(0, 0.5f));
        title->setPosition(80, bottom + (point ? kPiece / 2 - 14 : kPiece / 2));
        title->setName("title");
        parent->addChild(title, 3);
        if (!point) return;
        Label* threshold = label(Manager::getCommonLbl(20), "FF0072", 300, 30, TextHAlignment::LEFT);
        threshold->setString(formatInt("%iPt", intOf(row, "POINT")));
        threshold->setAnchorPoint(Vec2(0, 0.5f));
        threshold->setPosition(80, bottom + kPiece / 2 + 14);
        threshold->setName("threshold");
        parent->addChild(threshold, 3);
    };
    // No reward gives one framed line with a message, so the box isn't left blank.
    if (pieces.empty()) {
        Sprite* none = rankingparts::pictureOrEmpty("image/event/frame_reward_ranking_result_1.png");
        none->setAnchorPoint(Vec2::ZERO);
        none->setName("noReward");
        content->addChild(none, 1);
        Label* text = label(Manager::getCommonLbl(20), "333333", 300, 30, TextHAlignment::LEFT);
        text->setString("今回報酬はありません");
        text->setAnchorPoint(Vec2(0, 0.5f));
        text->setPosition(20, kPiece / 2);
        text->setName("title");
        none->addChild(text, 3);
    }
    // `top` drops by a piece's height before the piece is placed, as holders are anchored at their
    // lower edge. Two point pieces in a height of 170 land at 105 and 40.
    float top = height;
    for (size_t k = 0; k < pieces.size(); ++k) {
        const Piece& piece = pieces[k];
        top -= piece.height;
        Node* holder = piece.frame.empty() ? Node::create() : rankingparts::pictureOrEmpty(piece.frame);
        holder->setAnchorPoint(Vec2::ZERO);
        holder->setContentSize(Size(kBoxWidth, piece.height));
        holder->setPosition(0, top);
        holder->setName(formatInt("piece%d", int(k)));
        content->addChild(holder, 1);
        for (size_t j = 0; j < piece.rows.size(); ++j) addLine(holder, piece.rows[j], kPiece * float(j), piece.frame.empty());
    }
    // The inner size has to be set before jumpToTop(), which works out the scroll position from
    // it.
    rewardBox->setInnerContainerSize(content->getContentSize());
    rewardBox->jumpToTop();
}

// The closing button looks the same in both cases, but its action depends on
// rankingEventResultFlag: 0 goes on to the next step, other values close the result. The choice is
// captured when the button is built, so a later change of the flag has no effect on it.
void NodeRankingEventResult::setUpButtons() {
    const Size size = frameSprite->getContentSize();
    const bool next = DataUser::getInstance()->rankingEventResultFlag == 0;
    auto* item = rankingparts::pictureButton("image/ranking/btn_starstage_result_close.png", [this, next](Ref* sender) {
        next ? onNext(sender) : onClose(sender);
    });
    frameSprite->addChild(rankingparts::buttonMenu(item, Vec2(size.width - 90, 50)), 2, kNextButtonTag);

    if (!next) return;
    // The reward button's tag is the event's position in this list by date, which onRewardDetail()
    // stores as the selected position. An event that isn't in the list gets no reward button.
    const RecordList listed = DataMaster::getInstance()->getRankingEventInfoByDate();
    for (size_t i = 0; i < listed.size(); ++i) {
        if (intOf(listed[i], "ID") != eventId) continue;
        auto* button = rankingparts::pictureButton("image/ranking/btn_reward.png", [this](Ref* s) { onRewardDetail(s); });
        button->setTag(static_cast<int>(i));
        frameSprite->addChild(rankingparts::buttonMenu(button, Vec2(size.width - 90, size.height - 180)), 2,
                              kRewardButtonTag);
        break;
    }
}

// ============================================================================ the top three

void NodeRankingEventResult::setListData() {
    if (!showsTopRows) return;
    requestButtons.clear();
    // Cleared first, so a tab other than 1 or 2 gives an empty list and not the rows of the
    // previous tab.
    userRows.clear();
    if (listTab == 1) userRows = selfRows;
    if (listTab == 2) userRows = topRows;
}

// Can be called again after a tab change: the old box is removed with its rows and a new one is
// built from userRows.
void NodeRankingEventResult::setUpList() {
    if (!showsTopRows || !frameSprite) return;
    if (userListBox) userListBox->removeFromParent();
    // The height counts the whole list, though no more than three rows are drawn: five rows need
    // 335 and get 360, six get 402.
    const float height = std::max(360.0f, kTopRowPitch * float(userRows.size()));
    userListBox = Node::create();
    userListBox->setContentSize(Size(550, height));
    userListBox->setAnchorPoint(Vec2::ZERO);
    userListBox->setPosition(frameSprite->getContentSize().width - 560, 60);
    userListBox->setName("topRows");
    frameSprite->addChild(userListBox, 1);
    DataUser* user = DataUser::getInstance();
    for (size_t i = 0; i < userRows.size() && i < 3; ++i) {
        const Record& row = userRows[i];
        Sprite* frame = rankingparts::pictureOrEmpty("image/ranking/frame_rank_alpha.png");
        // Rows are placed from the top edge down. At a height of 360, the three centres are at
        // 298.5, 231.5 and 164.5.
        frame->setPosition(275, height - (28 + 33.5f + kTopRowPitch * float(i)));
        frame->setName(formatInt("row%d", int(i)));
        userListBox->addChild(frame, 1);
        Size size = frame->getContentSize();
        // Without its picture the frame has no size; this fallback keeps the texts from piling up
        // at one point.
        if (size.width <= 0) size = Size(520, 60);
        // Texts and background share this node so that its opacity applies to them together. The
        // leader button is attached to the frame and isn't affected by it.
        Node* face = Node::create();
        face->setContentSize(size);
        face->setCascadeOpacityEnabled(true);
        frame->addChild(face, 1);
        Sprite* inner = rankingparts::pictureOrEmpty("image/ranking/frame_rank_alpha.png");
        inner->setPosition(size.width / 2, size.height / 2);
        face->addChild(inner, 0);
        Label* name = label(Manager::getCommonLbl(18), "333333", 300, 30, TextHAlignment::LEFT);
        name->setString(textOf(row, "username"));
        name->setAnchorPoint(Vec2(0, 0.5f));
        name->setPosition(80, size.height / 2 + 14);
        name->setName("username");
        face->addChild(name, 1);
        Label* rank = label(Manager::getCommonLbl(14), "333333", 300, 30, TextHAlignment::LEFT);
        rank->setString(formatInt("%d", intOf(row, "userrank")));
        rank->setAnchorPoint(Vec2(0, 0.5f));
        rank->setPosition(80, size.height / 2 - 14);
        face->addChild(rank, 1);
        // Depending on the view mode, the points are shown or a secret icon stands in their place.
        if (user->isRankingShow(1, user->rankingViewMode)) {
            Label* points = label(Manager::getCommonLbl(12), "ffffff", 86, 30, TextHAlignment::RIGHT);
            points->setString(Manager::getCommaFormat(intOf(row, "totalpoint")));
            points->setAnchorPoint(Vec2(1, 0.5f));
            points->setPosition(size.width - 10, size.height / 2);
            face->addChild(points, 1);
        } else if (Sprite* secret = Sprite::create("image/ranking/icon_secret2.png")) {
            secret->setPosition(size.width - 50, size.height / 2);
            face->addChild(secret, 1);
        }
        if (auto* leader = NodeCommonFriendButton::createWithParentNode(ownerBase, this, row, 50)) {
            leader->setPosition(40, size.height / 2);
            frame->addChild(leader, 2);
        }
    }
}

// The sender's tag is the tab number. A tap on the tab already shown does nothing, not even a
// sound.
void NodeRankingEventResult::onShowChange(Ref* sender) {
    auto* node = dynamic_cast<Node*>(sender);
    if (!node || node->getTag() == listTab) return;
    Manager::playSE("se_btn_positive", true);
    onShowChangeFromMode(node->getTag());
}

// The tab change without the sound or the check for the same tab. The list position goes back to
// the start, because it belonged to the rows of the old tab.
void NodeRankingEventResult::onShowChangeFromMode(int mode) {
    listTab = mode;
    DataUser::getInstance()->rankingListIndex = 0;
    setListData();
    setUpList();
}

// ============================================================================ count-up

void NodeRankingEventResult::update(float) {
    // The points form has its number from the start, and without an event row there is no label to
    // count in.
    if (countDone || pointRewardId >= 1 || !bigNumberLabel) return;
    // True just on the first counting frame: the step below either moves the value past 1 or, for
    // ranks 0 and 1, ends the count at once.
    if (countValue == 1) Manager::playMeterSE("se_meter_up");
    // The step grows with the rank so that the count takes at most 59 frames. Rank 300 gives
    // ceil(300 / 59) = 6 and ends after 50 frames; below 59 the number goes up by one per frame.
    // The division is done in double, as an integer one would lose the fraction before rounding
    // up.
    const int step = finalRank >= 59 ? int(std::ceil(double(finalRank) / 59.0)) : finalRank >= 1 ? 1 : 0;
    countValue += step;
    if (countValue >= finalRank) {
        // The last step can overshoot (1 + 50 * 6 = 301 for rank 300), so the value is set to the
        // exact rank before it is shown.
        countValue = finalRank;
        countDone = true;
        Manager::stopMeterSE();
        bigNumberLabel->setString(formatInt("%i", countValue));
        showRankUpImage();
        return;
    }
    bigNumberLabel->setString(formatInt("%i", countValue));
}

void NodeRankingEventResult::showRankUpImage() {
    Manager::playSE("se_starstage_result", true);
    if (!bigNumberLabel) return;
    Label* number = bigNumberLabel;
    Sprite* frame = frameSprite;
    // The number and the frame are captured instead of the panel. The action runs on the number,
    // which is a child of the frame.
    auto burst = CallFunc::create([number, frame] {
        ParticleSystemQuad* particles = ParticleSystemQuad::create("particle/game_score.plist");
        if (!particles) return;
        particles->setAutoRemoveOnFinish(true);
        const Size size = number->getContentSize();
        // The label is anchored at its lower left corner, so half its size is added to centre the
        // burst on it.
        particles->setPosition(number->getPositionX() + size.width / 2, number->getPositionY() + size.height / 2);
        particles->setName("rankUpBurst");
        frame->addChild(particles, 2);
    });
    // The number flickers between dark and yellow for 8 * 0.03 = 0.24 seconds and ends on yellow.
    // It then jumps to five times its size as the burst starts, and shrinks back to normal in 0.1
    // seconds.
    std::vector<FiniteTimeAction*> steps = {DelayTime::create(0), Show::create()};
    const Color3B tints[] = {Color3B(0, 0, 0), Color3B(255, 255, 0), Color3B(0, 0, 0), Color3B(255, 255, 0),
                             Color3B(0, 0, 0), Color3B(255, 255, 0), Color3B(1, 1, 1), Color3B(255, 255, 0)};
    for (const Color3B& tint : tints) steps.push_back(TintTo::create(0.03f, tint));
    // The near-zero duration makes the growth look instant; Spawn starts the burst in the same
    // step.
    steps.push_back(Spawn::create(burst, ScaleTo::create(0.000001f, 5.0f)));
    steps.push_back(ScaleTo::create(0.1f, 1.0f));
    number->runAction(Sequence::create(steps));
}

// ============================================================================ buttons

void NodeRankingEventResult::tellOwner(const char* event) {
    // The owner may remove the panel while handling the event, so the handlers below call this
    // last and touch no member afterwards.
    if (ownerBase) ownerBase->eventFromView(event, nullptr);
}

void NodeRankingEventResult::onNext(Ref*) { tellOwner("onCloseRankingEventNext"); }

void NodeRankingEventResult::onClose(Ref*) { tellOwner("onCloseRankingEventResult"); }

void NodeRankingEventResult::onRewardDetail(Ref* sender) {
    // The old position is saved before the next line overwrites it, so that it can be restored
    // later. Swapping the two lines would lose it.
    AppData::setInt("EVENT_SELECT_POS_TMP", AppData::getInt("EVENT_SELECT_POS"));
    if (auto* node = dynamic_cast<Node*>(sender)) AppData::setInt("EVENT_SELECT_POS", node->getTag());
    DataUser* user = DataUser::getInstance();
    // Both fields receive the event's id here, in spite of their names, and must be set before the
    // owner is told to open the reward detail.
    user->rankingEventRewardGirlId = eventId;
    user->rankingEventRewardGirlId2 = eventId;
    tellOwner("onShowRewardDetailFromResult");
}

void NodeRankingEventResult::onFriendRequest(Ref* sender) {
    Manager::playSE("se_btn_positive", true);
    auto* node = dynamic_cast<Node*>(sender);
    btnEffect(node);
    // The tag is an index into userRows. A sender that isn't a node gives -1, and an index outside
    // the rows ends the method before anything is sent, though the sound has already played.
    const int index = node ? node->getTag() : -1;
    if (index < 0 || index >= int(userRows.size())) return;
    // Remembers which row the request belongs to until "endRequest" arrives in eventFromView(). It
    // is set before the post, so it is in place whenever the reply comes.
    friendRequestIndex = index;
    DataServer::getInstance()->postFriendRequest(textOf(userRows[size_t(index)], "userid"));
}

void NodeRankingEventResult::onTwitter(Ref* sender) {
    Manager::playSE("se_btn_positive", true);
    btnEffect(dynamic_cast<Node*>(sender));
}
