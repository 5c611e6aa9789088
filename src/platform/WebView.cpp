/*
 * Queues page loads on the main thread and runs them through one shared step, navigate, which asks
 * for permission, records the address and reports completion. Load, reload and history calls go
 * through post, while tapLink calls navigate directly. A queued closure reaches the view through a
 * shared cell that init creates and the destructor nulls, so a load that outlives its view does
 * nothing. stopLoading cancels queued loads by raising a number that each closure compares with
 * its own copy.
 */
#include "platform/WebView.h"

#include "platform/MainThread.h"

namespace engine::ui {

WebView* WebView::create() {
    return createWithInit<WebView>();
}

WebView::~WebView() {
    if (alive_) *alive_ = nullptr;
}

bool WebView::init() {
    if (!Widget::init()) return false;
    alive_ = std::make_shared<WebView*>(this);
    return true;
}

void WebView::post(Kind kind, const std::string& url, const std::string& html) {
    ++pending_;
    std::weak_ptr<WebView*> weak = alive_;
    // A load queued at generation 0 is dropped once stopLoading makes it 1; a load posted after
    // that carries 1 and runs.
    unsigned long long generation = stopGeneration_;
    MainThread::post([weak, kind, url, html, generation] {
        auto alive = weak.lock();
        if (!alive || !*alive) return;
        WebView* self = *alive;
        RefPtr<WebView> keep(self);
        // Counted down before the stop check, so a cancelled load leaves the pending count too.
        --self->pending_;
        if (generation != self->stopGeneration_) return;  // stopped meanwhile
        switch (kind) {
            case Kind::URL:
                if (self->navigate(url, false, true)) self->loadedHTML_.clear();
                break;
            case Kind::HTML:
                if (self->navigate(url, false, true)) self->loadedHTML_ = html;
                break;
            case Kind::RELOAD:
                if (!self->loadedURL_.empty()) self->navigate(self->loadedURL_, false, false);
                break;
            case Kind::BACK:
                // The index moves only after navigate lets the address through, so a refused step
                // keeps the position. Passing false for recordHistory keeps the forward entries.
                if (self->canGoBack() && self->navigate(self->history_[size_t(self->historyIndex_ - 1)], false, false))
                    --self->historyIndex_;
                break;
            case Kind::FORWARD:
                if (self->canGoForward() &&
                    self->navigate(self->history_[size_t(self->historyIndex_ + 1)], false, false))
                    ++self->historyIndex_;
                break;
        }
    });
}

bool WebView::navigate(const std::string& url, bool fromPage, bool recordHistory) {
    RefPtr<WebView> keep(this);
    bool allowed = true;
    if (shouldStart_) {
        // Runs a copy, since the callback may replace itself on the view.
        ccWebViewShouldStart cb = shouldStart_;
        allowed = cb(this, url);
    }
    navigations_.push_back(Navigation{url, fromPage, allowed});
    if (!allowed) return false;
    loadedURL_ = url;
    if (recordHistory) {
        // A new address cuts off the forward entries: with A, B, C and index 0, loading D leaves
        // A, D and index 1.
        if (historyIndex_ + 1 < int(history_.size())) history_.resize(size_t(historyIndex_ + 1));
        history_.push_back(url);
        historyIndex_ = int(history_.size()) - 1;
    }
    if (didFinish_) {
        ccWebViewCallback cb = didFinish_;
        cb(this, url);
    }
    return true;
}

void WebView::loadURL(const std::string& url) { post(Kind::URL, url); }

void WebView::loadHTMLString(const std::string& html, const std::string& baseURL) {
    post(Kind::HTML, baseURL.empty() ? "about:blank" : baseURL, html);
}

void WebView::loadFile(const std::string& fileName) { post(Kind::URL, "file://" + fileName); }

void WebView::reload() { post(Kind::RELOAD, ""); }

void WebView::stopLoading() { ++stopGeneration_; }

void WebView::goBack() { post(Kind::BACK, ""); }

void WebView::goForward() { post(Kind::FORWARD, ""); }

bool WebView::tapLink(const std::string& url) {
    bool ok = navigate(url, true, true);
    if (ok) loadedHTML_.clear();
    return ok;
}

void WebView::failLoading(const std::string& url) {
    if (!didFail_) return;
    RefPtr<WebView> keep(this);
    ccWebViewCallback cb = didFail_;
    cb(this, url);
}

void WebView::callJS(const std::string& url) {
    if (!jsCallback_) return;
    RefPtr<WebView> keep(this);
    ccWebViewCallback cb = jsCallback_;
    cb(this, url);
}

std::string WebView::getDumpText() const { return "\"" + loadedURL_ + "\""; }

}  // namespace engine::ui
