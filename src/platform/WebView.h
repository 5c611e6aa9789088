// The web view: a native page view on the device. Here nothing is fetched; the view keeps the
// address it shows and runs the page callbacks, so tests can read and drive it.
//
// Navigation: loadURL (and reload, goBack, goForward) starts a navigation that is handled at the
// start of the next frame (through the main-thread queue). A navigation first asks the
// should-start-loading callback (when set); false stops it and the view stays on its page;
// otherwise the address becomes the loaded URL and the did-finish-loading callback runs.
// tapLink(url) is a link followed inside the page: the same steps, at once. Loads that a callback
// starts are handled at the next frame, after the current navigation.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Widget.h"

namespace engine::ui {

class WebView : public Widget {
public:
    using ccWebViewCallback = std::function<void(WebView*, const std::string&)>;
    using ccWebViewShouldStart = std::function<bool(WebView*, const std::string&)>;

    struct Navigation {
        std::string url;
        bool fromPage = false;  // a link in the page (tapLink) rather than a load call
        bool allowed = false;   // the should-start-loading answer
    };

    static WebView* create();
    ~WebView() override;
    bool init() override;

    void loadURL(const std::string& url);
    void loadURL(const std::string& url, bool cleanCachedData) { loadURL(url); }
    void loadHTMLString(const std::string& html, const std::string& baseURL = "");
    void loadFile(const std::string& fileName);
    void reload();
    void stopLoading();
    bool canGoBack() const { return historyIndex_ > 0; }
    bool canGoForward() const { return historyIndex_ + 1 < int(history_.size()); }
    void goBack();
    void goForward();
    // Kept in the log of scripts; nothing runs.
    void evaluateJS(const std::string& js) { scripts_.push_back(js); }

    void setScalesPageToFit(bool scales) { scalesPageToFit_ = scales; }
    bool getScalesPageToFit() const { return scalesPageToFit_; }
    void setBounces(bool bounces) { bounces_ = bounces; }
    void setBackgroundTransparent() { transparent_ = true; }
    void setJavascriptInterfaceScheme(const std::string& scheme) { jsScheme_ = scheme; }

    void setOnShouldStartLoading(const ccWebViewShouldStart& callback) { shouldStart_ = callback; }
    void setOnDidFinishLoading(const ccWebViewCallback& callback) { didFinish_ = callback; }
    void setOnDidFailLoading(const ccWebViewCallback& callback) { didFail_ = callback; }
    void setOnJSCallback(const ccWebViewCallback& callback) { jsCallback_ = callback; }
    ccWebViewShouldStart getOnShouldStartLoading() const { return shouldStart_; }

    // ---- reading and driving (tests, tools) -----------------------------------------------------
    // The address of the page shown ("" before the first load).
    const std::string& getLoadedURL() const { return loadedURL_; }
    // The HTML given by loadHTMLString, when that is what is shown.
    const std::string& getLoadedHTML() const { return loadedHTML_; }
    // Every navigation handled so far, in order.
    const std::vector<Navigation>& getNavigations() const { return navigations_; }
    const std::vector<std::string>& getScripts() const { return scripts_; }
    // Navigations asked for and not yet handled.
    int getPendingLoadCount() const { return pending_; }
    // The page follows a link: asks the callback at once; answers whether it was let through.
    bool tapLink(const std::string& url);
    // The page fails to load the address: runs the did-fail-loading callback.
    void failLoading(const std::string& url);
    // The page calls into the game through the JavaScript interface scheme.
    void callJS(const std::string& url);

    std::string getDumpText() const override;

    WebView() = default;

private:
    enum class Kind { URL, HTML, RELOAD, BACK, FORWARD };
    void post(Kind kind, const std::string& url, const std::string& html = "");
    bool navigate(const std::string& url, bool fromPage, bool recordHistory);

    std::shared_ptr<WebView*> alive_;
    std::string loadedURL_;
    std::string loadedHTML_;
    std::vector<std::string> history_;
    int historyIndex_ = -1;
    std::vector<Navigation> navigations_;
    std::vector<std::string> scripts_;
    int pending_ = 0;
    unsigned long long stopGeneration_ = 0;
    bool scalesPageToFit_ = false;
    bool bounces_ = true;
    bool transparent_ = false;
    std::string jsScheme_;
    ccWebViewShouldStart shouldStart_;
    ccWebViewCallback didFinish_;
    ccWebViewCallback didFail_;
    ccWebViewCallback jsCallback_;
};

}  // namespace engine::ui
