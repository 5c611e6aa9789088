// GameGachaAnimationScene: the draw animation (scene 51). The cards are drawn and stored before
// it starts; it shows DataUser::gachaResultCards and then opens the result (scene 52).
//
//   stage 0  the opening: "NewAnimation/anime_1" of "ssbp/gacha/NewProject.ssbp", played once.
//            Its sound (openingSeName) starts on a frame on which the player reports frame 1, so
//            an opening skipped before that plays none. The project data is removed from the
//            resource manager on every end of the opening, skipped or not. A friend-point gacha
//            ("GACHA_TYPE" 1) goes to the result after it; otherwise the cards follow one by one.
//   stage 1  the stage of a card whose "BG" is set (neither "", "0" nor "0.0000000"): its
//            background, the idol's standing picture and voice (the lowest bit of the random
//            value picks "gacha/gacha_girl%d_2" or "gacha/gacha_girl%d"); 4.3 s, then the card.
//            A touch ends the stage at once (its voice stopped) and shows the same card.
//   stage 2  the card: rarity sound, radiation, the card with its rarity frame, the SR/UR texts
//            and, for a new card, the NEW icon; 0.5 s (and 0.8 s more when new) before the next
//            card, 1.5 s (and 2.4 s) for the last one.
// The opening sound stops on the first frame of stage 1 or 2. Skip: in stage 0 the end of the
// opening; in stage 1 or 2 the result at once.
#pragma once

#include <string>

#include "framework/Base.h"

namespace engine {
class AnimPlayerNode;
class LayerColor;
class MenuItemImage;
class Touch;
class Event;
}  // namespace engine

class GameGachaAnimationScene : public Base {
public:
    static constexpr const char* kProjectFile = "ssbp/gacha/NewProject.ssbp";
    static constexpr const char* kDataName = "NewProject";
    static constexpr const char* kAnimation = "NewAnimation/anime_1";

    static engine::Scene* createScene();
    static GameGachaAnimationScene* create();

    bool init() override;
    void onEnter() override;
    void update(float delta) override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void initValues();
    void setUpUi();
    void setListener();
    void onSkip(engine::Ref* sender);
    void playEndCallback();
    void endSS();
    void checkNextIndex();
    void startStageEffect();
    void startCardEffect();
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);

    // ---- members ----
    int stage = 0;
    int cardIndex = 0;
    int openingSeId = -1;
    int gachaType = 0;
    bool isLastCard = false;
    std::string openingSeName;
    engine::LayerColor* stageLayer = nullptr;
    engine::AnimPlayerNode* playerControl = nullptr;
    engine::MenuItemImage* skipButton = nullptr;
};
