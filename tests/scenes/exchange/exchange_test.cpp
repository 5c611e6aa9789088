// The exchange itself on the encrypted database and the loopback server: what is stored and
// deleted, the two logs in their order and bodies, and what a failed save or a failing log does.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ExchangeFixture.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "framework/Base.h"
#include "scenes/exchange/GameExchangeScene.h"
#include "scenes/exchange/NodeGameExchangeBase.h"
#include "scenes/exchange/NodeGameExchangeCharaList.h"
#include "support/FaultSweep.h"
#include "support/Harness.h"

namespace {

using namespace exchangetest;
using nlohmann::json;
using records::intOf;
using testsupport::ScriptedReply;

// Drives an exchange from its confirmation pop-up to the animation and checks the user data, the
// requests the server received and the overlays on the scene. prepare() must run before
// confirmExchange(), because it leaves the target card and the material choice in du() that the
// button depends on. Special replies have to be scripted between those two calls, since the answer
// to the pop-up is what sets off the save and then the logs. The deleted-card log goes out first
// and the exchange log follows once it has been accepted, so waiting for the second request also
// proves that the first is done.
class ExchangeRulesTest : public ExchangeTest {
protected:
    // Materials 1 and 2 (card 101) and 3 (card 305), a spare 4 and the largest id 40; the
    // wanted card 1203 confirmed and the materials chosen in the order 2, 1, 3.
    void prepare() {
        // The stats of cards 1 and 2 differ on purpose: both are card 101, so only these numbers
        // show which of them a log row describes.
        own(1, 101, {{"LEVEL", 5}, {"LEVEL_EXP", 12}, {"LOVE", 7}, {"LUCK", 2}, {"SKILL_LEVEL", 3}});
        own(2, 101, {{"LEVEL", 9}, {"LEVEL_EXP", 4}, {"LOVE", 1}, {"LUCK", 0}, {"SKILL_LEVEL", 1}});
        own(3, 305, {{"LEVEL", 2}, {"STATUS", 1}});
        own(4, 305);
        // Id 40 leaves a gap after 4. The new card must get 41, the largest id plus one, and not
        // 5.
        own(40, 306);
        scene = openScene();
        // A fatal assertion in a helper leaves only the helper, not the test that called it, and
        // it compiles only while the helper returns void.
        ASSERT_NE(scene, nullptr);
        chooseWanted(1, 1203);
        chooseMaterials({2, 1, 3});
        ASSERT_EQ(du()->exchangeMaterialIds, (std::vector<int>{2, 1, 3}));
    }
    // The exchange button and the confirmation's yes.
    void confirmExchange() {
        ASSERT_TRUE(tapShown("image/exchange/btn_exchange_on.png"));
        step(5);
        // Checked before answering, so that the yes cannot go to some other pop-up.
        ASSERT_EQ(records::textOf(popup(), "positiveSelector"), "onExchangeDo");
        answerPopup("positiveSelector");
    }
    // The index counts from 0. A body that is not JSON makes parse throw, which fails the test.
    json sent(const std::string& path, size_t index) { return json::parse(server.requestsTo(path).at(index).body); }

    GameExchangeScene* scene = nullptr;
};

TEST_F(ExchangeRulesTest, StoresTheNewCardDeletesTheMaterialsAndLogsBoth) {
    prepare();
    // The exchange log waits, so the state between the two replies can be read.
    server.reply(kExchangeLog, ScriptedReply::json(R"({"status":"OK"})").withDelay(400));
    confirmExchange();
    ASSERT_TRUE(testsupport::runUntil([&] { return server.requestCount(kExchangeLog) == 1u; }));
    EXPECT_TRUE(du()->exchangeMaterialIds.empty()) << "emptied once the deleted cards were logged";
    ASSERT_NE(panel(), nullptr);
    EXPECT_TRUE(panel()->busy);

    // Card 4 has the same master id as material 3 and must survive, so removal goes by owned id.
    EXPECT_EQ(ownedIds(), (std::vector<int>{4, 40, 41}));
    const Record card = du()->userChara_get(41);
    EXPECT_EQ(intOf(card, "CHARA_ID"), 1203);
    // The new card starts at level 1 and takes nothing over from the materials, whose levels were
    // 9, 5 and 2.
    EXPECT_EQ(intOf(card, "LEVEL"), 1);
    EXPECT_EQ(intOf(card, "SKILL_LEVEL"), 1);
    EXPECT_EQ(intOf(card, "STATUS"), 0);
    EXPECT_FALSE(du()->userAlbum_get(1203).empty());
    EXPECT_EQ(intOf(du()->exchangeResultChara, "ID"), 41);
    EXPECT_EQ(du()->exchangeTargetCharaId, 0);
    EXPECT_EQ(du()->exchangeGirlId, 0);
    // The used cards stay readable here after their rows are gone, in the order chosen: 2, 1, 3.
    ASSERT_EQ(du()->exchangeUsedCharas.size(), 3u);
    EXPECT_EQ(intOf(du()->exchangeUsedCharas[0], "ID"), 2);
    EXPECT_EQ(intOf(du()->exchangeUsedCharas[2], "REASON_ID"), 5);

    // One request carries the three cards together.
    ASSERT_EQ(server.requestCount(kDeletedLog), 1u);
    const json deleted = sent(kDeletedLog, 0)["charas"];
    ASSERT_EQ(deleted.size(), 3u);
    // The rows follow the choice order 2, 1, 3. Card 2 was stored with LEVEL 9, LEVEL_EXP 4, LOVE
    // 1, LUCK 0 and SKILL_LEVEL 1, which gives "9", "4", "1", "0", "1" in the first row. The
    // numbers travel as strings, and the seconds in lft (22, 21, 23) also tell the cards apart.
    struct Expect {
        const char *cid, *cs, *cl, *ce, *clv, *clc, *cslv, *lft;
    } rows[] = {
        {"101", "0", "9", "4", "1", "0", "1", "2023-11-15 07:13:22"},
        {"101", "0", "5", "12", "7", "2", "3", "2023-11-15 07:13:21"},
        {"305", "1", "2", "0", "0", "0", "1", "2023-11-15 07:13:23"},
    };
    for (size_t i = 0; i < 3; ++i) {
        const json& r = deleted[i];
        EXPECT_EQ(r["cid"], rows[i].cid) << i;
        EXPECT_EQ(r["cs"], rows[i].cs) << i;
        EXPECT_EQ(r["cl"], rows[i].cl) << i;
        EXPECT_EQ(r["ce"], rows[i].ce) << i;
        EXPECT_EQ(r["clv"], rows[i].clv) << i;
        EXPECT_EQ(r["clc"], rows[i].clc) << i;
        EXPECT_EQ(r["cslv"], rows[i].cslv) << i;
        EXPECT_EQ(r["lft"], rows[i].lft) << i;
        EXPECT_EQ(r["lat"], "2024-03-05 07:08:09") << i;
        EXPECT_EQ(r["rid"], "5") << i;
    }

    // The whole object is compared, so an extra or missing field fails too. The text lists master
    // ids in the order chosen: owned cards 2, 1, 3 become 101, 101, 305.
    const json exchange = sent(kExchangeLog, 0);
    EXPECT_EQ(exchange, json({{"exchangeid", "1203"},
                              {"exchangetype", "1"},
                              {"exchangeway", "1203 <- 101, 101, 305"},
                              {"exchangecount", "3"},
                              {"useritemtype", "0"},
                              {"useritemcount", "0"},
                              {"result", "1203 <- 101, 101, 305"}}));

    // The second reply: the panel gives way to the animation, header and home button hidden.
    ASSERT_TRUE(testsupport::runUntil([&] { return scene->animation != nullptr; }));
    EXPECT_EQ(scene->panel, nullptr);
    // Both nodes must still be children of the scene, as they are looked up again here; they are
    // hidden and not removed.
    EXPECT_FALSE(scene->getChildByTag(OverlayTag::kHeader)->isVisible());
    EXPECT_FALSE(scene->getChildByTag(OverlayTag::kHomeButton)->isVisible());
}

// Every statement of an exchange refused in turn: the new card, its album rows and the materials'
// removal are stored together or not at all.
TEST_F(ExchangeRulesTest, EveryFaultPointOfAnExchangeLeavesItWholeOrUndone) {
    own(1, 101, {{"LEVEL", 5}});
    own(2, 101);
    own(3, 305);
    // The first function brings the scene up to the open confirmation, and the second does the
    // exchange itself.
    const testsupport::FaultSweep sweep = testsupport::sweepFaultPoints(
        [&] {
            scene = openScene();
            ASSERT_NE(scene, nullptr);
            chooseWanted(1, 1203);
            chooseMaterials({2, 1, 3});
            ASSERT_TRUE(tapShown("image/exchange/btn_exchange_on.png"));
            step(5);
            ASSERT_EQ(records::textOf(popup(), "positiveSelector"), "onExchangeDo");
        },
        [&] {
            answerPopup("positiveSelector");
            // A completed exchange sets the target to 0. A target still set therefore means the
            // save was undone, and then the player must see the error pop-up.
            if (du()->exchangeTargetCharaId != 0) {
                EXPECT_EQ(records::textOf(popup(), "title"), "保存エラー");
            }
        });
    // A count of zero fails the test even when no check inside the two functions did.
    EXPECT_GT(sweep.endedBefore, 0);
}

TEST_F(ExchangeRulesTest, AFailedSaveKeepsEverythingAndPostsNothing) {
    prepare();
    const std::vector<int> before = ownedIds();
    const int largest = du()->lastInsertId("userChara");
    // The hook refuses just the statement that starts with this text and lets the others pass. If
    // the statement were worded differently, nothing would be refused and the checks below would
    // fail.
    userdb::UserDb::setStatementHookForTesting(
        [](const std::string& sql) { return sql.rfind("DELETE FROM userChara WHERE ID in", 0) != 0; });
    confirmExchange();
    // The hook is static and would outlive this test, so it is taken off before the data is read
    // back.
    userdb::UserDb::setStatementHookForTesting(nullptr);
    settle();

    EXPECT_EQ(ownedIds(), before);
    EXPECT_EQ(du()->lastInsertId("userChara"), largest) << "no card was added";
    EXPECT_TRUE(du()->userAlbum_get(1203).empty());
    // Neither log may report an exchange that was not stored.
    EXPECT_EQ(server.requestCount(kDeletedLog), 0u);
    EXPECT_EQ(server.requestCount(kExchangeLog), 0u);
    EXPECT_EQ(records::textOf(popup(), "title"), "保存エラー");
    // The choice survives the failure, so the player can try again without choosing anew.
    EXPECT_EQ(du()->exchangeMaterialIds, (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(du()->exchangeTargetCharaId, 1203);
    NodeGameExchangeBase* p = panel();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->busy);
    EXPECT_EQ(p->wantedCharaId, 1203);

    // The panel takes taps again, and step 2 asks for the same count.
    closePopup();
    ASSERT_TRUE(tapShown("image/exchange/frame_step2.png"));
    step(30);
    ASSERT_NE(list(), nullptr);
    EXPECT_EQ(list()->requiredCount, 3);
}

// The alert's text of the network-error family ("" when no alert is up).
std::string alertText(Base* scene) {
    // Only a label that begins with these words counts, so other texts on the alert are passed
    // over. The match is returned whole, including a status line such as (NG_X).
    for (const std::string& text : testsupport::labelTexts(scene->getChildByTag(OverlayTag::kAlert)))
        if (text.rfind("電波の良いところで", 0) == 0) return text;
    return "";
}

TEST_F(ExchangeRulesTest, AFailingDeletedCardLogAlertsAndItsRetrySendsTheSameBody) {
    struct Case {
        const char* what;
        ScriptedReply first;
        const char* message;  // empty: any text of the family
    } cases[] = {
        {"transport failure", ScriptedReply::json("").dropped(), ""},
        {"refused", ScriptedReply::json(R"({"status":"NG_X"})"), "電波の良いところで、\n再試行して下さい。\n(NG_X)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prepare();
        // The server is shared by both rounds. Without this the second round would count the
        // requests of the first as well.
        server.clearLog();
        // The first attempt gets the failure and the retry gets the OK.
        server.replySequence(kDeletedLog, {c.first, ScriptedReply::json(R"({"status":"OK"})")});
        confirmExchange();
        ASSERT_TRUE(testsupport::runUntil([&] { return !alertText(scene).empty(); }));
        if (*c.message) {
            EXPECT_EQ(alertText(scene), c.message);
        }
        settle();
        // The exchange log must wait until the deleted cards have been logged.
        EXPECT_EQ(server.requestCount(kExchangeLog), 0u);
        ASSERT_NE(panel(), nullptr);
        EXPECT_TRUE(panel()->busy) << "busy until the chain is through";

        step(8);
        // The tap goes to a fixed screen position, so moving the retry button breaks this step.
        testsupport::tap(568, 130);  // retry
        ASSERT_TRUE(testsupport::runUntil([&] { return scene->animation != nullptr; }));
        const auto sentLogs = server.requestsTo(kDeletedLog);
        ASSERT_EQ(sentLogs.size(), 2u);
        // The materials have already left the database by now, yet the retry must still send their
        // full rows.
        EXPECT_EQ(sentLogs[0].body, sentLogs[1].body);
        EXPECT_EQ(server.requestCount(kExchangeLog), 1u);
        settle();
    }
}

TEST_F(ExchangeRulesTest, TheExchangeLogGoesOnWhateverItsStatus) {
    prepare();
    // The same status on the deleted-card log raises an alert and stops the chain; here it must do
    // neither.
    server.replyJson(kExchangeLog, R"({"status":"NG_X"})");
    confirmExchange();
    ASSERT_TRUE(testsupport::runUntil([&] { return scene->animation != nullptr; }));
    EXPECT_EQ(scene->getChildByTag(OverlayTag::kAlert), nullptr);
    EXPECT_EQ(server.requestCount(kExchangeLog), 1u);
}

}  // namespace
