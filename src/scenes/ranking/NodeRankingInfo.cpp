/*
 * Builds the popup in two steps, first the frame and the web view, then the address and the close
 * button. The kind has to be stored in pageKind before the panel enters, because the address is
 * worked out at that moment.
 */
#include "scenes/ranking/NodeRankingInfo.h"

#include "app/BuildConfig.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "platform/WebView.h"
#include "scenes/ranking/RankingPanelParts.h"

using namespace engine;

NodeRankingInfo* NodeRankingInfo::createWithParent(Base* owner, int kind) {
    auto* panel = createFor<NodeRankingInfo>(owner);
    if (!panel) return nullptr;
    panel->pageKind = kind;
    panel->closeEvent = "onCloseBonusInfo";
    panel->linkForm = weblinks::LinkForm::Plain;
    panel->setName("NodeRankingInfo");
    return panel;
}

std::string NodeRankingInfo::pageAddress(int kind) {
    if (kind == 1) return std::string(buildconfig::kNewsHost) + kIdolPagePath;
    if (kind == 2) return std::string(buildconfig::kNewsHost) + kGroupPagePath;
    return "";
}

void NodeRankingInfo::onFirstEnter() {
    // Comes first because both set-up steps place their nodes by visibleSize.
    getSize();
    setUpUi();
    setUpUiLater();
}

void NodeRankingInfo::setUpUi() {
    const float w = visibleSize.width, h = visibleSize.height;
    LayerColor* base = addBaseLayer();
    Sprite* frame = rankingparts::pictureOrEmpty("image/ranking/popup_ranking_reward.png");
    frame->setPosition(w / 2.0f, h / 2.0f);
    base->addChild(frame, 0);
    addWebView(base, Vec2(w / 2.0f, 80.0f), Vec2(0.5f, 0.0f), Size(900.0f, 420.0f));
}

void NodeRankingInfo::setUpUiLater() {
    currentUrl = pageAddress(pageKind);
    // currentUrl is set even when there is no web view; the close button is added in either case.
    if (webView) webView->loadURL(currentUrl);
    addCloseButton(contentLayer, Vec2(visibleSize.width - 60.0f, visibleSize.height - 40.0f))->setName("btn_close");
}
