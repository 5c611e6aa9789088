// The scene table: every scene class of the game by name, and the screen panels that the
// framework opens by name. This is the one file that includes every screen; each scene's own
// work replaces its stand-in line here.
#include "app/SceneRegistry.h"
#include "scenes/friend/NodeGameProfile.h"
#include "scenes/lesson/GameLessonTopScene.h"
#include "scenes/live/GameLiveScene.h"
#include "scenes/ranking/NodeRankingInfo.h"
#include "scenes/ranking/NodeRankingVote.h"
#include "scenes/shop/NodeCommonPurchase.h"

namespace {

SceneRegistry::Factory standIn(const char* name) {
    std::string sceneName = name;
    return [sceneName]() { return SceneRegistry::createStandIn(sceneName); };
}

}  // namespace

const SceneRegistry::Table& SceneRegistry::sceneTable() {
    static const Table scenes = {
        {"SplashScene", standIn("SplashScene")},
        {"TitleScene", standIn("TitleScene")},
        {"LoginScene", standIn("LoginScene")},
        {"TutorialScene", standIn("TutorialScene")},
        {"LoginEventScene", standIn("LoginEventScene")},
        {"ResourceManageScene", standIn("ResourceManageScene")},
        {"Top", standIn("Top")},
        {"GameRankingEventScene", standIn("GameRankingEventScene")},
        {"GameExchangeScene", standIn("GameExchangeScene")},
        {"GameLiveSelectScene", standIn("GameLiveSelectScene")},
        {"GameLiveScene", &GameLiveScene::createScene},
        {"GameLiveResultScene", standIn("GameLiveResultScene")},
        {"GameGachaTopScene", standIn("GameGachaTopScene")},
        {"GameGachaAnimationScene", standIn("GameGachaAnimationScene")},
        {"GameGachaResultScene", standIn("GameGachaResultScene")},
        {"GameLessonTopScene", &GameLessonTopScene::createScene},
        {"GamePresentListScene", standIn("GamePresentListScene")},
        {"GameFriendTopScene", standIn("GameFriendTopScene")},
        {"GameMenuTopScene", standIn("GameMenuTopScene")},
        {"GameMissionTopScene", standIn("GameMissionTopScene")},
        {"GamePanelMissionTopScene", standIn("GamePanelMissionTopScene")},
        {"GameScoreEventTopScene", standIn("GameScoreEventTopScene")},
        {"GameExchangeEventTopScene", standIn("GameExchangeEventTopScene")},
        {"GameTeamScoreEventTopScene", standIn("GameTeamScoreEventTopScene")},
        {"GameCoopEventTopScene", standIn("GameCoopEventTopScene")},
    };
    return scenes;
}

const SceneRegistry::PanelTable& SceneRegistry::panelTable() {
    static const PanelTable panels = {
        // Another player's profile page (Base::showProfilePopup).
        {"NodeGameProfile",
         [](Base* owner, const Record& data) -> engine::Node* { return NodeGameProfile::createWithParent(owner, data); }},
        // The diamond shop (Base::showPurchasePopup) and the hidden purchase panels of the shop
        // pages.
        {"NodeCommonPurchase",
         [](Base* owner, const Record&) -> engine::Node* { return NodeCommonPurchase::createWithParent(owner); }},
        // The cheer-event bonus explanation of the record's "kind" (Base::showBonusPopup).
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
