#include "widgets/WidgetPictures.h"

#include <cstdio>
#include <filesystem>

#include "platform/Menu.h"
#include "platform/Sprite.h"
#include "platform/Texture.h"

using namespace engine;

namespace widgetpictures {

Sprite* pictureOrEmpty(const std::string& path) {
    Sprite* sprite = path.empty() ? nullptr : Sprite::create(path);
    return sprite ? sprite : Sprite::create();
}

bool exists(const std::string& path) {
    if (path.empty()) return false;
    Texture2D* texture = TextureCache::getInstance()->addImage(path);
    return texture && texture->getPixelsWide() > 0;
}

bool loadInto(Sprite* sprite, const std::string& path, float width) {
    if (!sprite) return false;
    Texture2D* texture = path.empty() ? nullptr : TextureCache::getInstance()->addImage(path);
    if (!texture || texture->getPixelsWide() <= 0) {
        sprite->setTexture(static_cast<Texture2D*>(nullptr));
        sprite->setTextureRect(Rect::ZERO);
        return false;
    }
    sprite->setTexture(texture);
    sprite->setTextureRect(Rect(Vec2::ZERO, texture->getContentSize()));
    sprite->setScale(width / static_cast<float>(texture->getPixelsWide()));
    return true;
}

void fitWidth(Node* node, float width) {
    if (!node) return;
    float w = node->getContentSize().width;
    if (w > 0.0f) node->setScale(width / w);
}

void addSelectedOrderFrame(Node* owner, int order, int tag) {
    if (!owner || owner->getChildByTag(tag)) return;
    char name[64];
    std::snprintf(name, sizeof name, "image/lesson/frame_select_%d.png", order);
    Sprite* frame = pictureOrEmpty(name);
    frame->setScale(1.14f);
    frame->setPosition(0, 0);
    owner->addChild(frame, 2, tag);
}

void setButtonPicture(MenuItemSprite* button, const std::string& path) {
    if (!button) return;
    button->setNormalImage(pictureOrEmpty(path));
    button->setSelectedImage(pictureOrEmpty(path));
}

void removeChildWithTag(Node* owner, int tag) {
    if (!owner) return;
    if (Node* child = owner->getChildByTag(tag)) child->removeFromParent();
}

std::string rarityIcon(int rare, int status) {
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

std::string nameAfterPicture(const std::string& path) { return std::filesystem::path(path).stem().string(); }

}  // namespace widgetpictures
