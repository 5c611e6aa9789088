/*
 * Builds the frame that a settings page puts around its content and runs the page's way in and
 * out. init() has the derived page fill its working values and then build its screen from them.
 * Every node that addFrame() puts into leftNodes or rightNodes takes part in the slides. Back and
 * Cancel both end in slideOut(), which only starts the movement; the music restart and the message
 * to the owner wait in leave(). Volumes are reached through pointers to the page's working values,
 * so the sound buttons store no volume.
 */
#include "scenes/menu/MenuSettingsPage.h"


#include "app/AppData.h"
#include "app/Manager.h"
#include "framework/Base.h"
#include "platform/FileUtils.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "widgets/NodeCommonSlider.h"
#include "widgets/WidgetPictures.h"

using namespace engine;

// The order matters: addFrame() reads the visibleSize that getSize() provides, and the widgets
// made in setUpUi() start from the values initValues() has filled.
bool MenuSettingsPage::init() {
    if (!BaseNode::init()) return false;
    getSize();
    initValues();
    setUpUi();
    return true;
}

void MenuSettingsPage::onEnter() { BaseNode::onEnter(); }

MenuItemImage* MenuSettingsPage::pictureButton(const std::string& picture, std::function<void(Ref*)> onTap, int tag) {
    MenuItemImage* item = MenuItemImage::create(picture, picture, std::move(onTap));
    item->setTag(tag);
    item->setName(widgetpictures::nameAfterPicture(picture));  // "btn_check": scripts tap it by name
    return item;
}

void MenuSettingsPage::addFrame(const FrameLayout& layout, Node* content) {
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    // Alpha 0 keeps the layer itself invisible; it carries the frame's nodes and the touch
    // blocker.
    LayerColor* layer = LayerColor::create(Color4B(0, 0, 0, 0), w, h);
    addChild(layer, 0);
    contentLayer = layer;
    Base::addTouchBlocker(layer);

    const std::string background = Manager::getPathServerImage("image/bg/bg7.png");
    // The picture comes from the download folder and may be absent; the page then opens without a
    // background.
    if (FileUtils::getInstance()->isFileExist(background)) {
        if (Sprite* bg = Sprite::create(background)) {
            bg->setAnchorPoint(Vec2::ZERO);
            bg->setPosition(0, 0);
            layer->addChild(bg, 0);
        }
    }
    // A picture that cannot be loaded is left out of the slide list too, so leftNodes and
    // rightNodes get no null from here.
    if (Sprite* header = Sprite::create(layout.header)) {
        header->setPosition(240, 598);
        layer->addChild(header, 3);
        leftNodes.push_back(header);
    }
    Menu* back = Menu::createWithItem(pictureButton("image/system/btn_back.png", [this](Ref* s) { onBack(s); }, -1));
    back->setPosition(50, h - 43);
    layer->addChild(back, 3);
    leftNodes.push_back(back);

    if (Sprite* plate = Sprite::create("image/another/popup_2.png")) {
        plate->setPosition(w / 2, h / 2 - 40);
        layer->addChild(plate, 0);
        rightNodes.push_back(plate);
    }

    scrollView = ui::ScrollView::create();
    scrollView->setDirection(ui::ScrollView::Direction::VERTICAL);
    scrollView->setBounceEnabled(false);
    scrollView->setContentSize(Size(layout.viewWidth, 440));
    // The scroll range comes from the content's size, so the caller must have sized the content
    // before calling addFrame(). Content taller than 440 scrolls.
    scrollView->setInnerContainerSize(content->getContentSize());
    scrollView->setScrollBarEnabled(layout.scrollBarShown);
    if (layout.scrollBarShown) {
        scrollView->setScrollBarAutoHideEnabled(false);
        scrollView->setScrollBarColor(Color3B(178, 178, 178));
    }
    scrollView->setAnchorPoint(Vec2::ZERO);
    // Centred from the visible width, then moved 25 to the right: a width of 1136 gives x = 108.5
    // + 25 = 133.5.
    scrollView->setPosition((w - 919) / 2 + 25, 80);
    scrollView->addChild(content);
    layer->addChild(scrollView, 1);
    // Only after the sizes are set and the content is in, because the top position depends on
    // them.
    scrollView->jumpToTop();
    rightNodes.push_back(scrollView);

    Menu* decide = Menu::createWithArray({pictureButton("image/another/btn_cancel.png", [this](Ref* s) { onCancel(s); }, -1),
                                          pictureButton("image/another/btn_ok.png", [this](Ref* s) { onOk(s); }, -1)});
    decide->alignItemsHorizontallyWithPadding(30);
    decide->setPosition(w / 2, 50);
    layer->addChild(decide, 3);
    rightNodes.push_back(decide);
}

NodeCommonSlider* MenuSettingsPage::addSlider(Node* parent, float x, float y, int tag, float value, bool meter) {
    Record params{{"TYPE", meter ? 1 : 0},
                  {"WIDTH", 600},
                  {"HEIGHT", 41},
                  {"IMAGE_NAME", "image/another/bar_meter.png"},
                  {"DEFAULT", value}};
    // The key is added only for a slider with a meter; a plain one gets no METER_NAME at all.
    if (meter) params["METER_NAME"] = "image/another/meter_meter.png";
    NodeCommonSlider* slider = NodeCommonSlider::createWithParentNode(this, params);
    // The caller gets null here and may pass it on: soundButton() skips null sliders.
    if (!slider) return nullptr;
    slider->setPosition(x, y);
    slider->setTag(tag);
    parent->addChild(slider, 2);
    return slider;
}

void MenuSettingsPage::slideIn() {
    setOutPosition();
    showNodes("onEndShowNodes");
}

void MenuSettingsPage::onBack(Ref* sender) {
    if (isAnimating) return;
    // Set before the slide is started, so a second tap on back is already turned away.
    isAnimating = true;
    slideOut(sender, "se_btn_negative");
}

void MenuSettingsPage::onCancel(Ref* sender) { slideOut(sender, "se_btn_negative"); }

void MenuSettingsPage::slideOut(Ref* sender, const char* sound) {
    Manager::playSE(sound, true);
    btnEffect(dynamic_cast<Node*>(sender));
    // The event name handed over here is the same one that leave() later sends to the owner.
    hideNodes(backEvent());
}

void MenuSettingsPage::leave() {
    AppData::setString("SAVED_KEY_CURRENT_BGM", "");
    Manager::playBGM("bgm_top", false, true);
    // Must stay the last step: the owner removes the page on this event, so no member may be used
    // after it.
    if (ownerBase) ownerBase->eventFromView(backEvent(), nullptr);
}

void MenuSettingsPage::soundButton(int tag, std::array<float*, 3> volumes, const std::array<NodeCommonSlider*, 3>& sliders) {
    switch (tag) {
        case 0:
            AppData::setString("SAVED_KEY_CURRENT_BGM", "");
            Manager::playBGM("bgm_top", *volumes[0], false, true);
            break;
        case 1: Manager::playSE("se_btn_positive", *volumes[1], true); break;
        case 2: Manager::playVOICE("title/title_girl1_1", *volumes[2], false); break;
        case 3:
            Manager::playSE("se_btn_negative", true);
            // The volumes are written directly instead of waiting for the sliders to report, so
            // the reset also holds for a volume whose slider is null.
            for (float* volume : volumes) *volume = 0.8f;
            for (NodeCommonSlider* slider : sliders)
                if (slider) slider->setValue(0.8f);
            break;
        default: break;
    }
}

int MenuSettingsPage::tagOf(Ref* sender) {
    auto* node = dynamic_cast<Node*>(sender);
    // The frame's own buttons carry the tag -1 as well; soundButton() does nothing for it.
    return node ? node->getTag() : -1;
}
