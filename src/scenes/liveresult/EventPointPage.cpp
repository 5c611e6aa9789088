/*
 * Shows the items and event points gained in a live, counting both up from their old totals and
 * stopping at each reward reached. update() drives it through pageState: a wait, the item count,
 * another wait, then the point count. When the running total reaches the next reward, the count
 * halts behind a popup whose OK button shows further rewards already passed or resumes counting. A
 * touch jumps a running count to its end, and once all points are counted a touch leaves the page.
 * shownTotalPoint ties the count to the reward search.
 */
#include "scenes/liveresult/EventPointPage.h"

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "scenes/liveresult/ResultParts.h"
#include "widgets/WidgetPictures.h"

using namespace engine;
using records::intOf;
using records::textOf;
using widgetpictures::pictureOrEmpty;

namespace {

// The fraction is cut off, not rounded: 1234.7 shows as 1,234.
std::string comma(float value) { return Manager::getCommaFormat(double(int(value))); }

}  // namespace

bool EventPointPage::init() {
    if (!BaseNode::init()) return false;
    setName("EventPointPage");
    getSize();
    // The values come before the UI, because setUpUi prints the start totals and searches
    // rewardRows for the next reward.
    initValues();
    setUpUi();
    scheduleUpdate();
    return true;
}

void EventPointPage::onEnter() {
    BaseNode::onEnter();
    setListener();
}

void EventPointPage::setListener() {
    resultparts::listenTouches(this, [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); });
}

void EventPointPage::initValues() {
    Manager::initMeterSE();
    const DataUser* user = DataUser::getInstance();
    const Record& result = user->liveResult;
    pageState = 0;
    waitFrames = 0;
    shownItemGain = 0;
    shownPointGain = 0;
    startItemCount = intOf(result, "startUserItemCount");
    // Gains are the difference of the stored totals: a start of 120 and a goal of 150 count up 30.
    itemGain = intOf(result, "goalUserItemCount") - startItemCount;
    startTotalPoint = intOf(result, "startTotalEventPoint");
    pointGain = intOf(result, "goalTotalEventPoint") - startTotalPoint;
    shownTotalPoint = float(startTotalPoint);
    rewardRows = rewardTable(user->liveEventDetailId);
}

void EventPointPage::setUpUi() {
    const DataUser* user = DataUser::getInstance();
    const Record& result = user->liveResult;
    const float W = visibleSize.width;
    const float H = visibleSize.height;
    baseLayer = LayerColor::create(Color4B(0, 0, 0, 0), W, H);
    addChild(baseLayer, 0);
    resultparts::addEventTouchPrompt(baseLayer, W);
    if (records::cell(result, "isScoreEventItemGainUp").asBool())
        leftNodes.push_back(resultparts::addGainUpMark(baseLayer, "image/live/icon_up_fine.png", H - 149));
    if (records::cell(result, "isScoreEventPointGainUp").asBool())
        leftNodes.push_back(resultparts::addGainUpMark(baseLayer, "image/live/icon_up_cute.png", H - 307));

    frame = pictureOrEmpty("image/live/frame_score_event.png");
    frame->setPosition(321, H / 2 - 35);
    baseLayer->addChild(frame, 2);
    leftNodes.push_back(frame);

    Sprite* itemIcon = pictureOrEmpty(
        Manager::getPathServerImage(widgetpictures::formatInt(itemIconFormat(), user->liveEventDetailId)));
    itemIcon->setPosition(208, 404);
    frame->addChild(itemIcon, 2);

    // The labels are children of the frame, so their positions are relative to it and they move
    // along when the frame slides; only the frame itself needs to be in leftNodes.
    auto place = [this](Label* label, float x, float y) {
        label->setPosition(x, y);
        frame->addChild(label, 2);
        return label;
    };
    itemGainLabel = place(resultparts::eventCountLabel("font_combo_result"), 150, 374);
    itemTotalLabel = place(resultparts::eventTotalLabel(Manager::getCommaFormat(startItemCount)), 208, 302);
    pointGainLabel = place(resultparts::eventCountLabel("font_score"), 150, 216);
    pointTotalLabel = place(resultparts::eventTotalLabel(Manager::getCommaFormat(startTotalPoint)), 210, 146);
    nextRewardRestLabel = place(resultparts::eventTotalLabel(""), 210, 92);
    nextRewardTitleLabel = widgetpictures::label(false, 18, TextHAlignment::CENTER, Size(240, 49), "363636", "");
    nextRewardTitleLabel->setAdditionalKerning(-1);
    place(nextRewardTitleLabel, 66, 0);
    nextRewardIcon = Sprite::create();
    nextRewardIcon->setPosition(366, 64);
    frame->addChild(nextRewardIcon, 2);

    // Needs the reward labels and icon created above, as it fills them in.
    setNextRewardInfo();
    setOutPosition();
    showNodes("onEndShowNodes");
}

void EventPointPage::setNextRewardInfo() {
    nextRewardIndex = -1;
    // Takes the first row above the total, which is the nearest reward only while rewardRows is in
    // ascending POINT order.
    for (size_t i = 0; i < rewardRows.size(); ++i) {
        // A reward exactly at the total counts as already reached: with a total of 500 and rows at
        // 300, 500 and 1000, the next one is 1000.
        if (float(intOf(rewardRows[i], "POINT")) > shownTotalPoint) {
            nextRewardIndex = int(i);
            nextReward = rewardRows[i];
            break;
        }
    }
    if (nextRewardIndex < 0) {
        // A point value of 0 means no reward is left; countPoints tests for it so that a rest of 0
        // opens no popup.
        nextRewardPoint = 0;
        nextRewardRestLabel->setString("0");
        nextRewardTitleLabel->setString("----");
        nextRewardIcon->setVisible(false);
        return;
    }
    nextRewardPoint = intOf(nextReward, "POINT");
    nextRewardRestLabel->setString(comma(float(nextRewardPoint) - shownTotalPoint));
    nextRewardTitleLabel->setString(textOf(nextReward, "TITLE"));
    const Record icon = DataMaster::getInstance()->getIconImagePath(intOf(nextReward, "ITEM_TYPE"),
                                                                   intOf(nextReward, "ITEM_ID"), 80,
                                                                   textOf(nextReward, "IMG"));
    nextRewardIcon->setTexture(textOf(icon, "itemFileName"));
    nextRewardIcon->setScale(records::floatOf(icon, "scale"));
    nextRewardIcon->setVisible(true);
}

// States: 0 and 11 wait, 1 chooses whether items are counted, 10 counts items, 20 starts the point
// count and 21 runs it. States 22 (popup open), 999 (waiting for the closing touch) and -1
// (leaving) fall to the default, so nothing moves until a button or touch changes the state.
void EventPointPage::update(float) {
    switch (pageState) {
        case 0:
            if (++waitFrames >= kWaitFrames) {
                waitFrames = 0;
                pageState = 1;
            }
            break;
        case 1:
            // Without an item gain the item count and its pause are skipped.
            if (itemGain < 1) {
                pageState = 20;
            } else {
                itemStep = float(resultparts::countStep(itemGain));
                Manager::playMeterSE("se_meter_up");
                pageState = 10;
            }
            break;
        case 10: countItems(); break;
        case 11:
            if (++waitFrames >= kWaitFrames) {
                waitFrames = 0;
                pageState = 20;
            }
            break;
        case 20:
            // Entered again after a reward popup. shownPointGain is not reset, so the count goes
            // on from where it stopped. A point gain of 0 passes through here too and ends on the
            // next update.
            pointStep = float(resultparts::countStep(pointGain));
            Manager::playMeterSE("se_meter_up");
            pageState = 21;
            break;
        case 21: countPoints(); break;
        default: break;
    }
}

void EventPointPage::countItems() {
    if (shownItemGain < float(itemGain)) shownItemGain += itemStep;
    // Steps may overshoot, so the value is pinned to the exact gain. A touch that sets the full
    // gain also ends up here on the next update, which stops the sound and moves the state on.
    if (!(shownItemGain < float(itemGain))) {
        shownItemGain = float(itemGain);
        Manager::stopMeterSE();
        pageState = 11;
    }
    showItemCounts();
}

void EventPointPage::showItemCounts() {
    itemGainLabel->setString(comma(shownItemGain));
    itemTotalLabel->setString(comma(float(startItemCount) + shownItemGain));
}

void EventPointPage::countPoints() {
    if (shownPointGain < float(pointGain)) shownPointGain += pointStep;
    if (!(shownPointGain < float(pointGain))) shownPointGain = float(pointGain);
    // Points still missing for the next reward. With a reward at 1000, a start of 950 and 60
    // shown, this is -10, which becomes 0 and counts as reached.
    int rest = int(float(nextRewardPoint) - (float(startTotalPoint) + shownPointGain));
    if (rest < 0) rest = 0;
    // Must be set before the popup opens, because checkGainRewards compares the later rewards with
    // this total.
    shownTotalPoint = float(startTotalPoint) + shownPointGain;
    // Tested before the end of the count, so a reward reached by the very last points still gets
    // its popup; after OK the state passes through 20 and 21 once more to reach 999.
    if (nextRewardPoint >= 1 && rest == 0) {
        pageState = 22;
        Manager::stopMeterSE();
        showGainItemPop();
    } else if (shownPointGain >= float(pointGain)) {
        pageState = 999;
        Manager::stopMeterSE();
    }
    pointGainLabel->setString(comma(shownPointGain));
    pointTotalLabel->setString(comma(shownTotalPoint));
    nextRewardRestLabel->setString(Manager::getCommaFormat(rest));
}

// Shows whatever nextReward holds, so that must be set first. Everything hangs under the layer
// tagged kPopupTag, and removing that one child closes the whole popup.
void EventPointPage::showGainItemPop() {
    Manager::playSE("se_rank_up", true);
    Layer* inner = widgetpictures::addPopupLayer(this, 170, kPopupTag);
    const float W = visibleSize.width;
    Sprite* popupFrame = pictureOrEmpty("image/event/popup_get.png");
    popupFrame->setPosition(W / 2, visibleSize.height / 2);
    inner->addChild(popupFrame);
    const float width = popupFrame->getContentSize().width;

    const std::string number = widgetpictures::formatInt("%d", intOf(nextReward, "POINT"));
    // Only the leading number gets the second colour: for 1000 the characters 0 to 3. Its digits
    // are single bytes, so the string size equals the character count.
    const int digits = int(number.size());
    widgetpictures::twoColour(
        popupFrame,
        [width] { return widgetpictures::label(false, 19, TextHAlignment::CENTER, Size(width, 30), "363636", ""); },
        number + " Pt達成", "d6006b", [digits](int i) { return i < digits; }, Vec2(0, 171), 1);

    Sprite* icon = DataMaster::getInstance()->getIconSprite(intOf(nextReward, "ITEM_TYPE"), intOf(nextReward, "ITEM_ID"),
                                                           80, textOf(nextReward, "IMG"));
    icon->setPosition(width / 2, 104);
    popupFrame->addChild(icon, 1);

    Label* title = widgetpictures::label(false, 19, TextHAlignment::CENTER, Size(width, 30), "363636",
                                      textOf(nextReward, "TITLE"));
    title->setTextColor(Color4B(54, 54, 54, 255));
    title->setPosition(0, 24);
    popupFrame->addChild(title, 1);

    Menu* ok = widgetpictures::buttonMenu("image/system/btn_ok.png", [this](Ref*) {
        Manager::playSE("se_btn_negative", true);
        removeChildByTag(kPopupTag);
        // When another popup has opened, the state must stay at 22; going on to 20 would resume
        // the count behind it.
        if (checkGainRewards()) return;
        // Picks the next target above the current total before counting resumes; with the old one
        // still set, the rest would be 0 and the same popup would open again.
        setNextRewardInfo();
        pageState = 20;
        waitFrames = 0;
    }, 1);
    ok->setPosition(W / 2, 140);
    inner->addChild(ok, 2, kPopupButtonTag);
    widgetpictures::popIn(inner);
}

bool EventPointPage::checkGainRewards() {
    // One step or a touch can pass several rewards. With rows at 1000, 1200, 1500 and 2000 and a
    // total of 1500, closing the popup for 1000 opens 1200, then 1500, and then finds nothing
    // more. Starting after nextRewardIndex keeps a row from being shown twice.
    for (size_t i = size_t(nextRewardIndex + 1); i < rewardRows.size(); ++i) {
        if (float(intOf(rewardRows[i], "POINT")) <= shownTotalPoint) {
            openRewardPopup(int(i));
            return true;
        }
    }
    return false;
}

void EventPointPage::openRewardPopup(int index) {
    // Moving the index along makes the next OK continue the search after this row.
    nextRewardIndex = index;
    nextReward = rewardRows[size_t(index)];
    showGainItemPop();
}

bool EventPointPage::onTouchBegan(Touch*, Event*) {
    // Touches are refused while nodes slide, so the page cannot be skipped or left in the middle
    // of an animation.
    if (isAnimating) return false;
    if (pageState == 10 && shownItemGain < float(itemGain)) {
        Manager::playSE("se_btn_positive", true);
        // Only the shown value jumps; the next update does the clamping, the sound stop and the
        // state change, so a skipped count ends the same way as a full one.
        shownItemGain = float(itemGain);
    } else if (pageState == 21 && shownPointGain < float(pointGain)) {
        Manager::playSE("se_btn_positive", true);
        // Jumping to the end may pass rewards, whose popups then open one after another from
        // countPoints and the OK button.
        shownPointGain = float(pointGain);
    } else if (pageState == 999) {
        Manager::playSE("se_btn_positive", true);
        // Changed before the nodes start to hide, so a second touch cannot start leaving again.
        pageState = -1;
        hideNodes("gotoResultLove");
    }
    return true;
}

void EventPointPage::eventFromView(const std::string& event, Ref*) {
    // Holds a reference for the length of the call, so the page stays alive even if the owner
    // removes it while handling the event.
    RefPtr<EventPointPage> keep(this);
    if (event == "gotoResultLove" && ownerBase) ownerBase->eventFromView(event, nullptr);
}
