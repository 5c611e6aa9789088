/*
 * Builds and closes a framed web page pop-up, with the differences between its kinds supplied by
 * the virtual form(). Building runs either from init or from the first entry, and goes from the
 * base layer to the frame, web view and close button. Page links pass through
 * onShouldStartLoading, while the close button goes through onBack and hideNodes to eventFromView,
 * which tells the owner.
 */
#include "scenes/gacha/WebInfoPopup.h"

#include "app/Manager.h"
#include "framework/Base.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "platform/WebView.h"
#include "scenes/gacha/GachaUi.h"
#include "widgets/WebPageLinkRule.h"

bool WebInfoPopup::init() {
    if (!BaseNode::init()) return false;
    // The factories set ownerBase and gachaId after init has run, so a form that needs gachaId
    // must ask to be built on entering; built here it would still see the id 0.
    if (!form().buildOnEnter) {
        getSize();
        setUpUi();
    }
    return true;
}

void WebInfoPopup::onEnter() {
    BaseNode::onEnter();
    // contentLayer is set by the first build, so entering again does not add a second set of
    // nodes.
    if (form().buildOnEnter && !contentLayer) {
        getSize();
        setUpUi();
    }
}

void WebInfoPopup::setUpUi() {
    auto* base = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), visibleSize.width, visibleSize.height);
    addChild(base, 0);
    contentLayer = base;
    // Nothing beneath the pop-up takes a touch while it is open.
    Base::addTouchBlocker(base);
    setUpUiLater();
}

void WebInfoPopup::setUpUiLater() {
    const Form f = form();
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    frameSprite = gachaui::picture(f.framePicture);
    frameSprite->setPosition(w / 2, h / 2);
    contentLayer->addChild(frameSprite, 0);

    webView = engine::ui::WebView::create();
    // The anchor is the middle of the bottom edge, so a height of 425 covers y 80 to 505.
    webView->setAnchorPoint(engine::Vec2(0.5f, 0));
    webView->setContentSize(engine::Size(900, f.webViewHeight));
    webView->setPosition(engine::Vec2(w / 2, 80));
    webView->setOnShouldStartLoading(
        [this](engine::ui::WebView* view, const std::string& url) { return onShouldStartLoading(view, url); });
    contentLayer->addChild(webView, 1);

    // pageUrl is set before loading starts because the link callback hands it to followLink.
    pageUrl = Manager::getEnvStaticUrl(f.pagePath);
    webView->loadURL(pageUrl);

    gachaui::addButton(contentLayer, "image/another/btn_close.png", engine::Vec2(w - 60, h - 40), 3, -1,
                       [this](engine::Ref* s) { onBack(s); });
}

bool WebInfoPopup::onShouldStartLoading(engine::ui::WebView*, const std::string& url) {
    return weblinks::followLink(webView, pageUrl, url, weblinks::LinkForm::Plain);
}

void WebInfoPopup::onBack(engine::Ref* sender) {
    if (isAnimating) return;
    isAnimating = true;
    Manager::playSE("se_btn_negative", true);
    btnEffect(dynamic_cast<engine::Node*>(sender));
    // The name passed here comes back to eventFromView once the nodes are hidden, and only there
    // is the owner told.
    hideNodes("backToTop");
}

void WebInfoPopup::eventFromView(const std::string& event, engine::Ref*) {
    if (event != "backToTop") return;
    // The owner removes the layer that holds this pop-up while it handles the close event.
    engine::RefPtr<WebInfoPopup> keep(this);
    if (ownerBase) ownerBase->eventFromView(form().closeEvent, nullptr);
    removeFromParent();
}

// ===================================================================================== the family

NodeGameGachaInfo* NodeGameGachaInfo::createWithParent(Base* owner, int gachaId) {
    auto* popup = engine::createWithInit<NodeGameGachaInfo>();
    if (!popup) return nullptr;
    popup->ownerBase = owner;
    popup->gachaId = gachaId;
    return popup;
}

WebInfoPopup::Form NodeGameGachaInfo::form() const {
    // With gachaId 12 the path is "/cardinfo12.html"; the id has to be set before the pop-up
    // enters the scene.
    return {gachaui::format("/cardinfo%d.html", gachaId), "image/gacha/frame_cardinfo.png", 425, "onCloseGachaInfo",
            true};
}

NodeGameGachaFriendInfo* NodeGameGachaFriendInfo::createWithParent(Base* owner, int gachaId) {
    auto* popup = engine::createWithInit<NodeGameGachaFriendInfo>();
    if (!popup) return nullptr;
    popup->ownerBase = owner;
    popup->gachaId = gachaId;
    return popup;
}

WebInfoPopup::Form NodeGameGachaFriendInfo::form() const {
    return {"/cardinfo2.html", "image/gacha/frame_cardinfo.png", 425, "onCloseGachaInfo", false};
}

NodeGameExchangeInfo* NodeGameExchangeInfo::createWithParent(Base* owner) {
    auto* popup = engine::createWithInit<NodeGameExchangeInfo>();
    if (!popup) return nullptr;
    popup->ownerBase = owner;
    return popup;
}

WebInfoPopup::Form NodeGameExchangeInfo::form() const {
    return {"/news_exchange.html", "image/exchange/popup_exchange_news.png", 475, "onCloseExchangeInfo", false};
}
