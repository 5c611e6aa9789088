/*
 * Builds a scrolling page of live settings over a working copy of the values in DataUser.
 * initValues fills the copy, setUpUi makes the controls from it, and tap handlers and "onSlide"
 * events change the copy and redraw the controls concerned. Nothing goes back to AppData and
 * DataUser until saveSettings, which onOk and gotoCheckPlay call. eventFromView is the hub for
 * named events: slider moves, the steps towards the timing check play with its possible song
 * download, and the final back event that ends in leave(). The values must be read before the
 * controls are built, because sliders and chosen pictures start from them.
 */
#include "scenes/menu/NodeGameMenuSettings.h"

#include <cmath>
#include <vector>

#include "app/AppData.h"
#include "app/Manager.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "net/DataServer.h"
#include "platform/FileUtils.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Sprite.h"
#include "scenes/tutorial/TutorialScene.h"
#include "widgets/NodeCommonSlider.h"
#include "widgets/WidgetPictures.h"

using namespace engine;

namespace {

// Names the song file that is looked up and requested, while kCheckPlayMusicId (9999) goes into
// the size query and the live selection. The two must name the same song: if only one changed, the
// page would check or download one song and start another.
constexpr const char* kCheckPlaySong = "music9999";
constexpr const char* kIconFrame = "image/music/node/frame_icon.png";

// The chosen or the other picture of an option button.
void showChoice(MenuItemImage* button, bool chosen, const std::string& chosenPicture, const std::string& otherPicture) {
    widgetpictures::setButtonPicture(button, chosen ? chosenPicture : otherPicture);
}

// The flag means "disabled", so the first button is lit by its negation. With off = true, button 0
// gets btn_on_off and button 1 gets btn_off_on: the first word in the picture name is the button's
// label, the last its state.
void showOnOff(const std::array<MenuItemImage*, 2>& buttons, bool off) {
    showChoice(buttons[0], !off, "image/another/btn_on_on.png", "image/another/btn_on_off.png");
    showChoice(buttons[1], off, "image/another/btn_off_on.png", "image/another/btn_off_off.png");
}

// A section picture of the scroll content, its top-left corner at (0, top).
Node* addSection(Node* content, Node* picture, float top) {
    picture->setAnchorPoint(Vec2(0, 1));
    picture->setPosition(0, top);
    content->addChild(picture);
    return picture;
}

// A menu of the items, laid out in a row or a column with the spacing, at the place in the
// section (z 3).
Menu* addMenu(Node* section, std::vector<MenuItem*> items, bool row, float spacing, float x, float y) {
    Menu* menu = Menu::createWithArray(items);
    if (row)
        menu->alignItemsHorizontallyWithPadding(spacing);
    else
        menu->alignItemsVerticallyWithPadding(spacing);
    menu->setPosition(x, y);
    section->addChild(menu, 3);
    return menu;
}

}  // namespace

NodeGameMenuSettings* NodeGameMenuSettings::createWithParent(Base* owner) {
    // The owner is attached only after create() has returned, so code that runs during creation
    // can't count on ownerBase. A page made by plain create() gets no owner here, which is why the
    // pop-up calls test for one.
    NodeGameMenuSettings* page = create();
    if (page) page->ownerBase = owner;
    return page;
}

NodeGameMenuSettings* NodeGameMenuSettings::create() {
    NodeGameMenuSettings* page = engine::createWithInit<NodeGameMenuSettings>();
    // Its back button stands over the menu's own: scripts reach it by the page's name.
    if (page) page->setName("NodeGameMenuSettings");
    return page;
}

// Each field that saveSettings writes has to be read here, even those without a control.
// userLiveNodeSpeed and userLiveNodeSpeedMother are such fields: left out, they would keep their 0
// defaults and OK would store 0 over the player's values.
void NodeGameMenuSettings::initValues() {
    DataUser* user = DataUser::getInstance();
    isSkillEffectDisable = user->isSkillEffectDisable;
    isSkillEffectLight = user->isSkillEffectLight;
    isLiveEffectDisable = user->isLiveEffectDisable;
    userLiveNodeSpeed = user->userLiveNodeSpeed;
    userLiveNodeSpeedEasy = user->userLiveNodeSpeedEasy;
    userLiveNodeSpeedNormal = user->userLiveNodeSpeedNormal;
    userLiveNodeSpeedHard = user->userLiveNodeSpeedHard;
    userLiveNodeSpeedExpert = user->userLiveNodeSpeedExpert;
    userLiveNodeSpeedMother = user->userLiveNodeSpeedMother;
    userLiveIconDesign = user->userLiveIconDesign;
    isLiveSeDisable = user->isLiveSeDisable;
    userLiveTiming = user->userLiveTiming;
    userVolumeGameBgm = user->userVolumeGameBgm;
    userVolumeGameSe = user->userVolumeGameSe;
    userVolumeGameVoice = user->userVolumeGameVoice;
}

void NodeGameMenuSettings::setUpUi() {
    Node* content = Node::create();
    // Section tops are measured upwards from the bottom of this node, so the first section's top,
    // 1618, equals kContentHeight. The tops further down shrink from there, and a taller section
    // means moving those below it.
    content->setContentSize(Size(kContentWidth, kContentHeight));

    // Cut-ins and effects.
    Node* cutIn = addSection(content, widgetpictures::pictureOrEmpty("image/another/frame_livesettei1.png"), 1618);
    auto cutInTap = [this](Ref* s) { onCutIn(s); };
    // The array follows the order on screen (on, light, off), but the tags follow the meaning (on
    // 0, off 1, light 2), hence 0, 2, 1. The "off" pictures are only a start: showCutIn and its
    // siblings light the chosen buttons at the end of setUpUi.
    cutInButtons = {pictureButton("image/another/btn_on_off.png", cutInTap, 0),
                    pictureButton("image/another/btn_light_off.png", cutInTap, 2),
                    pictureButton("image/another/btn_off_off.png", cutInTap, 1)};
    addMenu(cutIn, {cutInButtons[0], cutInButtons[1], cutInButtons[2]}, true, 14, 711, 102);
    auto effectTap = [this](Ref* s) { onEffect(s); };
    effectButtons = {pictureButton("image/another/btn_on_off.png", effectTap, 0),
                     pictureButton("image/another/btn_off_off.png", effectTap, 1)};
    addMenu(cutIn, {effectButtons[0], effectButtons[1]}, true, 14, 749, 34);

    // Note speeds.
    Node* speed = addSection(content, widgetpictures::pictureOrEmpty("image/another/frame_speed.png"), 1458);
    const float speeds[] = {userLiveNodeSpeedEasy, userLiveNodeSpeedNormal, userLiveNodeSpeedHard,
                            userLiveNodeSpeedExpert};
    // The four sliders stand at y 194, 144, 94 and 44 with tags 101 to 104. eventFromView tells
    // the difficulties apart by these tags alone, so the order of speeds must match its cases.
    for (int i = 0; i < 4; ++i) speedSliders[i] = addSlider(speed, 198.5f, 194.0f - 50.0f * i, 101 + i, speeds[i], true);
    addMenu(speed, {pictureButton("image/another/btn_modosu.png", [this](Ref* s) { onSpeed(s); }, 2)}, true, 0, 743, 269);

    // Note icon design: only with its downloaded frame.
    float timingTop = 1080;
    const std::string iconFrame = Manager::getPathServerImage(kIconFrame);
    if (FileUtils::getInstance()->isFileExist(iconFrame)) {
        // The file may exist and still not give a sprite. Both tests have to pass before the
        // section is added; otherwise sections[2] and designButtons stay null, and timingTop keeps
        // the value that closes the gap.
        if (Sprite* frame = Sprite::create(iconFrame)) {
            sections[2] = addSection(content, frame, 1080);
            // Makes room for the icon section: the timing section and those placed relative to it
            // move down by 1080 - 695 = 385.
            timingTop = 695;
            auto designTap = [this](Ref* s) { onIconDesign(s); };
            const std::string off = Manager::getPathServerImage("image/music/node/btn_select_off.png");
            for (int i = 0; i < 3; ++i) designButtons[i] = pictureButton(off, designTap, i);
            addMenu(frame, {designButtons[0], designButtons[1], designButtons[2]}, false, 37, 785, 150);
        }
    }

    // Timing.
    Node* timing = addSection(content, widgetpictures::pictureOrEmpty("image/another/frame_livesettei3.png"), timingTop);
    // Tag 10 keeps the timing slider clear of the volume tags 0 to 2, as they all report through
    // the same "onSlide" event.
    timingSlider = addSlider(timing, 134.5f, 130, 10, convertToSliderValue(userLiveTiming), false);
    timingLabel = Manager::getCommonLbl2(54);
    timingLabel->setTextColor(Manager::hexToColor("333333", 255));
    timingLabel->setDimensions(869, 60);
    timingLabel->setHorizontalAlignment(TextHAlignment::CENTER);
    timingLabel->setVerticalAlignment(TextVAlignment::CENTER);
    timingLabel->setAnchorPoint(Vec2::ZERO);
    timingLabel->setPosition(0, 180);
    timing->addChild(timingLabel);
    addMenu(timing, {pictureButton("image/system/btn_check.png", [this](Ref* s) { onTimingCheck(s); }, -1)}, true, 0,
            797, 270);
    addMenu(timing, {pictureButton("image/another/btn_to0.png", [this](Ref* s) { onTimingReset(s); }, -1)}, true, 0,
            755, 40);
    auto timingTap = [this](Ref* s) { onTiming(s); };
    addMenu(timing,
            {pictureButton("image/another/btn_timing_minus.png", timingTap, 0),
             pictureButton("image/another/btn_timing_plus.png", timingTap, 1)},
            true, 650, 434.5f, 128);

    // Game volumes.
    const float volumeTop = timingTop - 332;
    // The two lowest sections hang on timingTop. With the icon section the volumes start at 695 -
    // 332 = 363 and the tap sounds at 363 - 293 = 70; without it, at 748 and 455.
    Node* volumes = addSection(content, widgetpictures::pictureOrEmpty("image/another/frame_live_sound.png"), volumeTop);
    const float levels[] = {userVolumeGameBgm, userVolumeGameSe, userVolumeGameVoice};
    // Here the slider's index is also its tag, so levels, volumeSliders and cases 0 to 2 in
    // eventFromView share one order: music, effects, voices.
    for (int i = 0; i < 3; ++i) volumeSliders[i] = addSlider(volumes, 209.5f, 225.0f - 70.0f * i, i, levels[i], true);
    auto menuTap = [this](Ref* s) { onMenu(s); };
    addMenu(volumes,
            {pictureButton("image/another/btn_play.png", menuTap, 0), pictureButton("image/another/btn_play.png", menuTap, 1),
             pictureButton("image/another/btn_play.png", menuTap, 2)},
            false, 38, 160, 156);
    addMenu(volumes, {pictureButton("image/another/btn_modosu.png", menuTap, 3)}, true, 0, 749, 33);

    // Tap sounds of the live.
    Node* liveSound =
        addSection(content, widgetpictures::pictureOrEmpty("image/another/frame_livesettei4.png"), volumeTop - 293);
    auto seTap = [this](Ref* s) { onSe(s); };
    seButtons = {pictureButton("image/another/btn_on_off.png", seTap, 0),
                 pictureButton("image/another/btn_off_off.png", seTap, 1)};
    addMenu(liveSound, {seButtons[0], seButtons[1]}, true, 14, 749, 34);

    // sections[2] on the right is read before the assignment replaces the array, so the icon
    // section set above, or null, is carried over.
    sections = {cutIn, speed, sections[2], timing, volumes, liveSound};
    // These calls need their buttons and the timing label to exist, so they come after the
    // sections are built.
    showCutIn();
    showEffect();
    showDesign();
    showSe();
    showTiming(false);

    addFrame({"image/another/header_livesettei.png", kContentWidth, true}, content);
    slideIn();
}

// ===================================================================================== pictures

void NodeGameMenuSettings::showCutIn() {
    // Yields the tag of the button to light. Testing the disable flag first settles the case of
    // both flags being set: the result is 1, off.
    const int chosen = isSkillEffectDisable ? 1 : isSkillEffectLight ? 2 : 0;
    showChoice(cutInButtons[0], chosen == 0, "image/another/btn_on_on.png", "image/another/btn_on_off.png");
    showChoice(cutInButtons[1], chosen == 2, "image/another/btn_light_on.png", "image/another/btn_light_off.png");
    showChoice(cutInButtons[2], chosen == 1, "image/another/btn_off_on.png", "image/another/btn_off_off.png");
}

void NodeGameMenuSettings::showEffect() { showOnOff(effectButtons, isLiveEffectDisable); }

void NodeGameMenuSettings::showSe() { showOnOff(seButtons, isLiveSeDisable); }

void NodeGameMenuSettings::showDesign() {
    // A number other than 1 or 2 lights design 0. Only the display falls back: userLiveIconDesign
    // keeps its number until the player taps a design, and saveSettings writes it as it is.
    const int chosen = userLiveIconDesign == 1 || userLiveIconDesign == 2 ? userLiveIconDesign : 0;
    for (int i = 0; i < 3; ++i)
        if (designButtons[i])
            showChoice(designButtons[i], i == chosen, Manager::getPathServerImage("image/music/node/btn_select_on.png"),
                       Manager::getPathServerImage("image/music/node/btn_select_off.png"));
}

void NodeGameMenuSettings::showTiming(bool moveKnob) {
    timingLabel->setString(timingText(userLiveTiming));
    // The knob is moved only when the value came from elsewhere, such as the plus and minus
    // buttons. During a drag the slider is itself the source, and setting it again would pull the
    // knob to the nearest hundredth under the player's finger.
    if (moveKnob && timingSlider) timingSlider->setValue(convertToSliderValue(userLiveTiming));
}

// ===================================================================================== controls

void NodeGameMenuSettings::onCutIn(Ref* sender) {
    Manager::playSE("se_btn_light", true);
    // Each case sets both flags, so that going from light to off, for example, can't leave the
    // light flag behind. An unknown tag returns before the redraw.
    switch (tagOf(sender)) {
        case 0: isSkillEffectDisable = false; isSkillEffectLight = false; break;
        case 1: isSkillEffectDisable = true; isSkillEffectLight = false; break;
        case 2: isSkillEffectDisable = false; isSkillEffectLight = true; break;
        default: return;
    }
    showCutIn();
}

void NodeGameMenuSettings::onEffect(Ref* sender) {
    if (chooseOnOff(sender, isLiveEffectDisable)) showEffect();
}

void NodeGameMenuSettings::onSe(Ref* sender) {
    if (chooseOnOff(sender, isLiveSeDisable)) showSe();
}

// Shared by onEffect and onSe: the reference lets it write straight into the caller's working
// flag. That flag is untouched when the result is false, so the caller skips the redraw.
bool NodeGameMenuSettings::chooseOnOff(Ref* sender, bool& off) {
    Manager::playSE("se_btn_light", true);
    const int tag = tagOf(sender);
    if (tag != 0 && tag != 1) return false;
    off = tag == 1;
    return true;
}

void NodeGameMenuSettings::onIconDesign(Ref* sender) {
    Manager::playSE("se_btn_light", true);
    const int tag = tagOf(sender);
    if (tag < 0 || tag > 2) return;
    userLiveIconDesign = tag;
    showDesign();
}

void NodeGameMenuSettings::onSpeed(Ref* sender) {
    Manager::playSE("se_btn_negative", true);
    if (tagOf(sender) != 2) return;
    // These defaults are assigned to the working copy directly, then shown on the sliders, so the
    // reset values don't depend on a slider reporting back. userLiveNodeSpeed and
    // userLiveNodeSpeedMother are left as they were.
    userLiveNodeSpeedEasy = 0.4f;
    userLiveNodeSpeedNormal = 0.5f;
    userLiveNodeSpeedHard = 0.6f;
    userLiveNodeSpeedExpert = 0.7f;
    const float speeds[] = {userLiveNodeSpeedEasy, userLiveNodeSpeedNormal, userLiveNodeSpeedHard,
                            userLiveNodeSpeedExpert};
    for (int i = 0; i < 4; ++i)
        if (speedSliders[i]) speedSliders[i]->setValue(speeds[i]);
}

void NodeGameMenuSettings::onTiming(Ref* sender) {
    const int tag = tagOf(sender);
    if (tag != 0 && tag != 1) return;
    Manager::playSE("se_btn_light", true);
    // One tap moves the offset by 1 and stops at -50 and 50, the range that maps to slider
    // positions 0 to 1. A tap at the limit still sounds but changes nothing.
    if (tag == 0) {
        if (userLiveTiming <= -50) return;
        --userLiveTiming;
    } else {
        if (userLiveTiming >= 50) return;
        ++userLiveTiming;
    }
    showTiming(true);
}

void NodeGameMenuSettings::onTimingReset(Ref*) {
    Manager::playSE("se_btn_negative", true);
    userLiveTiming = 0;
    timingLabel->setString(timingText(0));
    // 0.5 is the slider position of offset 0: (0 + 50) / 100.
    if (timingSlider) timingSlider->setValue(0.5f);
}

void NodeGameMenuSettings::onMenu(Ref* sender) {
    // The pointers are in the same order as the preview tags 0 to 2 and volumeSliders. Addresses
    // are passed rather than values, so the shared handler can reach the working volumes
    // themselves.
    soundButton(tagOf(sender), {&userVolumeGameBgm, &userVolumeGameSe, &userVolumeGameVoice}, volumeSliders);
}

void NodeGameMenuSettings::onOk(Ref* sender) {
    Manager::playSE("se_btn_positive", true);
    btnEffect(dynamic_cast<Node*>(sender));
    // Saving comes before the slide-out starts; the back event named in the next call is the one
    // that eventFromView answers with leave().
    saveSettings();
    hideNodes(backEvent());
}

// ===================================================================================== values

float NodeGameMenuSettings::convertToSliderValue(int timing) { return static_cast<float>(timing + 50) / 100.0f; }

int NodeGameMenuSettings::convertToTimingValue(float position) {
    // Rounding, not truncating, keeps the two conversions inverse. Offset -21 gives position 0.29,
    // which as a float is slightly less than 0.29; times 100 it would truncate to 28 and come back
    // as -22, while lround gives 29 and so -21.
    return static_cast<int>(std::lround(static_cast<double>(position) * 100.0)) - 50;
}

std::string NodeGameMenuSettings::timingText(int timing) {
    // Only the plus sign is added by hand, since to_string already writes the minus: 7 gives "+7",
    // 0 gives "+0" and -3 gives "-3".
    return (timing >= 0 ? "+" : "") + std::to_string(timing);
}

void NodeGameMenuSettings::saveSettings() {
    // Each value is written twice: under its AppData key and in DataUser, from which initValues
    // reads when the page is next opened. A new setting needs both writes here and a read there,
    // or the page would show an outdated value.
    DataUser* user = DataUser::getInstance();
    AppData::setBool("isSkillEffectDisable", isSkillEffectDisable);
    user->isSkillEffectDisable = isSkillEffectDisable;
    AppData::setBool("isSkillEffectLight", isSkillEffectLight);
    user->isSkillEffectLight = isSkillEffectLight;
    AppData::setBool("isLiveEffectDisable", isLiveEffectDisable);
    user->isLiveEffectDisable = isLiveEffectDisable;
    AppData::setInt("userLiveNodeSpeed", userLiveNodeSpeed);
    user->userLiveNodeSpeed = userLiveNodeSpeed;
    AppData::setFloat("userLiveNodeSpeedEasy", userLiveNodeSpeedEasy);
    user->userLiveNodeSpeedEasy = userLiveNodeSpeedEasy;
    AppData::setFloat("userLiveNodeSpeedNormal", userLiveNodeSpeedNormal);
    user->userLiveNodeSpeedNormal = userLiveNodeSpeedNormal;
    AppData::setFloat("userLiveNodeSpeedHard", userLiveNodeSpeedHard);
    user->userLiveNodeSpeedHard = userLiveNodeSpeedHard;
    AppData::setFloat("userLiveNodeSpeedExpert", userLiveNodeSpeedExpert);
    user->userLiveNodeSpeedExpert = userLiveNodeSpeedExpert;
    AppData::setFloat("userLiveNodeSpeedMother", userLiveNodeSpeedMother);
    user->userLiveNodeSpeedMother = userLiveNodeSpeedMother;
    AppData::setInt("userLiveIconDesign", userLiveIconDesign);
    user->userLiveIconDesign = userLiveIconDesign;
    AppData::setBool("isLiveSeDisable", isLiveSeDisable);
    user->isLiveSeDisable = isLiveSeDisable;
    AppData::setInt("userLiveTiming", userLiveTiming);
    user->userLiveTiming = userLiveTiming;
    AppData::setFloat("userVolumeGameBgm", userVolumeGameBgm);
    user->userVolumeGameBgm = userVolumeGameBgm;
    AppData::setFloat("userVolumeGameSe", userVolumeGameSe);
    user->userVolumeGameSe = userVolumeGameSe;
    AppData::setFloat("userVolumeGameVoice", userVolumeGameVoice);
    user->userVolumeGameVoice = userVolumeGameVoice;
}

// ===================================================================================== events

void NodeGameMenuSettings::eventFromView(const std::string& event, Ref* sender) {
    DataServer* server = DataServer::getInstance();
    if (event == "onSlide") {
        // Other events may come with a null sender, but this one needs the slider for its tag and
        // value, so anything else is dropped.
        auto* slider = dynamic_cast<NodeCommonSlider*>(sender);
        if (!slider) return;
        const float value = slider->value;
        switch (slider->getTag()) {
            case 0: userVolumeGameBgm = value; break;
            case 1: userVolumeGameSe = value; break;
            case 2: userVolumeGameVoice = value; break;
            case 101: userLiveNodeSpeedEasy = value; break;
            case 102: userLiveNodeSpeedNormal = value; break;
            case 103: userLiveNodeSpeedHard = value; break;
            case 104: userLiveNodeSpeedExpert = value; break;
            case 10:
                // Stores a whole step: position 0.5 becomes offset 0, position 1 becomes 50. Only
                // the text is refreshed, the knob being already in place.
                userLiveTiming = convertToTimingValue(value);
                showTiming(false);
                break;
            default: break;
        }
    } else if (event == "onGotoCheckPlay") {
        // Three ways lead to "onGotoCheckPlayGo": at once when the song file is present, after a
        // direct download, or after a size query and the player's consent. Both downloads finish
        // through "onRequestResourceComplete".
        if (FileUtils::getInstance()->isFileExist(Manager::getPathServerMusic(kCheckPlaySong))) {
            eventFromView("onGotoCheckPlayGo", nullptr);
        } else if (AppData::getInt("RES_DL_FLAG_OFF") == 1 || !DataUser::getInstance()->serverResDlConfirm) {
            // Downloads without asking when RES_DL_FLAG_OFF is 1 or the server settings require no
            // confirmation.
            server->requestMusic(kCheckPlaySong);
        } else {
            // Only asks for the size; the download waits until "onGetResMusicSizeComplete" has
            // opened the question and the player has accepted it.
            server->getResMusicSize(Record{{"ID", kCheckPlayMusicId}});
        }
    } else if (event == "onGetResMusicSizeComplete") {
        // The format takes the size in megabytes with two decimals, so 3.456 reads as 3.46. The
        // last two arguments are event names handled further down in this method.
        if (ownerBase)
            ownerBase->showResourceSizePopup(3, "約%0.2fMBの楽曲データをダウンロードします", server->getSavedResMusicSize(),
                                             "cancelGetResMusic", "onGetResMusic");
    } else if (event == "cancelGetResMusic") {
        // Declining starts neither the download nor the check play. The player is told that the
        // song is needed, and the working copy remains unsaved.
        if (ownerBase)
            ownerBase->showPopup({{"type", 0},
                                  {"title", "リソースダウンロード"},
                                  {"message", "ライブをプレイする場合は\n楽曲をダウンロードする必要があります"},
                                  {"positiveSelector", ""}});
    } else if (event == "onGetResMusic") {
        server->requestMusic(kCheckPlaySong);
    } else if (event == "onRequestResourceComplete") {
        eventFromView("onGotoCheckPlayGo", nullptr);
    } else if (event == "onGotoCheckPlayGo") {
        gotoCheckPlay();
    } else if (event == backEvent()) {
        leave();
    }
}

void NodeGameMenuSettings::onTimingCheck(Ref*) {
    Manager::playSE("se_btn_positive", true);
    // The question announces that the settings will be saved, but the saving waits for
    // gotoCheckPlay. Between the two, "onGotoCheckPlay" may still lead through a download that the
    // player can decline.
    if (ownerBase)
        ownerBase->showPopup({{"type", 3},
                              {"title", "確認演奏"},
                              {"message", "現在の状態を保存して\n演奏の確認をしますか？"},
                              {"negativeSelector", ""},
                              {"negativeBtnTitle", ""},
                              {"positiveBtnTitle", ""},
                              {"positiveSelector", "onGotoCheckPlay"}});
}

void NodeGameMenuSettings::gotoCheckPlay() {
    // Saved first, as the pop-up promised, and before the scene change takes the player away from
    // this page and its working copy.
    saveSettings();
    DataUser* user = DataUser::getInstance();
    // The selection in DataUser has to be complete before gotoScene, as it is how the choice of
    // song, difficulty and guest is passed on. The guest is the tutorial's dummy friend, since the
    // player picks none for a check play.
    user->isCheckPlay = true;
    user->liveType = 0;
    user->checkPlayReturnMusicId = 1;
    user->checkPlayReturnDifficulty = 1;
    user->selectedMusicId = kCheckPlayMusicId;
    user->selectedDifficulty = kCheckPlayDifficulty;
    user->selectedGuestData = TutorialScene::getDummyFriendData();
    Manager::gotoScene(20);
}
