/*
 * Counts the event points of the live up beside the running total, then waits for a tap to move on
 * to the affection page. The values come once from the live result in DataUser when the page is
 * made; after that update and the touch handler share step and shownPoints. update drives the
 * count frame by frame, while a tap only moves these shared values on. The closing slide brings
 * "gotoResultLove" back to eventFromView, which passes it to the scene.
 */
#include "scenes/liveresult/NodeGameLiveResultExchangeEvent.h"

#include "app/Manager.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/Label.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "scenes/liveresult/ResultParts.h"
#include "widgets/WidgetPictures.h"

using namespace engine;
using records::intOf;

NodeGameLiveResultExchangeEvent* NodeGameLiveResultExchangeEvent::createWithParent(Base* scene) { return createFor<NodeGameLiveResultExchangeEvent>(scene); }

NodeGameLiveResultExchangeEvent* NodeGameLiveResultExchangeEvent::create() {
    return createWithInit<NodeGameLiveResultExchangeEvent>();
}

bool NodeGameLiveResultExchangeEvent::init() {
    if (!BaseNode::init()) return false;
    setName("NodeGameLiveResultExchangeEvent");
    getSize();
    // Must come before setUpUi, which reads startTotal and isGainUp to build the labels and the
    // gain-up mark.
    initValues();
    setUpUi();
    scheduleUpdate();
    return true;
}

void NodeGameLiveResultExchangeEvent::onEnter() {
    BaseNode::onEnter();
    resultparts::listenTouches(this, [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); });
}

void NodeGameLiveResultExchangeEvent::initValues() {
    Manager::initMeterSE();
    const Record& result = DataUser::getInstance()->liveResult;
    step = 0;
    frameCounter = 0;
    shownPoints = 0;
    startTotal = intOf(result, "startTotalEventPoint");
    goalTotal = intOf(result, "goalTotalEventPoint");
    gainedPoints = goalTotal - startTotal;
    shownTotal = float(startTotal);
    isGainUp = records::cell(result, "isExchangePointItemGainUp").asBool();
}

void NodeGameLiveResultExchangeEvent::setUpUi() {
    const float W = visibleSize.width;
    const float H = visibleSize.height;
    baseLayer = LayerColor::create(Color4B(0, 0, 0, 0), W, H);
    addChild(baseLayer, 0);
    resultparts::addEventTouchPrompt(baseLayer, W);
    if (isGainUp) leftNodes.push_back(resultparts::addGainUpMark(baseLayer, "image/live/icon_up_cute.png", H - 149));

    frame = widgetpictures::pictureOrEmpty("image/event/frame_exchange_event.png");
    frame->setPosition(321, H / 2 - 35);
    baseLayer->addChild(frame, 2);
    leftNodes.push_back(frame);

    gainedLabel = resultparts::eventCountLabel("font_score");
    gainedLabel->setPosition(182, 410);
    frame->addChild(gainedLabel, 2);
    totalLabel = resultparts::eventTotalLabel(Manager::getCommaFormat(startTotal));
    totalLabel->setPosition(248, 338);
    frame->addChild(totalLabel, 2);

    // Both calls work on the nodes listed in leftNodes, so they come after the list is filled. The
    // two labels are children of the frame and slide with it.
    setOutPosition();
    showNodes("onEndShowNodes");
}

void NodeGameLiveResultExchangeEvent::update(float) {
    if (step == 0) {
        if (++frameCounter >= kWaitFrames) {
            step = 20;
            frameCounter = 0;
        }
    } else if (step == 20) {
        // A gain of 300 gives 5 per frame, so the count takes 60 frames; a gain of 20 gives the
        // minimum of 1 and takes 20.
        increment = float(resultparts::countStep(gainedPoints));
        Manager::playMeterSE("se_meter_up");
        step = 21;
    } else if (step == 21) {
        if (shownPoints < float(gainedPoints)) shownPoints += increment;
        // Checked apart from the addition, so a zero gain and a count ended by a tap also finish
        // here. The last step may overshoot, so the value is set back to the exact gain.
        if (shownPoints >= float(gainedPoints)) {
            shownPoints = float(gainedPoints);
            step = 999;
            Manager::stopMeterSE();
        }
        shownTotal = float(startTotal) + shownPoints;
        gainedLabel->setString(Manager::getCommaFormat(double(int(shownPoints))));
        totalLabel->setString(Manager::getCommaFormat(double(int(shownTotal))));
    }
}

bool NodeGameLiveResultExchangeEvent::onTouchBegan(Touch*, Event*) {
    if (isAnimating) return false;
    if (step == 21 && shownPoints < float(gainedPoints)) {
        Manager::playSE("se_btn_positive", true);
        // Only the value jumps; step stays 21, and the next update writes the labels, stops the
        // meter sound and sets 999.
        shownPoints = float(gainedPoints);
    } else if (step == 999) {
        Manager::playSE("se_btn_positive", true);
        // Leaving the finished state first keeps another tap from starting the slide again.
        step = -1;
        hideNodes("gotoResultLove");
    }
    return true;
}

void NodeGameLiveResultExchangeEvent::eventFromView(const std::string& event, Ref*) {
    // The scene may drop this page while it answers the event, so the reference keeps the object
    // alive until the call returns.
    RefPtr<NodeGameLiveResultExchangeEvent> keep(this);
    if (event == "gotoResultLove" && ownerBase) ownerBase->eventFromView(event, nullptr);
}
