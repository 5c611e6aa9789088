/*
 * Common base layer of the screens: it builds the header, home button, loading and download
 * overlays and the network-error alert, and offers the pieces that pop-ups are made from. Overlays
 * are children found again by their OverlayTag, so the tags, more than member pointers, tell what
 * is on screen. A download overlay is refreshed by a scheduled update until closeLoading stops it.
 * The alert remembers a target and a retry call, and either runs them on OK or drops them on the
 * way home. Positions are computed from visibleSize, which init fills in.
 */
#include "framework/Base.h"

#include <algorithm>
#include <cstdio>

#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "framework/BaseNode.h"
#include "platform/Action.h"
#include "platform/Director.h"
#include "platform/EventDispatcher.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "platform/Menu.h"
#include "platform/Particle.h"
#include "platform/Scale9Sprite.h"
#include "platform/Sprite.h"
#include "widgets/NodeCommonCharaIntroduce.h"
#include "widgets/NodeCommonHeader.h"
#include "widgets/NodeCommonTouchEffect.h"

using namespace engine;

namespace {

// The way-home button of the network-error alert, left of its centred OK button.
constexpr float kAlertHomeOffset = 230;

// Above every overlay, so the particles show on pop-ups too; the node never swallows a touch.
constexpr int kTouchEffectZOrder = 1000000000;

// Looks at direct children only and compares addresses without touching the child, so it can be
// asked about a label that may already have been destroyed along with its overlay.
bool hasChild(const Node* parent, const Node* child) {
    if (!parent || !child) return false;
    for (Node* c : parent->getChildren())
        if (c == child) return true;
    return false;
}

// A label factory that lacks its font file still gives a label, so an overlay never goes
// without its text.
Label* orPlain(Label* label) { return label ? label : Label::create(); }

}  // namespace

// ===================================================================================== creation

Scene* Base::createScene() { return SceneRegistry::wrap(Base::create()); }

Base* Base::create() { return engine::createWithInit<Base>(); }

Base::Base() = default;

// Listeners registered for this layer are removed first, so the dispatcher keeps none that point
// to a destroyed object.
Base::~Base() {
    Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    // The label belongs to an overlay of this layer, which goes with it.
    progressLabel = nullptr;
    Director::getInstance()->purgeCachedData();
}

bool Base::init() {
    if (!Layer::init()) return false;
    // Has to run before any overlay is built, since headers, frames and buttons are all placed
    // relative to visibleSize.
    getSize();
    isPopupOpen = false;
    skipResourceDownload = false;
    // The effect node is optional: if it cannot be created, the layer still initialises and merely
    // lacks touch particles.
    if (auto* touch = NodeCommonTouchEffect::createWithParent(this))
        addChild(touch, kTouchEffectZOrder, OverlayTag::kTouchEffect);
    return true;
}

void Base::onEnter() { Layer::onEnter(); }

// Base itself ignores key presses.
void Base::onKeyPressed(int, Event*) {}

void Base::showLoading() { showLoading(LoadingMode::kStandard); }
void Base::showDownloading() { showDownloading(false); }
// Base does nothing with view events. onHomeBtn still sends one, which gives a derived screen that
// handles them a chance to act before the scene changes.
void Base::eventFromView(const std::string&, Ref*) {}
void Base::eventParamFromView(const std::string&, Record) {}
void Base::onCharaFavorite(bool, int) {}

void Base::getSize() {
    Director* director = Director::getInstance();
    visibleSize = director->getVisibleSize();
    visibleOrigin = director->getVisibleOrigin();
}

// ===================================================================================== effects

void Base::touchEffect(const Vec2& point) { touchEffect(point, 8); }

// Takes the effect node out rather than hiding it. Only init adds it, so the effect stays off for
// the rest of this layer's life.
void Base::setTouchEffectDisable() {
    if (getChildByTag(OverlayTag::kTouchEffect)) removeChildByTag(OverlayTag::kTouchEffect);
}

void Base::btnEffect(Node* node) {
    if (!node) return;
    // The centre anchor makes the button grow evenly on all sides instead of away from a corner.
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    // Grows to 1.2 and returns to 1.0 in 0.16 seconds. The final scale is absolute, so a node that
    // normally has another scale ends at 1.0.
    node->runAction(Sequence::create(EaseIn::create(ScaleTo::create(0.08f, 1.2f), 2.0f),
                                     EaseOut::create(ScaleTo::create(0.08f, 1.0f), 2.0f)));
}

// The node must already stand at its final place. It is moved one screen width to the left and
// slides back by the same amount: on a screen 1000 wide, a node at x 300 jumps to -700 and returns
// to 300.
void Base::moveInLeft(Node* node) {
    if (!node) return;
    node->setPosition(node->getPositionX() - visibleSize.width, node->getPositionY());
    node->runAction(MoveBy::create(0.2f, Vec2(visibleSize.width, 0)));
}

// Mirror image of moveInLeft: it starts one screen width to the right and again ends where the
// caller put it.
void Base::moveInRight(Node* node) {
    if (!node) return;
    node->setPosition(node->getPositionX() + visibleSize.width, node->getPositionY());
    node->runAction(MoveBy::create(0.2f, Vec2(-visibleSize.width, 0)));
}

// ===================================================================================== headers

void Base::showCommonHeader() { showCommonHeader(Vec2(0, 16)); }

void Base::showCommonHeader(const Vec2& offset) {
    // Both header kinds share one tag, so whichever is shown first stays and a later call for
    // either does nothing.
    if (getChildByTag(OverlayTag::kHeader)) return;
    auto* header = NodeCommonHeader::createWithParent(this);
    if (!header) return;
    // The default offset of 16 puts the header 75 below the top edge (91 - 16).
    header->setPosition(offset.x, visibleSize.height - 91 + offset.y);
    addChild(header, 6, OverlayTag::kHeader);
}

void Base::showCommonHeader2() { showCommonHeader2(Vec2(0, 16)); }

void Base::showCommonHeader2(const Vec2& offset) {
    if (getChildByTag(OverlayTag::kHeader)) return;
    auto* header = NodeCommonHeader2::createWithParent(this);
    if (!header) return;
    header->setPosition(offset.x, visibleSize.height - 91 + offset.y);
    addChild(header, 6, OverlayTag::kHeader);
}

void Base::setCommonHeaderVisible(bool visible) {
    if (Node* header = getChildByTag(OverlayTag::kHeader)) header->setVisible(visible);
}

// The same call serves both kinds, because the shared tag finds whichever header is there.
void Base::setCommonHeader2Visible(bool visible) { setCommonHeaderVisible(visible); }

void Base::showHomeBtn() {
    // Calling this again keeps the existing button, so screens need not track whether they have
    // added it.
    if (getChildByTag(OverlayTag::kHomeButton)) return;
    auto* item = MenuItemImage::create("image/system/btn_home.png", "image/system/btn_home.png",
                                       [this](Ref* sender) { onHomeBtn(sender); });
    item->setName("btn_home");  // scripts tap it by name
    Menu* menu = Menu::create(item, nullptr);
    menu->setPosition(Vec2(visibleSize.width - 100, visibleSize.height - 44));
    addChild(menu, 6, OverlayTag::kHomeButton);
}

void Base::onHomeBtn(Ref*) {
    // The event handler or the scene change may release this layer while the method is still
    // running; the reference keeps it alive until the end.
    RefPtr<Base> keep(this);
    eventFromView("onHomeBtn", nullptr);
    Manager::playSE("se_btn_positive", true);
    Manager::gotoScene(0);
}

void Base::setHomeBtnVisible(bool visible) {
    if (Node* button = getChildByTag(OverlayTag::kHomeButton)) button->setVisible(visible);
}

void Base::showTab(int) {}

// ===================================================================================== building blocks

void Base::addTouchBlocker(Node* node) {
    auto* listener = EventListenerTouchOneByOne::create();
    // Returning true from onTouchBegan claims the touch, and swallowing keeps it from listeners
    // that come later in the order. Without both, taps would reach the screen beneath the overlay.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(listener, node);
    dispatcher->setPriority(listener, -1);
}

LayerColor* Base::addDimmedLayer(int tag, uint8_t alpha) { return addDimmedLayer(tag, alpha, Color3B(30, 30, 30)); }

// The tag is the overlay's only handle, as it is found and removed by it later. The touch blocker
// is attached to the layer itself, so it belongs to that overlay and no other.
LayerColor* Base::addDimmedLayer(int tag, uint8_t alpha, const Color3B& color) {
    LayerColor* layer = LayerColor::create(Color4B(color.r, color.g, color.b, alpha), visibleSize.width,
                                           visibleSize.height);
    addChild(layer, OverlayTag::kOverlayZOrder, tag);
    addTouchBlocker(layer);
    return layer;
}

BaseNode* Base::getHostedPanel(int overlayTag) {
    Node* overlay = getChildByTag(overlayTag);
    // Null when the overlay is not open, when it hosts no panel, or when the hosted node is not a
    // BaseNode.
    return overlay ? dynamic_cast<BaseNode*>(overlay->getChildByTag(OverlayTag::kHostedPanel)) : nullptr;
}

// Returns the frame so that the body can be added to it. Title and body are children of the frame
// and use its coordinates, while pop-up buttons go on the inner layer.
Sprite* Base::addConfirmFrame(Node* inner, const std::string& framePicture, const std::string& title) {
    // A missing frame picture leaves an empty frame, so the texts and buttons still show.
    Sprite* frame = Sprite::create(framePicture);
    if (!frame) frame = Sprite::create();
    frame->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    inner->addChild(frame);
    const Size& fs = frame->getContentSize();

    Label* titleLabel = orPlain(Manager::getCommonLbl2(20));
    titleLabel->setHorizontalAlignment(TextHAlignment::LEFT);
    titleLabel->setTextColor(Manager::hexToColor("ffffff", 255));
    titleLabel->enableOutline(Manager::hexToColor("5598f7", 255), 2);
    titleLabel->setDimensions(fs.width - 64, 30);
    // With the anchor at the bottom left, the position below is the corner of the text box, 54
    // under the frame's top edge.
    titleLabel->setAnchorPoint(Vec2::ZERO);
    titleLabel->setPosition(57, fs.height - 54);
    titleLabel->setString(title);
    frame->addChild(titleLabel);
    return frame;
}

// Sets the shared look and a default position of (54, 0). A caller that wants another colour or
// place must set it after this call, as addTwoColourBody does.
void Base::addConfirmBody(Sprite* frame, Label* body) {
    body->setTextColor(Manager::hexToColor("333333", 255));
    body->setLineHeight(28);
    body->setAdditionalKerning(-0.5f);
    body->setAnchorPoint(Vec2::ZERO);
    body->setPosition(54, 0);
    frame->addChild(body);
}

// Draws the text twice at the same spot, once in the normal colour and once in the highlight
// colour, and hides in each copy the letters that belong to the other. For "ABC" with only index 1
// highlighted, the first copy shows A and C and the second shows B. The predicate is asked about
// each letter once per copy, so it must give the same answer both times.
void Base::addTwoColourBody(Sprite* frame, const std::function<Label*()>& makeLabel, const std::string& text,
                            const std::string& highlightColour, const std::function<bool(int)>& highlighted,
                            const Vec2& position) {
    for (bool highlight : {false, true}) {
        // makeLabel is called once per copy and must return a new label each time, since each copy
        // is added to the frame as its own child.
        Label* label = orPlain(makeLabel());
        addConfirmBody(frame, label);
        label->setPosition(position);
        if (highlight) label->setTextColor(Manager::hexToColor(highlightColour, 255));
        // The text has to be set before the loop, which works on the letters made from it.
        label->setString(text);
        // A hidden letter keeps its place; the other copy draws it.
        for (int i = 0; i < label->getStringLength(); ++i) {
            // Letters of this copy's own kind stay visible; the rest are hidden below.
            if (highlighted(i) == highlight) continue;
            if (Sprite* letter = label->getLetter(i)) {
                letter->setVisible(false);
                letter->setTextureRect(Rect(0, 0, 0, 0));
            }
        }
    }
}

void Base::addDiamondBalance(Sprite* frame, Label* label, float boxWidth) {
    DataUser* user = DataUser::getInstance();
    label = orPlain(label);
    label->setHorizontalAlignment(TextHAlignment::RIGHT);
    label->setTextColor(Color4B(54, 54, 54, 255));
    label->setDimensions(boxWidth, 64);
    label->setAnchorPoint(Vec2::ZERO);
    label->setPosition(0, 0);
    // Shows paid and free candy as one sum: 120 and 30 appear as "150個". The text is fixed at this
    // moment and does not follow later changes of the balance.
    label->setString(std::to_string(user->userCandy + user->userFreeCandy) + "個");
    frame->addChild(label);
}

// Callers make their writes while the batch is open and then call this once. On failure the user
// status is set again, as the story-reward code does after a failed commit, and false tells the
// caller not to go on as if the data were stored.
bool Base::commitPlayerWrites(userdb::Batch& batch, const char* what) {
    if (batch.commit()) return true;
    DataUser::getInstance()->setUserStatus();
    engine::log("%s: the player data was not stored", what);
    return false;
}

void Base::removeOverlay(int tag) {
    if (getChildByTag(tag)) removeChildByTag(tag);
}

// The extra layer holds the pop-up's content apart from the dimmed background, so popIn can scale
// the content while the background keeps covering the whole screen.
Layer* Base::addInnerLayer(Node* overlay) {
    Layer* inner = Layer::create();
    inner->setContentSize(visibleSize);
    overlay->addChild(inner);
    return inner;
}

// Each button gets a menu of its own, and all those menus carry the same tag. The item is returned
// so that the caller can name it, which is how the alert tells "retry" from "home".
MenuItemImage* Base::addPopupButton(Node* parent, const std::string& picture, const Vec2& position,
                                    std::function<void(Ref*)> onTap) {
    auto* item = MenuItemImage::create(picture, picture, std::move(onTap));
    Menu* menu = Menu::create(item, nullptr);
    menu->setPosition(position);
    parent->addChild(menu, 5, OverlayTag::kPopupButtonMenu);
    return item;
}

void Base::popIn(Node* node) {
    // Starting from zero hides the content until the action runs, so it never flashes at full size
    // first.
    node->setScale(0.0f);
    node->runAction(ScaleTo::create(0.1f, 1.0f));
}

// ===================================================================================== loading overlays

void Base::showLoading(int mode) {
    LayerColor* layer = addDimmedLayer(OverlayTag::kLoading, 170);
    // The delayed modes add the layer and its touch blocker at once but show it only after 0.5 or
    // 1 second, so a short wait passes without a flash of the loading picture.
    if (mode == LoadingMode::kDelayed || mode == LoadingMode::kLateDelayed) {
        layer->setVisible(false);
        layer->runAction(
            Sequence::create(DelayTime::create(mode == LoadingMode::kDelayed ? 0.5f : 1.0f), Show::create()));
    }

    // Everything below is placed from this point, so the purchase mode only has to raise it by 170
    // for the logos and the text to move together.
    Vec2 logoCentre(visibleSize.width / 2, visibleSize.height / 2);
    if (mode == LoadingMode::kPurchase) {
        if (Sprite* bg = Sprite::create("image/shop/bg_sell_process.png")) {
            bg->setPosition(visibleSize.width / 2, visibleSize.height / 2);
            layer->addChild(bg);
        }
        logoCentre.y += 170;
        if (Sprite* logo2 = Sprite::create("image/system/logo2.png")) {
            logo2->setPosition(logoCentre);
            logo2->setScale(0.5f);
            // Pulses between 0.6 and 0.7, smaller than the 1.0 to 1.2 of the other modes, to suit
            // the smaller logo here. The pulsing picture is added first, so the still one is drawn
            // over it.
            logo2->runAction(RepeatForever::create(
                Sequence::create(ScaleTo::create(0.8f, 0.6f), ScaleTo::create(0.8f, 0.7f))));
            layer->addChild(logo2);
        }
        if (Sprite* logo1 = Sprite::create("image/system/logo1.png")) {
            logo1->setPosition(logoCentre);
            logo1->setScale(0.6f);
            layer->addChild(logo1);
        }
    } else {
        if (Sprite* logo2 = Sprite::create("image/system/logo2.png")) {
            logo2->setPosition(logoCentre);
            logo2->runAction(RepeatForever::create(
                Sequence::create(ScaleTo::create(0.8f, 1.0f), ScaleTo::create(0.8f, 1.2f))));
            layer->addChild(logo2);
        }
        if (Sprite* logo1 = Sprite::create("image/system/logo1.png")) {
            logo1->setPosition(logoCentre);
            layer->addChild(logo1);
        }
    }

    Label* label = orPlain(Manager::getCommonLbl(24));
    label->setAlignment(TextHAlignment::LEFT, TextVAlignment::CENTER);
    label->setTextColor(Color4B::WHITE);
    label->enableOutline(Color4B::BLACK, 2);
    label->setDimensions(visibleSize.width, 180);
    label->setAnchorPoint(Vec2::ZERO);
    label->setPosition(0, logoCentre.y + 300);
    label->setString("Loading...");
    layer->addChild(label);
    // Points into the overlay just built, so showDownloadProgress can replace the text there as
    // well.
    progressLabel = label;
}

void Base::showDownloading(bool withCharaPages) {
    // An overlay already on screen wins, even one made by showLoading; in that case no meter is
    // added and no progress update is scheduled.
    if (getChildByTag(OverlayTag::kLoading)) return;
    LayerColor* layer = addDimmedLayer(OverlayTag::kLoading, 170);

    if (withCharaPages) {
        // Must be reset before the pages and the voice below, because the voice is chosen by this
        // index plus one: index 0 asks for voice set 1.
        loadingCharaIndex = 0;
        if (auto* pages = NodeCommonCharaIntroduce::createWithParent(this, 0)) {
            pages->setPosition(0, 0);
            layer->addChild(pages, 0, OverlayTag::kCharaIntroduce);
        }
        Manager::playRandomVOICE(loadingCharaIndex + 1, 7);
    }

    // Centre line of the download box; the frame, the meter and the text are all placed around it.
    float x = visibleSize.width - 231;
    float frameWidth = 0;
    if (Sprite* frame = Sprite::create("image/system/frame_download.png")) {
        frame->setPosition(x, 101);
        frameWidth = frame->getContentSize().width;
        layer->addChild(frame, 0);
    }
    // The picture is stretched in its middle 300 only, so the 10 at each end keep their shape as
    // the meter grows.
    if (auto* meter = ui::Scale9Sprite::create("image/system/bar_download_meter.png", Rect(0, 0, 320, 20),
                                               Rect(10, 0, 300, 20))) {
        meter->setAnchorPoint(Vec2::ZERO);
        // The meter is anchored at its left end and is 320 wide when full, so x - 160 centres the
        // full bar on x. It starts at width 0 and grows to the right.
        meter->setPosition(x - 160, 82);
        meter->setContentSize(Size(0, 20));
        layer->addChild(meter, 0, OverlayTag::kDownloadMeter);
    }
    if (Sprite* meterFrame = Sprite::create("image/system/frame_download_meter.png")) {
        meterFrame->setPosition(x, 97);
        layer->addChild(meterFrame, 0);
    }
    Label* label = orPlain(Manager::getCommonLbl2(22));
    label->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
    label->setTextColor(Manager::hexToColor("333333", 255));
    label->setDimensions(frameWidth, 40);
    label->setAnchorPoint(Vec2::ZERO);
    label->setPosition(x - frameWidth / 2, 107);
    label->setString("ダウンロード準備中");
    layer->addChild(label, 0);
    progressLabel = label;

    // Polls the progress about sixty times a second until closeLoading unschedules it.
    schedule(&Base::updateLoadingProgress, 1.0f / 60.0f);
}

void Base::showDownloadProgress(int percent) {
    // Clamping keeps the bar within its 320 width whatever the source reports: 50 gives 160, and
    // 130 gives 320.
    int p = std::clamp(percent, 0, 100);
    Node* overlay = getChildByTag(OverlayTag::kLoading);
    if (overlay) {
        if (Node* meter = overlay->getChildByTag(OverlayTag::kDownloadMeter))
            meter->setContentSize(Size(p / 100.0f * 320.0f, 20));
    }

    // The "(step/count)" part appears only when there are at least two downloads: at 45 percent of
    // the second of three, the text ends in "45％ (2/3)".
    int n = DataUser::getInstance()->resourceDownloadCount;
    int s = downloadStep;
    char text[128];
    // At 100 the download itself is done, so the text changes to preparing the data instead of
    // showing a full percentage.
    if (p < 100) {
        if (n < 2)
            std::snprintf(text, sizeof text, "ダウンロード中 %d％", p);
        else
            std::snprintf(text, sizeof text, "ダウンロード中 %d％ (%d/%d)", p, s, n);
    } else {
        if (n < 2)
            std::snprintf(text, sizeof text, "データ準備中...");
        else
            std::snprintf(text, sizeof text, "データ準備中... (%d/%d)", s, n);
    }
    // Write only into a label that still hangs in one of this layer's overlays.
    for (Node* child : getChildren()) {
        // hasChild guards against a label that went away with an overlay removed by other means
        // than closeLoading. All children are searched because more than one may carry the loading
        // tag.
        if (child->getTag() == OverlayTag::kLoading && hasChild(child, progressLabel)) {
            progressLabel->setString(text);
            break;
        }
    }
}

void Base::updateLoadingProgress(float) { showDownloadProgress(serverProgressValue()); }

void Base::closeLoading() { closeLoading(false); }

// Can be called when nothing is shown. The silent form leaves out the closing voice, as wanted
// when the player is being sent to another scene.
void Base::closeLoading(bool silent) {
    // Comes before the early return, so the polling stops even if the overlay has already been
    // removed.
    unschedule(&Base::updateLoadingProgress);
    Node* overlay = getChildByTag(OverlayTag::kLoading);
    if (!overlay) return;
    // The pages are looked for while the overlay still exists. Only a download shown with them
    // started a voice, so only then is the current one stopped and a closing one played.
    if (overlay->getChildByTag(OverlayTag::kCharaIntroduce) && !silent) {
        Manager::stopVOICE();
        Manager::playRandomVOICE(loadingCharaIndex + 1, 8);
    }
    overlay->removeFromParent();
    // The label was a child of the removed overlay, so the pointer must not outlive it.
    progressLabel = nullptr;
}

// ===================================================================================== network-error alert

void Base::showAlertPopup(Ref* target, SEL_CallFunc retry, int code) {
    showAlertPopup(target, retry, code, "エラー");
}

void Base::showAlertPopup(Ref* target, SEL_CallFunc retry, int code, const std::string& detail) {
    showAlertPopup(target, retry, code, detail, true);
}

void Base::showAlertPopup(Ref* target, SEL_CallFunc retry, int code, const std::string& detail, bool wayHome) {
    // One alert at a time: a second call while one is open is ignored completely, including its
    // target and retry, and the first alert's retry stays in force.
    if (isPopupOpen) return;
    isPopupOpen = true;
    // Stored because the retry runs later, from the OK button. The reference is held until
    // closeAlertPopup gives it up.
    alertTarget_ = target;
    alertRetry_ = retry;

    LayerColor* layer = addDimmedLayer(OverlayTag::kAlert, 170);
    Layer* inner = Layer::create();
    inner->setContentSize(visibleSize);
    layer->addChild(inner);

    std::string message = "電波の良いところで、\n再試行して下さい。";
    // A reply without a code (an HTML page, a garbled or empty body) shows the text alone.
    if (code == AlertCode::kNetworkErrorWithText && !detail.empty()) message += "\n(" + detail + ")";

    Sprite* frame = addConfirmFrame(inner, "image/system/popup_3.png", "通信エラー");
    Label* body = orPlain(Manager::getCommonLbl(18));
    body->setDimensions(frame->getContentSize().width - 64, 170);
    body->setString(message);
    addConfirmBody(frame, body);
    addPopupButton(inner, "image/system/btn_ok.png", Vec2(visibleSize.width / 2, 130),
                   [this](Ref* sender) { onAlertOk(sender); })
        ->setName("retry");
    // Without the way home, OK is the only button, so the player can leave the alert only by
    // retrying.
    if (wayHome) {
        addPopupButton(inner, "image/system/btn_home.png", Vec2(visibleSize.width / 2 - kAlertHomeOffset, 130),
                       [this](Ref* sender) { onAlertHome(sender); })
            ->setName("home");
    }
    popIn(inner);
}

void Base::onAlertOk(Ref*) {
    RefPtr<Base> keep(this);
    // Target and retry are copied first because closeAlertPopup clears both members. Closing
    // before the retry matters too: if the retry fails at once, its new alert would be ignored
    // while isPopupOpen is still true.
    RefPtr<Ref> target = alertTarget_;
    SEL_CallFunc retry = alertRetry_;
    Manager::playSE("se_btn_positive", true);
    closeAlertPopup();
    // With no target or no retry method, OK simply closes the alert.
    if (target && retry) (target.get()->*retry)();
}

void Base::onAlertHome(Ref*) {
    Manager::playSE("se_btn_positive", true);
    takeWayHome();
}

// Scene 0 is the one the home button opens; before home has been reached, the way out leads to
// scene 1 instead.
int Base::wayHomeSceneId() { return Manager::isHomeReached() ? 0 : 1; }

// Drops the pending retry and clears both overlays before changing scene. The layer holds a
// reference to itself, because the scene change may release it.
void Base::takeWayHome() {
    RefPtr<Base> keep(this);
    closeAlertPopup();
    closeLoading(true);
    Manager::gotoScene(wayHomeSceneId());
}

// Clearing the flag is what allows the next alert, so code that removes this overlay should do it
// through here rather than by its tag.
void Base::closeAlertPopup() {
    if (getChildByTag(OverlayTag::kAlert)) removeChildByTag(OverlayTag::kAlert);
    isPopupOpen = false;
    alertTarget_.reset();
    alertRetry_ = nullptr;
}

void Base::touchEffect(const Vec2& point, int rate) {
    ParticleSystemQuad* particles = ParticleSystemQuad::create("particle/p_touch.plist");
    // The effect is decoration, so a particle file that cannot be loaded just means none is shown.
    if (!particles) return;
    particles->setPosition(point);
    // Each touch adds a new particle node and nothing here keeps hold of it; it removes itself
    // when finished, so they do not pile up on the layer.
    particles->setAutoRemoveOnFinish(true);
    particles->setScale(0.3f);
    particles->setEmissionRate(static_cast<float>(rate));
    addChild(particles, OverlayTag::kOverlayZOrder, 0);
}
