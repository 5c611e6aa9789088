// The pop-ups the live reaches on its scene base: the diamond shortage, the chart-check tool's
// pop-up, and the chart-check BPM entry panel.
#include <gtest/gtest.h>

#include "app/AppData.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "scenes/liveselect/NodeMakerBpmInput.h"
#include "support/FrameFixture.h"

namespace {

// The x coordinate from which the button positions are counted. The tests tap 120 or 140 to either
// side of it.
constexpr float kCentre = 568;

// The layer records the events sent to it, so a test can tap a button and compare the names that
// arrived, with no live scene behind it.
class LivePopupsTest : public testsupport::FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        DataUser::getInstance()->isTutorialEnd = true;
        // The pictures are written before any pop-up is opened. Their size of 80 by 40 gives the
        // image buttons an area that a tap can hit.
        for (const char* p : {"image/maker/btn_no.png", "image/maker/btn_yes.png", "image/system/btn_no.png",
                              "image/system/btn_yes.png", "image/system/popup_1.png", "image/system/popup_2.png",
                              "image/another/popup_bpm.png", "image/btn_dmy.png", "image/system/btn_ok.png"})
            writePicture(p, 80, 40);
        layer = runRecordingScene();
    }
    // Walks the tree depth first, adding a node before its children. It appends to out without
    // clearing it, so callers pass an empty vector.
    static void labels(engine::Node* node, std::vector<engine::Label*>& out) {
        if (auto* l = dynamic_cast<engine::Label*>(node)) out.push_back(l);
        for (engine::Node* c : node->getChildren()) labels(c, out);
    }
    testsupport::RecordingBase* layer = nullptr;
};

}  // namespace

TEST_F(LivePopupsTest, ChartCheckPopupAsksWithWhiteTextAndSendsItsSelectors) {
    const Record description = {{"type", 1},
                                {"message", "最初からやり直しますか？"},
                                {"negativeSelector", "onResume"},
                                {"positiveSelector", "onReplayFromCheckPlay"}};
    // One pass for each button. The selector strings of the description are themselves the event
    // names the layer receives.
    struct Case {
        float x;
        const char* event;
    } cases[] = {{kCentre + 140, "onReplayFromCheckPlay"}, {kCentre - 120, "onResume"}};
    for (const Case& c : cases) {
        layer->events.clear();
        layer->showPopupMaker(description);
        // Lets the pop-up run for a few frames before it is searched and tapped.
        step(10);
        engine::Node* popup = layer->getChildByTag(OverlayTag::kPopup);
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(layer->isPopupOpen);
        std::vector<engine::Label*> found;
        labels(popup, found);
        // The message is the only label, so this pop-up carries no title.
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0]->getString(), "最初からやり直しますか？");
        EXPECT_EQ(found[0]->getTextColor(), engine::Color4B(255, 255, 255, 255));
        tap(kCentre, 130);  // the data-driven pop-up's button row: nothing there
        EXPECT_TRUE(layer->events.empty());
        tap(c.x, 200);
        step(1);
        // Exactly one event may arrive, and the same tap also has to remove the pop-up and release
        // isPopupOpen. Otherwise the second pass could not open its own.
        EXPECT_EQ(layer->events, std::vector<std::string>{c.event});
        EXPECT_EQ(layer->getChildByTag(OverlayTag::kPopup), nullptr);
        EXPECT_FALSE(layer->isPopupOpen);
    }
}

TEST_F(LivePopupsTest, ChartCheckPopupOfAnotherTypeIsOnlyTheDimmingAndOneAtATime) {
    // Type 0 draws neither message nor buttons, yet it still occupies the pop-up slot, which the
    // calls below rely on.
    layer->showPopupMaker({{"type", 0}, {"message", "x"}});
    step(10);
    engine::Node* popup = layer->getChildByTag(OverlayTag::kPopup);
    ASSERT_NE(popup, nullptr);
    std::vector<engine::Label*> found;
    labels(popup, found);
    EXPECT_TRUE(found.empty());
    layer->showPopupMaker({{"type", 1}, {"message", "y"}});  // one is open: nothing
    // The diamond shortage respects the same slot, although it is kept under a tag of its own.
    layer->showToBuyPopup();
    EXPECT_EQ(layer->getChildByTag(OverlayTag::kToBuy), nullptr);
    layer->closePopup();
    EXPECT_EQ(layer->getChildByTag(OverlayTag::kPopup), nullptr);
}

TEST_F(LivePopupsTest, DiamondShortage) {
    DataUser::getInstance()->userCandy = 4;
    DataUser::getInstance()->userFreeCandy = 15;
    layer->showToBuyPopup();
    step(10);
    engine::Node* popup = layer->getChildByTag(OverlayTag::kToBuy);
    ASSERT_NE(popup, nullptr);
    std::vector<engine::Label*> found;
    labels(popup, found);
    std::vector<std::string> texts;
    for (auto* l : found) texts.push_back(l->getString());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "ダイヤ不足"), texts.end());
    // The text shows the paid and free diamonds together: 4 + 15 = 19.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "19個"), texts.end());
    tap(kCentre - 120, 130);
    step(1);
    EXPECT_EQ(layer->events, std::vector<std::string>{"onToBuyNo"});
    EXPECT_EQ(layer->getChildByTag(OverlayTag::kToBuy), nullptr);
    EXPECT_TRUE(playedPaths().empty());  // neither button plays a sound

    // Opening it again also proves that "No" released the slot.
    layer->events.clear();
    layer->showToBuyPopup();
    step(10);
    tap(kCentre + 120, 130);
    step(1);
    EXPECT_EQ(layer->events, std::vector<std::string>{"onToBuyYes"});
    // "Yes" does more than send its event: the purchase overlay opens as well. isPopupOpen is
    // false all the same, so that overlay does not count as an open pop-up.
    EXPECT_NE(layer->getChildByTag(OverlayTag::kPurchase), nullptr);
    EXPECT_FALSE(layer->isPopupOpen);
}

TEST_F(LivePopupsTest, BpmEntryStoresAValueInRangeAndReportsItsClose) {
    // The leading number is read and the rest ignored. Text without a number gives 0, and a number
    // too large for an int stops at the largest int.
    EXPECT_EQ(NodeMakerBpmInput::bpmFromText("120"), 120);
    EXPECT_EQ(NodeMakerBpmInput::bpmFromText("120ab"), 120);
    EXPECT_EQ(NodeMakerBpmInput::bpmFromText("-120"), -120);
    EXPECT_EQ(NodeMakerBpmInput::bpmFromText("ab"), 0);
    EXPECT_EQ(NodeMakerBpmInput::bpmFromText("99999999999999999999"), 2147483647);
    EXPECT_EQ(NodeMakerBpmInput::bpmFromText("4294967416"), 2147483647) << "2^32 + 120 never wraps to 120";

    // The name of the selected sheet is part of the setting's key, here MAKER_BPM_sheetA.
    AppData::setString("selectedExcel", "sheetA");
    // Values from 50 to 1000 are stored, both ends included. "abc" reads as 0 and gets the range
    // message, while blank text is ignored without one.
    struct Case {
        const char* text;
        bool stored;
        bool rangeMessage;
    } cases[] = {{"50", true, false},    {"1000", true, false}, {"49", false, true}, {"1001", false, true},
                 {"-120", false, true},  {"abc", false, true},  {"  \t", false, false},
                 {"4294967416", false, true}, {"120ab", true, false}};
    for (const Case& c : cases) {
        // 7 lies outside the accepted range, so no entry can store it. Finding it afterwards means
        // that nothing was written.
        AppData::setInt("MAKER_BPM_sheetA", 7);
        layer->events.clear();
        NodeMakerBpmInput* panel = NodeMakerBpmInput::createWithParent(layer);
        ASSERT_NE(panel, nullptr);
        layer->addChild(panel, 9, 1);
        step(1);
        panel->bpmEditBox->setText(c.text);
        // Calls the handler directly, with the text already set, so no tap position matters here.
        panel->onSend(panel->sendButton);
        stepSeconds(0.3);
        EXPECT_EQ(AppData::getInt("MAKER_BPM_sheetA"), c.stored ? NodeMakerBpmInput::bpmFromText(c.text) : 7) << c.text;
        EXPECT_EQ(layer->events, c.stored ? std::vector<std::string>{"onCloseBpmInput"} : std::vector<std::string>{})
            << c.text;
        EXPECT_EQ(layer->getChildByTag(1) == nullptr, c.stored) << c.text;  // the panel removed itself
        EXPECT_EQ(layer->getChildByTag(OverlayTag::kPopup) != nullptr, c.rangeMessage) << c.text;
        // The range message has to go before the next pass, which would otherwise find it and take
        // it for its own.
        layer->closePopup();
        // A refused value leaves the panel in place under tag 1. Left there, it would still answer
        // the tag lookup of the next pass.
        if (engine::Node* left = layer->getChildByTag(1)) left->removeFromParent();
    }
}
