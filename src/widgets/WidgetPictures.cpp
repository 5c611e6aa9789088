/*
 * Wraps the platform's sprites, menus, labels and particles in free functions that hold no state
 * of their own. Sprites are made through pictureOrEmpty, so a missing file ends as an empty sprite
 * instead of a null node. The button helpers build on imageButton and the outlined label on label.
 * A pop-up takes two calls: addPopupLayer gives the layer to fill, and popIn lets that layer grow
 * in.
 */
#include "widgets/WidgetPictures.h"

#include <cstdio>
#include <filesystem>

#include "app/Manager.h"
#include "framework/Base.h"
#include "framework/BaseNode.h"
#include "platform/Action.h"
#include "platform/Menu.h"
#include "platform/Particle.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "platform/Texture.h"

using namespace engine;

namespace widgetpictures {

// ---------------------------------------------------------------------------------- pictures

Sprite* pictureOrEmpty(const std::string& path) {
    Sprite* sprite = path.empty() ? nullptr : Sprite::create(path);
    return sprite ? sprite : Sprite::create();
}

Sprite* addPicture(Node* parent, const std::string& path, const Vec2& position, int z) {
    Sprite* picture = pictureOrEmpty(path);
    picture->setPosition(position);
    if (parent) parent->addChild(picture, z);
    return picture;
}

bool exists(const std::string& path) {
    if (path.empty()) return false;
    // The test loads the picture into the texture cache, so it costs a load the first time, and a
    // later use of the same path finds the texture there.
    Texture2D* texture = TextureCache::getInstance()->addImage(path);
    return texture && texture->getPixelsWide() > 0;
}

bool loadInto(Sprite* sprite, const std::string& path, float width) {
    if (!sprite) return false;
    Texture2D* texture = path.empty() ? nullptr : TextureCache::getInstance()->addImage(path);
    if (!texture || texture->getPixelsWide() <= 0) {
        sprite->setTexture(static_cast<Texture2D*>(nullptr));
        // The rect is reset along with the texture, or a reused sprite would keep the size of its
        // last picture.
        sprite->setTextureRect(Rect::ZERO);
        return false;
    }
    sprite->setTexture(texture);
    // A sprite that showed another picture still has that picture's rect, so the rect is set to
    // the whole new texture.
    sprite->setTextureRect(Rect(Vec2::ZERO, texture->getContentSize()));
    // The scale is set outright, not multiplied: a width of 300 on a texture 600 pixels wide gives
    // 0.5, however often this is called.
    if (width != 0.0f) sprite->setScale(width / static_cast<float>(texture->getPixelsWide()));
    return true;
}

std::string pictureOf(const Sprite* sprite) {
    if (!sprite || !sprite->getTexture()) return std::string();
    return sprite->getTexture()->getPath();
}

void fitWidth(Node* node, float width) {
    if (!node) return;
    float w = node->getContentSize().width;
    // The content width does not include the node's own scale, so repeated calls give the same
    // result. The test above keeps an empty sprite from causing a division by zero.
    if (w > 0.0f) node->setScale(width / w);
}

void addSelectedOrderFrame(Node* owner, int order, int tag) {
    // A frame already under the tag stays even if its number differs; to show another number, call
    // removeChildWithTag first.
    if (!owner || owner->getChildByTag(tag)) return;
    char name[64];
    // The longest int takes 11 characters, which makes a path of 41, so the buffer of 64 is
    // enough.
    std::snprintf(name, sizeof name, "image/lesson/frame_select_%d.png", order);
    Sprite* frame = pictureOrEmpty(name);
    frame->setScale(1.14f);
    frame->setPosition(0, 0);
    owner->addChild(frame, 2, tag);
}

void removeChildWithTag(Node* owner, int tag) {
    if (!owner) return;
    if (Node* child = owner->getChildByTag(tag)) child->removeFromParent();
}

std::string rarityIcon(int rare, int status) {
    // Rarity 3 with status 1 gives "image/system/icon_srplus.png".
    const char* base = rare == 2 ? "r" : rare == 3 ? "sr" : rare == 4 ? "ur" : "n";
    return std::string("image/system/icon_") + base + (status != 0 ? "plus" : "") + ".png";
}

const char* cardAttributeIcon(int type) {
    switch (type) {
        case 2: return "image/live/icon_cool.png";
        case 3: return "image/live/icon_fine.png";
        default: return "image/live/icon_cute.png";
    }
}

const char* levelColour(int type) {
    switch (type) {
        case 2: return "1887ff";
        case 3: return "ff8d00";
        default: return "ff488d ";  // the stored text ends with a blank, which the colour parser ignores
    }
}

std::string levelText(int level) { return "Lv." + std::to_string(level); }

// Only the last extension is cut: "a/b.c.png" gives "b.c".
std::string nameAfterPicture(const std::string& path) { return std::filesystem::path(path).stem().string(); }

// ----------------------------------------------------------------------------------- buttons

MenuItemImage* imageButton(const std::string& picture, const std::function<void(Ref*)>& onTap) {
    MenuItemImage* button = MenuItemImage::create(picture, picture, onTap);
    if (!button) button = MenuItemImage::create();
    // The fallback item above is made without a callback, so it is set here for both cases.
    button->setCallback(onTap);
    button->setName(nameAfterPicture(picture));
    return button;
}

Menu* buttonMenu(const std::string& picture, std::function<void(Ref*)> onTap, int itemTag) {
    MenuItem* item = imageButton(picture, onTap);
    item->setTag(itemTag);
    return Menu::create(item, nullptr);
}

MenuItem* buttonOf(Menu* menu, int itemTag) {
    // A null menu, an unknown tag and a child that is not a menu item all give null.
    return menu ? dynamic_cast<MenuItem*>(menu->getChildByTag(itemTag)) : nullptr;
}

MenuItemImage* addImageButton(Node* parent, const std::string& picture, const Vec2& position, int z, int tag,
                              const std::function<void(Ref*)>& onTap) {
    MenuItemImage* button = imageButton(picture, onTap);
    button->setTag(tag);
    Menu* menu = Menu::createWithItem(button);
    // The menu carries the position, so moving the returned button later shifts it relative to
    // this point.
    menu->setPosition(position);
    if (parent) parent->addChild(menu, z);
    return button;
}

void setButtonPicture(MenuItemSprite* button, const std::string& path) {
    if (!button) return;
    // A node can have only one parent, so each state gets a sprite of its own.
    button->setNormalImage(pictureOrEmpty(path));
    button->setSelectedImage(pictureOrEmpty(path));
}

// ------------------------------------------------------------------------------------ labels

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

Label* addLabel(Node* parent, Label* label, const std::string& text, const std::string& colour, TextHAlignment align,
                const Size& box, const Vec2& position, int z) {
    // Only the horizontal alignment changes here; unlike label, this leaves the vertical one as
    // the factory set it.
    label->setHorizontalAlignment(align);
    label->setDimensions(box.width, box.height);
    label->setTextColor(Manager::hexToColor(colour, 255));
    label->setPosition(position);
    label->setString(text);
    if (parent) parent->addChild(label, z);
    return label;
}

void twoColour(Node* parent, const std::function<Label*()>& makeLabel, const std::string& text,
               const std::string& highlightColour, const std::function<bool(int)>& highlighted, const Vec2& position,
               int z) {
    // The highlighted copy comes second, so at equal z it is drawn over the first.
    for (bool highlight : {false, true}) {
        Label* made = makeLabel();
        if (highlight) made->setTextColor(Manager::hexToColor(highlightColour, 255));
        made->setString(text);
        made->setPosition(position);
        for (int i = 0; i < made->getStringLength(); ++i) {
            // Each pass hides the letters that belong to the other: with only position 1 of "ABC"
            // highlighted, the first label shows A and C and the second shows B.
            if (highlighted(i) == highlight) continue;
            // A position for which getLetter gives no sprite has nothing to hide.
            if (Sprite* letter = made->getLetter(i)) letter->setVisible(false);
        }
        parent->addChild(made, z);
    }
}

std::string formatInt(const char* format, int value) {
    char text[128];
    // The format must take exactly one int. Longer results are cut to 127 characters and still end
    // properly.
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string formatDouble(const char* format, double value) {
    char text[128];
    // The format needs a floating-point conversion such as "%.1f"; the same limit of 127
    // characters holds.
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// ------------------------------------------------------------------------- effects, pop-ups

void burst(Node* parent, const std::string& plist, const Vec2& at, int z, float scale) {
    if (!parent) return;
    ParticleSystemQuad* particles = ParticleSystemQuad::create(plist);
    if (!particles) return;
    // No pointer to the effect is handed back, so it has to remove itself when it ends.
    particles->setAutoRemoveOnFinish(true);
    particles->setPosition(at);
    particles->setScale(scale);
    parent->addChild(particles, z);
}

Layer* addPopupLayer(BaseNode* page, uint8_t alpha, int tag) {
    // The page is used without a test, so it must not be null, and its visibleSize must be set by
    // now.
    const Size size = page->visibleSize;
    LayerColor* dim = LayerColor::create(Color4B(30, 30, 30, alpha), size.width, size.height);
    Base::addTouchBlocker(dim);
    if (tag != 0)
        page->addChild(dim, OverlayTag::kOverlayZOrder, tag);
    else
        page->addChild(dim, OverlayTag::kOverlayZOrder);
    // Content goes into this second layer so that popIn can scale it without shrinking the dimming
    // behind it.
    Layer* inner = Layer::create();
    inner->setContentSize(size);
    dim->addChild(inner);
    return inner;
}

void popIn(Node* inner) {
    // Starting at 0 keeps the content from showing at full size before the action's first step.
    inner->setScale(0.0f);
    inner->runAction(ScaleTo::create(0.1f, 1.0f));
}

}  // namespace widgetpictures
