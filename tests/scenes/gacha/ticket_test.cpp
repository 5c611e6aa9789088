// The time-limited ticket draw and the select draw of the gacha top: the ticket pop-up with the
// soonest expiry and the counts, the draw it starts without a price confirmation, and the
// random-or-pick choice with the idol picker and the SR card of the picked idol.
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "GachaFixture.h"
#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "data/user/DataUser.h"
#include "scenes/ranking/NodeRankingSearch.h"
#include "platform/Clock.h"

namespace gachatest {
namespace {

using testsupport::contains;
using testsupport::labelTexts;

class TicketTest : public GachaSceneTest {
protected:
    void SetUp() override {
        GachaSceneTest::SetUp();
        writeStandardGachas();
        SceneRegistry::setStandIn("GameGachaAnimationScene");
    }
    // Local time (the tests' zone is Japan's).
    static time_t jst(int y, int mo, int d, int h, int mi) {
        std::tm tm{};
        tm.tm_year = y - 1900;
        tm.tm_mon = mo - 1;
        tm.tm_mday = d;
        tm.tm_hour = h;
        tm.tm_min = mi;
        tm.tm_isdst = 0;
        return engine::Clock::makeTime(tm);
    }
};

TEST_F(TicketTest, UrTicketPopUpShowsTheSoonestExpiryAndDrawsAtOnce) {
    addTicket(2, jst(2024, 6, 1, 0, 0));
    addTicket(2, jst(2024, 5, 5, 9, 3));
    GameGachaTopScene* top = openTop();
    // The pop-up is the scene's one new child.
    auto opened = [top](const std::vector<engine::Node*>& before) -> engine::Node* {
        for (engine::Node* child : top->getChildren())
            if (std::find(before.begin(), before.end(), child) == before.end()) return child;
        return nullptr;
    };
    const std::vector<engine::Node*> before = top->getChildren();
    ASSERT_TRUE(press(top->tabLayers.at(0), Manager::getPathServerItem(4, 2)));
    EXPECT_EQ(du()->gachaDrawKind, 102);
    EXPECT_FALSE(top->isBusy) << "no busy flag";
    engine::Node* popup = opened(before);
    ASSERT_NE(popup, nullptr);
    const std::vector<std::string> texts = labelTexts(popup);
    EXPECT_TRUE(contains(texts, "最新の有効期限 2024年05月05日09:03"));
    EXPECT_TRUE(contains(texts, "2"));
    EXPECT_TRUE(contains(texts, "1"));
    EXPECT_EQ(records::intOf(du()->gachaTicketItem, "TIME_LIMIT"), static_cast<int>(jst(2024, 5, 5, 9, 3)));

    // No: nothing changes. Yes: the draw, with no price pop-up.
    ASSERT_TRUE(press(popup, "image/system/btn_no.png"));
    EXPECT_EQ(du()->userTimeLimitItem_get(2).size(), 2u);
    ASSERT_TRUE(press(top->tabLayers.at(0), Manager::getPathServerItem(4, 2)));
    draws({0});
    ASSERT_TRUE(press(opened(before), "image/system/btn_yes.png"));
    EXPECT_TRUE(popupOf(top).empty());
    ASSERT_EQ(du()->gachaResultCards.size(), 1u);
    EXPECT_EQ(records::intOf(du()->gachaResultCards[0], "RARE"), 4);
    const RecordList left = du()->userTimeLimitItem_get(2);
    ASSERT_EQ(left.size(), 1u) << "the soonest ticket is used";
    EXPECT_EQ(records::intOf(left[0], "TIME_LIMIT"), static_cast<int>(jst(2024, 6, 1, 0, 0)));
    ASSERT_TRUE(runUntil([&] { return server.requestCount("/api/v1/userlog/gacharesult/") == 1; }));
    EXPECT_NE(server.lastRequest("/api/v1/userlog/gacharesult/").body.find(R"("gachaway":"102")"), std::string::npos);
}

class SelectTest : public TicketTest {
protected:
    GameGachaTopScene* openTutorialTop() {
        du()->isTutorialEnd = false;
        du()->tutorialStep = 8;
        du()->tutorialSubStep = 2;
        GameGachaTopScene* top = openTop();
        EXPECT_TRUE(press(top->tabLayers.at(0), "image/tutorial/btn_gacha_first.png"));
        return top;
    }
    // Answers the open pop-up with the button of that selector.
    static void answer(Base* scene, const char* selector) {
        const std::string event = records::textOf(popupOf(scene), selector);
        scene->closePopup();
        scene->eventFromView(event, nullptr);
    }
    static NodeRankingSearch* picker(Base* scene) {
        engine::Node* layer = scene->getChildByTag(GameGachaTopScene::kPickerLayerTag);
        return layer ? dynamic_cast<NodeRankingSearch*>(layer->getChildByTag(GameGachaTopScene::kPickerTag)) : nullptr;
    }
    // Picks as the picker does: the idol into the member, then its event.
    static void pick(Base* scene, int girl) {
        DataUser::getInstance()->gachaSelectGirlId = girl;
        scene->eventFromView("onSetSearchGirl", nullptr);
    }
};

TEST_F(SelectTest, PickerClosedWithoutAPickOffersTheChoiceAgain) {
    GameGachaTopScene* top = openTutorialTop();
    EXPECT_EQ(records::intOf(popupOf(top), "type"), 41);
    EXPECT_EQ(du()->gachaPendingIndex, 0);
    answer(top, "positiveSelector");  // "onGacha7select"
    EXPECT_EQ(du()->gachaSelectMode, 1);
    ASSERT_NE(picker(top), nullptr);
    EXPECT_FALSE(top->getChildByTag(OverlayTag::kHeader)->isVisible()) << "the header hides under the picker";
    top->eventFromView("onGacha7select", nullptr);
    int pickers = 0;
    for (engine::Node* child : top->getChildren()) pickers += child->getTag() == GameGachaTopScene::kPickerLayerTag;
    EXPECT_EQ(pickers, 1) << "one picker at a time";

    step(1);
    EXPECT_EQ(du()->gachaSelectGirlId, -1) << "the picker starts with no pick";
    picker(top)->onClose(nullptr);
    EXPECT_EQ(top->getChildByTag(GameGachaTopScene::kPickerLayerTag), nullptr);
    EXPECT_TRUE(top->getChildByTag(OverlayTag::kHeader)->isVisible());
    EXPECT_EQ(records::intOf(popupOf(top), "type"), 41);
    EXPECT_EQ(du()->gachaSelectMode, 1) << "the working state stays";
}

TEST_F(SelectTest, PickedIdolGetsHerFirstSrCardOfTheSheetOrAnApology) {
    GameGachaTopScene* top = openTutorialTop();
    answer(top, "positiveSelector");

    // Idol 41's only SR card (3101) is on no sheet.
    pick(top, 41);
    Record popup = popupOf(top);
    EXPECT_EQ(records::intOf(popup, "type"), 43);
    EXPECT_EQ(records::textOf(popup, "message"),
              "申し訳ございません。\nご指名いただいたメンバーのSRカードは\n現在利用できない状態です。\n別のメンバーを指定してください。");
    EXPECT_EQ(du()->gachaSelectGirlId, -1);
    EXPECT_FALSE(top->isBusy);
    answer(top, "positiveSelector");
    ASSERT_NE(picker(top), nullptr) << "its button opens the picker again";

    // Idol 40 has 3001 and 3002 on the sheet (3002 listed first): the card table's first wins.
    pick(top, 40);
    popup = popupOf(top);
    EXPECT_EQ(records::intOf(popup, "type"), 42);
    EXPECT_EQ(records::intOf(popup, "charaid"), 3001);
    EXPECT_EQ(records::textOf(popup, "charainfo"), "グループ\nアイドル");
    EXPECT_EQ(records::textOf(popup, "negativeSelector"), "onGacha7select");

    // On to the price confirmation, held by the busy flag.
    answer(top, "positiveSelector");  // "onGacha7go"
    EXPECT_TRUE(top->isBusy);
    EXPECT_EQ(du()->gachaSelectMode, 1);
    EXPECT_EQ(records::intOf(popupOf(top), "type"), 5);
    top->eventFromView("onGacha7go", nullptr);
    EXPECT_EQ(records::intOf(popupOf(top), "type"), 5) << "a second go while confirming is ignored";
}

}  // namespace
}  // namespace gachatest
