// NodeCommonPage: the full-screen message page shared by the tutorial pages (NodeCommonTutorial)
// and the event rule pages (NodeCommonRule): a text in a frame, an optional picture, an optional
// background and one button, over a backdrop that blocks every touch beneath.
//
// A page is one Record:
//   "MESSAGE"     the text; every "$$" is a line break (a trailing "$$" gives an empty last line)
//   "BTN_FILE"    the button picture's file name
//   "IMAGE_FILE"  the picture above the text; empty or the number 0 ("0" / "0.0000000") for none
//   "BG_FILE"     the background under "image/bg/" (downloaded resources); empty or the number 0
//                 for none over the dimmed backdrop (30, 30, 30, 102); "1" or "1.0000000" for none
//                 over a fully clear backdrop, which blocks touches all the same
// (master numbers read as text with seven decimals, so both forms of 0 and 1 count).
//
// The widget covers the visible area from its parent's origin; the caller adds it unpositioned.
// The backdrop (the colour layer of the page shown) is the panel's kept node (contentLayer) and a
// child of the widget; building another page replaces it, so one backdrop exists at a time. Its
// inner layer holds the pictures (z-order 0) and the menus (z-order 3). The buttons have no press
// effect; there are no animations or timers.
//
// The two report targets: the owner node in the panel form (createWithParent with a BaseNode),
// else the owner scene (Base::eventFromView), always with a null sender.
#pragma once

#include <functional>

#include "framework/BaseNode.h"

namespace engine {
class Layer;
class LayerColor;
}  // namespace engine

class NodeCommonPage : public BaseNode {
public:
    // Where the parts of a page go and where their pictures come from.
    struct Look {
        std::string pictureFolder;  // "image/tutorial/" or "image/event/rule/"
        bool downloaded = false;    // button and picture from the downloaded resources
        engine::Vec2 pictureTopLeftFromTop;  // x, and distance below the top of the screen
        engine::Vec2 frameTopLeftFromTop;
        bool boldText = false;  // bold white outlined text, else regular "363636"
        int textSize = 24;
        engine::Vec2 textPosition;  // in the frame
        float buttonFromTop = 0;  // the button menu at (buttonX, H - buttonFromTop)
        float buttonX = 0;
    };

    // The kinds of "IMAGE_FILE" and "BG_FILE" texts.
    static bool isNumberZero(const std::string& text);
    static bool isNumberOne(const std::string& text);
    // "MESSAGE" with each "$$" as a line break.
    static std::string pageText(const std::string& message);

    bool init() override;
    // Neither page has per-frame work.
    void update(float dt) override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    // ---- members ----
    BaseNode* ownerNode = nullptr;  // not owned; null in the scene form
    bool reportToScene = true;
    engine::LayerColor* backdrop = nullptr;  // the same node as contentLayer

protected:
    void setOwners(Base* owner, BaseNode* node);
    // Removes the backdrop of the page before, then builds this page; answers the inner layer.
    engine::Layer* buildPage(const Record& page, const Look& look, std::function<void(engine::Ref*)> onButton);
    void removeBackdrop();
    void report(const std::string& event);
};
