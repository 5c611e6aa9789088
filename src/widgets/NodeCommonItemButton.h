// NodeCommonItemButton: the picture of one sub item with the selection frames of a multiple pick.
// A tap sends "onCommonItemTap" to the owner panel. Its counter never advances with time, so a
// press of any length that stays within 10 points is a tap (NodeCommonTapRule without frames).
// The picture stays empty (no touches) until the button's screen x lies strictly inside the
// visible width; then it loads through the texture cache, scaled to iconSize.
#pragma once

#include "framework/BaseNode.h"
#include "widgets/NodeCommonTapRule.h"

namespace engine {
class Sprite;
}  // namespace engine

class NodeCommonItemButton : public BaseNode {
public:
    static constexpr int kTagSelected = 88888893;
    static constexpr int kTagSelectedOrder = 88888890;

    static NodeCommonItemButton* createWithParent(Base* scene, BaseNode* owner, int itemId, float size = 98);
    ~NodeCommonItemButton() override;

    void onEnter() override;
    void update(float dt) override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void setItemSaleSelected(bool selected);
    void setItemSelected(bool selected);
    // Keeps a numbered frame that is already shown.
    void setItemSelectedOrder(int order);
    void unsetItemSelectedOrder();
    void setEnable();
    void setDisable(int unused);

    int itemId = 0;
    float iconSize = 98.0f;
    bool isSelected = false;
    bool isEnabled = true;
    int selectedOrder = -1;
    bool needsLaterSetUp = true;
    NodeCommonTapRule tapRule;  // longTapTimer, touchStart
    engine::Sprite* picture = nullptr;  // the hit area

private:
    void setSelected(bool selected, float scale);
    void onTouchEnded(const engine::Vec2& point);
    bool listening_ = false;
};
