/*
 * Shows a song list of any length on a ring of at most six disc nodes. A disc's x decides its
 * scale, opacity and depth, and a disc that passes one end comes back at the other with the song
 * that continues the row. Arrows, taps and short swipes set step counters that update works off
 * frame by frame; drags move the discs directly and may end in a snap by actions. canAction holds
 * back new motion until the last has ended, and at rest detectCentre makes the centre disc's song
 * the current one and tells the panel.
 */
#include "scenes/liveselect/NodeMusicSelector.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_set>

#include "app/Manager.h"
#include "data/user/DataUser.h"
#include "platform/Action.h"
#include "platform/Director.h"
#include "platform/EventDispatcher.h"
#include "platform/FileUtils.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "scenes/liveselect/LiveSelectSongs.h"
#include "scenes/liveselect/NodeGameLiveMusicSelect.h"
#include "widgets/WidgetPictures.h"

using engine::Vec2;
using records::cell;
using records::intOf;
using namespace liveselect;
using namespace widgetpictures;

namespace {

// A position this close to an end of the ring stands on that end (the sums of quarter-slot moves
// are not exact).
constexpr float kEndTolerance = 0.001f;
// Depth of a disc exactly in the centre; zOrderAt subtracts the distance from it, so nearer discs
// cover farther ones.
constexpr int kCentreZ = 90000;

std::string discPicture(int musicId) {
    char name[64];
    std::snprintf(name, sizeof name, "image/music/img_disc%d.png", musicId);
    return Manager::getPathServerImage(name);
}

engine::Sprite* iconSprite(const char* picture, const Vec2& position, const Vec2& anchor) {
    engine::Sprite* sprite = widgetpictures::pictureOrEmpty(picture);
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(position);
    return sprite;
}

}  // namespace

// ===================================================================================== disc

NodeMusic* NodeMusic::create() { return engine::createWithInit<NodeMusic>(); }

bool NodeMusic::init() {
    if (!BaseNode::init()) return false;
    setName("NodeMusic");
    // Lets the opacity set on the disc, by placeDisc or the snap's fade, reach the jacket and
    // icons, which are its children.
    setCascadeOpacityEnabled(true);
    return true;
}

void NodeMusic::onEnter() { BaseNode::onEnter(); }

// ===================================================================================== carousel

NodeMusicSelector* NodeMusicSelector::createWithParent(NodeGameLiveMusicSelect* panel) {
    // create alone gives a carousel without discs: the values and the discs follow here, once the
    // panel and the owner are known.
    NodeMusicSelector* carousel = create();
    if (!carousel) return nullptr;
    carousel->parentPanel = panel;
    carousel->parentNode = panel;
    if (panel) carousel->ownerBase = panel->ownerBase;
    carousel->initValues();
    carousel->setUpUi();
    return carousel;
}

NodeMusicSelector* NodeMusicSelector::create() { return engine::createWithInit<NodeMusicSelector>(); }

bool NodeMusicSelector::init() {
    if (!BaseNode::init()) return false;
    setName("NodeMusicSelector");
    getSize();
    setListener();
    scheduleUpdate();
    return true;
}

void NodeMusicSelector::onEnter() { BaseNode::onEnter(); }

void NodeMusicSelector::eventFromView(const std::string&, engine::Ref*) {}

void NodeMusicSelector::setListener() {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Touches are watched but not swallowed, so they can go on to other listeners.
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    // A cancelled touch must run the end handler too; otherwise isTouching would stay set and
    // canAction would refuse all further motion.
    listener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

// ---- geometry ----

float NodeMusicSelector::slotWidth() const { return visibleSize.width / static_cast<float>(std::max(discCount, 1)); }

// 1 in the centre, falling evenly to 0.5 at both ends. With a width of 1200, x 600 gives 1, x 400
// gives 0.83 and x 0 gives 0.5; the floor matters only beyond the ends.
float NodeMusicSelector::scaleAt(float x) const {
    const float w = visibleSize.width;
    return std::max(0.5f, (w - std::fabs(w / 2 - x)) / w);
}

int NodeMusicSelector::zOrderAt(float x) const {
    return kCentreZ - static_cast<int>(std::fabs(visibleSize.width / 2 - x));
}

// Fades only within one slot of either end. With a width of 1200 and six discs a slot is 200: x
// 100 gives 127, x 0 and x 1200 give 0. A disc is therefore invisible at the point where it
// changes ends and song.
uint8_t NodeMusicSelector::opacityAt(float x) const {
    const float w = visibleSize.width;
    const float s = slotWidth();
    float value = 255.0f;
    if (x < s) value = 255.0f * x / s;
    else if (x > w - s) value = 255.0f * (w - x) / s;
    return static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f));
}

int NodeMusicSelector::slotAt(float x) const { return static_cast<int>(std::lround(x / slotWidth())); }

float NodeMusicSelector::nearestSlotX(float x) const { return slotWidth() * static_cast<float>(slotAt(x)); }

NodeMusic* NodeMusicSelector::disc(int tag) const {
    return container_ ? dynamic_cast<NodeMusic*>(container_->getChildByTag(tag)) : nullptr;
}

// The pointer leads into visibleMusics and is good only until that list is rebuilt.
const Record* NodeMusicSelector::rowOf(const NodeMusic* d) const {
    if (!d || d->musicIndex < 0 || d->musicIndex >= static_cast<int>(visibleMusics.size())) return nullptr;
    return &visibleMusics[static_cast<size_t>(d->musicIndex)];
}

const Record* NodeMusicSelector::centreRow() const {
    // centerIndex is -1 before the first selection and during a drag; the disc that was last in
    // the centre then answers with the song it now carries.
    if (centerIndex >= 0 && centerIndex < static_cast<int>(visibleMusics.size()))
        return &visibleMusics[static_cast<size_t>(centerIndex)];
    return rowOf(disc(centerDiscTag));
}

// ---- state ----

bool NodeMusicSelector::inTutorialStill() {
    const DataUser* user = DataUser::getInstance();
    return !user->isTutorialEnd && user->tutorialStep <= 3;
}

bool NodeMusicSelector::isFrozen() const {
    const DataUser* user = DataUser::getInstance();
    // A frozen carousel skips update altogether, so detectCentre does not run and centerIndex
    // stays -1; centreRow then works through disc 0.
    return (!user->isTutorialEnd && user->tutorialStep < 4) || discCount <= 1;
}

// True only at rest: no snap running, no steps left in either direction and no finger down.
bool NodeMusicSelector::canAction() const { return snapCount <= 0 && leftSteps <= 0 && rightSteps <= 0 && !isTouching; }

void NodeMusicSelector::onLeft() {
    // The discs move to the left, which brings the right-hand neighbour to the centre.
    if (canAction() && discCount > 0) leftSteps = kStepFrames;
}

void NodeMusicSelector::onRight() {
    if (canAction() && discCount > 0) rightSteps = kStepFrames;
}

void NodeMusicSelector::setDifficulty(int value) {
    difficulty = value;
    showMusicProperty();
    setNewIcons();
}

void NodeMusicSelector::initValues() {
    snapCount = 0;
    leftSteps = 0;
    rightSteps = 0;
    centerIndex = -1;
    difficulty = DataUser::getInstance()->selectedDifficulty;
    isTouching = false;
    // Reset before setVisibleMusics, which overwrites it when the selected song is in the list.
    startIndex = 0;
    centerDiscTag = 0;
    toSetFirstMusic = true;
    setVisibleMusics();
}

void NodeMusicSelector::setVisibleMusics() {
    DataUser* user = DataUser::getInstance();
    const int liveType = user->liveType;
    visibleMusics.clear();
    // For event songs of any other event type musicList is left as it was, and only the visible
    // rows are rebuilt from it.
    const bool otherEventKind = liveType == LiveType::kEventSongs && user->liveEventType != kScoreEvent &&
                                user->liveEventType != kTeamScoreEvent;
    if (!otherEventKind) {
        const bool listed = liveType == LiveType::kAllSongs || liveType == LiveType::kDailySongs ||
                            liveType == LiveType::kEventSongs || liveType == LiveType::kFavourites ||
                            liveType == LiveType::kDailySpecials;
        musicList = songRowsOf(listed ? liveType : LiveType::kAllSongs, user->liveEventType, user->liveEventDetailId);
    }

    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::unordered_set<int> shownIds;  // a song's first row stands for it
    for (const Record& row : musicList) {
        const int id = intOf(row, "ID");
        if (id == kCampaignDiscId && liveType == LiveType::kDailySpecials) {
            // Every campaign disc stands on its own (they all share the id -1).
            visibleMusics.push_back(row);
            shownIds.insert(id);
            continue;
        }
        // musicList can hold several rows with one song ID; later ones are dropped here, so the
        // ring has one entry for each song.
        if (!shownIds.insert(id).second) continue;
        Record visible;
        visible["ID"] = id;
        visible["TITLE"] = records::textOf(row, "TITLE");
        visible["IS_NEAREST"] = cell(row, "IS_NEAREST").asBool();
        visible["TYPE"] = intOf(row, "TYPE");
        if (liveType == LiveType::kDailySpecials) visible["SPECIAL_TYPE"] = intOf(row, "SPECIAL_TYPE");
        visible["IS_DOWNLOADED"] =
            !files->fullPathForFilename(Manager::getPathServerMusic("music" + std::to_string(id))).empty();
        // Taken before the push, so the list's size is the index this row is about to get.
        // Campaign discs have already left the loop body and cannot become the start.
        if (id == user->selectedMusicId) startIndex = static_cast<int>(visibleMusics.size());
        visibleMusics.push_back(std::move(visible));
    }
    // Only the first fill after initValues picks a song; later rebuilds keep the current musicId.
    if (toSetFirstMusic) {
        toSetFirstMusic = false;
        musicId = visibleMusics.empty() ? 0 : intOf(visibleMusics.front(), "ID");
    }
}

void NodeMusicSelector::setUpUi() {
    DataUser* user = DataUser::getInstance();
    const float w = visibleSize.width;
    auto* layer = engine::LayerColor::create(engine::Color4B(0, 128, 0, 0), w, kBandHeight);
    container_ = layer;
    contentLayer = layer;
    addChild(layer, 0);

    const int count = static_cast<int>(visibleMusics.size());
    // Any list of two or more songs gets six discs, so short lists repeat: two songs stand as 0,
    // 1, 0, 1, 0, 1. Without songs there are no discs, and the loop below does not reach its
    // division by count.
    discCount = count == 0 ? 0 : (count == 1 || inTutorialStill()) ? 1 : 6;
    for (int i = 0; i < discCount; ++i) addDisc(i, (startIndex + i) % count);
    setNewIcons();

    if (inTutorialStill()) {
        musicId = kCheckPlayMusicId;
    } else if (discCount > 1 && canAction()) {
        // Disc 0 carries the start song but stands at the left end. Rolling three slots to the
        // right brings it to the centre, where detectCentre selects it.
        rightSteps = (discCount / 2) * kStepFrames;
    }

    if (user->isTutorialEnd && (user->liveType == LiveType::kAllSongs || user->liveType == LiveType::kFavourites)) {
        const bool favorite = intOf(user->userMusicInfo_get(musicId), "FAVORITE") == 1;
        // The tag goes on the menu around the button, so the later look-ups take two steps: the
        // menu by its own tag, then the button by kButtonItemTag. The OK button is built the same
        // way.
        addImageButton(this, favorite ? "image/live/btn_favorite_on.png" : "image/live/btn_favorite_off.png",
                       Vec2(w - 86, 76), 3, kButtonItemTag, [this](engine::Ref* s) { onChangeFavorite(s); })
            ->getParent()
            ->setTag(kFavoriteTag);
    }
    engine::MenuItemImage* ok = addImageButton(this, "image/live/btn_ok.png", Vec2(998, -6), 3, kButtonItemTag,
                                               [this](engine::Ref* s) { onOK(s); });
    ok->setName("onOK");  // scripts tap the disc's OK by name
    ok->getParent()->setTag(kOkTag);
    if (user->liveType == LiveType::kDailySpecials) {
        engine::Sprite* mark = widgetpictures::pictureOrEmpty("image/live/icon_special_energy.png");
        mark->setPosition(808, 448);
        addChild(mark, 1);
    }
}

void NodeMusicSelector::addDisc(int tag, int index) {
    // Two numbers identify a disc: its tag is its fixed place among the nodes, while musicIndex is
    // the song it carries and changes as the disc goes round.
    auto* d = NodeMusic::create();
    d->musicIndex = index;
    const Record& row = visibleMusics[static_cast<size_t>(index)];
    const int id = intOf(row, "ID");

    engine::Sprite* jacket = engine::Sprite::create();
    widgetpictures::loadInto(jacket, discPicture(id), kBandHeight);
    jacket->setAnchorPoint(Vec2(0.5f, 0.0f));
    jacket->setPosition(0, 0);
    d->addChild(jacket, 0, NodeMusic::kJacketTag);

    engine::Sprite* frame = engine::Sprite::create();
    frame->setAnchorPoint(Vec2(0.5f, 0.0f));
    frame->setPosition(0, -5);
    d->addChild(frame, 0, NodeMusic::kFrameTag);

    engine::Sprite* rareGet = iconSprite("image/live/icon_rareget.png", Vec2(-99, 108), Vec2(0.5f, 0.0f));
    rareGet->setOpacity(0);
    d->addChild(rareGet, 0, NodeMusic::kRareGetTag);
    engine::Sprite* rareItem = iconSprite("image/live/icon_rareitem.png", Vec2(-99, 68), Vec2(0.5f, 0.0f));
    rareItem->setOpacity(0);
    d->addChild(rareItem, 0, NodeMusic::kRareItemTag);

    auto* shade = engine::LayerColor::create(engine::Color4B(0, 0, 0, 178), kBandHeight, kBandHeight);
    shade->setIgnoreAnchorPointForPosition(false);
    shade->setAnchorPoint(Vec2(0.5f, 0.0f));
    shade->setPosition(0, 0);
    shade->setVisible(false);
    d->addChild(shade, 0, NodeMusic::kShadeTag);

    engine::Sprite* download = iconSprite("image/live/icon_dl.png", Vec2(-90, 278), Vec2(0.5f, 0.5f));
    d->addChild(download, 3, NodeMusic::kDownloadTag);
    engine::Sprite* fresh = iconSprite("image/live/icon_new.png", Vec2(-90, 278), Vec2(0.5f, 0.5f));
    fresh->setVisible(false);
    d->addChild(fresh, 3, NodeMusic::kNewTag);

    container_->addChild(d, 0, tag);
    // A single disc is placed by hand: its slot would be the whole width, and slot 0 lies at x 0,
    // where opacityAt gives 0.
    if (discCount == 1 || inTutorialStill()) {
        d->setPosition(visibleSize.width / 2, kDiscY);
        d->setScale(1.0f);
        d->setLocalZOrder(kCentreZ);
        d->setOpacity(255);
    } else {
        placeDisc(d, slotWidth() * static_cast<float>(tag));
    }

    if (cell(row, "IS_NEAREST").asBool()) {
        // A row marked "IS_NEAREST" is darkened, except for the campaign disc, and shows no
        // download mark even if its file is absent.
        shade->setVisible(id != kCampaignDiscId);
        download->setVisible(false);
        fresh->setVisible(false);
    } else {
        fresh->setVisible(false);
        download->setVisible(!cell(row, "IS_DOWNLOADED").asBool());
    }
}

// Position, scale, depth and opacity are set together from x, so a moved disc cannot keep the look
// of its old place.
void NodeMusicSelector::placeDisc(NodeMusic* d, float x) {
    d->setPosition(x, kDiscY);
    d->setScale(scaleAt(x));
    d->setLocalZOrder(zOrderAt(x));
    d->setOpacity(opacityAt(x));
}

// ---- motion ----

void NodeMusicSelector::moveMusic(NodeMusic* d, float dx) {
    const float w = visibleSize.width;
    float x = d->getPositionX() + dx;
    if (x < -kEndTolerance) {
        // The overshoot is kept so that the spacing holds: with a width of 1200, x -30 becomes
        // 1170. If the discs carry songs 10 to 15, the one leaving on the left changes from 10 to
        // 16; one leaving on the right would change from 15 to 9.
        x = w + x;
        changeIndexAndTexture(d, discCount);
    } else if (x > w + kEndTolerance) {
        x = x - w;
        changeIndexAndTexture(d, -discCount);
    } else {
        // Takes up the small rounding error that the tolerance lets through, so a disc meant for
        // an end stands exactly on it.
        x = std::clamp(x, 0.0f, w);
    }
    placeDisc(d, x);
}

void NodeMusicSelector::moveAll(float dx) {
    for (int i = 0; i < discCount; ++i) {
        if (NodeMusic* d = disc(i)) moveMusic(d, dx);
    }
}

void NodeMusicSelector::changeIndexAndTexture(NodeMusic* d, int delta) {
    const int count = static_cast<int>(visibleMusics.size());
    if (count == 0) return;
    // The remainder of a negative number is negative in C++, hence the second step: with 10 songs,
    // index 0 moved by -6 gives -6, then 4. It also holds when there are fewer songs than discs.
    d->musicIndex = ((d->musicIndex + delta) % count + count) % count;
    auto* jacket = dynamic_cast<engine::Sprite*>(d->getChildByTag(NodeMusic::kJacketTag));
    widgetpictures::loadInto(jacket, discPicture(intOf(visibleMusics[static_cast<size_t>(d->musicIndex)], "ID")),
                             kBandHeight);
    setNewIcons();
}

void NodeMusicSelector::setMusicPositionByIndex() {
    if (!canAction()) return;
    // Raised once for the whole snap, after the canAction test it would otherwise fail. Each
    // disc's callback takes one off, and the floor at zero absorbs the surplus.
    ++snapCount;
    for (int i = 0; i < discCount; ++i) {
        if (NodeMusic* d = disc(i)) setMusicPosition(d, nearestSlotX(d->getPositionX()));
    }
}

void NodeMusicSelector::setMusicPosition(NodeMusic* d, float x) {
    // The end values come from the same functions as in placeDisc, so a snapped disc looks like a
    // stepped one. Depth is not animated and takes its final value at once.
    auto* spawn = engine::Spawn::create(engine::MoveTo::create(kSnapSeconds, Vec2(x, d->getPositionY())),
                                        engine::ScaleTo::create(kSnapSeconds, scaleAt(x)),
                                        engine::FadeTo::create(kSnapSeconds, opacityAt(x)));
    auto* done = engine::CallFunc::create([this]() { snapCount = std::max(0, snapCount - 1); });
    d->runAction(engine::Sequence::create(spawn, done));
    d->setLocalZOrder(zOrderAt(x));
}

// Moves a quarter slot on each frame but the last, which goes to the nearest slot line. A count of
// 4 makes three quarters and then closes the rest, so rounding errors or the offset left by a
// swipe do not build up.
void NodeMusicSelector::stepFrame(int& steps, float quarter) {
    if (steps < 1) return;
    --steps;
    if (steps > 0) {
        moveAll(quarter);
        return;
    }
    for (int i = 0; i < discCount; ++i) {
        if (NodeMusic* d = disc(i)) moveMusic(d, nearestSlotX(d->getPositionX()) - d->getPositionX());
    }
}

// Steps are counted in frames and the elapsed time is ignored. The centre is looked for only at
// rest, so songs passing through it are not selected.
void NodeMusicSelector::update(float) {
    if (isFrozen()) return;
    const float quarter = slotWidth() / 4;
    stepFrame(leftSteps, -quarter);
    stepFrame(rightSteps, quarter);
    if (canAction()) detectCentre();
}

void NodeMusicSelector::detectCentre() {
    const int k = discCount / 2;
    // Keeps the carousel alive until the loop ends, even if the panel's handler lets go of it.
    engine::RefPtr<NodeMusicSelector> keep(this);
    for (int i = 0; i < discCount; ++i) {
        NodeMusic* d = disc(i);
        const Record* row = rowOf(d);
        if (!row || slotAt(d->getPositionX()) != k || d->musicIndex == centerIndex) continue;
        // Set before the panel is told, so its handler sees the new song. The stored index also
        // keeps later frames from reporting the same song again.
        centerIndex = d->musicIndex;
        centerDiscTag = i;
        musicId = intOf(*row, "ID");
        if (parentPanel) parentPanel->eventFromView("onDiscSelect", this);
        hideMusicProperty();
        if (!getChildByTag(kPropertyTag)) showMusicProperty();
    }
}

// ---- touches ----

bool NodeMusicSelector::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!canAction() || discCount == 0) return false;
    const Vec2 origin = convertToWorldSpace(Vec2::ZERO);
    const Vec2 location = touch->getLocation();
    // Accepts touches only while the carousel's left edge is at world x 0, and only within the
    // height of the disc band. This also lets onTouchEnded use the world x as the carousel's own.
    if (origin.x != 0.0f || location.y < origin.y || location.y > origin.y + kBandHeight) return false;
    touchBeganPos = location;
    touchLastPos = location;
    isTap = true;
    isTouching = true;
    isTurned = false;
    firstMoveX = 0;
    return true;
}

void NodeMusicSelector::onTouchMoved(engine::Touch* touch, engine::Event*) {
    const Vec2 location = touch->getLocation();
    const float dx = location.x - touchLastPos.x;
    // touchLastPos is not moved on here, so small moves add up from the starting point until they
    // reach the limit; the first real move then covers the whole distance.
    if (isTap && std::fabs(dx) < kTapLimit) return;
    if (isFrozen()) return;
    if (!isTurned) {
        // firstMoveX keeps the first move's direction. If it was 12 and a later move is -3, the
        // finger has turned back, and isTurned stays set for the rest of the touch.
        isTurned = (dx < 0 && firstMoveX >= 1) || (dx > 0 && firstMoveX <= -1);
        if (!isTurned && firstMoveX == 0) firstMoveX = static_cast<int>(dx);
    }
    if (isTap) Manager::playSE("se_swipe", true);
    isTap = false;
    // Forgetting the centre makes detectCentre report again after the drag, even for the same
    // song, which brings back the property display hidden here.
    centerIndex = -1;
    hideMusicProperty();
    touchLastPos = location;
    moveAll(dx);
}

void NodeMusicSelector::onTouchEnded(engine::Touch* touch, engine::Event*) {
    // Must come first, because canAction refuses any motion while isTouching is set.
    isTouching = false;
    touchLastPos = touch->getLocation();
    if (isTap) {
        if (isFrozen()) return;
        // A tap brings the tapped slot to the centre: with slots of 200, x 1010 is slot 5, two
        // past the centre, so the ring runs two slots to the left. A tap on the centre slot moves
        // nothing.
        const int slot = slotAt(touchLastPos.x);
        const int k = discCount / 2;
        if (slot < k) {
            if (canAction()) rightSteps = (k - slot) * kStepFrames;
            Manager::playSE("se_swipe", true);
        } else if (slot > k) {
            if (canAction()) leftSteps = (slot - k) * kStepFrames;
            Manager::playSE("se_swipe", true);
        }
        return;
    }
    const float d = touchBeganPos.x - touchLastPos.x;
    const float h = slotWidth() / 2;
    // A swipe shorter than half a slot would fall back if snapped, so it is carried on by one
    // slot: with slots of 200, 40 to the left goes on to 200. Longer or reversed drags settle on
    // the nearest slot instead.
    if (d > kTapLimit && !isTurned && d < h) {
        if (canAction()) leftSteps = kStepFrames;
    } else if (d < -kTapLimit && !isTurned && d > -h) {
        if (canAction()) rightSteps = kStepFrames;
    } else {
        setMusicPositionByIndex();
    }
}

// ---- buttons ----

void NodeMusicSelector::onOK(engine::Ref* sender) {
    if (visibleMusics.empty()) return;
    Manager::playSE("se_btn_positive", true);
    btnEffect(dynamic_cast<engine::Node*>(sender));
    const bool campaign = DataUser::getInstance()->liveType == LiveType::kDailySpecials && musicId == kCampaignDiscId;
    // Holds the carousel until the panel's handler has returned, in case that handler removes it.
    engine::RefPtr<NodeMusicSelector> keep(this);
    if (parentPanel) parentPanel->eventFromView(campaign ? "onBuyCampaign" : "onDiscTap", this);
}

void NodeMusicSelector::onChangeFavorite(engine::Ref* sender) {
    if (visibleMusics.empty()) return;
    Manager::playSE("se_btn_positive", true);
    btnEffect(dynamic_cast<engine::Node*>(sender));
    DataUser* user = DataUser::getInstance();
    Record row = user->userMusicInfo_get(musicId);
    // A song without stored info starts from a fresh row with "FAVORITE" 0, which the toggle below
    // turns into 1.
    if (intOf(row, "MUSIC_ID") == 0) {
        row.clear();
        row["MUSIC_ID"] = musicId;
        row["FAVORITE"] = 0;
    }
    const bool favorite = intOf(row, "FAVORITE") == 0;
    setFavoriteImage(favorite);
    row["FAVORITE"] = favorite ? 1 : 0;
    // row is a local copy, so the change reaches the user data only through this insert.
    user->userMusicInfo_insert(row);
}

void NodeMusicSelector::setFavoriteImage(bool favorite) {
    engine::Node* menu = getChildByTag(kFavoriteTag);
    auto* button = menu ? dynamic_cast<engine::MenuItemImage*>(menu->getChildByTag(kButtonItemTag)) : nullptr;
    setButtonPicture(button, favorite ? "image/live/btn_favorite_on.png" : "image/live/btn_favorite_off.png");
}

void NodeMusicSelector::setButtonShown(int tag, bool shown) {
    engine::Node* menu = getChildByTag(tag);
    auto* button = menu ? dynamic_cast<engine::MenuItem*>(menu->getChildByTag(kButtonItemTag)) : nullptr;
    if (!button) return;
    // Disabled as well as hidden, so the button cannot be pressed while out of sight. A button
    // that was not built, such as the favourite one in other live types, is passed over above.
    button->setEnabled(shown);
    button->setVisible(shown);
}
