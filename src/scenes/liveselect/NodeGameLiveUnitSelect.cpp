/*
 * Builds the confirmation page shown before a live: song frame, chosen team with its totals, guest
 * card, autoplay switch and start button. onEnter loads items and events first, then lays out the
 * page once; setUpParty has to run before addGuestCard because it also fills guestSkillText.
 * Paging changes the team number kept in DataUser and rebuilds only the team page. The start
 * button leads through gotoLive, gotoLiveDone and gotoLiveStart, with an autoplay popup and a
 * boost popup as possible stops, and ends by sending "gotoLive" to ownerBase. isAnimating is the
 * shared lock that paging, going back and the final start step test.
 */
#include "scenes/liveselect/NodeGameLiveUnitSelect.h"

#include <algorithm>
#include <vector>

#include "app/AppData.h"
#include "app/Manager.h"
#include "app/NativeLauncher.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "framework/EntryScope.h"
#include "net/DataServer.h"
#include "platform/Action.h"
#include "platform/Clock.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "scenes/liveselect/LiveSelectSongs.h"
#include "scenes/liveselect/LiveSelectUi.h"
#include "widgets/NodeCommonCharaButton.h"
#include "widgets/NodeCommonFriendButton.h"
#include "widgets/WidgetPictures.h"

using engine::Size;
using engine::TextHAlignment;
using engine::Vec2;
using records::floatOf;
using records::intOf;
using records::textOf;
using namespace liveselect;
using namespace widgetpictures;

namespace {

// Sub items whose SYSTEM column has this value are the ones initValues counts as boosts.
constexpr int kBoostItemSystem = 6;
// These ids serve three purposes: keys of boostItemCounts, parts of the button picture names, and
// tags of the popup's menus.
constexpr int kBoostItems[] = {11, 12, 13};
// Teams are numbered from 1 to this value, and the arrows wrap around at both ends.
constexpr int kTeams = 5;
constexpr float kSlotY = 160.0f;
// Slot 1 in the middle, the others alternating right and left outwards.
constexpr float kSlotX[NodeGameLiveUnitSelect::kMembers] = {474, 602, 346, 730, 218, 858, 90};

// Caps the upper end only. A shortage stays visible as a negative number: 5 in stock and a cost of
// 20 give -15.
int shown(int value) { return std::min(value, NodeGameLiveUnitSelect::kShownMax); }

// Slots count from 1 here, so the first one reads CHARA_ID_1, while arrays and button tags count
// from 0.
std::string slotColumn(int slot) { return "CHARA_ID_" + std::to_string(slot); }

engine::Color4B white() { return engine::Color4B(255, 255, 255, 255); }

}  // namespace

// The owner is set after create() has already run init(), so init() must not use ownerBase. The
// work that needs it waits for onEnter.
NodeGameLiveUnitSelect* NodeGameLiveUnitSelect::createWithParent(Base* scene) {
    NodeGameLiveUnitSelect* panel = create();
    if (panel) panel->ownerBase = scene;
    return panel;
}

NodeGameLiveUnitSelect* NodeGameLiveUnitSelect::create() { return engine::createWithInit<NodeGameLiveUnitSelect>(); }

bool NodeGameLiveUnitSelect::init() {
    if (!BaseNode::init()) return false;
    setName("NodeGameLiveUnitSelect");
    getSize();
    return true;
}

void NodeGameLiveUnitSelect::onEnter() {
    BaseNode::onEnter();
    // The engine calls onEnter each time the node enters a running scene. A second pass would load
    // the data again and stack a second page over the first.
    if (pageLayer) return;  // built once
    initValues();
    setUpUi();
}

// Forwards only the request to go back and drops other events. The owner may remove this panel
// while it handles the event, so the local reference keeps the object alive until the call
// returns.
void NodeGameLiveUnitSelect::eventFromView(const std::string& event, engine::Ref*) {
    if (event != "backToGuestSelect" || !ownerBase) return;
    engine::RefPtr<NodeGameLiveUnitSelect> keep(this);
    ownerBase->eventFromView(event, nullptr);
}

// ===================================================================================== set-up

void NodeGameLiveUnitSelect::initValues() {
    DataMaster* master = DataMaster::getInstance();
    DataUser* user = DataUser::getInstance();
    subItems = master->getSubItemData();
    // The counts are a snapshot taken when the page is built. The boost popup and gotoLiveDone
    // both read this copy, not the user data.
    boostItemCounts.clear();
    for (const Record& item : subItems) {
        if (intOf(item, "SYSTEM") != kBoostItemSystem) continue;
        const int id = intOf(item, "ID");
        // The id becomes text because the counts sit in a record with string keys; boostItemCount
        // builds its key the same way.
        boostItemCounts[std::to_string(id)] = intOf(user->userItem_get(id), "ITEM_NUM");
    }
    openRankingEvents.clear();
    // During the tutorial the event list stays empty, so the members get no event marks.
    if (!user->isTutorialEnd) return;
    const time_t now = engine::Clock::now();
    // Each event is taken by value because a PICKUP entry is added to it before it is moved into
    // openRankingEvents.
    for (Record event : master->getRankingEventInfoByDate()) {
        // Both ends of the period are inclusive: an event still counts when now equals its start
        // or its end.
        if (!(DataMaster::getPeriodTime(event, "START_", 0) <= now &&
              now <= DataMaster::getPeriodTime(event, "END_", 59)))
            continue;
        engine::ValueVector pickups;
        // The pickup rows are attached to the event as a vector of maps. addMember checks for
        // exactly these two types before it reads them.
        for (const Record& pickup : master->getRankingEventPickup(intOf(event, "PICKUP_TYPE")))
            pickups.push_back(pickup.toValueMap());
        event["PICKUP"] = std::move(pickups);
        openRankingEvents.push_back(std::move(event));
    }
}

// Picks the song record that the rest of the page relies on. Daily songs and songs of the two
// score event kinds are looked up with the live type, event type and event detail; the others need
// only song and difficulty.
void NodeGameLiveUnitSelect::chooseMusicData() {
    const DataUser* user = DataUser::getInstance();
    DataMaster* master = DataMaster::getInstance();
    const bool eventList = user->liveType == LiveType::kEventSongs &&
                           (user->liveEventType == kScoreEvent || user->liveEventType == kTeamScoreEvent);
    if (user->liveType == LiveType::kDailySongs || eventList) {
        musicData = master->getMusicTitleForLive(user->liveType, user->liveEventType, user->liveEventDetailId,
                                                 user->selectedMusicId, user->selectedDifficulty);
    } else {
        musicData = master->getMusicTitle(user->selectedMusicId, user->selectedDifficulty);
    }
    musicType = intOf(musicData, "TYPE");
    musicUp = floatOf(musicData, "UP");
}

void NodeGameLiveUnitSelect::setUpUi() {
    DataUser* user = DataUser::getInstance();
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    // Must come first: the song frame, the team totals and the attribute marks on the cards all
    // read musicType or musicUp.
    chooseMusicData();

    pageLayer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), w, h);
    addChild(pageLayer, 0);
    Base::addTouchBlocker(pageLayer);
    contentLayer = pageLayer;

    // The tutorial gets no header and no way back; gotoGuestSelect refuses the step as well while
    // the tutorial runs.
    if (user->isTutorialEnd) {
        leftNodes.push_back(addPicture(pageLayer, "image/live/header_live3.png", Vec2(240, 598), 2));
        engine::MenuItemImage* back = addImageButton(pageLayer, "image/system/btn_back.png", Vec2(50, h - 43), 2, 0,
                                                     [this](engine::Ref* sender) { gotoGuestSelect(sender); });
        // The list takes the button's parent, the menu, because that is the node which carries the
        // position.
        leftNodes.push_back(back->getParent());
        if (user->selectedSpecialMusicKind > 0) {
            rightNodes.push_back(addPicture(pageLayer, specialMusicPicture(user->selectedSpecialMusicKind),
                                            Vec2(w / 2 + 50, h - 30), 1));
        }
    }
    addSongFrame();

    // The team page gets a layer of its own. setUpParty replaces the child inside it, so the
    // pointer stored in rightNodes stays valid however often the player pages.
    partyLayer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), w, h);
    pageLayer->addChild(partyLayer, 1);
    rightNodes.push_back(partyLayer);
    setUpParty();

    // Both arrows are children of the panel itself, not of pageLayer. The helper returns the menu
    // around the button, ready for the node lists.
    auto arrow = [this, h](const char* picture, float x, void (NodeGameLiveUnitSelect::*action)(engine::Ref*)) {
        return addImageButton(this, picture, Vec2(x, h / 2 - 36), 2, 0,
                              [this, action](engine::Ref* sender) { (this->*action)(sender); })
            ->getParent();
    };
    leftNodes.push_back(arrow("image/live/btn_left.png", 60, &NodeGameLiveUnitSelect::onLeft));
    rightNodes.push_back(arrow("image/live/btn_right.png", w - 60, &NodeGameLiveUnitSelect::onRight));
    addGuestCard();
    if (user->isTutorialEnd) addAutoplaySwitch();
    addStartButton();

    // These two calls come last, when leftNodes and rightNodes hold all the parts of the page.
    setOutPosition();
    showNodes("onEndShowNodes");
}

void NodeGameLiveUnitSelect::addSongFrame() {
    DataUser* user = DataUser::getInstance();
    DataMaster* master = DataMaster::getInstance();
    engine::Sprite* frame = addPicture(pageLayer, "image/live/frame_confirm1.png",
                                       Vec2(visibleSize.width / 2, visibleSize.height - 146), 1);
    rightNodes.push_back(frame);

    addPicture(frame, attributeIcon(musicType), Vec2(346, 84), 0);
    const std::string group =
        textOf(master->getGroupInfo(intOf(master->getMusic(user->selectedMusicId), "GROUP_ID")), "NAME");
    addLabel(frame, Manager::getCommonLbl2(20), group, "333333", TextHAlignment::CENTER, Size(300, 35), Vec2(15, 59),
             0);

    engine::Label* title = Manager::getCommonLbl2(32);
    // Anchored at its left edge, the title shrinks towards x = 380 and keeps its start position
    // when it is scaled below.
    title->setAnchorPoint(Vec2(0.0f, 0.5f));
    addLabel(frame, title, textOf(musicData, "TITLE"), "333333", TextHAlignment::LEFT, Size(0, 0), Vec2(380, 84), 0);
    const float titleWidth = title->getContentSize().width;
    // Long titles are squeezed to 650 units: a width of 1000 gives a scale of 0.65. Shorter ones
    // keep their size and are not stretched.
    if (titleWidth >= 650.0f) title->setScale(650.0f / titleWidth);

    // Types other than 1, 2 and 3 show the all-attributes text. This fits the card marks, where a
    // musicType of 0 matches cards of every type.
    const char* upText = musicType == 1   ? "image/live/txt_cuteup.png"
                         : musicType == 2 ? "image/live/txt_coolup.png"
                         : musicType == 3 ? "image/live/txt_fineup.png"
                                          : "image/live/txt_allup.png";
    addPicture(frame, upText, Vec2(654, 34), 0);

    engine::Label* disc = addLabel(frame, Manager::getCommonLbl2(14), std::to_string(intOf(musicData, "DISC_LV")),
                                   "ece7ff", TextHAlignment::CENTER, Size(200, 30), Vec2(464, 22), 0);
    disc->enableOutline(engine::Color4B(52, 37, 148, 255), 1);
    disc->enableShadow(engine::Color4B(52, 37, 148, 255), Size(2, -2));
    addLabel(frame, Manager::getCommonLbl(14), Manager::getDifficultyString(user->selectedDifficulty), "333333",
             TextHAlignment::CENTER, Size(200, 30), Vec2(44, 11), 0);

    const bool eventSong = user->liveType == LiveType::kEventSongs;
    int before = 0;
    int cost = 0;
    // Event songs are paid with the event's item and other songs with stamina, so cost and stock
    // have to come from the same branch.
    if (eventSong) {
        cost = intOf(musicData, "USE_ITEM_NUM");
        // The factor can only raise the cost, since values up to 1 are ignored. The cast drops the
        // fraction: 15 times 1.5 is 22.5 and becomes 22.
        if (user->scoreEventItemKeisu > 1.0f) cost = static_cast<int>(cost * user->scoreEventItemKeisu);
        before = intOf(user->userScoreEventItem_get(intOf(musicData, "USE_ITEM_ID")), "ITEM_NUM");
    } else {
        cost = intOf(musicData, "STAMINA");
        if (user->scoreEventStaminaKeisu > 1.0f) cost = static_cast<int>(cost * user->scoreEventStaminaKeisu);
        // Set after the multiplication, so a special song costs nothing whatever the stamina
        // factor is. The tutorial has no such exemption.
        if (user->isTutorialEnd && user->selectedSpecialMusicKind > 0) cost = 0;
        before = user->userStamina;
    }
    addLabel(frame, Manager::getCommonLbl(14), std::to_string(shown(before)), "333333", TextHAlignment::CENTER,
             Size(200, 30), eventSong ? Vec2(176, 11) : Vec2(204, 11), 0);
    // The cost is taken from the real stock and the cap applied afterwards. Capping first would
    // show too small a remainder for a player whose stock is above the cap.
    addLabel(frame, Manager::getCommonLbl(14), std::to_string(shown(before - cost)), "333333", TextHAlignment::CENTER,
             Size(200, 30), eventSong ? Vec2(243, 11) : Vec2(254, 11), 0);
    if (eventSong) {
        // The icon path is built from the event kind and the event's detail id, so each event
        // supplies its own item picture.
        const char* folder = user->liveEventType == kTeamScoreEvent ? "team_score" : "score";
        const std::string icon = std::string("image/event/") + folder + "/" + std::to_string(user->liveEventDetailId) +
                                 "/icon_score_event_item_small.png";
        addPicture(frame, Manager::getPathServerImage(icon), Vec2(648, 41), 0);
    }
}

void NodeGameLiveUnitSelect::addGuestCard() {
    const Record& guest = DataUser::getInstance()->selectedGuestData;
    const Record leader = DataMaster::getInstance()->getCharaData(intOf(guest, "LEADER_CHARA_ID"));
    const int type = intOf(leader, "TYPE");
    engine::Sprite* frame = addPicture(pageLayer, "image/live/frame_confirm3.png", Vec2(410, 73), 1);
    rightNodes.push_back(frame);

    // Without a button the card only loses the portrait and its rarity icon. The labels below are
    // children of the frame, so they appear either way.
    if (NodeCommonFriendButton* button = NodeCommonFriendButton::createWithParentNode(ownerBase, this, guest, 90)) {
        button->setTouchDirectProfile();
        button->setPosition(46, 46);
        frame->addChild(button, 1);
        addPicture(button, widgetpictures::rarityIcon(intOf(leader, "RARE"), intOf(guest, "LEADER_CHARA_STATUS")), Vec2(-35, 35), 2);
    }
    engine::Label* level = addLabel(frame, Manager::getCommonLbl3(14), levelText(intOf(guest, "LEADER_CHARA_LV")),
                                    levelColour(type), TextHAlignment::LEFT, Size(240, 30), Vec2(1, -6), 1);
    level->enableOutline(white(), 3);
    if (musicType == 0 || musicType == type) addPicture(frame, attributeUpMark(type), Vec2(86, 80), 2);
    addLabel(frame, Manager::getCommonLbl3(13), levelText(intOf(guest, "USER_RANK")), "333333", TextHAlignment::LEFT,
             Size(240, 30), Vec2(131, 40), 2);
    addLabel(frame, Manager::getCommonLbl2(24), textOf(guest, "USER_NAME"), "333333", TextHAlignment::LEFT,
             Size(400, 30), Vec2(200, 47), 1);
    // This text was prepared by setUpParty from the guest leader's captain skill. The card is not
    // rebuilt on paging, which is fine because the guest stays the same for all teams.
    engine::Label* skill = addLabel(frame, Manager::getCommonLbl(16), guestSkillText, "333333", TextHAlignment::LEFT,
                                    Size(600, 60), Vec2(228, -25), 1);
    skill->setLineHeight(24);
    // Three cases, tested in this order: someone who is not a friend gets the 5 picture, a friend
    // whose GUEST_STATUS is 1 the 30 picture, and any other friend the 10 picture.
    const char* points = intOf(guest, "IS_FRIEND") != 1      ? "image/live/txt_confirm_friend5.png"
                         : intOf(guest, "GUEST_STATUS") == 1 ? "image/live/txt_confirm_friend30.png"
                                                             : "image/live/txt_confirm_friend10.png";
    addPicture(frame, points, Vec2(686, 63), 1);
}

void NodeGameLiveUnitSelect::addAutoplaySwitch() {
    const char* picture =
        AppData::getInt("AUTOPLAY_SWITCH") == 1 ? "image/live/btn_auto_on.png" : "image/live/btn_auto_off.png";
    engine::MenuItemImage* button =
        addImageButton(this, picture, Vec2(visibleSize.width - 105, 450), 3, kAutoplayButtonTag,
                       [this](engine::Ref* sender) { onChangeAutoplay(sender); });
    // onChangeAutoplay finds the button again through this menu tag and the button's own tag,
    // starting from the panel. Moving the switch under another parent would break that lookup.
    button->getParent()->setTag(kAutoplayMenuTag);
    rightNodes.push_back(button->getParent());
}

void NodeGameLiveUnitSelect::addStartButton() {
    // The pointer is kept because gotoLiveStart hides and disables the button, and shows it again
    // when the start is refused.
    startButton = addImageButton(pageLayer, "image/live/btn_play.png", Vec2(966, 74), 2, 0,
                                 [this](engine::Ref* sender) { gotoLive(sender); });
    startButton->setName("start");  // scripts tap it by name
    // An endless pulse: 0.7 seconds up to 1.1 times the size and 0.7 seconds back, so one beat
    // lasts 1.4 seconds.
    startButton->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::EaseInOut::create(engine::ScaleTo::create(0.7f, 1.1f), 2.0f),
                                 engine::EaseInOut::create(engine::ScaleTo::create(0.7f, 1.0f), 2.0f))));
    rightNodes.push_back(startButton->getParent());
}

// ===================================================================================== team page

std::string NodeGameLiveUnitSelect::captainSkillText(const Record& masterCard) {
    // Returns display text in all cases: a fixed "none" when the card has no captain skill, a
    // notice when the skill record comes back with ID -1, and otherwise the skill's description.
    const int table = intOf(masterCard, "CAPTAIN_SKILL_ID");
    if (table == 0) return "なし";
    const Record skill = DataMaster::getInstance()->getCaptainSkill(table, intOf(masterCard, "CAPTAIN_SKILL_SUB_ID"));
    if (intOf(skill, "ID") == -1) return "※このバージョンでは対応していません";
    return textOf(skill, "DETAIL");
}

// Rebuilds the team page for the team currently selected in DataUser. It runs once from setUpUi
// and again from changeParty for each step of paging.
void NodeGameLiveUnitSelect::setUpParty() {
    if (!partyLayer) return;
    EntryScope entry;  // the page's reads on one connection, its pictures looked up once
    DataUser* user = DataUser::getInstance();
    DataMaster* master = DataMaster::getInstance();
    // Removing the old page by its tag keeps a single page in the layer. On the first run there is
    // nothing to remove.
    partyLayer->removeChildByTag(kPageTag);
    engine::Sprite* frame = widgetpictures::pictureOrEmpty("image/live/frame_confirm2.png");
    // changeParty fades this one node. Without cascading, the opacity would not reach the labels
    // and cards on it.
    frame->setCascadeOpacityEnabled(true);
    frame->setPosition(visibleSize.width / 2, visibleSize.height - 360);
    partyLayer->addChild(frame, 1, kPageTag);

    const int partyId = user->selectedPartyId;
    const Record team = user->userParty_get(partyId);
    // The members' cards in one read; the totals take the positions that hold a card.
    std::vector<int> memberIds;
    // Empty positions stay in the list as 0, so index i always belongs to slot i + 1. Skipping
    // them would shift the later members to wrong places.
    for (int slot = 1; slot <= kMembers; ++slot) memberIds.push_back(intOf(team, slotColumn(slot)));
    // The code below relies on one record per requested id, in the same order: members[0] is the
    // leader and members[slot - 1] the card of a slot.
    const RecordList members = user->userChara_getList(memberIds);
    // Positions without a card keep an empty record here. The list keeps its length, and nothing
    // read for id 0 enters the totals.
    RecordList positionCards(members.size());
    for (size_t i = 0; i < members.size(); ++i)
        if (memberIds[i] != 0) positionCards[i] = members[i];
    const Record leader = master->getCharaData(intOf(members[0], "CHARA_ID"));
    const std::string leaderSkill = captainSkillText(leader);
    const Record& guest = user->selectedGuestData;
    const Record guestLeader = master->getCharaData(intOf(guest, "LEADER_CHARA_ID"));
    guestSkillText = captainSkillText(guestLeader);

    // The totals depend on the song's attribute and bonus and on two captain skills, the leader's
    // and the guest leader's, so they differ between songs for the same team.
    const Record totals = user->getPartyInfo(
        positionCards, musicType, musicUp, intOf(leader, "CAPTAIN_SKILL_ID"), intOf(leader, "CAPTAIN_SKILL_SUB_ID"),
        intOf(guestLeader, "CAPTAIN_SKILL_ID"), intOf(guestLeader, "CAPTAIN_SKILL_SUB_ID"), guest);
    const int vocal = intOf(totals, "TOTAL_VOCAL");
    const int perform = intOf(totals, "TOTAL_PERFORM");
    const int visual = intOf(totals, "TOTAL_VISUAL");

    addLabel(frame, Manager::getCommonLbl2(28), std::to_string(partyId) + " " + textOf(team, "PARTY_NAME"), "333333",
             TextHAlignment::LEFT, Size(500, 30), Vec2(24, 225), 2);
    addLabel(frame, Manager::getCommonLbl(16), leaderSkill, "333333", TextHAlignment::LEFT, Size(600, 30),
             Vec2(164, 19), 2);
    // The overall figure adds vocal, perform and visual. Life is not part of it and has its own
    // label next.
    addLabel(frame, Manager::getCommonLbl(16), std::to_string(vocal + perform + visual), "333333",
             TextHAlignment::RIGHT, Size(200, 30), Vec2(510, 217), 1);
    addLabel(frame, Manager::getCommonLbl(16), std::to_string(intOf(totals, "TOTAL_LIFE")), "333333",
             TextHAlignment::RIGHT, Size(200, 30), Vec2(720, 217), 1);

    // The overlay has the frame's size and origin, so the three stat labels can use frame
    // coordinates. The members are added later at the same z order and therefore draw above it.
    engine::Node* overlay = engine::Node::create();
    overlay->setContentSize(frame->getContentSize());
    overlay->setAnchorPoint(Vec2(0, 0));
    overlay->setPosition(0, 0);
    // Cascading has to be switched on at each level; otherwise the fade would stop at this node
    // and leave the stat labels visible.
    overlay->setCascadeOpacityEnabled(true);
    frame->addChild(overlay, 1);
    engine::Sprite* copy = addPicture(overlay, "image/live/frame_confirm2.png", Vec2(0, 0), 2);
    copy->setAnchorPoint(Vec2(0, 0));
    struct Stat {
        int total;
        const char* base;
        float x;
    };
    // The bracket shows what bonuses add to the base value: a total of 12000 over a base of 10000
    // reads "12000 (+2000)".
    for (const Stat& stat : {Stat{vocal, "TOTAL_VOCAL_BASE", 150}, Stat{perform, "TOTAL_PERFORM_BASE", 450},
                             Stat{visual, "TOTAL_VISUAL_BASE", 750}}) {
        const std::string text =
            std::to_string(stat.total) + " (+" + std::to_string(stat.total - intOf(totals, stat.base)) + ")";
        addLabel(overlay, Manager::getCommonLbl(16), text, "333333", TextHAlignment::LEFT, Size(200, 30),
                 Vec2(stat.x, 57), 2);
    }

    for (int slot = 1; slot <= kMembers; ++slot) addMember(frame, slot, members[size_t(slot - 1)]);
    addPicture(frame, "image/live/icon_leader.png", Vec2(472, 200), 1);
}

// Places one card button with its rarity, level and marks. The slot counts from 1, while the tag
// and the position table use slot - 1, so tags run from 0 to 6.
void NodeGameLiveUnitSelect::addMember(engine::Node* frame, int slot, const Record& card) {
    DataUser* user = DataUser::getInstance();
    const int masterId = intOf(card, "CHARA_ID");
    const Record master = DataMaster::getInstance()->getCharaData(masterId);
    const int type = intOf(master, "TYPE");
    NodeCommonCharaButton* button = NodeCommonCharaButton::createWithParent(ownerBase, this, master, card, 100);
    if (!button) return;
    button->setTag(slot - 1);
    button->setPosition(kSlotX[slot - 1], kSlotY);
    frame->addChild(button, 1);

    addPicture(button, widgetpictures::rarityIcon(intOf(master, "RARE"), intOf(card, "STATUS")), Vec2(-35, 35), 2);
    engine::Label* level = addLabel(button, Manager::getCommonLbl2(16), levelText(intOf(card, "LEVEL")),
                                    levelColour(type), TextHAlignment::LEFT, Size(200, 30), Vec2(-48, -56), 1);
    level->enableOutline(white(), 3);
    // A song of type 0 favours every card; otherwise only cards of the song's own attribute get
    // the mark.
    if (musicType == 0 || musicType == type) addPicture(button, attributeUpMark(type), Vec2(40, 34), 2);
    if (!user->isTutorialEnd) return;
    int k = 0;
    const int girl = intOf(master, "NO");
    for (const Record& event : openRankingEvents) {
        const RecordValue& pickups = records::cell(event, "PICKUP");
        if (pickups.getType() != RecordValue::Type::VECTOR) continue;
        for (const RecordValue& pickup : pickups.asValueVector()) {
            // Events name the character, not the single card: the card's NO is compared with
            // GIRL_ID, so different cards with the same NO are marked alike.
            if (pickup.getType() != RecordValue::Type::MAP || intOf(pickup.asValueMap(), "GIRL_ID") != girl) continue;
            const std::string path = Manager::getPathServerImage("image/event/ranking/" + textOf(event, "ICON"));
            // The counter k runs across all events, so marks fan out instead of covering each
            // other: the first sits at (30, -24), the second at (40, -29), the third at (50, -34).
            engine::Sprite* mark = addPicture(button, path, Vec2(30 + 10 * k, -24 - 5 * k), 2);
            mark->setScale(0.5f);
            ++k;
        }
    }
}

void NodeGameLiveUnitSelect::onLeft(engine::Ref* sender) {
    if (isAnimating) return;
    Manager::playSE("se_swipe", true);
    btnEffect(dynamic_cast<engine::Node*>(sender));
    DataUser* user = DataUser::getInstance();
    // Stepping left from team 1 wraps to team 5. The number is stored before the page is rebuilt
    // because setUpParty reads it from there.
    user->selectedPartyId = user->selectedPartyId - 1 < 1 ? kTeams : user->selectedPartyId - 1;
    changeParty();
}

void NodeGameLiveUnitSelect::onRight(engine::Ref* sender) {
    if (isAnimating) return;
    Manager::playSE("se_swipe", true);
    btnEffect(dynamic_cast<engine::Node*>(sender));
    DataUser* user = DataUser::getInstance();
    // The mirror of onLeft: team 4 leads to 5, and team 5 back to 1.
    user->selectedPartyId = user->selectedPartyId + 1 > kTeams ? 1 : user->selectedPartyId + 1;
    changeParty();
}

// Swaps the page in three steps: fade out, rebuild, fade in. The lock is taken only once a page is
// known to exist, because otherwise no callback would run to release it.
void NodeGameLiveUnitSelect::changeParty() {
    engine::Node* page = partyLayer ? partyLayer->getChildByTag(kPageTag) : nullptr;
    if (!page) return;
    isAnimating = true;
    page->runAction(engine::Sequence::create(engine::FadeOut::create(0.1f), engine::CallFunc::create([this] {
                                                 // setUpParty removes the very page whose action is
                                                 // running this callback. The fade-in therefore
                                                 // cannot be a further step of the same sequence and
                                                 // is started on the new page.
                                                 engine::RefPtr<NodeGameLiveUnitSelect> keep(this);
                                                 setUpParty();
                                                 engine::Node* fresh = partyLayer->getChildByTag(kPageTag);
                                                 // With no new page there is no fade-in to end the
                                                 // lock, so it is released here. Otherwise paging,
                                                 // going back and starting would stay blocked.
                                                 if (!fresh) {
                                                     isAnimating = false;
                                                     return;
                                                 }
                                                 // The new page starts invisible; at full opacity it
                                                 // would flash before the fade-in begins.
                                                 fresh->setOpacity(0);
                                                 fresh->runAction(engine::Sequence::create(
                                                     engine::FadeIn::create(0.1f),
                                                     engine::CallFunc::create([this] { isAnimating = false; })));
                                             })));
}

void NodeGameLiveUnitSelect::gotoGuestSelect(engine::Ref* sender) {
    if (!DataUser::getInstance()->isTutorialEnd || isAnimating) return;
    // The lock is not released in this method, so a tap on an arrow or a second tap on back is
    // ignored while the nodes leave.
    isAnimating = true;
    Manager::playSE("se_btn_negative", true);
    btnEffect(dynamic_cast<engine::Node*>(sender));
    hideNodes("backToGuestSelect");
}

// ===================================================================================== autoplay and boost

void NodeGameLiveUnitSelect::onChangeAutoplay(engine::Ref* sender) {
    btnEffect(dynamic_cast<engine::Node*>(sender));
    const int value = AppData::getInt("AUTOPLAY_SWITCH");
    engine::Node* menu = getChildByTag(kAutoplayMenuTag);
    auto* button = menu ? dynamic_cast<engine::MenuItemImage*>(menu->getChildByTag(kAutoplayButtonTag)) : nullptr;
    // Any stored value other than 0 counts as on and is switched to 0. The setting in AppData is
    // what gotoLive reads later, so picture and value change together.
    if (value != 0) {
        Manager::playSE("se_btn_negative", true);
        setButtonPicture(button, "image/live/btn_auto_off.png");
        AppData::setInt("AUTOPLAY_SWITCH", 0);
    } else {
        Manager::playSE("se_auto_on", true);
        setButtonPicture(button, "image/live/btn_auto_on.png");
        AppData::setInt("AUTOPLAY_SWITCH", 1);
    }
}

int NodeGameLiveUnitSelect::boostItemCount(int itemId) const { return intOf(boostItemCounts, std::to_string(itemId)); }

void NodeGameLiveUnitSelect::showUseCheerBoostItem() {
    if (!ownerBase) return;
    // Clears a popup left from an earlier press. onBoostItem looks the popup up by this tag and
    // must not find an old one.
    ownerBase->removeOverlay(kBoostPopupTag);
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    engine::LayerColor* dim = ownerBase->addDimmedLayer(kBoostPopupTag, 170);
    engine::Layer* content = ownerBase->addInnerLayer(dim);
    // The popup belongs to the owner's tree, not to this panel. The button callbacks each hold
    // this reference, so the panel stays alive as long as one of them can still fire.
    engine::RefPtr<NodeGameLiveUnitSelect> panel(this);

    engine::Sprite* frame = addPicture(content, "image/system/popup_4.png", Vec2(w / 2, h / 2 + 60), 0);
    const Size fs = frame->getContentSize();
    engine::Label* title = addLabel(frame, Manager::getCommonLbl2(20), "スターPt.ブースト", "ffffff",
                                    TextHAlignment::CENTER, Size(fs.width - 100, 30), Vec2(50, fs.height - 52), 1);
    title->enableOutline(Manager::hexToColor("ff5a98", 255), 2);
    engine::Label* body = addLabel(frame, Manager::getCommonLbl(18),
                                   "スターPt.をブーストを1つ使用して、獲得スターPt.をアップさせますか？", "333333",
                                   TextHAlignment::LEFT, Size(fs.width - 64, 60), Vec2(32, fs.height - 130), 1);
    body->setLineHeight(28);
    engine::Label* note =
        addLabel(frame, Manager::getCommonLbl(18), "※LIVEに失敗して途中で諦めますと、スターPt.ブーストは失われます。",
                 "ff5a98", TextHAlignment::LEFT, Size(fs.width - 64, 60), Vec2(32, fs.height - 200), 1);
    note->setLineHeight(28);

    engine::MenuItemImage* close =
        addImageButton(frame, "image/another/btn_close.png", Vec2(0, 0), 2, 0, [panel](engine::Ref*) {
            Manager::playSE("se_btn_negative", true);
            if (panel->ownerBase) panel->ownerBase->removeOverlay(kBoostPopupTag);
        });
    const Size cs = close->getContentSize();
    // Placed after creation because the position depends on the button's own size: a button 60
    // wide puts its menu 15 in from the frame's right edge.
    close->getParent()->setPosition(fs.width - cs.width / 4, fs.height - cs.height / 4);

    // The popup opens with no boost chosen, and this button starts the live right away in that
    // state. onBoostItem changes its picture to match the choice.
    engine::MenuItemImage* start = addImageButton(content, "image/live/btn_start_boost0.png", Vec2(w / 2, 110), 2, 0,
                                                  [panel](engine::Ref*) { panel->gotoLiveStart(); });
    start->getParent()->setTag(kBoostStartMenuTag);

    const float xs[] = {w / 2 - 230, w / 2, w / 2 + 230};
    for (int i = 0; i < 3; ++i) {
        const int id = kBoostItems[i];
        engine::MenuItemImage* button =
            addImageButton(content, "image/live/btn_boost" + std::to_string(id) + ".png", Vec2(xs[i], 195), 2,
                           kBoostButtonTag, [panel, id](engine::Ref*) { panel->onBoostItem(id); });
        // The item id as menu tag lets onBoostItem go from an id to the button and its check mark.
        // Changing this nesting means changing checkOf too.
        button->getParent()->setTag(id);
        engine::Sprite* check = addPicture(button, "image/live/icon_boost_check.png", Vec2(106, 32), 0);
        check->setTag(kBoostCheckTag);
        // The mark is there from the start but transparent; choosing an item only changes its
        // opacity. This agrees with gotoLive, which has reset the chosen item to 0.
        check->setOpacity(0);
        engine::Label* count = addLabel(button, Manager::getCommonLbl(10), std::to_string(boostItemCount(id)), "333333",
                                        TextHAlignment::RIGHT, Size(120, 30), Vec2(62, 7), 0);
        count->setLineHeight(30);
    }
    ownerBase->popIn(content);
}

// Works like radio buttons that can also be switched off. Tapping 11 and then 12 leaves only 12
// chosen, and tapping 12 again returns to no boost. An item with no stock only plays the refusal
// sound.
void NodeGameLiveUnitSelect::onBoostItem(int itemId) {
    if (boostItemCount(itemId) <= 0) {
        Manager::playSE("se_btn_negative", true);
        return;
    }
    Manager::playSE("se_btn_positive", true);
    engine::Node* dim = ownerBase ? ownerBase->getChildByTag(kBoostPopupTag) : nullptr;
    // The buttons sit in the dimmed layer's first child. If the popup is gone the method ends
    // here, before the stored choice is touched.
    engine::Node* content = dim && !dim->getChildren().empty() ? dim->getChildren().front() : nullptr;
    if (!content) return;
    auto checkOf = [content](int id) -> engine::Node* {
        engine::Node* menu = content->getChildByTag(id);
        engine::Node* button = menu ? menu->getChildByTag(kBoostButtonTag) : nullptr;
        return button ? button->getChildByTag(kBoostCheckTag) : nullptr;
    };
    // All marks are cleared first, so both outcomes below start from the same state and at most
    // one mark is lit afterwards.
    for (int id : kBoostItems) {
        if (engine::Node* check = checkOf(id)) check->setOpacity(0);
    }
    engine::Node* startMenu = content->getChildByTag(kBoostStartMenuTag);
    auto* start = startMenu ? dynamic_cast<engine::MenuItemImage*>(
                                  startMenu->getChildren().empty() ? nullptr : startMenu->getChildren().front())
                            : nullptr;
    DataUser* user = DataUser::getInstance();
    if (user->selectedBoostItemId == itemId) {
        user->selectedBoostItemId = 0;
        setButtonPicture(start, "image/live/btn_start_boost0.png");
        return;
    }
    user->selectedBoostItemId = itemId;
    setButtonPicture(start, "image/live/btn_start_boost" + std::to_string(itemId) + ".png");
    if (engine::Node* check = checkOf(itemId)) check->setOpacity(255);
}

// ===================================================================================== start chain

void NodeGameLiveUnitSelect::gotoLive(engine::Ref*) {
    // A boost chosen for an earlier live must not carry over, for instance when the boost popup is
    // skipped because no item is left.
    DataUser::getInstance()->selectedBoostItemId = 0;
    // Asks only while autoplay is on and the confirmation setting is still 1. The popup receives
    // the same key for its checkbox.
    if (AppData::getInt("AUTOPLAY_SWITCH") == 1 && AppData::getInt("AUTOPLAY_SWITCH_CONFIRM") == 1) {
        Manager::playSE("se_btn_positive", true);
        if (ownerBase) {
            Record description;
            description["type"] = 4;
            description["name"] = "autoplayConfirm";
            description["bg"] = "image/live/popup_auto_confirm.png";
            description["check_off"] = "image/live/btn_checkbox_off.png";
            description["check_on"] = "image/live/btn_checkbox_on.png";
            description["key"] = "AUTOPLAY_SWITCH_CONFIRM";
            // Outside the tutorial declining names no follow-up method, so the player stays on the
            // page. In the tutorial declining switches autoplay off and carries on with the start.
            description["negativeSelector"] = DataUser::getInstance()->isTutorialEnd ? "" : "gotoLiveDoneOffAutoSwith";
            description["negativeBtnTitle"] = "";
            description["positiveSelector"] = "gotoLiveDone";
            description["positiveBtnTitle"] = "";
            ownerBase->showPopup(description);
        }
        isAnimating = false;
        return;
    }
    gotoLiveDone();
}

// Offers the boost popup only to players who own at least one: counts of 0, 2 and 0 add up to 2
// and open it, while three zeros go straight to gotoLiveStart.
void NodeGameLiveUnitSelect::gotoLiveDone() {
    int owned = 0;
    for (int id : kBoostItems) owned += boostItemCount(id);
    if (owned < 1) {
        gotoLiveStart();
    } else {
        showUseCheerBoostItem();
    }
}

// Follow-up for declining autoplay in the tutorial. It joins the chain behind the confirmation, so
// the player is not asked twice.
void NodeGameLiveUnitSelect::gotoLiveDoneOffAutoSwith() {
    AppData::setInt("AUTOPLAY_SWITCH", 0);
    gotoLiveDone();
}

// Reads the selected team afresh, because paging may have changed it since the page was opened.
// One slot with id 0 is enough to refuse the team.
bool NodeGameLiveUnitSelect::teamIsFull() const {
    const Record team = DataUser::getInstance()->userParty_get(DataUser::getInstance()->selectedPartyId);
    for (int slot = 1; slot <= kMembers; ++slot) {
        if (intOf(team, slotColumn(slot)) == 0) return false;
    }
    return true;
}

void NodeGameLiveUnitSelect::countFriendLists() {
    DataUser* user = DataUser::getInstance();
    DataServer* server = DataServer::getInstance();
    // The guest list is reused for a limited number of starts. With a limit of 3, three starts
    // raise the count from 0 to 3, and the fourth clears the list and returns to 0. The tutorial
    // clears it on each start.
    if (user->isTutorialEnd && user->guestListUseCount < user->serverFriendGetTime) {
        user->guestListUseCount += 1;
    } else {
        user->guestListUseCount = 0;
        server->clearGuestList();
    }
    // The best friend list follows the same scheme with its own counter and limit, so the two
    // lists may be cleared at different starts.
    if (user->isTutorialEnd && user->bestFriendListUseCount < user->serverBestFriendGetTime) {
        user->bestFriendListUseCount += 1;
    } else {
        user->bestFriendListUseCount = 0;
        server->clearMultiSearchResult();
    }
}

void NodeGameLiveUnitSelect::gotoLiveStart() {
    // Both the popup's start button and gotoLiveDone lead here. The lock lets a quick second tap
    // fall through without starting the live twice.
    if (isAnimating) return;
    isAnimating = true;
    // The owner may remove the panel while handling the final event, so this reference holds the
    // object until the method has finished.
    engine::RefPtr<NodeGameLiveUnitSelect> keep(this);
    if (startButton) {
        btnEffect(startButton);
        startButton->setEnabled(false);
        startButton->setVisible(false);
    }
    Manager::playSE("se_btn_positive", true);

    // Back to idle with the start button shown: the player may page, go back or press again.
    auto stayOnThePanel = [this] {
        if (startButton) {
            startButton->setEnabled(true);
            startButton->setVisible(true);
        }
        isAnimating = false;
    };
    // This check comes before the play flag, the analytics call and the list counters, so an
    // incomplete team changes none of them. The player gets a message and the page becomes usable
    // again.
    if (!teamIsFull()) {
        if (ownerBase) {
            Record description;
            description["type"] = 0;
            description["title"] = "メンバー不足";
            description["message"] = "メンバーがかけているチームは\nライブに参加できません。";
            description["positiveSelector"] = "";
            ownerBase->showPopup(description);
        }
        stayOnThePanel();
        return;
    }
    DataUser* user = DataUser::getInstance();
    // The play counters are stored with the live's cost when its song starts: a live that is
    // refused before (its chart, its cost not stored) counts nothing.
    user->isPlayCountPending = true;
    // The label joins song and difficulty: song 101 at difficulty 3 becomes "music101_3".
    const std::string label =
        "music" + std::to_string(user->selectedMusicId) + "_" + std::to_string(user->selectedDifficulty);
    NativeLauncher::nativeLaunch("onGA", "wuq", "playLive", label.c_str(), 1, 1, 0);
    countFriendLists();
    user->isCheckPlay = false;
    // On this path the lock stays set and the start button hidden, so the panel cannot send the
    // event a second time while the owner takes over.
    if (ownerBase) ownerBase->eventFromView("gotoLive", nullptr);
}
