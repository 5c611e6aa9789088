// NodeCommonHelp: the help pop-up, hosted by Base::showHelpPopup (overlay 99999992, the panel
// under tag 1): the web base's "/help.html" in a web view over "image/another/popup_help.png",
// built at once. Links follow weblinks::followLink in its web-base form ("q7://" names a page of
// the web base); closing sends "onCloseHelp".
#pragma once

#include "widgets/HostedPopupPanel.h"

namespace engine {
class Sprite;
}

class NodeCommonHelp : public WebPagePopupPanel {
public:
    static NodeCommonHelp* createWithParent(Base* owner);
    static NodeCommonHelp* create();
    bool init() override;
    void initValues();
    void setUpUi();

    engine::Sprite* frame = nullptr;
};
