// The teams screen and the position change inside the lesson scene: the pages' leader skills and
// totals, paging, make-main, disband, rename and member taps on the team screen; dragging,
// saving and cancelling in the position change.
#include "LessonFixture.h"
#include "app/AppData.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/EditBox.h"
#include "platform/Menu.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "scenes/lesson/GameLessonTopScene.h"
#include "scenes/lesson/NodeGameLessonCharaList.h"
#include "scenes/lesson/NodeGameLessonPartyPosChange.h"
#include "scenes/lesson/NodeGameLessonPartyTop.h"
#include "support/Harness.h"
#include "widgets/NodeCommonCharaButton.h"

namespace lessontest {
namespace {

using records::intOf;
using records::textOf;
using testsupport::contains;
using testsupport::labelTexts;

// Requests are counted against this path; posts() reads the count and tests compare it before and
// after an action.
constexpr const char* kPartyPost = "/api/v1/user/party/";

// The fixture gives each team one property the tests need, so a team number stands for a case: 1
// has a working leader skill, 2 one without its row, 3 is full with no skill, 4 has a gap, 5 is
// main. Page indexes and button tags start at 0 while team ids start at 1, so turn(3) shows team
// 4.
class TeamTest : public LessonTest {
protected:
    void SetUp() override {
        LessonTest::SetUp();
        // Marks the tutorial as already seen, so it doesn't open over the team screen; the
        // tutorial test sets the flag back to false before entering.
        AppData::setBool("IS_SHOW_TUTORIAL_110", true);
        addCard({{"ID", 1}, {"CHARA_ID", masterCard(31)}});
        addCards(2, 8);  // 2 to 9: master 2001, no leader skill
        addCard({{"ID", 10}, {"CHARA_ID", masterCard(32)}});
        setTeam(1, {1, 2, 3, 4, 5, 6, 7}, 0);  // a leader skill with its row
        setTeam(2, {10, 2}, 0);                // a leader skill whose row is missing
        setTeam(3, {8, 2, 3, 4, 5, 6, 7}, 0);  // no leader skill, full
        setTeam(4, {1, 2, 0, 4, 5, 6, 7}, 0);  // a gap in slot 3
        // Slot 8 is filled by reading the row, changing one column and writing it back. Team 4
        // then has seven filled columns although slot 3 is empty, so a check that merely counted
        // members would wrongly take it as full.
        Record fourth = du()->userParty_get(4);
        fourth["CHARA_ID_8"] = 9;
        du()->userParty_update(fourth);
        setTeam(5, {9, 2, 3, 4, 5, 6, 7}, 1);  // the main team
        // shownPage() tells a lit button from a dark one by the _on and _off endings of these
        // names.
        writePictures({"image/lesson/btn_team1_on.png", "image/lesson/btn_team1_off.png", "image/lesson/btn_team2_on.png",
                       "image/lesson/btn_team2_off.png", "image/lesson/btn_team3_on.png", "image/lesson/btn_team3_off.png",
                       "image/lesson/btn_team4_on.png", "image/lesson/btn_team4_off.png", "image/lesson/btn_team5_on.png",
                       "image/lesson/btn_team5_off.png"});
    }

    // The lesson scene entered on the team screen (scene 61), slid in.
    NodeGameLessonPartyTop* openTeams() {
        // Callers assert on the result before using top(), because a scene that failed to open
        // leaves the pointer null.
        scene = openScene(61);
        if (!scene) return nullptr;
        step(30);
        settle();
        return scene->partyTop;
    }

    // The page turned to through its team button, the scroll ended.
    void turn(int page) {
        // The handler takes the page from the sender's tag. The temporary RefPtr lives until the
        // end of the full expression, so the node outlasts the call but must not be kept after it.
        top()->onPage(tagged(page).get());
        step(30);
    }
    NodeGameLessonPartyTop* top() { return scene ? scene->partyTop : nullptr; }
    std::vector<std::string> pageTexts(int page) { return labelTexts(top()->pageView->getItem(page)); }
    int posts() {
        // Settling first lets requests still under way reach the server, so that a difference
        // between two counts belongs to the action in between.
        settle();
        return server.requestCount(kPartyPost);
    }
    // The page shown, and that the lit team button is the same one.
    int shownPage() {
        const int page = top()->currentPage();
        for (int i = 0; i < NodeGameLessonPartyTop::kPageCount; ++i) {
            auto* normal = dynamic_cast<engine::Sprite*>(top()->teamButtons[i]->getNormalImage());
            // A normal image that isn't a sprite counts as dark, so the button of the current page
            // would then fail the check. Comparing all buttons catches a second lit one as well as
            // a missing one.
            const bool lit = normal && normal->getResourceName().find("_on.png") != std::string::npos;
            EXPECT_EQ(lit, i == page) << "button " << i << " on page " << page;
        }
        return page;
    }
    static engine::RefPtr<engine::Node> tagged(int tag) {
        engine::RefPtr<engine::Node> node(engine::Node::create());
        node->setTag(tag);
        return node;
    }
    // Reads the saved row, not the icons on the screen, so it shows what was really written. Index
    // 0 is slot 1, index 7 is slot 8, and 0 means an empty slot.
    std::vector<int> membersOf(int team) {
        const Record row = du()->userParty_get(team);
        std::vector<int> ids;
        for (int slot = 1; slot <= 8; ++slot) ids.push_back(intOf(row, "CHARA_ID_" + std::to_string(slot)));
        return ids;
    }

    // Set by openTeams(). A test that puts a panel straight on the layer leaves it null and can't
    // use top() or icon().
    GameLessonTopScene* scene = nullptr;
};

// The expected totals come from getPartyInfo() and are also checked against fixed numbers, so an
// error shared by the page and the calculation would still show.
TEST_F(TeamTest, PagesShowTheLeaderSkillAndTheTotalsOfTheirTeam) {
    ASSERT_NE(openTeams(), nullptr);
    EXPECT_EQ(shownPage(), 4) << "the main team first";
    ASSERT_EQ(top()->pageView->getPageCount(), 5);
    // The label joins the page number and the team name, as in "1 チーム1".
    for (int page = 0; page < 5; ++page) EXPECT_TRUE(contains(pageTexts(page), std::to_string(page + 1) + " チーム" +
                                                                                  std::to_string(page + 1)));

    const std::vector<std::string> first = pageTexts(0);
    EXPECT_TRUE(contains(first, "キュートのボーカル10%アップ"));
    const Record totals = du()->getPartyInfo(1, -1, 0.0f, 1, 1, 0, 0, Record());
    const int overall = intOf(totals, "TOTAL_VOCAL") + intOf(totals, "TOTAL_PERFORM") + intOf(totals, "TOTAL_VISUAL");
    // Seven members bring 700 to each value, and the leader skill adds 10% of the vocal total, 70.
    // The sum is 770 + 700 + 700 = 2170; with LIFE it would be 2870, which must not appear.
    EXPECT_EQ(overall, 770 + 700 + 700);
    EXPECT_TRUE(contains(first, std::to_string(overall)));
    EXPECT_FALSE(contains(first, std::to_string(overall + intOf(totals, "TOTAL_LIFE")))) << "LIFE is not in it";
    EXPECT_TRUE(contains(first, "700")) << "LIFE on its own";
    EXPECT_TRUE(contains(first, "770 (+70)"));
    EXPECT_TRUE(contains(first, "700 (+0)"));

    // Team 2's leader has a skill whose row can't be found. That case has its own text and must
    // not be mixed up with "なし", which stands for a leader without a skill.
    EXPECT_TRUE(contains(pageTexts(1), "※このバージョンでは対応していません"));
    EXPECT_TRUE(contains(pageTexts(2), "なし"));
    EXPECT_TRUE(contains(pageTexts(4), "なし"));
}

TEST_F(TeamTest, MemberButtonsSitInTheirSlotsAndAnEmptySlotIsChosenWithNoCard) {
    ASSERT_NE(openTeams(), nullptr);
    turn(3);
    engine::Node* page = top()->pageView->getItem(3);
    std::vector<engine::Node*> buttons;
    // The lambda calls itself, so it needs a named std::function captured by reference; an auto
    // variable could not be used inside its own initializer.
    std::function<void(engine::Node*)> collect = [&](engine::Node* node) {
        for (engine::Node* child : node->getChildren()) {
            if (dynamic_cast<NodeCommonCharaButton*>(child)) buttons.push_back(child);
            collect(child);
        }
    };
    collect(page);
    // Seven buttons show both rules at once: the empty slot 3 still gets a button, and the card in
    // slot 8 gets none.
    ASSERT_EQ(buttons.size(), 7u);
    // Indexed by the button's tag, which is the slot minus one. The leader stands in the middle at
    // 474 and the others alternate right and left in steps of 128: 602, 346, 730, 218 and so on.
    const float xs[7] = {474, 602, 346, 730, 218, 858, 90};
    for (engine::Node* button : buttons) EXPECT_FLOAT_EQ(button->getPositionX(), xs[button->getTag()]);

    engine::Node* gap = nullptr;
    for (engine::Node* button : buttons)
        if (button->getTag() == 2) gap = button;
    // Tag 2 is slot 3. The tap stores the team as an id from 1 but the position as an index from
    // 0, and card 0 says that the slot is empty.
    top()->eventFromView("onCommonCharaTap", gap);
    EXPECT_EQ(du()->selectedPartyId, 4);
    EXPECT_EQ(du()->selectedPartyPos, 2);
    EXPECT_EQ(du()->selectedPartyCharaId, 0);
    top()->eventFromView("onCommonCharaTap", gap);  // busy: ignored
    step(30);
    ASSERT_NE(scene->charaList, nullptr);
    EXPECT_EQ(scene->charaList->listMode, 1);
}

// Three cases run in one scene: already main, refused, accepted. Post counts are compared with the
// one taken at the start, so the refusal must add nothing and the success exactly one.
TEST_F(TeamTest, MakeMain) {
    ASSERT_NE(openTeams(), nullptr);
    const int before = posts();

    // The main team: the sound and nothing else.
    top()->onMain(nullptr);
    EXPECT_TRUE(openPopup(scene).empty());
    EXPECT_EQ(intOf(du()->userParty_get(5), "PRIORITY"), 1);
    EXPECT_EQ(posts(), before);
    EXPECT_TRUE(contains(playedEffects(), "se_btn_positive"));

    // A gap in slots 1 to 7 refuses, whatever slot 8 holds.
    turn(3);
    top()->onMain(nullptr);
    const Record refusal = openPopup(scene);
    EXPECT_EQ(intOf(refusal, "type"), 0);
    EXPECT_EQ(textOf(refusal, "title"), "メイン設定");
    EXPECT_EQ(textOf(refusal, "message"), "メンバーがかけているチームは\nメインに設定できません。");
    EXPECT_EQ(intOf(du()->userParty_get(4), "PRIORITY"), 0);
    EXPECT_EQ(posts(), before);
    dismissPopup(scene);

    // A full team becomes the only main team.
    turn(2);
    top()->onMain(nullptr);
    // The right side is a bool compared as 0 or 1: team 3 must have priority 1 and the others 0,
    // which includes team 5 losing the mark it had.
    for (int team = 1; team <= 5; ++team) EXPECT_EQ(intOf(du()->userParty_get(team), "PRIORITY"), team == 3) << team;
    EXPECT_EQ(AppData::getInt("selectedMainPartyId"), 3);
    EXPECT_EQ(top()->mainPartyIndex, 2);
    // The mark travels to the new team's button, so its position is compared after enough frames
    // for the move.
    step(12);
    EXPECT_EQ(top()->mainMark->getPosition(), top()->btnPos[2]);
    // Two rows change, the old main team and the new one, yet a single request goes out.
    EXPECT_EQ(posts(), before + 1);
    EXPECT_EQ(textOf(du()->userParty_get(3), "PARTY_NAME"), "チーム3");
}

// Refusal and question are told apart by the pop-up's type: 0 just informs, while 3 waits for an
// answer, and the team is emptied when that answer comes.
TEST_F(TeamTest, Disband) {
    ASSERT_NE(openTeams(), nullptr);
    top()->onRemove(nullptr);  // the main team
    Record popup = openPopup(scene);
    EXPECT_EQ(intOf(popup, "type"), 0);
    EXPECT_EQ(textOf(popup, "title"), "チーム解散");
    EXPECT_EQ(textOf(popup, "message"), "メインのチームは\n解散できません。");
    dismissPopup(scene);
    EXPECT_EQ(membersOf(5)[0], 9);

    turn(3);
    top()->onRemove(nullptr);
    popup = openPopup(scene);
    EXPECT_EQ(intOf(popup, "type"), 3);
    EXPECT_EQ(textOf(popup, "message"), "チームを解散しますか？");
    // An assertion, because the test later sends this selector by hand; with another name that
    // event would not stand for the yes button.
    ASSERT_EQ(textOf(popup, "positiveSelector"), "onTeamReset");
    EXPECT_EQ(membersOf(4), (std::vector<int>{1, 2, 0, 4, 5, 6, 7, 9})) << "nothing before the answer";
    const int before = posts();
    dismissPopup(scene);
    scene->eventFromView("onTeamReset", nullptr);  // the yes button's selector
    // Disbanding clears slots 1 to 7 and leaves slot 8 as it was, so card 9 stays. The row itself
    // also stays, with its name and priority.
    EXPECT_EQ(membersOf(4), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 9}));
    EXPECT_EQ(textOf(du()->userParty_get(4), "PARTY_NAME"), "チーム4");
    EXPECT_EQ(intOf(du()->userParty_get(4), "PRIORITY"), 0);
    EXPECT_EQ(posts(), before + 1);
    EXPECT_EQ(shownPage(), 3);
    EXPECT_TRUE(contains(pageTexts(3), "0 (+0)")) << "the page is rebuilt";
}

TEST_F(TeamTest, PagingWrapsAndASwipeChoosesTheTeam) {
    ASSERT_NE(openTeams(), nullptr);
    turn(0);
    EXPECT_EQ(du()->selectedPartyId, 1);
    // Left from page 0 wraps to page 4, and right from there wraps back to 0. The selected team
    // has to follow as page plus one, since other panels read it from the user data.
    top()->onLeft(nullptr);
    step(30);
    EXPECT_EQ(shownPage(), 4);
    EXPECT_EQ(du()->selectedPartyId, 5);
    top()->onRight(nullptr);
    step(30);
    EXPECT_EQ(shownPage(), 0);
    EXPECT_EQ(du()->selectedPartyId, 1);

    // The finger goes 400 points to the left, which brings the next page, from 0 to 1, and selects
    // team 2 without any button being pressed.
    testsupport::touchBegin(700, 480);
    testsupport::touchMove(600, 480);
    testsupport::touchMove(300, 480);
    testsupport::touchEnd(300, 480);
    step(30);
    EXPECT_EQ(shownPage(), 1);
    EXPECT_EQ(du()->selectedPartyId, 2);
}

TEST_F(TeamTest, Rename) {
    ASSERT_NE(openTeams(), nullptr);
    turn(1);
    const int before = posts();
    // The sender's tag is the page, so tag 1 edits team 2.
    top()->onEdit(tagged(1).get());
    engine::Node* popup = top()->getChildByTag(NodeGameLessonPartyTop::kRenamePopupTag);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getLocalZOrder(), 999999999);
    top()->onEdit(tagged(1).get());  // open already: ignored
    engine::ui::EditBox* box = top()->nameEditBox;
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getText(), std::string("チーム2"));

    box->openKeyboard();
    ASSERT_TRUE(box->replaceText(""));
    top()->finishEdit(tagged(1).get());
    EXPECT_NE(top()->getChildByTag(NodeGameLessonPartyTop::kRenamePopupTag), nullptr) << "an empty name stays open";
    EXPECT_EQ(textOf(du()->userParty_get(2), "PARTY_NAME"), "チーム2");

    // Quotes, a bracket, a semicolon and dashes all have a meaning in SQL, so the name must come
    // back unchanged and the table must still hold five rows. The last character takes three bytes
    // in UTF-8, twelve in all, so the limit of ten counts characters, not bytes.
    const std::string name = "a'b\"c);--ア";  // ten characters
    ASSERT_TRUE(box->typeText(name + "X"));
    EXPECT_EQ(box->getText(), name) << "the eleventh character is refused";
    top()->finishEdit(tagged(1).get());
    EXPECT_EQ(top()->getChildByTag(NodeGameLessonPartyTop::kRenamePopupTag), nullptr);
    EXPECT_EQ(textOf(du()->userParty_get(2), "PARTY_NAME"), name);
    EXPECT_EQ(du()->userParty_get().size(), 5u);
    EXPECT_EQ(posts(), before + 1);
    EXPECT_TRUE(contains(pageTexts(1), "2 " + name));
}

TEST_F(TeamTest, RenamePopupSwallowsEveryTouch) {
    ASSERT_NE(openTeams(), nullptr);
    // Opened on the main team's page, where the screen starts, so any swipe that got through would
    // show as a page other than 4.
    top()->onEdit(tagged(4).get());
    testsupport::touchBegin(700, 480);
    testsupport::touchMove(200, 480);
    testsupport::touchEnd(200, 480);
    step(30);
    EXPECT_EQ(top()->currentPage(), 4) << "the page view under the pop-up took no swipe";
    top()->onEditCancel(nullptr);
    EXPECT_EQ(top()->getChildByTag(NodeGameLessonPartyTop::kRenamePopupTag), nullptr);
    EXPECT_FALSE(top()->isRenameOpen);
}

TEST_F(TeamTest, TutorialShowsOnTheFirstVisitOnly) {
    // Undoes the flag that SetUp() set; it has to happen before the scene opens.
    AppData::setBool("IS_SHOW_TUTORIAL_110", false);
    ASSERT_NE(openTeams(), nullptr);
    EXPECT_NE(scene->getChildByTag(NodeGameLessonPartyTop::kTutorialTag), nullptr);
    EXPECT_EQ(du()->tutorialStep, 110);
    top()->eventFromView("onTutorialNext", nullptr);
    EXPECT_EQ(scene->getChildByTag(NodeGameLessonPartyTop::kTutorialTag), nullptr);
    // Opens the scene anew without touching the flag, so the tutorial stays away because the first
    // visit was remembered. It is looked up on the scene, not on the team screen.
    ASSERT_NE(openTeams(), nullptr);
    EXPECT_EQ(scene->getChildByTag(NodeGameLessonPartyTop::kTutorialTag), nullptr);
}

// ============================================================================ position change

class PosChangeTest : public TeamTest {
protected:
    // The position change of team 1 over the team screen, opened.
    NodeGameLessonPartyPosChange* openPosChange() {
        if (!openTeams()) return nullptr;
        // The screen opens on the main team, page 4, so team 1 has to be chosen before the
        // position change is opened for it.
        turn(0);
        top()->onPositionChange(nullptr);
        step(10);
        return scene->posChange;
    }
    // The index stays with the card for as long as the panel lives; the icon's slot field tells
    // which place it holds now. After a swap of the first two, icon(0)->slot is 1.
    NodeMovableChara* icon(int k) { return scene->posChange->icons[k]; }
};

// Icons trade slots during the drag, the moment the finger comes near another place, and the saved
// row changes when the decision is made.
TEST_F(PosChangeTest, DraggingSwapsPlacesAndTheDecisionWritesTheSlots) {
    ASSERT_NE(openPosChange(), nullptr);
    NodeGameLessonPartyPosChange* pop = scene->posChange;
    ASSERT_EQ(pop->icons.size(), 7u);
    EXPECT_EQ(pop->skillNameLabel->getString(), "応援リーダー");
    for (int k = 0; k < 7; ++k) EXPECT_EQ(icon(k)->getPosition(), changePos[k]) << k;

    // 51 points from every place: nothing is picked up.
    testsupport::touchBegin(546, 381);
    // Passing right over place 1 must not grab the card there either: a touch that began on
    // nothing stays empty-handed to its end.
    testsupport::touchMove(668, 330);
    testsupport::touchEnd(668, 330);
    step(8);
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(icon(k)->getPosition(), changePos[k]) << k;
        EXPECT_EQ(icon(k)->slot, k);
    }

    // The leader dragged onto place 1: the card there flies to place 0 at once.
    testsupport::touchBegin(546, 330);
    // The held icon is raised so that it is drawn above the ones it passes.
    EXPECT_EQ(icon(0)->getLocalZOrder(), 2);
    testsupport::touchMove(668, 330);
    EXPECT_EQ(icon(0)->slot, 1);
    EXPECT_EQ(icon(1)->slot, 0);
    EXPECT_TRUE(icon(1)->isMoving);
    step(7);
    EXPECT_EQ(icon(1)->getPosition(), changePos[0]);
    EXPECT_FALSE(icon(1)->isMoving);
    EXPECT_EQ(icon(0)->getPosition(), engine::Vec2(668, 330)) << "under the finger";
    // About 95 points from place 1 and so too far to count as any swap. On release the icon
    // returns to the place it holds, not to where the finger was.
    testsupport::touchMove(700, 420);
    testsupport::touchEnd(700, 420);
    step(8);
    EXPECT_EQ(icon(0)->getPosition(), changePos[1]);
    EXPECT_EQ(pop->skillNameLabel->getString(), "なし") << "the card now in place 0 has no leader skill";
    EXPECT_EQ(pop->skillDetailLabel->getString(), "");

    Record before = du()->userParty_get(1);
    before["CHARA_ID_8"] = 9;
    du()->userParty_update(before);
    // The panel keeps its own record of the team, so slot 8 is set there as well as in the saved
    // row. The decision must then carry card 9 through although no icon stands for it.
    pop->team["CHARA_ID_8"] = 9;
    const int postsBefore = posts();
    pop->onChange(nullptr);
    EXPECT_EQ(membersOf(1), (std::vector<int>{2, 1, 3, 4, 5, 6, 7, 9}));
    EXPECT_EQ(textOf(du()->userParty_get(1), "PARTY_NAME"), "チーム1");
    EXPECT_EQ(intOf(du()->userParty_get(1), "PRIORITY"), 0);
    // The scene has let go of the panel here, so pop must not be used from this point on.
    EXPECT_EQ(scene->posChange, nullptr);
    EXPECT_EQ(posts(), postsBefore + 1);
    EXPECT_TRUE(contains(pageTexts(0), "なし")) << "the team's page is rebuilt";
}

// Without the in-flight rule, an icon on its way would be swapped back as soon as the finger met
// it, and two cards could flicker between places during one drag.
TEST_F(PosChangeTest, AnIconInFlightIsNotSwappedAgainAndCancelWritesNothing) {
    ASSERT_NE(openPosChange(), nullptr);
    // Place 0 dragged over place 2, then at once over the icon that flies from place 2 to 0.
    testsupport::touchBegin(546, 330);
    testsupport::touchMove(424, 330);
    ASSERT_EQ(icon(2)->slot, 0);
    step(3);  // half way to place 0
    // 546 - 500 = 46, inside the radius of 50, while place 2 at 424 is 76 away; the flying icon
    // alone is in reach.
    testsupport::touchMove(500, 330);  // within 50 of the flying icon (near 546 now)
    EXPECT_EQ(icon(2)->slot, 0);
    EXPECT_EQ(icon(0)->slot, 2);
    // A cancelled touch ends like a release: both icons settle in the places they hold, and the
    // swap stands on the screen.
    testsupport::touchCancel(500, 330);
    step(8);
    EXPECT_EQ(icon(0)->getPosition(), changePos[2]);
    EXPECT_EQ(icon(2)->getPosition(), changePos[0]);
    EXPECT_EQ(scene->posChange->skillNameLabel->getString(), "なし");

    scene->posChange->onBack(nullptr);
    EXPECT_EQ(scene->posChange, nullptr);
    EXPECT_EQ(membersOf(1), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 0}));
}

// Runs on the bare test layer, which records event names, so the order of the calls to the parent
// can be compared.
TEST_F(PosChangeTest, TheDecisionAsksForTheRebuildBeforeLeaving) {
    // The panel takes its team from the selected id, so this must be set before it is created.
    du()->selectedPartyId = 2;
    auto* pop = NodeGameLessonPartyPosChange::createWithParent(layer);
    layer->addChild(pop, 1);
    step(10);
    ASSERT_EQ(pop->icons.size(), 7u);
    EXPECT_EQ(pop->skillDetailLabel->getString(), "※このバージョンでは対応していません");
    EXPECT_EQ(pop->skillNameLabel->getString(), "");
    // The empty slot 3 dragged onto the leader's place.
    testsupport::touchBegin(424, 330);
    testsupport::touchMove(546, 330);
    testsupport::touchEnd(546, 330);
    step(8);
    EXPECT_EQ(pop->skillNameLabel->getString(), "なし") << "an empty place 0";
    // Drops events from opening and dragging, leaving those of the decision.
    layer->events.clear();
    pop->onChange(nullptr);
    pop->onChange(nullptr);  // busy: ignored
    // The rebuild has to be asked for first, because leaving takes the panel away. One pair of
    // events also shows that the second call did nothing.
    EXPECT_EQ(layer->events, (std::vector<std::string>{"updateParty", "backToPartyTopFromPosChange"}));
    // Card 10 went from slot 1 to slot 3 in exchange for the empty place, so a team may be saved
    // without a leader.
    EXPECT_EQ(membersOf(2), (std::vector<int>{0, 2, 10, 0, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace lessontest
