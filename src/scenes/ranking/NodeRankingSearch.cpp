/*
 * Lets the player pick an idol, directly or through a group, and leaves the choice in DataUser for
 * the owner. On entering, the node's tag gives the first tab, setListData() fills entries for it,
 * and setUpList() draws the star-point list or the framed standard list; a tab change or a group
 * pick repeats the last two steps. Idol and group buttons carry an index into entries as their
 * tag, so entries and the drawn buttons have to change together. Closing goes through
 * eventFromView(), which chooses the owner's event by mode.
 */
#include "scenes/ranking/NodeRankingSearch.h"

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
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "platform/Texture.h"
#include "scenes/ranking/CheerEvents.h"
#include "scenes/ranking/RankingPanelParts.h"
#include "widgets/ListShields.h"
#include "widgets/NodeCommonScrollButton.h"

using namespace engine;
using records::intOf;
using records::textOf;

namespace {

constexpr const char* kAtlasList = "image/ranking/ranking_1.plist";
constexpr const char* kAtlasPicture = "image/ranking/ranking_1.png";

// Star-point list: two columns in a 512-wide container, rows of 70 (tutorial) or 110 points.
constexpr float kListWidth = 512.0f;
constexpr float kListHeight = 304.0f;
constexpr float kColumnX[2] = {144.0f, 384.0f};
constexpr float kTutorialPitch = 70.0f;
constexpr float kPitch = 110.0f;
const Vec2 kListOrigin(596.0f, 120.0f);

// The format must hold exactly one int conversion. snprintf cuts the result at 127 characters, so
// a longer path would come out shortened rather than overflow the buffer.
std::string formatInt(const char* format, int value) {
    char text[128];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The idol's long picture cropped to its 148-point face square, scaled to the width; null when the
// downloaded picture is missing.
Sprite* idolPicture(int girlId, float width) {
    const std::string path =
        Manager::getPathServerImage(formatInt("image/chara/icon/info_pic/img_long_idol%d.png", girlId));
    if (!FileUtils::getInstance()->isFileExist(path)) return nullptr;
    Sprite* picture = Sprite::create(path);
    if (!picture) return nullptr;
    // The crop starts 70 points down the picture; the scale then follows from the 148-point side,
    // so a width of 56 gives 56 / 148, about 0.38.
    picture->setTextureRect(Rect(0, 70, 148, 148));
    picture->setScale(width / 148.0f);
    return picture;
}

}  // namespace

// Stores the owner and the mode but builds nothing: that waits for onEnter(), which leaves the
// caller time to set the tag that selects the first tab.
NodeRankingSearch* NodeRankingSearch::createWithParent(Base* owner, int mode) {
    auto* picker = createWithInit<NodeRankingSearch>();
    if (!picker) return nullptr;
    picker->ownerBase = owner;
    picker->mode = mode;
    return picker;
}

// Undoes initValues(): the atlas frames leave the shared frame cache and the batch node is
// detached.
NodeRankingSearch::~NodeRankingSearch() {
    SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kAtlasList);
    if (atlasBatch) atlasBatch->removeFromParent();
    atlasBatch = nullptr;
}

bool NodeRankingSearch::init() { return BaseNode::init(); }

void NodeRankingSearch::onEnter() {
    BaseNode::onEnter();
    getSize();
    // Has to run before setUpUi(), which reads the tab, the group selection and the cleared flags
    // set here.
    initValues();
    setUpUi();
}

void NodeRankingSearch::initValues() {
    // While ready is false, onChara(), onGroup() and onTabChange() ignore taps; setUpUi() sets it
    // once the first list stands.
    ready = false;
    busy = false;
    // The tag must be set before the node is added to a running parent. A tag that is none of the
    // three tabs leaves entries empty.
    currentTab = getTag();
    selectedGroupId = -1;
    // Forgets an earlier gacha pick whatever the mode is; -1 stands for no idol, the same value
    // onClose() restores.
    DataUser::getInstance()->gachaSelectGirlId = -1;
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kAtlasList);
    // The check keeps a second entering from adding another batch node.
    if (!atlasBatch) {
        atlasBatch = SpriteBatchNode::create(kAtlasPicture, 1024);
        if (atlasBatch) addChild(atlasBatch, 0);
    }
}

void NodeRankingSearch::setUpUi() {
    DataUser* user = DataUser::getInstance();
    // Both cheer targets are cleared on opening, so a target left from an earlier visit cannot
    // pass for a new pick. 0 means none.
    if (mode == kModeStarPoints) {
        user->cheerTargetGirlId = 0;
        user->cheerTargetGirlId2 = 0;
        // The host page draws the panel; the placeholder only carries the points to give.
        Sprite* placeholder = Sprite::create("image/live/popup_distribution.png");
        // An empty sprite stands in for a missing picture, so the points label still has a parent.
        if (!placeholder) placeholder = Sprite::create();
        placeholder->setOpacity(0);
        addChild(placeholder, 0);
        Label* points = Manager::getCommonLbl2(14);
        points->setTextColor(Manager::hexToColor("ffffff", 255));
        points->setAlignment(TextHAlignment::RIGHT, TextVAlignment::CENTER);
        points->setDimensions(62, 20);
        points->setAdditionalKerning(-1);
        points->setLineHeight(20);
        points->setString(formatInt("%i", user->liveStarPoint));
        placeholder->addChild(points, 3);
    } else {
        setUpFrame();
    }
    // The data has to come first: setUpList() draws from entries, and in the star-point form may
    // also replace them.
    setListData();
    setUpList();
    ready = true;
}

// Refills entries for currentTab. The group view is not narrowed down here: onGroup() switches to
// the solo tab, so entries then hold the full idol list and setUpStandardList() skips the idols of
// other groups.
void NodeRankingSearch::setListData() {
    DataMaster* master = DataMaster::getInstance();
    entries.clear();
    switch (currentTab) {
        case kTabSolo: entries = master->getGirlListOrdebyInitial(); break;
        case kTabGroup: entries = master->getGroupListOrdebyInitial(); break;
        case kTabMyList: {
            const RecordList favourites = DataUser::getInstance()->userGirlInfo_get_is_favorite();
            // Walking the master list instead of the favourites keeps its order by initial and its
            // columns, such as INITIAL_ID and NAME, which the drawing code needs. A favourite with
            // no row in the master list drops out.
            for (const Record& girl : master->getGirlListOrdebyInitial()) {
                const bool favourite = std::any_of(favourites.begin(), favourites.end(), [&](const Record& f) {
                    return intOf(f, "GIRL_ID") == intOf(girl, "ID");
                });
                if (favourite) entries.push_back(girl);
            }
            break;
        }
        default: break;
    }
}

void NodeRankingSearch::setUpList() {
    if (mode == kModeStarPoints)
        setUpStarPointList();
    else
        setUpStandardList();
    // Releases the lock that onTabChange() and onGroup() take before redrawing. Without this the
    // picker would ignore every later pick and tab change.
    busy = false;
}

// Narrows entries down to the idols of the team and draws them in two columns. In the tutorial
// entries stay as loaded and LIST_INDEX points into the full list; afterwards the rows are rebuilt
// per event and replace entries. Both ways the index leads onChara() to the row that was drawn.
void NodeRankingSearch::setUpStarPointList() {
    DataUser* user = DataUser::getInstance();
    const bool tutorial = !user->isTutorialEnd;

    // The idols of the team's seven cards, repeats included.
    std::vector<int> teamIdols;
    for (const cheerevents::TeamCard& card : cheerevents::teamCards()) teamIdols.push_back(card.idol());

    RecordList chosen;
    for (size_t i = 0; i < entries.size(); ++i) {
        Record row = entries[i];
        if (intOf(row, "IGNORE_ALBUM") == 1) continue;
        // Counts the idol's cards in the team: an idol on three of the seven cards gets SAME_NUM 3
        // and is drawn with three frames. Idols without a card are left out.
        const int same = int(std::count(teamIdols.begin(), teamIdols.end(), intOf(row, "ID")));
        if (same == 0) continue;
        if (tutorial)
            row["LIST_INDEX"] = int(i);
        else
            row["SAME_NUM"] = same;
        chosen.push_back(std::move(row));
    }
    // An idol can gain rows here. With idol A featured by two running events and idol B by none,
    // the list becomes A with the first event, A with the second, and B with EVENT_ID 0.
    if (!tutorial) {
        // One row per running event that features the idol; one inert row when none does.
        const std::vector<cheerevents::OpenEvent> events = cheerevents::openEvents();
        RecordList rebuilt;
        for (const Record& row : chosen) {
            bool featured = false;
            for (const cheerevents::OpenEvent& event : events) {
                if (!event.features(intOf(row, "ID"))) continue;
                Record copy = row;
                copy["EVENT_ID"] = event.id();
                copy["ICON"] = textOf(event.row, "ICON");
                rebuilt.push_back(std::move(copy));
                featured = true;
            }
            if (!featured) {
                Record copy = row;
                // EVENT_ID 0 marks the inert row: addStarPointRow() gives it the closed picture
                // and a callback that does nothing, and starPointStage() returns 0 for it.
                copy["EVENT_ID"] = 0;
                copy["ICON"] = std::string();
                rebuilt.push_back(std::move(copy));
            }
        }
        // Numbered after the rebuild, since rows per event shift the positions of those that
        // follow.
        for (size_t i = 0; i < rebuilt.size(); ++i) rebuilt[i]["LIST_INDEX"] = int(i);
        // onChara() reads EVENT_ID from the tapped row, so entries must hold the rebuilt rows and
        // not the master ones.
        entries = rebuilt;
        chosen = std::move(rebuilt);
    }

    const float pitch = tutorial ? kTutorialPitch : kPitch;
    // Rounds up to whole rows of two. Five entries make (5 + 1) / 2 = 3 rows and a height of 3 *
    // 110 + 12 = 342; two rows would need 232 and are raised to the visible 304, which keeps a
    // short list at the top.
    const int rows = int((chosen.size() + 1) / 2);
    const float height = std::max(kListHeight, pitch * float(rows) + 12.0f);
    // A redraw replaces the whole container, taking the old buttons with it, while the scroll view
    // itself is kept.
    if (listContainer) listContainer->removeFromParent();
    listContainer = ui::Layout::create();
    listContainer->setContentSize(Size(kListWidth, height));
    for (size_t i = 0; i < chosen.size(); ++i) {
        // y grows upwards, so rows are measured down from the top edge. With height 342 and pitch
        // 110 the first row is centred at 342 - (0 + 55 + 12) = 275 and the third at 55, half a
        // pitch above the bottom.
        const float y = height - (pitch * float(i / 2) + pitch / 2.0f + 12.0f);
        addStarPointRow(chosen[i], Vec2(kColumnX[i % 2], y), tutorial);
    }

    // Created once, together with the blockers; later redraws only swap the container, so blockers
    // do not pile up.
    if (!scrollView) {
        scrollView = ui::ScrollView::create();
        scrollView->setContentSize(Size(kListWidth, kListHeight));
        scrollView->setBounceEnabled(false);
        scrollView->setDirection(ui::ScrollView::Direction::VERTICAL);
        scrollView->setAnchorPoint(Vec2::ZERO);
        scrollView->setPosition(kListOrigin);
        scrollView->setScrollBarAutoHideEnabled(false);
        scrollView->setScrollBarColor(Color3B(33, 33, 33));
        scrollView->setScrollBarOpacity(204);
        addChild(scrollView, 1);

        // Blockers take the taps above and below the list area.
        listshields::addAround(this, visibleSize.width, kListOrigin.y, kListOrigin.y + kListHeight, 1, "",
                               [this](Ref* s) { onDmy(s); });
    }
    scrollView->addChild(listContainer, 1);
    // The inner size has to match the new container before the jump, because the top position
    // depends on it.
    scrollView->setInnerContainerSize(listContainer->getContentSize());
    scrollView->jumpToTop();
}

// Builds one button into listContainer, which must already be the new container. The row needs
// LIST_INDEX, and outside the tutorial also EVENT_ID, ICON and SAME_NUM, all filled in by
// setUpStarPointList().
void NodeRankingSearch::addStarPointRow(const Record& row, const Vec2& centre, bool tutorial) {
    const int girlId = intOf(row, "ID");
    NodeCommonScrollButton* button;
    if (tutorial) {
        button = NodeCommonScrollButton::createWithParams(true, "frame_idol_member.png",
                                                          [this](Ref* s) { onChara(s); });
        if (Sprite* picture = idolPicture(girlId, 56.0f)) {
            picture->setPosition(-71.0f, 1.0f);
            button->addChild(picture, 3);
        }
        Label* name = rankingparts::idolNameLabel(textOf(row, "NAME"));
        name->setPosition(-27.0f, -6.0f - name->getContentSize().height / 2.0f);
        button->addChild(name, 3);
    } else {
        const bool featured = intOf(row, "EVENT_ID") != 0;
        button = NodeCommonScrollButton::createWithParams(
            "image/live/popup_distribution_alphabtn.png",
            featured ? NodeCommonScrollButton::Callback([this](Ref* s) { onChara(s); })
                     : NodeCommonScrollButton::Callback([this](Ref* s) { onDummy(s); }));
        if (Sprite* status = Sprite::create(featured ? "image/live/popup_distribution_open.png"
                                                     : "image/live/popup_distribution_close.png")) {
            status->setPosition(-5.0f, -13.0f);
            button->addChild(status, 2);
        }
        // One frame per card of the team showing the idol: the back ones shifted up and left.
        Sprite* front = nullptr;
        // Counts down so that the front frame is added last: at equal z order the later child is
        // drawn on top. That frame also carries the name, the stage and the event icon, which the
        // frames behind do not repeat.
        for (int n = intOf(row, "SAME_NUM"); n >= 1; --n) {
            Sprite* frame = Sprite::create("image/ranking/frame_idol_member.png");
            if (!frame) frame = Sprite::create();
            const float shift = n >= 2 ? float(n - 2) * 4.0f : 0.0f;
            frame->setPosition(n >= 2 ? Vec2(-shift, shift + 13.0f) : Vec2(0.0f, 13.0f));
            if (Sprite* picture = idolPicture(girlId, 60.0f)) {
                const Size size = frame->getContentSize();
                // Children of the frame are placed from its bottom left corner, so half the
                // frame's size is added to get the same -71, 1 offset from the centre that the
                // tutorial row uses directly on its button.
                picture->setPosition(size.width / 2.0f - 71.0f, size.height / 2.0f + 1.0f);
                frame->addChild(picture, 3);
            }
            button->addChild(frame, 2);
            if (n == 1) front = frame;
        }
        if (front) {
            const Size size = front->getContentSize();
            Label* name = rankingparts::idolNameLabel(textOf(row, "NAME"));
            name->setPosition(size.width / 2.0f - 27.0f, size.height / 2.0f - 6.0f - name->getContentSize().height / 2.0f);
            front->addChild(name, 3);
            // Stage 0 covers an inert row, missing server data and an idol absent from the event's
            // summary; no number is drawn then.
            if (const int stage = starPointStage(row); stage > 0) {
                Label* number = Manager::getCommonLbl2(32);
                number->setTextColor(Manager::hexToColor("ffffff", 255));
                number->enableOutline(Manager::hexToColor("5598f7", 255), 2);
                number->setDimensions(0, 40);
                number->setAlignment(TextHAlignment::LEFT, TextVAlignment::CENTER);
                number->setString(formatInt("%d", stage));
                number->setAnchorPoint(Vec2(0.0f, 1.0f));
                number->setPosition(70.0f, -26.0f);
                number->setName("stage");
                front->addChild(number, 3);
            }
            // Empty on inert rows and on events without an icon. If the downloaded picture cannot
            // be loaded, the row simply goes without it.
            const std::string icon = textOf(row, "ICON");
            if (!icon.empty()) {
                if (Sprite* picture = Sprite::create(Manager::getPathServerImage("image/event/ranking/" + icon))) {
                    picture->setScale(0.56f);
                    picture->setPosition(size.width, size.height);
                    front->addChild(picture, 3);
                }
            }
        }
    }
    // The tag is the position in entries, not the idol's ID; onChara() uses it as an index.
    button->setTag(intOf(row, "LIST_INDEX"));
    button->setEffectEnable(false);
    button->setPosition(centre);
    listContainer->addChild(button, 2);
}

// Works out the idol's current stage in the row's event from the server's summary, corrected by
// the points stored on this device. Returns 0 when the row has no event, either summary is empty
// or no line matches.
int NodeRankingSearch::starPointStage(const Record& row) const {
    const int eventId = intOf(row, "EVENT_ID");
    if (eventId < 1) return 0;
    DataServer* server = DataServer::getInstance();
    const RecordList totals = server->getCheersEventSummaryWCData();
    const RecordList mine = server->getCheersEventSummaryMGData();
    if (totals.empty() || mine.empty()) return 0;
    const int girlId = intOf(row, "ID");
    // The two lists are read side by side: row j of both names the event and the idol.
    for (size_t j = 0; j < totals.size() && j < mine.size(); ++j) {
        if (intOf(totals[j], "eventid") != eventId || intOf(mine[j], "girlid") != girlId) continue;
        int points = intOf(mine[j], "totalpoint");
        // Points given on this device and not yet counted by the server: those of the row's own
        // event, whatever event the ranking screens showed last.
        const Record own = DataUser::getInstance()->userCheerPoint_get(eventId, girlId);
        // Swaps the server's share for this player with the local one. With a total of 500, of
        // which the server counts 40 as the player's, and 60 stored locally, the stage is looked
        // up for 500 - 40 + 60 = 520 points. Without a local record the server's total stands.
        if (!own.empty()) points = points - intOf(mine[j], "userpoint") + intOf(own, "POINT");
        DataMaster* master = DataMaster::getInstance();
        const RecordList stages =
            master->getRankingEventStageType(intOf(master->getRankingEventInfo(eventId), "STAGE_TYPE"));
        const cheerevents::StarStage stage = cheerevents::starStage(stages, points);
        // If the event's stage table yields no stage for these points, the stage reported by the
        // server is used.
        return stage.found ? stage.stage : intOf(mine[j], "stage");
    }
    return 0;
}

// Stores the picked idol in the DataUser field that belongs to the mode, then reports to the
// owner. The field has to be written first, since the owner may read it while handling the event.
void NodeRankingSearch::onChara(Ref* sender) {
    if (!ready || busy) return;
    auto* node = dynamic_cast<Node*>(sender);
    const int index = node ? node->getTag() : -1;
    // A sender that is no node counts as -1 and is dropped here, as is a tag beyond the current
    // entries.
    if (index < 0 || index >= int(entries.size())) return;
    // Stays set on the paths that close the picker, so a second tap during the closing cannot pick
    // again.
    busy = true;
    // A reference into entries, so everything needed from the row is read before the owner is told
    // and may remove the picker.
    const Record& row = entries[size_t(index)];
    DataUser* user = DataUser::getInstance();
    switch (mode) {
        case kModeStarPoints:
            if (user->liveStarPoint <= 0) {
                // The picker stays open after this message, so the lock is released to keep it
                // usable.
                busy = false;
                if (ownerBase) {
                    ownerBase->showPopup({{"type", 0},
                                          {"title", "振り分け済みです"},
                                          {"message", "既に振り分け済みです"},
                                          {"positiveSelector", ""},
                                          {"positiveBtnTitle", "OK"}});
                }
                return;
            }
            // Together the two fields name the idol and the event that receive the points.
            // Tutorial rows carry no EVENT_ID, hence the explicit 0.
            user->cheerTargetGirlId2 = user->isTutorialEnd ? intOf(row, "EVENT_ID") : 0;
            user->cheerTargetGirlId = intOf(row, "ID");
            eventFromView("onCloseSearch", nullptr);
            return;
        case 1:
        case kModeRankingEvent:
            // The ranking of the single idol picked; the host gets "gotoRankingChara" after the slide.
            user->rankingCharaViewMode = 1;
            user->rankingGirlId = intOf(row, "ID");
            user->rankingPage = 1;
            // Played here because eventFromView() adds this sound for "onCloseSearch" but not for
            // "gotoRankingChara".
            Manager::playSE("se_btn_positive", true);
            hideNodes("gotoRankingChara");
            return;
        case 2:
            user->albumFilterPickedGirlId = intOf(row, "ID");
            eventFromView("onCloseSearch", nullptr);
            return;
        case 6:
            user->cheerTargetGirlId = intOf(row, "ID");
            eventFromView("onCloseSearch", nullptr);
            return;
        case 3:
            user->charaListFilterPickedGirlId = intOf(row, "ID");
            eventFromView("onCloseSearch", nullptr);
            return;
        case kModeGacha:
            user->gachaSelectGirlId = intOf(row, "ID");
            eventFromView("onCloseSearch", nullptr);
            return;
        case 4:
            user->exchangeGirlId = intOf(row, "ID");
            eventFromView("onCloseSearch", nullptr);
            return;
        case 5:
            user->exchangeListFilterPickedGirlId = intOf(row, "ID");
            eventFromView("onCloseSearch", nullptr);
            return;
        default:
            return;
    }
}

// The sender's tag decides: 1 and 2 open the favourites, with 2 passed on as true. Any other tag,
// or a sender that is no node, opens nothing.
void NodeRankingSearch::onListMode(Ref* sender) {
    Manager::playSE("se_btn_positive", true);
    auto* node = dynamic_cast<Node*>(sender);
    btnEffect(node);
    const int tag = node ? node->getTag() : 0;
    if (tag == 1 || tag == 2) rankingparts::openFavourites(this, tag == 2);
}

NodeRankingSearch* NodeRankingSearch::openOnOverlay(Base* host, int mode, int firstTab) {
    if (!host) return nullptr;
    // The layer gets the tag by which eventFromView() later removes it from the owner, and the
    // picker with it.
    engine::LayerColor* layer = host->addDimmedLayer(kHostLayerTag, 170);
    NodeRankingSearch* picker = createWithParent(host, mode);
    if (!picker) return nullptr;
    // Must come before addChild(): entering runs initValues(), which takes the first tab from the
    // tag, and a later change would not reach the list.
    picker->setTag(firstTab);
    layer->addChild(picker);
    return picker;
}

// Closes without a pick. The star-point mode, mode 6 and the gacha mode first reset their target
// to its empty value, 0 or -1, so the owner finds no idol chosen; the other modes leave their
// DataUser field as it was.
void NodeRankingSearch::onClose(Ref*) {
    DataUser* user = DataUser::getInstance();
    if (mode == kModeStarPoints) {
        user->cheerTargetGirlId = 0;
        user->cheerTargetGirlId2 = 0;
    }
    if (mode == 6) user->cheerTargetGirlId = 0;
    if (mode == kModeGacha) user->gachaSelectGirlId = -1;
    eventFromView("onCloseSearch", nullptr);
}

// Callback of the star-point rows without a running event: a tap on them picks nothing.
void NodeRankingSearch::onDummy(Ref*) {}
// Callback of the blockers around the star-point list, which swallow taps and do nothing else.
void NodeRankingSearch::onDmy(Ref*) {}

// Turns the picker's own events into those its owner knows. Without an owner nothing happens, not
// even the sound.
void NodeRankingSearch::eventFromView(const std::string& event, Ref*) {
    // The host removes the picker in its answer; it stays alive until this call returns.
    RefPtr<NodeRankingSearch> keep(this);
    Base* owner = ownerBase;
    if (!owner) return;
    if (event == "onCloseSearch") {
        Manager::playSE("se_btn_positive", true);
        // The mode selects the name under which the owner learns of the closing, after a pick as
        // well as after the close button. A mode without a case here plays the sound and sends
        // nothing.
        switch (mode) {
            case 1: case 2: case 3: case 4: owner->eventFromView("closeGirlSearchPopup", nullptr); break;
            case 5: case 6: case 7: owner->eventFromView("closeGirlSearchPopup4List", nullptr); break;
            case kModeRankingEvent:
                // The cheer ranking event scene's picker closes its own layer.
                owner->eventFromView("onCloseSearch", nullptr);
                // Follows the owner's event, so the layer is still in place while the owner
                // handles it.
                owner->removeChildByTag(kHostLayerTag);
                break;
            case 10: owner->eventFromView("onSetSearchGirl", nullptr); break;
            default: break;
        }
    } else if (event == "gotoRankingChara" || event == "gotoRankingGroup") {
        owner->eventFromView(event, nullptr);
        owner->removeChildByTag(kHostLayerTag);
    } else if (event == "backToTop") {
        // Takes the layer away without sending the owner an event.
        owner->removeChildByTag(kHostLayerTag);
    }
}

// ============================================================================ the framed form

namespace {

// The standard list: rows of 68 points from the top, four columns, headers centred at x 461.
constexpr float kStandardWidth = 922.0f;
constexpr float kStandardHeight = 436.0f;
constexpr float kRowHeight = 68.0f;
constexpr float kHeaderX = 461.0f;
const Vec2 kStandardOrigin(105.0f, 85.0f);

// Centre of a column counted from 0: 145, 355, 565 and 775 for the four columns.
float columnX(int column) { return 145.0f + 210.0f * float(column); }

// The section and top headers' text: bold 22 in "333333" with a white outline.
Label* headerLabel(int size, float width, const std::string& text) {
    Label* label = Manager::getCommonLbl2(size);
    label->setTextColor(Manager::hexToColor("333333", 255));
    label->enableOutline(Manager::hexToColor("ffffff", 255), 2);
    label->setDimensions(width, 50);
    label->setAdditionalKerning(-1);
    label->setLineHeight(28);
    label->setString(text);
    return label;
}

// One cell of the standard list: a section header (entry -1) or the entry at that index.
struct Cell {
    // Rows count down from the top of the container, starting at 0; centreY() in
    // setUpStandardList() turns them into heights.
    int row = 0;
    int column = 0;
    int entry = -1;
    // Chooses the picture of a section header. Entry cells carry it too, but drawing does not read
    // it there.
    int initial = 0;
};

}  // namespace

// Builds the parts that stay while lists change: the frame, the close button and the three tabs.
// The lists and the group view's back button belong to setUpStandardList().
void NodeRankingSearch::setUpFrame() {
    Sprite* frame = Sprite::create("image/ranking/frame_search.png");
    if (!frame) frame = Sprite::create();
    frame->setPosition(visibleSize.width / 2.0f, visibleSize.height / 2.0f);
    addChild(frame, 0);
    const Size size = frame->getContentSize();

    auto* close = MenuItemImage::create("image/another/btn_close.png", "image/another/btn_close.png",
                                        [this](Ref* s) { onClose(s); });
    close->setName("btn_close");
    Menu* closeMenu = Menu::create(close, nullptr);
    closeMenu->setPosition(frame->getPositionX() + size.width / 2.0f - 10.0f,
                           frame->getPositionY() + size.height / 2.0f - 10.0f);
    // The item sits at the menu's origin, so the menu's position alone places the button; the tabs
    // and the back button work the same way.
    close->setPosition(Vec2::ZERO);
    addChild(closeMenu, 2);

    static const char* const kTabNames[3] = {"solo", "group", "mylist"};
    for (int i = 0; i < 3; ++i) {
        const std::string on = std::string("image/ranking/tab_") + kTabNames[i] + "_on.png";
        const std::string off = std::string("image/ranking/tab_") + kTabNames[i] + "_off.png";
        tabButtons[i] = MenuItemImage::create(on, off, [this](Ref* s) { onTabChange(s); });
        // The tag is the tab number that onTabChange() and showTabs() compare with, so the order
        // of kTabNames has to match the tab constants.
        tabButtons[i]->setTag(i + 1);
        tabButtons[i]->setName(std::string("tab_") + kTabNames[i]);
        tabButtons[i]->setPosition(Vec2::ZERO);
        tabMenus[i] = Menu::create(tabButtons[i], nullptr);
        // The tabs stand 45 to the right of the list at x 1072, going down in steps of 110: y 461,
        // 351 and 241.
        tabMenus[i]->setPosition(kStandardOrigin.x + kStandardWidth + 45.0f,
                                 kStandardOrigin.y + kStandardHeight - 60.0f - 110.0f * float(i));
        addChild(tabMenus[i], 2);
    }
    showTabs(currentTab);
}

// The "off" picture was given as the selected state, so the tabs in the back are shown as
// selected() and the current one as unselected(). The current tab's menu is disabled, so tapping
// it again does not reload the list.
void NodeRankingSearch::showTabs(int tab) {
    for (int i = 0; i < 3; ++i) {
        if (!tabButtons[i] || !tabMenus[i]) continue;
        const bool current = i + 1 == tab;
        if (current)
            tabButtons[i]->unselected();
        else
            tabButtons[i]->selected();
        tabMenus[i]->setEnabled(!current);
    }
}

// Draws entries in two passes: the first gives each listed entry and section header a row and
// column, the second creates the nodes. The split is needed because y is measured from the
// container's height, which is known only after the last row is placed.
void NodeRankingSearch::setUpStandardList() {
    DataMaster* master = DataMaster::getInstance();
    // Removed on every redraw and created again just for the group view, so it vanishes as soon as
    // selectedGroupId is -1.
    if (groupBackMenu) groupBackMenu->removeFromParent();
    groupBackMenu = nullptr;
    const bool groupView = selectedGroupId != -1;
    Record group;
    if (groupView) {
        auto* back = MenuItemImage::create("image/ranking/btn_back.png", "image/ranking/btn_back.png",
                                           [this](Ref* s) { onGroupBack(s); });
        back->setPosition(Vec2::ZERO);
        groupBackMenu = Menu::create(back, nullptr);
        groupBackMenu->setPosition(kStandardOrigin.x + 60.0f, kStandardOrigin.y + kStandardHeight + 40.0f);
        addChild(groupBackMenu, 2);
        group = master->getGroupInfo(selectedGroupId);
    }
    const bool idols = currentTab == kTabSolo || currentTab == kTabMyList;
    // In these modes idols hidden from the album are left out; the remaining modes list them as
    // well.
    const bool albumRule = mode == 1 || mode == 6 || mode == 8 || mode == 10;
    const bool topHeader = groupView || currentTab == kTabMyList;

    // Where everything goes: the top header in row 0, then the sections (or, in the group view,
    // lines of four from row 1).
    std::vector<Cell> cells;
    int lineRow = topHeader ? 1 : 0;
    int column = 0;
    int previousInitial = -1;
    int listed = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const Record& row = entries[i];
        const int initial = intOf(row, "INITIAL_ID");
        // Entries without an initial belong to no section and are not listed, in the group view
        // either.
        if (initial == 0) continue;
        if (idols && albumRule && intOf(row, "IGNORE_ALBUM") == 1) continue;
        if (currentTab == kTabSolo && groupView && intOf(row, "GROUP_ID") != selectedGroupId) continue;
        // Counts after all the filters, so the empty message also appears when favourites exist
        // but none of them may be shown.
        ++listed;
        // Five idols of one initial and one of the next, with no top header, give: header in row
        // 0, four idols in row 1, the fifth in row 2, the next header in row 3 and its idol in row
        // 4.
        if (!groupView && initial != previousInitial) {
            // A new section: a line holding entries is closed, the header takes the next row.
            const int headerRow = column > 0 ? lineRow + 1 : lineRow;
            cells.push_back({headerRow, 0, -1, initial});
            lineRow = headerRow + 1;
            column = 0;
            previousInitial = initial;
        } else if (column > 3) {
            // A full line is closed only when another entry arrives, so a section ending on
            // exactly four idols leaves no empty line before the next header.
            ++lineRow;
            column = 0;
        }
        cells.push_back({lineRow, column, int(i), initial});
        ++column;
    }
    const int nextRow = column > 3 ? lineRow + 1 : lineRow;
    // Rows start at 0, hence the + 1. With nextRow 7 the height is 68 * 8 = 544, row 0 is centred
    // at 510 and row 7 at 34. Short lists get the visible 436 and so start at the top.
    const float height = std::max(kStandardHeight, kRowHeight * float(nextRow + 1));
    auto centreY = [height](int row) { return height - kRowHeight * float(row) - kRowHeight / 2.0f; };

    if (listContainer) listContainer->removeFromParent();
    listContainer = ui::Layout::create();
    listContainer->setContentSize(Size(kStandardWidth, height));

    if (topHeader) {
        Sprite* header = Sprite::create("image/ranking/txt_header_0.png");
        if (!header) header = Sprite::create();
        header->setPosition(kHeaderX, centreY(0));
        listContainer->addChild(header, 2);
        Label* title = headerLabel(22, 400, groupView ? textOf(group, "NAME") : "お気に入り");
        title->setPosition(14.0f, -12.0f);
        header->addChild(title, 1);
        // Concerns the favourites tab alone: the other case with a top header, the group view, is
        // excluded.
        if (!groupView && listed == 0) {
            Label* none = headerLabel(24, 700, "お気に入り登録しているアーティストはいません。");
            none->setPosition(14.0f, -80.0f);
            header->addChild(none, 1);
        }
    }
    for (const Cell& cell : cells) {
        if (cell.entry < 0) {
            Sprite* header = Sprite::create(formatInt("image/ranking/txt_header_%d.png", cell.initial));
            if (!header) header = Sprite::create();
            header->setPosition(kHeaderX, centreY(cell.row));
            listContainer->addChild(header, 2);
            continue;
        }
        const Record& row = entries[size_t(cell.entry)];
        auto* button = NodeCommonScrollButton::createWithParams(
            true, "frame_idol_member.png",
            idols ? NodeCommonScrollButton::Callback([this](Ref* s) { onChara(s); })
                  : NodeCommonScrollButton::Callback([this](Ref* s) { onGroup(s); }));
        // An index into the unfiltered entries, not the position on screen, so skipped entries do
        // not shift what onChara() or onGroup() finds.
        button->setTag(cell.entry);
        button->setEffectEnable(false);
        button->setPosition(columnX(cell.column), centreY(cell.row));
        const int id = intOf(row, "ID");
        Sprite* picture = nullptr;
        if (idols) {
            picture = idolPicture(id, 56.0f);
        } else {
            std::string path =
                Manager::getPathServerImage(formatInt("image/chara/icon/info_pic/group/img_group%d.png", id));
            // A group whose picture has not been downloaded falls back to the bundled group
            // picture 0.
            if (!FileUtils::getInstance()->isFileExist(path)) path = "image/chara/icon/info_pic/group/img_group0.png";
            picture = Sprite::create(path);
            // The width check avoids dividing by zero. A picture 112 points wide is scaled by 56 /
            // 112 = 0.5.
            if (picture && picture->getContentSize().width > 0)
                picture->setScale(56.0f / picture->getContentSize().width);
        }
        if (picture) {
            picture->setPosition(-71.0f, 1.0f);
            button->addChild(picture, 3);
        }
        Label* name = rankingparts::idolNameLabel(textOf(row, "NAME"));
        name->setPosition(-27.0f, -6.0f - name->getContentSize().height / 2.0f);
        button->addChild(name, 3);
        listContainer->addChild(button, 2);
    }

    // Kept across tab changes; only the container inside is replaced.
    if (!scrollView) {
        scrollView = ui::ScrollView::create();
        scrollView->setContentSize(Size(kStandardWidth, kStandardHeight));
        scrollView->setBounceEnabled(false);
        scrollView->setDirection(ui::ScrollView::Direction::VERTICAL);
        scrollView->setAnchorPoint(Vec2::ZERO);
        scrollView->setPosition(kStandardOrigin);
        scrollView->setScrollBarAutoHideEnabled(false);
        scrollView->setScrollBarColor(Color3B(255, 255, 255));
        scrollView->setScrollBarOpacity(153);
        addChild(scrollView, 1);
    }
    scrollView->addChild(listContainer, 1);
    scrollView->setInnerContainerSize(listContainer->getContentSize());
    // Each new list starts at its top, however far the one before was scrolled.
    scrollView->jumpToTop();
}

void NodeRankingSearch::onTabChange(Ref* sender) {
    if (!ready || busy) return;
    busy = true;
    Manager::playSE("se_btn_positive", true);
    // Choosing a tab also leaves the group view; otherwise the solo tab would still be filtered by
    // the old group.
    selectedGroupId = -1;
    auto* node = dynamic_cast<Node*>(sender);
    const int tab = node ? node->getTag() : 0;
    // An unknown tag keeps the current tab, and the list is just drawn again, which also releases
    // busy.
    if (tab >= kTabSolo && tab <= kTabMyList) {
        currentTab = tab;
        showTabs(tab);
    }
    setListData();
    setUpList();
}

void NodeRankingSearch::onGroup(Ref* sender) {
    if (!ready || busy) return;
    auto* node = dynamic_cast<Node*>(sender);
    const int index = node ? node->getTag() : -1;
    if (index < 0 || index >= int(entries.size())) return;
    busy = true;
    Manager::playSE("se_btn_positive", true);
    // Has to be read before setListData(), which replaces the groups in entries with idols and
    // makes the index meaningless.
    selectedGroupId = intOf(entries[size_t(index)], "ID");
    // The idols of the group; the tabs still show the group tab in front.
    currentTab = kTabSolo;
    setListData();
    setUpList();
}

// Returns from a group's idols to the list of groups. The tab and selectedGroupId are both reset
// before the redraw: the first brings the groups back into entries, the second drops the group's
// header and this back button.
void NodeRankingSearch::onGroupBack(Ref*) {
    Manager::playSE("se_btn_positive", true);
    currentTab = kTabGroup;
    showTabs(kTabGroup);
    selectedGroupId = -1;
    setListData();
    setUpList();
}
