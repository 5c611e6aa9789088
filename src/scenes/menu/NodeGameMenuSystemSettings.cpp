/*
 * Edits a working copy of the five settings and stores it only on OK. initValues fills the copy
 * from DataUser and has to run before setUpUi, which takes the slider values and the notification
 * pictures from it. After that the slider events, the volume buttons and the notification buttons
 * all work on the members, and onOk writes them to AppData and DataUser. Leaving without OK stores
 * nothing here.
 */
#include "scenes/menu/NodeGameMenuSystemSettings.h"

#include "app/AppData.h"
#include "app/Manager.h"
#include "data/user/DataUser.h"
#include "platform/Menu.h"
#include "platform/Sprite.h"
#include "widgets/NodeCommonSlider.h"
#include "widgets/WidgetPictures.h"

using namespace engine;

// The owner is set only after create() has returned, so code that runs during creation cannot use
// ownerBase yet.
NodeGameMenuSystemSettings* NodeGameMenuSystemSettings::createWithParent(Base* owner) {
    NodeGameMenuSystemSettings* page = create();
    if (page) page->ownerBase = owner;
    return page;
}

NodeGameMenuSystemSettings* NodeGameMenuSystemSettings::create() {
    return engine::createWithInit<NodeGameMenuSystemSettings>();
}

void NodeGameMenuSystemSettings::initValues() {
    DataUser* user = DataUser::getInstance();
    userVolumeBgm = user->userVolumeBgm;
    userVolumeSe = user->userVolumeSe;
    userVolumeVoice = user->userVolumeVoice;
    isLocalNotificationDisable = user->isLocalNotificationDisable;
    storyMessageSpeed = user->storyMessageSpeed;
}

void NodeGameMenuSystemSettings::setUpUi() {
    Node* content = Node::create();
    content->setContentSize(Size(917, 422));
    Sprite* frame = widgetpictures::pictureOrEmpty("image/another/frame_systemsettei.png");
    frame->setAnchorPoint(Vec2(0, 1));
    frame->setPosition(0, 422);
    content->addChild(frame);

    const float volumes[] = {userVolumeBgm, userVolumeSe, userVolumeVoice};
    // The index i ties together the slider's array slot, its volume and the tag that eventFromView
    // switches on, so the three orders must stay the same. The rows sit 70 apart: y is 258, 188
    // and 118.
    for (int i = 0; i < 3; ++i) sliders[i] = addSlider(frame, 208.5f, 258.0f - 70.0f * i, i, volumes[i], true);

    auto menuTap = [this](Ref* s) { onMenu(s); };
    Menu* tests = Menu::createWithArray({pictureButton("image/another/btn_play.png", menuTap, 0),
                                         pictureButton("image/another/btn_play.png", menuTap, 1),
                                         pictureButton("image/another/btn_play.png", menuTap, 2)});
    tests->alignItemsVerticallyWithPadding(38);
    tests->setPosition(160, 188);
    frame->addChild(tests, 3);
    // Tag 3 continues the 0 to 2 of the test buttons, so onMenu can serve all four.
    Menu* reset = Menu::createWithItem(pictureButton("image/another/btn_modosu.png", menuTap, 3));
    reset->setPosition(749, 340);
    frame->addChild(reset, 3);

    auto notifyTap = [this](Ref* s) { onNotify(s); };
    notifyButtons = {pictureButton("image/another/btn_on_on.png", notifyTap, 0),
                     pictureButton("image/another/btn_off_off.png", notifyTap, 1)};
    Menu* notify = Menu::createWithArray({notifyButtons[0], notifyButtons[1]});
    notify->alignItemsHorizontallyWithPadding(14);
    notify->setPosition(220, 28);
    frame->addChild(notify, 3);
    // Both buttons were just built with the pictures of the ON state; this call is what makes a
    // stored OFF visible.
    showNotify();

    addFrame({"image/another/header_systemsettei.png", 917, false}, content);
    slideIn();
}

void NodeGameMenuSystemSettings::showNotify() {
    // Both pictures are set on every call, so the pair cannot disagree: false gives btn_on_on with
    // btn_off_off, true gives btn_on_off with btn_off_on.
    widgetpictures::setButtonPicture(notifyButtons[0], isLocalNotificationDisable ? "image/another/btn_on_off.png"
                                                                                  : "image/another/btn_on_on.png");
    widgetpictures::setButtonPicture(notifyButtons[1], isLocalNotificationDisable ? "image/another/btn_off_on.png"
                                                                                  : "image/another/btn_off_off.png");
}

void NodeGameMenuSystemSettings::onMenu(Ref* sender) {
    // The addresses let the shared handler change the working volumes in place. They are listed in
    // the order of the sliders, so one tag fits both lists.
    soundButton(tagOf(sender), {&userVolumeBgm, &userVolumeSe, &userVolumeVoice}, sliders);
}

void NodeGameMenuSystemSettings::onNotify(Ref* sender) {
    Manager::playSE("se_btn_light", true);
    const int tag = tagOf(sender);
    if (tag != 0 && tag != 1) return;
    // The flag means "disabled", so the OFF button (tag 1) sets it to true.
    isLocalNotificationDisable = tag == 1;
    showNotify();
}

void NodeGameMenuSystemSettings::onOk(Ref* sender) {
    DataUser* user = DataUser::getInstance();
    // Each value goes to the store and to DataUser, because initValues reads DataUser: a page
    // opened later shows the new values without loading the store again.
    AppData::setFloat("userVolumeBgm", userVolumeBgm);
    user->userVolumeBgm = userVolumeBgm;
    AppData::setFloat("userVolumeSe", userVolumeSe);
    user->userVolumeSe = userVolumeSe;
    AppData::setFloat("userVolumeVoice", userVolumeVoice);
    user->userVolumeVoice = userVolumeVoice;
    AppData::setBool("isLocalNotificationDisable", isLocalNotificationDisable);
    user->isLocalNotificationDisable = isLocalNotificationDisable;
    AppData::setInt("storyMessageSpeed", storyMessageSpeed);
    user->storyMessageSpeed = storyMessageSpeed;
    slideOut(sender, "se_btn_positive");
}

void NodeGameMenuSystemSettings::eventFromView(const std::string& event, Ref* sender) {
    if (event == "onSlide") {
        auto* slider = dynamic_cast<NodeCommonSlider*>(sender);
        if (!slider) return;
        switch (slider->getTag()) {
            case 0: userVolumeBgm = slider->value; break;
            case 1: userVolumeSe = slider->value; break;
            case 2: userVolumeVoice = slider->value; break;
            default: break;
        }
    } else if (event == backEvent()) {
        leave();
    }
}
