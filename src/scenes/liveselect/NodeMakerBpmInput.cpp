/*
 * Lays a clear, full-size layer over the view that takes the touches, puts a framed number box and
 * a send button on it, and turns the typed text into the stored tempo. init builds the tree and
 * opens the keyboard; onSend then trims the box's text, parses it with bpmFromText and checks the
 * range. A good value is stored and hideNodes is given "backToTop", the one event eventFromView
 * acts on: it tells the scene and removes the panel.
 */
#include "scenes/liveselect/NodeMakerBpmInput.h"

#include <climits>
#include <cctype>

#include "app/AppData.h"
#include "app/Manager.h"
#include "framework/Base.h"
#include "platform/Director.h"
#include "platform/EventDispatcher.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/Scale9Sprite.h"
#include "platform/Sprite.h"

using namespace engine;

NodeMakerBpmInput* NodeMakerBpmInput::createWithParent(Base* scene) {
    NodeMakerBpmInput* node = create();
    // The owner is set after create has run init, so setUpUi must not use ownerBase; only the
    // later button and event handlers read it.
    if (node) node->ownerBase = scene;
    return node;
}

NodeMakerBpmInput* NodeMakerBpmInput::create() {
    auto* node = new NodeMakerBpmInput();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool NodeMakerBpmInput::init() {
    if (!BaseNode::init()) return false;
    getSize();
    setUpUi();
    scheduleUpdate();
    return true;
}

void NodeMakerBpmInput::onEnter() { BaseNode::onEnter(); }

void NodeMakerBpmInput::setUpUi() {
    touchLayer = LayerColor::create(Color4B(0, 0, 0, 0), visibleSize.width, visibleSize.height);
    addChild(touchLayer, 0);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Claiming each touch that gets this far, together with swallowing, keeps taps from reaching
    // what lies behind the panel; the box and the button stand in front of the layer and are
    // served first.
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, touchLayer);

    frameSprite = Sprite::create("image/another/popup_bpm.png");
    // The empty sprite keeps the panel usable without its picture, since the box and the menu are
    // its children.
    if (!frameSprite) frameSprite = Sprite::create();
    frameSprite->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    touchLayer->addChild(frameSprite, 0);
    const Size fs = frameSprite->getContentSize();

    bpmEditBox = ui::EditBox::create(Size(336, 50), "image/btn_dmy.png");
    if (bpmEditBox) {
        bpmEditBox->setFont("A-OTF-ShinMGoPro-Medium.otf", 24);
        bpmEditBox->setPlaceholderFont("A-OTF-ShinMGoPro-Medium.otf", 24);
        bpmEditBox->setFontColor(Color3B(255, 255, 255));
        bpmEditBox->setPlaceholderFontColor(Color3B(255, 255, 255));
        bpmEditBox->setInputMode(ui::EditBox::InputMode::NUMERIC);
        bpmEditBox->setReturnType(ui::EditBox::KeyboardReturnType::DONE);
        bpmEditBox->setDelegate(this);
        bpmEditBox->setPlaceHolder("ここに入力してください");
        bpmEditBox->setMaxLength(20);
        bpmEditBox->setPosition(fs.width / 2, 123);
        frameSprite->addChild(bpmEditBox, 3);
        bpmEditBox->openKeyboard();
    }

    sendButton = MenuItemImage::create("image/maker/btn_yes.png", "image/maker/btn_yes.png",
                                       [this](Ref* sender) { onSend(sender); });
    Menu* menu = Menu::create(sendButton, nullptr);
    menu->setPosition(fs.width / 2, -50);
    frameSprite->addChild(menu, 3);
}

// Reads a prefix and does not reject the rest: "128.5" gives 128, "-60" gives -60, "abc" gives 0,
// which the range check in onSend then refuses.
int NodeMakerBpmInput::bpmFromText(const std::string& text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    // The cast matters because isdigit is undefined for negative char values, which the bytes of
    // Japanese text can be.
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        // Twenty digits would overflow a long long, so the value is put back to 2147483648 after
        // each further digit. Positive, it returns as INT_MAX; negated, it is exactly INT_MIN.
        if (value > INT_MAX) value = (long long)INT_MAX + 1;  // held: stays out of range
    }
    value = negative ? -value : value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return int(value);
}

void NodeMakerBpmInput::onSend(Ref* sender) {
    const std::string text = Manager::trim(bpmEditBox ? bpmEditBox->getText() : std::string());
    // Blank text, or a missing edit box, ends here without sound or button effect.
    if (text.empty()) return;
    Manager::playSE("se_btn_positive", true);
    btnEffect(dynamic_cast<Node*>(sender));
    const int bpm = bpmFromText(text);
    if (bpm >= kMinBpm && bpm <= kMaxBpm) {
        // The key ends in the sheet name that NodeMakerExcelList::onUse stored, so each sheet has
        // its own tempo. Both limits count as valid.
        AppData::setInt("MAKER_BPM_" + AppData::getString("selectedExcel"), bpm);
        hideNodes("backToTop");
        return;
    }
    if (!ownerBase) return;
    Record popup;
    popup["type"] = 0;
    popup["title"] = std::string("BPM入力");
    popup["message"] = std::string("BPMは 50 - 1000 の間の数値を入力してください");
    popup["positiveSelector"] = std::string("backToTop");
    ownerBase->showPopup(popup);
}

void NodeMakerBpmInput::eventFromView(const std::string& event, Ref*) {
    if (event != "backToTop") return;
    // The scene's handler removes the layer that holds this panel: keep it until this returns.
    RefPtr<NodeMakerBpmInput> keep(this);
    if (ownerBase) ownerBase->eventFromView("onCloseBpmInput", nullptr);
    removeFromParent();
}

void NodeMakerBpmInput::editBoxEditingDidBegin(ui::EditBox* editBox) {
    if (editBox) editBox->setFontColor(Color3B(255, 255, 255));
}
void NodeMakerBpmInput::editBoxEditingDidEnd(ui::EditBox*) {}
void NodeMakerBpmInput::editBoxTextChanged(ui::EditBox* editBox, const std::string&) {
    if (editBox) editBox->setFontColor(Color3B(255, 255, 255));
}
// The keyboard's done key stores nothing; only the send button leads to onSend.
void NodeMakerBpmInput::editBoxReturn(ui::EditBox*) {}
