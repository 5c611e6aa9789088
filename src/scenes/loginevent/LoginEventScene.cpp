/*
 * Shows the card of one login event and then leads on to the next event or home. onEnter takes the
 * pending record out of DataUser, picks the rows to draw and starts today's stamp; the end of that
 * action opens the reward pop-up, whose button reveals the scene's own OK button. That button
 * calls endCheck, which fetches the next record and leaves the scene. The early exits of onEnter
 * end in endCheck too, so startId has to be read before the first of them.
 */
#include "scenes/loginevent/LoginEventScene.h"

#include <algorithm>

#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "platform/Action.h"
#include "platform/Director.h"
#include "platform/EventDispatcher.h"
#include "platform/FileUtils.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "scenes/login/LoginStamp.h"
#include "widgets/RewardGrid.h"
#include "widgets/WidgetPictures.h"

using namespace engine;
using records::floatOf;
using records::intOf;
using records::textOf;

namespace {

constexpr const char* kStampPicture = "image/event/login/icon_get_event.png";

// The line of the lowest reward row.
constexpr float kSingleRowY = 70;

}  // namespace

engine::Scene* LoginEventScene::createScene() { return SceneRegistry::wrap(create()); }

LoginEventScene* LoginEventScene::create() { return createWithInit<LoginEventScene>(); }

LoginEventScene::~LoginEventScene() {
    Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
}

bool LoginEventScene::init() {
    if (!Base::init()) return false;
    setName("LoginEventScene");
    return true;
}

void LoginEventScene::eventFromView(const std::string&, Ref*) {}

// ===================================================================================== the card

bool LoginEventScene::readDayTable(std::string& backgroundName) {
    // The walk relies on rows in ascending day order. With today 8, days 1 to 7 on page 1 and days
    // 8 to 14 on page 2, the row of day 8 empties pageRows and is then the one row in it; the row
    // of day 9 ends the walk.
    bool hasPage = false;
    int currentPage = 0;
    std::set<int> placedDays;
    for (const Record& row : DataMaster::getInstance()->getLoginEventDetail(eventId)) {
        const int rowDay = intOf(row, "DAY");
        backgroundName = textOf(row, "BG");
        const int page = intOf(row, "PAGE");
        // Leaves before the page test, so a first later row that opens a new page can't empty
        // today's page.
        if (rowDay > day) break;
        if (!hasPage || page != currentPage) {
            hasPage = true;
            currentPage = page;
            pageRows.clear();
        }
        Record copy = row;
        copy["IS_PAST"] = rowDay != day;
        if (rowDay == day) todayRows.push_back(copy);
        // The insert fails for a day already placed, so two rows of today give two entries in
        // todayRows but one stamp.
        if (placedDays.insert(rowDay).second) pageRows.push_back(copy);
    }
    return !todayRows.empty();
}

void LoginEventScene::onEnter() {
    Base::onEnter();
    phase = 0;
    DataUser* user = DataUser::getInstance();
    day = intOf(user->loginEventResult, "DAY");
    startId = intOf(user->loginEventResult, "START_ID");
    if (day == 0) return endCheck();

    todayRows.clear();
    pageRows.clear();
    title = textOf(user->loginEventResult, "TITLE");
    eventId = intOf(user->loginEventResult, "EVENT_ID");
    // Cleared once its four fields are held in members, so the record doesn't stay pending while
    // the card is shown; endCheck fills it anew.
    user->loginEventResult.clear();

    std::string backgroundName;
    if (!readDayTable(backgroundName)) return endCheck();
    const std::string background = Manager::getPathServerImage("image/bg/" + backgroundName);
    // An empty name would leave just the folder "image/bg/" to look up, so it is tested apart from
    // the file.
    Sprite* card = backgroundName.empty() || !FileUtils::getInstance()->isFileExist(background)
                       ? nullptr
                       : Sprite::create(background);
    if (!card) return endCheck();
    card->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    addChild(card);

    for (const Record& row : pageRows) {
        Sprite* stamp = widgetpictures::pictureOrEmpty(kStampPicture);
        stamp->setPosition(floatOf(row, "X"), floatOf(row, "Y"));
        addChild(stamp, 1);
        if (!records::cell(row, "IS_PAST").asBool()) todayStamp = stamp;
    }

    const char* okPicture = "image/login/btn_ok.png";
    okButton = MenuItemImage::create(okPicture, okPicture, [this](Ref*) { onOk(); });
    if (okButton) {
        okButton->setVisible(false);
        okButton->setEnabled(false);
        Menu* menu = Menu::create(okButton, nullptr);
        menu->setPosition(996, 38);
        addChild(menu, 2);
    }
    setListener();
    runTodayStamp();
}

void LoginEventScene::runTodayStamp() {
    // Today's rows always open their day, so today has a stamp; without one the rewards show at once.
    if (!todayStamp) return showGainPop();
    Sprite* stamp = todayStamp;
    // The start that the landing steps need: Show, the fade-in and the shrink to scale 1 would
    // change nothing on a stamp that is already visible, opaque and at scale 1.
    stamp->setVisible(false);
    stamp->setOpacity(0);
    stamp->setScale(10);
    std::vector<FiniteTimeAction*> steps = {
        DelayTime::create(0.5f),
        CallFunc::create([] { Manager::playSE("se_chara_item_get", true); }),
    };
    // This scene has no skip, so the durations pass unchanged. The pop-up opens after 0.5 s of
    // waiting, 0.3 s of landing, 3 blinks of 0.2 s and another 0.5 s, 1.9 s in all.
    for (FiniteTimeAction* step : loginstamp::landingSteps(this, stamp, 3, [](float normal) { return normal; }))
        steps.push_back(step);
    steps.push_back(DelayTime::create(0.5f));
    steps.push_back(CallFunc::create([this] { showGainPop(); }));
    stamp->runAction(Sequence::create(steps));
}

void LoginEventScene::setListener() {
    auto* listener = EventListenerTouchOneByOne::create();
    // onTouchBegan claims each touch, but without swallowing it the listeners further down still
    // receive it.
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

bool LoginEventScene::onTouchBegan(Touch*, Event*) { return true; }
void LoginEventScene::onTouchMoved(Touch*, Event*) {}
void LoginEventScene::onTouchEnded(Touch*, Event*) {}

// ===================================================================================== rewards

void LoginEventScene::showGainPop() {
    Manager::playSE("se_rank_up", true);
    LayerColor* dim = addDimmedLayer(kGainPopTag, 170);
    Layer* content = addInnerLayer(dim);

    Sprite* frame = widgetpictures::pictureOrEmpty("image/login/popup_event_login.png");
    frame->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    content->addChild(frame);
    const Size frameSize = frame->getContentSize();

    Label* heading = Manager::getCommonLbl(20);
    heading->setHorizontalAlignment(TextHAlignment::LEFT);
    heading->setTextColor(Manager::hexToColor("ffffff", 255));
    heading->enableOutline(Manager::hexToColor("5598f7", 255), 2);
    heading->setLineHeight(30);
    // A frame less than 64 wide would give a negative width, hence the floor at 0.
    heading->setDimensions(std::max(0.0f, frameSize.width - 64), 30);
    heading->setPosition(57, frameSize.height - 49 - 30);
    heading->setString(title);
    frame->addChild(heading);

    // Scrolled rows stand on lines 70, 206, ... from the bottom.
    rewardgrid::build(frame, static_cast<int>(todayRows.size()), kSingleRowY, [this](Node* area, int i, Vec2 at) {
        rewardgrid::placeReward(area, todayRows[static_cast<size_t>(i)], at, Manager::getCommonLbl(20), 0, false);
    });

    const char* okPicture = "image/system/btn_ok.png";
    if (auto* ok = MenuItemImage::create(okPicture, okPicture, [this](Ref*) { onGainPopOk(); })) {
        Menu* menu = Menu::create(ok, nullptr);
        menu->setPosition(visibleSize.width / 2, 70);
        content->addChild(menu, 2, OverlayTag::kPopupButtonMenu);
    }
    popIn(content);
}

// Closing the pop-up is what makes the card's OK button usable: it is shown, enabled and, through
// the phase, allowed to go on.
void LoginEventScene::onGainPopOk() {
    Manager::playSE("se_btn_negative", true);
    removeOverlay(kGainPopTag);
    if (okButton) {
        okButton->setVisible(true);
        okButton->setEnabled(true);
    }
    phase = kPopClosed;
}

void LoginEventScene::onOk() {
    Manager::playSE("se_btn_positive", true);
    // The phase reaches kPopClosed in onGainPopOk alone, so the next event isn't asked for before
    // the rewards have been shown.
    if (phase == kPopClosed) endCheck();
}

// startId stays unchanged here, so a retry asks with the same id. On failure the record is emptied
// before the notice appears; on success it stays in DataUser, where the next onEnter of scene 4
// reads it.
void LoginEventScene::endCheck() {
    DataUser* user = DataUser::getInstance();
    user->loginEventResult = user->loginEventCheck(startId);
    // The next event's stamp not stored: the notice's button counts it again.
    if (!records::cell(user->loginEventResult, "is_stored").asBool()) {
        user->loginEventResult.clear();
        return showSaveFailedPopupWithRetry([this] { endCheck(); });
    }
    // A START_ID of 0 means that no event is left and leads to scene 0; with 12, say, scene 4 is
    // entered again for that event.
    Manager::gotoScene(intOf(user->loginEventResult, "START_ID") == 0 ? 0 : 4);
}
