// NodeCommonReviewPop: the store-review request, hosted by Base::showReviewPopup (a clear
// swallowing layer under tag 99999959 holding this panel, again under 99999959). It sends no
// events; every way out records in the player data whether the request may come back and closes
// the pop-up itself (Base::closeReviewPopup on the owner).
//
// Built on entering the scene: a dim layer (30, 30, 30, 170) with a swallowing listener at
// priority -1 holds the rating frame, which pops in over 0.1 s, with five star buttons, "later"
// and "evaluate".
//   - A star press lights the stars up to it and sets the count (it may go down again); no sound.
//   - Later: the request is postponed (DataUser::setReviewSuspend, 14 days) and the pop-up closes.
//   - Evaluate without a star does nothing at all; otherwise the rating goes to analytics ("onGA"
//     "wuq" "eval" "STAR_<count>" 1 0 0) and the answer frame pops in: 1 to 3 stars the negative
//     frame (never ask again, mail to support), 4 or 5 the positive one (never ask again, store
//     review), whose picture follows the server's review switch DataUser::serverStoreReviewPop
//     (2: with the 60-diamond present, any other value without).
//   - Never: DataUser::setReviewNeverShow and close.
//   - Support: "onMailSupport" with the mail-to text for the support address (build setting
//     SEVENLANE_SUPPORT_MAIL); the pop-up stays.
//   - Store review: with switch 2 the present row "STORE_REVIEW" (60 free diamonds) and the
//     never-show mark are written in one player-database batch; then the store page (build setting
//     SEVENLANE_STORE_REVIEW_URL) is handed to the system and the pop-up closes. A present that
//     could not be written leaves the request free to come back (with its present).
#pragma once

#include "framework/BaseNode.h"

namespace engine {
class Layer;
class LayerColor;
class MenuItemImage;
}  // namespace engine

class NodeCommonReviewPop : public BaseNode {
public:
    static constexpr int kStarCount = 5;

    static NodeCommonReviewPop* createWithParent(Base* owner);
    static NodeCommonReviewPop* create();
    bool init() override;
    void onEnter() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void initValues();
    void setUpUi();
    // The star press.
    void setBtns(engine::Ref* sender);
    void showNegativePop();
    void showPositivePop();

    // The mail-to text of the support mail.
    static std::string supportMailText();

    // ---- members ----
    int starCount = 0;
    engine::MenuItemImage* starButtons[kStarCount] = {nullptr, nullptr, nullptr, nullptr, nullptr};
    engine::MenuItemImage* evaluateButton = nullptr;
    engine::LayerColor* dimLayer = nullptr;

private:
    // An inner layer of the visible size on the dim layer that pops in.
    engine::Layer* addInnerLayer();
    // A picture button alone in its menu (z-order 2, tag 200) on the parent.
    engine::MenuItemImage* addButton(engine::Node* parent, const std::string& picture, const engine::Vec2& position,
                                     std::function<void(engine::Ref*)> onTap);
    // The answer frame with "never" on the left and the given action on the right.
    void showAnswerPop(const std::string& framePicture, const std::string& rightPicture,
                       std::function<void(engine::Ref*)> onRight);
    void onLater(engine::Layer* rating);
    void onEvaluate(engine::Layer* rating);
    void onNever();
    void onSupport();
    void onStoreReview();
    void close();
};
