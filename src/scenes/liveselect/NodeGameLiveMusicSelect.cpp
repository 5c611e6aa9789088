/*
 * Runs the song choice of the live select: it settles which list to open, builds the info frame,
 * carousel and buttons around it, and then reacts to taps, scene events and frames. DataUser holds
 * the choice shared with other screens (list type, song, difficulty, event), and initValues
 * corrects it before setUpUi reads it to decide which widgets to make. The carousel then has the
 * last word on the selected song. Events and buttons reach their handlers by name through two
 * tables, while update runs the step that a third table gives for selectState.
 */
#include "scenes/liveselect/NodeGameLiveMusicSelect.h"

#include <cstdio>
#include <unordered_map>

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/Action.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "scenes/liveselect/LiveSelectSongs.h"
#include "scenes/liveselect/LiveSelectUi.h"
#include "scenes/liveselect/NodeMusicSelector.h"
#include "widgets/WidgetPictures.h"
#include "framework/EntryScope.h"

using engine::Vec2;
using records::intOf;
using records::textOf;
using namespace liveselect;
using namespace widgetpictures;

namespace {

// Special picks above this id are the weekly ones.
constexpr int kLastDailySpecialId = 1000;
// The play-count lookup of the song list holds these songs and difficulties.
constexpr int kPlayCountSongLimit = 9984;
constexpr int kMaxDifficulty = 5;

// Takes a format with a single %d; the result is cut at 159 characters.
// "image/live/icon_deff%d_off.png" with 1 gives "image/live/icon_deff1_off.png".
std::string printfText(const char* format, int value) {
    char text[160];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

NodeGameLiveMusicSelect* NodeGameLiveMusicSelect::createWithParent(Base* scene) {
    NodeGameLiveMusicSelect* panel = create();
    if (panel) panel->ownerBase = scene;
    return panel;
}

NodeGameLiveMusicSelect* NodeGameLiveMusicSelect::create() { return engine::createWithInit<NodeGameLiveMusicSelect>(); }

// Takes the labels and difficulty widgets off their parents while the panel's own members still
// exist, then empties the lists. Null pointers and nodes without a parent are passed over, so
// widgets that are already detached do no harm.
NodeGameLiveMusicSelect::~NodeGameLiveMusicSelect() {
    auto detach = [](engine::Node* node) {
        if (node && node->getParent()) node->removeFromParent();
    };
    for (engine::Node* n : difficultyButtons) detach(n);
    for (engine::Node* n : difficultySelectedImages) detach(n);
    for (engine::Node* n : difficultyLockImages) detach(n);
    for (engine::Node* n : difficultyNewBadges) detach(n);
    // The casts give the braced list one element type; without them the loop over sprites and
    // labels would not compile.
    for (engine::Node* n : {static_cast<engine::Node*>(attributeIcon), static_cast<engine::Node*>(titleLabel),
                            static_cast<engine::Node*>(groupLabel), static_cast<engine::Node*>(discLevelLabel),
                            static_cast<engine::Node*>(staminaLabel)}) {
        detach(n);
    }
    difficultyButtons.clear();
    difficultySelectedImages.clear();
    difficultyLockImages.clear();
    difficultyNewBadges.clear();
}

bool NodeGameLiveMusicSelect::init() {
    if (!BaseNode::init()) return false;
    setName("NodeGameLiveMusicSelect");
    return true;
}

void NodeGameLiveMusicSelect::onEnter() {
    EntryScope entry;  // the entry's reads on one connection, its pictures looked up once
    BaseNode::onEnter();
    getSize();
    initValues();
    // initValues has changed the list type and left the remaining values unset, so the panel
    // builds nothing and the scene is entered again with the new type.
    if (reloadRequested) {
        Manager::gotoScene(10);
        return;
    }
    setUpUi();
    // Without a carousel there is no song to select, and per-frame updates are not started either.
    if (!musicSelector) return;
    DataUser* user = DataUser::getInstance();
    // The stored song may not be in the list that was opened, so the carousel's song is written
    // back before the info frame is filled from it.
    user->selectedMusicId = musicSelector->musicId;
    setSelectedMusicInfo(user->selectedDifficulty, user->selectedMusicId);
    // Started last, so that update finds a panel that is fully built.
    scheduleUpdate();
}

// ===================================================================================== start values

void NodeGameLiveMusicSelect::initValues() {
    DataUser* user = DataUser::getInstance();
    DataMaster* master = DataMaster::getInstance();
    reloadRequested = false;
    user->selectedBoostItemId = 0;
    user->rankingEventRewardList.clear();
    // Has to run before the two lines that follow, which clear the special kind and the favourites
    // flag it reads. Cleared first, a return to either list would be lost.
    fixLiveType();
    user->selectedSpecialMusicKind = 0;
    user->isFavoriteList = false;
    staminaWaiting = false;
    rankingOffset = 0;
    // The usual number of difficulty buttons; the daily and event lists raise it to 5 further
    // down.
    difficultyCount = 4;

    hasDailySongs = !master->getMusicTitleDailyCanSelect().empty();
    // Exchange events do not count here, because only score and team score events have song rows
    // of their own.
    hasPointEvent = !master->getOpenEvents(kScoreEvent).empty() || !master->getOpenEvents(kTeamScoreEvent).empty();

    if (user->isTutorialEnd) {
        // Runs before the song list is built, so that songs which have just become playable are
        // already open in it.
        openPlayableSongs(user->userRank, intOf(user->userMainStoryProgress_get(), "CURRENT_ID"));
        // On false a reload is pending, and onEnter leaves before it uses any of the values set
        // below.
        if (!keepDailySpecials()) return;
    }

    switch (user->liveType) {
        case LiveType::kAllSongs:
        case LiveType::kFavourites:
        case LiveType::kDailySpecials:
            // The hardest difficulty is offered only for daily and event songs.
            if (user->selectedDifficulty >= 5) user->selectedDifficulty = 1;
            break;
        case LiveType::kDailySongs:
            // Holds only while the list stands: fallBackToAllSongs puts the count back to 4.
            difficultyCount = 5;
            if (!hasDailySongs) fallBackToAllSongs();
            break;
        case LiveType::kEventSongs:
            difficultyCount = 5;
            if (!hasPointEvent) fallBackToAllSongs();
            break;
        default: break;
    }

    // After the tutorial the current event stays: every event list and branch of the song select
    // works on it.
    if (!user->isTutorialEnd) {
        user->liveEventId = 0;
        user->liveEventType = 0;
        user->liveEventDetailId = 0;
    }
    // Needs the final list type and event ids, so it comes after the switch and after the
    // tutorial's clearing of the event.
    fixListOfLiveType();

    currentDifficulty = user->selectedDifficulty;
    // The stored difficulty is not applied here, since no carousel exists yet; update does it once
    // the carousel can act.
    initialDifficultyApplied = false;
    // The first visit starts with the waiting step (state 2), later ones with the store review
    // check (state 0). The flag lives in DataUser, so it outlasts this panel.
    if (!user->musicSelectVisited) {
        user->musicSelectVisited = true;
        selectState = 2;
    } else {
        selectState = 0;
    }
    stateDelay = 0;
    songOpenedPending = false;
    storyProgress = user->userMainStoryProgress_get();
}

// Restores the list a selection was made from. A special kind wins over the favourites flag; with
// neither set, the list type stays as it is.
void NodeGameLiveMusicSelect::fixLiveType() {
    DataUser* user = DataUser::getInstance();
    if (user->selectedSpecialMusicKind >= 1) {
        user->liveType = LiveType::kDailySpecials;
    } else if (user->isFavoriteList) {
        user->liveType = LiveType::kFavourites;
    }
}

// Decides whether the daily special list may stay open. False is returned only after the type has
// been switched to all songs and a reload requested, so the caller must stop there.
bool NodeGameLiveMusicSelect::keepDailySpecials() {
    DataUser* user = DataUser::getInstance();
    RecordList specials = user->userDailySpecialData_get();
    if (specials.empty()) {
        // The answer is dropped and the player's data is read again, so the call counts for its
        // effect on that data.
        DataMaster::getInstance()->getMusicTitleDailyMissionCanSelect();
        specials = user->userDailySpecialData_get();
    }
    const size_t fresh = user->userDailySpecialData_getNew().size();
    const bool playable = !user->userDailySpecialData_getEnabled().empty();
    size_t daily = 0;
    // Counts the picks with an id up to 1000, so a total above this count means at least one
    // weekly pick.
    for (const Record& special : specials) daily += intOf(special, "SPECIAL_ID") <= kLastDailySpecialId ? 1 : 0;

    // The list stays if its picks are all new, if there is a weekly one, or if one is playable.
    // Ids 5, 6 and 1001 give a count of 2 against a total of 3, so they stay. Ids 5, 6 and 7 with
    // one new and none playable do not. No picks at all also stay, as 0 equals 0.
    if (specials.size() == fresh || specials.size() > daily || playable) return true;
    // Exhausted specials matter only when their list is the one being opened.
    if (user->liveType != LiveType::kDailySpecials) return true;
    user->liveType = LiveType::kAllSongs;
    user->selectedSpecialMusicKind = 0;
    reloadRequested = true;
    return false;
}

// A list that comes out empty (the favourites after the last one was removed, an event without
// songs) opens as all songs do, before anything is built: the carousel needs rows to turn.
void NodeGameLiveMusicSelect::fixListOfLiveType() {
    DataUser* user = DataUser::getInstance();
    songList = buildSongList(user->liveType, user->liveEventType, user->liveEventDetailId);
    if (!songList.empty()) return;
    fallBackToAllSongs();
    // Built again because the fallback has just changed the list type.
    songList = buildSongList(user->liveType, user->liveEventType, user->liveEventDetailId);
}

// Type, song, difficulty and button count change together: a difficulty of 5 kept from a daily or
// event list would have no button among the four of this list.
void NodeGameLiveMusicSelect::fallBackToAllSongs() {
    DataUser* user = DataUser::getInstance();
    user->liveType = LiveType::kAllSongs;
    user->selectedMusicId = 1;
    user->selectedDifficulty = 1;
    difficultyCount = 4;
}

// Fetches the rows of a list and completes them for the carousel: each is flagged open and gets
// the player's play count, with 0 where no count was gathered.
RecordList NodeGameLiveMusicSelect::buildSongList(int liveType, int liveEventType, int liveEventDetailId) {
    RecordList rows = songRowsOf(liveType, liveEventType, liveEventDetailId);
    // The player's play counts by song and difficulty (a later record of the same pair counts).
    std::unordered_map<long long, int> plays;
    const RecordList records = DataUser::getInstance()->userMusic_get();
    plays.reserve(records.size());
    for (const Record& record : records) {
        const int id = intOf(record, "MUSIC_ID");
        const int level = intOf(record, "DIFFICULTY");
        // A record outside the limits is skipped and its row shows 0 plays. This applies to the
        // timing check song, whose id 9999 lies above the song limit.
        if (id < 0 || id >= kPlayCountSongLimit || level < 1 || level > kMaxDifficulty) continue;
        plays[songLevelKey(id, level)] = intOf(record, "PLAY_COUNT");
    }
    for (Record& row : rows) {
        row["IS_OPEND"] = true;
        const int id = intOf(row, "ID");
        const int level = intOf(row, "LEVEL");
        // Only pairs within the counted limits are in the map.
        auto found = plays.find(songLevelKey(id, level));
        // Campaign discs have the id -1, which the filter above keeps out of the map, so they get
        // 0 too.
        row["PLAY_COUNT"] = found == plays.end() ? 0 : found->second;
    }
    return rows;
}

// ===================================================================================== set-up

void NodeGameLiveMusicSelect::setUpUi() {
    // The title label doubles as the sign that the widgets exist, so entering the panel again does
    // not build a second set.
    if (titleLabel) return;
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    auto* layer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), w, h);
    contentLayer = layer;
    addChild(layer, 0);

    // The order matters: the arrows depend on the carousel's disc count, the visibility step
    // follows the carousel and the difficulty widgets, and the slide-in comes after the builders
    // have entered their nodes in leftNodes and rightNodes.
    buildInfoFrame(layer);
    buildCarousel(layer);
    buildDifficultyButtons();
    buildButtons();
    buildTutorialHint();
    setDifficlutyBtnVisible();
    setOutPosition();
    showNodes("onEndShowNodes");
}

void NodeGameLiveMusicSelect::buildInfoFrame(engine::Node* layer) {
    DataUser* user = DataUser::getInstance();
    const bool eventSongs = user->liveType == LiveType::kEventSongs;
    engine::Sprite* frame = widgetpictures::pictureOrEmpty(
        eventSongs ? "image/live/frame_info_score_event_music.png" : "image/live/frame_info_music.png");
    frame->setPosition(visibleSize.width / 2, 95);
    layer->addChild(frame, 2);
    leftNodes.push_back(frame);
    infoFrame_ = frame;

    attributeIcon = engine::Sprite::create();
    attributeIcon->setPosition(350, 140);
    frame->addChild(attributeIcon);

    titleLabel = Manager::getCommonLbl2(32);
    titleLabel->setAlignment(engine::TextHAlignment::LEFT, engine::TextVAlignment::CENTER);
    titleLabel->setDimensions(0, 50);
    titleLabel->setTextColor(Manager::hexToColor("333333", 255));
    titleLabel->setIgnoreAnchorPointForPosition(false);
    // Anchored at the left middle, so a longer title grows to the right from x 380 and keeps its
    // distance from the attribute icon.
    titleLabel->setAnchorPoint(Vec2(0.0f, 0.5f));
    titleLabel->setPosition(380, 132);
    frame->addChild(titleLabel);

    groupLabel = Manager::getCommonLbl2(20);
    groupLabel->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    groupLabel->setDimensions(300, 35);
    groupLabel->setTextColor(Manager::hexToColor("333333", 255));
    groupLabel->setPosition(10, 115);
    frame->addChild(groupLabel);

    const Vec2 smallPlaces[2] = {Vec2(370, 24), Vec2(496, 24)};
    // Pointers to the members let one loop create both labels: index 0 fills discLevelLabel at x
    // 370, index 1 staminaLabel at x 496.
    engine::Label** smallLabels[2] = {&discLevelLabel, &staminaLabel};
    for (int i = 0; i < 2; ++i) {
        engine::Label* label = Manager::getCommonLbl2(12);
        label->setAlignment(engine::TextHAlignment::RIGHT, engine::TextVAlignment::CENTER);
        label->setDimensions(38, 30);
        label->setTextColor(Manager::hexToColor("333333", 255));
        label->setAdditionalKerning(-1);
        label->setPosition(smallPlaces[i]);
        frame->addChild(label);
        *smallLabels[i] = label;
    }

    const int eventKind = user->liveEventType;
    // The small item icon belongs to the event song list alone; the event button further down
    // appears in the other lists as well.
    if (eventSongs && (eventKind == kScoreEvent || eventKind == kTeamScoreEvent)) {
        const char* format = eventKind == kScoreEvent ? "image/event/score/%d/icon_score_event_item_small.png"
                                                      : "image/event/team_score/%d/icon_score_event_item_small.png";
        engine::Sprite* item =
            widgetpictures::pictureOrEmpty(Manager::getPathServerImage(printfText(format, user->liveEventDetailId)));
        item->setPosition(346, 55);
        frame->addChild(item);
    }

    // The range check also guards the table index, which is the kind less one. Kind 3 with detail
    // id 12 takes entry 2: the picture "image/event/team_score/12/btn_event_top.png" and the event
    // "onGotoTeamScoreEventTop".
    if (eventKind >= kScoreEvent && eventKind <= kTeamScoreEvent && user->liveEventDetailId >= 1) {
        static const char* const kPictures[3] = {"image/event/score/%d/btn_event_top.png",
                                                 "image/event/exchange/%d/btn_event_top.png",
                                                 "image/event/team_score/%d/btn_event_top.png"};
        static const char* const kNames[3] = {"onGotoScoreEventTop", "onGotoExchangeEventTop",
                                              "onGotoTeamScoreEventTop"};
        // The button stands at its place in the frame, but on a stand-in of the frame among the
        // panel's buttons: above the carousel, which is drawn over the frame. So it is shown on
        // top and takes its taps wherever the frame's width puts it over a disc.
        engine::Node* overFrame = engine::Node::create();
        overFrame->setContentSize(frame->getContentSize());
        overFrame->setAnchorPoint(frame->getAnchorPoint());
        overFrame->setPosition(frame->getPosition());
        addChild(overFrame, 2);
        // Listed on the same side as the frame, so that the button slides in and out together with
        // it.
        leftNodes.push_back(overFrame);
        addButton(overFrame,
                  Manager::getPathServerImage(printfText(kPictures[eventKind - 1], user->liveEventDetailId)),
                  kNames[eventKind - 1], Vec2(710, 153), 3, 1);
    }
}

void NodeGameLiveMusicSelect::buildCarousel(engine::Node* layer) {
    DataUser* user = DataUser::getInstance();
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    musicSelector = NodeMusicSelector::createWithParent(this);
    // The other builders still run in this case; onEnter then stops at its own check of
    // musicSelector.
    if (!musicSelector) return;
    musicSelector->setPosition(0, h / 2 - 250);
    layer->addChild(musicSelector, 2);
    rightNodes.push_back(musicSelector);

    // Arrows are made only if there is another disc to turn to, and during the tutorial only after
    // step 3.
    if ((user->isTutorialEnd || user->tutorialStep > 3) && musicSelector->discCount > 1) {
        engine::MenuItemImage* left = addImageButton(this, "image/live/btn_left.png", Vec2(60, h / 2), 2, 1,
                                                     [this](engine::Ref* sender) { onLeft(sender); });
        engine::MenuItemImage* right = addImageButton(this, "image/live/btn_right.png", Vec2(w - 60, h / 2), 2, 1,
                                                      [this](engine::Ref* sender) { onRight(sender); });
        left->setName("onLeft");  // as the other buttons, after what they do
        right->setName("onRight");
        leftNodes.push_back(left->getParent());
        rightNodes.push_back(right->getParent());
    }
}

void NodeGameLiveMusicSelect::buildDifficultyButtons() {
    for (int i = 0; i < difficultyCount; ++i) {
        // Buttons stand 76 apart. Four of them are at 600, 676, 752 and 828; five start 20 further
        // left and run from 580 to 884.
        const float x = 600.0f + 76.0f * static_cast<float>(i) - (difficultyCount == 5 ? 20.0f : 0.0f);
        // The tag i counts from 0, while the pictures and the name count from 1: the button with
        // tag 0 is "difficulty1".
        engine::MenuItemImage* button =
            addImageButton(this, printfText("image/live/icon_deff%d_off.png", i + 1), Vec2(x, 62), 2, i,
                           [this](engine::Ref* sender) { onDifficulty(sender); });
        button->setName("difficulty" + std::to_string(i + 1));  // scripts tap it by name
        leftNodes.push_back(button->getParent());

        engine::Sprite* lock = widgetpictures::pictureOrEmpty("image/live/icon_deff_off.png");
        lock->setPosition(x, 62);
        addChild(lock, 2);
        engine::Sprite* lit = widgetpictures::pictureOrEmpty(printfText("image/live/icon_deff%d_on.png", i + 1));
        lit->setPosition(x, 65);
        addChild(lit, 2);
        engine::Sprite* badge = widgetpictures::pictureOrEmpty("image/live/icon_smallnew2.png");
        badge->setPosition(x + 20, 96);
        addChild(badge, 2);
        for (engine::Node* node : {static_cast<engine::Node*>(lock), static_cast<engine::Node*>(lit),
                                   static_cast<engine::Node*>(badge)}) {
            leftNodes.push_back(node);
        }
        // The four lists grow in step, so one index finds the button, lock, lit picture and badge
        // of the same difficulty.
        difficultyButtons.push_back(button);
        difficultyLockImages.push_back(lock);
        difficultySelectedImages.push_back(lit);
        difficultyNewBadges.push_back(badge);
    }
}

void NodeGameLiveMusicSelect::buildButtons() {
    DataUser* user = DataUser::getInstance();
    const float h = visibleSize.height;
    leftNodes.push_back(addButton(this, "image/live/btn_ranking.png", "onRanking", Vec2(80, 88), 2, 1));
    leftNodes.push_back(addButton(this, "image/live/btn_mission.png", "onMission", Vec2(210, 88), 2, 1));
    leftNodes.push_back(addButton(this, "image/live/btn_info.png", "onInfo", Vec2(80, 42), 2, 1));
    engine::Node* store = addButton(this, "image/live/btn_buymusic2.png", "onStore", Vec2(200, 42), 2, 1);
    // addButton answers the button's parent, so the button itself is found through the tag 1
    // passed just above.
    storeButton = dynamic_cast<engine::MenuItemImage*>(store->getChildByTag(1));
    leftNodes.push_back(store);
    // A tutorial player gets the four buttons above but no list tabs, header or back button.
    if (!user->isTutorialEnd) return;

    engine::Sprite* tabFrame = widgetpictures::pictureOrEmpty("image/live/frame_tab.png");
    // The frame's own picture is invisible; the node serves to hold the two tabs and to slide them
    // as one.
    tabFrame->setOpacity(0);
    tabFrame->setPosition(210, 530);
    addChild(tabFrame, 2);
    leftNodes.push_back(tabFrame);
    const int liveType = user->liveType;
    struct Tab {
        int type;
        const char* on;
        const char* off;
        float x;
    } tabs[2] = {{LiveType::kAllSongs, "image/live/btn_tab1_on.png", "image/live/btn_tab1_off.png", 64},
                 {LiveType::kFavourites, "image/live/btn_tab2_on.png", "image/live/btn_tab2_off.png", 181}};
    // Each tab carries its list type as its tag, which is how its item is found again below. The
    // tab of the open list is lit and disabled; with a daily or event list open, both are unlit
    // and can be tapped.
    for (const Tab& tab : tabs) {
        engine::Node* menu = addButton(tabFrame, liveType == tab.type ? tab.on : tab.off, "onLiveType", Vec2(tab.x, 27),
                                       0, tab.type);
        if (auto* item = dynamic_cast<engine::MenuItem*>(menu->getChildByTag(tab.type)))
            item->setEnabled(liveType != tab.type);
    }

    engine::Sprite* header = widgetpictures::pictureOrEmpty("image/live/header_live1.png");
    header->setPosition(240, 598);
    addChild(header, 2);
    leftNodes.push_back(header);
    leftNodes.push_back(addButton(this, "image/system/btn_back.png", "onBack", Vec2(50, h - 43), 2, 1));
}

void NodeGameLiveMusicSelect::buildTutorialHint() {
    if (DataUser::getInstance()->isTutorialEnd) return;
    engine::Sprite* hint = widgetpictures::pictureOrEmpty("image/tutorial/txt_touch.png");
    hint->setPosition(1000, 130);
    // Fades in for a second and out for a second without end.
    hint->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeIn::create(1.0f), engine::FadeOut::create(1.0f))));
    addChild(hint, 3);
    rightNodes.push_back(hint);
}

engine::Node* NodeGameLiveMusicSelect::addButton(engine::Node* parent, const std::string& picture,
                                                 const std::string& name, const Vec2& position, int z, int tag) {
    // The name is captured by value, because the callback runs long after this call and its
    // arguments are gone.
    engine::MenuItemImage* button =
        addImageButton(parent, picture, position, z, tag, [this, name](engine::Ref* sender) { onButton(name, sender); });
    button->setName(name);  // after its event, so that scripts tap it by name
    // Callers need the parent, which is the node they put in the slide lists; a caller that wants
    // the button looks it up by tag.
    return button->getParent();
}

// ===================================================================================== events

const std::vector<std::pair<std::string, NodeGameLiveMusicSelect::EventHandler>>& NodeGameLiveMusicSelect::eventTable() {
    // Built once, on first use. An event from the scene or the carousel needs a row here, since
    // eventFromView ignores names it does not find.
    static const std::vector<std::pair<std::string, EventHandler>> table = {
        {"onDiscSelect", &NodeGameLiveMusicSelect::onDiscSelect},
        {"onDiscTap", &NodeGameLiveMusicSelect::onDiscTap},
        {"onBuyCampaign", &NodeGameLiveMusicSelect::onBuyCampaign},
        {"gotoGuestSelect", &NodeGameLiveMusicSelect::gotoGuestSelect},
        {"onStaminaRecovered", &NodeGameLiveMusicSelect::onStaminaRecovered},
        {"onGetResMusicSizeComplete", &NodeGameLiveMusicSelect::onGetResMusicSizeComplete},
        {"onGetResMusic", &NodeGameLiveMusicSelect::onGetResMusic},
        {"cancelGetResMusic", &NodeGameLiveMusicSelect::cancelGetResMusic},
        {"updateMusicProperty", &NodeGameLiveMusicSelect::updateMusicProperty},
        {"onCloseRankingEventResult", &NodeGameLiveMusicSelect::onCloseRankingEventResult},
        {"onCheckUserRegComplete", &NodeGameLiveMusicSelect::onCheckUserRegComplete},
        {"onPostUserInfoComplete", &NodeGameLiveMusicSelect::onPostUserInfoComplete},
    };
    return table;
}

const std::vector<std::pair<std::string, NodeGameLiveMusicSelect::EventHandler>>& NodeGameLiveMusicSelect::buttonTable() {
    // The names must match those given to addButton, or the tap does nothing. The arrows and the
    // difficulty buttons have callbacks of their own and need no row.
    static const std::vector<std::pair<std::string, EventHandler>> table = {
        {"onBack", &NodeGameLiveMusicSelect::onBack},
        {"onLiveType", &NodeGameLiveMusicSelect::onLiveType},
        {"onGotoScoreEventTop", &NodeGameLiveMusicSelect::onGotoScoreEventTop},
        {"onGotoExchangeEventTop", &NodeGameLiveMusicSelect::onGotoExchangeEventTop},
        {"onGotoTeamScoreEventTop", &NodeGameLiveMusicSelect::onGotoTeamScoreEventTop},
        {"onRanking", &NodeGameLiveMusicSelect::onRanking},
        {"onMission", &NodeGameLiveMusicSelect::onMission},
        {"onInfo", &NodeGameLiveMusicSelect::onInfo},
        {"onStore", &NodeGameLiveMusicSelect::onStore},
    };
    return table;
}

// State 7 waits for the cheer ranking result and has no row; any other state does nothing.
const std::vector<std::pair<int, NodeGameLiveMusicSelect::StateStep>>& NodeGameLiveMusicSelect::stateTable() {
    static const std::vector<std::pair<int, StateStep>> table = {
        {0, &NodeGameLiveMusicSelect::checkStoreReview},
        {1, &NodeGameLiveMusicSelect::checkNewSongs},
        {2, &NodeGameLiveMusicSelect::waitBeforeCheck},
        {6, &NodeGameLiveMusicSelect::checkRankingRewards},
    };
    return table;
}

void NodeGameLiveMusicSelect::eventFromView(const std::string& event, engine::Ref* sender) {
    for (const auto& [name, handler] : eventTable()) {
        if (name != event) continue;
        // A handler may lead to this panel being removed, so a reference is held until it returns.
        engine::RefPtr<NodeGameLiveMusicSelect> keep(this);
        (this->*handler)(sender);
        return;
    }
}

void NodeGameLiveMusicSelect::onButton(const std::string& name, engine::Ref* sender) {
    for (const auto& [rowName, handler] : buttonTable()) {
        if (rowName != name) continue;
        // Held for the same reason as in eventFromView: a button such as the back button can end
        // the panel while its handler is still running.
        engine::RefPtr<NodeGameLiveMusicSelect> keep(this);
        (this->*handler)(sender);
        return;
    }
}

void NodeGameLiveMusicSelect::onDiscSelect(engine::Ref*) {
    if (!musicSelector) return;
    setDifficlutyBtnVisible();
    // currentDifficulty is read after setDifficlutyBtnVisible has run, so the info shown follows
    // the difficulty as that call leaves it.
    setSelectedMusicInfo(currentDifficulty, musicSelector->musicId);
}

// Refreshes the existing carousel in place, its discs, new marks and song details, without
// building the list again.
void NodeGameLiveMusicSelect::updateMusicProperty(engine::Ref*) {
    if (!musicSelector) return;
    musicSelector->setVisibleMusics();
    musicSelector->setNewIcons();
    musicSelector->showMusicProperty();
}

// ===================================================================================== per frame

void NodeGameLiveMusicSelect::update(float) {
    // Tried before the state step on each frame, because the carousel may not be ready to act on
    // the first ones.
    applyStoredDifficulty();
    for (const auto& [state, step] : stateTable()) {
        if (state != selectState) continue;
        (this->*step)();
        // At most one step runs per frame. Without the break, a step that moved selectState on to
        // a later row would have that row run in the same frame.
        break;
    }
}

void NodeGameLiveMusicSelect::applyStoredDifficulty() {
    DataUser* user = DataUser::getInstance();
    // Retried on later frames until the carousel can act. A stored difficulty of -1 is never
    // applied, and after one success the flag keeps the player's later choices from being
    // overwritten.
    if (initialDifficultyApplied || user->selectedDifficulty == -1 || !musicSelector || !musicSelector->canAction())
        return;
    // The stored difficulty counts from 1 and setDifficulty from 0, like the button tags: a stored
    // 3 selects index 2.
    setDifficulty(user->selectedDifficulty - 1);
    initialDifficultyApplied = true;
}
