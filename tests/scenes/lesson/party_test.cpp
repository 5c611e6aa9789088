// Team change from the card list (the comparison pop-up, yes and no) and favourites kept in step.
#include <algorithm>

#include "LessonFixture.h"
#include "data/user/DataUser.h"
#include "scenes/lesson/NodeGameLessonCharaList.h"
#include "widgets/NodeCommonCharaButton.h"

namespace lessontest {
namespace {

using records::intOf;
using testsupport::contains;
using testsupport::labelTexts;

// Sets up a change in team 2, whose slots hold card 2, nothing and card 1. Unusual values such as
// 111 and 555 let a test recognise a card by its label texts. The button pictures are written
// first because the tests press yes and no by image name.
class PartyTest : public LessonTest {
protected:
    void SetUp() override {
        LessonTest::SetUp();
        writePictures({"image/system/btn_yes.png", "image/system/btn_no.png"});
        addCard({{"ID", 1}, {"CHARA_ID", masterCard(3)}, {"VOCAL", 111}, {"SKILL_LEVEL", 4}});
        addCard({{"ID", 2}, {"CHARA_ID", masterCard(4)}});
        addCard({{"ID", 5}, {"CHARA_ID", masterCard(30)}, {"LIFE", 555}});  // no skill
        addCard({{"ID", 6}, {"CHARA_ID", masterCard(29)}});                 // a skill missing from the table
        setTeam(2, {2, 0, 1}, 0);
        du()->selectedPartyId = 2;
        // Positions count from 0 but the team's columns from 1, so position 2 is the column
        // "CHARA_ID_3", which holds card 1.
        du()->selectedPartyPos = 2;
        du()->selectedPartyCharaId = 1;
    }
    // The pop-up hangs on the list itself, not on the layer, and the result is null while none is
    // open.
    engine::Node* changePopup(NodeGameLessonCharaList* list) {
        return list->getChildByTag(NodeGameLessonCharaList::kChangePopupTag);
    }
};

// Goes from the tap through the comparison to yes, which writes the card into the chosen slot,
// announces the changed team and only then sends the back event.
TEST_F(PartyTest, YesPutsTheTappedCardIntoTheSlotAndGoesBack) {
    NodeGameLessonCharaList* list = openList(1);
    tapCard(list, 5);
    step(10);
    ASSERT_NE(changePopup(list), nullptr);
    // Texts of both halves are gathered together; what belongs to which card is told by its
    // values.
    const auto texts = labelTexts(changePopup(list));
    EXPECT_TRUE(contains(texts, "スキル3（Lv.4/10）")) << "the card in the slot";
    EXPECT_TRUE(contains(texts, "説明3-4"));
    EXPECT_TRUE(contains(texts, "111"));
    EXPECT_TRUE(contains(texts, "なし")) << "the tapped card has no skill";
    EXPECT_TRUE(contains(texts, "555"));

    // This tap comes while the pop-up is open and must be ignored. Card 5 is the one saved below,
    // so card 6 has not taken its place.
    tapCard(list, 6);
    step(2);
    int popups = 0;
    // Each comparison adds 0 or 1, which counts the pop-ups; a lookup by tag would find one and
    // miss a second.
    for (engine::Node* child : list->getChildren()) popups += child->getTag() == NodeGameLessonCharaList::kChangePopupTag;
    EXPECT_EQ(popups, 1) << "one pop-up at a time";

    ASSERT_TRUE(tapShown("image/system/btn_yes.png"));
    EXPECT_EQ(layer->events, (std::vector<std::string>{"updateParty", "backToPartyTopFromCharaList"}));
    const Record team = du()->userParty_get(2);
    EXPECT_EQ(intOf(team, "CHARA_ID_3"), 5);
    EXPECT_EQ(intOf(team, "CHARA_ID_1"), 2) << "the other slots keep their cards";
    EXPECT_FALSE(list->isChangePopupOpen);
}

// No must undo nothing and send nothing: the slot still holds card 1. Card 6 also covers the note
// shown when a card's skill is not in the table.
TEST_F(PartyTest, NoKeepsTheListAndTheTeam) {
    NodeGameLessonCharaList* list = openList(1);
    tapCard(list, 6);
    step(10);
    EXPECT_TRUE(contains(labelTexts(changePopup(list)), "※このバージョンでは対応していません"));
    ASSERT_TRUE(tapShown("image/system/btn_no.png"));
    EXPECT_EQ(changePopup(list), nullptr);
    EXPECT_TRUE(layer->events.empty());
    EXPECT_EQ(intOf(du()->userParty_get(2), "CHARA_ID_3"), 1);
    // The state that blocks a second pop-up has to be reset by no as well as by yes, or this tap
    // would do nothing.
    tapCard(list, 5);
    EXPECT_NE(changePopup(list), nullptr) << "a new pop-up after no";
}

// An empty slot has card id 0. The comparison then fills only the tapped card's half, yet yes
// works as usual and writes position 1, the column "CHARA_ID_2".
TEST_F(PartyTest, AnEmptySlotShowsNoCardAndSavingStillWritesTheTappedOne) {
    du()->selectedPartyPos = 1;
    du()->selectedPartyCharaId = 0;
    NodeGameLessonCharaList* list = openList(1);
    tapCard(list, 5);
    step(10);
    std::vector<NodeCommonCharaButton*> cards;
    // A std::function rather than a plain lambda variable, because the search calls itself for the
    // children of every node.
    std::function<void(engine::Node*)> collect = [&](engine::Node* node) {
        if (auto* b = dynamic_cast<NodeCommonCharaButton*>(node)) cards.push_back(b);
        for (engine::Node* child : node->getChildren()) collect(child);
    };
    collect(changePopup(list));
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0]->userCharaId, 5);
    // Stats read from a missing card as zeros would show up as this text.
    EXPECT_FALSE(contains(labelTexts(changePopup(list)), "0")) << "no stats for the empty half";
    ASSERT_TRUE(tapShown("image/system/btn_yes.png"));
    EXPECT_EQ(intOf(du()->userParty_get(2), "CHARA_ID_2"), 5);
}

// A favourite change must reach both the user's record and the button on screen, and taking it
// back must restore both.
TEST_F(PartyTest, FavouritesFollowInEveryModeAndGreyInPartnerAndSaleModes) {
    for (int mode : {2, 3, 5}) {
        du()->setJoinUserCharaData();
        NodeGameLessonCharaList* list = openList(mode);
        ASSERT_TRUE(buttonOf(list, 5)->isEnabled) << mode;
        list->onCharaFavorite(true, 5);
        // The row is looked up by ID, so the check does not depend on how the list is sorted.
        const auto row = std::find_if(du()->userCharaList.begin(), du()->userCharaList.end(),
                                      [](const Record& r) { return intOf(r, "ID") == 5; });
        EXPECT_EQ(records::textOf(*row, "FAVORITE"), "1");
        EXPECT_NE(buttonOf(list, 5)->getChildByTag(NodeCommonCharaButton::kTagFavorite), nullptr) << mode;
        // A favourite can't be picked as a partner or for sale, so it is disabled in modes 3 and
        // 5; as a base in mode 2 it stays available.
        EXPECT_EQ(buttonOf(list, 5)->isEnabled, mode == 2) << mode;
        list->onCharaFavorite(false, 5);
        EXPECT_TRUE(buttonOf(list, 5)->isEnabled) << mode;
        EXPECT_EQ(buttonOf(list, 5)->getChildByTag(NodeCommonCharaButton::kTagFavorite), nullptr) << mode;
        list->removeFromParent();
    }
}

}  // namespace
}  // namespace lessontest
