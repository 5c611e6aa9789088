// The tap rule shared by the card, scroll, player and item buttons, the card button's long press
// with its pop-up descriptions, the press effect, and the touch effect beside the buttons.
#include <gtest/gtest.h>

#include <functional>

#include "WidgetFixture.h"
#include "framework/Base.h"
#include "platform/Director.h"
#include "platform/EventDispatcher.h"
#include "platform/Particle.h"
#include "platform/audio/AudioEngine.h"
#include "widgets/NodeCommonCharaButton.h"
#include "widgets/NodeCommonFriendButton.h"
#include "widgets/NodeCommonItemButton.h"
#include "widgets/NodeCommonScrollButton.h"

namespace {

using namespace widgettest;
using testsupport::touchBegin;
using testsupport::touchCancel;
using testsupport::touchEnd;
using testsupport::touchMove;

// A button on screen, its picture box and how to count its taps.
struct Rig {
    engine::Node* button = nullptr;
    engine::Vec2 centre;
    float left = 0;  // left edge of the picture on screen
    // Reads the count at the time of the call. Except for the scroll button it counts the owner's
    // events, so a test that reuses the owner must clear those between buttons.
    std::function<int()> taps;
};

// Writes the picture files first and then builds any of the four button kinds through make(), so
// that one test body can run the same touches on all of them. The tests work in screen points and
// derive their touch positions from the picture sizes set here.
class TapTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        writeCardIconPictures(1001, 196);  // owned card 1 is card 1001
        writeDownloaded("image/item/item1_5.png", 196, 196);
        writePackaged("image/test/row.png", 100, 60);
    }

    // Each picture is 98 wide on screen (196 scaled by 0.5) but the scroll row (100 x 60) and the
    // player icon (54 wide).
    Rig make(const std::string& kind, engine::Vec2 at) {
        Rig rig;
        rig.centre = at;
        if (kind == "card") {
            auto* b = NodeCommonCharaButton::createWithParent(layer, owner, 1001, 1);
            rig.button = b;
            rig.left = at.x - 49;
            rig.taps = [this] { return owner->count("onCommonCharaTap"); };
        } else if (kind == "scroll") {
            // The scroll button reports to a callback instead of the owner, so it needs a counter
            // of its own. Both lambdas share it, which keeps it alive after make() returns.
            auto calls = std::make_shared<int>(0);
            rig.button = NodeCommonScrollButton::createWithParams("image/test/row.png", [calls](engine::Ref*) { ++*calls; });
            rig.left = at.x - 50;
            rig.taps = [calls] { return *calls; };
        } else if (kind == "player") {
            writeDownloaded("image/chara/icon/icon_chara1002_1.png", 108, 108);
            rig.button = NodeCommonFriendButton::createWithParentNode(layer, owner, Record{{"lcharaid", 1002}}, 54);
            rig.left = at.x - 27;
            rig.taps = [this] { return owner->count("onFriendTap"); };
        } else {
            rig.button = NodeCommonItemButton::createWithParent(layer, owner, 5);
            rig.left = at.x - 49;
            rig.taps = [this] { return owner->count("onCommonItemTap"); };
        }
        rig.button->setPosition(at);
        layer->addChild(rig.button, 1);
        step(1);  // deferred pictures load on the first frame
        return rig;
    }
};

TEST_F(TapTest, TouchBegunJustOutsideAndLiftedInsideIsATapOnEveryFreshButton) {
    for (const char* kind : {"card", "scroll", "player", "item"}) {
        SCOPED_TRACE(kind);
        Rig rig = make(kind, {400, 300});
        // The finger goes down 2 points left of the picture and lifts 5 points inside it. For the
        // card that is 349 to 356, as its left edge is 400 - 49 = 351. The 7 points travelled stay
        // below the 11 that spoil a press in CardButtonPressTable.
        touchBegin(rig.left - 2, rig.centre.y);
        touchMove(rig.left + 5, rig.centre.y);
        touchEnd(rig.left + 5, rig.centre.y);
        EXPECT_EQ(rig.taps(), 1);
        rig.button->removeFromParent();
        // The next button is counted through the same owner, so a leftover event would be added to
        // its taps.
        owner->events.clear();
    }
}

// The limit is counted in frames between touch down and lift: 17 still gives a tap and 18 no
// longer does. The item button has no such limit within the 300 frames tried here.
TEST_F(TapTest, HeldPressesByButton) {
    struct {
        const char* kind;
        int frames;
        int taps;
    } cases[] = {
        {"card", 17, 1},  {"card", 18, 0},   {"scroll", 17, 1}, {"scroll", 18, 0},
        {"player", 17, 1}, {"player", 18, 0}, {"item", 300, 1},
    };
    for (auto c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " held " + std::to_string(c.frames));
        Rig rig = make(c.kind, {400, 300});
        touchBegin(rig.centre.x, rig.centre.y);
        step(c.frames);
        touchEnd(rig.centre.x, rig.centre.y);
        EXPECT_EQ(rig.taps(), c.taps);
        // Only the card button acts on a long press.
        bool card = std::string(c.kind) == "card";
        EXPECT_EQ(soundCount("se_btn_positive"), card && c.frames >= 18 ? 1 : 0);
        EXPECT_EQ(layer->isPopupOpen, card && c.frames >= 18);
        // A detail pop-up that stays open would keep isPopupOpen true for the following case and
        // block a new one from opening.
        if (layer->isPopupOpen) closeCharaDetail();
        // soundCount() reads this shared log, so sounds of one case would otherwise be counted in
        // the next.
        engine::AudioEngine::log().clear();
        rig.button->removeFromParent();
        owner->events.clear();
    }
}

// Each row plays one press from touch down to its end and checks the tap, the sound and the pop-up
// together. The rows show that a long press replaces the tap, that a cancelled touch counts like a
// lift, and that disabling the card takes away its tap but not its long press.
TEST_F(TapTest, CardButtonPressTable) {
    enum class End { Lift, Cancel, MoveAwayAndBack, LiftJustOutside };
    struct {
        const char* name;
        bool enabled;
        int frames;
        End end;
        int taps, sounds;
        bool popup;
    } cases[] = {
        {"lift after 17", true, 17, End::Lift, 1, 0, false},
        {"still held at 18", true, 18, End::Lift, 0, 1, true},
        {"held far longer", true, 90, End::Lift, 0, 1, true},
        {"11 points away and back", true, 3, End::MoveAwayAndBack, 0, 0, false},
        {"cancel at 10", true, 10, End::Cancel, 1, 0, false},
        {"lifted 6 points away, outside", true, 12, End::LiftJustOutside, 0, 0, false},
        {"disabled, short", false, 5, End::Lift, 0, 0, false},
        {"disabled, long", false, 18, End::Lift, 0, 1, true},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig = make("card", {300, 300});
        auto* card = static_cast<NodeCommonCharaButton*>(rig.button);
        if (!c.enabled) card->setDisable(0);
        // The icon covers x 251 to 349.
        float x = c.end == End::LiftJustOutside ? 253 : 300;
        touchBegin(x, 300);
        EXPECT_GT(card->getNumberOfRunningActions(), 0);  // the press effect, disabled or not
        if (c.end == End::MoveAwayAndBack) {
            // Moving 11 points away spoils the press for good: the finger lifts where it started,
            // yet no tap is reported.
            touchMove(311, 300);
            touchMove(300, 300);
        }
        if (c.end == End::LiftJustOutside) {
            // 247 is 6 points from the start and 4 outside the icon. TouchEffectBesideAButton
            // still gets a tap after travelling 6 points, so here it is the place of the lift that
            // denies it.
            x = 247;
            touchMove(x, 300);
        }
        // The frames pass after the moves and before the lift, so the long press comes due while
        // the finger is still down.
        step(c.frames);
        if (c.end == End::Cancel)
            touchCancel(x, 300);
        else
            touchEnd(x, 300);
        EXPECT_EQ(owner->count("onCommonCharaTap"), c.taps);
        if (c.taps) {
            // Only the events are cleared between rows, not the senders, so the newest entry is
            // the one that belongs to this press.
            EXPECT_EQ(owner->senders.back(), card);
        }
        EXPECT_EQ(soundCount("se_btn_positive"), c.sounds);
        EXPECT_EQ(layer->isPopupOpen, c.popup);
        if (c.popup) {
            // This refers to the scene's own record, so it is read before the pop-up is closed. An
            // owned card is described by its userCharaId and type 25, without a masterCharaId;
            // cards made from a master id use type 26, as the next test shows.
            const Record& d = layer->popupDescription;
            EXPECT_EQ(d.at("type").asInt(), 25);
            EXPECT_EQ(d.at("userCharaId").asInt(), 1);
            EXPECT_EQ(d.at("toShowFavoriteBtn"), engine::Value(false));
            EXPECT_EQ(d.count("masterCharaId"), 0u);
            closeCharaDetail();
        }
        engine::AudioEngine::log().clear();
        card->removeFromParent();
        owner->events.clear();
    }
}

// Runs all four pairings of the two master creators with the member change flag. The creator
// decides whether a press effect runs, and the flag decides whether one extra key is present; the
// type and masterCharaId stay the same throughout.
TEST_F(TapTest, MasterCardLongPressDescriptions) {
    writeCardIconPictures(1003, 196);
    writePackaged("image/chara/card_frame160/card_shadow.png", 160, 200);  // the small card's picture
    for (bool memberChange : {false, true}) {
        for (bool asCard : {false, true}) {
            SCOPED_TRACE(std::string(asCard ? "as card" : "master") + (memberChange ? ", member change" : ""));
            auto* card = asCard ? NodeCommonCharaButton::createMasterWithParentAsCard(layer, owner, 1003)
                                : NodeCommonCharaButton::createMasterWithParent(layer, owner, 1003);
            // Set after creation and before the press, since the description is put together when
            // the long press fires.
            card->isProfileMemberChange = memberChange;
            card->setPosition(300, 300);
            layer->addChild(card);
            touchBegin(300, 300);
            EXPECT_EQ(card->getNumberOfRunningActions() > 0, !asCard);  // no press effect as a card
            step(18);
            touchEnd(300, 300);
            ASSERT_TRUE(layer->isPopupOpen);
            const Record& d = layer->popupDescription;
            EXPECT_EQ(d.at("type").asInt(), 26);
            EXPECT_EQ(d.at("masterCharaId").asInt(), 1003);
            // Without the flag the key must be absent altogether, not present with the value
            // false.
            EXPECT_EQ(d.count("IS_PROFILE_MENBER_CHANGE"), memberChange ? 1u : 0u);
            if (memberChange) {
                EXPECT_EQ(d.at("IS_PROFILE_MENBER_CHANGE"), engine::Value(true));
            }
            // The finger was lifted on the card, but the long press has already used up the touch.
            EXPECT_EQ(owner->count("onCommonCharaTap"), 0);
            closeCharaDetail();
            card->removeFromParent();
        }
    }
}

TEST_F(TapTest, DetailPopupGates) {
    Rig rig = make("card", {300, 300});
    // Holds for 18 frames, the shortest hold that opens the pop-up, so a pop-up that stays closed
    // is due to the gate and not to a short press.
    auto longPress = [&] {
        touchBegin(300, 300);
        step(18);
        touchEnd(300, 300);
    };
    // The step is looked at while the tutorial is unfinished, so both values are set: 5 keeps the
    // pop-up shut and 6 lets it open.
    du()->isTutorialEnd = false;
    du()->tutorialStep = 5;
    longPress();
    EXPECT_FALSE(layer->isPopupOpen);  // before tutorial step 6
    du()->tutorialStep = 6;
    longPress();
    EXPECT_TRUE(layer->isPopupOpen);
    // The press was on owned card 1, which SetUp ties to card 1001. The description carries that
    // master id under a separate key.
    EXPECT_EQ(layer->popupDescription.at("saved_masterCharaId").asInt(), 1001);
    layer->showCharaDetailPopup({{"type", 26}, {"masterCharaId", 1005}});
    EXPECT_EQ(layer->popupDescription.at("type").asInt(), 25);  // refused while one is open
    closeCharaDetail();
    // No pop-up is open at this point, so this refusal comes from the id 0 alone.
    layer->showCharaDetailPopup({{"type", 26}, {"masterCharaId", 0}});
    EXPECT_FALSE(layer->isPopupOpen);
}

TEST_F(TapTest, TouchEffectBesideAButton) {
    // Lists the particle systems directly under the scene in child order. The checks by index
    // below rely on that order matching the order of the touches.
    auto particles = [&] {
        std::vector<engine::ParticleSystem*> out;
        for (engine::Node* c : layer->getChildren())
            if (auto* p = dynamic_cast<engine::ParticleSystem*>(c)) out.push_back(p);
        return out;
    };
    Rig rig = make("card", {300, 300});
    touchBegin(300, 300);
    // Two moves of 3 points each leave a trail of effects but stay short enough for the press to
    // end as a tap.
    touchMove(303, 300);
    touchMove(306, 300);
    touchEnd(306, 300);
    auto shown = particles();
    ASSERT_EQ(shown.size(), 3u);  // a down and two moves; the lift adds nothing
    EXPECT_EQ(shown[0]->getEmissionRate(), 20);
    EXPECT_EQ(shown[0]->getPosition(), engine::Vec2(300, 300));
    EXPECT_EQ(shown[1]->getEmissionRate(), 4);
    EXPECT_EQ(shown[2]->getPosition(), engine::Vec2(306, 300));
    EXPECT_EQ(owner->count("onCommonCharaTap"), 1);  // the button still reacts

    // The list must be empty after the next tap, which also means that the three effects shown
    // earlier have to be gone by then.
    step(2);
    layer->setTouchEffectDisable();
    testsupport::tap(300, 300);
    EXPECT_TRUE(particles().empty());
    // The events were not cleared, so this is the first tap plus the one made with the effect
    // switched off.
    EXPECT_EQ(owner->count("onCommonCharaTap"), 2);
}

TEST_F(TapTest, ScrollButtonSwallowsOnlyWhenAskedAndNothingExistsBeforeEntering) {
    int below = 0;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // A one-by-one listener receives moves only for a touch it claimed by returning true here. The
    // test counts moves, so without the claim the count would stay 0 in both cases.
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    listener->onTouchMoved = [&](engine::Touch*, engine::Event*) { ++below; };
    auto* under = engine::Node::create();
    // At z-order 0 this node lies behind the button at 1, so with scene graph priority the button
    // is offered the touch first and can keep it from the listener.
    layer->addChild(under, 0);
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, under);

    for (bool underEnable : {true, false}) {
        SCOPED_TRACE(underEnable);
        below = 0;
        // The callback refers to this local variable, which is sound because the button is removed
        // before the loop pass ends.
        int calls = 0;
        auto* button = NodeCommonScrollButton::createWithParams("image/test/row.png", [&](engine::Ref*) { ++calls; });
        EXPECT_EQ(button->picture, nullptr);
        EXPECT_EQ(button->getChildrenCount(), 0);
        button->setUnderEnable(underEnable);
        button->setPosition(400, 300);
        layer->addChild(button, 1);
        // No frame is stepped after addChild(), so entering the scene must itself build the
        // picture.
        ASSERT_NE(button->picture, nullptr);
        touchBegin(400, 300);
        touchMove(402, 300);
        touchEnd(402, 300);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(below, underEnable ? 1 : 0);
        button->removeFromParent();
    }
}

}  // namespace
