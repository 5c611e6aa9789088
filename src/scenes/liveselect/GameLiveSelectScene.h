// GameLiveSelectScene: the scene of every step before a live (scene id 10). It draws a background
// and the shared header; the steps are panels stacked on it: the song select (built once, present
// for the whole scene), the guest select and the unit confirm. Going forward hides the current
// panel (it keeps its state) and adds the next; going back removes the current panel and slides the
// previous one back in ("onEndShowNodes"). Overlays open above the current step: the per-song
// leaderboard, the cheer ranking event result and reward tables, the campaign pack panel.
//
// Everything reaches the scene through eventFromView and its table (eventTable): a name matches
// at most one row, and a row that names a panel not open does nothing. The scene also plays the
// preview of the current song (GameLiveSelectPreview.cpp): 15 frames after the last request, the
// same cue kept running, stopped before every scene change the scene makes.
//
// The later steps' panels are made through the scene table's panel factories (SceneRegistry
// createPanel), by their class names.
#pragma once

#include <string>
#include <unordered_map>

#include "data/Record.h"
#include "framework/Base.h"
#include "framework/BaseNode.h"
#include "platform/Ref.h"

class NodeGameLiveMusicSelect;

class GameLiveSelectScene : public Base {
public:
    using EventHandler = void (GameLiveSelectScene::*)(const std::string& event, engine::Ref* sender);

    static constexpr int kPanelZ = 1;
    static constexpr int kPreviewDelayFrames = 15;
    static constexpr int kPreviewStopped = 9999;
    static constexpr int kRankingPageRows = 20;

    static engine::Scene* createScene();
    static GameLiveSelectScene* create();
    GameLiveSelectScene();
    ~GameLiveSelectScene() override;

    bool init() override;
    void onEnter() override;
    void update(float delta) override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void initValues();
    void setUpUi();

    // ---- preview (GameLiveSelectPreview.cpp) ----
    void requestSampleMusic();
    void playSampleMusic();
    void stopSampleMusic();
    void pauseSampleMusic();
    void resumeSampleMusic();

    // The event table: every name the scene answers, with its handler.
    static const std::unordered_map<std::string, EventHandler>& eventTable();

    // ---- members ----
    std::string previewSongName;
    engine::RefPtr<NodeGameLiveMusicSelect> songSelectPanel;
    engine::RefPtr<BaseNode> guestSelectPanel;
    engine::RefPtr<BaseNode> unitConfirmPanel;
    engine::RefPtr<BaseNode> songRankingPanel;
    engine::RefPtr<BaseNode> campaignPanel;
    engine::Node* backgroundMovie = nullptr;
    bool previewEnabled = false;
    int previewFrameCounter = 0;
    int clearCountRankingOffset = 0;
    int highScoreRankingOffset = 0;
    int previewPlaybackId = -1;
    engine::RefPtr<BaseNode> rankingEventResultPanel;
    engine::RefPtr<BaseNode> rankingEventRewardPanel;
    int coopEventId = 0;

private:
    // The title row of the current song in the list it was chosen from; empty when none.
    static Record previewTitle();
    // Restores DataUser::liveType from the special song and favourites flags.
    static void restoreLiveType();

    // A panel of the scene table made for this scene, kept in the slot, placed at the origin and
    // added at z; the slot is left as it is when the factory gives none.
    void openPanel(const std::string& name, const Record& data, int z, engine::RefPtr<BaseNode>& slot);
    static void closePanel(engine::RefPtr<BaseNode>& panel);
    static void forward(BaseNode* panel, const std::string& event);

    // ---- event rows ----
    void onRankingEventResult(const std::string& event, engine::Ref* sender);
    void onCloseRankingEventResult(const std::string& event, engine::Ref* sender);
    void onShowRewardDetail(const std::string& event, engine::Ref* sender);
    void onRewardInfo(const std::string& event, engine::Ref* sender);
    void onCloseRewardList(const std::string& event, engine::Ref* sender);
    void forwardToSongSelect(const std::string& event, engine::Ref* sender);
    void gotoGuestSelect(const std::string& event, engine::Ref* sender);
    void onGuestListComplete(const std::string& event, engine::Ref* sender);
    void onBestFriendSearchComplete(const std::string& event, engine::Ref* sender);
    void backToMusicSelect(const std::string& event, engine::Ref* sender);
    void gotoUnitSelect(const std::string& event, engine::Ref* sender);
    void backToGuestSelect(const std::string& event, engine::Ref* sender);
    void onGotoLiveDone(const std::string& event, engine::Ref* sender);
    void gotoLive(const std::string& event, engine::Ref* sender);
    void onCoopEventStatus(const std::string& event, engine::Ref* sender);
    void onNewDiscPopClose(const std::string& event, engine::Ref* sender);
    void onResourceComplete(const std::string& event, engine::Ref* sender);
    void onGotoSale(const std::string& event, engine::Ref* sender);
    void endCheckServerInfo(const std::string& event, engine::Ref* sender);
    void onLifeCycle(const std::string& event, engine::Ref* sender);
    void onPlaySampleMusic(const std::string& event, engine::Ref* sender);
    void onStopSampleMusic(const std::string& event, engine::Ref* sender);
    void onCancelUseStaminaRecoverItem(const std::string& event, engine::Ref* sender);
    void onPostFriendRequestComplete(const std::string& event, engine::Ref* sender);
    void onSongRanking(const std::string& event, engine::Ref* sender);
    void onStaminaRecovered(const std::string& event, engine::Ref* sender);
    void onCheerComplete(const std::string& event, engine::Ref* sender);
    void onBuyCampaign(const std::string& event, engine::Ref* sender);
    void backToTopFromCampaign(const std::string& event, engine::Ref* sender);
    void onBuyFromCampaign(const std::string& event, engine::Ref* sender);
    void onCampaignPurchaseFinish(const std::string& event, engine::Ref* sender);
    void onGotoTop(const std::string& event, engine::Ref* sender);

    // ---- per-song leaderboard (GameLiveSelectRanking.cpp) ----
    void requestRanking(bool highScore);
    void onRankingPage(bool highScore);

    // A coop battle check waits for the game server's answer.
    bool coopCheckPending_ = false;
};
