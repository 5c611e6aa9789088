// NodeCommonTouchEffect: a full-screen panel that shows touch particles on its scene layer. It
// listens to touches one by one without swallowing them: a touch that begins asks the layer for
// particles at rate 20 and is accepted; every move asks at rate 4.
#pragma once

#include "framework/BaseNode.h"

class NodeCommonTouchEffect : public BaseNode {
public:
    static NodeCommonTouchEffect* createWithParent(Base* owner);
    void onEnter() override;

private:
    void setListener();
    bool listening_ = false;
};
