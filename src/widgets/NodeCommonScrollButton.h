// NodeCommonScrollButton: a picture button for rows and tabs inside scrolling lists. It lets the
// touch pass on to the list below (dragging across it scrolls the list) and calls its callback with
// itself on a tap (NodeCommonTapRule: lifted inside within 10 points and before the 18th frame).
// With setUnderEnable(false) it swallows the touch from the press to the release.
//
// The picture, the listener and the per-frame update come into being in onEnter, so the button
// has nothing before it enters a running scene. A missing picture is an empty one (no taps).
#pragma once

#include <functional>
#include <string>

#include "framework/BaseNode.h"
#include "widgets/NodeCommonTapRule.h"

namespace engine {
class EventListenerTouchOneByOne;
class Sprite;
}  // namespace engine

class NodeCommonScrollButton : public BaseNode {
public:
    using Callback = std::function<void(engine::Ref*)>;

    static NodeCommonScrollButton* createWithParams(const std::string& pictureFile, Callback callback);
    // isSpriteFrameName: the picture is a frame of the sprite-frame cache.
    static NodeCommonScrollButton* createWithParams(bool isSpriteFrameName, const std::string& pictureName,
                                                    Callback callback);
    ~NodeCommonScrollButton() override;

    void onEnter() override;
    void update(float dt) override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void setEffectEnable(bool enable) { effectEnable = enable; }
    void setUnderEnable(bool enable) { underEnable = enable; }

    std::string pictureName;
    bool isSpriteFrameName = false;
    Callback callback;
    engine::Sprite* picture = nullptr;  // the hit area; null before onEnter
    bool underEnable = true;
    bool effectEnable = true;
    NodeCommonTapRule tapRule;  // longTapTimer, isTouching, touchStart
    engine::EventListenerTouchOneByOne* listener = nullptr;

private:
    void onTouchBegan(const engine::Vec2& point);
    void onTouchEnded(const engine::Vec2& point);
};
