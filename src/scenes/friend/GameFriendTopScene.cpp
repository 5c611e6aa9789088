/*
 * Routes the friends screen. Button events, pop-up answers and server completions arrive as
 * strings in eventFromView, which opens, hides, re-creates or removes the child panels. Each panel
 * has one member pointer, null while that panel is closed; open and remove change the pointer
 * together with the child node. The first onEnter builds the background, leader card and home
 * panel and then asks for the friend summary, whose answer countSummary turns into the home
 * panel's labels. Panels do not open each other: they send an event here and may be removed while
 * it is handled.
 */
#include "scenes/friend/GameFriendTopScene.h"

#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "data/user/DataUser.h"
#include "net/DataServer.h"
#include "platform/Action.h"
#include "platform/Director.h"
#include "platform/EventDispatcher.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "scenes/friend/FriendCounts.h"
#include "scenes/friend/FriendRows.h"
#include "scenes/friend/NodeGameFriendInvite.h"
#include "scenes/friend/NodeGameFriendList.h"
#include "scenes/friend/NodeGameFriendSearch.h"
#include "scenes/friend/NodeGameFriendTop.h"
#include "scenes/friend/NodeGameRequestLists.h"
#include "widgets/NodeCommonCharaButton.h"

using engine::Vec2;
using records::intOf;
using records::textOf;

namespace {

// Resting point of the leader card. Hiding moves it left by one visible width at the same height:
// with a width of 1136, x goes from 270 to -866.
const Vec2 kLeaderPosition(270, 280);

}  // namespace

engine::Scene* GameFriendTopScene::createScene() { return SceneRegistry::wrap(create()); }

GameFriendTopScene* GameFriendTopScene::create() { return engine::createWithInit<GameFriendTopScene>(); }

GameFriendTopScene::~GameFriendTopScene() {
    if (engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher())
        dispatcher->removeEventListenersForTarget(this);
    // remove takes the pointer by reference, so each field is null again before its panel is
    // detached; a closed panel is skipped.
    remove(topNode);
    remove(listNode);
    remove(requestingNode);
    remove(requestedNode);
    remove(searchNode);
    remove(inviteNode);
}

bool GameFriendTopScene::init() {
    if (!Base::init()) return false;
    setName("GameFriendTopScene");
    return true;
}

void GameFriendTopScene::onEnter() {
    Base::onEnter();
    // onEnter can run again for the same scene object. Without this flag a second background and
    // leader card would be added and the summary requested again.
    if (entered_) return;
    entered_ = true;
    setUpUi();
    // Asked for after setUpUi, so the home panel is already there when countSummary writes the
    // numbers to it.
    DataServer::getInstance()->getServerFriendSummary();
}

void GameFriendTopScene::setUpUi() {
    if (engine::Sprite* background = engine::Sprite::create(Manager::getPathServerImage("image/bg/bg9.png"))) {
        background->setAnchorPoint(Vec2::ZERO);
        background->setPosition(Vec2::ZERO);
        addChild(background, 0);
    }
    DataUser* user = DataUser::getInstance();
    const int cardId = intOf(user->userParty_get(user->selectedPartyId), "CHARA_ID_1");
    // An id below 1 means the first place of the team holds no card. leaderCharaImg then stays
    // null, and the show and hide methods return at once.
    if (cardId >= 1) {
        const Record card = user->userChara_get(cardId);
        leaderCharaImg = NodeCommonCharaButton::createCardWithShadow(intOf(card, "CHARA_ID"), intOf(card, "STATUS"));
        if (leaderCharaImg) {
            leaderCharaImg->setPosition(kLeaderPosition);
            leaderCharaImg->setScale(0.825f);
            addChild(leaderCharaImg, 1);
        }
    }
    open(topNode);
    showCommonHeader();
}

// ===================================================================================== panels

template <class P>
P* GameFriendTopScene::open(P*& member) {
    // An open panel is returned as it is, so a repeated open event does not stack a second copy
    // over the first.
    if (member) return member;
    // The field is set before addChild, so an event that arrives while the panel enters already
    // finds it open.
    member = P::createWithParent(this);
    if (!member) return nullptr;
    member->setAnchorPoint(Vec2::ZERO);
    member->setPosition(Vec2::ZERO);
    addChild(member, 1);
    return member;
}

template <class P>
void GameFriendTopScene::remove(P*& member) {
    if (!member) return;
    // The field is cleared before the node is detached, because removeFromParent may drop the last
    // reference; code that runs meanwhile sees the panel as closed and not a dying pointer.
    P* panel = member;
    member = nullptr;
    panel->removeFromParent();
}

template <class P>
void GameFriendTopScene::backToTop(P*& member) {
    // Closes the given panel and slides the hidden home panel back in. The leader card is not
    // touched here: it returns through the separate event "showLeaderCharaImg".
    remove(member);
    if (topNode) {
        topNode->setVisible(true);
        topNode->showNodes("onEndShowNodes");
    }
    headerVisible(true);
}

template <class P>
void GameFriendTopScene::forward(P* member, const std::string& event) {
    // An answer for a closed or hidden panel is dropped, so a late pop-up answer cannot act on a
    // row the player no longer sees.
    if (member && member->isVisible()) member->eventFromView(event, nullptr);
}

template <class P>
void GameFriendTopScene::recreate(P*& member) {
    if (!member || !member->isVisible()) return;
    // The removal has to come first: open would return the existing panel and nothing would be
    // loaded again.
    remove(member);
    open(member);
}

void GameFriendTopScene::headerVisible(bool visible) {
    setCommonHeaderVisible(visible);
    setHomeBtnVisible(visible);
}

void GameFriendTopScene::notice(const char* title, const char* message) {
    showPopup(friendrows::notice(title, message));
}

void GameFriendTopScene::showLeaderCharaImg() {
    if (!leaderCharaImg) return;
    // Puts the card outside the left edge first, so it slides in from there even if it was already
    // at rest.
    leaderCharaImg->setPosition(kLeaderPosition.x - visibleSize.width, kLeaderPosition.y);
    leaderCharaImg->runAction(engine::MoveTo::create(0.2f, kLeaderPosition));
}

void GameFriendTopScene::hideLeaderCharaImg() {
    if (!leaderCharaImg) return;
    // Starts from the card's present place, so a second call on a hidden card moves it nowhere.
    // Several events below rely on that, since the home panel has often hidden the card already.
    leaderCharaImg->runAction(
        engine::MoveTo::create(0.2f, Vec2(kLeaderPosition.x - visibleSize.width, kLeaderPosition.y)));
}

void GameFriendTopScene::countSummary() {
    const std::string self = textOf(DataUser::getInstance()->userInfo_get(), "USER_ID");
    const friendcounts::Counts counts = friendcounts::count(DataServer::getInstance()->getFriendSummary(), self);
    // Runs before the test for the home panel, so the highest friend count is handled even when
    // there is no label to update.
    if (!friendcounts::raiseFriendMax(counts.friends)) showSaveFailedPopup();
    if (!topNode) return;
    topNode->setMenuLabel(0, counts.friends);
    topNode->setMenuLabel(1, counts.sent);
    topNode->setMenuLabel(2, counts.received);
    // Must follow the three setMenuLabel calls: they compare the counts with the stored ones and
    // set the flags that playSound reads.
    topNode->playSound();
}

// ===================================================================================== router

void GameFriendTopScene::eventFromView(const std::string& event, engine::Ref*) {
    // A handler may lead to this scene being released; the extra reference keeps it alive until
    // the last test below has run.
    engine::RefPtr<GameFriendTopScene> keep(this);
    DataServer* server = DataServer::getInstance();
    auto hideTop = [this] {
        if (topNode) topNode->setVisible(false);
    };
    auto label = [this](int menu, size_t count) {
        if (topNode) topNode->setMenuLabel(menu, static_cast<int>(count));
    };
    auto clearNew = [this](int menu) {
        if (topNode) topNode->clearNewLabel(menu);
    };

    // The tests are not chained, so every name is compared on every call and an unknown event
    // passes through without effect.
    if (event == "showLeaderCharaImg") showLeaderCharaImg();
    if (event == "hideLeaderCharaImg") hideLeaderCharaImg();
    if (event == "onList") {
        hideTop();
        open(listNode);
        headerVisible(false);
        clearNew(0);
    }
    if (event == "onGetFriendSummaryComplete") countSummary();
    if (event == "onGetFriendListComplete") {
        if (listNode) listNode->eventFromView(event, nullptr);
        // setMenuLabel may also set a voice flag here, but no voice starts: playSound is called
        // only from countSummary, so the flag waits for the next summary.
        label(0, server->getFriendList().size());
    }
    if (event == "backToTop") backToTop(listNode);
    if (event == "onFriendRemove") forward(listNode, event);
    if (event == "onFriendCancel") forward(requestingNode, event);
    if (event == "onFriendAccept") forward(requestedNode, event);
    if (event == "onFriendRefuse") forward(requestedNode, event);
    // The lower-case "p" belongs to the name and must match the sender exactly. After a removal
    // from the search panel listNode is normally null, so recreate does nothing and only the
    // notice appears.
    if (event == "onpostFriendRemoveComplete") {
        recreate(listNode);
        notice("フレンド解除", "フレンド登録を解除しました");
    }
    if (event == "onRequesting") {
        hideTop();
        open(requestingNode);
        headerVisible(false);
        hideLeaderCharaImg();
        clearNew(1);
    }
    if (event == "onGetServerRequestingFriendListComplete") {
        if (requestingNode) requestingNode->eventFromView(event, nullptr);
        label(1, server->getRequestingFriendList().size());
    }
    if (event == "backToTopFromRequestingFriendList") backToTop(requestingNode);
    if (event == "onPostFriendCancelComplete") {
        recreate(requestingNode);
        notice("フレンド申請", "フレンド申請を取り消しました");
    }
    if (event == "onRequested") {
        hideTop();
        open(requestedNode);
        headerVisible(false);
        hideLeaderCharaImg();
        clearNew(2);
    }
    if (event == "onGetServerRequestedFriendListComplete") {
        if (requestedNode) requestedNode->eventFromView(event, nullptr);
        label(2, server->getRequestedFriendList().size());
    }
    if (event == "backToTopFromRequestedFriendList") backToTop(requestedNode);
    if (event == "onPostFriendAcceptComplete") {
        recreate(requestedNode);
        notice("フレンド申請", "フレンド申請を承認しました");
    }
    if (event == "onPostFriendRefuseComplete") {
        recreate(requestedNode);
        notice("フレンド申請", "フレンド申請を拒否しました");
    }
    if (event == "onSearchServerFriendInfoComplete") {
        // The three list menus slide the home panel out before their event arrives. A search
        // answer comes without that slide, so it is started here. The name "onEndHideNodes" is not
        // one the home panel relays, so it opens nothing.
        if (topNode) topNode->hideNodes("onEndHideNodes");
        eventFromView("hideLeaderCharaImg", nullptr);
        hideTop();
        open(searchNode);
        headerVisible(false);
        hideLeaderCharaImg();
    }
    if (event == "backToTopFromSearchFriend") backToTop(searchNode);
    if (event == "onPostFriendRequestComplete") notice("フレンド申請", "フレンド申請が完了しました");
    if (event == "showInviteNode") {
        // The home panel stays visible under the pop-up; only the header and home button are
        // hidden. For that reason closing needs no backToTop, just the removal and the header.
        open(inviteNode);
        headerVisible(false);
    }
    if (event == "closeInviteNode") {
        remove(inviteNode);
        headerVisible(true);
    }
    if (event == "onBestFriendRemove") forward(listNode, event);
    if (event == "onBestFriendRegist") forward(listNode, event);
}
