// NodeGameExchangeAnimation: the exchange played out once both logs were accepted. The given-up
// cards (DataUser::exchangeUsedCharas) pop up, spin and fly into the centre, all at once over
// 1.5 s; the last one plays the two sounds and reveals the obtained card
// (DataUser::exchangeResultChara) in a burst of particles. The state then runs 0 → 1 (by the
// reveal, or after 300 frames at the latest) → 10, and 360 frames after state 1 the result panel
// takes over (onEnd). Every touch is swallowed; there is no skip. The music stops on entry.
#pragma once

#include "data/Record.h"
#include "framework/BaseNode.h"

namespace engine {
class Sprite;
}  // namespace engine

class NodeGameExchangeAnimation : public BaseNode {
public:
    static constexpr int kStateRunning = 0;
    static constexpr int kStateRevealed = 1;
    static constexpr int kStateEnding = 10;
    static constexpr int kFallbackFrames = 300;
    static constexpr int kEndingFrames = 360;

    static NodeGameExchangeAnimation* createWithParent(Base* scene);

    bool init() override;
    void update(float dt) override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void setUpUi();
    void updateExchangeAnim(float dt);
    void onEnd();

    // The place of given-up card k of n on the stage.
    static engine::Vec2 materialSlot(int k, int n);
    // A card picture: the card's art with its rarity frame ("rev" for an evolved card).
    static engine::Sprite* cardPicture(const Record& card);

    // ---- members ----
    engine::Sprite* resultPicture = nullptr;
    int state = kStateRunning;
    int frameCount = 0;
    int frameLimit = kFallbackFrames;

private:
    void runMaterialSequence(engine::Sprite* picture, bool last);
    void reveal();
    void onFirstEnter() override;
};
