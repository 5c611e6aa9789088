// The scene table: every scene class of the game by name, and the screen panels that the
// framework opens by name. This is the one file that includes every screen; each scene's own
// work replaces its stand-in line here.
#include "app/SceneRegistry.h"
#include "scenes/coop/GameCoopEventTopScene.h"
#include "scenes/event/GameScoreEventTopScene.h"
#include "scenes/event/GameTeamScoreEventTopScene.h"
#include "scenes/event/GameExchangeEventTopScene.h"
#include "scenes/exchange/GameExchangeScene.h"
#include "scenes/friend/GameFriendTopScene.h"
#include "scenes/friend/NodeGameProfile.h"
#include "scenes/gacha/GameGachaAnimationScene.h"
#include "scenes/gacha/GameGachaResultScene.h"
#include "scenes/gacha/GameGachaTopScene.h"
#include "scenes/gacha/WebInfoPopup.h"
#include "scenes/lesson/GameLessonTopScene.h"
#include "scenes/live/GameLiveScene.h"
#include "scenes/liveresult/GameLiveResultScene.h"
#include "scenes/login/LoginScene.h"
#include "scenes/loginevent/LoginEventScene.h"
#include "scenes/menu/GameMenuTopScene.h"
#include "scenes/liveselect/GameLiveSelectScene.h"
#include "scenes/liveselect/NodeGameLiveGuestSelect.h"
#include "scenes/liveselect/NodeGameLiveUnitSelect.h"
#include "scenes/mission/GameMissionTopScene.h"
#include "scenes/mission/GamePanelMissionTopScene.h"
#include "scenes/present/GamePresentListScene.h"
#include "scenes/ranking/GameRankingEventScene.h"
#include "scenes/ranking/GameRankingScene.h"
#include "scenes/ranking/NodeGameNormalRankingList.h"
#include "scenes/ranking/NodeRankingEventResult.h"
#include "scenes/ranking/NodeRankingEventRewardList.h"
#include "scenes/ranking/NodeRankingInfo.h"
#include "scenes/ranking/NodeRankingVote.h"
#include "scenes/resource/ResourceManageScene.h"
#include "scenes/shop/GameShopTopScene.h"
#include "scenes/shop/NodeCommonPurchase.h"
#include "scenes/shop/NodeGameShopCampaign.h"
#include "scenes/splash/SplashScene.h"
#include "scenes/title/TitleScene.h"
#include "scenes/top/Top.h"
#include "scenes/tutorial/TutorialScene.h"

namespace {

SceneRegistry::Factory standIn(const char* name) {
    std::string sceneName = name;
    return [sceneName]() { return SceneRegistry::createStandIn(sceneName); };
}

}  // namespace

const SceneRegistry::Table& SceneRegistry::sceneTable() {
    static const Table scenes = {
        {"SplashScene", &SplashScene::createScene},
        {"TitleScene", &TitleScene::createScene},
        {"LoginScene", &LoginScene::createScene},
        {"TutorialScene", &TutorialScene::createScene},
        {"LoginEventScene", &LoginEventScene::createScene},
        {"ResourceManageScene", &ResourceManageScene::createScene},
        {"Top", &Top::createScene},
        {"GameRankingEventScene", &GameRankingEventScene::createScene},
        {"GameExchangeScene", &GameExchangeScene::createScene},
        {"GameLiveSelectScene", &GameLiveSelectScene::createScene},
        {"GameLiveScene", &GameLiveScene::createScene},
        {"GameLiveResultScene", &GameLiveResultScene::createScene},
        {"GameGachaTopScene", &GameGachaTopScene::createScene},
        {"GameGachaAnimationScene", &GameGachaAnimationScene::createScene},
        {"GameGachaResultScene", &GameGachaResultScene::createScene},
        {"GameLessonTopScene", &GameLessonTopScene::createScene},
        {"GamePresentListScene", &GamePresentListScene::createScene},
        {"GameFriendTopScene", &GameFriendTopScene::createScene},
        {"GameMenuTopScene", &GameMenuTopScene::createScene},
        {"GameMissionTopScene", &GameMissionTopScene::createScene},
        {"GamePanelMissionTopScene", &GamePanelMissionTopScene::createScene},
        {"GameScoreEventTopScene", &GameScoreEventTopScene::createScene},
        {"GameExchangeEventTopScene", &GameExchangeEventTopScene::createScene},
        {"GameTeamScoreEventTopScene", &GameTeamScoreEventTopScene::createScene},
        {"GameCoopEventTopScene", &GameCoopEventTopScene::createScene},
        // No scene id opens the shop screen; tests and the runner's "openscene" do.
        {"GameShopTopScene", &GameShopTopScene::createScene},
        // No scene id opens the weekly and monthly rankings either.
        {"GameRankingScene", &GameRankingScene::createScene},
    };
    return scenes;
}

const SceneRegistry::PanelTable& SceneRegistry::panelTable() {
    static const PanelTable panels = {
        // The news of the card exchange (its "onShowExchangeInfo").
        {"NodeGameExchangeInfo",
         [](Base* owner, const Record&) -> engine::Node* { return NodeGameExchangeInfo::createWithParent(owner); }},
        // Another player's profile page (Base::showProfilePopup).
        {"NodeGameProfile",
         [](Base* owner, const Record& data) -> engine::Node* { return NodeGameProfile::createWithParent(owner, data); }},
        // The steps and overlays of the live select after its song select.
        {"NodeGameLiveGuestSelect",
         [](Base* owner, const Record&) -> engine::Node* { return NodeGameLiveGuestSelect::createWithParent(owner); }},
        {"NodeGameLiveUnitSelect",
         [](Base* owner, const Record&) -> engine::Node* { return NodeGameLiveUnitSelect::createWithParent(owner); }},
        {"NodeGameNormalRankingList",
         [](Base* owner, const Record&) -> engine::Node* { return NodeGameNormalRankingList::createWithParent(owner); }},
        {"NodeRankingEventResult",
         [](Base* owner, const Record&) -> engine::Node* {
             return NodeRankingEventResult::createWithParent(owner, nullptr);
         }},
        {"NodeRankingEventRewardList",
         [](Base* owner, const Record&) -> engine::Node* { return NodeRankingEventRewardList::createWithParent(owner); }},
        // The pack panel of the record's "campaignId".
        {"NodeGameShopCampaign",
         [](Base* owner, const Record& data) -> engine::Node* {
             return NodeGameShopCampaign::createWithParent(owner, records::intOf(data, "campaignId"));
         }},
        // The diamond shop (Base::showPurchasePopup) and the hidden purchase panels of the shop
        // pages.
        {"NodeCommonPurchase",
         [](Base* owner, const Record&) -> engine::Node* { return NodeCommonPurchase::createWithParent(owner); }},
        // The monthly reward page of the record's "kind" (Base::showBonusPopup).
        {"NodeRankingInfo",
         [](Base* owner, const Record& data) -> engine::Node* {
             return NodeRankingInfo::createWithParent(owner, records::intOf(data, "kind"));
         }},
        // The player's cheer history (Base::showRankingVotePopup).
        {"NodeRankingVote",
         [](Base* owner, const Record&) -> engine::Node* { return NodeRankingVote::createWithParent(owner); }},
    };
    return panels;
}
