/*
 * Builds the small pieces the gacha screens are assembled from. The helpers keep no state between
 * calls: labels and pictures come back unattached, so the caller has to add them to a node, while
 * buttons and pop-up layers are already attached to the parent passed in.
 */
#include "scenes/gacha/GachaUi.h"

#include <cstdarg>
#include <cstdio>

#include "app/Manager.h"
#include "framework/Base.h"
#include "platform/FileUtils.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "widgets/WidgetPictures.h"

namespace gachaui {

std::string format(const char* fmt, ...) {
    char buffer[512];
    va_list args;
    va_start(args, fmt);
    // At most 511 bytes of text survive, because vsnprintf keeps the last of the 512 for the
    // terminator; longer text is cut, not overrun. A std::string argument has to be passed as
    // c_str().
    std::vsnprintf(buffer, sizeof buffer, fmt, args);
    va_end(args);
    return buffer;
}

engine::Label* label(int size, const std::string& colourHex, float width, float height, engine::TextHAlignment align) {
    engine::Label* l = Manager::getCommonLbl(size);
    l->setTextColor(Manager::hexToColor(colourHex, 255));
    l->setDimensions(width, height);
    l->setHorizontalAlignment(align);
    return l;
}

engine::Label* centredLabel(int size, const std::string& colourHex, float width, float height) {
    engine::Label* l = label(size, colourHex, width, height, engine::TextHAlignment::CENTER);
    l->setVerticalAlignment(engine::TextVAlignment::CENTER);
    return l;
}

void whiteOutline(engine::Label* l) { l->enableOutline(Manager::hexToColor("ffffff", 255), 2); }

engine::Sprite* picture(const std::string& path) { return widgetpictures::pictureOrEmpty(path); }

std::string serverOrEngine(const std::string& name) {
    const std::string server = Manager::getPathServerImage(name);
    // The kept picture paths: a downloaded picture is looked up on disk once per resource change.
    return engine::FileUtils::getInstance()->fullPathForFilename(server).empty() ? name : server;
}

engine::MenuItemImage* addButton(engine::Node* parent, const std::string& pictureFile, const engine::Vec2& position,
                                 int z, int tag, std::function<void(engine::Ref*)> onTap) {
    auto* item = engine::MenuItemImage::create(pictureFile, pictureFile, std::move(onTap));
    item->setTag(tag);
    item->setName(widgetpictures::nameAfterPicture(pictureFile));  // "btn_gacha2_1": scripts tap it by name
    engine::Menu* menu = engine::Menu::create(item, nullptr);
    // The position goes on the menu, not on the item, so moving a finished button means moving its
    // parent.
    menu->setPosition(position);
    parent->addChild(menu, z);
    return item;
}

engine::Layer* addPopupLayer(Base* scene, int z, int tag, engine::LayerColor** dimLayer) {
    auto* dim = engine::LayerColor::create(engine::Color4B(30, 30, 30, 170), scene->visibleSize.width,
                                           scene->visibleSize.height);
    scene->addChild(dim, z, tag);
    Base::addTouchBlocker(dim);
    engine::Layer* inner = scene->addInnerLayer(dim);
    scene->popIn(inner);
    // The caller may pass null. Otherwise it receives the outer layer, which is the one that
    // carries the tag and has to go to close the whole pop-up.
    if (dimLayer) *dimLayer = dim;
    return inner;
}

}  // namespace gachaui
