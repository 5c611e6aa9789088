/*
 * Creates the labels, buttons and count badges of the interface and lays rows of labels out. The
 * public label factories only choose font, size, box and kerning; ttf and bitmap create the label,
 * fall back to the system font, and pass it through finish for the common settings. showText and
 * addCountBadge start from such a label and then override part of those settings, so a change in
 * finish reaches them too. setTextAlignMultiLbl works on labels whose text is already set, as it
 * measures them.
 */
#include <algorithm>
#include <cstdio>

#include "app/Manager.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Sprite.h"

namespace {

constexpr int kDefaultTtfSize = 24;
// Tag used by the addCountBadge form without a tag; badges added that way to one node share it.
constexpr int kBadgeTag = 88888876;
const engine::Size kBox(240, 30);
const engine::Size kTallBox(240, 60);

// Settings every factory label shares: left/top aligned, the box given, placed by its lower-left
// corner.
engine::Label* finish(engine::Label* label, const engine::Size& box) {
    label->setAlignment(engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP);
    label->setDimensions(box.width, box.height);
    label->setIgnoreAnchorPointForPosition(true);
    return label;
}

// The box is passed at creation and set again by finish, which the bitmap path needs because its
// creation call takes no box.
engine::Label* ttf(const char* font, int size) {
    engine::Label* label = engine::Label::createWithTTF("", font, static_cast<float>(size), kBox);
    // Without the font file the label still exists, in the system font, so callers keep working.
    if (!label) label = engine::Label::createWithSystemFont("", font, static_cast<float>(size), kBox);
    label->setTextColor(engine::Color4B(255, 255, 255, 255));
    return finish(label, kBox);
}

engine::Label* bitmap(const std::string& font, const engine::Size& box, float kerning) {
    engine::Label* label = engine::Label::createWithBMFont(font, "");
    // The bitmap font's path serves as the font name here, at a fixed size of 24; kerning and box
    // are applied to this label as well.
    if (!label) label = engine::Label::createWithSystemFont("", font, 24.0f, box);
    label->setAdditionalKerning(kerning);
    return finish(label, box);
}

}  // namespace

engine::Label* Manager::getCommonLbl() { return getCommonLbl(kDefaultTtfSize); }
engine::Label* Manager::getCommonLbl(int size) { return ttf("font/A-OTF-ShinMGoPro-Medium.otf", size); }
engine::Label* Manager::getCommonLbl2() { return getCommonLbl2(kDefaultTtfSize); }
engine::Label* Manager::getCommonLbl2(int size) { return ttf("font/A-OTF-ShinMGoPro-DeBold.otf", size); }
engine::Label* Manager::getCommonLbl3() { return getCommonLbl3(kDefaultTtfSize); }
engine::Label* Manager::getCommonLbl3(int size) { return ttf("font/A-OTF-ShinMGoPro-Ultra.otf", size); }
engine::Label* Manager::getCommonLbl4() { return getCommonLbl4(kDefaultTtfSize); }
engine::Label* Manager::getCommonLbl4(int size) { return ttf("font/A-OTF-ShinMGoPro-DeBold.otf", size); }

engine::Label* Manager::getBMCommonLbl() { return bitmap("font/disc_num.fnt", kBox, -6.0f); }
engine::Label* Manager::getBMRankLbl() { return bitmap("font/font_rank.fnt", kBox, -7.0f); }
engine::Label* Manager::getBMLvLbl() { return bitmap("font/font_lv.fnt", kBox, -6.0f); }

engine::Label* Manager::getBMTypeLbl(int type) {
    return bitmap("font/font_type" + std::to_string(type) + ".fnt", kTallBox, -6.0f);
}

engine::Label* Manager::getBMLbl(const std::string& name) { return bitmap("font/" + name + ".fnt", kTallBox, -6.0f); }

engine::Label* Manager::showText(engine::Node* layer, const std::string& text, int size,
                                 const engine::Color4B& colour, int z, float x, float y, float width,
                                 engine::TextHAlignment hAlign) {
    engine::Label* label = getCommonLbl(size);
    label->setString(text);
    // Height 0 leaves the label free to grow with its wrapped lines, while the width stays fixed.
    label->setDimensions(width, 0);
    label->setAlignment(hAlign, engine::TextVAlignment::TOP);
    label->setTextColor(colour);
    // Undoes the setting made by finish; with it still on, the anchor set next would have no
    // effect and (x, y) would be the lower-left corner.
    label->setIgnoreAnchorPointForPosition(false);
    label->setAnchorPoint(engine::Vec2(0.0f, 1.0f));
    label->setPosition(x, y);
    // Without a layer the label is still returned but belongs to no parent, so the caller has to
    // attach or retain it.
    if (layer) layer->addChild(label, z);
    return label;
}

engine::Menu* Manager::showButton(engine::Node* layer, const std::string& normalImage,
                                  const std::string& selectedImage,
                                  const std::function<void(engine::Ref*)>& callback, int tag) {
    engine::MenuItemImage* item = engine::MenuItemImage::create(normalImage, selectedImage, callback);
    // When the item cannot be created an empty menu takes its place, so the layer still gets a
    // child.
    engine::Menu* menu = item ? engine::Menu::createWithItem(item) : engine::Menu::create();
    // The tag goes on the item, not on the menu, so a callback can read it from its sender.
    if (item) item->setTag(tag);
    if (layer) layer->addChild(menu);
    return menu;
}

int Manager::addCountBadge(int kind, engine::Node* node, int count, engine::Vec2 position) {
    return addCountBadge(kind, node, count, position, kBadgeTag);
}

// Adds a new frame on each call and does not remove an earlier one, so a caller that refreshes a
// count has to take the old badge off first.
int Manager::addCountBadge(int kind, engine::Node* node, int count, engine::Vec2 position, int tag) {
    if (count < 1 || (kind != 0 && kind != 10) || !node) return 0;
    // Clamped before the picture is chosen: 150 becomes 99 and gets the wider two-digit frame.
    count = std::min(count, 99);
    const char* picture = kind == 10 ? "image/system/frame_ato.png"
                          : count <= 9 ? "image/system/icon_frame_num1.png"
                                       : "image/system/icon_frame_num2.png";
    engine::Sprite* frame = engine::Sprite::create(picture);
    if (!frame) return 0;
    frame->setPosition(position);

    engine::Label* label = getCommonLbl2(18);
    label->setTextColor(engine::Color4B(255, 255, 255, 255));
    label->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::TOP);
    const engine::Size size = frame->getContentSize();
    // The box is as large as the frame, so the centred text sits in the middle of its width; the
    // negative y below moves the top-aligned number down into the picture.
    label->setDimensions(size.width, size.height);
    label->setPosition(kind == 10 ? engine::Vec2(12, -14) : engine::Vec2(0, -11));
    label->setString(std::to_string(count));
    frame->addChild(label);

    node->addChild(frame, 10, tag);
    return tag;
}

// Needs two passes, since the starting x depends on the total width. For widths 30 and 50 and
// start.x 100, align 1 places the labels at 60 and 90, align 2 at 20 and 50, any other value at
// 100 and 130. Null entries are skipped and take no space.
void Manager::setTextAlignMultiLbl(const std::vector<engine::Label*>& labels, engine::Vec2 start, int align) {
    float sum = 0.0f;
    for (engine::Label* label : labels) {
        if (!label) continue;
        // Must come before the width is read: with the fixed box still set, getContentSize would
        // give the box and not the text.
        label->setDimensions(0, label->getDimensions().height);
        sum += label->getContentSize().width;
    }
    float x = start.x;
    if (align == 1) x = start.x - sum / 2;
    else if (align == 2) x = start.x - sum;
    for (engine::Label* label : labels) {
        if (!label) continue;
        // The x is a left edge, which fits labels from the factories above because they ignore
        // their anchor point.
        label->setPosition(x, start.y);
        x += label->getContentSize().width;
    }
}
