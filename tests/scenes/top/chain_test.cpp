// The home's check chain: entry, registration, the main team and name plates, the steps that
// wait for the server, the login day, the PIN, the news and the queued notices.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "TopFixture.h"
#include "app/AppData.h"
#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "platform/Clock.h"
#include "platform/MainThread.h"
#include "support/DirectoryInPlaceOf.h"
#include "platform/UserDefault.h"
#include "support/FaultSweep.h"
#include "support/Harness.h"

namespace {

using namespace toptest;

class ChainTest : public TopTest {
protected:
    void TearDown() override {
        userdb::UserDb::setStatementHookForTesting(nullptr);
        TopTest::TearDown();
    }
    // "ID:PRIORITY" of every team, in ID order.
    static std::vector<std::string> teams() {
        std::vector<std::string> out;
        for (const Record& row : rows("SELECT ID, PRIORITY FROM userParty ORDER BY ID"))
            out.push_back(records::textOf(row, "ID") + ":" + records::textOf(row, "PRIORITY"));
        return out;
    }
    // "EVENT_ID/GIRL_ID/PLATE_ID" of every name plate, sorted.
    static std::vector<std::string> plates() {
        std::vector<std::string> out;
        for (const Record& row : rows("SELECT EVENT_ID, GIRL_ID, PLATE_ID FROM userEventPlateItem"))
            out.push_back(records::textOf(row, "EVENT_ID") + "/" + records::textOf(row, "GIRL_ID") + "/" +
                          records::textOf(row, "PLATE_ID"));
        std::sort(out.begin(), out.end());
        return out;
    }
    void visitToIdle() {
        ASSERT_NE(enterHome(), nullptr);
        ASSERT_TRUE(runToIdle());
    }
};

TEST_F(ChainTest, QuietDayRunsTheChainToRestWithTheLayout) {
    Top* top = enterHome();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->getName(), "Top");
    ASSERT_TRUE(runToIdle());
    EXPECT_TRUE(top->layoutBuilt);
    EXPECT_EQ(paths(),
              (std::vector<std::string>{kInfoPage, "/present/support/", "/friend/summary/", "/web/web_ver.txt"}));
    EXPECT_EQ(top->getChildByTag(OverlayTag::kAlert), nullptr);
    EXPECT_FALSE(top->isPopupOpen);
}

TEST_F(ChainTest, NewPlayerRegistersReportsTheTeamAndOnlyThenRunsTheChain) {
    setUserInfo({{"USER_ID", ""}});
    ASSERT_TRUE(userdb::UserDb::write("DELETE FROM userParty"));
    addTeam(1, 1, 0);
    addTeam(2, 0, 11);
    Top* top = enterHome();
    ASSERT_TRUE(runUntil([&] { return apiCount("/user/reg/") == 1; }));
    EXPECT_EQ(paths(), (std::vector<std::string>{"/user/reg/"}));
    ASSERT_TRUE(runToIdle());
    EXPECT_EQ(paths(), (std::vector<std::string>{"/user/reg/", "/token/get/", "/user/party/", kInfoPage,
                                                 "/present/support/", "/friend/summary/", "/web/web_ver.txt"}));
    EXPECT_EQ(records::textOf(du()->userInfo_get(), "USER_ID"), "U-NEW");
    // The team repair belongs to the entry, which the registration took the place of.
    EXPECT_EQ(teams(), (std::vector<std::string>{"1:1", "2:0"}));
    EXPECT_TRUE(top->layoutBuilt);
}

// The registration as the entry reads it decides whether the player registers: a read the
// database refuses is no new player (no second account), and the account's keys kept without
// its id ask for the id with them.
TEST_F(ChainTest, ARefusedRegistrationReadShowsTheNoticeAndRegistersNothing) {
    userdb::UserDb::setStatementHookForTesting(
        [](const std::string& sql) { return sql.find("userInfo") == std::string::npos; });
    Top* top = enterHome();
    settle();
    EXPECT_EQ(popupText("title"), "保存エラー");
    EXPECT_EQ(paths(), std::vector<std::string>{});
    // The disk answers again: the notice's button reads again and the chain runs for the player.
    userdb::UserDb::setStatementHookForTesting(nullptr);
    pressPopup();
    ASSERT_TRUE(runToIdle());
    EXPECT_EQ(apiCount("/user/reg/"), 0u);
    EXPECT_TRUE(top->layoutBuilt);
}

TEST_F(ChainTest, KeysThatCannotBeReadAreNoNewPlayerEither) {
    setUserInfo({{"USER_ID", ""}});
    testsupport::DirectoryInPlaceOf block(writableDir() + ".credentials");
    enterHome();
    settle();
    EXPECT_EQ(popupText("title"), "保存エラー");
    EXPECT_EQ(paths(), std::vector<std::string>{});
    // Readable again (and holding no keys): a new player's registration.
    block.restore();
    pressPopup();
    ASSERT_TRUE(runToIdle());
    EXPECT_EQ(apiCount("/user/reg/"), 1u);
}

TEST_F(ChainTest, KeptKeysWithoutAUserIdAskForTheAccountsIdInsteadOfRegistering) {
    setUserInfo({{"USER_ID", ""}});
    AppData::setString("accessToken", "kept-access");
    AppData::setString("secretToken", "kept-secret");
    server.replyJson(std::string(kApi) + "/user/uidget/", pairReply({{"key", "uid", "U-KEPT"}}));
    enterHome();
    ASSERT_TRUE(runToIdle());
    EXPECT_EQ(apiCount("/user/reg/"), 0u);
    ASSERT_EQ(paths().front(), "/user/uidget/");
    EXPECT_EQ(records::textOf(du()->userInfo_get(), "USER_ID"), "U-KEPT");
    EXPECT_EQ(apiCount("/user/party/"), 1u);
}

// A server that does not know the account id request answers "not found": the player registers
// as before instead of meeting an alert that never clears.
TEST_F(ChainTest, KeptKeysMeetingAServerWithoutTheAccountIdRequestRegisterAsBefore) {
    setUserInfo({{"USER_ID", ""}});
    AppData::setString("accessToken", "kept-access");
    AppData::setString("secretToken", "kept-secret");
    Top* top = enterHome();
    ASSERT_TRUE(runToIdle());
    EXPECT_EQ(apiCount("/user/uidget/"), 1u);
    EXPECT_EQ(apiCount("/user/reg/"), 1u);
    EXPECT_EQ(records::textOf(du()->userInfo_get(), "USER_ID"), "U-NEW");
    EXPECT_FALSE(top->getChildByTag(OverlayTag::kAlert));
}

// Two save notices at once: the entry's (the ranking's picker flag) and the registration's, which
// meets the first one open and waits behind it. Both answered with room again, the home has
// registered once and its chain runs to rest.
TEST_F(ChainTest, TheRegistrationsNoticeWaitsBehindAnOpenNoticeAndTheChainGoesOn) {
    writePicture("image/system/btn_ok.png", 120, 60);
    setUserInfo({{"USER_ID", ""}});
    AppData::setBool("flgRankingShowSearch", true);
    engine::UserDefault::setWriteHookForTesting([](const std::string& key) { return key != "flgRankingShowSearch"; });
    userdb::UserDb::setStatementHookForTesting(
        [](const std::string& sql) { return sql.rfind("UPDATE userInfo", 0) != 0; });
    Top* top = enterHome();
    engine::RefPtr<Top> keep(top);
    const bool waited = runUntil([&] { return !top->waitingSaveNotices.empty(); });
    userdb::UserDb::setStatementHookForTesting(nullptr);
    engine::UserDefault::setWriteHookForTesting(nullptr);
    ASSERT_TRUE(waited);
    EXPECT_EQ(popupText("title"), "保存エラー");
    EXPECT_EQ(popupText("positiveSelector"), "") << "the entry's notice is the one shown";

    step(8);
    ASSERT_TRUE(testsupport::tapPath(top->getChildByTag(OverlayTag::kPopup), "positive"));
    ASSERT_TRUE(runUntil([&] { return top->isPopupOpen; }));
    EXPECT_EQ(popupText("positiveSelector"), Base::kStoreReplyAgain) << "then the registration's";
    step(8);
    ASSERT_TRUE(testsupport::tapPath(top->getChildByTag(OverlayTag::kPopup), "positive"));
    ASSERT_TRUE(runToIdle());
    EXPECT_EQ(records::textOf(du()->userInfo_get(), "USER_ID"), "U-NEW");
    EXPECT_EQ(apiCount("/user/reg/"), 1u);
    EXPECT_TRUE(top->layoutBuilt);
}

TEST_F(ChainTest, TokenRenewalReportsThePartyAgainAndRestartsAtStepZero) {
    Top* top = enterHome();
    ASSERT_TRUE(runToIdle());
    server.clearLog();
    top->eventFromView("onGetRequestTokenComplere", nullptr);
    ASSERT_TRUE(runUntil([&] { return apiCount("/user/party/") == 1; }));
    ASSERT_TRUE(runToIdle());
    EXPECT_EQ(paths(), (std::vector<std::string>{"/user/party/", kInfoPage, "/present/support/", "/web/web_ver.txt"}));
}

TEST_F(ChainTest, MainTeamRepair) {
    struct Case {
        const char* what;
        std::vector<std::array<int, 3>> teams;  // id, priority, first card
        std::vector<std::string> after;
        int selected;  // the stored "selectedMainPartyId" (0: not written)
    } cases[] = {
        {"main team without a leader", {{1, 1, 0}, {2, 0, 0}, {3, 0, 11}, {4, 1, 12}}, {"1:0", "2:0", "3:1", "4:0"}, 3},
        {"no leader anywhere", {{1, 1, 0}, {2, 0, 0}}, {"1:0", "2:0"}, 0},
        {"main team with a leader", {{1, 0, 11}, {2, 1, 12}}, {"1:0", "2:1"}, 0},
        {"no main team, the last has a leader", {{1, 0, 0}, {2, 0, 12}}, {"1:0", "2:0"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(userdb::UserDb::write("DELETE FROM userParty"));
        AppData::setInt("selectedMainPartyId", 0);
        for (const auto& t : c.teams) addTeam(t[0], t[1], t[2]);
        enterHome();
        EXPECT_EQ(teams(), c.after);
        EXPECT_EQ(AppData::getInt("selectedMainPartyId"), c.selected);
        if (c.selected) {
            EXPECT_EQ(du()->selectedPartyId, c.selected);
        }
        ASSERT_TRUE(runToIdle());
    }
}

TEST_F(ChainTest, AMainTeamRepairThatCannotBeStoredChangesNoTeam) {
    ASSERT_TRUE(userdb::UserDb::write("DELETE FROM userParty"));
    AppData::setInt("selectedMainPartyId", 0);
    for (const auto& t : std::vector<std::array<int, 3>>{{1, 1, 0}, {2, 0, 0}, {3, 0, 11}, {4, 1, 12}})
        addTeam(t[0], t[1], t[2]);
    // The third team's write fails: the two before it are not kept either.
    userdb::UserDb::setStatementHookForTesting([n = 0](const std::string& sql) mutable {
        return sql.rfind("REPLACE INTO userParty", 0) != 0 || ++n != 3;
    });
    enterHome();
    userdb::UserDb::setStatementHookForTesting(nullptr);
    EXPECT_EQ(teams(), (std::vector<std::string>{"1:1", "2:0", "3:0", "4:1"}));
    EXPECT_EQ(AppData::getInt("selectedMainPartyId"), 0);
    ASSERT_TRUE(runToIdle());

    // The next visit repairs them.
    enterHome();
    EXPECT_EQ(teams(), (std::vector<std::string>{"1:0", "2:0", "3:1", "4:0"}));
    EXPECT_EQ(AppData::getInt("selectedMainPartyId"), 3);
    ASSERT_TRUE(runToIdle());
}

TEST_F(ChainTest, NamePlatesKeepTheDefaultAndOnePerGroup) {
    writeTable("master_group.json", {{{"ID", 1}}, {{"ID", 2}}, {{"ID", 3}}});
    visitToIdle();
    EXPECT_EQ(plates(), (std::vector<std::string>{"0/0/0", "0/0/1", "0/0/2", "0/0/3"}));

    // Group 3 leaves the table: its plate goes, the default plate stays.
    writeTable("master_group.json", {{{"ID", 1}}, {{"ID", 2}}});
    visitToIdle();
    EXPECT_EQ(plates(), (std::vector<std::string>{"0/0/0", "0/0/1", "0/0/2"}));
}

TEST_F(ChainTest, AnEventPlateNeverTakesTheGroupPlateOfItsNumber) {
    writeTable("master_group.json", {{{"ID", 1}}, {{"ID", 2}}, {{"ID", 3}}});
    du()->addPlateItem(7, 0, 2, 1, false);
    for (int visit = 0; visit < 3; ++visit) {
        visitToIdle();
        EXPECT_EQ(plates(), (std::vector<std::string>{"0/0/0", "0/0/1", "0/0/2", "0/0/3", "7/0/2"})) << visit;
    }
}

TEST_F(ChainTest, NewDayLeavesForTheLoginBonusAndTheNextEntryPassesTheCheck) {
    // A stand-in login bonus: the real one empties the login record once its panel is built.
    SceneRegistry::setStandIn("LoginScene");
    engine::Clock::pin(testsupport::kPinnedTime + 86400);
    answerServerInfo();
    enterHome();
    ASSERT_TRUE(runUntil([] { return SceneRegistry::runningMainLayer() &&
                                     SceneRegistry::runningMainLayer()->getName() == "LoginScene"; }));
    EXPECT_TRUE(du()->loginBonusResult["is_new"].asBool());
    EXPECT_TRUE(du()->loginEventResult.count("DAY") && du()->loginEventResult.count("START_ID"));
    EXPECT_EQ(apiCount("/friend/summary/"), 0u);

    visitToIdle();
    EXPECT_EQ(home()->getName(), "Top");
    EXPECT_EQ(apiCount("/friend/summary/"), 1u);
}

// A new day whose work cannot be stored shows the save-failure notice, never the login bonus, and
// counts nothing; its button, once there is room, checks the day again and leaves for the bonus.
TEST_F(ChainTest, ANewDayNotStoredShowsTheNoticeAndItsButtonChecksAgain) {
    SceneRegistry::setStandIn("LoginScene");
    writePicture("image/system/btn_ok.png", 120, 60);
    auto loginDay = [this] { return records::intOf(du()->userInfo_get(), "LAST_LOGIN_DAY"); };
    int day = 0;
    for (const testsupport::SaveFault fault : testsupport::kSaveFaults) {
        SCOPED_TRACE(testsupport::nameOf(fault));
        Top* top = enterHome();
        ASSERT_TRUE(runToIdle());
        engine::RefPtr<Top> keep(top);
        engine::Clock::pin(testsupport::kPinnedTime + 86400 * ++day);
        answerServerInfo();  // the server's clock with the device's
        const int before = loginDay();
        du()->loginBonusResult.clear();  // as the bonus scene leaves it
        testsupport::withSaveFault(fault, [&] {
            top->checkStep = 3;
            top->check();
        });
        ASSERT_EQ(popupText("title"), "保存エラー");
        EXPECT_EQ(popupText("positiveSelector"), Base::kStoreReplyAgain);
        EXPECT_EQ(SceneRegistry::runningMainLayer(), top) << "no login bonus";
        EXPECT_TRUE(du()->loginBonusResult.empty());
        EXPECT_EQ(loginDay(), before);

        step(8);
        ASSERT_TRUE(testsupport::tapPath(top->getChildByTag(OverlayTag::kPopup), "positive"));
        ASSERT_TRUE(runUntil([] { return SceneRegistry::runningMainLayer() &&
                                         SceneRegistry::runningMainLayer()->getName() == "LoginScene"; }));
        EXPECT_TRUE(du()->loginBonusResult["is_new"].asBool());
        EXPECT_EQ(loginDay(), before + 1);
    }
}

TEST_F(ChainTest, FriendSummaryOncePerRunAndThePinOnce) {
    AppData::setBool("isServerDataSavingStarted", true);
    AppData::setInt("lastBackupSendTime", static_cast<int>(engine::Clock::now()));  // no backup due
    answerApi("/user/pin/", {{"pin", "4321"}});
    Top* top = enterHome();
    ASSERT_TRUE(runUntil([&] { return top->getChildByTag(OverlayTag::kUserPinCode) != nullptr; }));
    EXPECT_EQ(top->checkStep, 8);
    EXPECT_TRUE(AppData::getBool("isShowPinCodePop"));
    top->closeUserPinCodePop();
    top->eventFromView("onCloseUserPinCodePop", nullptr);
    ASSERT_TRUE(runToIdle());

    visitToIdle();
    EXPECT_EQ(apiCount("/friend/summary/"), 1u);
    EXPECT_EQ(apiCount("/user/pin/"), 1u);
    EXPECT_EQ(apiCount("/user/backup/"), 0u);
}

TEST_F(ChainTest, DueBackupIsSentAndTheChainGoesOnAfterARefusalToo) {
    AppData::setBool("isServerDataSavingStarted", true);
    AppData::setBool("isShowPinCodePop", true);
    answerApi("/user/backup/");
    visitToIdle();
    EXPECT_EQ(apiCount("/user/backup/"), 1u);

    AppData::setInt("lastBackupSendTime", 0);
    server.replyJson(std::string(kApi) + "/user/backup/", R"({"status":"NG_SEND"})");
    Top* top = enterHome();
    ASSERT_TRUE(runUntil([&] { return top->isPopupOpen; }));
    pressPopup();  // "onPostDataBackupNgSend"
    ASSERT_TRUE(runToIdle());
    EXPECT_EQ(apiCount("/user/backup/"), 2u);
}

TEST_F(ChainTest, NewsOpensWhenALocalVersionIsBehind) {
    AppData::setInt("localNewsVersion", 1);
    answerWebVersions(2);
    Top* top = enterHome();
    ASSERT_TRUE(runUntil([&] { return top->getChildByTag(OverlayTag::kInfo) != nullptr; }));
    settle();
    EXPECT_EQ(top->checkStep, 101);
    // The news panel asked the versions itself; the home passed the answer on to it.
    EXPECT_EQ(server.requestCount("/web/web_ver.txt"), 2u);
    EXPECT_EQ(AppData::getInt("localNewsVersion"), 2);
    ASSERT_NE(top->getChildByTag(OverlayTag::kHeader), nullptr);
    EXPECT_FALSE(top->getChildByTag(OverlayTag::kHeader)->isVisible());

    top->eventFromView("onCloseInfo", nullptr);
    EXPECT_EQ(top->getChildByTag(OverlayTag::kInfo), nullptr);
    EXPECT_TRUE(top->getChildByTag(OverlayTag::kHeader)->isVisible());
    ASSERT_TRUE(runToIdle());

    // Equal versions go straight on.
    top = enterHome();
    ASSERT_TRUE(runToIdle());
    EXPECT_EQ(top->getChildByTag(OverlayTag::kInfo), nullptr);
}

TEST_F(ChainTest, QueuedNoticesShowOnePerPass) {
    du()->topMessageQueue = {"first", "second"};
    Top* top = enterHome();
    ASSERT_TRUE(runToIdle());
    EXPECT_EQ(popupText("title"), "成果達成");
    EXPECT_EQ(popupText("message"), "first");
    pressPopup();  // "onCloseAppdriverPopup": the purchase steps again, then the next text
    ASSERT_TRUE(runToIdle());
    EXPECT_EQ(popupText("message"), "second");
    pressPopup();
    ASSERT_TRUE(runToIdle());
    EXPECT_FALSE(top->isPopupOpen);
    EXPECT_TRUE(du()->topMessageQueue.empty());
}

TEST_F(ChainTest, StepsOutsideTheTableRunTheServerInformation) {
    Top* top = enterHome();
    ASSERT_TRUE(runToIdle());
    for (int step : {9, 101, 250, -3}) {
        const size_t before = server.requestCount(kInfoPage);
        top->checkStep = step;
        top->check();
        EXPECT_EQ(top->checkStep, 1) << step;
        ASSERT_TRUE(runToIdle()) << step;
        EXPECT_EQ(server.requestCount(kInfoPage), before + 1) << step;
    }
}

TEST_F(ChainTest, ALateEventStillSetsItsOwnStep) {
    Top* top = enterHome();
    ASSERT_TRUE(runToIdle());
    server.clearLog();
    top->eventFromView("onGetFriendSummaryComplete", nullptr);
    ASSERT_TRUE(runToIdle());
    EXPECT_EQ(paths(), (std::vector<std::string>{"/web/web_ver.txt"}));
    // Events the home does not know change nothing.
    top->eventFromView("onSomethingElse", nullptr);
    EXPECT_EQ(top->checkStep, 200);
}

TEST_F(ChainTest, DuringTheTutorial) {
    writeTable("master_group.json", {{{"ID", 1}}});
    du()->isTutorialEnd = false;
    du()->tutorialStep = 3;
    SceneRegistry::setStandIn("GameLiveSelectScene");
    enterHome();
    ASSERT_TRUE(runUntil([] { return SceneRegistry::runningMainLayer()->getName() == "GameLiveSelectScene"; }));
    settle();
    EXPECT_TRUE(paths().empty());

    du()->tutorialStep = 5;
    Top* top = enterHome();
    ASSERT_TRUE(runToIdle());
    EXPECT_TRUE(plates().empty());
    EXPECT_TRUE(top->dailyEvents.empty());
}

// The fixture's tear-down settles: a test that ends by opening the home again leaves no request
// of that home's to be answered in the next test's set-up, after the player's folder is gone.
TEST_F(ChainTest, SettlingAfterTheHomeOpensAgainLeavesNothingInFlightOrQueued) {
    visitToIdle();
    Manager::gotoScene(0);
    settle();
    EXPECT_EQ(engine::MainThread::workInFlight(), 0);
    EXPECT_EQ(engine::MainThread::pendingCount(), 0);
    ASSERT_NE(home(), nullptr);
    EXPECT_EQ(home()->checkStep, 200) << "the new home ran its checks to rest";
}

}  // namespace
