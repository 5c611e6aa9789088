/*
 * Building blocks for the pop-ups of the mission panels. A pop-up starts with open(), which covers
 * the panel with a dim layer and returns an empty content layer; the caller fills that with
 * addFrame, addButton or addReward and can let it grow with popIn. receiveEffect stands apart: it
 * locks the panel for a second while the effect plays and then runs the caller's next step.
 */
#include "scenes/mission/MissionPopups.h"

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "framework/Base.h"
#include "framework/BaseNode.h"
#include "platform/Action.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Particle.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"

using namespace engine;

namespace missionpopup {

// The tag belongs to the dim layer, not to the returned content. To close the pop-up, remove the
// layer with that tag; removing only the content would leave the dimmed layer on the panel.
Layer* open(BaseNode* panel, int tag, uint8_t alpha) {
    const Size size = panel->visibleSize;
    auto* dim = LayerColor::create(Color4B(30, 30, 30, alpha), size.width, size.height);
    panel->addChild(dim, OverlayTag::kOverlayZOrder, tag);
    Base::addTouchBlocker(dim);
    Layer* content = Layer::create();
    content->setContentSize(size);
    dim->addChild(content);
    return content;
}

// Only the content grows; the dim layer is its parent and keeps its full size.
void popIn(Node* content) {
    content->setScale(0);
    content->runAction(ScaleTo::create(0.1f, 1.0f));
}

// The text is centred within `width`, so a caller that passes its frame's width, as addReward
// does, need not measure the text.
Label* titleLabel(const std::string& text, float width) {
    Label* label = Manager::getCommonLbl2(28);
    label->setDimensions(width, 30);
    label->setHorizontalAlignment(TextHAlignment::CENTER);
    label->setTextColor(Color4B(255, 255, 255, 255));
    label->enableOutline(Color4B(54, 54, 54, 255), 2);
    label->enableShadow(Color4B(54, 54, 54, 255), Size(1, -1), 2);
    label->setString(text);
    return label;
}

Sprite* addFrame(Node* content, const std::string& picture, float w, float h) {
    Sprite* frame = Sprite::create(picture);
    // An empty sprite replaces a picture that cannot be loaded, so callers can use the result
    // without a null check.
    if (!frame) frame = Sprite::create();
    frame->setPosition(w / 2, h / 2);
    content->addChild(frame);
    return frame;
}

void addButton(Node* parent, const std::string& picture, float x, float y, const char* name,
               const std::function<void(Ref*)>& onTap) {
    auto* item = MenuItemImage::create(picture, picture, onTap);
    if (!item) return;
    item->setName(name);
    auto* menu = Menu::create(item, nullptr);
    menu->setPosition(x, y);
    // The tag is set on the menu, while the name is on the item inside it, so a search by tag
    // finds the menu.
    parent->addChild(menu, 2, kButtonTag);
}

// The title, icon and count are children of the frame and use its coordinates; the OK button is a
// child of `content`, so its position is measured there.
void addReward(Node* content, float w, float h, const std::string& title, const Record& reward,
               const std::function<void(Ref*)>& onOk) {
    Sprite* frame = addFrame(content, "image/mission/popup_mission_get.png", w, h);
    const Size box = frame->getContentSize();
    Label* heading = titleLabel(title, box.width);
    heading->setPosition(0, box.height - 50);
    frame->addChild(heading);
    Sprite* icon = DataMaster::getInstance()->getIconSprite(records::intOf(reward, "ITEM_TYPE"),
                                                            records::intOf(reward, "ITEM_ID"), 80, "");
    icon->setPosition(box.width / 2, 118);
    frame->addChild(icon, 1);
    Label* count = Manager::getCommonLbl(19);
    count->setDimensions(box.width, 30);
    count->setHorizontalAlignment(TextHAlignment::CENTER);
    count->setTextColor(Color4B(54, 54, 54, 255));
    count->setString("×" + std::to_string(records::intOf(reward, "ITEM_NUM")));
    count->setPosition(0, 38);
    frame->addChild(count, 1);
    addButton(content, "image/system/btn_ok.png", w / 2, 140, "onRewardOk", onOk);
}

// The mask has alpha 0: it cannot be seen, but it holds back touches until the second is over. A
// null `cell` leaves out only the particles; the sound, the lock and `then` still follow.
void receiveEffect(BaseNode* panel, int maskTag, Node* cell, std::function<void()> then) {
    const Size size = panel->visibleSize;
    auto* mask = LayerColor::create(Color4B(30, 30, 30, 0), size.width, size.height);
    panel->addChild(mask, OverlayTag::kOverlayZOrder, maskTag);
    Base::addTouchBlocker(mask);
    Manager::playSE("se_mission_clear", true);
    // Keeps the mask alive for the delayed call, even if something else has taken it off the panel
    // by then.
    RefPtr<LayerColor> keep(mask);
    // The panel runs the delay, and the mask is removed before `then` is called, so a pop-up
    // opened there is not covered by it.
    panel->runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([keep, then = std::move(then)] {
                                          keep->removeFromParent();
                                          if (then) then();
                                      })));
    if (!cell) return;
    const Size box = cell->getContentSize();
    // The cell's lower left corner in world space plus half its size: a corner at (100, 200) and a
    // box of 300 by 80 give (250, 240). The result is used as a position inside the panel, which
    // fits while the panel sits unscaled at the world origin.
    const Vec2 centre = cell->convertToWorldSpace(Vec2::ZERO) + Vec2(box.width / 2, box.height / 2);
    if (ParticleSystemQuad* particles = ParticleSystemQuad::create("particle/open_lock2.plist")) {
        particles->setAutoRemoveOnFinish(true);
        particles->setPosition(centre);
        panel->addChild(particles, 3);
    }
}

}  // namespace missionpopup
