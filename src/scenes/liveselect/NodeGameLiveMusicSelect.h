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
// one step per selectState through stateTable(); each table holds the rows built so far.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "data/Record.h"
#include "framework/BaseNode.h"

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

class NodeGameLiveMusicSelect : public BaseNode {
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
    // Button rows.
    void onBack(engine::Ref* sender);

    // Helpers of the song info.
    const Record* findSongRow(int musicId, int difficulty) const;
    void showTitle(const std::string& title);
    void showCampaignInfo();

    engine::Node* infoFrame_ = nullptr;
};
