// The two settings pages of the other menu, opened through the menu scene over a real player
// against the loopback server, with the first-run settings of a fresh install:
//   - the live settings: conversions, timing controls, saving (the working copy against storage
//     and the mirrors), the timing check play with and without the song, the layout;
//   - the system settings: saving, the sounds at the working and stored volumes, the
//     notification switch as the background handler reads it;
//   - leaving either page: the menu music restarted, then the scene's back event.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "MenuFixture.h"
#include "app/AppData.h"
#include "app/AppDelegate.h"
#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "data/user/DataUser.h"
#include "net/DataServer.h"
#include "platform/ActivityBridge.h"
#include "platform/FileUtils.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "platform/UserDefault.h"
#include "platform/audio/AudioEngine.h"
#include "scenes/menu/GameMenuTopScene.h"
#include "scenes/menu/NodeGameMenuSettings.h"
#include "scenes/menu/NodeGameMenuSystemSettings.h"
#include "scenes/menu/NodeGameMenuTop.h"
#include "scenes/splash/SplashScene.h"
#include "scenes/tutorial/TutorialScene.h"
#include "support/ServedPlayerFixture.h"
#include "support/TinyPng.h"
#include "widgets/NodeCommonSlider.h"

using records::textOf;

namespace {

// A sound started through the audio player: its file name without the folder and ".mp3", and
// the volume set right after it.
struct Played {
    std::string name;
    float volume;
    // Compares volumes with a tolerance, because results such as 0.8 less a quarter of the slider
    // are not exact in float.
    bool operator==(const Played& o) const { return name == o.name && std::fabs(volume - o.volume) < 1e-4f; }
};
std::ostream& operator<<(std::ostream& out, const Played& p) { return out << p.name << "@" << p.volume; }

// Rebuilds the list of started sounds from the whole engine log, in call order. A play2d entry
// counts with its own volume unless the very next entry is setVolume, whose value then replaces
// it. Tests clear the log first when they want only the sounds of one step.
std::vector<Played> played() {
    std::vector<Played> out;
    const auto calls = engine::AudioEngine::log().all();
    for (size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].name != "play2d") continue;
        std::string path = calls[i].args[0].asString();
        // A path without a slash also works: npos + 1 wraps to 0 and the whole name is kept. For
        // "sound/se_btn_light.mp3" the result is "se_btn_light".
        path = path.substr(path.rfind('/') + 1);
        if (path.size() > 4) path.resize(path.size() - 4);
        float volume = calls[i].args[2].asFloat();
        if (i + 1 < calls.size() && calls[i + 1].name == "setVolume") volume = calls[i + 1].args[1].asFloat();
        out.push_back({path, volume});
    }
    return out;
}

std::string pictureOf(engine::MenuItemImage* button) {
    auto* sprite = dynamic_cast<engine::Sprite*>(button ? button->getNormalImage() : nullptr);
    if (!sprite) return "<none>";
    const std::string& name = sprite->getResourceName();
    const size_t at = name.find("image/");
    return at == std::string::npos ? name : name.substr(at);
}

// Tells a key that was written from one that only reads as its default. AppData alone would give
// false or 0 in both cases.
bool stored(const std::string& key) { return engine::UserDefault::getInstance()->hasKey(key); }

// The keys that OK on the live settings page must write. The list includes userLiveNodeSpeed and
// userLiveNodeSpeedMother, which have no control on the page and are written back as they were
// read.
constexpr const char* kLiveKeys[] = {
    "isSkillEffectDisable",    "isSkillEffectLight",      "isLiveEffectDisable",     "userLiveNodeSpeed",
    "userLiveNodeSpeedEasy",   "userLiveNodeSpeedNormal", "userLiveNodeSpeedHard",   "userLiveNodeSpeedExpert",
    "userLiveNodeSpeedMother", "userLiveIconDesign",      "isLiveSeDisable",         "userLiveTiming",
    "userVolumeGameBgm",       "userVolumeGameSe",        "userVolumeGameVoice"};

// Opens the two settings pages through the scene and works them by their pictures: button() finds
// a control by the picture it shows now, press() activates it and drag() moves a slider by real
// touches. Tests then compare three places: the page's working copy, the mirrors in the user data
// and storage.
class SettingsPageTest : public menutest::MenuSceneTest {
protected:
    void SetUp() override {
        MenuSceneTest::SetUp();
        // The check play only has to reach the live scene by name, so the tests can run without
        // playing a song.
        SceneRegistry::setStandIn("GameLiveScene");
        // A fresh install's first-run settings, with their mirrors.
        if (SplashScene* splash = SplashScene::create()) {
            // create() hands back an object that the engine may release by itself. The retain and
            // release around initValues() keep it alive for the call and then let it go.
            splash->retain();
            splash->initValues();
            splash->release();
        }
        // The pages take their buttons, slider bars and knobs from these pictures. A picture left
        // out here would make a lookup by name come back empty, and press() would fail.
        for (const char* picture :
             {"image/another/btn_on_on.png", "image/another/btn_on_off.png", "image/another/btn_off_on.png",
              "image/another/btn_off_off.png", "image/another/btn_light_on.png", "image/another/btn_light_off.png",
              "image/another/bar_meter.png", "image/another/meter_meter.png", "image/another/btn_timing_minus.png",
              "image/another/btn_timing_plus.png", "image/another/btn_to0.png", "image/another/btn_modosu.png",
              "image/another/btn_play.png", "image/system/btn_check.png", "image/another/btn_ok.png",
              "image/another/btn_cancel.png", "image/system/btn_back.png"})
            writeButton(picture, 40, 40);
    }

    // The menu's entry by tag (3 live settings, 4 system settings), past the page's slide-in.
    GameMenuTopScene* open(int tag) {
        GameMenuTopScene* scene = enterMenu();
        // The scene picks the page from the tag of the event's sender, so the home panel is given
        // the tag and passed as if it were the tapped button.
        scene->homePanel->setTag(tag);
        scene->eventFromView("onMenu", scene->homePanel);
        stepSeconds(0.3);
        // Drops the sounds of entering the menu and opening the page, so that played() starts with
        // what the test itself does.
        engine::AudioEngine::log().clear();
        return scene;
    }
    // Also stores the scene in the member, which the tests use for popups and back events. Each
    // call enters a new menu, so a page pointer from an earlier call must not be used afterwards.
    NodeGameMenuSettings* openLive() {
        scene = open(3);
        return scene->settingsPanel;
    }
    NodeGameMenuSystemSettings* openSystem() {
        scene = open(4);
        return scene->systemSettingsPanel;
    }
    // The menu items under the node drawn from the picture, depth first.
    static std::vector<engine::MenuItemImage*> buttons(engine::Node* root, const std::string& picture) {
        std::vector<engine::MenuItemImage*> out;
        for (engine::Node* child : root->getChildren()) {
            // Matches the picture shown at this moment. A switch changes its picture when pressed,
            // so the same name may find nothing, or another button, after the press.
            if (auto* item = dynamic_cast<engine::MenuItemImage*>(child); item && pictureOf(item) == picture)
                out.push_back(item);
            for (engine::MenuItemImage* found : buttons(child, picture)) out.push_back(found);
        }
        return out;
    }
    // Gives the first match in depth-first order, or null. press() turns the null into a test
    // failure.
    static engine::MenuItemImage* button(engine::Node* root, const std::string& picture) {
        auto found = buttons(root, picture);
        return found.empty() ? nullptr : found.front();
    }
    // A downloaded picture.
    static void writeDownloaded(const std::string& name) {
        ASSERT_TRUE(testsupport::writeTinyPng(Manager::getPathServerImage(name), 100, 100));
    }
    // What storage holds under the keys (absent keys read "-").
    static std::vector<std::string> snapshot(const std::vector<std::string>& keys) {
        // Reads each key as int, float and bool, since the list mixes types and a change may show
        // in only one of the readings. The "-" for an absent key makes even a newly written
        // default count as a change.
        std::vector<std::string> out;
        for (const std::string& key : keys)
            out.push_back(!stored(key) ? "-"
                                       : std::to_string(AppData::getInt(key)) + "/" + std::to_string(AppData::getFloat(key)) +
                                             "/" + std::to_string(AppData::getBool(key)));
        return out;
    }
    // Runs the button's callback without a touch, so position, scrolling and clipping play no
    // part. Only drag() goes through the touch path.
    static void press(engine::MenuItemImage* item) {
        ASSERT_NE(item, nullptr);
        item->activate();
    }
    // Drags the slider's knob by dx points, the scroll view first showing it.
    void drag(MenuSettingsPage* page, NodeCommonSlider* slider, float dx) {
        engine::ui::ScrollView* view = page->scrollView;
        const float viewY = view->convertToWorldSpace(engine::Vec2::ZERO).y;
        const float knobY = slider->knob->convertToWorldSpace(engine::Vec2::ZERO).y;
        engine::Vec2 inner = view->getInnerContainerPosition();
        // Scrolls the content so that the knob comes to 200 points above the lower edge of the
        // view. With the view at 100 and the knob at 50, the content moves up by 250 and the knob
        // lands at 300. A touch outside the visible part would not be sure to reach the slider.
        view->setInnerContainerPosition(engine::Vec2(inner.x, inner.y + (viewY + 200) - knobY));
        // Measured again after the scroll, as the knob has moved with the content. The box starts
        // at the knob's lower left corner, and the touch goes to its middle.
        const engine::Rect box(slider->knob->convertToWorldSpace(engine::Vec2::ZERO), slider->knob->getContentSize());
        const engine::Vec2 at(box.getMidX(), box.getMidY());
        testsupport::touchBegin(at.x, at.y);
        testsupport::touchMove(at.x + dx, at.y);
        testsupport::touchEnd(at.x + dx, at.y);
        step(1);
    }
    // The values read back from storage after each press.
    static std::vector<float> storedGameVolumes() {
        // The order music, effects, voice is the same as in volumeSliders.
        return {AppData::getFloat("userVolumeGameBgm"), AppData::getFloat("userVolumeGameSe"),
                AppData::getFloat("userVolumeGameVoice")};
    }

    // The scene of the last openLive() or openSystem(). It is a plain pointer that owns nothing,
    // and the next open replaces it.
    GameMenuTopScene* scene = nullptr;
};

// ===================================================================================== live settings

TEST_F(SettingsPageTest, TimingConversionsRoundHalvesAwayFromZero) {
    struct Case {
        int timing;
        float position;
    } toSlider[] = {{-50, 0.0f}, {0, 0.5f}, {50, 1.0f}};
    for (const Case& c : toSlider) EXPECT_FLOAT_EQ(NodeGameMenuSettings::convertToSliderValue(c.timing), c.position);
    // Rounding takes place on the 0 to 100 scale, before 50 is taken off. The position 0.125 is
    // 12.5, rounds to 13 and gives -37, where rounding -37.5 away from zero would give -38. In the
    // same way 0.375 is 37.5, rounds to 38 and gives -12, while 0.875 is 87.5, rounds to 88 and
    // gives 38.
    Case toTiming[] = {{-50, 0.0f}, {0, 0.5f}, {50, 1.0f}, {-37, 0.125f}, {38, 0.875f}, {-12, 0.375f}};
    for (const Case& c : toTiming) EXPECT_EQ(NodeGameMenuSettings::convertToTimingValue(c.position), c.timing) << c.position;
    // Zero carries a plus sign, so the label always shows a sign.
    EXPECT_EQ(NodeGameMenuSettings::timingText(0), "+0");
    EXPECT_EQ(NodeGameMenuSettings::timingText(-3), "-3");
}

TEST_F(SettingsPageTest, TimingButtonsStepWithinTheirEndsAndTheSliderFollows) {
    for (int start : {50, -50, 0}) {
        SCOPED_TRACE(start);
        AppData::setInt("userLiveTiming", start);
        // Storage and mirror are set to the same value, so the page starts from it whichever of
        // the two it reads.
        du()->userLiveTiming = start;
        NodeGameMenuSettings* page = openLive();
        ASSERT_NE(page, nullptr);
        engine::Node* timing = page->sections[3];
        EXPECT_EQ(page->timingLabel->getString(), NodeGameMenuSettings::timingText(start));
        // A start at an end presses further outwards: plus at 50, minus at -50. The start at 0
        // takes the plus button and goes on through both directions below.
        press(button(timing, start < 0 ? "image/another/btn_timing_minus.png" : "image/another/btn_timing_plus.png"));
        if (start != 0) {
            // At its end the button only sounds.
            EXPECT_EQ(page->userLiveTiming, start);
            EXPECT_EQ(played(), (std::vector<Played>{{"se_btn_light", 0.6f}}));
        } else {
            EXPECT_EQ(page->timingLabel->getString(), "+1");
            // One step of timing is a hundredth of the slider: +1 is (1 + 50) / 100 = 0.51. Two
            // presses of minus from there give -1, which is 0.49.
            EXPECT_FLOAT_EQ(page->timingSlider->value, 0.51f);
            press(button(timing, "image/another/btn_timing_minus.png"));
            press(button(timing, "image/another/btn_timing_minus.png"));
            EXPECT_EQ(page->timingLabel->getString(), "-1");
            EXPECT_FLOAT_EQ(page->timingSlider->value, 0.49f);
        }
        press(button(timing, "image/another/btn_to0.png"));
        EXPECT_EQ(page->timingLabel->getString(), "+0");
        EXPECT_FLOAT_EQ(page->timingSlider->value, 0.5f);
        EXPECT_EQ(played().back(), (Played{"se_btn_negative", 0.6f}));
        // Sent directly, so the page goes at once without its slide-out and the next start value
        // opens a new one.
        scene->eventFromView("backToTopFromSettings", nullptr);
    }
    EXPECT_EQ(AppData::getInt("userLiveTiming"), 0);  // nothing stored without OK
}

TEST_F(SettingsPageTest, TheTimingSliderAtItsEndsGivesMinusAndPlusFifty) {
    NodeGameMenuSettings* page = openLive();
    ASSERT_NE(page, nullptr);
    // Both drags go far past the 600 points of the bar, so they check that the slider stops at its
    // ends, and not an exact distance.
    drag(page, page->timingSlider, -1000);
    EXPECT_EQ(page->userLiveTiming, -50);
    EXPECT_EQ(page->timingLabel->getString(), "-50");
    drag(page, page->timingSlider, 2000);
    EXPECT_EQ(page->userLiveTiming, 50);
    EXPECT_EQ(page->timingLabel->getString(), "+50");
    drag(page, page->volumeSliders[1], -150);  // 0.8 of 600 points, 150 to the left
    // 150 of 600 points is 0.25, so 0.8 falls to 0.55. Only the page's working copy moves; the
    // mirror keeps 0.8 until OK.
    EXPECT_FLOAT_EQ(page->userVolumeGameSe, 0.55f);
    EXPECT_FLOAT_EQ(du()->userVolumeGameSe, 0.8f);
}

TEST_F(SettingsPageTest, OkStoresEveryKeyAndMirrorAndTheCutInFlagsNeverBothTrue) {
    struct Case {
        const char* picture;  // the cut-in button pressed
        bool disable, light;
        const char* onPicture, *lightPicture, *offPicture;
    } cases[] = {
        {"image/another/btn_light_off.png", false, true, "image/another/btn_on_off.png",
         "image/another/btn_light_on.png", "image/another/btn_off_off.png"},
        {"image/another/btn_off_off.png", true, false, "image/another/btn_on_off.png",
         "image/another/btn_light_off.png", "image/another/btn_off_on.png"},
        {"image/another/btn_on_off.png", false, false, "image/another/btn_on_on.png",
         "image/another/btn_light_off.png", "image/another/btn_off_off.png"},
    };
    // A stored state of both flags shows off (the disable flag is read first).
    AppData::setBool("isSkillEffectDisable", true);
    AppData::setBool("isSkillEffectLight", true);
    du()->isSkillEffectDisable = du()->isSkillEffectLight = true;
    // The cases build on each other: each page opens with the flags that the OK before it stored,
    // so their order matters. The start state shows off, then come light, off and on. The picture
    // to press is also the unlit one in that state, since the lookup goes by the picture shown.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        NodeGameMenuSettings* page = openLive();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(pictureOf(page->cutInButtons[2]), du()->isSkillEffectDisable ? "image/another/btn_off_on.png"
                                                                              : "image/another/btn_off_off.png");
        press(button(page->sections[0], c.picture));
        EXPECT_EQ(pictureOf(page->cutInButtons[0]), c.onPicture);
        EXPECT_EQ(pictureOf(page->cutInButtons[1]), c.lightPicture);
        EXPECT_EQ(pictureOf(page->cutInButtons[2]), c.offPicture);
        press(button(page->contentLayer, "image/another/btn_ok.png"));
        EXPECT_EQ(AppData::getBool("isSkillEffectDisable"), c.disable);
        EXPECT_EQ(AppData::getBool("isSkillEffectLight"), c.light);
        EXPECT_EQ(du()->isSkillEffectDisable, c.disable);
        EXPECT_EQ(du()->isSkillEffectLight, c.light);
        // The page is removed only after its slide-out, so the time has to pass before
        // settingsPanel can be null.
        stepSeconds(0.3);
        EXPECT_EQ(scene->settingsPanel, nullptr);
    }
    // Every key was written, the ones without a control as they were read.
    for (const char* key : kLiveKeys) EXPECT_TRUE(stored(key)) << key;
    EXPECT_FLOAT_EQ(AppData::getFloat("userLiveNodeSpeedMother"), 0.8f);
    EXPECT_EQ(AppData::getInt("userLiveNodeSpeed"), 0);
    EXPECT_FLOAT_EQ(AppData::getFloat("userLiveNodeSpeedEasy"), 0.5f);
}

TEST_F(SettingsPageTest, ResetsChangeTheSlidersAtOnceAndOnlyOkStoresThem) {
    NodeGameMenuSettings* page = openLive();
    ASSERT_NE(page, nullptr);
    press(button(page->sections[1], "image/another/btn_modosu.png"));
    const float expected[] = {0.4f, 0.5f, 0.6f, 0.7f};
    // The reset values are not the first-run ones: Easy goes to 0.4 where the fresh install has
    // 0.5, and Hard to 0.6 where it has 0.7. This difference is what lets the checks below tell a
    // stored reset from an untouched value.
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(page->speedSliders[i]->value, expected[i]);
    EXPECT_FLOAT_EQ(AppData::getFloat("userLiveNodeSpeedEasy"), 0.5f);  // the first-run values stay stored
    EXPECT_FLOAT_EQ(du()->userLiveNodeSpeedHard, 0.7f);
    EXPECT_EQ(played(), (std::vector<Played>{{"se_btn_negative", 0.6f}}));

    // The volume reset, then Cancel: storage keeps its volumes.
    drag(page, page->volumeSliders[0], -300);
    press(button(page->sections[4], "image/another/btn_modosu.png"));
    for (NodeCommonSlider* slider : page->volumeSliders) EXPECT_FLOAT_EQ(slider->value, 0.8f);
    // Storage is changed behind the open page to a value that the page does not hold. If Cancel
    // wrote anything back, 0.25 would turn into 0.8.
    AppData::setFloat("userVolumeGameBgm", 0.25f);  // what storage held before
    press(button(page->contentLayer, "image/another/btn_cancel.png"));
    stepSeconds(0.3);
    EXPECT_EQ(storedGameVolumes(), (std::vector<float>{0.25f, 0.8f, 0.8f}));

    // OK stores the reset speeds; the Mother speed goes back as it came.
    page = openLive();
    press(button(page->sections[1], "image/another/btn_modosu.png"));
    press(button(page->contentLayer, "image/another/btn_ok.png"));
    EXPECT_FLOAT_EQ(AppData::getFloat("userLiveNodeSpeedEasy"), 0.4f);
    EXPECT_FLOAT_EQ(du()->userLiveNodeSpeedHard, 0.6f);
    EXPECT_FLOAT_EQ(AppData::getFloat("userLiveNodeSpeedExpert"), 0.7f);
    EXPECT_FLOAT_EQ(du()->userLiveNodeSpeedMother, 0.8f);
}

TEST_F(SettingsPageTest, BackAfterChangesLeavesStorageAndMirrorsAsTheyWere) {
    // The icon section with its design buttons is built only when the downloaded frame picture is
    // there, so the files have to exist before the page opens.
    for (const char* picture : {"image/music/node/frame_icon.png", "image/music/node/btn_select_on.png",
                                "image/music/node/btn_select_off.png"})
        writeDownloaded(picture);
    const std::vector<std::string> keys(std::begin(kLiveKeys), std::end(kLiveKeys));
    // Taken before the page opens, so keys that merely opening the page would write also show up
    // as a change.
    const std::vector<std::string> before = snapshot(keys);
    NodeGameMenuSettings* page = openLive();
    ASSERT_NE(page, nullptr);
    press(button(page->sections[0], "image/another/btn_light_off.png"));
    press(page->effectButtons[1]);
    press(page->seButtons[1]);
    press(page->designButtons[2]);
    EXPECT_EQ(pictureOf(page->designButtons[2]).find("btn_select_on.png") != std::string::npos, true);
    EXPECT_EQ(pictureOf(page->designButtons[0]).find("btn_select_off.png") != std::string::npos, true);
    press(button(page->sections[3], "image/another/btn_timing_plus.png"));
    // The previews play at the working volumes and sound no press first.
    drag(page, page->volumeSliders[2], -120);  // 0.6
    // Clears the presses made so far, so that the list below holds the three previews alone,
    // without a button sound before any of them.
    engine::AudioEngine::log().clear();
    for (engine::MenuItemImage* preview : buttons(page->sections[4], "image/another/btn_play.png")) press(preview);
    // Music and effects still have 0.8, while the voice was dragged by 120 of 600 points, from 0.8
    // to 0.6. These are the working volumes, since nothing has been stored.
    EXPECT_EQ(played(), (std::vector<Played>{{"bgm_top", 0.8f}, {"se_btn_positive", 0.8f}, {"title_girl1_1", 0.6f}}));
    press(button(page->contentLayer, "image/system/btn_back.png"));
    stepSeconds(0.3);
    EXPECT_EQ(scene->settingsPanel, nullptr);
    EXPECT_EQ(snapshot(keys), before);
    EXPECT_FALSE(du()->isSkillEffectLight);
    EXPECT_FALSE(du()->isLiveEffectDisable);
    EXPECT_FALSE(du()->isLiveSeDisable);
    EXPECT_EQ(du()->userLiveIconDesign, 0);
    EXPECT_EQ(du()->userLiveTiming, 0);
    EXPECT_FLOAT_EQ(du()->userVolumeGameVoice, 0.8f);
}

// ===================================================================================== check play

TEST_F(SettingsPageTest, CheckPlayWithTheSongSavesTheSettingsAndStartsTheLive) {
    // The page takes the song as downloaded when this cue file is there. The few bytes written are
    // enough, as the live scene here does not play it.
    const std::string cue = Manager::getPathServerMusic("music9999");
    std::filesystem::create_directories(std::filesystem::path(cue).parent_path());
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile("ACB", cue));
    NodeGameMenuSettings* page = openLive();
    ASSERT_NE(page, nullptr);
    press(button(page->sections[3], "image/another/btn_timing_plus.png"));
    press(button(page->sections[3], "image/system/btn_check.png"));
    EXPECT_EQ(popupType(scene), 3);
    EXPECT_EQ(popupText(scene, "title"), "確認演奏");
    EXPECT_EQ(popupText(scene, "message"), "現在の状態を保存して\n演奏の確認をしますか？");
    // No event name is tied to the refusal, so saying no leads to no handler.
    EXPECT_EQ(popupText(scene, "negativeSelector"), "");
    EXPECT_FALSE(stored("userLiveTiming"));  // asking saves nothing
    // A music id unlike both the check song and the return id. It shows that the way back goes to
    // music 1 and not to whatever was selected before the check play.
    du()->selectedMusicId = 3;
    pressPopup(scene, "positiveSelector");
    EXPECT_EQ(AppData::getInt("userLiveTiming"), 1);
    EXPECT_TRUE(du()->isCheckPlay);
    EXPECT_EQ(du()->liveType, 0);
    EXPECT_EQ(du()->checkPlayReturnMusicId, 1);
    EXPECT_EQ(du()->checkPlayReturnDifficulty, 1);
    EXPECT_EQ(du()->selectedMusicId, 9999);
    EXPECT_EQ(du()->selectedDifficulty, 1);
    EXPECT_EQ(du()->selectedGuestData, TutorialScene::getDummyFriendData());
    ASSERT_TRUE(runUntil([] { return runningName() == "GameLiveScene"; }));
    // With the song present the size file is not requested, so no download question can come
    // between the yes and the live.
    EXPECT_EQ(server.requestCount("/res/music/music9999/1/1.json"), 0u);

    // The live's way back opens a new page on the saved values.
    GameMenuTopScene* back = enterMenu(234);
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->settingsPanel, nullptr);
    // The +1 was set on the earlier page, so the new one can only have it from the values saved by
    // the check play.
    EXPECT_EQ(back->settingsPanel->timingLabel->getString(), "+1");
}

TEST_F(SettingsPageTest, CheckPlayWithoutTheSongDownloadsAtOnceWhenNotToAsk) {
    // With this flag set the size question is left out even though serverResDlConfirm is true
    // below. The next test has the same confirm setting without the flag and does get the
    // question.
    AppData::setInt("RES_DL_FLAG_OFF", 1);
    serveSongPack("music9999");
    NodeGameMenuSettings* page = openLive();
    ASSERT_NE(page, nullptr);
    du()->serverResDlConfirm = true;
    // Skips the first question by sending its yes event to the page itself.
    page->eventFromView("onGotoCheckPlay", nullptr);
    EXPECT_EQ(textOf(DataServer::getInstance()->getDownloadParams(), "uri"), "music/music9999/1/1.zip");
    // The type -1 means that no popup is open. The download starts straight from the event, as the
    // parameters checked above are already in place.
    EXPECT_EQ(popupType(scene), -1);
    ASSERT_TRUE(runUntil([] { return runningName() == "GameLiveScene"; }, 10));
    EXPECT_EQ(server.requestCount("/res/music/music9999/1/1.json"), 0u);
    EXPECT_TRUE(du()->isCheckPlay);
    // The settings are saved on this path too, including a key that the test did not change.
    EXPECT_TRUE(stored("isSkillEffectDisable"));
}

TEST_F(SettingsPageTest, CheckPlayAsksWithTheSongSizeAndARefusalSavesNothing) {
    // 5242880 is 5 * 1024 * 1024, which the message gives as 5.00MB. The size counts in units of
    // 1024, and two decimals are shown even when they are zero.
    server.replyJson("/res/music/music9999/1/1.json", R"({"status":"OK","SIZE":5242880})");
    NodeGameMenuSettings* page = openLive();
    ASSERT_NE(page, nullptr);
    du()->serverResDlConfirm = true;
    press(button(page->sections[3], "image/another/btn_timing_plus.png"));
    press(button(page->sections[3], "image/system/btn_check.png"));
    pressPopup(scene, "positiveSelector");
    // The yes closes the first popup, and the size question opens only when the server has
    // answered. The wait is for this second popup.
    ASSERT_TRUE(runUntil([&] { return popupType(scene) != -1; }));
    EXPECT_EQ(server.requestCount("/res/music/music9999/1/1.json"), 1u);
    EXPECT_EQ(popupType(scene), 3);
    EXPECT_EQ(popupText(scene, "title"), "リソースダウンロード");
    EXPECT_EQ(popupText(scene, "message"), "約5.00MBの楽曲データをダウンロードします");
    EXPECT_EQ(popupText(scene, "positiveSelector"), "onGetResMusic");
    pressPopup(scene, "negativeSelector");
    EXPECT_EQ(popupType(scene), 0);
    EXPECT_EQ(popupText(scene, "title"), "リソースダウンロード");
    EXPECT_EQ(popupText(scene, "message"), "ライブをプレイする場合は\n楽曲をダウンロードする必要があります");
    EXPECT_EQ(popupText(scene, "positiveSelector"), "");
    scene->closePopup();
    EXPECT_EQ(scene->settingsPanel, page);
    // The refusal leaves the page open with its changed timing, but neither storage nor the check
    // play flag has been touched: saving waits until the download has been agreed to.
    EXPECT_EQ(page->userLiveTiming, 1);
    EXPECT_FALSE(stored("userLiveTiming"));
    EXPECT_FALSE(stored("isSkillEffectDisable"));
    EXPECT_FALSE(du()->isCheckPlay);
    EXPECT_EQ(DataServer::getInstance()->getDownloadParams().size(), 0u);
    // The popup is already closed, so the event is sent to the scene, which has to pass it to the
    // open page. The download parameters, empty a moment ago, show that it arrived.
    scene->eventFromView("onGetResMusic", nullptr);  // the yes of the size question, through the scene
    EXPECT_EQ(textOf(DataServer::getInstance()->getDownloadParams(), "uri"), "music/music9999/1/1.zip");
}

// ===================================================================================== layout

TEST_F(SettingsPageTest, WithoutTheIconFrameTheLowerSectionsSit385Higher) {
    // The case without icons has to come first, because the frame picture written for the second
    // case stays on disk.
    for (bool withIcons : {false, true}) {
        SCOPED_TRACE(withIcons);
        if (withIcons) writeDownloaded("image/music/node/frame_icon.png");
        NodeGameMenuSettings* page = openLive();
        ASSERT_NE(page, nullptr);
        std::vector<float> tops;
        // A section that was not built is null and is entered as -1, so the list keeps the same
        // places in both cases.
        for (engine::Node* section : page->sections) tops.push_back(section ? section->getPositionY() : -1);
        if (withIcons)
            EXPECT_EQ(tops, (std::vector<float>{1618, 1458, 1080, 695, 363, 70}));
        else
            EXPECT_EQ(tops, (std::vector<float>{1618, 1458, -1, 1080, 748, 455}));
        EXPECT_EQ(page->designButtons[0] != nullptr, withIcons);
        EXPECT_EQ(page->scrollView->getInnerContainerSize().height, 1618);
        // The content is 1618 high in a view of 440, so its top is in view when it sits at -1178.
        EXPECT_FLOAT_EQ(page->scrollView->getInnerContainerPosition().y, 440 - 1618);  // opened at the top
        scene->eventFromView("backToTopFromSettings", nullptr);
    }
}

// ===================================================================================== leaving

// Each way out of each page: the slide-out, then "bgm_top" from its start at the stored menu
// music volume, and only then the page's back event to the owner. Back is refused while the
// page slides in; Cancel is not.
TEST_F(SettingsPageTest, LeavingRestartsTheMenuMusicBeforeTheBackEvent) {
    struct Case {
        bool system;
        const char* picture;
        float expectedVolume;
    } cases[] = {
        {false, "image/system/btn_back.png", 0.3f},   {false, "image/another/btn_cancel.png", 0.3f},
        {false, "image/another/btn_ok.png", 0.3f},    {true, "image/system/btn_back.png", 0.3f},
        {true, "image/another/btn_cancel.png", 0.3f}, {true, "image/another/btn_ok.png", 0.55f},
    };
    // The recording layer takes the scene's place as owner. It notes each event and leaves the
    // page alone, so the order of music and event can be seen and the test removes the page
    // itself.
    testsupport::RecordingBase* owner = layer;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.picture) + (c.system ? " system" : " live"));
        owner->events.clear();
        MenuSettingsPage* page = c.system ? static_cast<MenuSettingsPage*>(NodeGameMenuSystemSettings::createWithParent(owner))
                                          : NodeGameMenuSettings::createWithParent(owner);
        owner->addChild(page, 1);
        const bool back = c.picture == std::string("image/system/btn_back.png");
        const bool cancel = c.picture == std::string("image/another/btn_cancel.png");
        // This press falls into the slide-in and must be dropped, not kept for later: the event
        // list is still empty after 0.3 seconds. The press that counts comes further down.
        if (back) press(button(page, c.picture));  // refused during the slide-in
        if (!cancel) {  // Cancel acts during the slide-in too
            stepSeconds(0.3);
            EXPECT_TRUE(owner->events.empty());
        }
        if (c.system && !cancel) {
            auto* system = static_cast<NodeGameMenuSystemSettings*>(page);
            drag(page, system->sliders[0], -150);  // 0.3 to 0.05 in the working copy
            // The two drags take 0.3 down by 0.25 to 0.05 and then up by 0.5 to 0.55. Only OK
            // stores this, so Back must restart the music at 0.3 although the working copy says
            // 0.55.
            drag(page, system->sliders[0], 300);   // to 0.55
        }
        // The same track is already running at another volume, so the page cannot pass by leaving
        // the music as it is; it has to start "bgm_top" again.
        Manager::playBGM("bgm_top", 0.9f, false, true);  // already playing, as after a preview
        press(button(page, c.picture));
        std::vector<Played> atEvent;
        // Copies the sound list at the moment the event arrives. Music started after the event
        // would be absent from the copy, although a check at the end would still find it.
        owner->onEvent = [&](const std::string&) { atEvent = played(); };
        // Cleared after the press, so the button's own sound is not counted among those of
        // leaving.
        engine::AudioEngine::log().clear();
        // Part of the way through the slide-out the owner must not have been told yet.
        stepSeconds(0.1);
        EXPECT_TRUE(owner->events.empty());
        stepSeconds(0.2);
        ASSERT_EQ(owner->events, std::vector<std::string>{c.system ? "backToTopFromSystemSettings" : "backToTopFromSettings"});
        EXPECT_EQ(atEvent, (std::vector<Played>{{"bgm_top", c.expectedVolume}}));
        EXPECT_EQ(AppData::getString("SAVED_KEY_CURRENT_BGM"), "bgm_top");
        // The callback refers to atEvent, which ends with this pass of the loop, so it has to be
        // taken off before then.
        owner->onEvent = nullptr;
        page->removeFromParent();
        if (c.system) {  // the stored music volume as it was for the next case
            AppData::setFloat("userVolumeBgm", 0.3f);
            du()->userVolumeBgm = 0.3f;
        }
    }
}

// ===================================================================================== system settings

TEST_F(SettingsPageTest, SystemOkOnAFreshInstallWritesTheMissingSwitchAndTheStorySpeed) {
    // The first-run setup does not write this switch, so the key is absent until OK on the system
    // page stores it.
    EXPECT_FALSE(stored("isLocalNotificationDisable"));
    NodeGameMenuSystemSettings* page = openSystem();
    ASSERT_NE(page, nullptr);
    press(button(page->contentLayer, "image/another/btn_ok.png"));
    EXPECT_TRUE(stored("isLocalNotificationDisable"));
    EXPECT_FALSE(AppData::getBool("isLocalNotificationDisable"));
    EXPECT_EQ(AppData::getInt("storyMessageSpeed"), 1);
    EXPECT_FLOAT_EQ(AppData::getFloat("userVolumeVoice"), 0.9f);
    stepSeconds(0.3);
    EXPECT_EQ(scene->systemSettingsPanel, nullptr);
    EXPECT_FALSE(scene->menuBusy);
}

TEST_F(SettingsPageTest, SystemSoundsPlayAtTheWorkingOrTheStoredVolumes) {
    NodeGameMenuSystemSettings* page = openSystem();
    ASSERT_NE(page, nullptr);
    // 240 of 600 points take the effects from 0.6 to 0.2, and 120 points raise the music from 0.3
    // to 0.5.
    drag(page, page->sliders[1], -240);  // effects 0.6 → 0.2
    drag(page, page->sliders[0], 120);   // music 0.3 → 0.5
    EXPECT_TRUE(played().empty());       // moving a slider plays nothing
    for (engine::MenuItemImage* test : buttons(page->contentLayer, "image/another/btn_play.png")) press(test);
    // The three tests above play at the working volumes, but this press sounds at the stored 0.6
    // and not at the 0.2 on the slider.
    press(page->notifyButtons[1]);
    EXPECT_EQ(played(), (std::vector<Played>{{"bgm_top", 0.5f}, {"se_btn_positive", 0.2f}, {"title_girl1_1", 0.9f},
                                             {"se_btn_light", 0.6f}}));
    // The reset sounds at the stored volume; Cancel afterwards keeps the stored volumes.
    engine::AudioEngine::log().clear();
    press(button(page->contentLayer, "image/another/btn_modosu.png"));
    for (NodeCommonSlider* slider : page->sliders) EXPECT_FLOAT_EQ(slider->value, 0.8f);
    press(button(page->contentLayer, "image/another/btn_cancel.png"));
    // Both presses sound at 0.6: neither the dragged 0.2 nor the reset value of 0.8 has been
    // stored.
    EXPECT_EQ(played(), (std::vector<Played>{{"se_btn_negative", 0.6f}, {"se_btn_negative", 0.6f}}));
    stepSeconds(0.3);
    EXPECT_FLOAT_EQ(AppData::getFloat("userVolumeSe"), 0.6f);
    EXPECT_FLOAT_EQ(du()->userVolumeBgm, 0.3f);
    EXPECT_FALSE(stored("isLocalNotificationDisable"));

    // OK sounds at the new effect volume.
    page = openSystem();
    drag(page, page->sliders[1], -240);
    press(button(page->contentLayer, "image/another/btn_ok.png"));
    // OK has to store the volumes before it plays its sound; in the other order this would be 0.6.
    EXPECT_EQ(played(), (std::vector<Played>{{"se_btn_positive", 0.2f}}));
    EXPECT_FLOAT_EQ(du()->userVolumeSe, 0.2f);
}

TEST_F(SettingsPageTest, NotificationSwitchPicturesAndTheBackgroundHandler) {
    NodeGameMenuSystemSettings* page = openSystem();
    ASSERT_NE(page, nullptr);
    struct Case {
        int pressed;  // 0 ON, 1 OFF
        const char* on;
        const char* off;
    } cases[] = {{1, "image/another/btn_on_off.png", "image/another/btn_off_on.png"},
                 {1, "image/another/btn_on_off.png", "image/another/btn_off_on.png"},
                 {0, "image/another/btn_on_on.png", "image/another/btn_off_off.png"},
                 {1, "image/another/btn_on_off.png", "image/another/btn_off_on.png"}};
    // The key is absent on a fresh install, and the page shows that as ON, since the stored flag
    // is the one that disables.
    EXPECT_EQ(pictureOf(page->notifyButtons[0]), "image/another/btn_on_on.png");
    EXPECT_EQ(pictureOf(page->notifyButtons[1]), "image/another/btn_off_off.png");
    for (const Case& c : cases) {
        press(page->notifyButtons[c.pressed]);
        EXPECT_EQ(pictureOf(page->notifyButtons[0]), c.on);
        EXPECT_EQ(pictureOf(page->notifyButtons[1]), c.off);
    }
    EXPECT_EQ(played().size(), 4u);
    press(button(page->contentLayer, "image/another/btn_ok.png"));
    EXPECT_TRUE(AppData::getBool("isLocalNotificationDisable"));
    stepSeconds(0.3);

    du()->userStamina = 1;  // a stamina notice would be due
    // Forgets the native calls made so far, so that only those of the background handler are
    // compared.
    engine::ActivityBridge::reset();
    AppDelegate delegate;
    delegate.applicationDidEnterBackground();
    // The handler still cancels what was scheduled before, but with the switch off it must not
    // schedule the stamina notice. An exact list of one command checks both.
    EXPECT_EQ(nativeCommands(), std::vector<std::string>{"cancelLocalNotification"});
}

}  // namespace
