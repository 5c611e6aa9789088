/*
 * Runs a rating dialogue in two steps on one dim layer: first the star frame, then an answer frame
 * chosen by the number of stars. A star press stores the count, which the evaluate button reads to
 * pick the answer. The buttons that end the dialogue write the player's choice to DataUser before
 * close() asks the owner to take the pop-up down. The star and evaluate pointers are good only
 * while the star frame stands.
 */
#include "widgets/NodeCommonReviewPop.h"

#include <functional>
#include <string>

#include "app/AppPlatform.h"
#include "app/BuildConfig.h"
#include "app/Manager.h"
#include "app/NativeLauncher.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "framework/Base.h"
#include "platform/Action.h"
#include "platform/Clock.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "widgets/WidgetPictures.h"

using namespace engine;

namespace {

constexpr int kButtonTag = 200;
constexpr int kPresentSwitch = 2;  // DataUser::serverStoreReviewPop: review with the present
constexpr const char* kStarOff = "image/rv/icon_star_off.png";
constexpr const char* kStarOn = "image/rv/icon_star_on.png";
constexpr const char* kGameTitle = "ハルシオンアリーナ！";

// Spreads the stars 64 apart around the middle of the frame: star 0 stands at centre - 128, star 2
// at the centre, star 4 at centre + 128.
Vec2 starPosition(float frameWidth, int i) { return Vec2(frameWidth / 2 - 128 + 64 * i, 60); }

// The row for the player's present list. The amount stands twice, in the TITLE text and in
// ITEM_NUM, so a change has to touch both. Both time fields take the same moment.
Record reviewPresent(int now) {
    Record row;
    row["EVENT"] = std::string("STORE_REVIEW");
    row["EVENT_ID"] = std::string("1");
    row["TITLE"] = std::string("ダイヤ × 60");
    row["MESSAGE"] = std::string("ストアレビューご協力のお礼です。");
    row["ITEM_TYPE"] = 0;
    row["ITEM_ID"] = 2;
    row["ITEM_NUM"] = 60;
    row["STATUS"] = 0;
    row["SYSTEM_FIRST_TIME"] = now;
    row["SYSTEM_ACCESS_TIME"] = now;
    return row;
}

}  // namespace

NodeCommonReviewPop* NodeCommonReviewPop::createWithParent(Base* owner) {
    NodeCommonReviewPop* panel = create();
    if (panel) panel->ownerBase = owner;
    return panel;
}

NodeCommonReviewPop* NodeCommonReviewPop::create() { return createWithInit<NodeCommonReviewPop>(); }

bool NodeCommonReviewPop::init() {
    if (!BaseNode::init()) return false;
    setName("NodeCommonReviewPop");
    return true;
}

void NodeCommonReviewPop::onEnter() {
    BaseNode::onEnter();
    // Comes before setUpUi, which places everything by visibleSize.
    getSize();
    dimLayer = nullptr;
    setUpUi();
    scheduleUpdate();
}

void NodeCommonReviewPop::eventFromView(const std::string&, Ref*) {}

void NodeCommonReviewPop::initValues() { dimLayer = nullptr; }

// Needs dimLayer to exist. The layer is set to scale 0 first, because ScaleTo runs from the
// present scale to 1.
Layer* NodeCommonReviewPop::addInnerLayer() {
    Layer* inner = Layer::create();
    inner->setContentSize(visibleSize);
    dimLayer->addChild(inner);
    inner->setScale(0.0f);
    inner->runAction(ScaleTo::create(0.1f, 1.0f));
    return inner;
}

// Answers the button and not its menu, so that the caller can change its picture or tag. The
// position goes to the menu, and kButtonTag marks the menu too.
MenuItemImage* NodeCommonReviewPop::addButton(Node* parent, const std::string& picture, const Vec2& position,
                                              std::function<void(Ref*)> onTap) {
    auto* button = MenuItemImage::create(picture, picture, std::move(onTap));
    Menu* menu = Menu::create(button, nullptr);
    menu->setPosition(position);
    parent->addChild(menu, 2, kButtonTag);
    return button;
}

void NodeCommonReviewPop::setUpUi() {
    const float w = visibleSize.width, h = visibleSize.height;
    dimLayer = LayerColor::create(Color4B(30, 30, 30, 170), w, h);
    dimLayer->setPosition(0, 0);
    addChild(dimLayer, OverlayTag::kOverlayZOrder, OverlayTag::kReview);
    Base::addTouchBlocker(dimLayer);

    Layer* rating = addInnerLayer();
    Sprite* frame = widgetpictures::pictureOrEmpty("image/rv/popup_evaluation1.png");
    frame->setPosition(w / 2, h / 2);
    rating->addChild(frame);
    // Marks and star buttons are children of the frame, so their places count from the frame's
    // corner and use its width, not the screen's.
    const float fw = frame->getContentSize().width;
    for (int i = 0; i < kStarCount; ++i) {
        // An unlit star lies beneath each star button. Both have z-order 2, so the button, added
        // later, is drawn on top.
        Sprite* mark = widgetpictures::pictureOrEmpty(kStarOff);
        mark->setPosition(starPosition(fw, i));
        frame->addChild(mark, 2, kButtonTag);
        starButtons[i] = addButton(frame, kStarOff, starPosition(fw, i), [this](Ref* sender) { setBtns(sender); });
        // The tag on the button itself is its index 0 to 4, from which setBtns learns which star
        // was pressed.
        starButtons[i]->setTag(i);
    }
    addButton(rating, "image/rv/btn_quit.png", Vec2(w / 2 - 110, 120), [this, rating](Ref*) { onLater(rating); });
    // The "off" picture is only a look: the button can be pressed from the start, and onEvaluate
    // turns the press away while no star is set.
    evaluateButton = addButton(rating, "image/rv/btn_eval1_off.png", Vec2(w / 2 + 110, 120),
                               [this, rating](Ref*) { onEvaluate(rating); });
}

// Pressing the star with tag 2 lights stars 0, 1 and 2 and sets starCount to 3; pressing tag 0
// afterwards leaves one lit and a count of 1. A sender that is no node or has a tag outside 0 to 4
// is ignored.
void NodeCommonReviewPop::setBtns(Ref* sender) {
    auto* button = dynamic_cast<Node*>(sender);
    if (!button) return;
    const int n = button->getTag();
    if (n < 0 || n >= kStarCount) return;
    for (int i = 0; i < kStarCount; ++i) widgetpictures::setButtonPicture(starButtons[i], i <= n ? kStarOn : kStarOff);
    starCount = n + 1;
    widgetpictures::setButtonPicture(evaluateButton, "image/rv/btn_eval1_on.png");
}

void NodeCommonReviewPop::onLater(Layer* rating) {
    // Closing may release this panel, so the reference holds it until the handler is through.
    RefPtr<NodeCommonReviewPop> keep(this);
    Manager::playSE("se_btn_negative", true);
    rating->removeFromParent();
    DataUser::getInstance()->setReviewSuspend();
    close();
}

void NodeCommonReviewPop::onEvaluate(Layer* rating) {
    // Returns before the sound and the removal, so the star frame stays as it is.
    if (starCount == 0) return;
    RefPtr<NodeCommonReviewPop> keep(this);
    Manager::playSE("se_btn_positive", true);
    rating->removeFromParent();
    // These buttons went away with the rating layer; clearing the pointers keeps later code from
    // reaching them.
    evaluateButton = nullptr;
    for (auto*& star : starButtons) star = nullptr;
    const std::string label = "STAR_" + std::to_string(starCount);
    NativeLauncher::nativeLaunch("onGA", "wuq", "eval", label.c_str(), 1, 0, 0);
    // A count of 3 still leads to the negative frame, 4 is the first to lead to the positive one.
    if (starCount <= 3) showNegativePop();
    else showPositivePop();
}

// Builds on the dim layer that the star frame has just left. The left button is the same for both
// answers; only the frame picture, the right picture and its action differ.
void NodeCommonReviewPop::showAnswerPop(const std::string& framePicture, const std::string& rightPicture,
                                        std::function<void(Ref*)> onRight) {
    const float w = visibleSize.width, h = visibleSize.height;
    Layer* inner = addInnerLayer();
    Sprite* frame = widgetpictures::pictureOrEmpty(framePicture);
    frame->setPosition(w / 2, h / 2);
    inner->addChild(frame);
    addButton(inner, "image/rv/btn_quit.png", Vec2(w / 2 - 110, 120), [this](Ref*) { onNever(); });
    addButton(inner, rightPicture, Vec2(w / 2 + 110, 120), std::move(onRight));
}

void NodeCommonReviewPop::showNegativePop() {
    showAnswerPop("image/rv/popup_evaluation3.png", "image/rv/btn_eval_support.png", [this](Ref*) { onSupport(); });
}

void NodeCommonReviewPop::showPositivePop() {
    // Read here for the frame picture only; onStoreReview reads the switch again when it decides
    // about the present.
    const bool withPresent = DataUser::getInstance()->serverStoreReviewPop == kPresentSwitch;
    showAnswerPop(withPresent ? "image/rv/popup_evaluation2.png" : "image/rv/popup_evaluation2_off.png",
                  "image/rv/btn_eval_review.png", [this](Ref*) { onStoreReview(); });
}

void NodeCommonReviewPop::onNever() {
    RefPtr<NodeCommonReviewPop> keep(this);
    Manager::playSE("se_btn_negative", true);
    DataUser::getInstance()->setReviewNeverShow();
    close();
}

std::string NodeCommonReviewPop::supportMailText() {
    return std::string("mailto:") + buildconfig::kSupportMail + "?subject=[" + kGameTitle +
           "]お問い合わせ&body=不具合内容、お問い合わせ内容をご記入頂き、送信をお願いいたします。";
}

void NodeCommonReviewPop::onSupport() {
    Manager::playSE("se_btn_positive", true);
    // The local string has to outlive the launch call, which gets only a pointer into it.
    const std::string text = supportMailText();
    NativeLauncher::nativeLaunch("onMailSupport", text.c_str(), "", "", 0, 0, 0);
}

void NodeCommonReviewPop::onStoreReview() {
    RefPtr<NodeCommonReviewPop> keep(this);
    Manager::playSE("se_btn_positive", true);
    DataUser* user = DataUser::getInstance();
    {
        // The present and the never-show mark stand or fall together, so the present is granted
        // at most once and never lost behind a request that will not come back.
        userdb::Batch batch;
        // Starts true so that without a present the never-show mark is still set. With switch 2
        // and a failed insert it turns false and the mark is left out, yet the store page opens
        // and the pop-up closes all the same.
        bool presentStands = true;
        if (user->serverStoreReviewPop == kPresentSwitch)
            presentStands = user->userPresent_insert(reviewPresent(static_cast<int>(engine::Clock::now())));
        if (presentStands) user->setReviewNeverShow();
        batch.commit();
    }
    // Comes after the block above, so the batch is finished before the player is sent out of the
    // app.
    app::Application::openURL(buildconfig::kStoreReviewUrl);
    close();
}

// Without an owner nothing happens and the panel stays where it is.
void NodeCommonReviewPop::close() {
    if (ownerBase) ownerBase->closeReviewPopup();
}
