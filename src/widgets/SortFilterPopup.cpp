/*
 * Builds a two-pane pop-up from nodes and lets its buttons write straight into the owner's pending
 * values. open stores the pointers, the layout and the actions before building, because the pane
 * builders and the button callbacks read them through this object. Both panes are built at once
 * and turning between them only switches visibility, so their state survives the turn. The public
 * node pointers lead into the tree hung on the owner; close removes that tree and clears them.
 */
#include "widgets/SortFilterPopup.h"

#include "app/Manager.h"
#include "framework/Base.h"
#include "platform/Action.h"
#include "platform/Label.h"
#include "platform/Scene.h"
#include "platform/Menu.h"
#include "platform/Sprite.h"
#include "widgets/WidgetPictures.h"

using namespace engine;

namespace {

// An invisible touch area over a pane's title that turns to the other pane.
MenuItemLabel* tabSpot(const char* colour, const std::function<void()>& turn) {
    Label* text = Manager::getCommonLbl2(50);
    text->setString("--並び替え--");
    text->setHorizontalAlignment(TextHAlignment::CENTER);
    // The second argument of 0 makes the text fully transparent, while the 200 by 80 box below
    // still gives the item an area to touch.
    text->setTextColor(Manager::hexToColor(colour, 0));
    text->setDimensions(200, 80);
    return MenuItemLabel::create(text, [turn](Ref*) {
        Manager::playSE("se_btn_positive", true);
        turn();
    });
}

// A picture button named after its picture's file ("btn_kettei"), so that scripts can tap it.
MenuItemImage* pictureItem(const std::string& picture, const ccMenuCallback& callback) {
    MenuItemImage* item = MenuItemImage::create(picture, picture, callback);
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the name starts at the
    // first character.
    const size_t slash = picture.find_last_of('/') + 1;
    const size_t dot = picture.find_last_of('.');
    // A dot before the slash belongs to a folder, so the name then runs to the end.
    // "image/another/btn_kettei.png" has slash 14 and dot 24, which gives the 10 characters
    // "btn_kettei".
    item->setName(picture.substr(slash, dot == std::string::npos || dot < slash ? std::string::npos : dot - slash));
    return item;
}

}  // namespace

Node* SortFilterPopup::addGrowingLayer(Node* owner, const Size& size, int tag) {
    LayerColor* dim = LayerColor::create(Color4B(30, 30, 30, 170), size.width, size.height);
    owner->addChild(dim, OverlayTag::kOverlayZOrder, tag);
    Base::addTouchBlocker(dim);
    Layer* inner = Layer::create();
    inner->setContentSize(size);
    dim->addChild(inner);
    // Only the inner layer is scaled, so the dimming and the touch blocker cover the full size
    // while the content is still growing.
    inner->setScale(0.0f);
    inner->runAction(ScaleTo::create(0.1f, 1.0f));
    return inner;
}

Menu* SortFilterPopup::menuAt(MenuItem* item, const Vec2& position) {
    Menu* menu = Menu::create(item, nullptr);
    // With the item at the menu's origin, the menu's position is the button's position; the active
    // frames rely on this when they move to a menu's getPosition.
    item->setPosition(Vec2::ZERO);
    menu->setPosition(position);
    return menu;
}

void SortFilterPopup::open(Node* owner, const Size& size, int tag, const Layout& layout, int* pendingKey,
                           int* pendingOrder, Actions actions) {
    owner_ = owner;
    tag_ = tag;
    // The copy holds the toggles' pending pointers, not the flags themselves, so the flags, like
    // the key and direction ints, must live as long as the pop-up is open.
    layout_ = layout;
    pendingKey_ = pendingKey;
    pendingOrder_ = pendingOrder;
    actions_ = std::move(actions);

    Node* container = addGrowingLayer(owner, size, tag);
    // addGrowingLayer answers the inner container, so the dimmed layer is fetched by its tag.
    // close removes by the same tag, so no other child of the owner may carry it.
    layer = owner->getChildByTag(tag);
    buildSortPane(container, size);
    buildFilterPane(container, size);

    auto* decide = pictureItem("image/another/btn_kettei.png", [this](Ref*) {
        Manager::playSE("se_btn_positive", true);
        // The owner's action runs before close, while the node pointers are still set; without an
        // action the button only closes.
        if (actions_.decide) actions_.decide();
        close();
    });
    container->addChild(menuAt(decide, Vec2(size.width / 2 + 270, 150)), 3);
}

void SortFilterPopup::close() {
    if (owner_) owner_->removeChildByTag(tag_);
    // These led into the removed tree. With filterPane and idolLabel null, setTogglePicture and
    // setIdolName do nothing until the next open.
    layer = sortPane = filterPane = keyFrame = orderFrame = upMenu = downMenu = nullptr;
    keyMenus.clear();
    idolLabel = nullptr;
}

void SortFilterPopup::buildSortPane(Node* container, const Size& size) {
    Sprite* pane = widgetpictures::pictureOrEmpty("image/another/popup_sort1.png");
    pane->setPosition(size.width / 2, size.height / 2);
    container->addChild(pane, 0);
    sortPane = pane;
    const float w = pane->getContentSize().width, h = pane->getContentSize().height;

    keyFrame = widgetpictures::pictureOrEmpty("image/another/frame_active.png");
    pane->addChild(keyFrame, layout_.frameDepth);
    // An index in keyMenus must equal its sort key, so menus left from an earlier open have to go
    // first.
    keyMenus.clear();
    for (size_t key = 0; key < layout_.keys.size(); ++key) {
        auto* item = pictureItem(layout_.keys[key].picture, [this, key](Ref*) {
            Manager::playSE("se_btn_positive", true);
            *pendingKey_ = static_cast<int>(key);
            // A frame still moving from an earlier tap is stopped first, or two moves would pull
            // at it together.
            keyFrame->stopAllActions();
            keyFrame->runAction(MoveTo::create(0.1f, keyMenus[key]->getPosition()));
        });
        Menu* menu = menuAt(item, Vec2(w / 2, h / 2) + layout_.keys[key].offset);
        pane->addChild(menu, 3);
        keyMenus.push_back(menu);
    }
    Sprite* line = widgetpictures::pictureOrEmpty("image/lesson/line_popup.png");
    line->setPosition(w / 2, h / 2 - 120);
    pane->addChild(line, layout_.lineDepth);

    orderFrame = widgetpictures::pictureOrEmpty("image/another/frame_active.png");
    pane->addChild(orderFrame, layout_.frameDepth);
    // Direction 0 is up and 1 is down. The callback looks up upMenu and downMenu when tapped,
    // since neither is set yet while the buttons are being made.
    auto orderButton = [this](const char* picture, int direction) {
        return pictureItem(picture, [this, direction](Ref*) {
            Manager::playSE("se_btn_positive", true);
            *pendingOrder_ = direction;
            orderFrame->stopAllActions();
            orderFrame->runAction(MoveTo::create(0.1f, (direction == 1 ? downMenu : upMenu)->getPosition()));
        });
    };
    upMenu = menuAt(orderButton("image/another/btn_sort1_up.png", 0), Vec2(w / 2 - 80, h / 2 - 160));
    downMenu = menuAt(orderButton("image/another/btn_sort1_down.png", 1), Vec2(w / 2 + 80, h / 2 - 160));
    pane->addChild(upMenu, 3);
    pane->addChild(downMenu, 3);

    if (!keyMenus.empty()) {
        // Only the frame falls back to key 0: with three buttons and a pending key of 5, the frame
        // sits on the first button and the pending value stays 5 until a key is tapped.
        const int key = *pendingKey_ >= 0 && *pendingKey_ < static_cast<int>(keyMenus.size()) ? *pendingKey_ : 0;
        keyFrame->setPosition(keyMenus[static_cast<size_t>(key)]->getPosition());
    }
    // A direction other than 1 is framed as up.
    orderFrame->setPosition((*pendingOrder_ == 1 ? downMenu : upMenu)->getPosition());

    pane->addChild(menuAt(tabSpot(layout_.tabSpotColour,
                                  [this] {
                                      // filterPane is read at the tap, so it does not matter that
                                      // the filter pane is built after this one.
                                      filterPane->setVisible(true);
                                      sortPane->setVisible(false);
                                  }),
                          Vec2(w / 2 + 100, 365)),
                   layout_.tabSpotDepth);

    // The close button on the pane's upper right corner.
    auto* closeItem = pictureItem("image/another/btn_close.png", [this](Ref*) {
        Manager::playSE("se_btn_negative", true);
        close();
    });
    // The button hangs on the container, not on the pane, so it stays visible on both panes; its
    // position is therefore the pane's centre plus half the pane's size, less 10 each way.
    container->addChild(menuAt(closeItem, Vec2(pane->getPositionX() + w / 2 - 10, pane->getPositionY() + h / 2 - 10)),
                        3);
}

void SortFilterPopup::buildFilterPane(Node* container, const Size& size) {
    Sprite* pane = widgetpictures::pictureOrEmpty("image/another/popup_sort2.png");
    pane->setPosition(size.width / 2, size.height / 2);
    pane->setVisible(false);
    container->addChild(pane, 0);
    filterPane = pane;
    const float w = pane->getContentSize().width, h = pane->getContentSize().height;

    auto* idol = pictureItem("image/another/frame_membername.png", [this](Ref*) {
        if (actions_.pickIdol) actions_.pickIdol();
    });
    idolLabel = Manager::getCommonLbl4(20);
    idolLabel->setTextColor(Manager::hexToColor("ffffff", 255));
    idolLabel->setDimensions(400, 26);
    idolLabel->setPosition(10, 4);
    idol->addChild(idolLabel);
    pane->addChild(menuAt(idol, Vec2(w / 2, h / 2 + 100)), 3, kIdolMenuTag);

    for (size_t i = 0; i < layout_.toggles.size(); ++i) {
        const Toggle& toggle = layout_.toggles[i];
        // Skipping leaves the numbering alone: if toggle 1 is not offered, toggle 2 still gets tag
        // 1002, which setTogglePicture computes from the index.
        if (!toggle.pending) continue;
        const std::string& first = *toggle.pending ? toggle.offPicture : toggle.onPicture;
        // The index is captured instead of the reference, and the toggle is looked up in layout_
        // at each tap.
        auto* item = pictureItem(first, [this, i](Ref*) {
            Manager::playSE("se_btn_positive", true);
            bool* flag = layout_.toggles[i].pending;
            *flag = !*flag;
            setTogglePicture(i);
        });
        item->setTag(kToggleItemTag);
        pane->addChild(menuAt(item, Vec2(w / 2, h / 2) + toggle.offset), 3, kFirstToggleTag + static_cast<int>(i));
    }

    auto* reset = pictureItem("image/another/btn_reset.png", [this](Ref*) {
        Manager::playSE("se_btn_negative", true);
        // The flags are cleared before afterReset runs, so the owner's step sees the cleared
        // state. The sort key and direction are left as they are.
        clearToggles();
        if (actions_.afterReset) actions_.afterReset();
    });
    pane->addChild(menuAt(reset, Vec2(w / 2 + 110, h / 2 - 170)), 3);

    pane->addChild(menuAt(tabSpot(layout_.tabSpotColour,
                                  [this] {
                                      sortPane->setVisible(true);
                                      filterPane->setVisible(false);
                                  }),
                          Vec2(w / 2 - 100, 365)),
                   layout_.tabSpotDepth);
}

void SortFilterPopup::setIdolName(const std::string& name) {
    if (idolLabel) idolLabel->setString(name);
}

void SortFilterPopup::setTogglePicture(size_t index) {
    // clearToggles also comes through here when no pop-up is open; the flags are then cleared
    // without any picture to change.
    if (!filterPane || index >= layout_.toggles.size()) return;
    const Toggle& toggle = layout_.toggles[index];
    if (!toggle.pending) return;
    // The lookup takes two steps: the toggle's menu by its tag in the pane, then the item by its
    // tag in that menu.
    Node* menu = filterPane->getChildByTag(kFirstToggleTag + static_cast<int>(index));
    auto* item = menu ? dynamic_cast<MenuItemSprite*>(menu->getChildByTag(kToggleItemTag)) : nullptr;
    if (!item) return;
    const std::string& picture = *toggle.pending ? toggle.offPicture : toggle.onPicture;
    // The else branch replaces the normal picture alone, so the pressed one stays as the button
    // was made.
    if (layout_.togglePressedFollows)
        widgetpictures::setButtonPicture(item, picture);
    else
        item->setNormalImage(widgetpictures::pictureOrEmpty(picture));
}

void SortFilterPopup::clearToggles() {
    for (size_t i = 0; i < layout_.toggles.size(); ++i) {
        if (!layout_.toggles[i].pending) continue;
        *layout_.toggles[i].pending = false;
        // The flag is already false here, so this sets the "on" picture; in the other order the
        // old picture would stay.
        setTogglePicture(i);
    }
}
