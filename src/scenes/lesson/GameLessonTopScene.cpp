/*
 * Runs the lesson and team menu as a small state machine driven by event names. A panel reports
 * what the player did through eventFromView, actionOf finds the matching function, and that
 * function swaps panels. Forward events hide or cover the current panel and add the next; back
 * events remove it and slide the earlier one in. Choices travel between panels through shared
 * DataUser fields, such as lessonListMode and lessonPartnerIds, which are set before the next
 * panel is made. The view number decides how a finished party request is handled.
 */
#include "scenes/lesson/GameLessonTopScene.h"

#include <unordered_map>

#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "data/user/DataUser.h"
#include "net/DataServer.h"
#include "platform/Action.h"
#include "platform/Director.h"
#include "platform/EventDispatcher.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "scenes/lesson/NodeGameLessonAnimation.h"
#include "scenes/lesson/NodeGameLessonCharaList.h"
#include "scenes/lesson/NodeGameLessonEvolveList.h"
#include "scenes/lesson/NodeGameLessonLessonBase.h"
#include "scenes/lesson/NodeGameLessonMemberList.h"
#include "scenes/lesson/NodeGameLessonPartyPosChange.h"
#include "scenes/lesson/NodeGameLessonPartyTop.h"
#include "scenes/lesson/NodeGameLessonTop.h"
#include "scenes/lesson/NodeGameLessonUseItem.h"
#include "scenes/ranking/NodeRankingSearch.h"
#include "widgets/NodeCommonCharaButton.h"

using namespace engine;
using records::intOf;

namespace {
constexpr float kLeaderX = 270.0f;
constexpr float kLeaderY = 280.0f;
}  // namespace

engine::Scene* GameLessonTopScene::createScene() { return SceneRegistry::wrap(create()); }

GameLessonTopScene* GameLessonTopScene::create() { return createWithInit<GameLessonTopScene>(); }

GameLessonTopScene::~GameLessonTopScene() {
    // The listeners of this layer itself; its children's go with them.
    getEventDispatcher()->removeEventListenersForTarget(this, false);
}

bool GameLessonTopScene::init() {
    if (!Base::init()) return false;
    setName("GameLessonTopScene");
    return true;
}

void GameLessonTopScene::onEnter() {
    Base::onEnter();
    view = 0;
    DataUser::getInstance()->setJoinUserCharaData();
    setUpUi();
    // Its completion is not routed.
    DataServer::getInstance()->postPurchaseSummary();
}

void GameLessonTopScene::setUpUi() {
    if (Sprite* background = Sprite::create(Manager::getPathServerImage("image/bg/bg9.png"))) {
        background->setAnchorPoint(Vec2::ZERO);
        addChild(background, 0);
    }
    setLeaderChara();
    menu = addPanel(NodeGameLessonTop::createWithParent(this));
    // The menu must exist before this, since a sub-mode of 1 is carried out by the menu panel
    // itself through the event.
    if (DataUser::getInstance()->sceneSubMode == 1 && menu) menu->eventFromView("gotoForceTeam", nullptr);
    showCommonHeader();
}

void GameLessonTopScene::setLeaderChara() {
    DataUser* user = DataUser::getInstance();
    const RecordList teams = user->userParty_get();
    for (size_t i = 0; i < teams.size(); ++i) {
        if (intOf(teams[i], "PRIORITY") != 1) continue;
        // selectedPartyId is the team's place in the list counted from 1: if the third team has
        // PRIORITY 1, i is 2 and the value becomes 3. With no such team the earlier selection
        // stays.
        user->selectedPartyId = static_cast<int>(i) + 1;
        break;
    }
    // CHARA_ID_1 names an owned card, which userChara_get looks up; the CHARA_ID inside that card
    // is a separate value and picks the picture. An empty slot holds 0 and ends at the next test.
    const int leaderId = intOf(user->userParty_get(user->selectedPartyId), "CHARA_ID_1");
    if (leaderId <= 0) return;
    const Record card = user->userChara_get(leaderId);
    // A slot that names a card no longer owned shows no picture either.
    if (intOf(card, "ID") <= 0) return;
    if (leaderImage) leaderImage->removeFromParent();
    leaderImage = NodeCommonCharaButton::createCardWithShadow(intOf(card, "CHARA_ID"), intOf(card, "STATUS"));
    if (!leaderImage) return;
    leaderImage->setPosition(kLeaderX, kLeaderY);
    leaderImage->setScale(0.825f);
    addChild(leaderImage, 1);
}

void GameLessonTopScene::showLeaderCharaImg() {
    if (!leaderImage) return;
    // The picture starts one screen width left of its place, for example at 270 - 960 = -690 on a
    // width of 960, and slides in. Setting the start each time makes this work for a picture just
    // created in its final place too.
    leaderImage->setPosition(kLeaderX - visibleSize.width, kLeaderY);
    leaderImage->runAction(MoveTo::create(0.2f, Vec2(kLeaderX, kLeaderY)));
}

void GameLessonTopScene::hideLeaderCharaImg() {
    if (!leaderImage) return;
    leaderImage->runAction(MoveTo::create(0.2f, Vec2(kLeaderX - visibleSize.width, kLeaderY)));
}

void GameLessonTopScene::onCharaFavorite(bool favorite, int userCharaId) {
    // Lists can be held while hidden behind another, as charaList is while sozaiList is open, so
    // each one held is told.
    if (charaList) charaList->onCharaFavorite(favorite, userCharaId);
    if (sozaiList) sozaiList->onCharaFavorite(favorite, userCharaId);
    if (memberList) memberList->onCharaFavorite(favorite, userCharaId);
}

void GameLessonTopScene::showGirlSearchPopup() {
    if (getChildByTag(kGirlSearchTag)) return;
    setHomeBtnVisible(false);
    NodeRankingSearch::openOnOverlay(this, 3, NodeRankingSearch::kTabSolo);
}

void GameLessonTopScene::closeGirlSearchPopup() {
    setHomeBtnVisible(true);
    Node* layer = getChildByTag(kGirlSearchTag);
    if (!layer) return;
    // sozaiList is asked first because charaList is still held beneath it while partners are
    // chosen; testing charaList first would send the result to the hidden list.
    BaseNode* target = sozaiList ? static_cast<BaseNode*>(sozaiList)
                       : memberList ? static_cast<BaseNode*>(memberList)
                                    : static_cast<BaseNode*>(charaList);
    if (target) target->eventFromView("onSetSearchGirl", nullptr);
    layer->removeFromParent();
}

// ============================================================================ panels

template <class T>
T* GameLessonTopScene::addPanel(T* panel) {
    // A factory that fails gives null, which the callers store in their field; later actions test
    // the field and skip.
    if (!panel) return nullptr;
    panel->setAnchorPoint(Vec2::ZERO);
    panel->setPosition(Vec2::ZERO);
    addChild(panel, 1);
    return panel;
}

template <class T>
void GameLessonTopScene::removePanel(T*& panel) {
    if (!panel) return;
    T* gone = panel;
    // The caller's field is cleared before the node is detached, so code that runs during the
    // removal already sees no panel. The reference parameter is what lets the field itself be
    // cleared.
    panel = nullptr;
    gone->removeFromParent();
}

void GameLessonTopScene::showAndSlideIn(Node* panel) {
    auto* node = dynamic_cast<BaseNode*>(panel);
    if (!node) return;
    node->setVisible(true);
    node->showNodes("onEndShowNodes");
}

template <class T>
void GameLessonTopScene::backToMenu(T*& panel) {
    removePanel(panel);
    showAndSlideIn(menu);
    showLeaderCharaImg();
    setCommonHeaderVisible(true);
}

void GameLessonTopScene::openCardList(int mode, bool fromMenu) {
    // From the team panel fromMenu is false, because the menu and header were already hidden by
    // onParty.
    if (fromMenu && menu) menu->setVisible(false);
    // The mode is set before the list is made so that the new list can read it. A list already
    // held is kept as it is and only the stored mode changes.
    DataUser::getInstance()->lessonListMode = mode;
    if (!charaList) charaList = addPanel(NodeGameLessonCharaList::createWithParent(this));
    if (fromMenu) setCommonHeaderVisible(false);
    view = 3;
}

void GameLessonTopScene::emptyPartners() { DataUser::getInstance()->lessonPartnerIds.clear(); }

void GameLessonTopScene::openUseItem(int mode) {
    DataUser::getInstance()->lessonItemUseMode = mode;
    emptyPartners();
    if (charaList) charaList->setVisible(false);
    useItem = addPanel(NodeGameLessonUseItem::createWithParent(this));
    view = mode == 3 ? 10 : 11;
}

void GameLessonTopScene::onTeamReset() {
    DataUser* user = DataUser::getInstance();
    Record team = user->userParty_get(user->selectedPartyId);
    // A team that cannot be read is not written (a row without its ID would be a new team).
    if (team.empty()) return;
    // Zero marks an empty slot. The change is made on a local record, so userParty_update has to
    // store it before updateParty draws the team again.
    for (int slot = 1; slot <= 7; ++slot) team["CHARA_ID_" + std::to_string(slot)] = 0;
    user->userParty_update(team);
    if (partyTop) partyTop->updateParty();
}

void GameLessonTopScene::onMemberUp() { checkMemberUp(); }

void GameLessonTopScene::onPostPartyInfoComplete() {
    // The same completion serves two flows. After evolving, the list is refreshed and shown before
    // the animation is added; after a lesson the confirm panel starts its own animation. At other
    // views, such as 3 during a sale, nothing happens.
    if (view == 7) {
        if (charaList) charaList->updateList();
        removePanel(evolveList);
        showAndSlideIn(charaList);
        gotoLessonAnimation();
    } else if (view == 4) {
        if (lessonBase) lessonBase->gotoAnimation();
    }
}

void GameLessonTopScene::gotoLessonAnimation() {
    animation = addPanel(NodeGameLessonAnimation::createWithParent(this));
    // The home button stays hidden after endLessonAnimation removes the panel and comes back with
    // onCloseLessonResult.
    setHomeBtnVisible(false);
}

void GameLessonTopScene::cancelUseItem() {
    // Swaps the item panel for a new one with no partners chosen; lessonItemUseMode is left alone,
    // so the new panel is made under the mode already stored.
    removePanel(useItem);
    emptyPartners();
    if (charaList) charaList->setVisible(false);
    useItem = addPanel(NodeGameLessonUseItem::createWithParent(this));
    view = 10;
}

// ============================================================================ events

GameLessonTopScene::Action GameLessonTopScene::actionOf(const std::string& event) {
    using S = GameLessonTopScene;
    // Built once, on the first call. The lambdas capture nothing, which is what lets them convert
    // to plain function pointers, and they reach the scene through the parameter, so one table
    // serves different scene instances.
    static const std::unordered_map<std::string, Action> table = {
        {"closeGirlSearchPopup", [](S& s) { s.closeGirlSearchPopup(); }},
        {"showLeaderCharaImg", [](S& s) { s.showLeaderCharaImg(); }},
        {"hideLeaderCharaImg", [](S& s) { s.hideLeaderCharaImg(); }},
        {"onParty",
         [](S& s) {
             if (s.menu) s.menu->setVisible(false);
             s.partyTop = s.addPanel(NodeGameLessonPartyTop::createWithParent(&s));
             s.setCommonHeaderVisible(false);
             s.view = 1;
         }},
        {"backToTopFromParty",
         [](S& s) {
             s.removePanel(s.partyTop);
             // The team panel may have changed the leader, so the picture is rebuilt before the
             // slide in moves it.
             s.setLeaderChara();
             s.showAndSlideIn(s.menu);
             s.showLeaderCharaImg();
             s.setCommonHeaderVisible(true);
         }},
        {"onPosChange",
         [](S& s) {
             // The team panel is left visible beneath this one, so the matching back event only
             // has to remove it.
             s.posChange = s.addPanel(NodeGameLessonPartyPosChange::createWithParent(&s));
             s.view = 2;
         }},
        {"backToPartyTopFromPosChange", [](S& s) { s.removePanel(s.posChange); }},
        {"onCharaList", [](S& s) { s.openCardList(1, false); }},
        {"backToPartyTopFromCharaList",
         [](S& s) {
             s.removePanel(s.charaList);
             s.showAndSlideIn(s.partyTop);
         }},
        {"updateParty",
         [](S& s) {
             if (s.partyTop) s.partyTop->updateParty();
         }},
        {"onTeamReset", [](S& s) { s.onTeamReset(); }},
        {"onLesson", [](S& s) { s.openCardList(2, true); }},
        {"backToPartyTopFromLesson", [](S& s) { s.backToMenu(s.charaList); }},
        {"onLessonBaseSelected",
         [](S& s) {
             DataUser* user = DataUser::getInstance();
             if (s.charaList) s.charaList->setVisible(false);
             // Totals and partners of an earlier choice are cleared before the confirm panel is
             // made, or it would open with them still stored.
             user->lessonCoinCost = 0;
             user->lessonExpTotal = 0;
             user->lessonLuckTotal = 0;
             s.emptyPartners();
             s.lessonBase = s.addPanel(NodeGameLessonLessonBase::createWithParent(&s));
             s.view = 4;
         }},
        {"backToCharaListFromLessonBase",
         [](S& s) {
             s.removePanel(s.lessonBase);
             s.showAndSlideIn(s.charaList);
         }},
        {"onLessonSozaiSelect",
         [](S& s) {
             if (s.lessonBase) s.lessonBase->setVisible(false);
             DataUser::getInstance()->lessonListMode = 3;
             if (!s.sozaiList) s.sozaiList = s.addPanel(NodeGameLessonCharaList::createWithParent(&s));
             s.view = 5;
         }},
        {"backToLessonBaseFromSozaiSelect",
         [](S& s) {
             s.removePanel(s.sozaiList);
             s.showAndSlideIn(s.lessonBase);
             // view must go back to 4 here; left at 5, the party completion after the lesson would
             // match no branch and the animation would not start.
             s.view = 4;
         }},
        {"updateListByLessonSozaiSelect",
         [](S& s) {
             if (!s.lessonBase) return;
             s.lessonBase->updateSozaiInfo();
             s.lessonBase->setBaseCharaInfo();
         }},
        {"onLessonConfirmed",
         [](S& s) {
             if (s.lessonBase) s.lessonBase->doLesson();
         }},
        {"updateListByLesson",
         [](S& s) {
             if (s.charaList) s.charaList->updateList();
         }},
        {"onEvolve",
         [](S& s) {
             s.emptyPartners();
             s.openCardList(4, true);
         }},
        {"backToPartyTopFromEvolve", [](S& s) { s.backToMenu(s.charaList); }},
        {"onEvolveCharaSelected",
         [](S& s) {
             s.emptyPartners();
             if (s.charaList) s.charaList->setVisible(false);
             s.evolveList = s.addPanel(NodeGameLessonEvolveList::createWithParent(&s));
             s.view = 7;
         }},
        {"backToCharaListFromEvolve",
         [](S& s) {
             s.removePanel(s.evolveList);
             s.showAndSlideIn(s.charaList);
         }},
        {"onLessonOnSkilllevelItem",
         [](S& s) {
             s.emptyPartners();
             s.openCardList(7, true);
         }},
        {"onEvolveOnRareupItem",
         [](S& s) {
             s.emptyPartners();
             s.openCardList(8, true);
         }},
        {"onLessonBaseSelectedOnSkillupItem", [](S& s) { s.openUseItem(3); }},
        {"onEvolveCharaSelectedOnRareupItem", [](S& s) { s.openUseItem(8); }},
        {"backToCharaListFromUseItem",
         [](S& s) {
             s.removePanel(s.useItem);
             s.showAndSlideIn(s.charaList);
         }},
        {"cancelmUseItem", [](S& s) { s.cancelUseItem(); }},
        {"onUseItemFromLesson",
         [](S& s) {
             // This passes the event to the panel's own handler under the same name, not back to
             // this table.
             if (s.useItem) s.useItem->eventFromView("onUseItemFromLesson", nullptr);
         }},
        {"backToLessonBaseFromSozaiSelectOnSkillupItem", [](S&) { Manager::gotoScene(237); }},
        {"backToPartyTopFromEvolveOnRareupItem", [](S&) { Manager::gotoScene(237); }},
        {"onPostDeletedCharaComplete", [](S&) { DataServer::getInstance()->postPartyInfo(); }},
        {"onPostPartyInfoComplete", [](S& s) { s.onPostPartyInfoComplete(); }},
        {"gotoLessonAnimation", [](S& s) { s.gotoLessonAnimation(); }},
        {"gotoLessonAnimationFromUseItem",
         [](S& s) {
             // The item panel is renewed first and the animation added afterwards, so closing the
             // animation shows a panel with no partners chosen.
             s.cancelUseItem();
             s.gotoLessonAnimation();
         }},
        {"gotoLessonEvolveAnimationFromUseItem",
         [](S& s) {
             if (s.charaList) s.charaList->updateList();
             s.removePanel(s.useItem);
             s.showAndSlideIn(s.charaList);
             s.gotoLessonAnimation();
         }},
        {"endLessonAnimation", [](S& s) { s.removePanel(s.animation); }},
        {"onCloseLessonResult", [](S& s) { s.setHomeBtnVisible(true); }},
        {"onSale", [](S& s) { s.openCardList(5, true); }},
        {"onSaleConfirmed",
         [](S& s) {
             if (s.charaList) s.charaList->onSaleConfirmed();
         }},
        {"backToPartyTopFromSale", [](S& s) { s.backToMenu(s.charaList); }},
        {"onList",
         [](S& s) {
             if (s.menu) s.menu->setVisible(false);
             if (!s.memberList) s.memberList = s.addPanel(NodeGameLessonMemberList::createWithParent(&s));
             s.setCommonHeaderVisible(false);
             s.view = 9;
         }},
        {"backToPartyTopFromMemberList", [](S& s) { s.backToMenu(s.memberList); }},
        {"onMemberUp", [](S& s) { s.onMemberUp(); }},
        // The diamond-shortage pop-up's yes: the diamond shop over the scene.
        {"onJewel", [](S& s) { s.showPurchasePopup(); }},
        {"onMemberUped",
         [](S& s) {
             if (s.menu) s.menu->eventFromView("onMemberUped", nullptr);
         }},
        {"onHomeBtn",
         [](S&) {
             Manager::stopVOICE();
             Manager::stopMeterSE();
         }},
        {"onPostUserInfoComplete", [](S&) {}},
    };
    auto it = table.find(event);
    // An unknown name gives null, which eventFromView ignores, so a misspelt event name fails
    // silently. onPostUserInfoComplete has an empty action and ends the same way.
    return it == table.end() ? nullptr : it->second;
}

void GameLessonTopScene::eventFromView(const std::string& event, Ref*) {
    if (Action action = actionOf(event)) {
        // A panel may be taken away by what it asked for; the scene stays while it acts.
        RefPtr<GameLessonTopScene> keep(this);
        action(*this);
    }
}
