#include "scenes/liveselect/LiveSelectUi.h"

#include "app/Manager.h"
#include "data/master/DataMaster.h"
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

engine::Sprite* addPicture(engine::Node* parent, const std::string& path, const engine::Vec2& position, int z) {
    engine::Sprite* picture = widgetpictures::pictureOrEmpty(path);
    picture->setPosition(position);
    if (parent) parent->addChild(picture, z);
    return picture;
}

engine::Label* addLabel(engine::Node* parent, engine::Label* label, const std::string& text, const std::string& colour,
                        engine::TextHAlignment align, const engine::Size& box, const engine::Vec2& position, int z) {
    label->setHorizontalAlignment(align);
    label->setDimensions(box.width, box.height);
    label->setTextColor(Manager::hexToColor(colour, 255));
    label->setPosition(position);
    label->setString(text);
    if (parent) parent->addChild(label, z);
    return label;
}

std::string specialMusicPicture(int kind, const std::string& icon) {
    return Manager::getPathServerImage(icon.empty() ? "image/live/icon_special" + std::to_string(kind) + ".png"
                                                    : "image/live/" + icon + ".png");
}

std::string specialMusicPicture(int kind) {
    const Record bonus = DataMaster::getInstance()->getSpecialMusicBonusFromType(kind);
    return specialMusicPicture(kind, records::textOf(bonus, "ICON"));
}

std::string levelText(int level) { return "Lv." + std::to_string(level); }

const char* attributeIcon(int type) {
    switch (type) {
        case 1: return "image/live/icon_cute.png";
        case 2: return "image/live/icon_cool.png";
        case 3: return "image/live/icon_fine.png";
        default: return "image/live/icon_all.png";
    }
}

const char* attributeUpMark(int type) {
    switch (type) {
        case 2: return "image/live/icon_up_cool.png";
        case 3: return "image/live/icon_up_fine.png";
        default: return "image/live/icon_up_cute.png";
    }
}

const char* levelColour(int type) {
    switch (type) {
        case 2: return "1887ff";
        case 3: return "ff8d00";
        default: return "ff488d ";  // the stored text ends with a blank, which the colour parser ignores
    }
}

}  // namespace liveselect
