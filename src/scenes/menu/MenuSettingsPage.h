// MenuSettingsPage: what the two settings pages of the other menu (the live settings and the
// system settings) share. Each page edits a working copy of its stored settings, filled from their
// DataUser mirrors when the page is made; only OK writes it back. The frame: a full-screen colour
// layer that swallows every touch under the page, the downloaded background, the header and the
// back button sliding in from the left, the plate, a vertical scroll view over the page's content
// and the Cancel and OK buttons sliding in from the right.
//
// Leaving: back (not while a slide runs), Cancel and OK slide the nodes out; 0.2 s later the page
// restarts the menu music "bgm_top" from its start at the stored menu music volume (the stored
// current-music name emptied first, so a preview never keeps playing) and then passes its back
// event to the owner, which removes the page.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "framework/BaseNode.h"

namespace engine {
class MenuItemImage;
class Ref;
namespace ui {
class ScrollView;
}
}  // namespace engine

class NodeCommonSlider;

class MenuSettingsPage : public BaseNode {
public:
    // BaseNode::init, the visible size, initValues, setUpUi (which ends with the slide-in).
    bool init() override;
    void onEnter() override;
    virtual void initValues() = 0;
    virtual void setUpUi() = 0;

    // Back: ignored while a slide runs; "se_btn_negative", the press effect, the slide-out.
    void onBack(engine::Ref* sender);
    // Cancel: the same without the guard; nothing is written.
    void onCancel(engine::Ref* sender);
    virtual void onOk(engine::Ref* sender) = 0;

    // The page's scroll view (a child of the colour layer).
    engine::ui::ScrollView* scrollView = nullptr;

protected:
    struct FrameLayout {
        const char* header;       // the header picture
        float viewWidth;          // the scroll view's width (440 high)
        bool scrollBarShown;      // the bar always shown in grey, else no bar
    };
    // The frame with the content inside the scroll view, opened at its top.
    void addFrame(const FrameLayout& layout, engine::Node* content);
    // A picture button whose normal and pressed pictures are the same file, named after it.
    static engine::MenuItemImage* pictureButton(const std::string& picture, std::function<void(engine::Ref*)> onTap,
                                                int tag);
    // A slider of the pages' shape (600 by 41 over "image/another/bar_meter.png"), with the meter
    // when asked, at the place in the parent, z 2, reporting "onSlide" to this page.
    NodeCommonSlider* addSlider(engine::Node* parent, float x, float y, int tag, float value, bool meter);
    // The start positions and the slide-in.
    void slideIn();
    // The press sound, the press effect and the slide-out that ends in the back event.
    void slideOut(engine::Ref* sender, const char* sound);
    // The music restarted, then the back event to the owner.
    void leave();
    // The sound buttons beside the three volume sliders, by tag, at the working volumes given:
    // 0 "bgm_top" from its start (looped, downloaded), 1 "se_btn_positive" (packaged), 2 the voice
    // "title/title_girl1_1" (downloaded), none with a press sound; 3 the reset: "se_btn_negative"
    // at the stored effect volume and the three volumes and sliders to 0.8.
    static void soundButton(int tag, std::array<float*, 3> volumes, const std::array<NodeCommonSlider*, 3>& sliders);
    // The sender's tag (-1 for a sender that is not a node).
    static int tagOf(engine::Ref* sender);

    virtual const char* backEvent() const = 0;
};
