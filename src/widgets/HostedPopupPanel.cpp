/*
 * Builds the common frame of the hosted pop-ups and closes them in two stages. onBack starts the
 * slide-out, and its end comes back through eventFromView as "backToTop", where the owner is told
 * and the panel leaves the tree. The web variant keeps the current address beside its view,
 * because the link rule judges every navigation against it.
 */
#include "widgets/HostedPopupPanel.h"

#include "app/Manager.h"
#include "framework/Base.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/WebView.h"

using namespace engine;

void HostedPopupPanel::onEnter() { BaseNode::onEnter(); }

LayerColor* HostedPopupPanel::addBaseLayer() {
    LayerColor* layer = LayerColor::create(Color4B(0, 0, 0, 0), visibleSize.width, visibleSize.height);
    layer->setPosition(0, 0);
    addChild(layer, 0);
    Base::addTouchBlocker(layer);
    contentLayer = layer;
    return layer;
}

MenuItemImage* HostedPopupPanel::addCloseButton(Node* parent, const Vec2& position) {
    const char* picture = "image/another/btn_close.png";
    auto* button = MenuItemImage::create(picture, picture, [this](Ref* sender) { onBack(sender); });
    button->setName("close");  // scripts tap it by name
    Menu* menu = Menu::create(button, nullptr);
    menu->setPosition(position);
    parent->addChild(menu, 3);
    return button;
}

void HostedPopupPanel::onBack(Ref* sender) {
    if (isAnimating) return;
    Manager::playSE("se_btn_negative", true);
    btnEffect(dynamic_cast<Node*>(sender));
    hideNodes("backToTop");
}

void HostedPopupPanel::eventFromView(const std::string& event, Ref*) {
    if (event != "backToTop") return onPanelEvent(event);
    // The owner may drop its overlay, and the panel with it, while handling the close event; this
    // reference keeps the object alive until removeFromParent has returned.
    RefPtr<HostedPopupPanel> keep(this);
    if (ownerBase) ownerBase->eventFromView(closeEvent, nullptr);
    removeFromParent();
}

void HostedPopupPanel::onPanelEvent(const std::string&) {}

bool WebPagePopupPanel::onShouldStartLoading(ui::WebView* view, const std::string& url) {
    return weblinks::followLink(view, currentUrl, url, linkForm);
}

ui::WebView* WebPagePopupPanel::addWebView(Node* parent, const Vec2& position, const Vec2& anchor, const Size& size) {
    webView = ui::WebView::create();
    webView->setAnchorPoint(anchor);
    webView->setPosition(position);
    webView->setContentSize(size);
    // The callback reads currentUrl and linkForm at the time of the navigation, so a later change
    // of either takes effect without setting it again.
    webView->setOnShouldStartLoading(
        [this](ui::WebView* view, const std::string& url) { return onShouldStartLoading(view, url); });
    parent->addChild(webView, 1);
    return webView;
}

void WebPagePopupPanel::loadPage(const std::string& path) {
    // Stored before loading, since the link rule can be asked during the load. Without a web view
    // the address is kept but nothing loads, and addWebView does not catch up on it.
    currentUrl = Manager::getEnvStaticUrl(path);
    if (webView) webView->loadURL(currentUrl);
}
