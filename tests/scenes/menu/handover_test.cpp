// The sending side of the hand-over in the other menu, driven through the pages' own buttons and
// the loopback server. Areas: what the menu page's right half shows (lock, unfinished tutorial,
// switch off, issue); the upload with its body, the code pages and the way to the title; a refused
// upload and one that keeps failing; the data guarantee's order and its pop-up flag.
#include <gtest/gtest.h>

#include <algorithm>

#include "MenuFixture.h"
#include "app/AppData.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/Clock.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Ref.h"
#include "scenes/menu/NodeGameMenuMigration.h"
#include "support/TimeHelpers.h"

namespace {

using menutest::launches;
using testsupport::labelTexts;
using testsupport::localAt;
using testsupport::spritesOf;

// Each test scripts a reply under one of these paths and then waits for, or counts, the requests
// that arrive there.
constexpr const char* kSend = "/api/v1/user/send/";
constexpr const char* kBackup = "/api/v1/user/backup/";
constexpr const char* kPin = "/api/v1/user/pin/";

// Each test starts with the server switch on, the tutorial finished and the earlier code "OLD1"
// stored. With that state the page offers the issue button, and an upload that fails has something
// it must leave unchanged.
class HandOverTest : public menutest::MenuSceneTest {
protected:
    void SetUp() override {
        MenuSceneTest::SetUp();
        // These large pictures are the right halves and panels. The tests look them up by path
        // through spritesOf, so the path tells which state a page shows.
        for (const char* picture :
             {"image/another/security_popup1.png", "image/another/security_popup2.png",
              "image/migration/popup_send1.png", "image/migration/popup_send2.png", "image/migration/popup_send3.png",
              "image/migration/popup_send4.png", "image/migration/popup_send6.png", "image/migration/popup_send7.png",
              "image/migration/popup_send8.png"})
            writeButton(picture, 500, 400);
        // The button pictures must exist before a page is built, because itemDrawnWith finds a
        // button by the picture it is drawn with.
        for (const char* picture :
             {"image/another/btn_security.png", "image/another/btn_passcode.png", "image/another/btn_ok.png",
              "image/migration/btn_hakkou.png", "image/migration/btn_ok2_new.png", "image/migration/btn_copy.png",
              "image/system/btn_back.png", "image/system/btn_yes.png", "image/system/btn_no.png",
              "image/system/btn_ok.png", "image/system/btn_home.png"})
            writeButton(picture, 120, 50);
        // Switch and tutorial flag together lead to the issue button. Setting either to 0 or false
        // gives another right half, as the table in the first test shows.
        du()->serverContinueCode = 1;
        AppData::setBool("isTutorialEnd", true);
        // A marker for the tests of refused and failing uploads: they expect to read "OLD1" again
        // at the end.
        AppData::setString("continueCode", "OLD1");
    }
    // The menu with its hand-over page open and slid in.
    GameMenuTopScene* openHandOver() {
        GameMenuTopScene* scene = enterMenu();
        // ASSERT_NE returns without a value and can't stand in a function that returns a pointer.
        // The EXPECT records the failure and the next line avoids the null dereference.
        EXPECT_NE(scene, nullptr);
        if (!scene) return nullptr;
        tapMenu(scene, 7);
        // The slide-in has to be over before a test presses anything, because the page's guarded
        // buttons ignore a press while it moves.
        stepSeconds(0.25);
        return scene;
    }
    // A page's button by its picture, pressed; then the 0.2 s slide-out and the report.
    void press(engine::Node* page, const std::string& picture) {
        // The search covers only the given page, so a button with the same picture on a pop-up or
        // another page is not taken by mistake.
        engine::MenuItemSprite* button = itemDrawnWith(picture, page);
        ASSERT_NE(button, nullptr) << picture;
        // The button is activated directly and not through a touch, so it is reached even when a
        // pop-up lies over the page.
        button->activate();
        stepSeconds(0.25);
    }
    // Counts the sprite buttons in the whole subtree of the page, the page itself included. The
    // comparison adds 1 for a button and 0 for another node.
    static int buttonsOn(engine::Node* page) {
        int n = 0;
        // The lambda calls itself for the children, which needs a named std::function captured by
        // reference.
        std::function<void(engine::Node*)> walk = [&](engine::Node* node) {
            n += dynamic_cast<engine::MenuItemSprite*>(node) != nullptr;
            for (engine::Node* child : node->getChildren()) walk(child);
        };
        walk(page);
        return n;
    }
    // From the hand-over menu to the upload: issue, the notes page's OK and the agreement's yes.
    void upload(GameMenuTopScene* scene) {
        press(scene->migrationPanel, "image/migration/btn_hakkou.png");
        ASSERT_NE(scene->migrationConfirmPanel, nullptr);
        // The notes page is created only after the menu page has slid out, so it needs its own
        // time to slide in before its OK takes a press.
        stepSeconds(0.25);
        press(scene->migrationConfirmPanel, "image/migration/btn_ok2_new.png");
        ASSERT_EQ(popupText(scene, "title"), "確認");
        EXPECT_EQ(popupText(scene, "message"), "注意事項に同意して、\nデータの引き継ぎを行いますか？");
        // The question names no event for its no; only the yes leads on to the upload.
        EXPECT_EQ(popupText(scene, "negativeSelector"), "");
        pressPopup(scene, "positiveSelector");  // "onCofirmYes"
    }
    // True when the scene holds none of the four hand-over pages. The tests use it to tell that
    // the hand-over was left and not just moved on to another page.
    static bool noHandOverPage(GameMenuTopScene* scene) {
        return !scene->migrationPanel && !scene->migrationConfirmPanel && !scene->migrationCompletePanel &&
               !scene->migrationFinishPanel;
    }
};

// ------------------------------------------------------------------------------------ the menu page

TEST_F(HandOverTest, RightHalfShowsTheFirstOfLockUnfinishedTutorialAndSwitchOff) {
    // 604800 seconds are 7 days, so a hand-over done at lockEnd minus 604800 is locked until 3
    // July, 9:05 local time. The rows then need only lockEnd - 1 and lockEnd to stand on both
    // sides of the limit.
    const time_t lockEnd = localAt(2027, 7, 3, 9, 5);
    const int done = int(lockEnd) - 604800;
    struct Case {
        int target;
        time_t now;
        bool tutorialEnd;
        int serverSwitch;
        const char* picture;
        // Back and the data guarantee give 2. The issue button on popup_send1 and the OK on
        // popup_send8 make it 3, while the lock and the switched-off picture add none.
        int buttons;  // on the page: back, the data guarantee's, and the right half's
    } cases[] = {
        {1, lockEnd - 1, true, 1, "image/migration/popup_send7.png", 2},
        {1, lockEnd - 1, false, 0, "image/migration/popup_send7.png", 2},  // the lock outranks the rest
        {1, lockEnd, true, 1, "image/migration/popup_send1.png", 3},       // over at exactly 7 days
        {2, lockEnd - 1, true, 1, "image/migration/popup_send1.png", 3},   // not a handed-over device
        {0, lockEnd, false, 0, "image/migration/popup_send8.png", 3},      // tutorial before switch
        {0, lockEnd, true, 0, "image/migration/popup_send6.png", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture + std::to_string(c.target) + std::to_string(c.tutorialEnd));
        // Clock, device, tutorial flag and switch are all set before the page opens, so the right
        // half is chosen from this row's values and not from the row before.
        engine::Clock::pin(c.now);
        du()->continueCodeTargetDevice = c.target;
        du()->continueCodeDone = done;
        AppData::setBool("isTutorialEnd", c.tutorialEnd);
        du()->serverContinueCode = c.serverSwitch;
        GameMenuTopScene* scene = openHandOver();
        ASSERT_NE(scene->migrationPanel, nullptr);
        std::vector<engine::Node*> right = spritesOf(scene->migrationPanel, c.picture);
        // Exactly one match is required, which also guards the right.front() below.
        ASSERT_EQ(right.size(), 1u);
        EXPECT_EQ(buttonsOn(scene->migrationPanel), c.buttons);
        // Only labels beneath the right half's picture are gathered, so text elsewhere on the page
        // does not disturb the comparison.
        const std::vector<std::string> texts = labelTexts(right.front());
        // The locked picture alone carries text. The end of the lock is written without leading
        // zeros: 09:05 on 3 July becomes "7月3日9時5分".
        if (std::string(c.picture) == "image/migration/popup_send7.png")
            EXPECT_EQ(texts, std::vector<std::string>{"データの引き継ぎは7日以上期間をあけてから\n利用が可能です。\n\n"
                                                      "7月3日9時5分以降にご利用下さい。"});
        else
            EXPECT_TRUE(texts.empty());
        if (std::string(c.picture) == "image/migration/popup_send8.png") {
            // Its OK leaves the hand-over.
            press(scene->migrationPanel, "image/another/btn_ok.png");
            EXPECT_TRUE(noHandOverPage(scene));
            // Leaving through this OK must also release the menu, not just remove the page.
            EXPECT_FALSE(scene->menuBusy);
        }
    }
}

TEST_F(HandOverTest, SlidingPagesTakeNoTapOnTheirGuardedButtons) {
    GameMenuTopScene* scene = enterMenu();
    // No time passes after this tap, so the page is still at the start of its slide-in when the
    // buttons are pressed.
    tapMenu(scene, 7);
    NodeGameMenuMigration* page = scene->migrationPanel;
    ASSERT_NE(page, nullptr);
    for (const char* picture :
         {"image/system/btn_back.png", "image/another/btn_security.png", "image/migration/btn_hakkou.png"}) {
        ASSERT_NE(itemDrawnWith(picture, page), nullptr) << picture;
        // activate() is called directly because press() would let 0.25 s go by and end the slide
        // between two buttons.
        itemDrawnWith(picture, page)->activate();
    }
    // A guarded button must do nothing at all: no sound, no pop-up, and no isPopupOpen, which
    // would hold the buttons after the slide too.
    EXPECT_TRUE(playedEffects().empty());
    EXPECT_EQ(popupType(scene), -1);
    EXPECT_FALSE(page->isPopupOpen);
    stepSeconds(0.25);
    // The same page is still there after the slide, so the early press on back was dropped and not
    // kept for later.
    EXPECT_EQ(scene->migrationPanel, page);

    // The event is sent straight to the scene to bring up the notes page at once, again without
    // time for its slide-in.
    scene->eventFromView("nextFromMigration", nullptr);
    ASSERT_NE(scene->migrationConfirmPanel, nullptr);
    itemDrawnWith("image/migration/btn_ok2_new.png", scene->migrationConfirmPanel)->activate();
    EXPECT_EQ(popupType(scene), -1);
    stepSeconds(0.25);
    // The button that was dead during the slide now opens the question, which shows that the guard
    // ends with the slide.
    press(scene->migrationConfirmPanel, "image/migration/btn_ok2_new.png");
    EXPECT_EQ(popupText(scene, "positiveSelector"), "onCofirmYes");
}

// ------------------------------------------------------------------------------------ the upload

TEST_F(HandOverTest, UploadSendsTheDumpAndTheCodePagesShowTheIssuedCodeWhichNoLogHolds) {
    server.replyJson(kSend, R"({"status":"OK","continueCode":"AB12"})");
    GameMenuTopScene* scene = openHandOver();
    // The dump is read before the upload starts, so the body is compared with the data as the
    // player had it when pressing the button.
    const std::string dump = du()->sqliteGetAllData();
    // The capture runs from before the upload until the title scene is reached, so it covers the
    // request, the reply, both code pages and the copy.
    testing::internal::CaptureStderr();
    upload(scene);
    ASSERT_TRUE(waitRequests(kSend));
    stepSeconds(0.25);
    const auto sent = server.lastRequest(kSend);
    // The dump goes into the body as raw JSON and not as a quoted string, whereas "os" is sent as
    // the string "2".
    EXPECT_EQ(sent.body, "{\"data\":" + dump + ",\"os\":\"2\"}");
    EXPECT_TRUE(sent.hasHeader("AuthorizationOAuth"));

    ASSERT_NE(scene->migrationCompletePanel, nullptr);
    EXPECT_EQ(scene->migrationConfirmPanel, nullptr);
    // at(0) throws when the picture is missing, where operator[] would read past the end of an
    // empty vector.
    EXPECT_EQ(labelTexts(spritesOf(scene->migrationCompletePanel, "image/migration/popup_send3.png").at(0)),
              std::vector<std::string>{"AB12"});
    press(scene->migrationCompletePanel, "image/migration/btn_copy.png");
    // The code is the first field of the recorded launch. The remaining fields are empty or 0.
    EXPECT_EQ(launches("onClipBoard"), std::vector<std::string>{"AB12|||0|0|0"});
    EXPECT_EQ(popupText(scene, "title"), "コピー");
    scene->closePopup();

    press(scene->migrationCompletePanel, "image/migration/btn_ok2_new.png");  // "finishMigration"
    EXPECT_EQ(scene->migrationCompletePanel, nullptr);
    ASSERT_NE(scene->migrationFinishPanel, nullptr);
    // The menu is already released while the last page is still on the screen.
    EXPECT_FALSE(scene->menuBusy);
    EXPECT_EQ(labelTexts(spritesOf(scene->migrationFinishPanel, "image/migration/popup_send4.png").at(0)),
              std::vector<std::string>{"AB12"});
    press(scene->migrationFinishPanel, "image/migration/btn_ok2_new.png");  // "backToSplashFromMigration"
    // The change of scene needs frames to take effect before the running scene's name is read.
    step(2);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(runningName(), "TitleScene");
    EXPECT_EQ(log.find("AB12"), std::string::npos);
}

TEST_F(HandOverTest, RefusedUploadLeavesTheHandOverAndKeepsTheEarlierCode) {
    // The refusal carries a code as well. "ZZ99" must not be stored, so the status has to decide
    // and not the presence of "continueCode".
    server.replyJson(kSend, R"({"status":"NG_SEND","continueCode":"ZZ99"})");
    GameMenuTopScene* scene = openHandOver();
    upload(scene);
    ASSERT_TRUE(waitRequests(kSend));
    EXPECT_EQ(popupText(scene, "title"), "エラー");
    EXPECT_EQ(popupText(scene, "message"), "データの送信に失敗しました。");
    ASSERT_NE(scene->migrationConfirmPanel, nullptr);  // slid out, waiting
    // Only this OK ends the hand-over. Until then the scene still holds the notes page, though it
    // has slid out.
    pressPopup(scene, "positiveSelector");            // "onPostUserDataNgSend"
    EXPECT_TRUE(noHandOverPage(scene));
    EXPECT_FALSE(scene->menuBusy);
    // The header has to be shown again along with the released menu.
    EXPECT_TRUE(scene->getChildByTag(OverlayTag::kHeader)->isVisible());
    EXPECT_EQ(AppData::getString("continueCode"), "OLD1");
}

TEST_F(HandOverTest, UploadThatKeepsFailingOffersTheWayHomeAndStoresNoCode) {
    SceneRegistry::setStandIn("Top");
    Manager::gotoScene(0);  // the home reached before
    settle();
    server.replyJson(kSend, "", 500);
    GameMenuTopScene* scene = openHandOver();
    upload(scene);
    // The test waits for the alert and not for the request, because a request that reached the
    // server says nothing yet about how the failure was handled.
    ASSERT_TRUE(runUntil([&] { return scene->getChildByTag(OverlayTag::kAlert) != nullptr; }, 10));
    settle();
    // The notes page is still held while the alert is up, as nothing has told the scene to leave
    // the hand-over.
    EXPECT_NE(scene->migrationConfirmPanel, nullptr);
    ASSERT_TRUE(tapPicture("image/system/btn_home.png", scene->getChildByTag(OverlayTag::kAlert)));
    EXPECT_TRUE(runUntil([] { return runningName() == "Top"; }));
    settle();
    EXPECT_EQ(apiRequests("/user/send/"), 1u);  // the way home sends nothing again
    EXPECT_EQ(AppData::getString("continueCode"), "OLD1");
}

TEST_F(HandOverTest, CodePageWithNoCodeShowsAndCopiesAnEmptyText) {
    AppData::setString("continueCode", "");
    GameMenuTopScene* scene = openHandOver();
    // The two page changes are driven by events alone, so no upload runs and no reply can put a
    // code in place of the empty one.
    scene->eventFromView("nextFromMigration", nullptr);
    scene->eventFromView("completeMigration", nullptr);  // changes nothing
    ASSERT_NE(scene->migrationConfirmPanel, nullptr);
    scene->eventFromView("onPostUserDataComplete", nullptr);
    ASSERT_NE(scene->migrationCompletePanel, nullptr);
    stepSeconds(0.25);
    // One label with an empty text is expected, which is not the same as no label at all.
    EXPECT_EQ(labelTexts(spritesOf(scene->migrationCompletePanel, "image/migration/popup_send3.png").at(0)),
              std::vector<std::string>{""});
    press(scene->migrationCompletePanel, "image/migration/btn_copy.png");
    // The copy is launched even without a code, with an empty first field, and the usual notice
    // follows.
    EXPECT_EQ(launches("onClipBoard"), std::vector<std::string>{"|||0|0|0"});
    EXPECT_EQ(popupType(scene), 0);
    EXPECT_EQ(popupText(scene, "title"), "コピー");
    EXPECT_EQ(popupText(scene, "message"), "コピーしました。");
    // Without an event name the OK of the notice leads nowhere.
    EXPECT_EQ(popupText(scene, "positiveSelector"), "");
}

// ------------------------------------------------------------------------------------ data guarantee

TEST_F(HandOverTest, DataGuaranteeQuestionHoldsBothButtonsUntilItsNoAndItsYesStoresTheFlagFirst) {
    server.replyJson(kBackup, R"({"status":"OK"})");
    server.replyJson(kPin, R"({"status":"OK","pin":"4321"})");
    GameMenuTopScene* scene = openHandOver();
    NodeGameMenuMigration* page = scene->migrationPanel;
    ASSERT_NE(page, nullptr);
    engine::RefPtr<NodeGameMenuMigration> heldPage(page);  // never taken for the new one at its freed address

    press(page, "image/another/btn_security.png");
    EXPECT_EQ(popupType(scene), 3);
    EXPECT_EQ(popupText(scene, "title"), "データ保証");
    EXPECT_EQ(popupText(scene, "message"), "データ保証を開始しますか？");
    // The whole list of sounds is kept, so one more sound from a held button makes the comparison
    // below fail.
    const std::vector<std::string> soundsBefore = playedEffects();
    // While the question is open the page's own buttons do nothing (pressed past its dimmed layer).
    press(page, "image/another/btn_security.png");
    press(page, "image/migration/btn_hakkou.png");
    EXPECT_EQ(playedEffects(), soundsBefore);
    EXPECT_EQ(scene->migrationPanel, page);
    EXPECT_EQ(scene->migrationConfirmPanel, nullptr);

    pressPopup(scene, "negativeSelector");  // "onDataSavingCancel", handed to the page
    // The question's no reaches the page by way of the scene and clears isPopupOpen. Without that
    // the press on the same button below would do nothing.
    EXPECT_FALSE(page->isPopupOpen);
    EXPECT_FALSE(AppData::getBool("isServerDataSavingStarted"));
    press(page, "image/another/btn_security.png");
    EXPECT_EQ(popupText(scene, "positiveSelector"), "onDataSavingStart");

    pressPopup(scene, "positiveSelector");
    EXPECT_TRUE(AppData::getBool("isServerDataSavingStarted"));  // before the backup is even sent
    ASSERT_TRUE(waitRequests(kBackup));
    ASSERT_TRUE(waitRequests(kPin));
    ASSERT_NE(scene->migrationPanel, nullptr);
    // A successful backup replaces the page with a new one and does not change the old one in
    // place.
    EXPECT_NE(scene->migrationPanel, page);
    // The scene's children are counted by type, since migrationPanel alone would not reveal an old
    // page left on the screen beneath the new one.
    int pages = 0;
    for (engine::Node* child : scene->getChildren()) pages += dynamic_cast<NodeGameMenuMigration*>(child) != nullptr;
    EXPECT_EQ(pages, 1);
    // The new page is built with the flag already stored and therefore shows the second picture
    // with the passcode button.
    EXPECT_EQ(spritesOf(scene->migrationPanel, "image/another/security_popup2.png").size(), 1u);
    EXPECT_NE(itemDrawnWith("image/another/btn_passcode.png", scene->migrationPanel), nullptr);
    EXPECT_NE(scene->getChildByTag(OverlayTag::kUserPinCode), nullptr);
}

TEST_F(HandOverTest, AfterTheDataGuaranteesNoTheIssueButtonWorks) {
    GameMenuTopScene* scene = openHandOver();
    press(scene->migrationPanel, "image/another/btn_security.png");
    pressPopup(scene, "negativeSelector");
    // The press on the issue button works only because the no has cleared isPopupOpen, which both
    // buttons depend on.
    press(scene->migrationPanel, "image/migration/btn_hakkou.png");
    EXPECT_EQ(scene->migrationPanel, nullptr);
    EXPECT_NE(scene->migrationConfirmPanel, nullptr);
    EXPECT_FALSE(AppData::getBool("isServerDataSavingStarted"));
}

TEST_F(HandOverTest, RefusedBackupLeavesThePageWithItsButtonsHeld) {
    server.replyJson(kBackup, R"({"status":"NG_SEND"})");
    GameMenuTopScene* scene = openHandOver();
    NodeGameMenuMigration* page = scene->migrationPanel;
    press(page, "image/another/btn_security.png");
    pressPopup(scene, "positiveSelector");
    ASSERT_TRUE(waitRequests(kBackup));
    EXPECT_EQ(popupText(scene, "positiveSelector"), "onPostDataBackupNgSend");
    pressPopup(scene, "positiveSelector");  // the scene does nothing with it
    EXPECT_EQ(scene->migrationPanel, page);
    // The flag was set when the question opened, and only the question's no clears it in these
    // flows. After a yes with a refused backup it stays set, so both presses below have no effect.
    EXPECT_TRUE(page->isPopupOpen);
    // The stored flag is written before the backup is sent, and the refusal does not take it back.
    EXPECT_TRUE(AppData::getBool("isServerDataSavingStarted"));
    press(page, "image/another/btn_security.png");
    press(page, "image/migration/btn_hakkou.png");
    EXPECT_EQ(popupType(scene), -1);
    EXPECT_EQ(scene->migrationConfirmPanel, nullptr);
}

}  // namespace
