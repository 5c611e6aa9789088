#include "scenes/liveselect/LiveSelectUi.h"

#include "platform/Menu.h"
#include "platform/Sprite.h"
#include "platform/Texture.h"
#include "widgets/WidgetPictures.h"

namespace liveselect {

bool setPicture(engine::Sprite* sprite, const std::string& path) {
    if (!sprite) return false;
    engine::Texture2D* texture = path.empty() ? nullptr : engine::TextureCache::getInstance()->addImage(path);
    if (!texture || texture->getPixelsWide() <= 0) {
        sprite->setTexture(static_cast<engine::Texture2D*>(nullptr));
        sprite->setTextureRect(engine::Rect::ZERO);
        return false;
    }
    sprite->setTexture(texture);
    sprite->setTextureRect(engine::Rect(engine::Vec2::ZERO, texture->getContentSize()));
    return true;
}

std::string pictureOf(const engine::Sprite* sprite) {
    if (!sprite || !sprite->getTexture()) return std::string();
    return sprite->getTexture()->getPath();
}

engine::MenuItemImage* imageButton(const std::string& picture, const std::function<void(engine::Ref*)>& onTap) {
    engine::MenuItemImage* button = engine::MenuItemImage::create(picture, picture, onTap);
    if (!button) button = engine::MenuItemImage::create();
    button->setCallback(onTap);
    return button;
}

engine::MenuItemImage* addImageButton(engine::Node* parent, const std::string& picture, const engine::Vec2& position,
                                      int z, int tag, const std::function<void(engine::Ref*)>& onTap) {
    engine::MenuItemImage* button = imageButton(picture, onTap);
    button->setTag(tag);
    engine::Menu* menu = engine::Menu::createWithItem(button);
    menu->setPosition(position);
    if (parent) parent->addChild(menu, z);
    return button;
}

void setButtonPicture(engine::MenuItemImage* button, const std::string& picture) {
    if (!button) return;
    button->setNormalImage(widgetpictures::pictureOrEmpty(picture));
    button->setSelectedImage(widgetpictures::pictureOrEmpty(picture));
}

}  // namespace liveselect
