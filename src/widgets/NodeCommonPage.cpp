/*
 * Builds a message page as a node tree under the widget and passes its outcome to one receiver.
 * The receiver is fixed once with setOwners; after that buildPage turns a Record (what to show)
 * and a Look (where to show it) into a backdrop, pictures, text and button. buildPage starts by
 * dropping the page before, so a derived class can call it again for the next page. It lays
 * everything out from visibleSize, which therefore has to be filled beforehand.
 */
#include "widgets/NodeCommonPage.h"

#include "app/Manager.h"
#include "framework/Base.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "widgets/WidgetPictures.h"

using namespace engine;
using records::textOf;

namespace {

// A picture placed by its top-left corner on the layer.
Sprite* addTopLeft(Node* layer, const std::string& path, const Vec2& topLeft) {
    Sprite* sprite = widgetpictures::pictureOrEmpty(path);
    sprite->setAnchorPoint(Vec2(0.0f, 1.0f));
    sprite->setPosition(topLeft);
    layer->addChild(sprite, 0);
    return sprite;
}

}  // namespace

// The comparison is exact: a text such as "0.0" is no number here and would be used as a file
// name.
bool NodeCommonPage::isNumberZero(const std::string& text) { return text == "0" || text == "0.0000000"; }

bool NodeCommonPage::isNumberOne(const std::string& text) { return text == "1" || text == "1.0000000"; }

std::string NodeCommonPage::pageText(const std::string& message) { return Manager::strReplace(message, "$$", "\n"); }

bool NodeCommonPage::init() { return BaseNode::init(); }

void NodeCommonPage::update(float) {}

void NodeCommonPage::eventFromView(const std::string&, Ref*) {}

// A given node switches the scene off as receiver, although the scene pointer is stored too.
void NodeCommonPage::setOwners(Base* owner, BaseNode* node) {
    ownerBase = owner;
    ownerNode = node;
    reportToScene = node == nullptr;
}

void NodeCommonPage::report(const std::string& event) {
    // The receiver may remove this widget while it handles the event; the reference keeps the
    // widget alive until the call has returned.
    RefPtr<NodeCommonPage> keep(this);
    if (reportToScene) {
        if (ownerBase) ownerBase->eventFromView(event, nullptr);
    } else if (ownerNode) {
        ownerNode->eventFromView(event, nullptr);
    }
}

// Both pointers name the same node, so they are cleared together. With no page shown this changes
// nothing.
void NodeCommonPage::removeBackdrop() {
    if (backdrop) backdrop->removeFromParent();
    backdrop = nullptr;
    contentLayer = nullptr;
}

Layer* NodeCommonPage::buildPage(const Record& page, const Look& look, std::function<void(Ref*)> onButton) {
    removeBackdrop();
    const float W = visibleSize.width, H = visibleSize.height;
    const std::string background = textOf(page, "BG_FILE");
    const std::string picture = textOf(page, "IMAGE_FILE");
    // Joins folder and file name, and looks the path up among the downloaded resources only when
    // the look asks for it.
    auto resource = [&](const std::string& name) {
        const std::string path = look.pictureFolder + name;
        return look.downloaded ? Manager::getPathServerImage(path) : path;
    };

    // The backdrop takes every touch that the page's buttons leave, even when it is clear.
    backdrop = LayerColor::create(Color4B(30, 30, 30, isNumberOne(background) ? 0 : 102), W, H);
    addChild(backdrop, 0);
    contentLayer = backdrop;
    Base::addTouchBlocker(backdrop);

    Layer* inner = Layer::create();
    inner->setContentSize(Size(W, H));
    backdrop->addChild(inner);

    // Only a real file name gets past this test. The "1" forms have already done their work as
    // alpha 0 of the backdrop.
    if (!background.empty() && !isNumberZero(background) && !isNumberOne(background)) {
        Sprite* bg = widgetpictures::pictureOrEmpty(Manager::getPathServerImage("image/bg/" + background));
        bg->setPosition(W / 2, H / 2);
        inner->addChild(bg, 0);
    }
    if (!picture.empty() && !isNumberZero(picture)) {
        addTopLeft(inner, "image/tutorial/popup_imgback.png", Vec2(229, H - 37));
        // Looks measure downwards while y grows upwards: 65 from the top on a screen 640 high
        // gives y = 575.
        addTopLeft(inner, resource(picture),
                   Vec2(look.pictureTopLeftFromTop.x, H - look.pictureTopLeftFromTop.y));
    }

    Sprite* frame = addTopLeft(inner, "image/tutorial/frame_txt_tutorial.png",
                               Vec2(look.frameTopLeftFromTop.x, H - look.frameTopLeftFromTop.y));
    const Size frameSize = frame->getContentSize();
    Label* text = look.boldText ? Manager::getCommonLbl2(look.textSize) : Manager::getCommonLbl(look.textSize);
    text->setAlignment(TextHAlignment::LEFT, TextVAlignment::TOP);
    // The text box follows the size of the frame picture: a frame 700 wide wraps the lines at 660.
    // Another frame picture therefore changes the line breaks.
    text->setDimensions(frameSize.width - 40, frameSize.height - 30);
    text->setLineHeight(30);
    if (look.boldText) {
        text->setTextColor(Manager::hexToColor("ffffff", 255));
        text->enableOutline(Manager::hexToColor("5598f7", 255), 4);
    } else {
        text->setTextColor(Manager::hexToColor("363636", 255));
    }
    text->setPosition(look.textPosition);
    text->setString(pageText(textOf(page, "MESSAGE")));
    frame->addChild(text);

    const std::string buttonPicture = resource(textOf(page, "BTN_FILE"));
    // The normal and the pressed state each need a sprite of their own, since a node can have only
    // one parent.
    auto* button = MenuItemSprite::create(widgetpictures::pictureOrEmpty(buttonPicture),
                                          widgetpictures::pictureOrEmpty(buttonPicture), std::move(onButton));
    Menu* menu = Menu::create(button, nullptr);
    menu->setPosition(look.buttonX, H - look.buttonFromTop);
    inner->addChild(menu, 3);
    return inner;
}
