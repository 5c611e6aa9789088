/*
 * Assembles the help panel once, during init, as a stack of base layer, frame picture, web view
 * and close button, and starts loading the page.
 */
#include "widgets/NodeCommonHelp.h"

#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "widgets/WidgetPictures.h"

using namespace engine;

NodeCommonHelp* NodeCommonHelp::createWithParent(Base* owner) {
    NodeCommonHelp* panel = create();
    // The owner is stored only after create() returns, so init and setUpUi cannot use ownerBase.
    if (panel) panel->ownerBase = owner;
    return panel;
}

NodeCommonHelp* NodeCommonHelp::create() { return createWithInit<NodeCommonHelp>(); }

bool NodeCommonHelp::init() {
    if (!BaseNode::init()) return false;
    setName("NodeCommonHelp");
    closeEvent = "onCloseHelp";
    linkForm = weblinks::LinkForm::WebBase;
    // Must come before setUpUi, which places everything from visibleSize.
    getSize();
    setUpUi();
    scheduleUpdate();
    return true;
}

void NodeCommonHelp::initValues() {}

void NodeCommonHelp::setUpUi() {
    const float w = visibleSize.width, h = visibleSize.height;
    LayerColor* base = addBaseLayer();
    frame = widgetpictures::pictureOrEmpty("image/another/popup_help.png");
    frame->setPosition(w / 2, h / 2);
    base->addChild(frame, 0);
    addWebView(base, Vec2(w / 2, h / 2), Vec2(0.5f, 0.5f), Size(900, 450));
    loadPage("/help.html");
    addCloseButton(base, Vec2(w - 60, h - 40));
}
