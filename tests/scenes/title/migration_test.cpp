// The account hand-over on the title against the loopback server: the receiving side from the
// code to the handed-over database, the old device after its upload, data saving from the title,
// and the sending-side pages opened from the input panel.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "TitleFixture.h"
#include "app/AppData.h"
#include "app/SceneRegistry.h"
#include "data/user/DataUser.h"
#include "platform/Clock.h"
#include "platform/Menu.h"
#include "platform/Sprite.h"
#include "scenes/menu/NodeGameMenuMigration.h"
#include "scenes/title/NodeGameMigration.h"

using namespace titletest;

namespace {

// The loopback server is scripted and queried by these strings, so each one must match the path
// the title requests, kFinish's spelling included.
constexpr const char* kContinueCode = "/api/v1/user/continuecode/";
constexpr const char* kFinish = "/api/v1/user/migrarionfinish/";
constexpr const char* kGetContinue = "/api/v1/user/getcontinue/";
constexpr const char* kBackup = "/api/v1/user/backup/";
constexpr const char* kPin = "/api/v1/user/pin/";
constexpr const char* kSend = "/api/v1/user/send/";

// Every byte of the plain settings store's files.
std::string plainSettingsBytes(const std::string& dir) {
    std::string out;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        // Searching backwards from position 0 can match only at the very start, so this keeps
        // names that begin with UserDefault: UserDefault.sqlite and any side file with the same
        // prefix.
        if (entry.path().filename().string().rfind("UserDefault", 0) != 0) continue;
        // Binary mode keeps the bytes as they are on disk, which the search for a code in them
        // relies on.
        std::ifstream in(entry.path(), std::ios::binary);
        out.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return out;
}

class MigrationTest : public TitleTest {
protected:
    void SetUp() override {
        TitleTest::SetUp();
        // With 1 the input panel offers its code field; with 0 it shows only a notice and
        // codeEditBox stays null, which these tests could not work with.
        DataUser::getInstance()->serverContinueCode = 1;  // as the server information sets it
    }
    // The steps after the press give the panel time to slide out and report to the title. The
    // slide-in is not covered: a panel that is still moving ignores its buttons, so a caller that
    // has just opened one steps 0.25 seconds first. A failed assertion here leaves only this
    // helper, and the calling test runs on.
    void press(engine::Node* node, const std::string& picture) {
        engine::MenuItem* button = buttonWith(node, picture);
        ASSERT_NE(button, nullptr) << picture;
        button->activate();
        stepSeconds(0.25);
    }
    nlohmann::json lastBody(const std::string& path) {
        // Only the newest request to the path is looked at, so a test checks one body before it
        // triggers the next request. Parsing runs with exceptions off, and text that is not JSON
        // gives a discarded value.
        std::string body = server.lastRequest(path).body;
        return nlohmann::json::parse(body, nullptr, false);
    }
    // The title once the scene change to it has been applied.
    TitleScene* runningTitle() {
        // Two frames let a pending scene change take effect; the cast then gives null if the
        // running layer is something other than a title.
        step(2);
        return dynamic_cast<TitleScene*>(SceneRegistry::runningMainLayer());
    }
};

TEST_F(MigrationTest, ReceivingSideTakesTheAccountOverAndForgetsTheCodeOnlyAtTheEnd) {
    // A distinctive string, because the test later searches the raw settings files for it and a
    // chance match would spoil the result.
    const std::string code = "KODE-7f3a9";
    // The account on the server: a player database with its own name.
    markDatabaseDone();
    // This device plays the server's account for a moment: the player is renamed, the database
    // exported, and then the file is deleted and every schema step's flag cleared. The export has
    // to come before the deletion. Without the cleared flags the title would take the database as
    // built, and the rebuild would not be exercised.
    DataUser* user = DataUser::getInstance();
    Record info = user->userInfo_get();
    info["USER_NAME"] = "handed over";
    user->userInfo_update(info);
    const std::string uploaded = user->sqliteGetAllData();
    user->deleteSqliteFile();
    for (const auto& step : DataUser::schemaSteps()) AppData::setBool(PlayerDatabaseRun::stepFlag(step.number), false);

    // One path serves every stage of the hand-over, told apart by the request's "finish" field:
    // "1" gets the database, anything else just an OK with finish 0. The export is captured by
    // value, so the handler keeps its own copy.
    server.onRequest(kContinueCode, [uploaded](const testsupport::ReceivedRequest& request) {
        auto body = nlohmann::json::parse(request.body, nullptr, false);
        nlohmann::json reply = {{"status", "OK"}, {"err", 0}, {"finish", 0}};
        if (body.value("finish", "") == "1") reply = {{"status", "OK"}, {"err", 0}, {"finish", 1}, {"db", uploaded}, {"os", 2}};
        return testsupport::ScriptedReply::json(reply.dump());
    });
    server.replyJson(kFinish, R"({"status":"OK","err":0})");
    // The resource repair that the hand-over opens is a screen of its own (with its own tests):
    // here it stays an empty scene, and the title is entered again by hand.
    SceneRegistry::setStandIn("ResourceManageScene");

    // The continue-code button: the check without downloads, then the input panel.
    TitleScene* title = enterTitle();
    title->tapToMigration(nullptr);
    ASSERT_TRUE(waitRequests(kInfoPage));
    ASSERT_NE(title->migrationInputPanel, nullptr);
    // The flag is back to false once the check has been answered, so a later start is not affected
    // by it.
    EXPECT_FALSE(title->skipResourceDownload);
    stepSeconds(0.25);

    // OK with a code: the check.
    title->migrationInputPanel->codeEditBox->setText(code);
    press(title->migrationInputPanel, "btn_ok.png");
    ASSERT_TRUE(waitRequests(kContinueCode));
    EXPECT_EQ(lastBody(kContinueCode)["cc"], code);
    // "0" only asks about the code; the server hands out no database for it.
    EXPECT_EQ(lastBody(kContinueCode)["finish"], "0");
    EXPECT_EQ(title->migrationInputPanel, nullptr);
    ASSERT_NE(title->migrationConfirmPanel, nullptr);
    // The accepted code has to survive a restart, yet it must not be readable in the plain
    // settings files. The same search is repeated at the end, once the code has been forgotten.
    EXPECT_EQ(plainSettingsBytes(writableDir()).find(code), std::string::npos);

    // Yes: the hand-over starts, the resources come next.
    stepSeconds(0.25);
    press(title->migrationConfirmPanel, "btn_yes.png");
    // Counts are totals for the whole test: the first request was the check after OK, the second
    // comes from Yes.
    ASSERT_TRUE(waitRequests(kContinueCode, 2));
    EXPECT_EQ(lastBody(kContinueCode)["cc"], code);
    // These three flags are what carries the hand-over across the scene change, since the title
    // panel that started it is gone by then.
    EXPECT_TRUE(AppData::getBool("isMigrationDo"));
    EXPECT_TRUE(AppData::getBool("isNeedToCheckResourceManage"));
    EXPECT_TRUE(AppData::getBool("isNeedToCheckResourceManage4migration"));
    EXPECT_EQ(runningName(), "ResourceManageScene");

    // Back on the title: the check without a tap, the rebuild, the data and the end.
    title = enterTitle();
    // No tap happens here. Entering with the stored hand-over flag is enough to send the second
    // information check and the third code request, this time with finish "1".
    ASSERT_TRUE(waitRequests(kInfoPage, 2));
    ASSERT_TRUE(waitRequests(kContinueCode, 3));
    EXPECT_EQ(lastBody(kContinueCode)["finish"], "1");
    ASSERT_TRUE(waitRequests(kFinish));
    EXPECT_EQ(lastBody(kFinish)["cc"], code);
    // Only now, with the finish request answered, are the flag and the code dropped. Dropping them
    // earlier would leave an interrupted hand-over with nothing to resume from.
    EXPECT_FALSE(AppData::getBool("isMigrationDo"));
    EXPECT_EQ(AppData::getString("inputContinueCode"), "");
    EXPECT_EQ(AppData::getInt("continueCodeTargetDevice"), 1);
    // The name proves that the uploaded database replaced the freshly rebuilt one, which would not
    // contain it.
    EXPECT_EQ(user->userInfo_get()["USER_NAME"].asString(), "handed over");
    EXPECT_EQ(popupText(title, "title"), "引き継ぎ完了");
    pressPopup(title, "positiveSelector");
    TitleScene* fresh = runningTitle();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, title);
    EXPECT_EQ(plainSettingsBytes(writableDir()).find(code), std::string::npos);
}

TEST_F(MigrationTest, ConfirmSendsTheAcceptedCodeAndAnInterruptedHandOverResumesAtTheTap) {
    // The stored code and the text in the box differ on purpose: the confirm panel is opened
    // directly, so "TYPED-LAST" never passes the server's check and must not be sent.
    AppData::setString("inputContinueCode", "ACCEPTED");
    server.replyJson(kContinueCode, R"({"status":"OK","err":0,"finish":0})");
    TitleScene* title = enterTitle();
    title->showMigrationPop();
    title->migrationInputPanel->codeEditBox->setText("TYPED-LAST");
    title->showMigrationConfirmPop();
    stepSeconds(0.25);
    press(title->migrationConfirmPanel, "btn_yes.png");
    ASSERT_TRUE(waitRequests(kContinueCode));
    EXPECT_EQ(lastBody(kContinueCode)["cc"], "ACCEPTED");

    // Stopped before the data came: the next title asks the server at once (here it is under
    // maintenance, so the run does not start), and a tap sends the accepted code again.
    server.replyJson(kInfoPage, R"({"info":{"status":1,"currenttime":)" +
                                    std::to_string(static_cast<int>(engine::Clock::now())) + "}}");
    title = enterTitle();
    ASSERT_TRUE(waitRequests(kInfoPage));
    // Still the one request from Yes: entering the title under maintenance asks for the server
    // information but does not send the code.
    EXPECT_EQ(server.requestCount(kContinueCode), 1u);
    // The tap resumes with finish "0", so the interrupted hand-over starts again from the code and
    // does not go straight to fetching the database.
    title->tapToStart(nullptr);
    ASSERT_TRUE(waitRequests(kContinueCode, 2));
    EXPECT_EQ(lastBody(kContinueCode)["cc"], "ACCEPTED");
    EXPECT_EQ(lastBody(kContinueCode)["finish"], "0");
}

TEST_F(MigrationTest, RefusedCodeLeadsToTheErrorPanelAndBackToAFreshInput) {
    // The status is OK and only err is set, so the refusal has to be read from err.
    server.replyJson(kContinueCode, R"({"status":"OK","err":1})");
    TitleScene* title = enterTitle();
    title->showMigrationPop();
    stepSeconds(0.25);
    title->migrationInputPanel->codeEditBox->setText("WRONG");
    press(title->migrationInputPanel, "btn_ok.png");
    ASSERT_TRUE(waitRequests(kContinueCode));
    EXPECT_EQ(title->migrationInputPanel, nullptr);
    ASSERT_NE(title->migrationErrorPanel, nullptr);
    // A refused code is not stored, which keeps the confirm panel and a later start from sending
    // it.
    EXPECT_EQ(AppData::getString("inputContinueCode"), "");
    stepSeconds(0.25);
    press(title->migrationErrorPanel, "btn_ok.png");
    EXPECT_EQ(title->migrationErrorPanel, nullptr);
    EXPECT_NE(title->migrationInputPanel, nullptr);
}

TEST_F(MigrationTest, OldDeviceIsBlockedForADayThenAsksWhetherItsDataMoved) {
    markDatabaseDone();
    finishTutorial();
    const int now = static_cast<int>(engine::Clock::now());
    AppData::setInt("continueCodeOrgDevice", 1);
    // A day is 86400 seconds. Started 86399 seconds ago, the block still has one second to run:
    // pop-up 37 appears and, even half a second later, nothing has been sent.
    AppData::setInt("continueCodeStart", now - 86399);
    TitleScene* title = enterTitle();
    EXPECT_EQ(popupType(title), 37);
    stepSeconds(0.5);
    EXPECT_EQ(server.requestCount(), 0u);

    // At exactly 86400 seconds the block is over, so the limit itself already counts as free.
    // Entering then starts the server check without a tap.
    AppData::setInt("continueCodeStart", now - 86400);
    title = enterTitle();
    // The flag is up only while this automatic check runs. Unlike the continue-code button, the
    // check ends without opening the input panel.
    EXPECT_TRUE(title->skipResourceDownload);
    ASSERT_TRUE(waitRequests(kInfoPage));
    EXPECT_FALSE(title->skipResourceDownload);
    EXPECT_EQ(title->migrationInputPanel, nullptr);

    // Flag 1 is the server's word that the data has moved. The tap asks for it, and the device
    // then clears its own data, seen here by isTutorialEnd going back to false.
    server.replyJson(kGetContinue, R"({"status":"OK","flag":1})");
    tap(900, 400);
    ASSERT_TRUE(waitRequests(kGetContinue));
    EXPECT_EQ(popupText(title, "title"), "引き継ぎ完了");
    EXPECT_EQ(popupText(title, "message"), "引き継ぎ完了を確認いたしました。この端末のデータを初期化致しました。");
    EXPECT_FALSE(AppData::getBool("isTutorialEnd"));
    pressPopup(title, "positiveSelector");  // "onCheckMigratedFinish"
    EXPECT_TRUE(waitRequests(kInfoPage, 2));
}

TEST_F(MigrationTest, DataSavingFromTheTitleUploadsThenShowsThePinThenGoesOn) {
    markDatabaseDone();
    finishTutorial();
    server.replyJson(kBackup, R"({"status":"OK"})");
    server.replyJson(kPin, R"({"status":"OK","pin":"4321"})");
    TitleScene* title = enterTitle();
    tap(900, 400);
    step(8);
    // Tag 200 is the prompt's menu and its child 3 the start button, so the prompt has to be open
    // at this point.
    auto* start = dynamic_cast<engine::MenuItem*>(
        findTagged(title->getChildByTag(TitleScene::kDataSavingTag), 200)->getChildByTag(3));
    ASSERT_NE(start, nullptr);
    start->activate();
    // Both values are set by the press itself, before any reply. They steer the chain that
    // follows: information check, then backup, then PIN.
    EXPECT_TRUE(title->skipResourceDownload);
    EXPECT_EQ(title->dataSavingRequested, 1);
    ASSERT_TRUE(waitRequests(kInfoPage));
    ASSERT_TRUE(waitRequests(kBackup));
    EXPECT_TRUE(AppData::getBool("isServerDataSavingStarted"));
    ASSERT_TRUE(waitRequests(kPin));
    // The PIN is an overlay on the title, so the scene must not have changed yet; play goes on
    // only after the overlay is closed.
    ASSERT_NE(title->getChildByTag(OverlayTag::kUserPinCode), nullptr);
    EXPECT_EQ(runningName(), "TitleScene");

    // Closing and reporting are done by hand here, in that order. The report starts a second
    // information check, and with no data saving requested any more it leads on to "Top".
    title->closeUserPinCodePop();
    title->eventFromView("onCloseUserPinCodePop", nullptr);
    ASSERT_TRUE(waitRequests(kInfoPage, 2));
    EXPECT_TRUE(runUntil([] { return runningName() == "Top"; }));
}

TEST_F(MigrationTest, RefusedBackupLeavesThePlayerOnTheTitleAndTheNextTapGoesStraightOn) {
    markDatabaseDone();
    finishTutorial();
    server.replyJson(kBackup, R"({"status":"NG_SEND"})");
    TitleScene* title = enterTitle();
    tap(900, 400);
    step(8);
    dynamic_cast<engine::MenuItem*>(findTagged(title->getChildByTag(TitleScene::kDataSavingTag), 200)->getChildByTag(3))
        ->activate();
    ASSERT_TRUE(waitRequests(kBackup));
    // The refusal has its own event, which the pop-up passes back; after it the title stays where
    // it is.
    EXPECT_EQ(popupText(title, "positiveSelector"), "onPostDataBackupNgSend");
    pressPopup(title, "positiveSelector");
    step(2);
    EXPECT_EQ(runningName(), "TitleScene");

    // An unchanged effect count shows that the tap skipped the prompt, as opening it plays a
    // sound. The request count of 2 shows that the start itself went ahead.
    size_t effectsBefore = effects().size();
    tap(900, 400);
    EXPECT_EQ(effects().size(), effectsBefore);
    EXPECT_EQ(title->getChildByTag(TitleScene::kDataSavingTag), nullptr);
    EXPECT_TRUE(waitRequests(kInfoPage, 2));
}

TEST_F(MigrationTest, SendingSideFromTheInputPanelAndBackPutsTheInputWhereItWas) {
    finishTutorial();
    DataUser::getInstance()->serverContinueCode = 1;
    TitleScene* title = enterTitle();
    title->showMigrationPop();
    stepSeconds(0.25);
    NodeGameMigrationInput* input = title->migrationInputPanel;
    ASSERT_NE(input, nullptr);
    // Right nodes first, then left: the list built after the return must use the same order,
    // because the two are compared element by element.
    std::vector<engine::Vec2> laidOut;
    for (engine::Node* node : input->rightNodes) laidOut.push_back(node->getPosition());
    for (engine::Node* node : input->leftNodes) laidOut.push_back(node->getPosition());

    input->migrationMenuButton->activate();
    stepSeconds(0.25);
    ASSERT_NE(title->menuMigrationPanel, nullptr);
    EXPECT_EQ(title->menuMigrationPanel->getLocalZOrder(), 1);
    // The input panel is moved aside, not removed, so its nodes can still be read while the menu
    // page is in front.
    EXPECT_NE(input->rightNodes[0]->getPosition(), laidOut[0]);

    // Back on the menu page.
    stepSeconds(0.25);
    press(title->menuMigrationPanel, "btn_back.png");
    EXPECT_EQ(title->menuMigrationPanel, nullptr);
    stepSeconds(0.25);
    std::vector<engine::Vec2> now;
    for (engine::Node* node : input->rightNodes) now.push_back(node->getPosition());
    for (engine::Node* node : input->leftNodes) now.push_back(node->getPosition());
    // The comparison is exact, so a slide back that ended even slightly off would fail. The
    // pointer check below adds that it is the same panel, not a rebuilt one.
    EXPECT_EQ(now, laidOut);
    EXPECT_EQ(title->migrationInputPanel, input);
}

TEST_F(MigrationTest, DataGuaranteeNoGivesTheMenuItsButtonsBackAndTheCodeChainRuns) {
    finishTutorial();
    markDatabaseDone();
    DataUser::getInstance()->serverContinueCode = 1;
    server.replyJson(kSend, R"({"status":"OK","continueCode":"C0DE-42"})");
    TitleScene* title = enterTitle();
    // The event is raised directly, so the menu page opens without an input panel behind it.
    title->eventFromView("onGoToMigraion", nullptr);
    stepSeconds(0.25);
    NodeGameMenuMigration* menu = title->menuMigrationPanel;
    ASSERT_NE(menu, nullptr);

    press(menu, "btn_security.png");
    EXPECT_EQ(popupType(title), 3);
    EXPECT_EQ(popupText(title, "title"), "データ保証");
    // While the question is open the page's own buttons do nothing (pressed past its dimmed layer).
    const size_t soundsBefore = effects().size();
    press(menu, "btn_security.png");
    press(menu, "btn_hakkou.png");
    EXPECT_EQ(effects().size(), soundsBefore);
    EXPECT_EQ(title->menuMigrationPanel, menu);
    EXPECT_EQ(title->menuMigrationConfirmPanel, nullptr);
    pressPopup(title, "negativeSelector");  // "onDataSavingCancel"
    // The page keeps its own flag beside the title's. If No did not clear it, the page's buttons
    // would stay dead, which is why the question is opened a second time below.
    EXPECT_FALSE(menu->isPopupOpen);
    EXPECT_FALSE(AppData::getBool("isServerDataSavingStarted"));
    press(menu, "btn_security.png");  // the question again
    EXPECT_EQ(popupText(title, "negativeSelector"), "onDataSavingCancel");
    pressPopup(title, "negativeSelector");
    EXPECT_FALSE(menu->isPopupOpen);

    press(menu, "btn_hakkou.png");
    EXPECT_EQ(title->menuMigrationPanel, nullptr);
    ASSERT_NE(title->menuMigrationConfirmPanel, nullptr);
    stepSeconds(0.25);
    // The first OK only raises a question; the upload is sent when its "onCofirmYes" event comes
    // back.
    press(title->menuMigrationConfirmPanel, "btn_ok2_new.png");
    EXPECT_EQ(popupText(title, "positiveSelector"), "onCofirmYes");
    pressPopup(title, "positiveSelector");
    ASSERT_TRUE(waitRequests(kSend));
    stepSeconds(0.25);
    EXPECT_EQ(title->menuMigrationConfirmPanel, nullptr);
    ASSERT_NE(title->menuMigrationCompletePanel, nullptr);
    press(title->menuMigrationCompletePanel, "btn_ok2_new.png");
    ASSERT_NE(title->menuMigrationFinishPanel, nullptr);
    press(title->menuMigrationFinishPanel, "btn_ok2_new.png");
    TitleScene* fresh = runningTitle();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, title);
    // This mark makes the device the old one: together with continueCodeStart it is what blocks
    // the title for a day.
    EXPECT_EQ(AppData::getInt("continueCodeOrgDevice"), 1);
}

TEST_F(MigrationTest, RefusedUploadFromTheTitleRemovesEveryPageAndKeepsTheEarlierCode) {
    finishTutorial();
    markDatabaseDone();
    DataUser::getInstance()->serverContinueCode = 1;
    // The refusal below also carries a code, "ZZ99". With "OLD1" stored beforehand, the test can
    // tell whether the status was respected before the code was saved.
    AppData::setString("continueCode", "OLD1");
    server.replyJson(kSend, R"({"status":"NG_SEND","continueCode":"ZZ99"})");
    TitleScene* title = enterTitle();
    title->eventFromView("onGoToMigraion", nullptr);
    stepSeconds(0.25);
    ASSERT_NE(title->menuMigrationPanel, nullptr);
    press(title->menuMigrationPanel, "btn_hakkou.png");
    ASSERT_NE(title->menuMigrationConfirmPanel, nullptr);
    stepSeconds(0.25);
    press(title->menuMigrationConfirmPanel, "btn_ok2_new.png");
    pressPopup(title, "positiveSelector");  // "onCofirmYes"
    ASSERT_TRUE(waitRequests(kSend));
    EXPECT_EQ(popupText(title, "message"), "データの送信に失敗しました。");
    pressPopup(title, "positiveSelector");  // "onPostUserDataNgSend"
    // The refusal must leave no page behind, neither the confirm page that sent the data nor those
    // that would follow it.
    EXPECT_EQ(title->menuMigrationPanel, nullptr);
    EXPECT_EQ(title->menuMigrationConfirmPanel, nullptr);
    EXPECT_EQ(title->menuMigrationCompletePanel, nullptr);
    EXPECT_EQ(title->menuMigrationFinishPanel, nullptr);
    EXPECT_EQ(AppData::getString("continueCode"), "OLD1");
    EXPECT_EQ(runningName(), "TitleScene");
}

}  // namespace
