// NodeCommonAgreement: the terms of use, hosted by Base::showAgreementPopup (overlay 99999982,
// the panel under tag 1): the web base's "/agree1.html" to "/agree4.html" in one web view with
// four tabs, each page over its own frame. Page 1 is loaded when the panel is built (current tab
// 0); a press on the current tab does nothing, any other plays "se_btn_positive", selects its tab
// picture and frame and loads its page. The tabs stand at the fixed x 198, 390, 580 and 772 (96
// below the top) whatever the visible width; frames and web view stay centred.
//
// Links follow weblinks::followLink in its plain form; closing sends "onCloseAgreement".
#pragma once

#include "widgets/HostedPopupPanel.h"

namespace engine {
class Sprite;
}

class NodeCommonAgreement : public WebPagePopupPanel {
public:
    static constexpr int kTabCount = 4;

    static NodeCommonAgreement* createWithParent(Base* owner);
    static NodeCommonAgreement* create();
    bool init() override;
    void initValues();
    void setUpUi();
    void onTab(engine::Ref* sender);

    // ---- members ----
    int currentTab = 0;
    engine::Sprite* frames[kTabCount] = {nullptr, nullptr, nullptr, nullptr};
    engine::MenuItemImage* tabButtons[kTabCount] = {nullptr, nullptr, nullptr, nullptr};
};
