/*
 * Runs the title screen as a chain of requests and event names: a method asks the server or opens
 * a pop-up, and the answer comes back through eventFromView, which picks the next step. A tap
 * enters at tapToStart, which sorts out hand-over, data saving and terms; the ordinary path then
 * goes through goNext and getServerInfo to "endCheckServerInfo" and the player-database run, which
 * leaves for another scene. skipResourceDownload, set before getServerInfo, turns that same answer
 * into a data backup or the code input panel instead of the database run. Progress that has to
 * outlast the scene is kept in AppData, the rest in members.
 */
#include "scenes/title/TitleScene.h"

#include <cstdio>

#include "app/AppData.h"
#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "data/user/DataUser.h"
#include "net/DataServer.h"
#include "platform/Action.h"
#include "platform/Clock.h"
#include "platform/Director.h"
#include "platform/EventDispatcher.h"
#include "platform/FileUtils.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"

using namespace engine;

namespace {

// The program's version and build number, as the title shows them.
constexpr const char* kAppVersion = "1.0.1";
constexpr int kAppBuild = 12;

// The choices of the data-saving prompt (also the tags of its buttons).
enum DataSavingChoice { kNever = 1, kNotNow = 2, kStart = 3 };

// Sets the type alone; a caller that needs an answer adds the selectors, whose texts come back as
// events in eventFromView.
Record popupOfType(int type) {
    Record description;
    description["type"] = type;
    return description;
}

// Picks the downloaded picture, or the packaged one when it is not there.
std::string serverOrPackaged(const std::string& name) {
    // The fallback is the bare name, not checked here, so the caller still has to handle a picture
    // that cannot be created.
    std::string path = Manager::getPathServerImage(name);
    return FileUtils::getInstance()->isFileExist(path) ? path : name;
}

// Returns null, with nothing added to the parent, when the picture cannot be made. The position
// goes to the menu and the item stays at the menu's origin, so an animation on the returned item
// leaves the placement alone.
MenuItemImage* addPictureButton(Node* parent, const std::string& picture, const Vec2& position,
                                const std::function<void(Ref*)>& onTap) {
    auto* item = MenuItemImage::create(picture, picture, onTap);
    if (!item) return nullptr;
    Menu* menu = Menu::createWithItem(item);
    menu->setPosition(position);
    parent->addChild(menu, 1);
    return item;
}

}  // namespace

engine::Scene* TitleScene::createScene() { return SceneRegistry::wrap(create()); }

TitleScene* TitleScene::create() { return createWithInit<TitleScene>(); }

// The touch listener's lambdas hold this, so the dispatcher must drop them before the scene is
// gone.
TitleScene::~TitleScene() { Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this); }

// Builds nothing visible: the screen is set up in onEnter, after the base class has entered.
bool TitleScene::init() {
    if (!Base::init()) return false;
    setName("TitleScene");
    return true;
}

// ===================================================================================== the screen

void TitleScene::onEnter() {
    Base::onEnter();
    // makerToolEvent calls removeFromParent on this pointer whenever it is set, so a new entry
    // starts without one from an earlier stay.
    makerChartList = nullptr;
    AppData::setInt("EVENT_SELECT_POS", -1);
    setUpScreen();
    setListener();
    checkHandOverState();
    resumeMakerList();
}

void TitleScene::setUpScreen() {
    if (Sprite* background = Sprite::create(serverOrPackaged("image/bg/bg_title.png"))) {
        float width = background->getContentSize().width;
        // Scales the picture to 1136 units across: one 568 wide gets factor 2. The width test
        // keeps an empty picture from dividing by zero.
        if (width > 0) background->setScale(1136.0f / width);
        background->setPosition(visibleSize.width / 2, visibleSize.height / 2);
        addChild(background);
    }

    versionLabel = Manager::getCommonLbl(20);
    versionLabel->setTextColor(Manager::hexToColor("ffffff", 255));
    versionLabel->enableOutline(Color4B(54, 54, 54, 255), 2);
    versionLabel->setHorizontalAlignment(TextHAlignment::RIGHT);
    versionLabel->setDimensions(300, 30);
    versionLabel->setPosition(820, 12);
    char version[64];
    // With local resource version 7 the label reads "Ver1.0.1_7_12". The developer tools later
    // overwrite this same label.
    std::snprintf(version, sizeof version, "Ver%s_%d_%d", kAppVersion, Manager::getLocalDownloadedResVersion(),
                  kAppBuild);
    versionLabel->setString(version);
    addChild(versionLabel, 1);

    if (MenuItemImage* tap = addPictureButton(this, "image/system/txt_taptostart.png", Vec2(568, 62),
                                              [this](Ref* sender) { tapToStart(sender); })) {
        tap->runAction(RepeatForever::create(Sequence::create(FadeIn::create(1.0f), FadeOut::create(1.0f))));
    }
    if (DataUser::getInstance()->isTutorialEnd)
        addPictureButton(this, "image/system/btn_recover.png", Vec2(260, 30),
                         [this](Ref* sender) { gotoResourceMan(sender); });
    // The button is offered only while this device is on neither side of a hand-over;
    // eventFromView tests the same two device values again before it opens the input panel.
    if (AppData::getInt("continueCodeTargetDevice") == 0 && AppData::getInt("continueCodeOrgDevice") == 0 &&
        AppData::getInt("presystemMode") != 2)
        addPictureButton(this, "image/migration/btn_continue_code.png", Vec2(88, 30),
                         [this](Ref* sender) { tapToMigration(sender); });
}

void TitleScene::setListener() {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

// The start action runs as the finger goes down, which is why the other three touch handlers have
// nothing to do. The null sender marks a tap that did not come from the picture.
bool TitleScene::onTouchBegan(Touch*, Event*) {
    tapToStart(nullptr);
    return true;
}

void TitleScene::onTouchMoved(Touch*, Event*) {}
void TitleScene::onTouchEnded(Touch*, Event*) {}
void TitleScene::onTouchCancelled(Touch*, Event*) {}

void TitleScene::checkHandOverState() {
    if (AppData::getBool("isMigrationDo")) {
        // A hand-over into this device resumes without a tap.
        getServerInfo();
        return;
    }
    // The block runs from the stored start for kOldDeviceBlockSeconds. With a start of 1000000 the
    // pop-up shows up to 1086399, and from 1086400 the server is asked. A start below 1 counts as
    // not set and does nothing.
    const int start = AppData::getInt("continueCodeStart");
    if (AppData::getInt("continueCodeOrgDevice") != 1 || start < 1) return;
    if (Clock::now() < static_cast<time_t>(start) + kOldDeviceBlockSeconds) {
        // No button: the device waits while the other one may still take the data.
        showPopup(popupOfType(37));
    } else {
        // With the flag set, the end of the check starts no database run, and since
        // continueCodeOrgDevice is 1 it opens no input panel either. The next tap then goes to
        // checkMigrated.
        skipResourceDownload = true;
        getServerInfo();
    }
}

// ===================================================================================== start action

void TitleScene::writePublicKey() {
    auto* files = FileUtils::getInstance();
    std::string path = files->getWritablePath() + "resource/server-public-key.pem";
    // A copy already in place is kept, so the packaged key is read only while the file is absent.
    if (files->isFileExist(path)) return;
    std::string key = files->getStringFromFile("tutorial/server-public-key.pem");
    // An empty copy would stand for the key for good; nothing is written without one.
    if (!key.empty()) files->writeStringToFile(key, path);
}

void TitleScene::tapToStart(Ref* sender) {
    // A profile that reads as empty because it cannot be used is no new player's: no terms, no
    // check; the next tap tries again.
    if (!profileUsableOrShowSaveFailed()) return;
    writePublicKey();
    // The order of these tests matters: an unfinished hand-over into this device comes first, then
    // the old device's check, and only then the tutorial, data-saving and terms questions. Each
    // branch returns, so one tap starts one path.
    if (AppData::getBool("isMigrationDo")) {
        Record request;
        request["MIGRATION_CODE"] = AppData::getString("inputContinueCode");
        // FINISH is 0 here, while the request built after the database run sends 1 with the same
        // code.
        request["FINISH"] = 0;
        request["DO"] = 1;
        DataServer::getInstance()->postMigrationCode(request);
        return;
    }
    if (AppData::getInt("continueCodeOrgDevice") == 1) {
        DataServer::getInstance()->checkMigrated();
        return;
    }
    if (DataUser::getInstance()->isTutorialEnd) {
        if (AppData::getBool("isServerDataSavingStarted") || AppData::getBool("notShowDataSavingPopup")) {
            // For a tap beside the picture sender is null, the cast gives null too, and btnEffect
            // is called with that.
            btnEffect(dynamic_cast<Node*>(sender));
            goNext();
        } else {
            Manager::playSE("se_btn_positive", true);
            showDataSavingPop();
        }
        return;
    }
    Manager::playSE("se_btn_positive", true);
    // A player who registered agreed before: the run goes on as after the terms.
    if (PlayerDatabaseRun::termsAgreed()) return goNext();
    showAgreementConfirmPop();
}

void TitleScene::gotoResourceMan(Ref*) { Manager::gotoScene(999); }

void TitleScene::showAgreementConfirmPop() {
    Record terms = popupOfType(33);
    terms["positiveSelector"] = "onAgreement";
    terms["negativeSelector"] = "onAgreementCancel";
    showPopup(terms);
}

void TitleScene::showDataSavingPop() {
    // The whole prompt hangs under this tagged layer, so onDataSavingChoice can take it away by
    // the tag alone.
    LayerColor* dim = addDimmedLayer(kDataSavingTag, 170);
    Layer* content = Layer::create();
    content->setContentSize(visibleSize);
    dim->addChild(content);
    popIn(content);

    const float w = visibleSize.width;
    if (Sprite* picture = Sprite::create("image/another/security_popup_title.png")) {
        picture->setPosition(w / 2, visibleSize.height / 2);
        content->addChild(picture);
    }
    struct Choice {
        const char* picture;
        int choice;
        float x;
        float scale;
    };
    const Choice choices[] = {{"image/another/btn_security_never.png", kNever, w / 2 - 330, 0.9f},
                              {"image/another/btn_security_no.png", kNotNow, w / 2, 1.0f},
                              {"image/another/btn_security.png", kStart, w / 2 + 330, 1.0f}};
    std::vector<MenuItem*> items;
    for (const Choice& c : choices) {
        // Copied so that the callback holds the value: choices and c are gone by the time a button
        // is pressed.
        int choice = c.choice;
        auto* item = MenuItemImage::create(c.picture, c.picture, [this, choice](Ref*) { onDataSavingChoice(choice); });
        if (!item) continue;
        item->setTag(choice);
        item->setScale(c.scale);
        // Item positions count from the menu, which stands at w / 2. With w = 1136 the first
        // button has x = 238, is stored as -330 and shows at 568 - 330 = 238.
        item->setPosition(c.x - w / 2, 0);
        items.push_back(item);
    }
    Menu* menu = Menu::createWithArray(items);
    menu->setPosition(w / 2, 110);
    content->addChild(menu, 2, 200);
}

void TitleScene::onDataSavingChoice(int choice) {
    removeChildByTag(kDataSavingTag);
    switch (choice) {
        case kNever:
            // tapToStart reads this flag and goes straight on from then on; kNotNow stores
            // nothing, so the question returns at a later tap.
            AppData::setBool("notShowDataSavingPopup", true);
            Manager::playSE("se_btn_negative", true);
            goNext();
            break;
        case kNotNow:
            Manager::playSE("se_btn_negative", true);
            goNext();
            break;
        default:
            Manager::playSE("se_btn_positive", true);
            // Starts a longer round: the server check ends in postDataBackup, its completion asks
            // for the PIN code, and closing that pop-up calls goNext. The skip flag is cleared on
            // the way, so the second server check does reach the database run.
            dataSavingRequested = 1;
            skipResourceDownload = true;
            getServerInfo();
            break;
    }
}

void TitleScene::goNext() {
    char voice[64];
    // Gives "title/title_girl1_1"; when that sound file is absent the common title voice plays
    // instead.
    std::snprintf(voice, sizeof voice, "title/title_girl%d_%d", 1, 1);
    if (FileUtils::getInstance()->isFileExist(Manager::soundPath(voice, 2, false)))
        Manager::playVOICE(voice, false);
    else
        Manager::playVOICE("title/title_all", true);

    // A pending resource check goes before the server check. The flag is set after a hand-over was
    // accepted and is not cleared here.
    if (AppData::getBool("isNeedToCheckResourceManage")) {
        Manager::gotoScene(999);
        return;
    }
    getServerInfo();
}

// ===================================================================================== database run

void TitleScene::runPlayerDatabase() {
    // The run only reports what comes next; the scene changes and requests are made here. HandOver
    // sends the stored continue code, so inputContinueCode must still be filled at this point.
    PlayerDatabaseRun run(databaseSteps);
    switch (run.run(static_cast<int>(Clock::now()))) {
        case PlayerDatabaseRun::Next::HandOver: {
            Record request;
            request["MIGRATION_CODE"] = AppData::getString("inputContinueCode");
            request["FINISH"] = 1;
            request["DO"] = 1;
            DataServer::getInstance()->postMigrationCode(request);
            break;
        }
        case PlayerDatabaseRun::Next::Home: Manager::gotoScene(0); break;
        case PlayerDatabaseRun::Next::Tutorial:
            Manager::gotoScene(3);
            Manager::playBGM("bgm_title", true, true);
            break;
        // The notice's button sends kRetryPlayerDatabase, which eventFromView answers with another
        // run, whatever skipResourceDownload says.
        case PlayerDatabaseRun::Next::Unusable: showSaveFailedPopup(kRetryPlayerDatabase); break;
    }
}

// ===================================================================================== dispatcher

void TitleScene::eventFromView(const std::string& event, Ref*) {
    DataServer* server = DataServer::getInstance();
    developerResetEvent(event);
    // Must stand before the block that clears skipResourceDownload: with the flag already cleared,
    // the same "endCheckServerInfo" would start the database run as well as the backup or the
    // input panel.
    if ((event == "endCheckServerInfo" && !skipResourceDownload) || event == kRetryPlayerDatabase) runPlayerDatabase();
    if (event == "onPostScoreOldComplete") {
        AppData::setBool("isAdjustUserData4", true);
        Manager::gotoScene(0);
    }
    if (event == "endCheckServerInfo" && skipResourceDownload) {
        skipResourceDownload = false;
        // A data-saving request wins over the hand-over panel when both could apply.
        if (dataSavingRequested == 1) {
            AppData::setBool("isServerDataSavingStarted", true);
            server->postDataBackup();
        } else if (AppData::getInt("continueCodeTargetDevice") == 0 && AppData::getInt("continueCodeOrgDevice") == 0) {
            showMigrationPop();
        }
    }
    // Refusing the terms goes round in a circle: notice 34, its button, the terms again. Only
    // "onAgreement" leads on.
    if (event == "onCloseAgreement") showAgreementConfirmPop();
    if (event == "onAgreementCancel") {
        Record notice = popupOfType(34);
        notice["positiveSelector"] = "onCloseAgreement";
        showPopup(notice);
    }
    if (event == "onAgreement") goNext();
    receivingSideEvent(event);
    sendingSideEvent(event);
    if (event == "onCloseUserPinCodePop") goNext();
    makerToolEvent(event);
    if (event == "onGetResTutorialSizeComplete")
        showResourceSizePopup(3, "約%0.2fMBのリソースをダウンロードします\nよろしいですか？",
                              server->getSavedResTutorialSize(), "onCancelResTutorial", "onGetResTutorial");
    // Declining the tutorial download opens the title afresh. The version download passes no
    // cancel selector, so "onGetResVersion" is the one answer handled for it.
    if (event == "onCancelResTutorial") Manager::gotoScene(1);
    if (event == "onGetResTutorial") server->requestTutorialZip();
    if (event == "onGetResVersionSizeComplete")
        showResourceSizePopup(0, "約%0.2fMBのリソースをダウンロードします", server->getSavedResVersionSize(), nullptr,
                              "onGetResVersion");
    if (event == "onGetResVersion") getServerResources();
}
