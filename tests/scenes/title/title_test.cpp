// The title screen: what it shows, the start action with the terms and the data-saving prompt,
// a profile that cannot be used or is gone, and the resource-size pop-ups of its dispatcher.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "TitleFixture.h"
#include "app/AppData.h"
#include "app/SceneRegistry.h"
#include "data/user/DataUser.h"
#include "net/DataServer.h"
#include "platform/FileUtils.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/UserDefault.h"
#include "support/DirectoryInPlaceOf.h"

using namespace titletest;

namespace {

// Whether a button with the picture is on the layer (menus directly on it).
bool hasButton(engine::Node* layer, const std::string& picture) {
    // Looks exactly two levels into each direct menu, at an item and its images. Buttons inside a
    // panel or a prompt are therefore not counted as the title's own.
    for (engine::Node* child : layer->getChildren()) {
        auto* menu = dynamic_cast<engine::Menu*>(child);
        if (!menu) continue;
        for (engine::Node* item : menu->getChildren())
            for (engine::Node* image : item->getChildren())
                if (image->getDumpText().find(picture) != std::string::npos) return true;
    }
    return false;
}

class TitleScreenTest : public TitleTest {
protected:
    // Presses a button of the data-saving prompt (1 never, 2 not now, 3 start).
    void pressDataSaving(TitleScene* title, int choice) {
        // findTagged takes the null of a prompt that is not open, so that case ends in the
        // assertion below.
        engine::Node* menu = findTagged(title->getChildByTag(TitleScene::kDataSavingTag), 200);
        ASSERT_NE(menu, nullptr);
        auto* item = dynamic_cast<engine::MenuItem*>(menu->getChildByTag(choice));
        ASSERT_NE(item, nullptr);
        item->activate();
    }
};

TEST_F(TitleScreenTest, VersionLabelAndButtonsFollowTheStoredState) {
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile("[{\"version\":5}]",
                                                                   writableDir() + "resource/version.json"));
    TitleScene* title = enterTitle();
    ASSERT_NE(title->versionLabel, nullptr);
    // The 5 in the middle comes from the version.json written above; it has to exist before the
    // title is entered, since the label is made on entering.
    EXPECT_EQ(title->versionLabel->getString(), "Ver1.0.1_5_12");
    EXPECT_EQ(AppData::getInt("EVENT_SELECT_POS"), -1);
    EXPECT_FALSE(hasButton(title, "btn_recover.png"));  // before the tutorial has ended
    EXPECT_TRUE(hasButton(title, "btn_continue_code.png"));

    // Each state is followed by a new title, because the buttons are chosen on entering.
    finishTutorial();
    AppData::setInt("presystemMode", 2);
    title = enterTitle();
    EXPECT_TRUE(hasButton(title, "btn_recover.png"));
    EXPECT_FALSE(hasButton(title, "btn_continue_code.png"));

    // Back to 0 so that only the next value can hide the continue-code button: a device that has
    // received an account no longer offers it, while presystemMode 2 hid it before.
    AppData::setInt("presystemMode", 0);
    AppData::setInt("continueCodeTargetDevice", 1);
    title = enterTitle();
    EXPECT_FALSE(hasButton(title, "btn_continue_code.png"));
}

TEST_F(TitleScreenTest, NewPlayerLoopsThroughTheTermsUntilAgreeingStartsTheCheck) {
    TitleScene* title = enterTitle();
    tap(900, 400);  // anywhere
    EXPECT_EQ(effects(), std::vector<std::string>{"sound/se/se_btn_positive.mp3"});
    EXPECT_EQ(popupType(title), 33);
    EXPECT_EQ(popupText(title, "positiveSelector"), "onAgreement");
    EXPECT_EQ(popupText(title, "negativeSelector"), "onAgreementCancel");

    // Refusing is no way out: 33 leads to 34, and closing 34 opens 33 again. Until the player
    // agrees, no request is sent.
    pressPopup(title, "negativeSelector");
    EXPECT_EQ(popupType(title), 34);
    pressPopup(title, "positiveSelector");  // "onCloseAgreement"
    EXPECT_EQ(popupType(title), 33);
    EXPECT_EQ(server.requestCount(kInfoPage), 0u);

    pressPopup(title, "positiveSelector");
    EXPECT_TRUE(waitRequests(kInfoPage));
    // Agreeing starts the check but does not count as finishing the tutorial.
    EXPECT_FALSE(AppData::getBool("isTutorialEnd"));
}

// The terms were agreed before the account was made: a start that finds its keys (whatever the
// settings store lost) goes on as after the terms.
TEST_F(TitleScreenTest, APlayerWhoRegisteredIsNotAskedTheTermsAgain) {
    // The two stored keys alone mark the player as registered; isTutorialEnd is still unset here,
    // so it cannot be what skips the terms.
    AppData::setString("accessToken", "kept-access");
    AppData::setString("secretToken", "kept-secret");
    TitleScene* title = enterTitle();
    tap(900, 400);
    EXPECT_FALSE(title->isPopupOpen);
    EXPECT_TRUE(waitRequests(kInfoPage));
}

TEST_F(TitleScreenTest, PublicKeyIsWrittenFromThePackagedCopyOnlyWhenMissing) {
    const std::string writable = writableDir() + "resource/server-public-key.pem";
    auto* files = engine::FileUtils::getInstance();
    ASSERT_TRUE(files->createDirectory(assetsDir() + "tutorial/"));
    ASSERT_TRUE(files->writeStringToFile("PACKAGED KEY", assetsDir() + "tutorial/server-public-key.pem"));
    // The content fixture brings a key of its own, which has to go first or the packaged copy
    // would not be needed.
    content->removePublicKey();
    TitleScene* title = enterTitle();
    title->tapToStart(nullptr);
    EXPECT_EQ(files->getStringFromFile(writable), "PACKAGED KEY");

    // The text differs from the packaged one, so an overwrite by the second start would be seen.
    ASSERT_TRUE(files->writeStringToFile("KEPT KEY", writable));
    // Clears what the first start opened, so the second one begins from a bare title.
    title->closePopup();
    title->tapToStart(nullptr);
    EXPECT_EQ(files->getStringFromFile(writable), "KEPT KEY");
}

TEST_F(TitleScreenTest, NeverInTheDataSavingPromptIsRememberedAndTheNextTapGoesStraightOn) {
    // The prompt is for players with a finished tutorial and a complete database; a new player
    // would get the terms.
    markDatabaseDone();
    finishTutorial();
    TitleScene* title = enterTitle();
    tap(900, 400);
    ASSERT_NE(title->getChildByTag(TitleScene::kDataSavingTag), nullptr);
    EXPECT_EQ(title->getChildByTag(TitleScene::kDataSavingTag)->getLocalZOrder(), 999999999);
    EXPECT_EQ(effects(), std::vector<std::string>{"sound/se/se_btn_positive.mp3"});
    tap(900, 400);  // the prompt takes every touch
    EXPECT_EQ(effects().size(), 1u);

    step(8);
    pressDataSaving(title, 1);
    // Choice 1 closes the prompt, stores the refusal and still goes on with the start, up to
    // "Top".
    EXPECT_EQ(title->getChildByTag(TitleScene::kDataSavingTag), nullptr);
    EXPECT_TRUE(AppData::getBool("notShowDataSavingPopup"));
    EXPECT_EQ(effects().back(), "sound/se/se_btn_negative.mp3");
    EXPECT_TRUE(waitRequests(kInfoPage));
    EXPECT_TRUE(runUntil([] { return runningName() == "Top"; }));

    // The next start: no prompt, no sound effect, the title voice and the check.
    title = enterTitle();
    // The lists hold everything played since the test began, so only the difference tells what
    // this tap played. One more voice and no more effects means that the prompt was skipped.
    size_t effectsBefore = effects().size();
    size_t voicesBefore = voices().size();
    tap(900, 400);
    EXPECT_EQ(effects().size(), effectsBefore);
    ASSERT_EQ(voices().size(), voicesBefore + 1);
    EXPECT_EQ(voices().back(), "sound/system_voice/title/title_all.mp3");
    EXPECT_EQ(title->getChildByTag(TitleScene::kDataSavingTag), nullptr);
    EXPECT_TRUE(waitRequests(kInfoPage, 2));
}

TEST_F(TitleScreenTest, NotNowGoesOnWithoutRememberingAndAResourceManagementFlagLeadsThere) {
    // The resource management screen runs server checks of its own on entering; here only what the
    // title itself sends counts.
    SceneRegistry::setStandIn("ResourceManageScene");
    markDatabaseDone();
    finishTutorial();
    // With this flag the start goes to resource management in place of the server check, which is
    // why no information request is expected below.
    AppData::setBool("isNeedToCheckResourceManage", true);
    TitleScene* title = enterTitle();
    tap(900, 400);
    step(8);
    pressDataSaving(title, 2);
    // Not now leaves the flag unset, so the prompt can come up at a later start.
    EXPECT_FALSE(AppData::getBool("notShowDataSavingPopup"));
    step(2);
    EXPECT_EQ(runningName(), "ResourceManageScene");
    EXPECT_EQ(server.requestCount(kInfoPage), 0u);
}

TEST_F(TitleScreenTest, AProfileThatCannotBeUsedShowsTheSaveNoticeNeverTheTermsAndLogsTheCauseUntilItCan) {
    const std::string home = writableDir();
    // A regular file in the middle of a path makes every folder below it impossible to create,
    // which is what the second case needs.
    std::ofstream(home + "file") << "x";
    struct Case {
        const char* what;
        bool tutorialEnded;
        std::string blocked;   // made a directory (a file there moved aside); "" for none
        std::string writable;  // the profile folder of the case
        std::string cause;     // what the log line names
    } cases[] = {
        {"the settings file a directory", false, home + "UserDefault.sqlite", home,
         home + "UserDefault.sqlite: Is a directory"},
        {"the profile folder through a regular file", false, "", home + "file/profile/",
         home + "file/profile/: Not a directory"},
        {"the player database a directory", true, home + "wuqDb", home, home + "wuqDb: Is a directory"},
    };
    // The case with a finished tutorial has to stay last: its flags remain in the settings under
    // home, and the cases before it expect the terms once the profile works again.
    for (const Case& c : cases) {
        // The database is created while the profile is still usable; only then can its file be
        // moved aside and replaced by a directory.
        if (c.tutorialEnded) {
            markDatabaseDone();
            finishTutorial();
        }
        // Closes the open settings store so that the next access opens it again from disk and
        // meets the obstacle.
        engine::UserDefault::closeForRestart();
        // Empty for the case that blocks nothing and relies on the path alone. Declared inside the
        // loop, so no obstacle outlives its case.
        std::optional<testsupport::DirectoryInPlaceOf> block;
        if (!c.blocked.empty()) block.emplace(c.blocked);
        engine::FileUtils::getInstance()->setWritablePath(c.writable);
        TitleScene* title = enterTitle();

        // Capturing covers just the tap, so the line found must come from that start.
        testing::internal::CaptureStderr();
        tap(900, 400);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("the profile cannot keep the player's data"), std::string::npos) << c.what << ": " << log;
        EXPECT_NE(log.find(c.cause), std::string::npos) << c.what << ": " << log;
        EXPECT_EQ(popupType(title), 0) << c.what;  // not the terms (33)
        EXPECT_EQ(popupText(title, "title"), "保存エラー") << c.what;
        EXPECT_EQ(title->getChildByTag(TitleScene::kDataSavingTag), nullptr) << c.what;
        // Waits for background work first, so that a request sent late would still be counted.
        settle();
        EXPECT_EQ(server.requestCount(kInfoPage), 0u) << c.what;

        // The next tap finds the profile usable again and goes on as ever.
        pressPopup(title, "positiveSelector");
        // The obstacle is removed and the path set back before the tap. The title is the same one
        // as before, so the profile has to be examined at each start and not once on entering.
        if (block) block->restore();
        engine::FileUtils::getInstance()->setWritablePath(home);
        tap(900, 400);
        if (c.tutorialEnded)
            EXPECT_NE(title->getChildByTag(TitleScene::kDataSavingTag), nullptr) << c.what;
        else
            EXPECT_EQ(popupType(title), 33) << c.what;
    }
}

TEST_F(TitleScreenTest, AProfileFolderThatIsGoneAtTheStartIsANewInstall) {
    std::filesystem::remove_all(writableDir());
    // Settings, credentials and the loaded user are all dropped from memory after the folder is
    // deleted. Left open, they could answer from before the deletion and hide that it is gone.
    engine::UserDefault::closeForRestart();
    engine::CredentialStore::closeForRestart();
    DataUser::resetForTesting();
    TitleScene* title = enterTitle();
    tap(900, 400);
    EXPECT_EQ(popupType(title), 33);
    AppData::setBool("kept", true);
    // Reopening forces the value to be read from disk, which shows that the folder was created
    // again and the setting written to it.
    engine::UserDefault::closeForRestart();
    EXPECT_TRUE(AppData::getBool("kept"));
    EXPECT_TRUE(std::filesystem::is_regular_file(writableDir() + "UserDefault.sqlite"));
}

TEST_F(TitleScreenTest, ResourceSizePopupsShowMegabytesWithTwoDecimals) {
    TitleScene* title = enterTitle();
    DataServer* ds = DataServer::getInstance();
    // A megabyte is 1048576 bytes here, so 1572864 / 1048576 gives 1.50. This pop-up is a
    // question, with one event for yes and one for no.
    ds->savedResTutorialSize = 1572864;  // 1.5 MB
    title->eventFromView("onGetResTutorialSizeComplete", nullptr);
    EXPECT_EQ(popupType(title), 3);
    EXPECT_EQ(popupText(title, "title"), "リソースダウンロード");
    EXPECT_EQ(popupText(title, "message"), "約1.50MBのリソースをダウンロードします\nよろしいですか？");
    EXPECT_EQ(popupText(title, "negativeSelector"), "onCancelResTutorial");
    EXPECT_EQ(popupText(title, "positiveSelector"), "onGetResTutorial");
    title->closePopup();

    // 123456 / 1048576 is about 0.1177, shown rounded as 0.12. This pop-up has another type and
    // only announces the download.
    ds->savedResVersionSize = 123456;
    title->eventFromView("onGetResVersionSizeComplete", nullptr);
    EXPECT_EQ(popupType(title), 0);
    EXPECT_EQ(popupText(title, "message"), "約0.12MBのリソースをダウンロードします");
    EXPECT_EQ(popupText(title, "positiveSelector"), "onGetResVersion");

    title->closePopup();
    // Cancelling does not return to the waiting screen but runs a new title, so the pointer must
    // differ although the name is the same.
    title->eventFromView("onCancelResTutorial", nullptr);
    step(2);
    ASSERT_EQ(runningName(), "TitleScene");
    EXPECT_NE(SceneRegistry::runningMainLayer(), title);  // a fresh title
}

}  // namespace
