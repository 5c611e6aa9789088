// Top: the screen built once per visit at the news step (setUpUi), its buttons with their
// badges, the coop button's caption, the rotating banners and the leader card.
#include <algorithm>
#include <cstdio>

#include "app/AppData.h"
#include "app/JumpLink.h"
#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "net/DataServer.h"
#include "platform/Action.h"
#include "platform/Clock.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Sprite.h"
#include "scenes/friend/FriendCounts.h"
#include "scenes/top/Top.h"
#include "widgets/NodeCommonCharaButton.h"
#include "widgets/WidgetPictures.h"

using engine::Vec2;
using records::intOf;
using records::textOf;

namespace {

// Counted in calls of bannerUpdate, one per frame: 300 make about five seconds at 60 frames a
// second, and longer when the frame rate drops.
constexpr int kBannerAdvanceFrames = 300;
// Far outside the 1136 x 640 design area, so a parked banner menu cannot be under a finger.
const Vec2 kParked(-1000, -1000);
const char* const kResultCaption = "[結果発表]気になる結果は!?";

// Where the parts stand (design resolution 1136 x 640).
const Vec2 kLivePosition(250, 420);
// The left block is a grid with columns at x 250 and 480 and rows 130 apart: 420, 290, 160. Moving
// one button alone breaks the alignment with its neighbours.
const Vec2 kRankingPosition(250, 290);
const Vec2 kCoopPosition(250, 160);
const Vec2 kGachaPosition(480, 420);
const Vec2 kLessonPosition(700, 420);
const Vec2 kPresentPosition(480, 290);
const Vec2 kExchangePosition(480, 160);
const Vec2 kColumnPosition(1060, 300);
const Vec2 kBannerPosition(860, 140);
const Vec2 kLeaderPosition(700, 250);

// Gives null for a null sender and for one that is not a Node; onTopBanner relies on this to
// reject such a tap.
engine::Node* nodeOf(engine::Ref* sender) { return dynamic_cast<engine::Node*>(sender); }

}  // namespace

// ===================================================================================== building

engine::MenuItem* Top::addButton(const std::string& picture, bool downloaded, const Vec2& position, int tag,
                                 void (Top::*handler)(engine::Ref*), bool fromLeft, int zOrder) {
    // The same picture serves as normal and pressed state, so the visible reaction to a tap comes
    // from btnEffect in pressButton. The name is taken from the short picture name and not from
    // this path, which keeps it the same for downloaded and bundled pictures.
    const std::string path = downloaded ? Manager::getPathServerImage(picture) : picture;
    auto* item = engine::MenuItemImage::create(path, path, [this, handler](engine::Ref* sender) { (this->*handler)(sender); });
    item->setName(widgetpictures::nameAfterPicture(picture));  // "btn_live": scripts tap it by name
    auto* menu = engine::Menu::create(item, nullptr);
    menu->setPosition(position);
    // The tag goes on the menu, not on the item: a lookup by one of the button tags finds the
    // Menu, while the returned item is what badges and captions are attached to.
    addChild(menu, zOrder, tag);
    fromLeft ? moveInLeft(menu) : moveInRight(menu);
    return item;
}

void Top::setUpUi() {
    layoutBuilt = true;

    engine::Sprite* background = widgetpictures::pictureOrEmpty(Manager::getPathServerImage("image/bg/bg_home.png"));
    background->setAnchorPoint(Vec2::ZERO);
    background->setPosition(Vec2::ZERO);
    addChild(background, 0, kBackgroundTag);

    addButton("image/home/btn_live.png", true, kLivePosition, kLiveButtonTag, &Top::gotoLive, true);
    addButton("image/home/btn_ranking.png", true, kRankingPosition, kRankingButtonTag, &Top::gotoRanking, true);
    // Stays null when no coop event is set (coopEventId below 1). Then addCoopCaption is not
    // called either, so neither the caption nor its countdown is created.
    engine::MenuItem* coopButton = nullptr;
    if (coopEventId >= 1)
        coopButton = addButton("image/home/btn_teamvs.png", true, kCoopPosition, kCoopButtonTag, &Top::gotoCoopEvent,
                               true, 3);
    addButton("image/home/btn_gacha.png", true, kGachaPosition, kGachaButtonTag, &Top::gotoGacha, true);
    addButton("image/home/btn_lesson.png", true, kLessonPosition, kLessonButtonTag, &Top::gotoLesson, false);
    addPresentBadge(
        addButton("image/home/btn_present.png", true, kPresentPosition, kPresentButtonTag, &Top::gotoPresent, true));
    addButton("image/home/btn_exchange_home.png", false, kExchangePosition, kExchangeButtonTag, &Top::gotoExchange,
              true);

    // The column: shop, friend, idol, menu.
    struct ColumnButton {
        const char* picture;
        void (Top::*handler)(engine::Ref*);
    };
    const ColumnButton column[] = {{"image/home/btn_shop.png", &Top::gotoShop},
                                   {"image/home/btn_friend.png", &Top::gotoFriend},
                                   {"image/home/btn_idol.png", &Top::gotoRankingSearch},
                                   {"image/home/btn_menu.png", &Top::gotoMenu}};
    std::vector<engine::MenuItem*> items;
    for (const ColumnButton& b : column) {
        // The handler is copied out of the row because the callback outlives the local column
        // array; capturing the row by reference would leave it dangling.
        auto handler = b.handler;
        auto* item = engine::MenuItemImage::create(b.picture, b.picture,
                                                   [this, handler](engine::Ref* sender) { (this->*handler)(sender); });
        // Taken before the push, so the tags run 1 to 4 from shop to menu.
        item->setTag(static_cast<int>(items.size()) + 1);
        items.push_back(item);
    }
    auto* columnMenu = engine::Menu::createWithArray(items);
    columnMenu->alignItemsVerticallyWithPadding(5);
    columnMenu->setPosition(kColumnPosition);
    addChild(columnMenu, 2, kColumnMenuTag);
    moveInRight(columnMenu);

    // Indexes follow the order of the column array: 1 is the friend button, 2 the idol button.
    // Reordering the rows above moves the badge and the mark to other buttons unless these two
    // lines change too.
    addFriendBadge(items[2]);
    addSaleMark(items[1]);
    if (coopButton) addCoopCaption(coopButton);
    addBanners();
    addLeaderCard();
    showCommonHeader();
}

void Top::addPresentBadge(engine::MenuItem* button) {
    const int waiting = static_cast<int>(DataUser::getInstance()->userPresent_get().size());
    Manager::addCountBadge(0, button, waiting, Vec2(78, 78));
}

void Top::addFriendBadge(engine::MenuItem* idolButton) {
    const std::string self = textOf(DataUser::getInstance()->userInfo_get(), "USER_ID");
    const friendcounts::Counts counts = friendcounts::count(DataServer::getInstance()->getFriendSummary(), self);
    // Each count is compared with its stored earlier value and clamped on its own, so a fall in
    // one does not hide a rise in the other. With 12 friends against a stored 10 and 1 request
    // received against a stored 3, the badge shows 2 + 0 = 2. The stored values are not updated
    // here, so drawing the badge does not use it up.
    const int badge = std::max(0, counts.friends - AppData::getInt("PAST_FRIEND_COUNT0")) +
                      std::max(0, counts.received - AppData::getInt("PAST_FRIEND_COUNT2"));
    if (badge > 0) Manager::addCountBadge(0, idolButton, badge, Vec2(24, 90));
    // The friend cap never stays below the friends the player has.
    if (!friendcounts::raiseFriendMax(counts.friends)) showSaveFailedPopup();
}

void Top::addSaleMark(engine::MenuItem* friendButton) {
    if (DataMaster::getInstance()->getCampaignBannersForShop().empty()) return;
    engine::Sprite* mark = widgetpictures::pictureOrEmpty("image/system/icon_sale.png");
    mark->setPosition(46, 90);
    friendButton->addChild(mark, 10, kSaleMarkTag);
    // One round lasts 5.4 seconds: wait 1, up 0.2, down 0.2, wait 4. The two moves must cancel out
    // (+30 and -30), or the mark would drift a little further with each repeat.
    mark->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(1.0f), engine::EaseOut::create(engine::MoveBy::create(0.2f, Vec2(0, 30)), 3.0f),
        engine::EaseIn::create(engine::MoveBy::create(0.2f, Vec2(0, -30)), 3.0f), engine::DelayTime::create(4.0f))));
}

void Top::addCoopCaption(engine::MenuItem* coopButton) {
    // The button pulses while there is something to act on: entry is open, or coopBattleEndTime
    // holds an end time. The value -1 means no battle is being timed.
    if (coopEntryOpen || coopBattleEndTime != -1) {
        coopButton->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::EaseInOut::create(engine::ScaleTo::create(0.7f, 1.05f), 2.0f),
            engine::EaseInOut::create(engine::ScaleTo::create(0.7f, 1.0f), 2.0f))));
    }
    coopLabel = Manager::getCommonLbl(16);
    coopLabel->setTextColor(engine::Color4B(255, 255, 255, 255));
    coopLabel->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    coopLabel->setDimensions(coopButton->getContentSize().width, 24);
    coopLabel->setPosition(0, 17);
    coopLabel->setString("");
    coopButton->addChild(coopLabel);

    // The caption has four cases, tested in this order: nothing open shows coopMessage at rest;
    // entry open without a battle shows it blinking; a battle already past its end shows the
    // result caption blinking; a running battle gets the blinking countdown.
    if (!coopEntryOpen && coopBattleEndTime == -1) {
        coopLabel->setString(coopMessage);
        return;
    }
    const float fade = 0.01f;
    const float gap = 0.1f;
    // Two quick blinks after 3.5 seconds of steady text. The sequence ends on a fade-in, so each
    // repeat starts with the text visible; a round takes 3.5 + 4 x 0.01 + 3 x 0.1 = 3.84 seconds.
    coopLabel->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(3.5f), engine::FadeOut::create(fade), engine::DelayTime::create(gap),
        engine::FadeIn::create(fade), engine::DelayTime::create(gap), engine::FadeOut::create(fade),
        engine::DelayTime::create(gap), engine::FadeIn::create(fade))));
    if (coopBattleEndTime == -1) {
        coopLabel->setString(coopMessage);
        return;
    }
    // Strictly later: the end second itself still counts as running, matching the test in
    // updateCoopCaption. Resetting the time to -1 records that the battle is over.
    if (engine::Clock::now() > coopBattleEndTime) {
        coopBattleEndTime = -1;
        coopLabel->setString(kResultCaption);
        return;
    }
    // The countdown: empty until its first update a second from now.
    auto* countdown = engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(1.0f), engine::CallFunc::create([this] { updateCoopCaption(); })));
    // The countdown runs on this node, not on the label, and updateCoopCaption stops it by this
    // tag on the same node. Starting it on the label would leave that stop without effect.
    countdown->setTag(kCoopCountdownActionTag);
    runAction(countdown);
}

void Top::updateCoopCaption() {
    // Called once a second by the countdown. With an end time of 1000, a call at 1000 still
    // formats 0 seconds left; the call at 1001 switches to the result caption and stops the
    // countdown, so that branch runs once.
    const time_t now = engine::Clock::now();
    if (now <= coopBattleEndTime) {
        const double left = std::max<double>(0, static_cast<double>(coopBattleEndTime - now));
        coopLabel->setString("[参加中]あと" + Manager::getShortTimeFormat(left, 2));
        return;
    }
    coopBattleEndTime = -1;
    coopLabel->setString(kResultCaption);
    stopActionByTag(kCoopCountdownActionTag);
}

void Top::addBanners() {
    if (topBanners.empty()) return;
    const char* framePicture = "image/home/frame_banner.png";
    engine::Sprite* frame = widgetpictures::pictureOrEmpty(framePicture);
    frame->setPosition(kBannerPosition);
    addChild(frame, 2, kBannerFrameTag);
    moveInRight(frame);
    const engine::Size size = frame->getContentSize();
    // In the frame's own coordinates, because the banner menus are children of the frame and slide
    // in with it. showBanner uses the same point later.
    bannerPosition = Vec2(size.width / 2, size.height / 2);

    bannerMenus.clear();
    // A menu is built for each banner up front and just the first is shown; changing banners later
    // only moves and hides menus. bannerMenus keeps the order of topBanners, so one index serves
    // both lists.
    for (size_t i = 0; i < topBanners.size(); ++i) {
        char name[64];
        // The text is at most 40 characters (25 before the number, 11 for the longest int, 4
        // after), so the 64-byte buffer does not cut it.
        std::snprintf(name, sizeof name, "image/home/img_topbanner_%d.png", intOf(topBanners[i], "ID"));
        const std::string path = Manager::getPathServerImage(name);
        auto* item = engine::MenuItemImage::create(path, path, [this](engine::Ref* sender) { onTopBanner(sender); });
        // The tag is the row's index in topBanners, which onTopBanner uses to find the link. The
        // list must therefore keep its order while these menus exist.
        item->setTag(static_cast<int>(i));
        auto* menu = engine::Menu::create(item, nullptr);
        menu->setPosition(i == 0 ? bannerPosition : kParked);
        menu->setVisible(i == 0);
        frame->addChild(menu, 1);
        bannerMenus.push_back(menu);
    }

    // The frame picture once more at the same place and z-order, added after the first so that it
    // draws above the banners. The arrows are its children, which keeps them on top and moving in
    // with it.
    engine::Sprite* upper = widgetpictures::pictureOrEmpty(framePicture);
    upper->setPosition(kBannerPosition);
    addChild(upper, 2, kBannerUpperFrameTag);
    moveInRight(upper);

    // A single banner gets neither arrows nor the timer. bannerUpdate is scheduled only past this
    // point, so it has at least two banners to step through.
    if (topBanners.size() < 2) return;
    auto arrow = [&](const char* picture, Vec2 at, void (Top::*handler)(engine::Ref*), int tag) {
        auto* item = engine::MenuItemImage::create(picture, picture,
                                                   [this, handler](engine::Ref* sender) { (this->*handler)(sender); });
        auto* menu = engine::Menu::create(item, nullptr);
        menu->setPosition(at);
        upper->addChild(menu, 1, tag);
    };
    arrow("image/home/btn_banner_left.png", Vec2(0, size.height / 2), &Top::onBannerLeft, kBannerLeftTag);
    arrow("image/home/btn_banner_right.png", Vec2(size.width, size.height / 2), &Top::onBannerRight, kBannerRightTag);
    schedule(&Top::bannerUpdate);
}

void Top::addLeaderCard() {
    DataUser* user = DataUser::getInstance();
    const RecordList parties = user->userParty_get();
    // No team, or a team whose first slot is empty (CHARA_ID_1 below 1), simply leaves the card
    // out.
    if (parties.empty()) return;
    // The first main team, else the first team.
    const Record* shown = &parties.front();
    for (const Record& party : parties)
        if (intOf(party, "PRIORITY") == 1) {
            shown = &party;
            break;
        }
    const int cardId = intOf(*shown, "CHARA_ID_1");
    if (cardId < 1) return;
    const Record card = user->userChara_get(cardId);
    const int charaId = intOf(card, "CHARA_ID");
    const bool evolved = intOf(card, "STATUS") != 0;
    const int tags[] = {kLeaderCardTag, kLeaderCardEvolvedTag};
    // Both pictures of the card are built, each under its own tag, and one is visible. An evolved
    // card (STATUS not 0) shows status 1 and hides status 0; otherwise the reverse, so the view
    // can be switched by visibility alone.
    for (int status = 0; status <= 1; ++status) {
        engine::Sprite* picture = NodeCommonCharaButton::createCardWithShadow(charaId, status);
        picture->setScale(0.77f);
        picture->setPosition(kLeaderPosition);
        picture->setVisible((status == 1) == evolved);
        addChild(picture, 1, tags[status]);
        moveInLeft(picture);
    }
}

// ===================================================================================== buttons

void Top::pressButton(engine::Ref* sender, const char* sound) {
    Manager::playSE(sound, true);
    btnEffect(nodeOf(sender));
}

// Gate for buttons that leave the screen. The first tap sets isBusy and gets true; later taps get
// false, without sound or effect. The flag is not cleared here, so a caller that then stays on
// this screen must clear it, as gotoRankingSearch does when its setting cannot be stored.
bool Top::pressSceneButton(engine::Ref* sender, const char* sound) {
    if (isBusy) return false;
    pressButton(sender, sound);
    isBusy = true;
    return true;
}

void Top::gotoLive(engine::Ref* sender) {
    if (pressSceneButton(sender, "se_btn_top_menu")) Manager::gotoScene(10);
}

void Top::gotoRanking(engine::Ref* sender) {
    if (pressSceneButton(sender, "se_btn_top_menu")) Manager::gotoScene(7);
}

void Top::gotoCoopEvent(engine::Ref* sender) {
    // Tested before anything else, so a tap that loses the race does not touch the event fields in
    // DataUser. As the flag is clear from here on, the result of pressSceneButton below needs no
    // check.
    if (isBusy) return;
    DataUser* user = DataUser::getInstance();
    user->coopEventResultPending = false;
    pressSceneButton(sender, "se_btn_top_menu");
    user->liveEventType = 4;
    user->liveEventDetailId = coopEventId;
    user->liveEventId = intOf(DataMaster::getInstance()->getEvent(4, coopEventId), "ID");
    user->coopEventRoomId = 0;  // the latest entry
    Manager::gotoScene(4000);
}

void Top::gotoGacha(engine::Ref* sender) {
    if (pressSceneButton(sender, "se_btn_top_menu")) Manager::gotoScene(50);
}

void Top::gotoLesson(engine::Ref* sender) {
    if (pressSceneButton(sender, "se_btn_top_menu")) Manager::gotoScene(60);
}

void Top::gotoPresent(engine::Ref* sender) {
    if (!pressSceneButton(sender, "se_btn_positive")) return;
    DataUser* user = DataUser::getInstance();
    // The list's mode and page are kept in DataUser between visits, so both are reset before the
    // scene opens.
    user->presentListMode = 0;
    user->presentListPage = 0;
    Manager::gotoScene(200);
}

void Top::gotoExchange(engine::Ref* sender) {
    if (pressSceneButton(sender, "se_btn_top_menu")) Manager::gotoScene(8);
}

void Top::gotoShop(engine::Ref* sender) {
    // A pop-up on this screen: neither tested nor blocked by the busy flag.
    pressButton(sender, "se_btn_positive");
    showPurchasePopup();
}

void Top::gotoFriend(engine::Ref* sender) {
    if (pressSceneButton(sender, "se_btn_positive")) Manager::gotoScene(210);
}

void Top::gotoRankingSearch(engine::Ref* sender) {
    if (!pressSceneButton(sender, "se_btn_positive")) return;
    // The ranking opens its picker by this flag: without it stored the button stays here.
    if (!settingsStoredOrShowSaveFailed(AppData::setBool("flgRankingShowSearch", true), "the ranking's picker flag")) {
        isBusy = false;
        return;
    }
    Manager::gotoScene(7);
}

void Top::gotoMenu(engine::Ref* sender) {
    if (pressSceneButton(sender, "se_btn_positive")) Manager::gotoScene(230);
}

// ===================================================================================== banners

void Top::bannerUpdate(float) {
    if (bannerTimer >= kBannerAdvanceFrames) return;
    // The count restarts after each advance and both arrow handlers also zero it, so a banner
    // chosen by hand gets its full 300 frames.
    if (++bannerTimer == kBannerAdvanceFrames) {
        bannerTimer = 0;
        onBannerRight(nullptr);
    }
}

void Top::onBannerLeft(engine::Ref* sender) {
    bannerTimer = 0;
    pressButton(sender, "se_swipe");
    const int count = static_cast<int>(bannerMenus.size());
    // Wraps at the front: with 3 banners, index 0 becomes 3 - 1 = 2, and index 2 becomes 1.
    // onBannerRight wraps at the other end, from 2 to 0.
    showBanner((bannerIndex == 0 ? count : bannerIndex) - 1);
}

void Top::onBannerRight(engine::Ref* sender) {
    bannerTimer = 0;
    if (sender) pressButton(sender, "se_swipe");  // the automatic advance is silent
    const int count = static_cast<int>(bannerMenus.size());
    showBanner(bannerIndex >= count - 1 ? 0 : bannerIndex + 1);
}

void Top::showBanner(int index) {
    bannerIndex = index;
    for (size_t i = 0; i < bannerMenus.size(); ++i) {
        const bool shown = static_cast<int>(i) == index;
        // Hidden menus are moved away as well as made invisible, so only the shown banner occupies
        // the frame.
        bannerMenus[i]->setPosition(shown ? bannerPosition : kParked);
        bannerMenus[i]->setVisible(shown);
    }
}

void Top::onTopBanner(engine::Ref* sender) {
    pressButton(sender, "se_btn_positive");
    engine::Node* node = nodeOf(sender);
    // A sender without a node gives -1, which the range check rejects together with a tag beyond
    // the list.
    const int index = node ? node->getTag() : -1;
    if (index < 0 || index >= static_cast<int>(topBanners.size())) return;
    const Record& row = topBanners[static_cast<size_t>(index)];
    // A web page opens outside the game: no scene switch, so the busy flag stays as it is.
    if (!jumplink::opensWeb(textOf(row, "URL"))) {
        if (isBusy) return;
        isBusy = true;
    }
    jumplink::follow(row);
}
