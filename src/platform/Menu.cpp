/*
 * Builds touchable buttons and the menu that drives them. The menu keeps items as child nodes,
 * finds the front-most one under a touch, and holds that item from the start of the touch until it
 * ends, is cancelled or the menu leaves the stage. During that time it calls the item's select and
 * unselect hooks, which the picture-based items override to switch the visible node. The callback
 * runs only from activation, after the menu has gone back to waiting. Each item's content size is
 * its touch box, so whatever replaces a normal picture or a label must also refresh the size.
 */
#include "platform/Menu.h"

#include <cstdarg>

#include "platform/Director.h"

namespace engine {

// ---- MenuItem ----------------------------------------------------------------------------------

MenuItem* MenuItem::create() { return create(ccMenuCallback()); }

MenuItem* MenuItem::create(const ccMenuCallback& callback) {
    return createInitialized<MenuItem>([&](MenuItem* item) { return item->initWithCallback(callback); });
}

bool MenuItem::init() { return initWithCallback(ccMenuCallback()); }

// The centred anchor matters to the align methods of the menu, which place each item by its
// middle. The flags are set directly rather than through setEnabled(), so an override does not run
// before its pictures or label exist.
bool MenuItem::initWithCallback(const ccMenuCallback& callback) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    callback_ = callback;
    enabled_ = true;
    selected_ = false;
    return true;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may take this item out of its menu, and that releases the menu's reference.
    // This extra reference keeps the object valid until activate() returns.
    RefPtr<MenuItem> keep(this);
    ccMenuCallback callback = callback_;  // the callback may replace itself
    callback(this);
}

void MenuItem::selected() { selected_ = true; }
void MenuItem::unselected() { selected_ = false; }
void MenuItem::setEnabled(bool enabled) { enabled_ = enabled; }

void MenuItem::setTarget(Ref* target, SEL_MenuHandler selector) {
    // Leaving either part null clears the callback, so activate() then returns without doing
    // anything.
    if (!target || !selector) {
        callback_ = nullptr;
        return;
    }
    callback_ = [target, selector](Ref* sender) { (target->*selector)(sender); };
}

// Uses position, anchor and content size only, so scale and rotation do not count. With position
// (100, 50), size 40 x 20 and anchor (0.5, 0.5) the box starts at (80, 40) and keeps the size 40 x
// 20.
Rect MenuItem::rect() const {
    const Size& s = getContentSize();
    const Vec2& a = getAnchorPoint();
    return Rect(getPosition().x - s.width * a.x, getPosition().y - s.height * a.y, s.width, s.height);
}

// ---- MenuItemSprite ----------------------------------------------------------------------------

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled) {
    return create(normal, selected, disabled, ccMenuCallback());
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, const ccMenuCallback& callback) {
    return create(normal, selected, nullptr, callback);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled,
                                       const ccMenuCallback& callback) {
    return createInitialized<MenuItemSprite>([&](MenuItemSprite* item) {
        return item->initWithNormalSprite(normal, selected, disabled, callback);
    });
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled,
                                          const ccMenuCallback& callback) {
    if (!initWithCallback(callback)) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    updateImagesVisibility();
    return true;
}

// Works on any of the three picture slots by reference. The new node is attached and stored before
// the old one is removed, so exit callbacks of the old node already find the new one in the slot.
void MenuItemSprite::replaceImage(Node*& slot, Node* image, int z) {
    // Without this test, setting the same node again would be refused by addChild(), and the
    // removal below would then detach the very node the slot still points to.
    if (image == slot) return;
    if (image) {
        addChild(image, z);
        // With a zero anchor, a picture at position (0, 0) starts at the item's own origin and so
        // fills the box that touches are tested against.
        image->setAnchorPoint(Vec2::ZERO);
    }
    Node* old = slot;
    slot = image;
    if (old) removeChild(old, true);
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(normal_, image, 0);
    // Only the normal picture sets the touch box. The other two pictures may have different sizes
    // without changing where the item can be hit.
    setContentSize(normal_ ? normal_->getContentSize() : Size::ZERO);
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(selectedImage_, image, 0);
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(disabled_, image, 0);
    updateImagesVisibility();
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    if (!normal_) return;
    if (disabled_) disabled_->setVisible(false);
    // Without a selected picture the normal one stays on, so a pressed item never turns blank.
    if (selectedImage_) {
        normal_->setVisible(false);
        selectedImage_->setVisible(true);
    } else {
        normal_->setVisible(true);
    }
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    // Pictures already match the state when nothing changes, because the setters and the init
    // method each refresh them.
    if (enabled_ == enabled) return;
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

// Derives the visible picture from enabled_ and selected_, leaving at most one shown. An enabled
// item shows the selected picture only if it is pressed and has one, otherwise the normal one. A
// disabled item shows its disabled picture, or falls back to the normal one. The pressed flag is
// ignored while disabled but not cleared.
void MenuItemSprite::updateImagesVisibility() {
    if (enabled_) {
        bool showSelected = selected_ && selectedImage_;
        if (normal_) normal_->setVisible(!showSelected);
        if (selectedImage_) selectedImage_->setVisible(showSelected);
        if (disabled_) disabled_->setVisible(false);
    } else if (disabled_) {
        if (normal_) normal_->setVisible(false);
        if (selectedImage_) selectedImage_->setVisible(false);
        disabled_->setVisible(true);
    } else {
        if (normal_) normal_->setVisible(true);
        if (selectedImage_) selectedImage_->setVisible(false);
    }
}

// ---- MenuItemImage -----------------------------------------------------------------------------

MenuItemImage* MenuItemImage::create() { return create("", "", "", ccMenuCallback()); }

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage) {
    return create(normalImage, selectedImage, "", ccMenuCallback());
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const std::string& disabledImage) {
    return create(normalImage, selectedImage, disabledImage, ccMenuCallback());
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const ccMenuCallback& callback) {
    return create(normalImage, selectedImage, "", callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const std::string& disabledImage, const ccMenuCallback& callback) {
    return createInitialized<MenuItemImage>([&](MenuItemImage* item) {
        return item->initWithNormalImage(normalImage, selectedImage, disabledImage, callback);
    });
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     Ref* target, SEL_MenuHandler selector) {
    MenuItemImage* item = create(normalImage, selectedImage, "", ccMenuCallback());
    // The selector form cannot go through the init path, which takes a function object, so the
    // handler is attached once the item exists.
    if (item) item->setTarget(target, selector);
    return item;
}

bool MenuItemImage::initWithNormalImage(const std::string& normalImage, const std::string& selectedImage,
                                        const std::string& disabledImage, const ccMenuCallback& callback) {
    // An empty name means that the state has no picture, and the sprite loader is not asked for
    // it. The null then passes through the picture setters, which accept it.
    Node* normal = normalImage.empty() ? nullptr : Sprite::create(normalImage);
    Node* selected = selectedImage.empty() ? nullptr : Sprite::create(selectedImage);
    Node* disabled = disabledImage.empty() ? nullptr : Sprite::create(disabledImage);
    return initWithNormalSprite(normal, selected, disabled, callback);
}

void MenuItemImage::setNormalSpriteFrame(SpriteFrame* frame) { setNormalImage(Sprite::createWithSpriteFrame(frame)); }
void MenuItemImage::setSelectedSpriteFrame(SpriteFrame* frame) { setSelectedImage(Sprite::createWithSpriteFrame(frame)); }
void MenuItemImage::setDisabledSpriteFrame(SpriteFrame* frame) { setDisabledImage(Sprite::createWithSpriteFrame(frame)); }

// ---- MenuItemLabel -----------------------------------------------------------------------------

MenuItemLabel* MenuItemLabel::create(Node* label) { return create(label, ccMenuCallback()); }

MenuItemLabel* MenuItemLabel::create(Node* label, const ccMenuCallback& callback) {
    return createInitialized<MenuItemLabel>([&](MenuItemLabel* item) { return item->initWithLabel(label, callback); });
}

bool MenuItemLabel::initWithLabel(Node* label, const ccMenuCallback& callback) {
    if (!initWithCallback(callback)) return false;
    setLabel(label);
    return true;
}

// Follows the same order as the picture slots: attach the new node, store it, then remove the old
// one. A null label leaves the item with size zero.
void MenuItemLabel::setLabel(Node* label) {
    if (label == label_) return;
    if (label) {
        addChild(label);
        label->setAnchorPoint(Vec2::ZERO);
        setContentSize(label->getContentSize());
    } else {
        setContentSize(Size::ZERO);
    }
    Node* old = label_;
    label_ = label;
    if (old) removeChild(old, true);
}

void MenuItemLabel::setString(const std::string& text) {
    if (auto* l = dynamic_cast<Label*>(label_)) {
        l->setString(text);
        // New text changes the label's size, and the item must take it over or touches would still
        // be tested against the old text's box.
        setContentSize(l->getContentSize());
    }
}

void MenuItemLabel::setEnabled(bool enabled) {
    // The colour is saved only on a real change from enabled to disabled. A second
    // setEnabled(false) would otherwise save the disabled colour as the backup, and enabling could
    // not bring the first colour back. The comparison needs the old flag, so the base call comes
    // last.
    if (enabled_ != enabled && label_) {
        if (!enabled) {
            colorBackup_ = label_->getColor();
            label_->setColor(disabledColor_);
        } else {
            label_->setColor(colorBackup_);
        }
    }
    MenuItem::setEnabled(enabled);
}

// ---- Menu --------------------------------------------------------------------------------------

Menu* Menu::create() { return createWithArray({}); }

Menu* Menu::create(MenuItem* item, ...) {
    std::vector<MenuItem*> items;
    // A null first argument means an empty list, and the variable arguments are not read at all.
    if (item) {
        items.push_back(item);
        va_list args;
        va_start(args, item);
        while (MenuItem* next = va_arg(args, MenuItem*)) items.push_back(next);
        va_end(args);
    }
    return createWithArray(items);
}

Menu* Menu::createWithItem(MenuItem* item) {
    return createWithArray(item ? std::vector<MenuItem*>{item} : std::vector<MenuItem*>{});
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    return createInitialized<Menu>([&](Menu* menu) { return menu->initWithArray(items); });
}

Menu::~Menu() = default;

bool Menu::init() { return initWithArray({}); }

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Node::init()) return false;
    enabled_ = true;
    Size win = Director::getInstance()->getWinSize();
    // The origin of the menu lands on its position, here the middle of the screen, although the
    // content size covers the whole screen.
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(win);
    setPosition(Vec2(win.width / 2, win.height / 2));
    // Rising z values keep the list order: later items lie in front for touches, and the align
    // methods meet the items in the order given. Null entries are skipped and use up no z value.
    int z = 0;
    for (MenuItem* item : items)
        if (item) addChild(item, z++);

    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    // The handlers capture a bare this pointer. That holds because the listener is registered for
    // this node, and the node's destructor removes the listeners of its target.
    listener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_, this);
    state_ = State::WAITING;
    return true;
}

// Children come sorted from back to front, so walking them in reverse finds the front-most hit
// first. Hidden and disabled items are passed over, letting an item behind them take the touch.
// Only direct children are looked at.
MenuItem* Menu::getItemForTouch(Touch* touch) const {
    const Vec2 location = touch->getLocation();
    const auto& children = getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        Vec2 local = item->convertToNodeSpace(location);
        if (Rect(Vec2::ZERO, item->getContentSize()).containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    // A second finger is refused while one touch is tracked, since there is room for a single
    // tracked item.
    if (state_ != State::WAITING || !isVisible() || !enabled_) return false;
    // isVisible() tells about one node only, so the parents have to be asked one by one.
    for (Node* p = getParent(); p; p = p->getParent())
        if (!p->isVisible()) return false;
    MenuItem* item = getItemForTouch(touch);
    if (!item) return false;
    tracked_ = item;
    state_ = State::TRACKING_TOUCH;
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    if (state_ != State::TRACKING_TOUCH || !tracked_) return;
    // Being inside means being the front-most usable item under the touch. An item that gets
    // disabled, hidden or covered by another item during the touch therefore counts as left.
    bool inside = getItemForTouch(touch) == tracked_.get();
    if (inside && !tracked_->isSelected()) tracked_->selected();
    else if (!inside && tracked_->isSelected()) tracked_->unselected();
}

void Menu::onTouchEnded(Touch* touch, Event*) {
    RefPtr<Menu> keepMenu(this);
    // Tracking is cleared before any hook or callback runs, so code called from here finds a
    // waiting menu. The local reference keeps the item alive after that.
    RefPtr<MenuItem> item = std::move(tracked_);
    tracked_.reset();
    state_ = State::WAITING;
    if (!item) return;
    // The hit test runs before unselected(), which may be overridden and change the item. An item
    // taken out of the menu during the touch is no longer found here and is not activated.
    bool inside = getItemForTouch(touch) == item.get();
    // Unselecting first lets the callback set pictures or the enabled state without having them
    // overwritten afterwards.
    item->unselected();
    if (inside) item->activate();
}

void Menu::onTouchCancelled(Touch*, Event*) {
    RefPtr<Menu> keepMenu(this);
    RefPtr<MenuItem> item = std::move(tracked_);
    tracked_.reset();
    state_ = State::WAITING;
    if (item) item->unselected();
}

void Menu::onExit() {
    // Ends a touch in progress when the menu leaves the stage. If the state stayed at tracking,
    // onTouchBegan() would refuse every touch after the menu came back.
    if (state_ == State::TRACKING_TOUCH) {
        RefPtr<MenuItem> item = std::move(tracked_);
        tracked_.reset();
        if (item) item->unselected();
        state_ = State::WAITING;
    }
    Node::onExit();
}

void Menu::alignItemsVertically() { alignItemsVerticallyWithPadding(5.0f); }

void Menu::alignItemsVerticallyWithPadding(float padding) {
    const auto& children = getChildren();
    // Starting at minus one padding cancels the extra one the loop adds, since n items have n - 1
    // gaps. Heights 40 and 20 with padding 5 give 65, so y starts at 32.5; the centres land at
    // 12.5 and -22.5, with a gap of 5 between the items. Every child counts, hidden ones too.
    float height = -padding;
    for (Node* c : children) height += c->getContentSize().height * c->getScaleY() + padding;
    float y = height / 2.0f;
    for (Node* c : children) {
        float h = c->getContentSize().height * c->getScaleY();
        c->setPosition(Vec2(0.0f, y - h / 2.0f));
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally() { alignItemsHorizontallyWithPadding(5.0f); }

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    const auto& children = getChildren();
    float width = -padding;
    for (Node* c : children) width += c->getContentSize().width * c->getScaleX() + padding;
    // Starts at the left edge and moves right. Widths 30 and 50 with padding 10 make 90, so x
    // starts at -45 and the centres land at -30 and 20.
    float x = -width / 2.0f;
    for (Node* c : children) {
        float w = c->getContentSize().width * c->getScaleX();
        c->setPosition(Vec2(x + w / 2.0f, 0.0f));
        x += w + padding;
    }
}

}  // namespace engine
