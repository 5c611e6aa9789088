// NodeMusicSelector: the ring of song discs on the song select panel. Six discs (one when there is
// a single song, and during the tutorial's first steps) stand on a ring of one visible width; a
// disc leaving one end reappears at the other showing another song of the list, so six nodes serve
// any number of songs. The player turns the ring by dragging, by a short swipe, by tapping a side
// disc or with the panel's arrows; a new song coming to rest in the centre is reported to the
// panel ("onDiscSelect") and gets the property panel (mission badges, lock, event item, time).
//
// Motion: idle (canAction), touching, stepping (leftSteps / rightSteps frames: three quarter-slot
// moves and a snap), snapping (snapCount, 0.05 s actions). A movement starts only from idle.
//
// An empty list (no rows of the live type) builds no disc: musicId stays 0, nothing is reported,
// and touches, steps, OK and the favourite button do nothing.
#pragma once

#include <string>

#include "data/Record.h"
#include "framework/BaseNode.h"
#include "platform/Geometry.h"

namespace engine {
class Touch;
class Event;
class Sprite;
}  // namespace engine

class NodeGameLiveMusicSelect;

// One disc: the jacket of the song at musicIndex of the carousel's visibleMusics.
class NodeMusic : public BaseNode {
public:
    // Children of a disc, by tag.
    static constexpr int kJacketTag = 1;
    static constexpr int kShadeTag = 2;
    static constexpr int kRareItemTag = 99994;
    static constexpr int kRareGetTag = 99995;
    static constexpr int kFrameTag = 99996;
    static constexpr int kDownloadTag = 99997;
    static constexpr int kNewTag = 99998;

    static NodeMusic* create();
    bool init() override;
    void onEnter() override;

    int musicIndex = 0;
};

class NodeMusicSelector : public BaseNode {
public:
    static constexpr float kDiscY = 136.0f;
    static constexpr float kBandHeight = 272.0f;
    static constexpr float kTapLimit = 20.0f;
    static constexpr int kStepFrames = 4;
    static constexpr float kSnapSeconds = 0.05f;
    // Children of the carousel, by tag.
    static constexpr int kFavoriteTag = 402001;
    static constexpr int kOkTag = 402002;
    static constexpr int kPropertyTag = 99999;
    static constexpr int kButtonItemTag = 1;

    static NodeMusicSelector* createWithParent(NodeGameLiveMusicSelect* panel);
    static NodeMusicSelector* create();
    bool init() override;
    void onEnter() override;
    void update(float delta) override;
    // The carousel takes no events.
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void initValues();
    void setUpUi();
    void setListener();
    bool canAction() const;
    // One slot to the left (right) in four frames, when idle.
    void onLeft();
    void onRight();
    // The difficulty whose rows the icons and the property panel use.
    void setDifficulty(int difficulty);

    // The song rows of the live type and one row per song of them.
    void setVisibleMusics();
    // Icons of the discs and the property panel of the centre song (NodeMusicSelectorProperty.cpp).
    void setNewIcons();
    void setNewIcon(NodeMusic* disc);
    void showMusicProperty();
    void hideMusicProperty();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);

    // Geometry of a disc standing at x.
    float slotWidth() const;
    float scaleAt(float x) const;
    int zOrderAt(float x) const;
    uint8_t opacityAt(float x) const;
    int slotAt(float x) const;
    float nearestSlotX(float x) const;

    // Disc i (tag i in the container), null when there is none.
    NodeMusic* disc(int tag) const;
    // The visibleMusics row a disc shows; null for an index outside the list.
    const Record* rowOf(const NodeMusic* disc) const;
    // The visibleMusics row of the centre disc.
    const Record* centreRow() const;

    // ---- members, in declaration order ----
    int snapCount = 0;
    RecordList musicList;
    RecordList visibleMusics;
    int discCount = 0;
    int centerIndex = -1;
    int centerDiscTag = 0;
    int musicId = 0;
    NodeGameLiveMusicSelect* parentPanel = nullptr;
    engine::Vec2 touchBeganPos;
    engine::Vec2 touchLastPos;
    bool isTap = false;
    bool isTouching = false;
    int firstMoveX = 0;
    bool isTurned = false;
    int leftSteps = 0;
    int rightSteps = 0;
    int difficulty = 1;
    int startIndex = 0;
    bool toSetFirstMusic = true;

private:
    // The tutorial's first steps: one still disc.
    static bool inTutorialStill();
    // Dragging and stepping do nothing (the tutorial before step 4, or one disc).
    bool isFrozen() const;
    void addDisc(int tag, int index);
    void placeDisc(NodeMusic* disc, float x);
    void moveMusic(NodeMusic* disc, float dx);
    void moveAll(float dx);
    void changeIndexAndTexture(NodeMusic* disc, int delta);
    void setMusicPositionByIndex();
    void setMusicPosition(NodeMusic* disc, float x);
    void stepFrame(int& steps, float quarter);
    void detectCentre();
    void onOK(engine::Ref* sender);
    void onChangeFavorite(engine::Ref* sender);
    void setFavoriteImage(bool favorite);
    void setButtonShown(int tag, bool shown);
    // The property panel of the centre slot (tag 99999).
    BaseNode* addPropertyPanel();
    void showBannerProperty(const Record& bannerRow);
    void addSpecialMark(BaseNode* property, int specialType, const std::string& icon);
    void addMissionBadges(BaseNode* property, const Record& data);
    void addEventItemFrame(BaseNode* property, const Record& data);
    void addTimeFrame(BaseNode* property, const Record& data);
    void showDailyEventIcons(const Record& data);
    void showCentreFrame();

    engine::Node* container_ = nullptr;
};
