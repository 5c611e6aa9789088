// The web information pop-ups: one page of the game's web pages (Manager::getEnvStaticUrl of the
// page path) in a web view of a picture frame, with a close button. The owner puts the pop-up into
// a dimmed layer of its own and removes that layer when the close event arrives.
//
//                      content built         page path               frame                                   web view  close event
//   NodeGameGachaInfo        on entering     "/cardinfo%d.html" (id) "image/gacha/frame_cardinfo.png"        900 x 425 "onCloseGachaInfo"
//   NodeGameGachaFriendInfo  at creation     "/cardinfo2.html"       "image/gacha/frame_cardinfo.png"        900 x 425 "onCloseGachaInfo"
//   NodeGameExchangeInfo     at creation     "/news_exchange.html"   "image/exchange/popup_exchange_news.png" 900 x 475 "onCloseExchangeInfo"
//
// Links follow the one link rule of the page pop-ups (weblinks::followLink, plain form): the page
// loaded last is followed, the game's own "q7://" and "q7s://" links are rewritten and loaded in
// place, any other link opens in the device's browser. The pop-up's base layer swallows every
// touch. Closing: the first press of the close button (later ones are ignored) waits 0.2 s, sends
// the close event to the owner and then leaves its parent; the pop-up stays valid while the owner
// removes the layer that holds it during that call.
#pragma once

#include <string>

#include "framework/BaseNode.h"

namespace engine {
class Sprite;
namespace ui {
class WebView;
}
}  // namespace engine

class WebInfoPopup : public BaseNode {
public:
    bool init() override;
    void onEnter() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void initValues() {}
    void setUpUi();
    void setUpUiLater();
    bool onShouldStartLoading(engine::ui::WebView* view, const std::string& url);
    void onBack(engine::Ref* sender);

    // ---- members ----
    std::string pageUrl;
    engine::ui::WebView* webView = nullptr;
    engine::Sprite* frameSprite = nullptr;

protected:
    struct Form {
        std::string pagePath;
        const char* framePicture;
        float webViewHeight;
        const char* closeEvent;
        bool buildOnEnter;
    };
    virtual Form form() const = 0;
};

class NodeGameGachaInfo : public WebInfoPopup {
public:
    static NodeGameGachaInfo* createWithParent(Base* owner, int gachaId);
    int gachaId = 0;

protected:
    Form form() const override;
};

class NodeGameGachaFriendInfo : public WebInfoPopup {
public:
    static NodeGameGachaFriendInfo* createWithParent(Base* owner, int gachaId);
    int gachaId = 0;  // kept, not read

protected:
    Form form() const override;
};

class NodeGameExchangeInfo : public WebInfoPopup {
public:
    static NodeGameExchangeInfo* createWithParent(Base* owner);

protected:
    Form form() const override;
};
