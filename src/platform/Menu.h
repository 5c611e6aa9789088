// Menus and their items (image buttons, label buttons, sprite buttons).
//
// A menu holds items and takes the touches that fall on them through a one-by-one touch listener
// with scene-graph priority that swallows what it claims:
//   - began: claimed only when the menu is enabled and visible, every ancestor is visible, and the
//     touch falls inside an enabled, visible item's box (its content rectangle, in the item's own
//     space, so scale and rotation count); the front-most such item is selected;
//   - moved: leaving the item unselects it, coming back selects it again;
//   - ended: the item is unselected and, when the touch ends inside the item where it began,
//     activated (its callback runs with the item as sender);
//   - cancelled: the item is unselected.
// The menu and the item are kept alive while the callback runs, so it may remove either.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/EventDispatcher.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "platform/Sprite.h"

namespace engine {

using ccMenuCallback = std::function<void(Ref*)>;

class MenuItem : public Node {
public:
    static MenuItem* create();
    static MenuItem* create(const ccMenuCallback& callback);
    bool init() override;
    bool initWithCallback(const ccMenuCallback& callback);

    // Runs the callback with this item as sender (only while enabled).
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool enabled);
    virtual bool isEnabled() const { return enabled_; }

    void setCallback(const ccMenuCallback& callback) { callback_ = callback; }
    // The older form: a member operation of a reference-counted object (not retained).
    void setTarget(Ref* target, SEL_MenuHandler selector);
    // The item's box in its parent's space (position, anchor point and content size).
    Rect rect() const;

    MenuItem() = default;

protected:
    ccMenuCallback callback_;
    bool selected_ = false;
    bool enabled_ = true;
};

// An item shown by up to three nodes: normal, selected (pressed) and disabled. The item takes the
// normal node's size.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr);
    static MenuItemSprite* create(Node* normal, Node* selected, const ccMenuCallback& callback);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, const ccMenuCallback& callback);
    bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, const ccMenuCallback& callback);

    // Replacing a picture removes the old node; safe inside the item's own callback.
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selectedImage_; }
    Node* getDisabledImage() const { return disabled_; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

    MenuItemSprite() = default;

protected:
    void updateImagesVisibility();
    void replaceImage(Node*& slot, Node* image, int z);

    Node* normal_ = nullptr;         // children of the item
    Node* selectedImage_ = nullptr;
    Node* disabled_ = nullptr;
};

// An image button from picture files. A missing picture gives no node for that state (a missing
// normal picture leaves the item with size zero, which no touch can hit); it is not an error.
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create();
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage);
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const std::string& disabledImage);
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const ccMenuCallback& callback);
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const std::string& disabledImage, const ccMenuCallback& callback);
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 Ref* target, SEL_MenuHandler selector);
    bool initWithNormalImage(const std::string& normalImage, const std::string& selectedImage,
                             const std::string& disabledImage, const ccMenuCallback& callback);

    void setNormalSpriteFrame(SpriteFrame* frame);
    void setSelectedSpriteFrame(SpriteFrame* frame);
    void setDisabledSpriteFrame(SpriteFrame* frame);

    MenuItemImage() = default;
};

// A button showing a label (or any node); the item takes the label's size.
class MenuItemLabel : public MenuItem {
public:
    static MenuItemLabel* create(Node* label);
    static MenuItemLabel* create(Node* label, const ccMenuCallback& callback);
    bool initWithLabel(Node* label, const ccMenuCallback& callback);

    Node* getLabel() const { return label_; }
    void setLabel(Node* label);
    // Sets the text when the label is a Label.
    void setString(const std::string& text);
    void setDisabledColor(const Color3B& color) { disabledColor_ = color; }
    const Color3B& getDisabledColor() const { return disabledColor_; }
    void setEnabled(bool enabled) override;

    MenuItemLabel() = default;

private:
    Node* label_ = nullptr;  // child
    Color3B disabledColor_ = Color3B(126, 126, 126);
    Color3B colorBackup_ = Color3B::WHITE;
};

class Menu : public Node {
public:
    enum class State { WAITING, TRACKING_TOUCH };

    // Items end with a null: Menu::create(a, b, nullptr). The menu covers the screen, is placed at
    // the screen's centre and positions by its origin (the anchor point is ignored), so items at
    // (0, 0) sit at the menu's position.
    static Menu* create();
    static Menu* create(MenuItem* item, ...);
    static Menu* createWithItem(MenuItem* item);
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    ~Menu() override;

    bool init() override;
    bool initWithArray(const std::vector<MenuItem*>& items);

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // Items centred on the menu's origin, one above the other (first on top) / side by side
    // (first on the left), with the padding between neighbours; sizes count their scale.
    void alignItemsVertically();
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally();
    void alignItemsHorizontallyWithPadding(float padding);

    State getState() const { return state_; }
    MenuItem* getSelectedItem() const { return tracked_.get(); }
    EventListenerTouchOneByOne* getTouchListener() const { return listener_; }

    void onExit() override;

    Menu() = default;

protected:
    bool onTouchBegan(Touch* touch, Event* event);
    void onTouchMoved(Touch* touch, Event* event);
    void onTouchEnded(Touch* touch, Event* event);
    void onTouchCancelled(Touch* touch, Event* event);
    MenuItem* getItemForTouch(Touch* touch) const;

private:
    bool enabled_ = true;
    State state_ = State::WAITING;
    RefPtr<MenuItem> tracked_;
    EventListenerTouchOneByOne* listener_ = nullptr;
};

}  // namespace engine
