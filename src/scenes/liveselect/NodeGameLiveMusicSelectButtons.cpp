// The song select panel's buttons: the list tabs, the event-top button, and the leaderboard, song
// missions, information and store buttons of the song in the centre. Each needs the carousel at
// rest; the song buttons and the event-top button also need a song (not a campaign disc) in the
// centre. A press that is refused makes no sound.
#include "app/AppPlatform.h"
#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "scenes/liveselect/LiveSelectSongs.h"
#include "scenes/liveselect/NodeGameLiveMusicSelect.h"
#include "scenes/liveselect/NodeMusicSelector.h"
#include "widgets/NodeCommonMissionList.h"

using records::textOf;
using namespace liveselect;

namespace {

// The song mission overlay on the scene.
constexpr int kMissionOverlayTag = 99999993;
// About two thirds opaque (170 of 255), so the scene stays faintly visible behind the mission
// overlay.
constexpr uint8_t kOverlayAlpha = 170;

}  // namespace

// Gate shared by the handlers here except onBack. It fails when there is no carousel or it cannot
// act, so a caller that passes may use musicSelector without a null check. With needsSong, a
// negative musicId in the centre (a campaign disc) fails too, while id 0 counts as a song.
bool NodeGameLiveMusicSelect::canPress(bool needsSong) const {
    if (!musicSelector || !musicSelector->canAction()) return false;
    return !needsSong || musicSelector->musicId >= 0;
}

// The tab's tag is the live type it chooses. No song is needed, so the player can still change the
// list while a campaign disc is in the centre.
void NodeGameLiveMusicSelect::onLiveType(engine::Ref* sender) {
    if (!canPress(false)) return;
    auto* tab = dynamic_cast<engine::Node*>(sender);
    Manager::playSE("se_btn_positive", true);
    btnEffect(tab);
    const int liveType = tab ? tab->getTag() : LiveType::kAllSongs;
    DataUser* user = DataUser::getInstance();
    // Tested before the choice is stored: with no favourites the pop-up opens, user->liveType
    // keeps its old value and the scene is not rebuilt. The sound and button effect have already
    // played by then.
    if (liveType == LiveType::kFavourites && user->userMusicInfo_get_is_favorite().empty()) {
        if (!ownerBase) return;
        Record popup;
        popup["type"] = 0;
        popup["title"] = "未登録";
        popup["message"] = "お気に入り登録している楽曲はありません。";
        popup["positiveSelector"] = "onCloseFavoriteAlert";
        ownerBase->showPopup(popup);
        return;
    }
    // Must be stored before the scene change, because the panel is rebuilt and the choice survives
    // only in DataUser.
    user->liveType = liveType;
    Manager::gotoScene(10);
}

// Shared by the three event-top rows, which differ only in the scene id. The sample is stopped
// before the scene is left.
void NodeGameLiveMusicSelect::gotoEventTop(engine::Ref* sender, int sceneId) {
    if (!canPress(true)) return;
    if (ownerBase) ownerBase->eventFromView("onStopSampleMusic", nullptr);
    Manager::playSE("se_btn_positive", true);
    btnEffect(dynamic_cast<engine::Node*>(sender));
    Manager::gotoScene(sceneId);
}

void NodeGameLiveMusicSelect::onGotoScoreEventTop(engine::Ref* sender) { gotoEventTop(sender, 1000); }
void NodeGameLiveMusicSelect::onGotoExchangeEventTop(engine::Ref* sender) { gotoEventTop(sender, 2000); }
void NodeGameLiveMusicSelect::onGotoTeamScoreEventTop(engine::Ref* sender) { gotoEventTop(sender, 3000); }

// The event carries no sender, so the request travels through DataUser and has to be stored before
// the event is raised. It asks for 20 rows from rankingOffset, for the centre song at the current
// difficulty.
void NodeGameLiveMusicSelect::onRanking(engine::Ref* sender) {
    if (!canPress(true)) return;
    Manager::playSE("se_btn_positive", true);
    btnEffect(dynamic_cast<engine::Node*>(sender));
    Record request;
    request["EVENT_ID"] = 0;
    request["MUSIC_ID"] = musicSelector->musicId;
    request["DIFFICULTY"] = currentDifficulty;
    request["OFFSET"] = rankingOffset;
    request["COUNT"] = 20;
    DataUser::getInstance()->musicRankingRequest = request;
    if (ownerBase) ownerBase->eventFromView("onNormalRanking", nullptr);
}

void NodeGameLiveMusicSelect::onMission(engine::Ref* sender) {
    if (!canPress(true)) return;
    Manager::playSE("se_btn_positive", true);
    btnEffect(dynamic_cast<engine::Node*>(sender));
    Base* scene = ownerBase;
    if (!scene) return;
    // Clears an overlay left under the same tag, so there is one at most and the OK button's
    // removal by tag hits the right one.
    scene->removeOverlay(kMissionOverlayTag);
    engine::LayerColor* overlay = scene->addDimmedLayer(kMissionOverlayTag, kOverlayAlpha);
    engine::Layer* inner = scene->addInnerLayer(overlay);

    Record params;
    params["musicId"] = musicSelector->musicId;
    params["difficulty"] = currentDifficulty;
    params["mode"] = 0;
    // If no list is created, the overlay still opens with its OK button, so the player can close
    // it.
    if (NodeCommonMissionList* list = NodeCommonMissionList::createWithParams(scene, params)) {
        list->setPosition(visibleSize.width / 2, visibleSize.height / 2);
        inner->addChild(list, 2);
    }
    // The callback captures the scene pointer rather than the panel, and removes the whole overlay
    // by its tag.
    engine::MenuItemImage* ok = scene->addPopupButton(inner, "image/system/btn_ok.png",
                                                      engine::Vec2(visibleSize.width / 2, 40), [scene](engine::Ref*) {
                                                          Manager::playSE("se_btn_negative", true);
                                                          scene->removeOverlay(kMissionOverlayTag);
                                                      });
    // The button's parent is raised, not the button, whose own z order counts only among its
    // siblings. The value matches the list's 2.
    ok->getParent()->setLocalZOrder(2);
    scene->popIn(inner);
}

void NodeGameLiveMusicSelect::onInfo(engine::Ref* sender) {
    if (!canPress(true)) return;
    Manager::playSE("se_btn_positive", true);
    btnEffect(dynamic_cast<engine::Node*>(sender));
    Record description;
    description["MUSIC_ID"] = musicSelector->musicId;
    if (ownerBase) ownerBase->showMusicDetailPopup(description);
}

void NodeGameLiveMusicSelect::onStore(engine::Ref* sender) {
    if (!canPress(true)) return;
    Manager::playSE("se_btn_positive", true);
    btnEffect(dynamic_cast<engine::Node*>(sender));
    app::Application::openURL(textOf(DataMaster::getInstance()->getMusic(musicSelector->musicId), "STORE_ANDROID"));
}

// Checks isAnimating instead of canPress, so neither a turning carousel nor a campaign disc in the
// centre blocks leaving.
void NodeGameLiveMusicSelect::onBack(engine::Ref*) {
    if (isAnimating) return;
    if (ownerBase) ownerBase->eventFromView("onStopSampleMusic", nullptr);
    Manager::playSE("se_btn_positive", true);
    Manager::gotoScene(0);
}
