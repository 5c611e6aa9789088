// SortFilterPopup: the sort and filter pop-up of the card grids (the lesson's card list, the card
// exchange's materials, the album). It is built over its owner panel on a dimmed layer that
// swallows every touch, inside a container that grows in from scale 0 over 0.1 s, and works on the
// owner's pending choice only (the key, the direction and one off flag per toggle):
//
//   sort pane    the key buttons and the up / down buttons, each pair of rows with an active frame
//                that moves over 0.1 s to the button tapped; an invisible tab spot over the pane's
//                title turns to the filter pane
//   filter pane  (hidden at first) the idol-name button (menu tag 999) with its label, the toggles
//                (menu tags 1000 upwards, item tag 1 inside), the reset button and the tab spot
//                back to the sort pane
//   decide       the owner's decision, then the pop-up goes; close: the pop-up goes, nothing applied
//
// A toggle shows its "off" picture while its pending flag is set and its "on" picture otherwise.
// The owner keeps the object for its life; the nodes go with the pop-up.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Geometry.h"

namespace engine {
class Label;
class MenuItem;
class Menu;
class Node;
}  // namespace engine

class SortFilterPopup {
public:
    static constexpr int kIdolMenuTag = 999;
    static constexpr int kFirstToggleTag = 1000;
    static constexpr int kToggleItemTag = 1;

    // A button of a pane: its picture (normal and pressed) and its centre relative to the pane's.
    struct Button {
        std::string picture;
        engine::Vec2 offset;
    };
    // A filter toggle; a toggle without a pending flag is not offered (no menu, its tag unused).
    struct Toggle {
        std::string offPicture;
        std::string onPicture;
        engine::Vec2 offset;
        bool* pending = nullptr;
    };
    struct Layout {
        std::vector<Button> keys;  // sort keys 0, 1, ...
        std::vector<Toggle> toggles;
        int frameDepth = 0;  // the active frames and the divider in the sort pane
        int lineDepth = 0;
        int tabSpotDepth = 0;
        const char* tabSpotColour = "363636";
        // Whether a toggle's pressed picture follows its normal one (otherwise it keeps the one it
        // was made with).
        bool togglePressedFollows = false;
    };
    struct Actions {
        std::function<void()> decide;      // apply the pending choice (before the pop-up goes)
        std::function<void()> pickIdol;    // the idol-name button
        std::function<void()> afterReset;  // after the toggles were cleared
    };

    // The dimmed layer (30, 30, 30, 170) of the size under the tag (depth 999999999) on the owner,
    // swallowing touches, and on it the container that grows in; answers the container.
    static engine::Node* addGrowingLayer(engine::Node* owner, const engine::Size& size, int tag);
    // A menu of its own holding the item at the position.
    static engine::Menu* menuAt(engine::MenuItem* item, const engine::Vec2& position);

    // Builds the pop-up on the owner (visible size `size`) with the frames on the pending key and
    // direction (a key without a button frames key 0). The pending values are read and written
    // through the pointers while the pop-up is open.
    void open(engine::Node* owner, const engine::Size& size, int tag, const Layout& layout, int* pendingKey,
              int* pendingOrder, Actions actions);
    // The idol label's text (nothing when the pop-up was never opened).
    void setIdolName(const std::string& name);
    // Every offered toggle's flag cleared and its picture set (the reset button's step).
    void clearToggles();
    void setTogglePicture(size_t index);

    engine::Node* layer = nullptr;  // the dimmed layer
    engine::Node* sortPane = nullptr;
    engine::Node* filterPane = nullptr;
    engine::Node* keyFrame = nullptr;
    engine::Node* orderFrame = nullptr;
    std::vector<engine::Node*> keyMenus;
    engine::Node* upMenu = nullptr;
    engine::Node* downMenu = nullptr;
    engine::Label* idolLabel = nullptr;

private:
    void buildSortPane(engine::Node* container, const engine::Size& size);
    void buildFilterPane(engine::Node* container, const engine::Size& size);
    void close();

    engine::Node* owner_ = nullptr;
    int tag_ = 0;
    Layout layout_;
    int* pendingKey_ = nullptr;
    int* pendingOrder_ = nullptr;
    Actions actions_;
};
