#include "scenes/liveresult/ResultParts.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/Manager.h"
#include "framework/Base.h"
#include "framework/BaseNode.h"
#include "platform/Action.h"
#include "platform/EventDispatcher.h"
#include "platform/Menu.h"
#include "platform/Particle.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "widgets/WidgetPictures.h"

using namespace engine;

namespace resultparts {

Label* label(bool bold, int size, TextHAlignment align, const Size& box, const std::string& colour,
             const std::string& text) {
    Label* made = bold ? Manager::getCommonLbl2(size) : Manager::getCommonLbl(size);
    made->setAlignment(align, TextVAlignment::CENTER);
    made->setDimensions(box.width, box.height);
    made->setTextColor(Manager::hexToColor(colour, 255));
    made->setString(text);
    return made;
}

Label* outlined(bool bold, int size, TextHAlignment align, const Size& box, const std::string& colour,
                const std::string& outlineColour, int outlineWidth, const std::string& text) {
    Label* made = label(bold, size, align, box, colour, text);
    made->enableOutline(Manager::hexToColor(outlineColour, 255), outlineWidth);
    return made;
}

void twoColour(Node* parent, const std::function<Label*()>& makeLabel, const std::string& text,
               const std::string& highlightColour, const std::function<bool(int)>& highlighted, const Vec2& position,
               int z) {
    for (bool highlight : {false, true}) {
        Label* made = makeLabel();
        if (highlight) made->setTextColor(Manager::hexToColor(highlightColour, 255));
        made->setString(text);
        made->setPosition(position);
        for (int i = 0; i < made->getStringLength(); ++i) {
            if (highlighted(i) == highlight) continue;
            if (Sprite* letter = made->getLetter(i)) letter->setVisible(false);
        }
        parent->addChild(made, z);
    }
}

std::string formatInt(const char* format, int value) {
    char text[128];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string formatDouble(const char* format, double value) {
    char text[128];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

int countStep(int gain) { return std::max(1, gain / 60); }

void burst(Node* parent, const std::string& plist, const Vec2& at, int z, float scale) {
    if (!parent) return;
    ParticleSystemQuad* particles = ParticleSystemQuad::create(plist);
    if (!particles) return;
    particles->setAutoRemoveOnFinish(true);
    particles->setPosition(at);
    particles->setScale(scale);
    parent->addChild(particles, z);
}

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
    steps.push_back(CallFunc::create([burstParent, burstAt, atBurst] {
        burst(burstParent, "particle/game_score.plist", burstAt, 2);
        if (atBurst) atBurst();
    }));
    steps.push_back(ScaleTo::create(0.000001f, 3.0f));
    steps.push_back(ScaleTo::create(0.2f, 1.0f));
    node->runAction(Sequence::create(steps));
}

Menu* buttonMenu(const std::string& picture, std::function<void(Ref*)> onTap, int itemTag) {
    MenuItem* item = MenuItemImage::create(picture, picture, onTap);
    if (!item) item = MenuItem::create(onTap);
    item->setTag(itemTag);
    item->setName(widgetpictures::nameAfterPicture(picture));
    return Menu::create(item, nullptr);
}

MenuItem* buttonOf(Menu* menu, int itemTag) {
    return menu ? dynamic_cast<MenuItem*>(menu->getChildByTag(itemTag)) : nullptr;
}

Layer* addPopupLayer(BaseNode* page, uint8_t alpha, int tag) {
    const Size size = page->visibleSize;
    LayerColor* dim = LayerColor::create(Color4B(30, 30, 30, alpha), size.width, size.height);
    Base::addTouchBlocker(dim);
    if (tag != 0)
        page->addChild(dim, OverlayTag::kOverlayZOrder, tag);
    else
        page->addChild(dim, OverlayTag::kOverlayZOrder);
    Layer* inner = Layer::create();
    inner->setContentSize(size);
    dim->addChild(inner);
    return inner;
}

void popIn(Node* inner) {
    inner->setScale(0.0f);
    inner->runAction(ScaleTo::create(0.1f, 1.0f));
}

void addEventTouchPrompt(Node* layer, float width) {
    Sprite* prompt = widgetpictures::pictureOrEmpty("image/live/txt_touch.png");
    prompt->setPosition(width - 120, 34);
    layer->addChild(prompt, 0);
}

Node* addGainUpMark(Node* layer, const std::string& picture, float y) {
    Sprite* mark = widgetpictures::pictureOrEmpty(picture);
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
    Label* total = outlined(true, 24, TextHAlignment::CENTER, Size(240, 60), "ffffff", "404040", 2, text);
    total->setAdditionalKerning(-1);
    return total;
}

void listenTouches(Node* node, std::function<bool(Touch*, Event*)> began) {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = std::move(began);
    listener->onTouchMoved = [](Touch*, Event*) {};
    listener->onTouchEnded = [](Touch*, Event*) {};
    listener->onTouchCancelled = [](Touch*, Event*) {};
    node->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
}

}  // namespace resultparts
