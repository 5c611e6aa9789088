// NodeCommonTouchEffect: sparkles wherever the player touches the screen. An invisible panel that
// Base::init adds to every scene layer (tag 55555555; Base::setTouchEffectDisable removes it). It
// listens to every touch without swallowing it, so every other widget still gets the touch: a
// touch-down asks the scene for Base::touchEffect(position, 20), each move for rate 4, a lift for
// nothing.
#pragma once

#include "framework/BaseNode.h"

class NodeCommonTouchEffect : public BaseNode {
public:
    static NodeCommonTouchEffect* createWithParent(Base* scene);
    void onEnter() override;
    void initValues() {}
    void setUpUi() {}

private:
    void setListener();
    bool listening_ = false;
};
