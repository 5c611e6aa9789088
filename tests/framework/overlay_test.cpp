// The scene base layer's overlays: loading and download overlays, the network-error alert with its
// retry, the modal rule, headers, home button, touch particles and the touch blocking.
#include <gtest/gtest.h>

#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/Director.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/NodePath.h"
#include "platform/Particle.h"
#include "platform/audio/AudioEngine.h"
#include "support/FrameFixture.h"

namespace {

using testsupport::findByTagPath;

int countTag(engine::Node* parent, int tag) {
    int n = 0;
    for (engine::Node* c : parent->getChildren())
        if (c->getTag() == tag) ++n;
    return n;
}

// Every label text under a node, depth first.
void collectTexts(engine::Node* node, std::vector<std::string>& out) {
    if (auto* label = dynamic_cast<engine::Label*>(node)) out.push_back(label->getString());
    for (engine::Node* c : node->getChildren()) collectTexts(c, out);
}
std::vector<std::string> textsUnder(engine::Node* node) {
    std::vector<std::string> out;
    if (node) collectTexts(node, out);
    return out;
}

class RetryTarget : public engine::Ref {
public:
    static RetryTarget* create() { return static_cast<RetryTarget*>((new RetryTarget())->autorelease()); }
    ~RetryTarget() override { ++destroyed; }
    void retry() { ++retries; }
    static inline int retries = 0;
    static inline int destroyed = 0;
};

class OverlayTest : public testsupport::FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        layer = runRecordingScene();
    }
    testsupport::RecordingBase* layer = nullptr;
};

TEST_F(OverlayTest, LoadingOverlaysStackAndDownloadDefersToLoading) {
    layer->showLoading();
    layer->showLoading();
    EXPECT_EQ(countTag(layer, OverlayTag::kLoading), 2);
    layer->showDownloading(true);  // the loading overlay is up: nothing at all
    EXPECT_EQ(countTag(layer, OverlayTag::kLoading), 2);
    EXPECT_TRUE(playedPaths().empty());
    layer->closeLoading();
    EXPECT_EQ(countTag(layer, OverlayTag::kLoading), 1);
    layer->closeLoading();
    EXPECT_EQ(countTag(layer, OverlayTag::kLoading), 0);
    EXPECT_EQ(layer->progressLabel, nullptr);
    layer->closeLoading();  // nothing left to close
    EXPECT_FALSE(layer->isPopupOpen);  // loading overlays leave the modal flag alone
}

TEST_F(OverlayTest, DelayedLoadingModesShowLater) {
    for (auto [mode, frames] : {std::pair{2, 30}, std::pair{3, 60}}) {
        layer->showLoading(mode);
        engine::Node* overlay = layer->getChildByTag(OverlayTag::kLoading);
        ASSERT_NE(overlay, nullptr);
        EXPECT_FALSE(overlay->isVisible());
        step(frames - 1);
        EXPECT_FALSE(overlay->isVisible());
        step(1);
        EXPECT_TRUE(overlay->isVisible());
        EXPECT_EQ(textsUnder(overlay), std::vector<std::string>{"Loading..."});
        layer->closeLoading();
    }
}

TEST_F(OverlayTest, DownloadProgressTexts) {
    DataUser* user = DataUser::getInstance();
    layer->showDownloading(false);
    ASSERT_NE(layer->progressLabel, nullptr);
    EXPECT_EQ(layer->progressLabel->getString(), "ダウンロード準備中");
    step(1);  // the 1/60 s poll has run
    EXPECT_EQ(layer->progressLabel->getString(), "ダウンロード中 0％");

    struct {
        int percent, count, stepNo;
        const char* text;
        float meter;
    } cases[] = {
        {37, 1, 0, "ダウンロード中 37％", 118.4f},
        {37, 13, 4, "ダウンロード中 37％ (4/13)", 118.4f},
        {100, 0, 0, "データ準備中...", 320},
        {100, 3, 2, "データ準備中... (2/3)", 320},
        {150, 2, 1, "データ準備中... (1/2)", 320},
        {-5, 1, 0, "ダウンロード中 0％", 0},
    };
    layer->unschedule(&Base::updateLoadingProgress);
    for (auto c : cases) {
        user->resourceDownloadCount = c.count;
        layer->downloadStep = c.stepNo;
        layer->showDownloadProgress(c.percent);
        EXPECT_EQ(layer->progressLabel->getString(), c.text);
        engine::Node* meter = findByTagPath(layer, {OverlayTag::kLoading, OverlayTag::kDownloadMeter});
        ASSERT_NE(meter, nullptr);
        EXPECT_NEAR(meter->getContentSize().width, c.meter, 1e-3);
    }
}

TEST_F(OverlayTest, CharacterPagesSpeakAtStartAndAtAnUnsilencedEnd) {
    DataUser::getInstance()->isTutorialEnd = false;
    DataUser::getInstance()->tutorialStep = 1;
    const std::string start = "tutorial/sound/system_voice//download/download_girl1_start.mp3";
    const std::string fin = "tutorial/sound/system_voice//download/download_girl1_fin.mp3";

    layer->showDownloading(true);
    EXPECT_NE(findByTagPath(layer, {OverlayTag::kLoading, OverlayTag::kCharaIntroduce}), nullptr);
    EXPECT_EQ(playedPaths(), std::vector<std::string>{start});
    layer->closeLoading(true);  // silent: a failed download
    EXPECT_EQ(playedPaths(), std::vector<std::string>{start});

    layer->showDownloading(true);
    layer->closeLoading();
    EXPECT_EQ(playedPaths(), (std::vector<std::string>{start, start, fin}));

    layer->showDownloading(false);  // no pages, no voices
    layer->closeLoading();
    EXPECT_EQ(playedPaths().size(), 3u);
    EXPECT_FALSE(layer->isScheduled(&Base::updateLoadingProgress));
}

TEST_F(OverlayTest, AlertShowsTheServerTextAndRetriesOnItsTarget) {
    writePicture("image/system/btn_ok.png", 120, 60);
    RetryTarget::retries = RetryTarget::destroyed = 0;
    RetryTarget* target = RetryTarget::create();
    layer->showAlertPopup(target, engine::toCallFunc(&RetryTarget::retry), AlertCode::kNetworkErrorWithText, "91101");
    step(3);  // the target's own reference has long gone: the alert keeps it
    EXPECT_TRUE(layer->isPopupOpen);
    engine::Node* alert = layer->getChildByTag(OverlayTag::kAlert);
    ASSERT_NE(alert, nullptr);
    auto texts = textsUnder(alert);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "通信エラー"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "電波の良いところで、\n再試行して下さい。\n(91101)"), texts.end());

    // Another modal pop-up is refused while the alert is up.
    layer->showPopup({{"type", 0}, {"title", "t"}, {"message", "m"}, {"positiveSelector", "p"}});
    EXPECT_EQ(layer->getChildByTag(OverlayTag::kPopup), nullptr);

    step(6);  // pop-in done
    EXPECT_EQ(RetryTarget::destroyed, 0);
    tap(568, 130);
    EXPECT_EQ(RetryTarget::retries, 1);
    EXPECT_EQ(RetryTarget::destroyed, 1);  // let go once the alert is done
    EXPECT_EQ(layer->getChildByTag(OverlayTag::kAlert), nullptr);
    EXPECT_FALSE(layer->isPopupOpen);
    EXPECT_EQ(playedPaths(), std::vector<std::string>{"sound/se/se_btn_positive.mp3"});
    step(2);
    EXPECT_EQ(layer->getChildByTag(OverlayTag::kAlert), nullptr);
}

// The alert's second button leaves the failing screen without retrying: to the title while the
// home has not been reached since the title opened, to the home afterwards.
TEST_F(OverlayTest, AlertOffersTheWayHomeBesideTheRetry) {
    writePicture("image/system/btn_ok.png", 120, 60);
    writePicture("image/system/btn_home.png", 120, 60);
    RetryTarget::retries = RetryTarget::destroyed = 0;
    // The title and the home run checks of their own on entering (with their own loading overlay);
    // here only the alert's way out counts.
    for (const char* name : {"TitleScene", "Top"})
        SceneRegistry::setStandIn(name);
    struct Case {
        const char* before;  // the scenes opened before the alert (by scene id)
        std::vector<int> opened;
        const char* expected;
    } cases[] = {
        {"nothing yet", {}, "TitleScene"},
        {"the title", {1}, "TitleScene"},
        {"the home", {1, 0}, "Top"},
        {"the home, then a menu", {1, 0, 230}, "Top"},
        {"the home, then the title again", {1, 0, 1}, "TitleScene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        Manager::resetSceneAndSoundStateForTesting();
        for (int id : c.opened) {
            Manager::gotoScene(id);
            step(1);
        }
        Base* running = SceneRegistry::runningMainLayer();
        if (c.opened.empty()) running = layer;
        ASSERT_NE(running, nullptr);
        running->showLoading();  // a later request's overlay, under the alert
        running->showAlertPopup(RetryTarget::create(), engine::toCallFunc(&RetryTarget::retry), AlertCode::kNetworkError);
        step(6);  // pop-in done
        EXPECT_EQ(Base::wayHomeSceneId(), std::string(c.expected) == "Top" ? 0 : 1);
        tap(568 - 230, 130);
        EXPECT_EQ(running->getChildByTag(OverlayTag::kAlert), nullptr);
        EXPECT_EQ(running->getChildByTag(OverlayTag::kLoading), nullptr);
        EXPECT_FALSE(running->isPopupOpen);
        step(1);
        EXPECT_EQ(SceneRegistry::runningMainLayer()->getName(), c.expected);
        EXPECT_EQ(RetryTarget::retries, 0);
    }
    EXPECT_EQ(RetryTarget::destroyed, 5) << "the alert lets its target go";

    // A screen with its own way back shows the retry alone.
    Base* running = SceneRegistry::runningMainLayer();
    running->showAlertPopup(nullptr, nullptr, AlertCode::kNetworkErrorWithText, "x", false);
    step(6);
    tap(568 - 230, 130);
    EXPECT_NE(running->getChildByTag(OverlayTag::kAlert), nullptr);
    tap(568, 130);
    EXPECT_EQ(running->getChildByTag(OverlayTag::kAlert), nullptr);
}

// A save-failure notice whose button tries again has the way home beside it, so a disk that stays
// full never holds the player there; the home button drops the kept retry. A notice that only
// closes keeps its one button.
TEST_F(OverlayTest, SaveFailureNoticeThatTriesAgainOffersTheWayHome) {
    writePicture("image/system/btn_ok.png", 120, 60);
    writePicture("image/system/btn_home.png", 120, 60);
    for (const char* name : {"TitleScene", "Top"})
        SceneRegistry::setStandIn(name);
    Manager::resetSceneAndSoundStateForTesting();
    for (int id : {1, 0, 230}) {  // the title, the home, then a menu
        Manager::gotoScene(id);
        step(1);
    }
    Base* running = SceneRegistry::runningMainLayer();
    ASSERT_NE(running, nullptr);
    const std::string menu = running->getName();
    ASSERT_NE(menu, "Top");
    int storedAgain = 0;
    running->showSaveFailedPopupWithRetry([&storedAgain] { ++storedAgain; });
    step(8);
    engine::Node* popup = running->getChildByTag(OverlayTag::kPopup);
    ASSERT_NE(popup, nullptr);
    EXPECT_NE(engine::findNodeByPath(popup, "negative"), nullptr);
    // The retry, which fails again: the notice once more, with its way home.
    tap(568 + 120, 130);
    EXPECT_EQ(storedAgain, 1);
    running->showSaveFailedPopupWithRetry([&storedAgain] { ++storedAgain; });
    step(8);
    tap(568 - 120, 130);
    EXPECT_EQ(storedAgain, 1);
    EXPECT_FALSE(running->isPopupOpen);
    step(1);
    EXPECT_EQ(SceneRegistry::runningMainLayer()->getName(), "Top") << "from " << menu;

    Base* home = SceneRegistry::runningMainLayer();
    home->showSaveFailedPopup();
    step(8);
    ASSERT_NE(home->getChildByTag(OverlayTag::kPopup), nullptr);
    EXPECT_EQ(home->popupDescription["type"].asInt(), 0);
    EXPECT_EQ(engine::findNodeByPath(home->getChildByTag(OverlayTag::kPopup), "negative"), nullptr);
}

// Save-failure notices that meet an open pop-up wait behind it, with their kept calls, and show
// in turn once none is open, however it was closed (its button, or its screen's own code): none
// is dropped, so no chain waits on a reply whose notice never showed.
TEST_F(OverlayTest, SaveFailureNoticesThatMeetAnOpenPopupWaitBehindIt) {
    writePicture("image/system/btn_ok.png", 120, 60);
    const bool byButton[] = {true, false};
    for (const bool closedByButton : byButton) {
        SCOPED_TRACE(closedByButton ? "closed by its button" : "closed by its screen");
        layer->events.clear();
        layer->showPopup({{"type", 0}, {"title", "t"}, {"message", "m"}, {"positiveSelector", "onFirst"}});
        int storedAgain = 0;
        layer->showSaveFailedPopupWithRetry([&storedAgain] { ++storedAgain; });
        layer->showSaveFailedPopup("onPlainAgain");
        step(8);
        EXPECT_EQ(layer->popupDescription["positiveSelector"].asString(), "onFirst") << "the first one stays";
        if (closedByButton) {
            ASSERT_TRUE(testsupport::tapPath(layer->getChildByTag(OverlayTag::kPopup), "positive"));
        } else {
            layer->closePopup();
        }
        step(8);
        ASSERT_TRUE(layer->isPopupOpen);
        EXPECT_EQ(layer->popupDescription["positiveSelector"].asString(), Base::kStoreReplyAgain);
        ASSERT_TRUE(testsupport::tapPath(layer->getChildByTag(OverlayTag::kPopup), "positive"));
        EXPECT_EQ(storedAgain, 1) << "the reply's store runs again";
        step(8);
        ASSERT_TRUE(layer->isPopupOpen);
        EXPECT_EQ(layer->popupDescription["positiveSelector"].asString(), "onPlainAgain");
        ASSERT_TRUE(testsupport::tapPath(layer->getChildByTag(OverlayTag::kPopup), "positive"));
        step(8);
        EXPECT_FALSE(layer->isPopupOpen);
        EXPECT_EQ(storedAgain, 1);
        std::vector<std::string> expected = {"onPlainAgain"};
        if (closedByButton) expected.insert(expected.begin(), "onFirst");
        EXPECT_EQ(layer->events, expected);
    }
}

TEST_F(OverlayTest, AlertTextsAndTheModalRule) {
    layer->showAlertPopup(nullptr, nullptr, AlertCode::kNetworkError);
    auto texts = textsUnder(layer->getChildByTag(OverlayTag::kAlert));
    EXPECT_NE(std::find(texts.begin(), texts.end(), "電波の良いところで、\n再試行して下さい。"), texts.end());
    layer->showAlertPopup(nullptr, nullptr, AlertCode::kNetworkError);
    EXPECT_EQ(countTag(layer, OverlayTag::kAlert), 1);
    layer->closeAlertPopup();
    EXPECT_FALSE(layer->isPopupOpen);
    layer->closeAlertPopup();  // closing twice is harmless

    layer->isPopupOpen = true;  // some other modal pop-up is open
    layer->showAlertPopup(nullptr, nullptr, AlertCode::kNetworkError);
    layer->showPopup({{"type", 0}, {"title", "t"}, {"message", "m"}, {"positiveSelector", "p"}});
    EXPECT_EQ(layer->getChildByTag(OverlayTag::kAlert), nullptr);
    EXPECT_EQ(layer->getChildByTag(OverlayTag::kPopup), nullptr);
    // The loading overlay ignores the flag.
    layer->showLoading();
    EXPECT_NE(layer->getChildByTag(OverlayTag::kLoading), nullptr);
}

TEST_F(OverlayTest, HeadersShareOneTag) {
    layer->showCommonHeader2();
    layer->showCommonHeader();
    EXPECT_EQ(countTag(layer, OverlayTag::kHeader), 1);
    engine::Node* header = layer->getChildByTag(OverlayTag::kHeader);
    EXPECT_EQ(header->getName(), "NodeCommonHeader2");
    EXPECT_EQ(header->getPosition(), engine::Vec2(0, 640 - 91 + 16));
    EXPECT_EQ(header->getLocalZOrder(), 6);
    layer->setCommonHeaderVisible(false);
    EXPECT_FALSE(header->isVisible());
}

TEST_F(OverlayTest, HomeButtonSendsItsEventThenSwitchesHome) {
    writePicture("image/system/btn_home.png", 80, 60);
    layer->showHomeBtn();
    layer->showHomeBtn();
    EXPECT_EQ(countTag(layer, OverlayTag::kHomeButton), 1);
    std::vector<size_t> soundsAtEvent;
    layer->onEvent = [&](const std::string&) { soundsAtEvent.push_back(playedPaths().size()); };
    tap(1136 - 100, 640 - 44);
    EXPECT_EQ(layer->events, std::vector<std::string>{"onHomeBtn"});
    EXPECT_EQ(soundsAtEvent, std::vector<size_t>{0});  // the sound comes after the event
    EXPECT_EQ(playedPaths().front(), "sound/se/se_btn_positive.mp3");
    step(1);
    EXPECT_EQ(SceneRegistry::runningMainLayer()->getName(), "Top");
}

TEST_F(OverlayTest, TouchesLeaveParticlesUntilTheEffectIsSwitchedOff) {
    auto particles = [&] {
        std::vector<engine::ParticleSystem*> out;
        for (engine::Node* c : layer->getChildren())
            if (auto* p = dynamic_cast<engine::ParticleSystem*>(c)) out.push_back(p);
        return out;
    };
    testsupport::touchBegin(100, 100);
    testsupport::touchMove(120, 100);
    auto shown = particles();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->getEmissionRate(), 20);
    EXPECT_EQ(shown[1]->getEmissionRate(), 4);
    EXPECT_EQ(shown[0]->getPosition(), engine::Vec2(100, 100));
    EXPECT_FLOAT_EQ(shown[0]->getScale(), 0.3f);
    testsupport::touchEnd(120, 100);
    step(2);
    EXPECT_TRUE(particles().empty());  // they remove themselves when finished

    layer->setTouchEffectDisable();
    EXPECT_EQ(layer->getChildByTag(OverlayTag::kTouchEffect), nullptr);
    tap(100, 100);
    EXPECT_TRUE(particles().empty());
}

TEST_F(OverlayTest, DimmedLayerBlocksWhatLiesBelow) {
    writePicture("image/test/button.png", 200, 100);
    int taps = 0;
    auto* item = engine::MenuItemImage::create("image/test/button.png", "image/test/button.png",
                                               [&](engine::Ref*) { ++taps; });
    auto* menu = engine::Menu::create(item, nullptr);
    menu->setPosition(300, 300);
    layer->addChild(menu, 10);
    tap(300, 300);
    EXPECT_EQ(taps, 1);
    layer->showLoading();
    tap(300, 300);
    EXPECT_EQ(taps, 1);
    layer->closeLoading();
    tap(300, 300);
    EXPECT_EQ(taps, 2);
}

}  // namespace
