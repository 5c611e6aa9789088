// The sale: single choices up to 60, choose-all of rarity 1, the sale pop-up and its warning, and
// the sale itself (coins, the log of cards given up, the deletion, the rebuilt grid).
#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "LessonFixture.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/ScrollView.h"
#include "scenes/lesson/NodeGameLessonCharaList.h"
#include "widgets/NodeCommonCharaButton.h"

namespace lessontest {
namespace {

using records::intOf;

// Adds to the shared lesson fixture the two answer buttons of the sale pop-up and helpers to look
// inside it. The yes and no pictures are written in SetUp because the tests find these buttons by
// picture path through tapShown. The prices follow from the totals checked below: a rarity 1 card
// brings 10 coins per level, so level 1 gives 10 and level 7 gives 70.
class SaleTest : public LessonTest {
protected:
    void SetUp() override {
        LessonTest::SetUp();
        writePictures({"image/system/btn_yes.png", "image/system/btn_no.png"});
    }
    // Looks the pop-up up afresh on each call, so a null result is how the tests see that it has
    // closed or was not opened.
    engine::Node* salePopup(NodeGameLessonCharaList* list) {
        return list->getChildByTag(NodeGameLessonCharaList::kSalePopupTag);
    }
    // The card buttons inside the sale pop-up.
    static std::vector<NodeCommonCharaButton*> popupCards(engine::Node* node) {
        // Walks the tree depth first, a node before its children, and joins the results in child
        // order. The index into the result is therefore the order in which the cards were added,
        // which the position check on cards[6] relies on.
        std::vector<NodeCommonCharaButton*> out;
        if (auto* button = dynamic_cast<NodeCommonCharaButton*>(node)) out.push_back(button);
        for (engine::Node* child : node->getChildren())
            for (NodeCommonCharaButton* b : popupCards(child)) out.push_back(b);
        return out;
    }
};

// Sixty level 1 cards at 10 coins make 600, and the sixtieth choice carries the number 60. The
// next tap must leave ids and mark as they were and only raise the notice.
TEST_F(SaleTest, TheSixtyFirstSingleChoiceIsRefused) {
    addCards(1, 61);
    NodeGameLessonCharaList* list = openList(5);
    for (int id = 1; id <= 60; ++id) tapCard(list, id);
    EXPECT_EQ(list->saleIds.size(), 60u);
    EXPECT_EQ(list->saleTotal, 600);
    EXPECT_EQ(buttonOf(list, 60)->selectedOrder, 60);
    tapCard(list, 61);
    EXPECT_EQ(records::textOf(openPopup(layer), "title"), "売却");
    EXPECT_EQ(records::textOf(openPopup(layer), "message"), "売却は一度に\n60枚までしかできません。");
    EXPECT_EQ(list->saleIds.size(), 60u);
    EXPECT_FALSE(buttonOf(list, 61)->isSelected);
}

TEST_F(SaleTest, ChoosingAgainTakesTheLowestFreeNumberAndKeepsTheTotal) {
    for (int id = 1; id <= 3; ++id) addCard({{"ID", id}, {"LEVEL", id}});
    NodeGameLessonCharaList* list = openList(5);
    tapCard(list, 1);
    tapCard(list, 2);
    tapCard(list, 3);
    // A second tap on a chosen card takes it back: 10 + 20 + 30 falls by card 1's 10 to 50, while
    // cards 2 and 3 keep their numbers.
    tapCard(list, 1);
    EXPECT_EQ(list->saleTotal, 50);
    EXPECT_EQ(list->totalLabel->getString(), "50");
    tapCard(list, 1);
    EXPECT_EQ(buttonOf(list, 1)->selectedOrder, 1);
    EXPECT_EQ(list->saleTotal, 60);
    // The number on the card and its place in saleIds are separate things: card 1 gets the free
    // number 1 again but is appended at the end of the list.
    EXPECT_EQ(list->saleIds, (std::vector<int>{2, 3, 1}));
}

// Cards 1 to 75 qualify, more than the 60 that single choices allow. The other three each fail for
// one reason: 76 is a favourite, 77 has rarity 2 and 78 stands in team 5.
TEST_F(SaleTest, ChooseAllTakesEveryEligibleRarityOneCardWithoutMarksOrLimit) {
    addCards(1, 75);
    addCard({{"ID", 76}, {"FAVORITE", 1}});
    addCard({{"ID", 77}, {"CHARA_ID", masterCard(2)}, {"RARE", 2}});
    addCard({{"ID", 78}});
    setTeam(5, {78});
    NodeGameLessonCharaList* list = openList(5);
    tapCard(list, 77);  // a single choice, dropped by choose-all
    auto* button = engine::MenuItem::create();
    button->setTag(NodeGameLessonCharaList::kRareOneAllTag);
    list->onRareOneAll(button);
    step(10);
    ASSERT_EQ(list->saleIds.size(), 75u);
    EXPECT_EQ(list->saleIds.front(), 1);
    EXPECT_EQ(list->saleTotal, 750);
    EXPECT_FALSE(buttonOf(list, 1)->isSelected) << "no marks";
    EXPECT_FALSE(buttonOf(list, 77)->isSelected);
    EXPECT_EQ(buttonOf(list, 77)->selectedOrder, -1);
    ASSERT_NE(salePopup(list), nullptr);
    EXPECT_TRUE(list->saleFromRareOneAll) << "told by the button's tag";
    const std::vector<NodeCommonCharaButton*> cards = popupCards(salePopup(list));
    ASSERT_EQ(cards.size(), 75u);
    // Cards of one row share their height, so the number of distinct heights is the number of
    // rows. With six cards a row, 75 cards fill twelve rows and put three in a thirteenth.
    std::set<float> rows;
    for (NodeCommonCharaButton* card : cards) {
        rows.insert(card->getPositionY());
        EXPECT_EQ(card->getTag(), -1);
    }
    EXPECT_EQ(rows.size(), 13u);
    // The seventh card opens the second row. Thirteen rows of 110 give the height 1430; half a row
    // down is the centre of the first row, and one more row down gives 1265.
    EXPECT_EQ(cards[6]->getPosition(), engine::Vec2(50, 1430 - 55 - 110));
    // Card 77 was the one rare card chosen, so this also shows that its single choice no longer
    // counts.
    EXPECT_FALSE(list->saleHasRare);

    // A tap on a picture of the pop-up changes nothing; no drops the automatic choice.
    list->eventFromView("onCommonCharaTap", cards[0]);
    EXPECT_EQ(list->saleIds.size(), 75u);
    ASSERT_TRUE(tapShown("image/system/btn_no.png"));
    EXPECT_EQ(salePopup(list), nullptr);
    EXPECT_TRUE(list->saleIds.empty());
    EXPECT_EQ(list->saleTotal, 0);
}

TEST_F(SaleTest, ChooseAllWithNothingEligibleShowsNothing) {
    addCard({{"ID", 1}, {"FAVORITE", 1}});
    NodeGameLessonCharaList* list = openList(5);
    list->onRareOneAll(nullptr);
    step(10);
    EXPECT_EQ(salePopup(list), nullptr);
}

// The counterpart to choose-all: here the player picked the cards by hand, so no closes the pop-up
// but leaves ids and marks for further choosing.
TEST_F(SaleTest, NoAfterSingleChoicesKeepsThem) {
    addCards(1, 2);
    NodeGameLessonCharaList* list = openList(5);
    tapCard(list, 2);
    list->onSalePopup(nullptr);
    ASSERT_TRUE(tapShown("image/system/btn_no.png"));
    EXPECT_EQ(salePopup(list), nullptr);
    EXPECT_EQ(list->saleIds, (std::vector<int>{2}));
    EXPECT_TRUE(buttonOf(list, 2)->isSelected);
}

TEST_F(SaleTest, ARareCardBringsTheWarningOverThePopUp) {
    addCard({{"ID", 1}});
    addCard({{"ID", 2}, {"CHARA_ID", masterCard(2)}, {"RARE", 2}});
    NodeGameLessonCharaList* list = openList(5);
    tapCard(list, 1);
    tapCard(list, 2);
    list->onSalePopup(nullptr);
    EXPECT_TRUE(list->saleHasRare);
    // With a rare card among the chosen, yes does not sell but asks once more. The sale then waits
    // for the event named in positiveSelector.
    ASSERT_TRUE(tapShown("image/system/btn_yes.png"));
    const Record warning = openPopup(layer);
    EXPECT_EQ(intOf(warning, "type"), 3);
    EXPECT_EQ(records::textOf(warning, "title"), "警告");
    EXPECT_EQ(records::textOf(warning, "message"), "売却するカードに\n★★以上のレアカードが\n含まれています。\nよろしいですか？");
    EXPECT_EQ(records::textOf(warning, "positiveSelector"), "onSaleConfirmed");
    EXPECT_NE(salePopup(list), nullptr) << "the sale pop-up stays under the warning";
    EXPECT_EQ(du()->userChara_get().size(), 2u) << "nothing sold yet";
}

TEST_F(SaleTest, TheSalePaysDeletesLogsAndRebuilds) {
    addCard({{"ID", 1}, {"CHARA_ID", masterCard(1)}, {"LEVEL", 5}});
    addCard({{"ID", 2}, {"CHARA_ID", masterCard(5)}, {"LEVEL", 6}});
    addCard({{"ID", 3}, {"CHARA_ID", masterCard(9)}, {"LEVEL", 7}});
    addCard({{"ID", 4}, {"CHARA_ID", masterCard(13)}});
    setUserInfo({{"USER_COIN", 1000}});
    NodeGameLessonCharaList* list = openList(5);
    // The tap order 3, 1, 2 differs from the id order, and each card has its own master card, so
    // the log can show which order was used.
    tapCard(list, 3);
    tapCard(list, 1);
    tapCard(list, 2);
    list->onSalePopup(nullptr);
    server.clearLog();
    ASSERT_TRUE(tapShown("image/system/btn_yes.png"));
    step(2);

    EXPECT_EQ(salePopup(list), nullptr);
    // Levels 5, 6 and 7 add up to 18, so the sale pays 180 on top of 1000.
    EXPECT_EQ(du()->userCoin, 1180);
    // Loads userCoin again from the stored user record, so a sum changed in memory alone would
    // show here.
    du()->setUserStatus();
    EXPECT_EQ(du()->userCoin, 1180) << "stored";
    // A card that is gone reads back as a record whose "ID" is 0.
    for (int id = 1; id <= 3; ++id) EXPECT_EQ(intOf(du()->userChara_get(id), "ID"), 0) << id;
    EXPECT_EQ(du()->userCharaList.size(), 1u);
    EXPECT_EQ(list->listContainer->getChildrenCount(), 1);
    EXPECT_NE(buttonOf(list, 4), nullptr);
    EXPECT_TRUE(list->saleIds.empty());
    EXPECT_EQ(list->totalLabel->getString(), "0");
    EXPECT_EQ(list->coinLabel->getString(), "1,180");

    // The request is answered while frames run, so the test has to wait for it. The log was
    // cleared before the tap, which makes a count of 1 mean this sale.
    ASSERT_TRUE(runUntil([&] { return server.requestCount("/api/v1/userlog/deletedchra/") == 1; }));
    const auto body = nlohmann::json::parse(server.lastRequest("/api/v1/userlog/deletedchra/").body);
    ASSERT_EQ(body["charas"].size(), 3u);
    // Cards 3, 1 and 2 have the master cards 9, 1 and 5, sent as strings.
    const char* order[] = {"2009", "2001", "2005"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(body["charas"][i]["cid"], order[i]) << "in the order chosen";
        EXPECT_EQ(body["charas"][i]["rid"], "1");
    }
    EXPECT_TRUE(runUntil([&] {
        return std::count(layer->events.begin(), layer->events.end(), "onPostDeletedCharaComplete") == 1;
    }));
}

}  // namespace
}  // namespace lessontest
