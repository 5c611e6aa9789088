// NodeCommonInfo: the news pop-up, hosted by Base::showInfoPopup (overlay 99999990, the panel
// under tag 1). Three tabs show the web base's "/news.html", "/update.html" and "/sorry.html"
// (apology notices) in one web view, each over its own frame, with a NEW mark on every page whose
// version changed since the player last opened the pop-up.
//
// Building it asks the game server for the page versions (DataServer::getInfoWebVersion, which
// stores "server_%s_version"); the content is built when "onGetInfoWebVersionComplete" reaches the
// panel: the host scene passes that event on while the overlay is up (Base::getHostedPanel). Until
// then the pop-up is the touch-blocking base layer alone.
//
// First page and seen versions, in this order: apology, update, news; each stored version below
// the server's is stored as seen at once ("localSorryVersion", "localUpdateVersion",
// "localNewsVersion") and keeps its NEW mark; the first page is news when new, else update when
// new, else apology when new, else news. The tab pictures start with news selected whatever page
// opens first, and the current tab is -1 (none) until a tab is pressed, so the first press, even
// on the page shown, loads its page silently; a press on the current tab does nothing.
//
// Links follow weblinks::followLink in its plain form; closing sends "onCloseInfo".
#pragma once

#include "widgets/HostedPopupPanel.h"

namespace engine {
class Sprite;
}

class NodeCommonInfo : public WebPagePopupPanel {
public:
    static constexpr int kTabCount = 3;

    static NodeCommonInfo* createWithParent(Base* owner);
    static NodeCommonInfo* create();
    bool init() override;
    void initValues();
    void setUpUi();
    // The content, once the versions have arrived (built once).
    void setUpUiLater();
    void onTab(engine::Ref* sender);

    // ---- members ----
    int localVersions[kTabCount] = {0, 0, 0};   // news, update, apology
    int serverVersions[kTabCount] = {0, 0, 0};
    int currentTab = -1;
    engine::Sprite* frames[kTabCount] = {nullptr, nullptr, nullptr};
    engine::Sprite* newMarks[kTabCount] = {nullptr, nullptr, nullptr};
    engine::MenuItemImage* tabButtons[kTabCount] = {nullptr, nullptr, nullptr};
    bool contentBuilt = false;

protected:
    void onPanelEvent(const std::string& event) override;
};
