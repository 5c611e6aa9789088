// HostedPopupPanel: what the pop-up panels that Base hosts in a dimmed overlay share (the news,
// help, terms and present-code panels).
//
//   - The base layer: a clear colour layer of the visible size at z-order 0, kept as the panel's
//     contentLayer, with a swallowing touch listener at priority -1, so nothing under the pop-up
//     takes a touch (a web view, a native view, is not covered by it).
//   - The close button "image/another/btn_close.png" alone in its menu at z-order 3.
//   - Closing: a press while the panel slides (isAnimating) does nothing; otherwise
//     "se_btn_negative", the press effect and BaseNode::hideNodes("backToTop"); on "backToTop" the
//     panel sends its close event to the owner scene (Base::eventFromView, null sender) and then
//     detaches itself from its parent; the owner removes the overlay.
//
// WebPagePopupPanel adds the web view with its current page address and the link rule
// (widgets/WebPageLinkRule.h) as its should-start-loading callback.
#pragma once

#include <string>

#include "framework/BaseNode.h"
#include "widgets/WebPageLinkRule.h"

namespace engine {
class LayerColor;
class MenuItemImage;
namespace ui {
class WebView;
}
}  // namespace engine

class HostedPopupPanel : public BaseNode {
public:
    // The base panel's entry only: the content is built by init.
    void onEnter() override;
    // "backToTop" closes; any other event goes to onPanelEvent.
    void eventFromView(const std::string& event, engine::Ref* sender) override;
    // The close button's handler.
    void onBack(engine::Ref* sender);

    // The event sent to the owner when the panel has closed ("onCloseInfo", ...).
    std::string closeEvent;

protected:
    engine::LayerColor* addBaseLayer();
    engine::MenuItemImage* addCloseButton(engine::Node* parent, const engine::Vec2& position);
    virtual void onPanelEvent(const std::string& event);
};

class WebPagePopupPanel : public HostedPopupPanel {
public:
    // The link rule for this pop-up's form.
    bool onShouldStartLoading(engine::ui::WebView* view, const std::string& url);

    // The address the web view was last told to load.
    std::string currentUrl;
    engine::ui::WebView* webView = nullptr;  // child of the base layer
    weblinks::LinkForm linkForm = weblinks::LinkForm::Plain;

protected:
    // The web view on the parent at z-order 1, with the link rule.
    engine::ui::WebView* addWebView(engine::Node* parent, const engine::Vec2& position, const engine::Vec2& anchor,
                                    const engine::Size& size);
    // Makes the web base's page the current address and loads it.
    void loadPage(const std::string& path);
};
