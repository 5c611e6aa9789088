// The tutorial hub: the opening pages, the set-up of the tutorial live and the song check with and
// without the download and its size question, the steps it enters on, the card and album wipe
// before the gacha (and its save-failure notice), the tracking reports, the settings reader, the
// guest record and the story step.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/AppData.h"
#include "app/SceneRegistry.h"
#include "data/user/UserDb.h"
#include "platform/FileUtils.h"
#include "scenes/tutorial/TutorialScene.h"
#include "support/ReadLock.h"
#include "support/ServedPlayerFixture.h"
#include "widgets/NodeCommonTutorial.h"

namespace {

using userdb::UserDb;

constexpr const char* kSettings = "json/master_tutorial_settings.json";
// Where the size of the song is asked, apart from the download itself. A request count of 0 here
// shows that the size question was skipped.
constexpr const char* kSizePath = "/res/music/music9999/1/1.json";

// Starts each test at step 1, page 1, with a settings file of its own. The tests then choose a
// step with enterAt(), send the scene the events that its widgets would send, and check the step
// counters, the running scene and the tracking reports.
class TutorialTest : public testsupport::ServedPlayerTest {
protected:
    void SetUp() override {
        ServedPlayerTest::SetUp();
        for (const char* name : {"Top", "GameLiveResultScene", "GameGachaTopScene"})
            SceneRegistry::setStandIn(name);
        du()->isTutorialEnd = false;
        du()->tutorialStep = 1;
        du()->tutorialSubStep = 1;
        // The first row is a header whose ID is a text, which must not match a step.
        nlohmann::json rows = nlohmann::json::array({{{"ID", "header"}}});
        for (int sub = 1; sub <= 8; ++sub)
            rows.push_back({{"ID", 1}, {"SUB_ID", sub}, {"MESSAGE", "page " + std::to_string(sub)},
                            {"IMAGE_FILE", "p.png"}, {"BG_FILE", "bg.png"}, {"BTN_FILE", "btn.png"}});
        rows.push_back({{"ID", 120}, {"SUB_ID", 1}, {"MESSAGE", "lesson one"}});
        rows.push_back({{"ID", 120}, {"SUB_ID", 2}, {"MESSAGE", "lesson two"}});
        writeSettings(rows.dump());
    }
    void writeSettings(const std::string& text) { writeAsset(kSettings, text); }
    // With this file in place the song counts as present, and the tutorial goes on without a
    // download.
    void putSongInAssets() { writeAsset("tutorial/music/music9999.acb", "ACB"); }
    void writeAsset(const std::string& name, const std::string& text) {
        const std::string path = assetsDir() + name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile(text, path));
    }
    // The step is set before the scene is created, because the scene chooses what to do from it on
    // entering.
    TutorialScene* enterAt(int step, int subStep = 1) {
        du()->tutorialStep = step;
        du()->tutorialSubStep = subStep;
        return enter(TutorialScene::create());
    }
    // The opening pages tapped through (as the page widget reports).
    static void turnPages(TutorialScene* scene, int pages) {
        for (int i = 0; i < pages; ++i) scene->eventFromView("onTutorialNext", nullptr);
    }
    static std::string pageMessage(TutorialScene* scene) {
        auto texts = testsupport::labelTexts(scene->getChildByTag(NodeCommonTutorial::kTag));
        return texts.empty() ? "" : texts.front();
    }
};

TEST_F(TutorialTest, EightPagesEndStepOneAndASongInTheAssetsGoesHomeWithoutARequest) {
    putSongInAssets();
    TutorialScene* scene = enterAt(1);
    ASSERT_NE(scene->getChildByTag(NodeCommonTutorial::kTag), nullptr);
    // The page lies above everything else the scene shows, so that taps reach the page first.
    EXPECT_EQ(scene->getChildByTag(NodeCommonTutorial::kTag)->getLocalZOrder(), 999999999);
    EXPECT_TRUE(testsupport::contains(playedPaths(), "sound/bgm/bgm_title.mp3"));
    // Seven taps lead from page 1 to page 8. The eighth tap, further down, ends the step.
    turnPages(scene, 7);
    step(1);
    EXPECT_EQ(du()->tutorialSubStep, 8);
    EXPECT_TRUE(testsupport::contains(testsupport::labelTexts(scene), "page 8"));

    // The scene is replaced in the next frame: it is read before.
    turnPages(scene, 1);
    EXPECT_EQ(scene->getChildByTag(NodeCommonTutorial::kTag), nullptr);  // no ninth page
    // The scene's own pointer has to be cleared together with the child, or it would point to a
    // removed widget.
    EXPECT_EQ(scene->page, nullptr);
    step(1);
    EXPECT_EQ(du()->selectedMusicId, 9999);
    EXPECT_EQ(du()->selectedDifficulty, 1);
    const Record& guest = du()->selectedGuestData;
    EXPECT_EQ(guest.size(), 16u);
    EXPECT_EQ(guest.at("LEADER_CHARA_ID").getType(), engine::Value::Type::INTEGER);
    EXPECT_EQ(guest.at("LEADER_CHARA_ID").asInt(), 4);
    EXPECT_EQ(guest.at("USER_INFO_UPDATE_DATE").asString(), "2016-01-01 00:00:00");
    EXPECT_EQ(guest.at("IS_FRIEND").getType(), engine::Value::Type::STRING);
    EXPECT_EQ(guest.at("IS_FRIEND").asString(), "0");

    // Steps 1 and 2 end in one go, since the song needs no download. That is why two end reports
    // follow the single "start", and why the counters stand at step 3, page 1.
    EXPECT_EQ(du()->tutorialStep, 3);
    EXPECT_EQ(du()->tutorialSubStep, 1);
    EXPECT_EQ(du()->currentSceneId, 0);
    EXPECT_EQ(runningName(), "Top");
    // Neither the server check, the size nor the download may be requested when the song is in the
    // assets.
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_EQ(trackedActions(), (std::vector<std::string>{"start", "endTutorial_1", "endTutorial_2"}));
}

TEST_F(TutorialTest, GuestRecordKeysAndTypes) {
    const Record guest = TutorialScene::getDummyFriendData();
    using T = engine::Value::Type;
    // The types matter as much as the values: IS_FRIEND is the text "0" and not a number, while
    // the ranks and levels are integers. Code that reads the guest by type depends on this.
    const std::vector<std::pair<const char*, T>> keys = {
        {"USER_ID", T::INTEGER},           {"USER_NAME", T::STRING},
        {"USER_RANK", T::INTEGER},         {"LEADER_CHARA_ID", T::INTEGER},
        {"LEADER_CHARA_LV", T::INTEGER},   {"LEADER_CHARA_SKILL_LV", T::INTEGER},
        {"LEADER_CHARA_LIFE", T::INTEGER}, {"LEADER_CHARA_VOCAL", T::INTEGER},
        {"LEADER_CHARA_PERFORM", T::INTEGER}, {"LEADER_CHARA_VISUAL", T::INTEGER},
        {"LEADER_CHARA_STATUS", T::INTEGER},  {"LEADER_CHARA_TOTAL", T::INTEGER},
        {"USER_INFO_UPDATE_DATE", T::STRING}, {"IS_FRIEND", T::STRING},
        {"UPDATE_AT", T::STRING},          {"GUEST_STATUS", T::INTEGER}};
    // Equal sizes, together with each listed key being found, mean that the record has no further
    // key.
    ASSERT_EQ(guest.size(), keys.size());
    for (const auto& [key, type] : keys) {
        ASSERT_TRUE(guest.count(key)) << key;
        EXPECT_EQ(guest.at(key).getType(), type) << key;
    }
    EXPECT_EQ(guest.at("USER_ID").asInt(), 1);
    EXPECT_EQ(guest.at("USER_RANK").asInt(), 1);
    EXPECT_EQ(guest.at("LEADER_CHARA_LV").asInt(), 1);
    EXPECT_EQ(guest.at("LEADER_CHARA_SKILL_LV").asInt(), 1);
    EXPECT_EQ(guest.at("LEADER_CHARA_TOTAL").asInt(), 0);
    EXPECT_EQ(guest.at("UPDATE_AT").asString(), "");
}

TEST_F(TutorialTest, AbsentSongWithTheQuestionSwitchedOffIsFetchedAtOnce) {
    serveSongPack("music9999");
    answerServerInfo(0, true);
    du()->serverResDlConfirm = true;
    // This setting switches the question off even though the server's flag, set just above, asks
    // for it.
    AppData::setInt("RES_DL_FLAG_OFF", 1);
    // Entering on page 8 leaves one tap to the end of the step, so the first seven pages need no
    // turning.
    TutorialScene* scene = enterAt(1, 8);
    turnPages(scene, 1);
    EXPECT_FALSE(scene->isPopupOpen);
    ASSERT_TRUE(runUntil([] { return runningName() == "Top"; }, 10.0)) << runningName();
    // Exactly one download address is requested, and it names the song's pack. The size is not
    // asked, because there is no question to show it in.
    const auto asked = server.requestsTo(testsupport::kServedOneTimeUrl);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].body.find("music/music9999/1/1.zip"), std::string::npos);
    EXPECT_EQ(server.requestCount(kSizePath), 0u);
    // The unpacked song lands in the writable folder and not in the assets, which keep their
    // state.
    EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(writableDir() + "resource/music/music9999.acb"));
    EXPECT_EQ(du()->tutorialStep, 3);
}

TEST_F(TutorialTest, AbsentSongWithTheQuestionAsksTheSizeAndDownloadsOnOk) {
    serveSongPack("music9999");
    // 3145728 bytes are 3 x 1024 x 1024, which the message shows as 3.00MB. Counted in thousands
    // it would read 3.15MB.
    server.replyJson(kSizePath, R"({"status":"OK","SIZE":3145728})");
    du()->serverResDlConfirm = true;
    TutorialScene* scene = enterAt(1, 8);
    turnPages(scene, 1);
    // The popup waits for the size reply, so it cannot be checked right after the tap.
    ASSERT_TRUE(runUntil([&] { return scene->isPopupOpen; }));
    EXPECT_EQ(popupType(scene), 0);
    EXPECT_EQ(popupText(scene, "title"), "リソースダウンロード");
    EXPECT_EQ(popupText(scene, "message"), "約3.00MBの楽曲データをダウンロードします");
    // Nothing is downloaded until the player agrees.
    EXPECT_EQ(server.requestCount(testsupport::kServedOneTimeUrl), 0u);
    pressPopup(scene, "positiveSelector");
    ASSERT_TRUE(runUntil([] { return runningName() == "Top"; }, 10.0)) << runningName();
    EXPECT_EQ(server.requestCount(testsupport::kServedOneTimeUrl), 1u);
    // The same reports as with the song in the assets: the download adds none of its own.
    EXPECT_EQ(trackedActions(), (std::vector<std::string>{"start", "endTutorial_1", "endTutorial_2"}));
}

TEST_F(TutorialTest, EnteringAtStepSixWipesCardsAndAlbumAfterTheServerCheckAndOpensTheGacha) {
    // The player has to own cards at the start, or the count of 0 at the end would say nothing
    // about the wipe.
    ASSERT_GT(UserDb::readInt("SELECT count(*) FROM userChara"), 0);
    ASSERT_TRUE(UserDb::write("INSERT OR REPLACE INTO userAlbum (CHARA_ID, STATUS) VALUES (?, ?)", {1001, "1"}));
    ASSERT_TRUE(UserDb::write("INSERT OR REPLACE INTO userAlbum2 (CHARA_ID, STATUS) VALUES (?, ?)", {1001, "1"}));
    // The title music is stored as the current one. The scene must play it all the same, and not
    // skip it because the name is unchanged.
    AppData::setString("SAVED_KEY_CURRENT_BGM", "bgm_title");
    // Page 0 is what a resumed tutorial may hold, and entering raises it to 1.
    enterAt(6, 0);
    EXPECT_EQ(du()->tutorialSubStep, 1);
    // The title music starts again from the beginning.
    EXPECT_TRUE(testsupport::contains(playedPaths(), "sound/bgm/bgm_title.mp3"));
    ASSERT_TRUE(runUntil([] { return runningName() == "GameGachaTopScene"; }, 10.0)) << runningName();
    // The wipe waits for the server check, so the info page has been asked once by the time the
    // gacha opens.
    EXPECT_EQ(server.requestCount(testsupport::kServedInfoPage), 1u);
    EXPECT_EQ(UserDb::readInt("SELECT count(*) FROM userChara"), 0);
    EXPECT_EQ(UserDb::readInt("SELECT count(*) FROM userAlbum"), 0);
    EXPECT_EQ(UserDb::readInt("SELECT count(*) FROM userAlbum2"), 0);
    EXPECT_EQ(du()->tutorialStep, 7);
    // "start" belongs to step 1, so entering at step 6 reports just the end of that step.
    EXPECT_EQ(trackedActions(), std::vector<std::string>{"endTutorial_6"});
}

// A wipe that cannot be stored keeps every card and album row and stays at step 6 behind the
// save-failure notice; its button runs the wipe again.
TEST_F(TutorialTest, WipeThatCannotBeStoredShowsTheNoticeAndRunsAgainFromItsButton) {
    // The number is kept to be compared after the refused wipe, when not a single card may be
    // missing.
    const int cards = UserDb::readInt("SELECT count(*) FROM userChara");
    ASSERT_GT(cards, 0);
    ASSERT_TRUE(UserDb::write("INSERT OR REPLACE INTO userAlbum (CHARA_ID, STATUS) VALUES (?, ?)", {1001, "1"}));
    // Held by a pointer so that it can be let go in the middle of the test.
    auto lock = std::make_unique<testsupport::ReadLock>();  // no commit can write the file
    ASSERT_TRUE(lock->ok());
    TutorialScene* scene = enterAt(6, 0);
    // The wait ends on either outcome. The name is compared first: if the scene has been replaced,
    // the condition is already true and the old scene's pointer is not read.
    ASSERT_TRUE(runUntil([&] { return runningName() != "TutorialScene" || scene->isPopupOpen; }, 10.0));
    ASSERT_EQ(runningName(), "TutorialScene");
    EXPECT_EQ(popupText(scene, "title"), "保存エラー");
    // A few more frames show that the scene does not move on by itself behind the notice.
    step(5);
    ASSERT_EQ(runningName(), "TutorialScene");
    // The step and its report come after the stored wipe. Were they first, a restart would find
    // step 7 with the old cards still there.
    EXPECT_EQ(du()->tutorialStep, 6);
    EXPECT_TRUE(trackedActions().empty());
    EXPECT_EQ(UserDb::readInt("SELECT count(*) FROM userChara"), cards);
    EXPECT_EQ(UserDb::readInt("SELECT count(*) FROM userAlbum"), 1);

    // The lock has to go before the button is pressed, or the second wipe would be refused like
    // the first.
    lock.reset();
    pressPopup(scene, "positiveSelector");
    ASSERT_TRUE(runUntil([] { return runningName() == "GameGachaTopScene"; }, 10.0)) << runningName();
    EXPECT_EQ(UserDb::readInt("SELECT count(*) FROM userChara"), 0);
    EXPECT_EQ(UserDb::readInt("SELECT count(*) FROM userAlbum"), 0);
    EXPECT_EQ(du()->tutorialStep, 7);
    EXPECT_EQ(trackedActions(), std::vector<std::string>{"endTutorial_6"});
}

TEST_F(TutorialTest, StepFourGoesToTheLiveResultAndOtherStepsShowAnEmptyScene) {
    // Step 4 needs no input: entering raises the step to 5 and opens the live result as scene 30.
    enterAt(4);
    step(1);
    EXPECT_EQ(runningName(), "GameLiveResultScene");
    EXPECT_EQ(du()->currentSceneId, 30);
    EXPECT_EQ(du()->tutorialStep, 5);
    EXPECT_EQ(trackedActions(), std::vector<std::string>{"endTutorial_4"});

    // These steps have nothing to show in this scene. The page, story, reset and server check
    // events are sent anyway, and must change neither the step nor the running scene.
    for (int stepValue : {3, 5, 7}) {
        TutorialScene* scene = enterAt(stepValue);
        scene->eventFromView("onTutorialNext", nullptr);
        scene->eventFromView("onEndStory", nullptr);
        scene->eventFromView("onTutorialResetM", nullptr);
        // A server check that ends at any step but 6 wipes nothing.
        scene->eventFromView("endCheckServerInfo", nullptr);
        step(1);
        EXPECT_EQ(runningName(), "TutorialScene") << stepValue;
        EXPECT_EQ(du()->tutorialStep, stepValue);
        EXPECT_EQ(scene->getChildByTag(NodeCommonTutorial::kTag), nullptr);
    }
    EXPECT_GT(UserDb::readInt("SELECT count(*) FROM userChara"), 0);
    // The one report is from step 4 above, so the loop has added none.
    EXPECT_EQ(trackedActions().size(), 1u);
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(TutorialTest, SettingsRowOfTheCurrentStepIsReadAfreshOnEveryCall) {
    // A row is found by both numbers: the step as ID and the page as SUB_ID. Page 3 has no row at
    // step 120, and an empty record comes back.
    du()->tutorialStep = 120;
    du()->tutorialSubStep = 2;
    EXPECT_EQ(records::textOf(TutorialScene::getTutorialData(), "MESSAGE"), "lesson two");
    du()->tutorialSubStep = 3;
    EXPECT_TRUE(TutorialScene::getTutorialData().empty());

    du()->tutorialSubStep = 2;
    // The file is changed between two calls, so a kept copy would still give "lesson two". The
    // numbers are now written as 120.0 and 2.0 and must match the integer step and page, so they
    // are compared as numbers and not as texts.
    writeSettings(R"([{"ID":"header"},{"ID":120.0,"SUB_ID":2.0,"MESSAGE":"changed"}])");
    EXPECT_EQ(records::textOf(TutorialScene::getTutorialData(), "MESSAGE"), "changed");
    // The page widget reads the same row.
    TutorialScene* scene = enterAt(120, 2);
    // The widget is added by hand, with an empty record as its second argument, so the message it
    // shows has to come from the settings file.
    scene->addChild(NodeCommonTutorial::createWithParent(scene, Record()), 1, NodeCommonTutorial::kTag);
    step(1);
    EXPECT_TRUE(testsupport::contains(testsupport::labelTexts(scene), "changed"));

    // A missing file gives an empty record and no failure, and so does the broken one below,
    // although its first row is complete.
    ASSERT_TRUE(engine::FileUtils::getInstance()->removeFile(assetsDir() + kSettings));
    EXPECT_TRUE(TutorialScene::getTutorialData().empty());
    writeSettings("[{\"ID\":1},{\"ID\":120,\"SUB_ID\":2,");  // cut short
    EXPECT_TRUE(TutorialScene::getTutorialData().empty());
}

TEST_F(TutorialTest, StoryProgressStepsToTheNextStageButStaysOnAFinishedLastOne) {
    // Story 1 has just two stages, so stage 1 has a successor and stage 2 has none.
    ASSERT_TRUE(content->writeTable("master_main_story.json",
                                    {{{"ID", 11}, {"STORY", 1}, {"STAGE", 1}}, {{"ID", 12}, {"STORY", 1}, {"STAGE", 2}}}));
    auto progress = [&] { return du()->userMainStoryProgress_get(); };
    Record start = progress();
    start["CURRENT_ID"] = "11";
    start["CURRENT_STORY"] = "1";
    start["CURRENT_STAGE"] = "1";
    // A value other than 0, so that the reset on moving to the next stage can be seen.
    start["USER_OPEN_EXP"] = "5";
    du()->userMainStoryProgress_update(start);

    TutorialScene::addStoryProgress();
    Record status = du()->userMainStoryStatus_get(1, 1);
    // Finishing stage 1 stores its status row with STATUS 3, the stage's own ID and the clock's
    // time, which the fixture pins. The progress then moves from ID 11 to ID 12.
    EXPECT_EQ(records::intOf(status, "STATUS"), 3);
    EXPECT_EQ(records::intOf(status, "ID"), 11);
    EXPECT_EQ(records::intOf(status, "SYSTEM_FIRST_TIME"), static_cast<int>(testsupport::kPinnedTime));
    EXPECT_EQ(records::intOf(progress(), "CURRENT_ID"), 12);
    EXPECT_EQ(records::intOf(progress(), "CURRENT_STAGE"), 2);
    EXPECT_EQ(records::intOf(progress(), "USER_OPEN_EXP"), 0);

    // The last stage: a first call records it, a second finds its status and inserts nothing.
    TutorialScene::addStoryProgress();
    EXPECT_EQ(records::intOf(du()->userMainStoryStatus_get(1, 2), "STATUS"), 3);
    // Counted after the first call on the last stage, which adds a row of its own. The call that
    // follows must leave this number as it is.
    const int rows = UserDb::readInt("SELECT count(*) FROM userMainStoryStatus");
    TutorialScene::addStoryProgress();
    EXPECT_EQ(UserDb::readInt("SELECT count(*) FROM userMainStoryStatus"), rows);
    // With no stage after 2, the progress stays there and does not run past the end of the table.
    EXPECT_EQ(records::intOf(progress(), "CURRENT_STAGE"), 2);
}

}  // namespace
