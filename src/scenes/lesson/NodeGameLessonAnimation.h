// NodeGameLessonAnimation: the full-screen animation after a lesson, an item use or an evolve has
// been stored, before the result panel. Its mode is the "RESULT_TYPE" of DataUser::lessonResult:
// 0 lesson, 1 evolve with two partners, 2 evolve by a rarity-up item.
//
// It plays the sprite-animation project of the mode ("ssbp/lesson/NewProject.ssbp" or
// "ssbp/evelusion/NewProject.ssbp" of the downloaded resources) under the card pictures and
// counts its own steps in frames (one per update, not elapsed time):
//   lesson  0 playing (a touch ends it) -> 1 player ended -> 10 the caption, 60 frames -> onEnd
//   evolve  0 60 frames -> 10 the cards fade, the effect -> 20 50 frames -> 30 the evolved card
//           turns over and its frame flashes; from any of them the player's end (or the skip)
//           -> 1 -> the next frame 90 and onEnd
// The player's end is taken once: the player is stopped, removed and every project released, and
// a later skip or touch finds nothing to end. onEnd runs once: it adds the result panel to the
// scene (z 5) and asks the scene to remove this panel ("endLessonAnimation").
#pragma once

#include <string>
#include <vector>

#include "framework/BaseNode.h"

namespace engine {
class AnimPlayerNode;
class MenuItemImage;
class Sprite;
}  // namespace engine

class NodeGameLessonAnimation : public BaseNode {
public:
    static constexpr int kAfterFrameTag = 1;
    static constexpr int kEvolveWaitFrames = 60;
    static constexpr int kFlipWaitFrames = 50;
    static constexpr int kCaptionFrames = 60;

    static NodeGameLessonAnimation* createWithParent(Base* owner);

    ~NodeGameLessonAnimation() override;
    bool init() override;
    void update(float dt) override;
    // Nothing reaches the panel by event.
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void initValues();
    void setUpUi();
    void updateLessonAnim();
    void updateEvolveAnim();
    void onEnd();
    // The player's end (also a touch of the lesson and the skip): taken once.
    void lessonPlayEndCallback();
    void playEndCallback();
    bool onTouchBegan();
    void onSkip(engine::Ref* sender);

    // ---- members ----
    int animMode = 0;
    int animState = 0;
    int frameCount = 0;
    int frameLimit = 0;
    int lessonSeId = 0;
    int evolveSeId = -1;
    engine::AnimPlayerNode* ssPlayer = nullptr;
    engine::Sprite* afterCard = nullptr;
    std::vector<engine::Sprite*> fadeOutCards;
    engine::MenuItemImage* skipButton = nullptr;
    // The panel's content layer (the panel base's contentLayer).
    engine::Node*& baseLayer = contentLayer;

private:
    // The card picture of a card record: the 640 picture with its rarity frame on it.
    static engine::Sprite* cardPicture(const Record& card, bool plainFrame);
    void frameFlash();
    void releasePlayer();
    bool ended_ = false;
    void onFirstEnter() override;
};
