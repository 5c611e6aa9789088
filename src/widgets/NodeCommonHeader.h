// The screen headers along the top of most screens, read from the player's working state every
// frame so each change of a balance shows at once. Base::showCommonHeader / showCommonHeader2 add
// one of them under the tag 77777776; coordinates below are relative to the header's position.
//
// NodeCommonHeader (main): rank, experience bar, stamina with its bar, overflow bar and the time to
// the next point, coins, friend points, diamonds and the purchase button. Each frame: stamina
// recovery (Manager::updateUserStamina), minusCheck, then the labels and bars. Its minusCheck books
// a "systemcheck" currency-log entry before it puts a negative diamond balance back to 0.
//
// NodeCommonHeader2 (compact): coins, friend points, diamonds and the purchase button; each frame
// only its own minusCheck (no log entries, no stamina recovery) and the three labels.
//
// Both save the status only when minusCheck changed something. Font sizes and the wide placements
// are chosen once, when the header is built. A stamina maximum or experience need of 0 draws that
// bar empty (and the overflow bar hidden).
#pragma once

#include "framework/BaseNode.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class NodeCommonHeader : public BaseNode {
public:
    static constexpr float kExpBarWidth = 152.0f;
    static constexpr float kStaminaBarWidth = 141.0f;
    static constexpr float kBarHeight = 14.0f;

    static NodeCommonHeader* createWithParent(Base* scene);
    bool init() override;
    void update(float dt) override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void setUpUi();
    // Puts negative balances back to 0 (diamonds with a "systemcheck" log entry first); saves
    // the status when anything changed.
    void minusCheck();
    // The purchase button: "se_btn_positive", the press effect and the diamond shop.
    void onAddDiamond(engine::Ref* sender);

    engine::Label* rankLabel = nullptr;
    engine::Label* expLabel = nullptr;
    engine::Sprite* expBar = nullptr;
    engine::Label* staminaLabel = nullptr;
    engine::Label* staminaMaxLabel = nullptr;
    engine::Vec2 staminaMaxRight;                     // right edge (x, y) of the maximum label
    engine::Size staminaLabelSize = engine::Size(110, 30);
    engine::Sprite* staminaBar = nullptr;
    engine::Sprite* staminaOverBar = nullptr;
    engine::Label* recoveryLabel = nullptr;
    engine::Label* coinLabel = nullptr;
    engine::Label* friendPointLabel = nullptr;
    engine::Label* diamondLabel = nullptr;

private:
    void refreshStamina();
};

class NodeCommonHeader2 : public BaseNode {
public:
    static NodeCommonHeader2* createWithParent(Base* scene);
    bool init() override;
    void update(float dt) override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void setUpUi();
    // Puts negative balances back to 0 without log entries; saves when anything changed.
    void minusCheck();
    void onAddDiamond(engine::Ref* sender);

    engine::Label* coinLabel = nullptr;
    engine::Label* friendPointLabel = nullptr;
    engine::Label* diamondLabel = nullptr;
};
