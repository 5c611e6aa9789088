// NodeRankingEventResult: the end-of-event result pop-up of a cheer ranking event (SceneRegistry
// panel "NodeRankingEventResult", z 999999999 over the home and the live select). It reads the
// working state at entry (the event, the idol, the point-reward table, the flag that picks the
// next or the close button) and the player's own rows, and builds itself at once: the frame of
// its kind, the stage title, the points and the final rank, the reward band of the rank, the next
// or close button and, with flag 0 and an event still listed, the reward-detail button. It grants
// nothing and writes no player table; its buttons tell the owner.
//
// This is the part of the pop-up that its openers drive; the count-up, the idol card, the top
// three and the rank-up effect come with the cheer ranking event screens.
#pragma once

#include <string>

#include "data/Record.h"
#include "framework/BaseNode.h"

namespace engine {
class Label;
class LayerColor;
class Sprite;
}  // namespace engine

class NodeRankingEventResult : public BaseNode {
public:
    // Tags of the buttons' menus on the frame.
    static constexpr int kNextButtonTag = 11;
    static constexpr int kRewardButtonTag = 12;

    static NodeRankingEventResult* createWithParent(Base* owner, BaseNode* parent);
    static NodeRankingEventResult* create();

    bool init() override;
    void onEnter() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void initValues();
    void setUpUi();
    void setListener();

    void onNext(engine::Ref* sender);
    void onClose(engine::Ref* sender);
    void onRewardDetail(engine::Ref* sender);

    // ---- members ----
    int girlId = 0;
    int eventId = 0;
    int pointRewardId = 0;
    Record eventRow;
    int finalPoint = 0;
    int finalRank = 0;
    engine::LayerColor* dimLayer = nullptr;
    engine::Sprite* frameSprite = nullptr;
    engine::Label* bigNumberLabel = nullptr;

private:
    void setUpInfo();
    void setUpRewards();
    void setUpButtons();
    void tellOwner(const char* event);
};
