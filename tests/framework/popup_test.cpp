// The data-driven pop-up: one at a time, the buttons of the types with what they send and play,
// the check box, the two-colour message, the texts a type shows, the types without content, and a
// scene replaced from inside a pop-up button's event.
#include <algorithm>

#include <gtest/gtest.h>

#include "app/AppData.h"
#include "app/AppPlatform.h"
#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "framework/PopupTypes.h"
#include "platform/Director.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/audio/AudioEngine.h"
#include "support/FrameFixture.h"

namespace {

// Middle of the pop-up on the x axis. Taps are given as offsets from it, so an offset of -120
// lands on x 448 and the check box at -172 on x 396.
constexpr float kCentre = 568;
const std::string kPositive = "sound/se/se_btn_positive.mp3";
const std::string kNegative = "sound/se/se_btn_negative.mp3";

// Walks the tree depth first and adds a label before the labels below it. The order matters to the
// callers: one test compares the whole list of texts, another takes the first of two equal
// messages as the grey one. The node must not be null.
void collectLabels(engine::Node* node, std::vector<engine::Label*>& out) {
    if (auto* label = dynamic_cast<engine::Label*>(node)) out.push_back(label);
    for (engine::Node* c : node->getChildren()) collectLabels(c, out);
}

// Fixture for the pop-ups of one running recording layer. A test opens a description, taps at a
// position on the screen, then reads the events the layer recorded, the played sounds and the
// nodes left under the pop-up's tag.
class PopupTest : public testsupport::FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        DataUser::getInstance()->isTutorialEnd = true;
        // The button pictures come from the layouts themselves, so a button added to a layout gets
        // its file here as well. Types without a layout and buttons without a picture are passed
        // over.
        for (int type = 0; type <= Base::kSaveFailedWithWayHome; ++type)
            if (const PopupTypeLayout* layout = popupTypeLayout(type))
                for (const auto& b : layout->buttons)
                    if (b.picture) writePicture(b.picture, 80, 40);
        // The two pictures differ in width, 40 against 44, which is how the check box test tells
        // which of them is showing.
        writePicture("image/live/btn_checkbox_off.png", 40, 40);
        writePicture("image/live/btn_checkbox_on.png", 44, 44);
        layer = runRecordingScene();
    }
    // One record serves the types alike: it holds the keys of all of them, and a type shows just
    // those it uses. The selectors are single, different letters, so a recorded event names the
    // button that sent it.
    static Record description(int type) {
        return {{"type", type},
                {"title", "タイトル"},
                {"message", "メッセージ"},
                {"notice", "注意"},
                {"count", 3},
                {"positiveSelector", "P"},
                {"negativeSelector", "N"},
                {"positiveTicketSelector", "T"},
                {"positiveCandySelector", "C"},
                {"positiveCoinSelector", "O"},
                {"positiveRewardSelector", "R"},
                {"useCandy", 30},
                {"useCoin", 500},
                {"misstionTitle", "ライブを"},
                {"clearDetail", 10},
                {"missionSuffix", "回クリア"},
                {"rewardId", 1},
                {"rewardNum", 12000},
                {"id", 3},
                {"girlid", 2},
                {"charainfo", "キャラ"},
                {"charaid", 4},
                {"bg", "image/live/popup_auto_confirm.png"},
                {"check_off", "image/live/btn_checkbox_off.png"},
                {"check_on", "image/live/btn_checkbox_on.png"},
                {"key", "AUTOPLAY_SWITCH_CONFIRM"}};
    }
    // A pop-up that is already up makes showPopup refuse the new one, so a test that opens several
    // has to close the last one first, by a tap or by closePopup.
    void open(const Record& d) {
        layer->showPopup(d);
        step(6);  // the pop-in has ended
    }
    std::vector<engine::Label*> popupLabels() {
        std::vector<engine::Label*> out;
        if (engine::Node* popup = layer->getChildByTag(OverlayTag::kPopup)) collectLabels(popup, out);
        return out;
    }
    std::vector<std::string> popupTexts() {
        std::vector<std::string> out;
        for (auto* l : popupLabels()) out.push_back(l->getString());
        return out;
    }
    // Buttons (menus with tag 200) of the open pop-up.
    int buttonCount() {
        engine::Node* popup = layer->getChildByTag(OverlayTag::kPopup);
        // front() on an empty list is undefined, so a pop-up without children answers 0, the same
        // as no pop-up at all. A test that must tell the two apart looks up the pop-up's tag
        // itself.
        if (!popup || popup->getChildren().empty()) return 0;
        engine::Node* content = popup->getChildren().front();
        return static_cast<int>(std::count_if(content->getChildren().begin(), content->getChildren().end(),
                                              [](engine::Node* n) { return n->getTag() == OverlayTag::kPopupButtonMenu; }));
    }
    // Belongs to the running scene. When a test lets that scene be replaced, the pointer has to be
    // set again before its next use, as the title case below does.
    testsupport::RecordingBase* layer = nullptr;
};

// The second request comes with no frame in between, so the refusal cannot depend on the first
// pop-up having finished its pop-in. The stored description must stay that of type 0 too, since
// the buttons read their selectors from a description; one button instead of the two of type 3
// shows the same.
TEST_F(PopupTest, OnlyTheFirstOfTwoPopupsShows) {
    Record first = description(0);
    Record second = description(3);
    second["title"] = "second";
    layer->showPopup(first);
    layer->showPopup(second);
    EXPECT_TRUE(layer->isPopupOpen);
    EXPECT_EQ(layer->popupDescription["type"].asInt(), 0);
    int popups = 0;
    for (engine::Node* c : layer->getChildren()) popups += c->getTag() == OverlayTag::kPopup;
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(buttonCount(), 1);
}

TEST_F(PopupTest, ButtonsSendTheirSelectorsWithTheirSounds) {
    // What a button does in place of sending an event. The rows with a null event are the ones
    // that name something other than None.
    enum After { None, Title, Store, Terms };
    // dx counts from kCentre, so {6, 200, 130} taps at x 768. A null sound means that no file
    // under sound/se/ may be played, even though the button sends its event.
    struct Case {
        int type;
        float dx, y;
        const char* event;  // null: no event
        const std::string* sound;
        After after;
    } cases[] = {
        {0, 0, 130, "P", &kPositive, None},
        {3, -120, 130, "N", &kNegative, None},
        {3, 120, 130, "P", &kPositive, None},
        {6, -240, 130, "N", &kNegative, None},
        {6, -30, 130, "P", &kPositive, None},
        {6, 200, 130, "T", &kPositive, None},
        {12, -120, 130, "N", nullptr, None},
        {12, 120, 130, "P", nullptr, None},
        {18, -230, 130, "N", nullptr, None},
        {18, 0, 130, "P", nullptr, None},
        {18, 230, 130, "R", nullptr, None},
        {19, 0, 130, "P", nullptr, None},
        {27, 0, 130, "P", &kPositive, None},
        {28, 0, 150, "P", &kPositive, None},
        {34, 0, 116, "P", &kPositive, None},
        {35, -150, 86, "N", &kNegative, None},
        {35, 150, 86, "P", &kPositive, None},
        {45, 0, 94, "N", &kNegative, None},
        {45, -124, 180, "C", &kPositive, None},
        {45, 124, 180, "O", &kPositive, None},
        {Base::kSaveFailedWithWayHome, -120, 130, "N", &kNegative, None},
        {Base::kSaveFailedWithWayHome, 120, 130, "P", &kPositive, None},
        {33, -120, 172, "N", &kNegative, None},
        {33, 120, 172, "P", &kPositive, None},
        {33, 0, 94, nullptr, &kPositive, Terms},
        {29, 0, 130, nullptr, &kPositive, Title},
        {30, 0, 130, nullptr, &kPositive, Store},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " button at " << c.dx);
        // Events and both logs grow from row to row, and the comparisons below are against
        // complete lists, so they are emptied before the pop-up opens.
        layer->events.clear();
        engine::AudioEngine::log().clear();
        app::Application::log().clear();
        open(description(c.type));
        tap(kCentre + c.dx, c.y);
        EXPECT_FALSE(layer->isPopupOpen);
        EXPECT_EQ(layer->getChildByTag(OverlayTag::kPopup), nullptr);
        EXPECT_EQ(layer->events, c.event ? std::vector<std::string>{c.event} : std::vector<std::string>{});
        std::vector<std::string> effects;
        // Audio from other folders is left out, so that the comparison covers sound effects alone.
        for (const auto& path : playedPaths())
            if (path.rfind("sound/se/", 0) == 0) effects.push_back(path);
        EXPECT_EQ(effects, c.sound ? std::vector<std::string>{*c.sound} : std::vector<std::string>{});
        if (c.after == Terms) {
            EXPECT_NE(layer->getChildByTag(OverlayTag::kAgreement), nullptr);
            // The agreement is an overlay of its own that stays after the pop-up has closed; it is
            // taken down so that the following rows start on a bare layer.
            layer->closeAgreementPopup();
        }
        if (c.after == Store) {
            auto urls = app::Application::log().named("openURL");
            ASSERT_EQ(urls.size(), 1u);
            EXPECT_EQ(urls[0].args[0].asString(), Manager::getEnvStaticUrl("/store.html"));
        }
        if (c.after == Title) {
            // The scene switch happens at the next frame, so the running layer is asked for after
            // one step. The checks that read the old layer come before it, and the remaining rows
            // need a fresh recording scene.
            step(1);
            EXPECT_EQ(SceneRegistry::runningMainLayer()->getName(), "TitleScene");
            layer = runRecordingScene();
        }
    }
}

// Follows the tick through 0, 1, 0, 1. Ticking plays the positive sound and unticking the negative
// one, and neither closes the pop-up. Yes with the tick set turns the stored setting, named by the
// description's key, from 1 to 0 and puts the tick state back to 0.
TEST_F(PopupTest, CheckBoxTickedUntickedTickedThenYesClearsTheSetting) {
    AppData::setInt("AUTOPLAY_SWITCH_CONFIRM", 1);
    layer->popupCheckState = 1;  // whatever the last pop-up left
    open(description(4));
    EXPECT_EQ(layer->popupCheckState, 0);
    EXPECT_EQ(buttonCount(), 3);
    const float checkX = kCentre - 172, checkY = 234;
    // Finds the check box by its exact position, (396, 234), and reads the width of its normal
    // picture. The search runs anew at each call, so it sees the item as it is after a tap. The
    // answer -1 matches neither picture and makes the comparison fail.
    auto checkPicture = [&] {
        engine::Node* popup = layer->getChildByTag(OverlayTag::kPopup);
        for (engine::Node* menu : popup->getChildren().front()->getChildren())
            if (menu->getPosition() == engine::Vec2(checkX, checkY))
                return dynamic_cast<engine::MenuItemSprite*>(menu->getChildren().front())->getNormalImage()->getContentSize().width;
        return -1.0f;
    };
    EXPECT_EQ(checkPicture(), 40);
    tap(checkX, checkY);
    EXPECT_EQ(layer->popupCheckState, 1);
    EXPECT_EQ(checkPicture(), 44);
    tap(checkX, checkY);
    EXPECT_EQ(layer->popupCheckState, 0);
    EXPECT_EQ(checkPicture(), 40);
    tap(checkX, checkY);
    EXPECT_EQ(layer->popupCheckState, 1);
    EXPECT_TRUE(layer->isPopupOpen);
    EXPECT_TRUE(layer->events.empty());  // the check box sends nothing
    EXPECT_EQ(playedPaths(), (std::vector<std::string>{kPositive, kNegative, kPositive}));

    tap(kCentre + 120, 130);
    EXPECT_EQ(AppData::getInt("AUTOPLAY_SWITCH_CONFIRM"), 0);
    EXPECT_EQ(layer->popupCheckState, 0);
    EXPECT_EQ(layer->events, std::vector<std::string>{"P"});
}

// No leaves both the setting and the tick state at 1, where yes would clear them. The second
// opening starts unticked again, because opening resets the state, so its yes has nothing to
// store.
TEST_F(PopupTest, CheckBoxTickedThenNoStoresNothing) {
    AppData::setInt("AUTOPLAY_SWITCH_CONFIRM", 1);
    open(description(4));
    tap(kCentre - 172, 234);
    tap(kCentre - 120, 130);
    EXPECT_EQ(AppData::getInt("AUTOPLAY_SWITCH_CONFIRM"), 1);
    EXPECT_EQ(layer->popupCheckState, 1);
    EXPECT_EQ(layer->events, std::vector<std::string>{"N"});
    // Unticked yes stores nothing either.
    open(description(4));
    tap(kCentre + 120, 130);
    EXPECT_EQ(AppData::getInt("AUTOPLAY_SWITCH_CONFIRM"), 1);
}

// The message is two labels with the same text, grey first and pink second, and a letter shows in
// just one of them. The pink places are fixed indexes counted from 0, not searched for in the
// text: in this message 18 to 25 are 個使ってライブを, and 33 is the line break, which has no letter
// sprite.
TEST_F(PopupTest, TwoColourMessageHighlightsItsLetters) {
    Record d = description(17);
    d["message"] = "ライフが0になりました。ダイヤを10個使ってライブを再開しますか？\n(残り時間)";
    open(d);
    std::vector<engine::Label*> messages;
    for (auto* l : popupLabels())
        if (l->getString() == d["message"].asString()) messages.push_back(l);
    ASSERT_EQ(messages.size(), 2u);
    engine::Label* grey = messages[0];
    engine::Label* pink = messages[1];
    EXPECT_EQ(grey->getTextColor(), Manager::hexToColor("333333", 255));
    EXPECT_EQ(pink->getTextColor(), Manager::hexToColor("ff338d", 255));
    for (int i = 0; i < grey->getStringLength(); ++i) {
        engine::Sprite* g = grey->getLetter(i);
        engine::Sprite* p = pink->getLetter(i);
        if (!g) continue;  // the line break
        bool pinkLetter = (i >= 18 && i <= 25) || (i >= 30 && i <= 34);
        EXPECT_EQ(g->isVisible(), !pinkLetter) << i;
        EXPECT_EQ(p->isVisible(), pinkLetter) << i;
        // The hidden one of the two letters must also have a texture area of zero width, besides
        // being invisible.
        EXPECT_EQ((pinkLetter ? g : p)->getTextureRect().size.width, 0) << i;
    }

    layer->closePopup();
    // Three letters have the indexes 0 to 2, all below the first pink place at 18, so the pink
    // label must show none of them and the pop-up must cope with a text shorter than its ranges.
    d["message"] = "短い文";
    open(d);
    int pinkVisible = 0;
    for (auto* l : popupLabels())
        if (l->getTextColor() == Manager::hexToColor("ff338d", 255) && l->getString() == "短い文")
            for (int i = 0; i < l->getStringLength(); ++i) pinkVisible += l->getLetter(i)->isVisible();
    EXPECT_EQ(pinkVisible, 0);
}

TEST_F(PopupTest, TextsOfTheTypes) {
    DataUser* user = DataUser::getInstance();
    // The balances all differ, so a text shows which one a type reads. Types 5, 6 and 45 show paid
    // and free diamonds together, 12 + 30 = 42, while type 8 shows the 12 alone.
    user->userCandy = 12;
    user->userFreeCandy = 30;
    user->userTicket = 2;
    user->userFriendPoint = 640;
    user->userCoin = 9000;
    struct Case {
        int type;
        std::vector<std::string> texts;
    } cases[] = {
        {0, {"タイトル", "メッセージ"}},
        {1, {"タイトル", "メッセージ", "注意"}},
        {5, {"タイトル", "メッセージ", "42個"}},
        {6, {"タイトル", "メッセージ", "注意", "42個", "2枚"}},
        {8, {"タイトル", "メッセージ", "12個"}},  // paid diamonds only
        {9, {"タイトル", "メッセージ", "640"}},
        {11, {"タイトル", "3", "メッセージ"}},
        {21, {"ライブを", "10", "回クリア", "12,000"}},
        {22, {"12,000"}},
        {28, {"メッセージ"}},
        {33, {}},
        {44, {"アイテムの付与に失敗しました"}},
        {45, {"タイトル", "メッセージ", "注意", "所持ダイヤ：42", "所持コイン：9000", "x 30", "x 500"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        open(description(c.type));
        // Compares the complete list in tree order, so an extra label or a changed order fails
        // too. Type 44 shows a fixed text instead of the description's, and type 33 has no labels
        // at all.
        EXPECT_EQ(popupTexts(), c.texts);
        layer->closePopup();
    }
}

TEST_F(PopupTest, IdolPictureIsOptionalAndTheTutorialHasOnlyYes) {
    open(description(39));  // no picture file: shown without it
    EXPECT_EQ(buttonCount(), 2);
    layer->closePopup();

    // With the tutorial unfinished the same type loses its no button, and yes moves to the middle,
    // which is why the tap has no offset. The flag sits in the shared user object; SetUp sets it
    // to true again for the next test.
    DataUser::getInstance()->isTutorialEnd = false;
    open(description(39));
    EXPECT_EQ(buttonCount(), 1);
    tap(kCentre, 130);
    EXPECT_EQ(layer->events, std::vector<std::string>{"P"});
}

TEST_F(PopupTest, LongCharacterLineShrinksTo300) {
    Record d = description(42);
    d["charainfo"] = "とても長いキャラクターの紹介文がここに入ります";
    open(d);
    for (auto* l : popupLabels()) {
        if (l->getString() == d["charainfo"].asString()) {
            EXPECT_NEAR(l->getContentSize().width * l->getScale(), 300, 1e-3);
        }
    }
}

TEST_F(PopupTest, TypesWithoutContentOnlyBlockUntilClosed) {
    // The value -1 lies below the range of types and must behave like the types without content.
    for (int type : {25, 26, 31, 32, 37, 47, -1}) {
        SCOPED_TRACE(type);
        open({{"type", type}});
        // Sixty frames without input show that such a pop-up does not close by itself. The taps
        // after them, one where other types have a button and one in the corner, must not send
        // anything, so closePopup is what ends it.
        step(60);
        EXPECT_TRUE(layer->isPopupOpen);
        ASSERT_NE(layer->getChildByTag(OverlayTag::kPopup), nullptr);
        EXPECT_EQ(buttonCount(), 0);
        tap(kCentre, 130);
        tap(10, 10);
        EXPECT_TRUE(layer->events.empty());
        layer->closePopup();
        EXPECT_FALSE(layer->isPopupOpen);
    }
}

TEST_F(PopupTest, EmptySelectorStillCallsTheScene) {
    Record d = description(36);
    // The key is present here, and that decides whether the scene is called; the next test leaves
    // the key out.
    d["positiveSelector"] = "";
    open(d);
    tap(kCentre, 130);
    EXPECT_EQ(layer->events, std::vector<std::string>{""});
}

TEST_F(PopupTest, MissingSelectorClosesWithoutAnEvent) {
    // A description may lack the selector: the button still closes the pop-up but has no event to
    // send.
    open({{"type", 0}, {"title", "t"}, {"message", "m"}});
    tap(kCentre, 130);
    EXPECT_FALSE(layer->isPopupOpen);
    EXPECT_TRUE(layer->events.empty());
}

TEST_F(PopupTest, HandlerMayOpenTheNextPopupAtOnce) {
    // The handler runs inside the tap. The old pop-up must therefore be closed before the event
    // goes out, or type 3 would be refused, and nothing after the handler may clear the open flag
    // or the new description.
    layer->onEvent = [&](const std::string& event) {
        if (event == "P") layer->showPopup(description(3));
    };
    open(description(0));
    tap(kCentre, 130);
    EXPECT_TRUE(layer->isPopupOpen);
    EXPECT_EQ(layer->popupDescription["type"].asInt(), 3);
}

// A screen whose pop-up button replaces it, and whose own button does the same.
class LeavingScene : public testsupport::RecordingBase {
public:
    // The object goes to the autorelease pool, so it lives on only if something retains it, here
    // the scene that runLayer puts it in. The count of living screens goes up at this point and
    // down in the destructor, which lets a test see that a replaced screen was really freed.
    static LeavingScene* create() {
        auto* l = new LeavingScene();
        if (!l->init()) {
            delete l;
            return nullptr;
        }
        l->autorelease();
        ++alive;
        return l;
    }
    ~LeavingScene() override { --alive; }
    void eventFromView(const std::string& event, engine::Ref* sender) override {
        RecordingBase::eventFromView(event, sender);
        if (event == "leave") {
            engine::Director::getInstance()->replaceScene(SceneRegistry::createStandIn("Next"));
            testsupport::step(1);  // the old screen is gone before the handler returns
            // Reads and writes the screen's own members after the frame that replaced it, so
            // whoever calls this handler has to keep the screen alive until it returns.
            stillHere = getName();
        }
    }
    std::string stillHere;
    static inline int alive = 0;
};

// Covers two ways out of a screen: a pop-up button whose handler runs a frame itself, and a plain
// menu item whose handler does not. In both, the old screen must last as long as its handler and
// be freed soon after, with the count back at 0.
TEST_F(PopupTest, SceneReplacedFromInsideItsOwnButtonHandlers) {
    LeavingScene::alive = 0;
    auto* screen = runLayer(LeavingScene::create());
    screen->setName("Leaving");
    Record d = description(0);
    d["positiveSelector"] = "leave";
    screen->showPopup(d);
    step(6);
    tap(kCentre, 130);
    step(2);
    EXPECT_EQ(LeavingScene::alive, 0);
    EXPECT_EQ(SceneRegistry::runningMainLayer()->getName(), "Next");

    // The same from a plain button of the screen: the switch takes effect at the next frame, so
    // the handler may go on using its screen.
    auto* second = runLayer(LeavingScene::create());
    writePicture("image/test/go.png", 100, 60);
    auto* item = engine::MenuItemImage::create("image/test/go.png", "image/test/go.png", [second](engine::Ref*) {
        Manager::gotoScene(230);
        // This removes the menu whose item is running the callback, and the next line still reads
        // the captured pointer. The item must therefore outlive its removal until the callback
        // returns.
        second->removeAllChildren();
        second->showLoading();
    });
    auto* menu = engine::Menu::create(item, nullptr);
    menu->setPosition(200, 200);
    second->addChild(menu);
    tap(200, 200);
    step(2);
    EXPECT_EQ(LeavingScene::alive, 0);
    EXPECT_EQ(SceneRegistry::runningMainLayer()->getName(), "GameMenuTopScene");
}

}  // namespace
