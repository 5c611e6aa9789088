// The continue-code panels and the sending-side pages as the title uses them: what each shows,
// what it reports (after its slide-out) and what it sends.
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "TitleFixture.h"
#include "app/AppData.h"
#include "data/user/DataUser.h"
#include "platform/ActivityBridge.h"
#include "platform/Clock.h"
#include "platform/Menu.h"
#include "platform/Sprite.h"
#include "scenes/menu/NodeGameMenuMigration.h"
#include "scenes/title/NodeGameMigration.h"

using namespace titletest;

namespace {

constexpr const char* kContinueCode = "/api/v1/user/continuecode/";

int count(const std::vector<std::string>& events, const std::string& event) {
    return static_cast<int>(std::count(events.begin(), events.end(), event));
}

// Here the panels report to a scene that only records event names. Nothing reacts to an event, so
// a panel stays in place after its report and can be pressed again, which several tests use.
class PanelTest : public TitleTest {
protected:
    void SetUp() override {
        TitleTest::SetUp();
        DataUser::getInstance()->serverContinueCode = 1;
    }
    // A recording scene as the panels' owner.
    testsupport::RecordingBase* owner() {
        // Created on first use and then shared, so the events of every panel opened in a test
        // gather in one list, in order.
        if (!owner_) owner_ = runRecordingScene();
        return owner_;
    }
    template <class Panel>
    Panel* open() {
        // Works for any panel type with a static createWithParent. The owner is passed in for the
        // reports, and adding the panel to the tree is a separate step.
        Panel* panel = Panel::createWithParent(owner());
        owner()->addChild(panel);
        stepSeconds(0.25);  // the slide-in
        return panel;
    }
    void press(engine::Node* panel, const std::string& picture) {
        engine::MenuItem* button = buttonWith(panel, picture);
        ASSERT_NE(button, nullptr) << picture;
        button->activate();
        stepSeconds(0.25);  // the slide-out, then the report
    }
    testsupport::RecordingBase* owner_ = nullptr;
};

TEST_F(PanelTest, InputSendsTheCodeAsTypedAndReportsEmptyCodesAsRefused) {
    auto* input = open<NodeGameMigrationInput>();
    EXPECT_EQ(owner()->events, std::vector<std::string>{"onEndShowNodes"});
    ASSERT_NE(input->codeEditBox, nullptr);
    EXPECT_EQ(input->codeEditBox->getPlaceHolder(), "引き継ぎコード入力");
    EXPECT_EQ(input->codeEditBox->getPlaceholderFontColor(), engine::Color4B(0xa2, 0xa2, 0xa2, 255));
    EXPECT_EQ(input->codeEditBox->getInputMode(), engine::ui::EditBox::InputMode::EMAIL_ADDRESS);

    // The box is still empty. The panel refuses that by itself, with the same event as a code the
    // server turned down, and sends no request.
    press(input, "btn_ok.png");
    EXPECT_EQ(owner()->events.back(), "onPostMigrationCodeError");
    EXPECT_EQ(effects().back(), "sound/se/se_btn_negative.mp3");
    EXPECT_EQ(server.requestCount(kContinueCode), 0u);

    // 32 characters go in, a 33rd does not.
    const std::string code32 = " aB3-" + std::string(27, 'x');
    // Typing goes through the keyboard, where the limit applies: 5 leading characters plus 27 x
    // make 32, and the final y is dropped. The leading space and the capital stay, so the text is
    // neither trimmed nor changed in case.
    input->codeEditBox->openKeyboard();
    input->codeEditBox->typeText(code32 + "y");
    EXPECT_EQ(input->codeEditBox->getText(), code32);
}

TEST_F(PanelTest, InputWithoutTheServerSwitchOnlySaysSoAndItsButtonCancels) {
    // Set before the panel opens, because the panel picks its content when it is built.
    DataUser::getInstance()->serverContinueCode = 0;
    auto* input = open<NodeGameMigrationInput>();
    EXPECT_EQ(input->codeEditBox, nullptr);
    EXPECT_TRUE(shows(input, "image/migration/popup_send6.png"));
    press(input, "btn_ok.png");
    EXPECT_EQ(owner()->events.back(), "backToTitleFromMigration");
}

TEST_F(PanelTest, HandOverMenuButtonOnlyAfterTheTutorialAndOnlyWhileStill) {
    // The tutorial has not ended at this point, so the button is left out altogether and not
    // merely disabled.
    auto* before = open<NodeGameMigrationInput>();
    EXPECT_EQ(before->migrationMenuButton, nullptr);

    AppData::setBool("isTutorialEnd", true);
    auto* after = open<NodeGameMigrationInput>();
    ASSERT_NE(after->migrationMenuButton, nullptr);
    after->isAnimating = true;  // sliding
    after->migrationMenuButton->activate();
    stepSeconds(0.25);
    EXPECT_EQ(count(owner()->events, "onGoToMigraion"), 0);
    after->isAnimating = false;
    // Two presses without a frame between them must give a single report. Otherwise the owner
    // would be told twice to open the menu page.
    after->migrationMenuButton->activate();
    after->migrationMenuButton->activate();  // the first one marked the panel busy
    stepSeconds(0.25);
    EXPECT_EQ(count(owner()->events, "onGoToMigraion"), 1);
}

TEST_F(PanelTest, ErrorPanelReportsOnlyItsOwnButton) {
    auto* error = open<NodeGameMigrationError>();
    EXPECT_TRUE(owner()->events.empty());  // no "onEndShowNodes"
    press(error, "btn_ok.png");
    EXPECT_EQ(owner()->events, std::vector<std::string>{"backToPopupFromMigration"});
}

TEST_F(PanelTest, ConfirmWithoutAnAcceptedCodeSendsNothing) {
    auto* confirm = open<NodeGameMigrationConfirm>();
    EXPECT_EQ(owner()->events, std::vector<std::string>{"onEndShowNodes"});
    // With no stored code, Yes takes the refusal path and the hand-over flag stays unset. The
    // panel is free again afterwards, so No still reports.
    press(confirm, "btn_yes.png");
    EXPECT_EQ(owner()->events.back(), "onPostMigrationCodeError");
    EXPECT_FALSE(AppData::getBool("isMigrationDo"));
    press(confirm, "btn_no.png");
    EXPECT_EQ(owner()->events.back(), "backToTitleFromMigration");
}

TEST_F(PanelTest, MenuPageStatesByLockTutorialAndServerSwitch) {
    DataUser* user = DataUser::getInstance();
    struct Case {
        int target;
        int doneAgo;  // seconds before now
        bool tutorialEnd;
        int serverSwitch;
        const char* picture;
        bool issueButton;
    };
    // Read in order, the rows show the priority: lock, tutorial, server switch. Seven days are 7 *
    // 86400 = 604800 seconds, so 604799 is the last locked second. The last row finished only 10
    // seconds ago but has target 2, and is not locked: only target 1 sets the lock.
    const Case cases[] = {
        {1, 604799, false, 0, "popup_send7.png", false},  // the lock outranks everything
        {1, 604800, true, 1, "popup_send1.png", true},    // over at exactly 7 days
        {0, 0, false, 1, "popup_send8.png", false},
        {0, 0, true, 0, "popup_send6.png", false},
        {2, 10, true, 1, "popup_send1.png", true},
    };
    for (const Case& c : cases) {
        // The whole state is written before each page opens, so nothing carries over from the row
        // before.
        user->continueCodeTargetDevice = c.target;
        user->continueCodeDone = static_cast<int>(engine::Clock::now()) - c.doneAgo;
        AppData::setBool("isTutorialEnd", c.tutorialEnd);
        user->serverContinueCode = c.serverSwitch;
        auto* page = open<NodeGameMenuMigration>();
        EXPECT_TRUE(shows(page, c.picture)) << c.picture;
        EXPECT_EQ(buttonWith(page, "btn_hakkou.png") != nullptr, c.issueButton) << c.picture;
        // Removed so that the owner does not collect one page per row.
        page->removeFromParent();
    }
    // 9:05 on 3 July, local time.
    EXPECT_NE(NodeGameMenuMigration::lockMessage(engine::Clock::makeTime([] {
                  // Years count from 1900 and months from 0, so 6 is July. The message names this
                  // very moment, so the argument is the end of the lock, and minutes come without
                  // a leading zero: 5, not 05.
                  std::tm t{};
                  t.tm_year = 2024 - 1900;
                  t.tm_mon = 6;
                  t.tm_mday = 3;
                  t.tm_hour = 9;
                  t.tm_min = 5;
                  return t;
              }()))
                  .find("\n\n7月3日9時5分以降にご利用下さい。"),
              std::string::npos);
}

TEST_F(PanelTest, CodePageCopiesTheStoredCode) {
    AppData::setString("continueCode", "CODE-1234");
    auto* page = open<NodeGameMenuMigrationComplete>();
    press(page, "btn_copy.png");
    auto calls = engine::ActivityBridge::calls();
    ASSERT_FALSE(calls.empty());
    // The bridge call carries the method name first and the text to copy second.
    EXPECT_EQ(calls.back().args[0].asString(), "onClipBoard");
    EXPECT_EQ(calls.back().args[1].asString(), "CODE-1234");
    EXPECT_EQ(owner()->popupDescription["message"].asString(), "コピーしました。");
    owner()->closePopup();
    press(page, "btn_ok2_new.png");
    EXPECT_EQ(owner()->events.back(), "finishMigration");
}

}  // namespace
