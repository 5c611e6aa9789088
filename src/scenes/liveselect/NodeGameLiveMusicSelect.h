// NodeGameLiveMusicSelect: the song select page of the live select scene. The player turns the
// disc carousel (NodeMusicSelector) to a song, chooses a difficulty with the difficulty buttons,
// reads the song's title, idol group, disc level and cost on the info frame, and confirms on the
// carousel. Every song-difficulty that comes to rest is written into the working state
// (DataUser::selectedMusicId, selectedDifficulty, selectedMusicType) and previewed by the scene.
//
// The panel is built once per scene; a change of list or the end of a pop-up rebuilds the whole
// scene (Manager::gotoScene(10)). On entry it opens the song-difficulties that became playable,
// keeps the daily special picks, and falls back to all songs when the chosen list has no rows.
//
// Seams: events reach the panel through eventTable() (one handler per event name), the buttons
// built here through buttonTable() (one handler per button name), and the per-frame update runs
// one step per selectState through stateTable().
//
// The per-frame checks (NodeGameLiveMusicSelectChecks.cpp): state 2 waits one frame, state 1
// opens the song-difficulties of one song that became playable with a pop-up (in the tutorial it
// opens the player name entry instead), state 6 collects the cheer ranking point rewards reached
// and asks for the event's result (state 7 waits for it), state 0 is idle and asks once per panel
// for a store review.
//
// OK on a disc starts a live (NodeGameLiveMusicSelectStart.cpp): the song data, the card limit,
// the stamina or the event items and unlock, the boost events, the event multiplier pop-ups
// (NodeGameLiveMusicSelectMultiplier.cpp), then the slide-out to the guest select. Every refusal
// is a pop-up on the scene and leaves the panel idle.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "data/Record.h"
#include "framework/BaseNode.h"
#include "platform/EditBox.h"

namespace engine {
class Label;
class LayerColor;
class MenuItemImage;
class Sprite;
namespace ui {
class EditBox;
}
}  // namespace engine

class NodeMusicSelector;

class NodeGameLiveMusicSelect : public BaseNode, public engine::ui::EditBoxDelegate {
public:
    using EventHandler = void (NodeGameLiveMusicSelect::*)(engine::Ref* sender);
    using StateStep = void (NodeGameLiveMusicSelect::*)();

    static NodeGameLiveMusicSelect* createWithParent(Base* scene);
    static NodeGameLiveMusicSelect* create();
    ~NodeGameLiveMusicSelect() override;

    void onEnter() override;
    void update(float delta) override;
    bool init() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void initValues();
    void setUpUi();

    // ---- song info and difficulty buttons (NodeGameLiveMusicSelectInfo.cpp) ----
    void setSelectedMusicInfo(int difficulty, int musicId);
    void setDifficlutyBtnVisible();
    void setDifficulty(int tag);
    void onDifficulty(engine::Ref* sender);
    void onLeft(engine::Ref* sender);
    void onRight(engine::Ref* sender);

    // The tables the event handler, the buttons and the per-frame update dispatch through.
    static const std::vector<std::pair<std::string, EventHandler>>& eventTable();
    static const std::vector<std::pair<std::string, EventHandler>>& buttonTable();
    static const std::vector<std::pair<int, StateStep>>& stateTable();
    // Runs the button's row of buttonTable (nothing for a button without one).
    void onButton(const std::string& name, engine::Ref* sender);

    // ---- per-frame checks and the name entry (NodeGameLiveMusicSelectChecks.cpp) ----
    // State 0: the store-review request, once per panel after the tutorial.
    void checkStoreReview();
    // State 2: one frame's wait before the new-song check.
    void waitBeforeCheck();
    // State 1: the new-song check.
    void checkNewSongs();
    // State 6: the cheer ranking point rewards.
    void checkRankingRewards();
    // The tutorial's name entry overlay (once).
    void showInputName();
    void onNameEdit(engine::Ref* sender);
    void editBoxEditingDidBegin(engine::ui::EditBox* editBox) override;
    void editBoxEditingDidEnd(engine::ui::EditBox* editBox) override;
    void editBoxTextChanged(engine::ui::EditBox* editBox, const std::string& text) override;
    void editBoxReturn(engine::ui::EditBox* editBox) override;

    // ---- live start (NodeGameLiveMusicSelectStart.cpp) ----
    // A shortage notice: type 0 "不足" with the text, a button that only closes it.
    void showNgPop(const std::string& message);

    // ---- event multipliers (NodeGameLiveMusicSelectMultiplier.cpp) ----
    // The multiplier pop-up of a score or team score event: the stamina variant (x1, x2) for a
    // song that is not an event song, the event item variant (x1, x2, x4) for an event song.
    void showUseDoubleStaminaPopup(int have, int cost);
    // The multiplier pop-up of an exchange event (x1, x2, x3 of the stamina).
    void showUseDoubleStaminaPopupByExchange(int have, int cost);
    // Light the button at the index and put out the others (the third button of the score
    // variants is numbered 4, of the exchange variant 3).
    void setUserDoubleStaminaBtn(int index);
    void setUserDoubleStaminaBtnByExchange(int index);
    // The multiplier button at the index tapped (with its sound) or chosen silently.
    void onMultiplier(int index, bool withSound);
    void onMultiplierNo(engine::Ref* sender);
    void onMultiplierYes(engine::Ref* sender);

    // The rows of the live type with "IS_OPEND" and the player's play counts (campaign discs
    // keep 0).
    static RecordList buildSongList(int liveType, int liveEventType, int liveEventDetailId);

    // ---- members, in declaration order ----
    engine::ui::EditBox* nameEditBox = nullptr;
    bool initialDifficultyApplied = false;
    int difficultyCount = 4;
    int currentDifficulty = 1;
    std::vector<engine::MenuItemImage*> difficultyButtons;
    std::vector<engine::Sprite*> difficultySelectedImages;
    std::vector<engine::Sprite*> difficultyLockImages;
    std::vector<engine::Sprite*> difficultyNewBadges;
    int stateDelay = 0;
    int selectState = 0;
    bool songOpenedPending = false;
    Record storyProgress;
    RecordList songList;
    NodeMusicSelector* musicSelector = nullptr;
    engine::Sprite* attributeIcon = nullptr;
    engine::Label* titleLabel = nullptr;
    engine::Label* groupLabel = nullptr;
    engine::Label* discLevelLabel = nullptr;
    engine::Label* staminaLabel = nullptr;
    bool hasDailySongs = false;
    bool hasPointEvent = false;
    engine::MenuItemImage* storeButton = nullptr;
    int rankingOffset = 0;
    bool staminaWaiting = false;
    int requiredStamina = 0;
    engine::LayerColor* nameInputLayer = nullptr;
    bool reviewChecked = false;
    bool reloadRequested = false;
    // The trimmed name sent to the name check, kept until it answers.
    std::string enteredName;

    // The open multiplier pop-up: its colour layer, its buttons in the order x1, x2, x4 / x3, the
    // factor of each, its labels and the cost and have it opened with.
    enum class MultiplierKind { kStamina, kEventItem, kExchange };
    engine::LayerColor* multiplierLayer = nullptr;
    std::vector<engine::MenuItemImage*> multiplierButtons;
    std::vector<int> multiplierFactors;
    MultiplierKind multiplierKind = MultiplierKind::kStamina;
    int multiplierCost = 0;
    int multiplierHave = 0;
    std::string multiplierItemName;
    engine::Label* multiplierCostLabel = nullptr;
    engine::Label* multiplierHaveLabel = nullptr;
    engine::Label* multiplierAfterLabel = nullptr;

private:
    // The whole part of the title's width that the info frame shows.
    static constexpr float kTitleWidth = 580.0f;

    // Steps of initValues.
    void fixLiveType();
    // The daily special picks: false when every daily special was played and none is weekly
    // while the special list is chosen (the scene then reloads with all songs).
    bool keepDailySpecials();
    void fixListOfLiveType();
    void fallBackToAllSongs();

    // Steps of setUpUi.
    void buildInfoFrame(engine::Node* layer);
    void buildCarousel(engine::Node* layer);
    void buildDifficultyButtons();
    void buildButtons();
    void buildTutorialHint();
    engine::Node* addButton(engine::Node* parent, const std::string& picture, const std::string& name,
                            const engine::Vec2& position, int z, int tag);

    // The per-frame steps.
    void applyStoredDifficulty();

    // Event rows.
    void onDiscSelect(engine::Ref* sender);
    void updateMusicProperty(engine::Ref* sender);
    void onDiscTap(engine::Ref* sender);
    void onBuyCampaign(engine::Ref* sender);
    void gotoGuestSelect(engine::Ref* sender);
    void onStaminaRecovered(engine::Ref* sender);
    void onGetResMusicSizeComplete(engine::Ref* sender);
    void onGetResMusic(engine::Ref* sender);
    void cancelGetResMusic(engine::Ref* sender);
    void onCloseRankingEventResult(engine::Ref* sender);
    void onCheckUserRegComplete(engine::Ref* sender);
    void onPostUserInfoComplete(engine::Ref* sender);
    // Button rows (NodeGameLiveMusicSelectButtons.cpp).
    void onBack(engine::Ref* sender);
    void onLiveType(engine::Ref* sender);
    void onGotoScoreEventTop(engine::Ref* sender);
    void onGotoExchangeEventTop(engine::Ref* sender);
    void onGotoTeamScoreEventTop(engine::Ref* sender);
    void onRanking(engine::Ref* sender);
    void onMission(engine::Ref* sender);
    void onInfo(engine::Ref* sender);
    void onStore(engine::Ref* sender);
    // The carousel idle, and for the song buttons also a song (not a campaign disc) in the centre.
    bool canPress(bool needsSong) const;
    void gotoEventTop(engine::Ref* sender, int sceneId);

    // Steps of the live start.
    void startLive();
    // The song row of the centre disc in the list of the live type.
    Record liveSongRow() const;
    // The song's data: the download at once, or the size question first.
    void startSongDownload(const std::string& resourceName);
    // Event songs: the unlock and the items; answers false (with its pop-up) on a refusal and
    // gives the items owned in have.
    bool checkEventSong(const Record& row, int& cost, int& have);
    // The spurt of the current event has begun on the device clock.
    static bool spurtHasBegun();
    // The multiplier pop-up the current event opens for this live; false when none applies.
    bool offerMultiplier(int have, int cost);
    // The labels, buttons and stored choice of a multiplier pop-up.
    void buildMultiplierPopup(MultiplierKind kind, int have, int cost);
    void lightMultiplierButton(int index, bool thirdIsFour);

    // Helpers of the song info.
    const Record* findSongRow(int musicId, int difficulty) const;
    void showTitle(const std::string& title);
    void showCampaignInfo();

    engine::Node* infoFrame_ = nullptr;
};
