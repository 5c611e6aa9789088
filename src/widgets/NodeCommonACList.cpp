/*
 * Draws a button with a drop-down list and reports the choice to its owner by events. For the
 * types 0, 1 and 2 a press steps to the next entry and the panel stays collapsed; for the others
 * it opens or closes the panel. touchIndex is the choice in force and pendingIndex the row last
 * tapped: type 3 takes a tap over at once, the other opening types when the panel has closed.
 * isBusy blocks presses and row taps from the start of a slide until its final callback. Reports
 * can make the owner remove the widget, hence the local references around them.
 */
#include "widgets/NodeCommonACList.h"

#include <cstdio>

#include "app/Manager.h"
#include "framework/Base.h"
#include "platform/Action.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scale9Sprite.h"
#include "platform/Sprite.h"
#include "widgets/WidgetPictures.h"

using namespace engine;
using records::floatOf;
using records::intOf;
using records::textOf;

namespace {

constexpr float kOpenSeconds = 0.1f;
// A short rest after the panel has collapsed, so the closing events come 0.15 seconds after the
// press (0.1 + 0.05).
constexpr float kCloseDelaySeconds = 0.05f;

std::string numbered(const char* format, int number) {
    char buf[128];
    std::snprintf(buf, sizeof buf, format, number);
    return buf;
}

const char* listPicture(int type) {
    switch (type) {
        case 0: return "image/live/sort_menu.png";
        case 1: return "image/friend/sort_menu.png";
        case 2: return "image/friend/sort_menu_short.png";
        case 3: return "image/another/frame_member_open.png";
        case 80: return "image/maker/popup_account.png";
        case 81: return "image/ranking/popup_select_number.png";
        default: return "image/event/coop/popup_select_number.png";
    }
}

// The panel's place relative to the widget, for the raw "margin" m.
Vec2 panelPosition(int type, float m) {
    switch (type) {
        case 0: return Vec2(0, m);
        case 3: return Vec2(-180, -4 - m);
        case 80: return Vec2(0, 38 - m);
        case 81: return Vec2(-63, -9 - m);
        default: return Vec2(0, -m);
    }
}

// The rows' y offset within the panel.
float rowsOffset(int type) { return (type == 3 || type == 80 || type == 81) ? 10.0f : 0.0f; }

const char* cursorPicture(int type) {
    switch (type) {
        case 3:
        case 80: return "image/another/bar_member_right.png";
        case 81: return "image/ranking/popup_selected_number.png";
        case 100: return "image/event/coop/popup_selected_number.png";
        default: return nullptr;
    }
}

// A transparent tap area of the row's size.
MenuItemSprite* rowItem(float width, float height, const ccMenuCallback& callback) {
    // Built by a function because the item needs two separate sprites: a node can have just one
    // parent.
    auto area = [&] {
        Sprite* sprite = Sprite::create();
        sprite->setTextureRect(Rect(0, 0, width, height));
        return sprite;
    };
    return MenuItemSprite::create(area(), area(), callback);
}

}  // namespace

NodeCommonACList* NodeCommonACList::createWithParams(BaseNode* owner, Record params) {
    return make<NodeCommonACList>(owner, std::move(params), nullptr);
}

NodeCommonACList* NodeCommonACList::createWithParams(BaseNode* owner, Record params, Base* scene) {
    return make<NodeCommonACList>(owner, std::move(params), scene);
}

void NodeCommonACList::onEnter() {
    BaseNode::onEnter();
    getSize();
    if (!button) setUpUi();  // entering again after a removal keeps what was built
    scheduleUpdate();
}

bool NodeCommonACList::isCycling() const { return type() == 0 || type() == 1 || type() == 2; }

void NodeCommonACList::report(const std::string& event) { NodeCommonACListBase::report(event, type() == 80); }

void NodeCommonACList::setUpUi() {
    const int t = type();
    const float margin = floatOf(params, "margin");
    listCount = intOf(params, "listCount");
    rowHeight = floatOf(params, "rowHeight");
    signedMargin = t == 0 ? margin : -margin;
    // The panel unfolds by its y scale, which works from the anchor: type 0 grows upwards from its
    // bottom edge, the others downwards from their top edge.
    panelAnchorY = t == 0 ? 0.0f : 1.0f;
    // Both indices start equal, so opening and closing without a tap on another row reports no
    // selection.
    touchIndex = pendingIndex = intOf(params, "default");

    // The panel, collapsed.
    if (t == 81 || t == 100) {
        // The inner rectangle leaves a border of 20 on each side unstretched, and the panel height
        // follows the rows: 5 rows of 50 give 250. If the picture cannot be loaded, an empty
        // sprite takes the same size, so the rows still have their place.
        ui::Scale9Sprite* nine = ui::Scale9Sprite::create(listPicture(t), Rect(0, 0, 380, 300), Rect(20, 20, 340, 260));
        if (!nine) nine = ui::Scale9Sprite::create();
        nine->setContentSize(Size(380, rowHeight * listCount));
        listPanel = nine;
    } else {
        listPanel = widgetpictures::pictureOrEmpty(listPicture(t));
    }
    listPanel->setAnchorPoint(Vec2(0.5f, panelAnchorY));
    listPanel->setPosition(panelPosition(t, margin));
    listPanel->setScaleX(1.0f);
    listPanel->setScaleY(0.0f);
    addChild(listPanel, t == 80 ? 10 : 0);
    // The content size ignores the scale, so the layout below works although the panel is
    // collapsed to y scale 0.
    const Size panelSize = listPanel->getContentSize();

    if (const char* picture = cursorPicture(t)) {
        cursor = widgetpictures::pictureOrEmpty(picture);
        cursor->setAnchorPoint(Vec2::ZERO);
        // Example for type 3 with row height 60, margin 10 and index 2: 2 * 60 + 10 - 4 = 126.
        // onItem repeats this formula when the choice moves.
        float y = touchIndex * rowHeight + ((t == 3 || t == 80) ? margin - 4 : 0.0f);
        cursor->setPosition(0, y);
        listPanel->addChild(cursor);
    }

    if (t == 80 || t == 81 || t == 100) {
        Label* text = Manager::getCommonLbl(20);
        text->setHorizontalAlignment(TextHAlignment::LEFT);
        text->setDimensions(panelSize.width, panelSize.height);
        text->setLineHeight(rowHeight);
        text->setAnchorPoint(Vec2::ZERO);
        text->setTextColor(Manager::hexToColor(t == 80 ? "ffffff" : "333333", 255));
        text->setPosition(t == 80 ? Vec2(60, -60) : Vec2(30, -rowHeight / 4));
        text->setString(textOf(params, "text"));  // shown as it stands, per cent signs included
        listPanel->addChild(text);
    }

    const float offset = rowsOffset(t);
    for (int i = 0; i < listCount; ++i) {
        MenuItemSprite* row = rowItem(panelSize.width, rowHeight, [this](Ref* sender) { onItem(sender); });
        // The tag is the row's index; onItem reads the choice back from it.
        row->setTag(i);
        row->setOpacity(0);
        Menu* menu = Menu::create(row, nullptr);
        // Row 0 is the lowest. For type 3 (offset 10) with row height 60 the centres lie at 40,
        // 100 and 160.
        menu->setPosition(panelSize.width / 2, offset + rowHeight / 2 + i * rowHeight);
        listPanel->addChild(menu, 2);
    }

    Sprite* normal = Sprite::create();
    button = MenuItemSprite::create(normal, Sprite::create(), [this](Ref* sender) { onButon(sender); });
    // The button starts with empty sprites and gets its first picture here, so touchIndex must be
    // set by now.
    setBtnImage();
    Menu* menu = Menu::create(button, nullptr);
    menu->setPosition(Vec2::ZERO);
    addChild(menu, 2);
}

void NodeCommonACList::setBtnImage() {
    if (!button) return;
    std::string picture;
    switch (type()) {
        // The pictures count from 1, the index from 0: index 0 shows btn_sort1.png.
        case 0: picture = numbered("image/live/btn_sort%d.png", touchIndex + 1); break;
        case 1:
        case 2: picture = numbered("image/friend/btn_sort%d.png", touchIndex + 1); break;
        case 3: picture = isOpen ? "image/another/btn_menber_close.png" : "image/another/btn_menber_open.png"; break;
        case 80: picture = "image/maker/frame_account.png"; break;
        case 81: picture = "image/ranking/frame_select_number.png"; break;
        default: picture = "image/event/coop/frame_select_number.png"; break;
    }
    button->setNormalImage(widgetpictures::pictureOrEmpty(picture));
    button->setSelectedImage(widgetpictures::pictureOrEmpty(picture));
}

void NodeCommonACList::onButon(Ref*) {
    if (isBusy) return;
    Manager::playSE("se_btn_negative", true);
    isBusy = true;
    if (isCycling()) {
        // The widget is still used after the two reports, so it must survive being removed by the
        // owner in between.
        RefPtr<NodeCommonACList> keep(this);
        // Wraps after the last entry: with a listCount of 3 the index runs 0, 1, 2, 0. It is set
        // before the report, so the owner reads the new choice.
        touchIndex = touchIndex + 1 >= listCount ? 0 : touchIndex + 1;
        pendingIndex = touchIndex;
        report("onACListSelect");
        report("onACListClose");
        isOpen = false;
        isBusy = false;
        setBtnImage();
        return;
    }
    // isBusy stays true here; the callback at the end of the slide clears it.
    isOpen ? close() : open();
}

void NodeCommonACList::open() {
    // Set at the start of the opening, whereas closing clears it at the end. In both slides isBusy
    // keeps the rows from reacting.
    isOpen = true;
    setBtnImage();
    listPanel->runAction(Sequence::create(ScaleTo::create(kOpenSeconds, 1.0f, 1.0f),
                                          CallFunc::create([this] { isBusy = false; })));
    report("onACListOpen");
}

void NodeCommonACList::close() {
    listPanel->runAction(Sequence::create(ScaleTo::create(kOpenSeconds, 1.0f, 0.0f),
                                          DelayTime::create(kCloseDelaySeconds),
                                          CallFunc::create([this] { finishClosing(); })));
}

// Takes over the tapped row once the panel is shut. Example: choice 1 and a tap on row 3 give
// "onACListSelect" with touchIndex 3, then "onACListClose"; a tap on row 1 gives the close event
// alone. The flags are reset first, so the owner finds the list closed and ready for a press.
void NodeCommonACList::finishClosing() {
    RefPtr<NodeCommonACList> keep(this);
    isBusy = false;
    isOpen = false;
    setBtnImage();
    if (pendingIndex != touchIndex) {
        touchIndex = pendingIndex;
        report("onACListSelect");
    }
    report("onACListClose");
}

void NodeCommonACList::onItem(Ref* sender) {
    // A collapsed panel shows no rows to tap.
    if (isBusy || !isOpen || !sender) return;
    pendingIndex = static_cast<Node*>(sender)->getTag();
    if (type() != 3) {
        // The panel is open and idle here, so this press takes the closing path, sound included,
        // and finishClosing reports the choice.
        onButon(sender);
        return;
    }
    // Type 3 stays open after a tap, and tapping the current row reports nothing.
    if (pendingIndex == touchIndex) return;
    // The cursor is moved after the report, by which time the owner may have removed the widget.
    RefPtr<NodeCommonACList> keep(this);
    touchIndex = pendingIndex;
    report("onACListSelect");
    if (cursor) cursor->setPosition(0, touchIndex * rowHeight + floatOf(params, "margin") - 4);
}
