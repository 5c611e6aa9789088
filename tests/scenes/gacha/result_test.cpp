// The result scene: the card grid and the gift slot, the card detail, the draw-again button by
// the first case that applies, drawing again through the shared flow, and the tutorial's commit
// of the prepared draw into the five teams and the end of the tutorial.
#include <gtest/gtest.h>

#include "GachaFixture.h"
#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "platform/ActivityBridge.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Sprite.h"
#include "scenes/gacha/GameGachaResultScene.h"
#include "support/FaultSweep.h"
#include "widgets/NodeCommonTutorial.h"

namespace gachatest {
namespace {

using testsupport::labelTexts;
using testsupport::spritesOf;

// Runs the result scene on state placed by hand. Each scene test goes through open(), which fills
// the DataUser fields with the gacha, the draw kind and the drawn rows before the scene is
// created. Buttons are then found by picture path and tapped, while pop-up answers are sent as
// event names through eventFromView(). Outcomes are read back from DataUser, the user database,
// the test server's requests and the current scene id. The tutorial tests that refuse database
// statements install a hook just before the event and clear it right after, so that the checks and
// a second attempt run unhindered.
class ResultTest : public GachaSceneTest {
protected:
    void SetUp() override {
        GachaSceneTest::SetUp();
        writeStandardGachas();
        SceneRegistry::setStandIn("GameGachaAnimationScene");
    }
    // TYPE 2 marks a card; the member cases further down use TYPE 1 for an item. "owned" becomes
    // USER_CHARA_ID, the number a tap hands to the detail pop-up.
    static Record cardRow(int id, int rare, bool isNew, int owned = 1) {
        return {{"TYPE", 2}, {"ID", id}, {"USER_CHARA_ID", owned}, {"RARE", rare}, {"IS_NEW", isNew}, {"BG", ""}};
    }
    // The result of a draw of that gacha, kind and rows, opened as the running scene.
    GameGachaResultScene* open(int gachaId, int kind, RecordList rows, int tab = 0) {
        // The list is loaded first because the tab index is a position in it. The tab passed in
        // survives only when no row has the wanted ID.
        du()->gachaList = DataMaster::getInstance()->getGachaData(true);
        for (size_t t = 0; t < du()->gachaList.size(); ++t)
            if (records::intOf(du()->gachaList[t], "ID") == gachaId) tab = static_cast<int>(t);
        du()->selectedGachaId = gachaId;
        du()->selectedGachaIndex = tab;
        du()->gachaDrawKind = kind;
        // The rows arrive by value, so moving them here leaves the caller's own list, such as the
        // tutorial's prepared cards, intact.
        du()->gachaResultCards = std::move(rows);
        runScene(GameGachaResultScene::createScene());
        // Null when another scene is running, which is why several tests assert on the result
        // before using it.
        return dynamic_cast<GameGachaResultScene*>(running());
    }
    // The menu positions of the card buttons, in row order.
    static std::vector<engine::Vec2> cardSlots(Base* scene) {
        // A card button is a menu directly under the scene with exactly one item whose normal
        // image lies under image/chara/card. The picture test keeps out other single-item menus
        // such as the OK button. The order of the result is the order of the scene's children.
        std::vector<engine::Vec2> out;
        for (engine::Node* child : scene->getChildren()) {
            auto* menu = dynamic_cast<engine::Menu*>(child);
            if (!menu || menu->getChildrenCount() != 1) continue;
            auto* item = dynamic_cast<engine::MenuItemImage*>(menu->getChildren()[0]);
            auto* picture = item ? dynamic_cast<engine::Sprite*>(item->getNormalImage()) : nullptr;
            if (picture && picture->getResourceName().find("image/chara/card") != std::string::npos)
                out.push_back(menu->getPosition());
        }
        return out;
    }
    // The draw-again button and its label.
    static engine::MenuItem* againButton(Base* scene, const std::string& picture) { return itemOf(scene, picture); }
};

TEST_F(ResultTest, OneCardIsTheLargePictureInTheMiddle) {
    GameGachaResultScene* scene = open(kPremium, 1, {cardRow(2001, 4, true)});
    ASSERT_NE(scene, nullptr);
    // The button is found by the path of its own picture, so a card shown with another picture
    // variant gives null here.
    engine::MenuItem* card = itemOf(scene, Manager::getPathServerCharaImage(2001, 0, 10));
    ASSERT_NE(card, nullptr);
    EXPECT_FLOAT_EQ(card->getScale(), 0.575f);
    // The item sits in a menu of its own and the menu carries the place on the screen, hence the
    // parent's position.
    EXPECT_EQ(card->getParent()->getPosition(), engine::Vec2(588, 330));
    const std::vector<engine::Node*> icons = spritesOf(scene, "image/gacha/icon_new3.png");
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0]->getPosition(), engine::Vec2(678, 501));
    // The frame is a sprite on the card itself, chosen by the row's RARE: 4 gives card_rare4.png.
    EXPECT_EQ(spritesOf(card, Manager::getPathServerImage("image/chara/card640/card_rare4.png")).size(), 1u);

    // A tap opens the owned card's detail.
    card->activate();
    EXPECT_NE(scene->getChildByTag(OverlayTag::kCharaDetail), nullptr);
    EXPECT_EQ(records::intOf(scene->popupDescription, "type"), 25);
    // 1 is the default "owned" of cardRow(), so the pop-up received USER_CHARA_ID and not the
    // card's ID 2001.
    EXPECT_EQ(records::intOf(scene->popupDescription, "userCharaId"), 1);
}

TEST_F(ResultTest, TenFriendCardsWithTheGiftFillTwoRows) {
    setBalances(0, 0, 1400);
    RecordList rows;
    // Even rows are card 1201 with RARE 1, odd rows card 1305 with RARE 2.
    for (int i = 0; i < 10; ++i) rows.push_back(cardRow(i % 2 ? 1305 : 1201, 1 + i % 2, false));
    GameGachaResultScene* scene = open(kFriend, 10, rows);
    const std::vector<engine::Vec2> slots = cardSlots(scene);
    ASSERT_EQ(slots.size(), 10u);
    // The first row holds six cards, 180 apart: x runs from 138 to 138 + 180 * 5 = 1038.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(slots[i], engine::Vec2(138 + 180 * i, 436)) << i;
    // The second row starts at 228 and holds the other four cards, the last at 228 + 180 * 3 =
    // 768. The gift takes the fifth place, 228 + 180 * 4 = 948.
    for (int i = 6; i < 10; ++i) EXPECT_EQ(slots[i], engine::Vec2(228 + 180 * (i - 6), 216)) << i;
    const std::vector<engine::Node*> gift = spritesOf(scene, "image/gacha/frame_gacha_gift.png");
    ASSERT_EQ(gift.size(), 1u);
    EXPECT_EQ(gift[0]->getPosition(), engine::Vec2(948, 216)) << "the gift in the last slot";

    // Friend points for 14 draws: the 10-draw, priced at ten single draws.
    engine::MenuItem* again = againButton(scene, "image/gacha/btn_gacha1_10.png");
    ASSERT_NE(again, nullptr);
    // 1400 points would pay for 14 draws at 100 each, but the button stops at ten: 10 * 100 gives
    // X1000.
    EXPECT_EQ(labelTexts(again), std::vector<std::string>{"X1000"});
    again->activate();
    // The tap itself sets the draw kind to the number of draws on the button and opens a pop-up;
    // nothing has been drawn at this point.
    EXPECT_EQ(du()->gachaDrawKind, 10);
    EXPECT_EQ(records::intOf(popupOf(scene), "type"), 9);
}

TEST_F(ResultTest, DrawAgainButtonByTheFirstCaseThatApplies) {
    // Each row names one draw and the button expected after it. Friend points decide by what is
    // left: 50 pay for no draw and leave OK, 300 pay for three and give X300. Kinds 101 to 103 and
    // 201 end in OK whatever the gacha offers. With eleven rows the price is X250, dark at a
    // balance of 250 and eb0000 at 249, while the single draw keeps 363636 even at 0.
    struct Case {
        const char* name;
        int gacha;
        int kind;
        int rows;
        int paid;
        int friendPoints;
        const char* button;  // the draw-again picture, or the OK button
        const char* label;
        // Hexadecimal text colour of the price; empty in the OK cases, which leave the loop before
        // the price is looked at.
        const char* colour;
    } cases[] = {
        {"friend points for none", kFriend, 1, 1, 0, 50, "image/system/btn_ok1.png", "", ""},
        {"friend points for three", kFriend, 1, 1, 0, 300, "image/gacha/btn_gacha1_3.png", "X300", "363636"},
        {"SR ticket", kPremium, 101, 1, 0, 0, "image/system/btn_ok1.png", "", ""},
        {"UR ticket", kPremium, 102, 1, 0, 0, "image/system/btn_ok1.png", "", ""},
        {"SR+ ticket", kPremium, 103, 1, 0, 0, "image/system/btn_ok1.png", "", ""},
        {"daily", kPremium, 201, 1, 0, 0, "image/system/btn_ok1.png", "", ""},
        {"eleven rows, enough", kPremium, 11, 11, 250, 0, "image/gacha/btn_gacha0_11.png", "X250", "363636"},
        {"eleven rows, short", kPremium, 11, 11, 249, 0, "image/gacha/btn_gacha0_11.png", "X250", "eb0000"},
        {"one row, no limit", kPremium, 1, 1, 0, 0, "image/gacha/btn_gacha0_1.png", "X25", "363636"},
        {"limited, one left", kLimited, 1, 1, 0, 0, "image/gacha/btn_gacha2_1.png", "X25(あと1回)", "363636"},
    };
    // One single draw of the limited gacha is already counted. Two is its limit, so the label of
    // the last case reads one left. The row is there for all cases but concerns only kLimited.
    du()->userGacha_insert({{"GACHA_ID", kLimited}, {"GACHA_TYPE", 2}, {"GACHA_COUNT", 1}, {"USE_ITEM_TYPE", 3},
                            {"USE_ITEM_COUNT", 25}, {"SYSTEM_FIRST_TIME", 1}, {"SYSTEM_ACCESS_TIME", 1}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The trailing 3 is the ticket count that the eleven-draw button shows as its last label.
        setBalances(c.paid, 0, c.friendPoints, 3);
        RecordList rows(c.rows, cardRow(1201, 1, false));
        GameGachaResultScene* scene = open(c.gacha, c.kind, rows);
        engine::MenuItem* button = againButton(scene, c.button);
        ASSERT_NE(button, nullptr);
        const bool ok = std::string(c.button) == "image/system/btn_ok1.png";
        // Looks for the single premium button in all cases, so one that appears beside the
        // expected button is caught too.
        EXPECT_EQ(itemOf(scene, "image/gacha/btn_gacha0_1.png") != nullptr, std::string(c.button) == "image/gacha/btn_gacha0_1.png");
        if (ok) {
            // OK stands in the middle at x 568, whereas the draw-again button stands at 660.
            EXPECT_EQ(button->getParent()->getPosition(), engine::Vec2(568, 52));
            button->activate();
            EXPECT_EQ(du()->currentSceneId, GachaDrawScene::kTopSceneId);
            // The OK button has no price, tag or ticket count to check.
            continue;
        }
        EXPECT_EQ(button->getParent()->getPosition(), engine::Vec2(660, 52));
        // The tag carries the tab index that open() found for the gacha.
        EXPECT_EQ(button->getTag(), du()->selectedGachaIndex);
        // The price is the button's first label; the ticket count, where there is one, comes last.
        engine::Label* price = testsupport::labelsUnder(button).at(0);
        EXPECT_EQ(price->getString(), c.label);
        EXPECT_EQ(price->getTextColor(), Manager::hexToColor(c.colour, 255));
        if (c.rows == 11) {
            EXPECT_EQ(labelTexts(button).back(), "3") << "the ticket count";
        }
    }
}

TEST_F(ResultTest, DrawingAgainAnnouncesOnlyTheNewDrawAndEndsInTheAnimation) {
    writeCoopEvent();
    // An event and a status answer are in place, so an announcement would have what it needs. The
    // count of 0 status requests at the end therefore means that none was made.
    server.replyJson("/api/v1/coop/status/", R"({"status":"OK","cid":12,"tid":2,"started":1,"finished":0})");
    board();
    setBalances(25, 0, 0);
    // A UR on entering is not announced again; the new draw's R is no UR.
    GameGachaResultScene* scene = open(kPremium, 1, {cardRow(2001, 4, true)});
    // The UR passed in as the earlier result must not be collected as a name to announce.
    EXPECT_TRUE(scene->urCardNames.empty());
    ASSERT_TRUE(press(scene, "image/gacha/btn_gacha0_1.png"));
    // The second press comes while the pop-up of the first is open and must leave that type 5
    // pop-up standing.
    ASSERT_TRUE(press(scene, "image/gacha/btn_gacha0_1.png"));
    EXPECT_EQ(records::intOf(popupOf(scene), "type"), 5);
    // Closing the shop without buying leaves the button usable.
    scene->closePopup();
    scene->eventFromView("onClosePurchasePopup", nullptr);
    // A busy flag left set here would block the next press.
    EXPECT_FALSE(scene->isBusy);
    ASSERT_TRUE(press(scene, "image/gacha/btn_gacha0_1.png"));
    // Set before "onGacha", the event that performs the draw; with 10 the drawn card is 1305.
    draws({10});
    scene->closePopup();
    scene->eventFromView("onGacha", nullptr);
    EXPECT_FALSE(scene->isBusy);
    EXPECT_EQ(records::intOf(du()->gachaResultCards.at(0), "ID"), 1305);
    // The scene change comes some steps after the draw, so the test waits for it and only then
    // counts requests, which takes in those sent on the way.
    ASSERT_TRUE(runUntil([&] { return du()->currentSceneId == GachaDrawScene::kAnimationSceneId; }));
    EXPECT_EQ(server.requestCount("/api/v1/coop/status/"), 0u);
    // The log must name the new card 1305 and not the 2001 the scene was opened with.
    EXPECT_NE(server.lastRequest("/api/v1/userlog/gacharesult/").body.find(R"("result":"1305")"), std::string::npos);
}

TEST_F(ResultTest, TutorialCommitFillsTheFiveTeamsAndEndsTheTutorial) {
    du()->isTutorialEnd = false;
    du()->tutorialStep = 8;
    du()->tutorialSubStep = 2;
    // A marker row: its absence at the end shows that the tutorial's end removed it from
    // userMusic.
    userdb::UserDb::write("INSERT INTO userMusic (MUSIC_ID,DIFFICULTY,PLAY_COUNT) VALUES (?,?,?)", {9999, 1, 1});
    // Seven prepared cards, the fourth the SR.
    const int ids[] = {1201, 1305, 1201, 3002, 1305, 1201, 1305};
    RecordList prepared;
    for (int id : ids) prepared.push_back({{"TYPE", 2}, {"ID", id}});
    // The same seven cards stand both as the prepared draw and, through open(), as the rows on
    // show.
    du()->gachaPreviewCards = prepared;
    // Read before anything is stored, so the new cards can be expected at the numbers following
    // it.
    const int lastCard = userdb::UserDb::readInt("SELECT max(ID) FROM userChara");
    GameGachaResultScene* scene = open(kTutorial, 7, prepared);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(du()->tutorialStep, 8);
    // Entering the scene moves the sub-step from 2 to 3 and leaves the step at 8.
    EXPECT_EQ(du()->tutorialSubStep, 3);
    EXPECT_NE(scene->getChildByTag(NodeCommonTutorial::kTag), nullptr);
    // During the tutorial the back, draw-again and OK buttons are all absent; the tutorial's own
    // pages lead on.
    EXPECT_EQ(itemOf(scene, "image/system/btn_back.png"), nullptr);
    EXPECT_EQ(itemOf(scene, "image/gacha/btn_gacha0_1.png"), nullptr);
    EXPECT_EQ(itemOf(scene, "image/system/btn_ok1.png"), nullptr);

    // Set by hand so that the wait for scene 0 below cannot be met by a 0 left from before.
    du()->currentSceneId = GachaDrawScene::kResultSceneId;
    scene->eventFromView("onTutorialNext", nullptr);
    EXPECT_EQ(scene->getChildByTag(NodeCommonTutorial::kTag), nullptr);
    // Stored cards lastCard + 1 .. + 7 in draw order; the SR (the fourth) leads.
    const int order[] = {4, 1, 2, 3, 5, 6, 7};
    // The teams all get the same members: slot 1 is lastCard + 4, slot 2 is lastCard + 1, slot 5
    // is lastCard + 5.
    for (const Record& team : du()->userParty_get()) {
        for (int slot = 1; slot <= 7; ++slot) {
            EXPECT_EQ(records::textOf(team, "CHARA_ID_" + std::to_string(slot)), std::to_string(lastCard + order[slot - 1]))
                << "team " << records::intOf(team, "ID") << " slot " << slot;
        }
    }
    ASSERT_TRUE(runUntil([&] { return du()->currentSceneId == 0; }, 10.0));
    // A copy of the requests so far. The party must go out first and the draw's log second, so
    // only the first two places are compared; the size check before them keeps the indexing in
    // range.
    const std::vector<testsupport::ReceivedRequest> requests = server.requests();
    // Scene 0 (the title) makes requests of its own once it runs.
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(server.requestCount("/api/v1/user/party/"), 1u);
    EXPECT_EQ(server.requestCount("/api/v1/userlog/gacharesult/"), 1u);
    EXPECT_EQ(requests[0].path, "/api/v1/user/party/");
    EXPECT_EQ(requests[1].path, "/api/v1/userlog/gacharesult/");
    EXPECT_EQ(userdb::UserDb::readInt("SELECT count(*) FROM userMusic WHERE MUSIC_ID = 9999"), 0);
    bool reported = false;
    // Other bridge calls may be recorded as well, so the list is searched for the one report
    // instead of being compared whole.
    for (const auto& call : engine::ActivityBridge::calls())
        if (call.method == "nativeLaunch" && call.args[0].asString() == "onTrackEvent" &&
            call.args[2].asString() == "endTutorial_8")
            reported = true;
    EXPECT_TRUE(reported);
    EXPECT_EQ(du()->tutorialStep, 9);
    EXPECT_EQ(du()->tutorialSubStep, 1);
}

TEST_F(ResultTest, TutorialTeamsThatCannotBeStoredAreWrittenAgainBeforeTheParty) {
    du()->isTutorialEnd = false;
    du()->tutorialStep = 8;
    RecordList prepared = {{{"TYPE", 2}, {"ID", 3002}}, {{"TYPE", 2}, {"ID", 1201}}};
    du()->gachaPreviewCards = prepared;
    // The two prepared cards will be stored as lastCard + 1 and lastCard + 2; as the SR is listed
    // first, draw order and team order agree here.
    const int lastCard = userdb::UserDb::readInt("SELECT max(ID) FROM userChara");
    GameGachaResultScene* scene = open(kTutorial, 7, prepared);
    du()->currentSceneId = GachaDrawScene::kResultSceneId;
    // The state the failed write has to return to, read before the event that writes the teams.
    const RecordList teamsBefore = du()->userParty_get();
    // The third team's write fails: the two before it are not kept either.
    userdb::UserDb::setStatementHookForTesting([n = 0](const std::string& sql) mutable {
        // Returning false refuses a statement. The prefix test comes first, so n counts only
        // writes to userParty: the first two give 1 and 2 and pass, the third gives 3 and is
        // refused.
        return sql.rfind("REPLACE INTO userParty", 0) != 0 || ++n != 3;
    });
    scene->eventFromView("onTutorialNext", nullptr);
    // Cleared here because the second attempt below has to be able to write.
    userdb::UserDb::setStatementHookForTesting(nullptr);
    EXPECT_EQ(du()->userParty_get(), teamsBefore);
    // The two prepared cards and five of the sheet.
    EXPECT_EQ(userdb::UserDb::readInt("SELECT count(*) FROM userChara WHERE ID > ?", {lastCard}), 7) << "cards kept";
    // Kept as a copy, since its selector is still needed after the pop-up has been closed.
    const Record notice = popupOf(scene);
    EXPECT_EQ(records::textOf(notice, "title"), "保存エラー");
    // Some steps for a request to show up: nothing may reach the server while the teams are not
    // stored.
    step(5);
    EXPECT_EQ(server.requestCount(), 0u);

    scene->closePopup();
    // Does what the notice's button does: it sends the selector the notice carries.
    scene->eventFromView(records::textOf(notice, "positiveSelector"), nullptr);
    for (const Record& team : du()->userParty_get()) {
        EXPECT_EQ(records::textOf(team, "CHARA_ID_1"), std::to_string(lastCard + 1)) << records::intOf(team, "ID");
        EXPECT_EQ(records::textOf(team, "CHARA_ID_2"), std::to_string(lastCard + 2)) << records::intOf(team, "ID");
    }
    ASSERT_TRUE(runUntil([&] { return du()->currentSceneId == 0; }, 10.0));
    EXPECT_EQ(server.requestCount("/api/v1/user/party/"), 1u);
    EXPECT_EQ(server.requestCount("/api/v1/userlog/gacharesult/"), 1u);
    // Still seven: the second attempt writes the teams from the cards already stored and adds no
    // cards.
    EXPECT_EQ(userdb::UserDb::readInt("SELECT count(*) FROM userChara WHERE ID > ?", {lastCard}), 7) << "drawn once";
}

// Every statement of the tutorial's five teams refused in turn (the drawn cards stored before):
// the teams are stored together or not at all, and a notice stands for teams not stored.
TEST_F(ResultTest, EveryFaultPointOfTheTutorialTeamsLeavesThemWholeOrUnchanged) {
    du()->isTutorialEnd = false;
    du()->tutorialStep = 8;
    const RecordList prepared = {{{"TYPE", 2}, {"ID", 3002}}, {{"TYPE", 2}, {"ID", 1201}}};
    // Taken once before the sweep, so each run is compared with the teams as they were at the
    // start.
    const RecordList teamsBefore = du()->userParty_get();
    // Declared outside both lambdas because the first opens the scene and the second sends it the
    // event.
    GameGachaResultScene* scene = nullptr;
    // The first lambda brings the scene up to the notice; the second is the step whose statements
    // are refused.
    const testsupport::FaultSweep sweep = testsupport::sweepFaultPoints(
        [&] {
            du()->gachaPreviewCards = prepared;
            scene = open(kTutorial, 7, prepared);
            du()->currentSceneId = GachaDrawScene::kResultSceneId;
            // The cards drawn and stored, the teams not: the notice whose button writes them again.
            userdb::UserDb::setStatementHookForTesting(
                [](const std::string& sql) { return sql.rfind("REPLACE INTO userParty", 0) != 0; });
            scene->eventFromView("onTutorialNext", nullptr);
            userdb::UserDb::setStatementHookForTesting(nullptr);
            // ASSERT_EQ returns only from this lambda, not from the test.
            ASSERT_EQ(records::textOf(popupOf(scene), "positiveSelector"), "onStoreTutorialTeams");
            scene->closePopup();
        },
        [&] {
            scene->eventFromView("onStoreTutorialTeams", nullptr);
            // Teams equal to the old ones mean that the write did not take effect, and then the
            // notice must be up.
            if (du()->userParty_get() == teamsBefore) {
                EXPECT_EQ(records::textOf(popupOf(scene), "title"), "保存エラー");
            }
        });
    EXPECT_GT(sweep.endedBefore, 0);
}

TEST_F(ResultTest, TutorialMembersLeaveSlotsOfMissingNumbersEmpty) {
    auto row = [](int type, int rare, int owned) { return Record{{"TYPE", type}, {"RARE", rare}, {"USER_CHARA_ID", owned}}; };
    // The result has seven places. The first belongs to the first SR (RARE 3) and stays 0 without
    // one, so 11 and 12 start at the second place. A further SR is placed like other cards, and
    // the TYPE 1 row with 99 is passed over. With nine cards, 8 leads and 1 to 6 follow, leaving
    // out 7 and 9.
    struct Case {
        const char* name;
        RecordList rows;
        std::vector<int> members;
    } cases[] = {
        {"no SR", {row(2, 1, 11), row(2, 2, 12)}, {0, 11, 12, 0, 0, 0, 0}},
        {"two SRs, an item", {row(2, 3, 11), row(1, 0, 99), row(2, 3, 12)}, {11, 12, 0, 0, 0, 0, 0}},
        {"nine cards", {row(2, 1, 1), row(2, 1, 2), row(2, 1, 3), row(2, 1, 4), row(2, 1, 5), row(2, 1, 6), row(2, 1, 7),
                        row(2, 3, 8), row(2, 1, 9)},
         {8, 1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A static function of the rows alone, so no scene is opened here.
        EXPECT_EQ(GameGachaResultScene::tutorialMembers(c.rows), c.members);
    }
}

TEST_F(ResultTest, TutorialCommitThatStoresNothingWritesNoTeam) {
    du()->isTutorialEnd = false;
    du()->tutorialStep = 8;
    const RecordList teamsBefore = du()->userParty_get();
    RecordList prepared = {{{"TYPE", 2}, {"ID", 1201}}, {{"TYPE", 2}, {"ID", 3002}}};
    du()->gachaPreviewCards = prepared;
    GameGachaResultScene* scene = open(kTutorial, 7, prepared);
    // Refuses the card inserts and lets other statements through, so the commit already fails at
    // the cards, before there are numbers to put into a team.
    userdb::UserDb::setStatementHookForTesting([](const std::string& sql) { return sql.rfind("INSERT INTO userChara", 0) != 0; });
    scene->eventFromView("onTutorialNext", nullptr);
    userdb::UserDb::setStatementHookForTesting(nullptr);
    EXPECT_EQ(du()->userParty_get(), teamsBefore);
    EXPECT_EQ(records::textOf(popupOf(scene), "title"), "保存エラー");
    step(5);
    // Without stored cards neither the party nor the log of the draw may be sent.
    EXPECT_EQ(server.requestCount(), 0u);

    // Drawing again from the tutorial's pages: sub-step 2 and back to the top.
    scene->closePopup();
    scene->eventFromView("onTutorialResetM", nullptr);
    EXPECT_EQ(du()->tutorialSubStep, 2);
    EXPECT_EQ(du()->currentSceneId, GachaDrawScene::kTopSceneId);
}

}  // namespace
}  // namespace gachatest
