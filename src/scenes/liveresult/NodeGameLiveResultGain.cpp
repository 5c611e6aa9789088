// The gains page: its members, its nodes and its event table.
#include "scenes/liveresult/NodeGameLiveResultGain.h"

#include <algorithm>
#include <vector>

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/Action.h"
#include "platform/EventDispatcher.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/NodeGrid.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "scenes/liveresult/ResultParts.h"
#include "widgets/NodeCommonCharaButton.h"
#include "widgets/NodeCommonCustomLabel.h"
#include "widgets/NodeCommonTutorial.h"
#include "widgets/WidgetPictures.h"

using namespace engine;
using widgetpictures::formatInt;
using records::intOf;
using widgetpictures::pictureOrEmpty;

namespace {

// Counts the significant digits by dividing by ten until nothing is left: 305 gives 3. Zero and
// negative values give 0, so a score of 0 has no significant digit.
int digitCount(int value) {
    int digits = 0;
    for (long long v = value; v >= 1; v /= 10) ++digits;
    return digits;
}

// Makes the letters from..to (exclusive) of the label transparent; positions the text lacks are
// left alone.
void clearLetters(Label* label, int from, int to) {
    // The range is clamped to the text at both ends, so a negative start or an end past the last
    // letter is harmless. A position without a letter sprite is skipped.
    const int length = label->getStringLength();
    for (int i = std::max(from, 0); i < std::min(to, length); ++i)
        if (Sprite* letter = label->getLetter(i)) letter->setOpacity(0);
}

}  // namespace

NodeGameLiveResultGain* NodeGameLiveResultGain::createWithParent(Base* scene) { return createFor<NodeGameLiveResultGain>(scene); }

NodeGameLiveResultGain* NodeGameLiveResultGain::create() { return createWithInit<NodeGameLiveResultGain>(); }

NodeGameLiveResultGain::~NodeGameLiveResultGain() = default;

bool NodeGameLiveResultGain::init() {
    if (!BaseNode::init()) return false;
    setName("NodeGameLiveResultGain");
    getSize();
    // The order matters: setUpUi reads the values set here and changes some of them through
    // setUpGainExpLabel, so a later reset would wipe the pending rank-up. The slide calls need the
    // node lists that setUpUi fills.
    initValues();
    setUpUi();
    setUpList4calc();
    setOutPosition();
    showNodes("onEndShowNodes");
    scheduleUpdate();
    return true;
}

void NodeGameLiveResultGain::onEnter() {
    BaseNode::onEnter();
    setListener();
}

void NodeGameLiveResultGain::onExit() {
    removeOkButton();
    // The hint is a child of the scene, not of this page, so it would stay on screen after the
    // page is gone unless it is removed here.
    if (touchHint) {
        touchHint->removeFromParent();
        touchHint = nullptr;
    }
    BaseNode::onExit();
}

void NodeGameLiveResultGain::setListener() {
    resultparts::listenTouches(this, [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); });
}

void NodeGameLiveResultGain::initValues() {
    Manager::initMeterSE();
    DataUser* user = DataUser::getInstance();
    // The chosen idol is kept in the shared DataUser, so a choice from an earlier result is
    // cleared before this page starts.
    user->cheerTargetGirlId = 0;
    const Record& result = user->liveResult;
    pageState = 0;
    stageUpFrames = 0;
    beforeUserCoin = intOf(result, "beforeUserCoin");
    currentRank = intOf(result, "beforeUserRank");
    currentExp = intOf(result, "beforeUserExp");
    currentExpMax = intOf(result, "beforeUserExpMax");
    afterUserRank = intOf(result, "afterUserRank");
    gainExp = intOf(result, "gainExp");
    gainCoin = intOf(result, "gainCoin");
    rankUpPending = false;
    expBarMoving = false;
    // setUpGainExpLabel adds to this sum on each rank-up, so it has to start from 0.
    expBeforeRankUp = 0;
    expLabelSeen = 0;
    expCountedInRank = 0;
    dropIndex = 0;
    cheerUserRank = cheerTotalRank = 0;
    cheerPointBefore = cheerPointShown = 0;
    cheerUserRankAfter = cheerPointAfter = cheerTotalRankAfter = 0;
    cheerPointStep = 0;
    cheerStage = 1;
    cheerStagePointFrom = cheerStagePointTo = cheerPointToAdd = 0;
    cheerStageAfter = cheerPointToAddEnd = cheerStageUps = 0;
    cheerStageList.clear();
}

// Gives the horizontal scale of the experience bar: 30 of 120 gives 0.25. A maximum of 0 or less
// shows a full bar instead of dividing by it, and experience above the maximum is held at 1.
float NodeGameLiveResultGain::expFill(int experience) const {
    if (currentExpMax <= 0) return 1.0f;
    return std::min(1.0f, float(experience) / float(currentExpMax));
}

void NodeGameLiveResultGain::setUpUi() {
    DataUser* user = DataUser::getInstance();
    const Record& result = user->liveResult;
    const float W = visibleSize.width;
    const float H = visibleSize.height;
    const int special = user->selectedSpecialMusicKind;

    pageLayer = LayerColor::create(Color4B(0, 0, 0, 0), W, H);
    pageLayer->setPosition(Vec2::ZERO);
    addChild(pageLayer, 0);
    contentLayer = pageLayer;

    if (user->isTutorialEnd && special >= 1) {
        Sprite* title = pictureOrEmpty("image/live/title_special.png");
        title->setPosition(812, H - 60);
        pageLayer->addChild(title, 1);
        rightNodes.push_back(title);

        const std::string icon = records::textOf(DataMaster::getInstance()->getSpecialMusicBonusFromType(special), "ICON");
        // An icon named in the bonus record wins; with an empty name the picture is chosen by the
        // kind number, so kind 2 uses icon_special2.png.
        Sprite* iconSprite = pictureOrEmpty(Manager::getPathServerImage(
            icon.empty() ? formatInt("image/live/icon_special%d.png", special) : "image/live/" + icon + ".png"));
        iconSprite->setPosition(960, H - 50);
        pageLayer->addChild(iconSprite, 1);
        rightNodes.push_back(iconSprite);
    }

    frameReward = pictureOrEmpty(user->coopEventSentStatus != 0 ? "image/live/frame_reward_vs.png"
                                                                  : "image/live/frame_reward.png");
    frameReward->setPosition(W / 2, H / 2);
    pageLayer->addChild(frameReward, 2);
    // Called only after the reward frame has been created and added.
    if (user->coopEventSentStatus != 0) setUpCoopPanel();

    if (user->selectedBoostItemId >= 1) {
        boostIcon = pictureOrEmpty(formatInt("image/live/icon_boost%i.png", user->selectedBoostItemId));
        boostIcon->setPosition(438, 540);
        boostIcon->setVisible(false);
        frameReward->addChild(boostIcon, 1);
    }

    // The five-letter star-point field: the grey label keeps the leading zeros, the pink one the
    // significant digits.
    const int points = user->liveStarPoint;
    const std::string field = formatInt("%05d", points);
    const int digits = digitCount(points);
    // Both labels hold the same text at the same place, and each hides the letters the other
    // shows. For 305 the text is "00305": pink clears letters 0 and 1, grey clears 2 to 4. For 0
    // grey shows all five zeros, and with six digits grey shows nothing.
    for (bool pink : {false, true}) {
        Label* text = widgetpictures::outlined(true, 32, TextHAlignment::RIGHT, Size(300, 60), pink ? "ff629d" : "333333",
                                          "ffffff", 4, field);
        text->setPosition(190, 460);
        frameReward->addChild(text, 1);
        const int length = text->getStringLength();
        if (pink)
            clearLetters(text, 0, length - digits);
        else
            clearLetters(text, length - digits, length);
        (pink ? starPointDigits : starPointZeros) = text;
    }

    // The delays of the three counting labels rise by 12, from 30 here to 42 for experience and 54
    // for coins, so that they are staggered.
    resultValueCountLabel =
        NodeCommonCustomLabel::createWithParams({{"TYPE", 8}, {"VALUE", user->liveResultValue}, {"DELAY", 30}});
    resultValueCountLabel->setPosition(422, 435);
    frameReward->addChild(resultValueCountLabel, 1);

    frameGet = pictureOrEmpty("image/live/frame_get.png");
    frameGet->setPosition(851, 444);
    pageLayer->addChild(frameGet, 2);
    rightNodes.push_back(frameGet);

    rankLabel = widgetpictures::label(true, 30, TextHAlignment::CENTER, Size(240, 60), "ffffff", formatInt("%d", currentRank));
    rankLabel->setPosition(-46, 289);
    frameGet->addChild(rankLabel, 2);

    expLabel = widgetpictures::outlined(true, 16, TextHAlignment::RIGHT, Size(200, 30), "333333", "ffffff", 3, "");
    expLabel->setAdditionalKerning(-1);
    char text[64];
    std::snprintf(text, sizeof text, "%d/%d", currentExp, currentExpMax);
    expLabel->setString(text);
    expLabel->setPosition(78, 320);
    frameGet->addChild(expLabel, 2);

    expBar = pictureOrEmpty("image/live/bar_exp.png");
    // Anchored at its left edge, so changing the horizontal scale moves only the right end of the
    // bar.
    expBar->setAnchorPoint(Vec2(0, 0.5f));
    expBar->setScale(expFill(currentExp), 1.0f);
    expBar->setPosition(714, 567);
    pageLayer->addChild(expBar, 2);
    rightNodes.push_back(expBar);

    coinLabel = widgetpictures::outlined(true, 16, TextHAlignment::RIGHT, Size(300, 30), "333333", "ffffff", 3,
                                    Manager::getCommaFormat(beforeUserCoin));
    coinLabel->setPosition(143, 311);
    frameGet->addChild(coinLabel, 2);

    setUpGainExpLabel(0, 42);

    coinCountLabel = NodeCommonCustomLabel::createWithParams(
        {{"TYPE", records::cell(result, "dailyCoinUp").asBool() ? 5 : 4},
         {"START", 0},
         {"VALUE", gainCoin},
         {"DELAY", 54}});
    coinCountLabel->setPosition(50, 225);
    frameGet->addChild(coinCountLabel, 1);

    // The tables below have three entries, indexed by kind minus one, so the upper bound of 3 is
    // needed here although the title above accepts higher kinds. Kind 2 takes entry 1: anchored at
    // its right edge and placed at (216, 282).
    if (user->isTutorialEnd && special >= 1 && special <= 3) {
        Sprite* mini = pictureOrEmpty(Manager::getPathServerImage(formatInt("image/live/icon_special%d_mini.png", special)));
        static const Vec2 kAnchors[3] = {Vec2(0, 0), Vec2(1, 0), Vec2(1, 0)};
        static const Vec2 kPlaces[3] = {Vec2(330, 187), Vec2(216, 282), Vec2(450, 282)};
        mini->setAnchorPoint(kAnchors[special - 1]);
        mini->setPosition(kPlaces[special - 1]);
        frameGet->addChild(mini, 1);
    }

    std::vector<int> dropIds;
    for (const RecordValue& id : user->liveGainCharaIds) dropIds.push_back(id.asInt());
    const RecordList dropCards = user->userChara_getList(dropIds);  // the dropped cards in one read
    for (size_t i = 0; i < dropCards.size(); ++i) {
        const Record& card = dropCards[i];
        NodeGrid* holder = NodeGrid::create();
        // Lets the opacity of the holder reach the card picture inside, so the two can be faded as
        // one.
        holder->setCascadeOpacityEnabled(true);
        if (Sprite* picture =
                NodeCommonCharaButton::createCardWithShadowMini(intOf(card, "CHARA_ID"), intOf(card, "STATUS"))) {
            picture->setScale(0.65f);
            holder->addChild(picture);
        }
        // Cards stand 140 apart: the first at x 114, the third at 394. Each starts both
        // transparent and invisible, so showing it takes both settings.
        holder->setPosition(114 + 140 * float(i), 110);
        holder->setOpacity(0);
        holder->setVisible(false);
        frameReward->addChild(holder, 1);
        // The holder is stored even when its picture could not be made, so the same index in
        // dropCardNodes and dropNewIcons belongs to the same card.
        dropCardNodes.push_back(holder);

        Sprite* mark = pictureOrEmpty("image/system/icon_new.png");
        mark->setPosition(144 + 140 * float(i), 190);
        mark->setOpacity(0);
        mark->setVisible(false);
        frameReward->addChild(mark, 1);
        dropNewIcons.push_back(mark);
    }

    // The counters, the cards and their marks are children of this frame, so listing the frame
    // alone slides them all.
    leftNodes.push_back(frameReward);
}

// Builds the label that counts the gained experience, one rank at a time. While a rank-up is ahead
// it counts only to the end of the current rank. At 80 of 100 with a gain of 50, the first target
// is 20; called again once currentRank equals afterUserRank, it counts to the full 50. Every call
// with a rank-up ahead adds to expBeforeRankUp, so it must run once per rank, with currentExp and
// currentExpMax already set for that rank.
void NodeGameLiveResultGain::setUpGainExpLabel(int start, int delay) {
    const Record& result = DataUser::getInstance()->liveResult;
    int value = gainExp;
    if (currentRank < afterUserRank) {
        rankUpPending = true;
        expBeforeRankUp += currentExpMax - currentExp;
        value = expBeforeRankUp;
    }
    const bool dailyUp = records::cell(result, "dailyExpUp").asBool();
    // Removes the label of the previous rank by its tag, so repeated calls leave one counter on
    // the frame.
    frameGet->removeChildByTag(kExpCountTag);
    expCountLabel = NodeCommonCustomLabel::createWithParams(
        {{"TYPE", dailyUp ? 5 : 4}, {"START", start}, {"VALUE", value}, {"DELAY", delay}});
    expCountLabel->setPosition(-184, 225);
    frameGet->addChild(expCountLabel, 1, kExpCountTag);
}

// Popups are shown by the scene, not by this page; without an owner the request is dropped.
void NodeGameLiveResultGain::showOwnerPopup(Record description) {
    if (ownerBase) ownerBase->showPopup(std::move(description));
}

void NodeGameLiveResultGain::eventFromView(const std::string& event, Ref*) {
    // The scene removes the page in its answer to a next-page step.
    RefPtr<NodeGameLiveResultGain> keep(this);
    DataUser* user = DataUser::getInstance();
    auto passOn = [this, &event] {
        if (ownerBase) ownerBase->eventFromView(event, nullptr);
    };
    if (event == "resetStatus") {
        pageState = 1000;
        showOkButton();
    } else if (event == "onGetCheersEventSendFinish") {
        passOn();
    } else if (event == "onCloseCheerGirlPopup" || event == "showSelectIdol") {
        removePagePopup();
        if (ownerBase) ownerBase->eventFromView("setUpList4girl", nullptr);
    } else if (event == "onGetCheersEventSummaryComplete") {
        pageState = 1000;
        // During the tutorial no OK button appears here, because the "onTutorialNext" steps lead
        // the player on.
        if (user->isTutorialEnd) showOkButton();
    } else if (event == "onCloseCharaDetailPopup") {
        // Moves on to the next dropped card before the page state is set back to 10.
        ++dropIndex;
        pageState = 10;
    } else if (event == "gotoResultLove" || event == "gotoResultScoreEvent" || event == "gotoResultExchangeEvent" ||
               event == "gotoResultTeamScoreEvent") {
        passOn();
    } else if (event == "onTutorialNext") {
        removeChildByTag(kTutorialTag);
        // Sub-steps up to 6 lead to another tutorial step; from 7 on, or once the tutorial is
        // over, the page leaves for affection. Step 4 is special: it opens the idol choice under a
        // blinking hint and adds no tutorial node. The next event, at step 5, removes that hint
        // and goes on with step 6.
        if (!user->isTutorialEnd && user->tutorialSubStep <= 6) {
            if (user->tutorialSubStep == 4) {
                user->tutorialSubStep = 5;
                touchHint = pictureOrEmpty("image/tutorial/txt_touch.png");
                touchHint->setPosition(835, 282);
                touchHint->runAction(RepeatForever::create(Sequence::create(FadeIn::create(1.0f), FadeOut::create(1.0f))));
                // The very high z order keeps the hint above the page, which is itself a child of
                // the scene.
                if (ownerBase) ownerBase->addChild(touchHint, 999999999);
                setUpList4girl();
            } else {
                if (user->tutorialSubStep == 5 && touchHint) {
                    touchHint->removeFromParent();
                    touchHint = nullptr;
                }
                ++user->tutorialSubStep;
                addChild(NodeCommonTutorial::createWithParent(ownerBase, this, Record()), 5, kTutorialTag);
            }
        } else {
            Manager::playSE("se_btn_positive", true);
            // The slide hands "gotoResultLove" back to this method, where the branch above passes
            // it to the scene.
            pageState = -1;
            hideNodes("gotoResultLove");
        }
    } else if (event == "onSetSearchGirl") {
        removeOkButton();
        // The event carries no idol, so the two ids are read from DataUser, which must hold the
        // choice before the event is sent.
        onCharaFromGirlid(user->cheerTargetGirlId2, user->cheerTargetGirlId);
    } else if (event == "onStandByNext") {
        pageState = 1000;
    }
}
