/*
 * Helpers without state of their own: each builds or animates nodes on what the caller passes in.
 * flash queues its whole effect as one action sequence and returns at once, so its burst and
 * callback happen later.
 */
#include "scenes/liveresult/ResultParts.h"

#include <algorithm>
#include <vector>

#include "app/Manager.h"
#include "platform/Action.h"
#include "platform/EventDispatcher.h"
#include "platform/Sprite.h"
#include "widgets/WidgetPictures.h"

using namespace engine;

namespace resultparts {

// A gain of 600 gives 10 a frame. Below 120 the step is 1, so 119 takes 119 frames; the minimum
// keeps a small gain from never advancing.
int countStep(int gain) { return std::max(1, gain / 60); }

void flash(Node* node, const Color3B& ownColor, Node* burstParent, const Vec2& burstAt,
           const std::function<void()>& atBurst) {
    constexpr float kStep = 0.1f;
    const Color3B black(0, 0, 0);
    std::vector<FiniteTimeAction*> steps = {Show::create()};
    for (int i = 0; i < 3; ++i) {
        steps.push_back(TintTo::create(kStep, black));
        steps.push_back(TintTo::create(kStep, ownColor));
    }
    steps.push_back(TintTo::create(kStep, Color3B(1, 1, 1)));
    steps.push_back(TintTo::create(kStep, ownColor));
    // Runs about 0.8 s after the call, so the point and callback are captured by value.
    // burstParent is a plain pointer and must still exist then.
    steps.push_back(CallFunc::create([burstParent, burstAt, atBurst] {
        widgetpictures::burst(burstParent, "particle/game_score.plist", burstAt, 2);
        if (atBurst) atBurst();
    }));
    // A near-zero duration makes the jump to 3 look instant. The scales are absolute: the node
    // ends at 1 whatever it had before.
    steps.push_back(ScaleTo::create(0.000001f, 3.0f));
    steps.push_back(ScaleTo::create(0.2f, 1.0f));
    node->runAction(Sequence::create(steps));
}

void addEventTouchPrompt(Node* layer, float width) {
    Sprite* prompt = widgetpictures::pictureOrEmpty("image/live/txt_touch.png");
    prompt->setPosition(width - 120, 34);
    layer->addChild(prompt, 0);
}

Node* addGainUpMark(Node* layer, const std::string& picture, float y) {
    Sprite* mark = widgetpictures::pictureOrEmpty(picture);
    // The given point is on the picture's top edge, four fifths across, so it hangs below y and
    // lies mostly to the left.
    mark->setAnchorPoint(Vec2(0.8f, 1.0f));
    mark->setPosition(505, y);
    layer->addChild(mark, 3);
    return mark;
}

Label* eventCountLabel(const std::string& font) {
    Label* count = Manager::getBMLbl(font);
    count->setAlignment(TextHAlignment::RIGHT, TextVAlignment::CENTER);
    count->setHeight(60);
    count->setString("0");
    return count;
}

Label* eventTotalLabel(const std::string& text) {
    Label* total = widgetpictures::outlined(true, 24, TextHAlignment::CENTER, Size(240, 60), "ffffff", "404040", 2, text);
    total->setAdditionalKerning(-1);
    return total;
}

void listenTouches(Node* node, std::function<bool(Touch*, Event*)> began) {
    auto* listener = EventListenerTouchOneByOne::create();
    // Buttons and other listeners still receive a touch that the began handler claims by returning
    // true.
    listener->setSwallowTouches(false);
    listener->onTouchBegan = std::move(began);
    listener->onTouchMoved = [](Touch*, Event*) {};
    listener->onTouchEnded = [](Touch*, Event*) {};
    listener->onTouchCancelled = [](Touch*, Event*) {};
    node->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
}

}  // namespace resultparts
