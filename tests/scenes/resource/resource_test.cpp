// Resource management: the question and its way back, the removal and the folder made again, the
// two server checks after it with the tutorial pack between them, the tutorial song with and
// without its size question, the hand-over steps, and a repair cut short resumed from the title.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "app/AppData.h"
#include "app/SceneRegistry.h"
#include "platform/Config.h"
#include "platform/FileUtils.h"
#include "platform/Sprite.h"
#include "scenes/resource/ResourceManageScene.h"
#include "scenes/title/TitleScene.h"
#include "support/ServedPlayerFixture.h"
#include "support/TinyPng.h"
#include "support/ZipBuilder.h"

namespace {

using engine::FileUtils;

// Raised when the removal is confirmed and lowered once the song step is over. A scene entered
// with it raised starts the removal without asking.
constexpr const char* kPending = "isNeedToCheckResourceManage";
// Used together with the pending flag: the end of the first check then also carries out the
// hand-over steps and lowers this one.
constexpr const char* kHandOver = "isNeedToCheckResourceManage4migration";
// The request for the song's size, which is separate from the one for its pack. A count of 0 here
// means that the size step was left out.
constexpr const char* kSongSize = "/res/music/music9999/1/1.json";
// The saved flags that must all be true once the hand-over steps are done.
const char* const kHandOverFlags[] = {"isTutorialTrackSend",  "isInstallTrackSend",   "IS_SHOW_TUTORIAL_140",
                                      "isAdjustUserData1",    "isAdjustUserData1001", "isAdjustUserData1002",
                                      "SAVED_MIGRATE_USER_MUSIC_IS_END"};

class ResourceManageTest : public testsupport::ServedPlayerTest {
protected:
    void SetUp() override {
        ServedPlayerTest::SetUp();
        SceneRegistry::setStandIn("TitleScene");
        ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile("old", resource() + "keep.txt"));
        ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile(R"([{"version":0}])", resource() + "version.json"));
        serveSongPack("music9999");
    }
    std::string resource() const { return writableDir() + "resource/"; }
    // The tutorial pack: its version file and, with resourceVersion, the resources' version too.
    void serveTutorialPack(int resourceVersion) {
        std::vector<testsupport::ZipMember> members = {{"tutorial.json", R"([{"tutorial":"tutorial_1"}])"}};
        // With 0 the pack holds the tutorial file alone. With 1 it also brings a version file that
        // reads [{"version":1}].
        if (resourceVersion > 0)
            members.push_back({"version.json", "[{\"version\":" + std::to_string(resourceVersion) + "}]"});
        server.serveFile("/files/tutorial/tutorial_1/1/1.zip", testsupport::makeZip(members));
    }
    std::vector<std::string> askedFiles() const {
        std::vector<std::string> out;
        // Files are asked for through one-time addresses, so their names are in the request bodies
        // and not in the paths. A body without "zip" still adds an empty entry, which keeps the
        // count true.
        for (const auto& request : server.requestsTo(testsupport::kServedOneTimeUrl))
            out.push_back(nlohmann::json::parse(request.body, nullptr, false).value("zip", ""));
        return out;
    }
    // Gives false after 10 seconds, and callers then print the name of the scene that was reached
    // instead.
    bool waitTitle() { return runUntil([] { return runningName() == "TitleScene"; }, 10.0); }
};

TEST_F(ResourceManageTest, CancelOnTheQuestionLeavesEveryFileAndOpensTheTitle) {
    ResourceManageScene* scene = enter(ResourceManageScene::create());
    // The question is open right after the entry, before any frame is run by the test.
    ASSERT_EQ(popupType(scene), 35);
    EXPECT_EQ(popupText(scene, "title"), "");
    EXPECT_EQ(popupText(scene, "message"), "");
    EXPECT_EQ(popupText(scene, "positiveSelector"), "onConfirm");
    pressPopup(scene, "negativeSelector");
    step(1);
    EXPECT_EQ(runningName(), "TitleScene");
    // Cancelling comes before every effect of the repair: the file is intact, the flag was not
    // raised and the server was not asked anything.
    EXPECT_EQ(FileUtils::getInstance()->getStringFromFile(resource() + "keep.txt"), "old");
    EXPECT_FALSE(AppData::getBool(kPending));
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(ResourceManageTest, ResumedRepairRemovesWithoutAskingAndRunsBothChecksBeforeTheSong) {
    answerServerInfo(1, true);
    serveTutorialPack(1);
    AppData::setInt("RES_DL_FLAG_OFF", 1);
    AppData::setBool(kPending, true);
    // The saved name is what the scene turns into the path "sound/bgm/bgm_title.mp3" checked
    // below.
    AppData::setString("SAVED_KEY_CURRENT_BGM", "bgm_title");
    ResourceManageScene* scene = enter(ResourceManageScene::create());
    // These checks follow the entry directly with no button pressed, so the removal belongs to the
    // entry itself when the flag is raised.
    EXPECT_FALSE(scene->isPopupOpen);
    EXPECT_TRUE(du()->resourceRemoved);
    EXPECT_FALSE(FileUtils::getInstance()->isFileExist(resource() + "keep.txt"));
    struct stat info {};
    ASSERT_EQ(::stat(resource().c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    // The write bits of group and others are masked out on both sides, which leaves 0755 to
    // compare. A process mask of 022 or of 002 passes alike.
    EXPECT_EQ(info.st_mode & 0777 & ~0022, 0775 & ~0022);  // as the process's mask lets it
    EXPECT_TRUE(testsupport::contains(playedPaths(), "sound/bgm/bgm_title.mp3"));  // from the beginning

    ASSERT_TRUE(waitTitle()) << runningName();
    // First the tutorial pack (the first check), then the song (the second): no size asked.
    EXPECT_EQ(askedFiles(), (std::vector<std::string>{"tutorial/tutorial_1/1/1.zip", "music/music9999/1/1.zip"}));
    EXPECT_EQ(server.requestCount(kSongSize), 0u);
    EXPECT_EQ(server.requestCount(testsupport::kServedInfoPage), 1u);
    // The mark is true between the removal and the end of the repair, so finding it false here
    // shows that the last step has run.
    EXPECT_FALSE(du()->resourceRemoved);
    EXPECT_FALSE(AppData::getBool(kPending));
    EXPECT_TRUE(FileUtils::getInstance()->isFileExist(resource() + "music/music9999.acb"));
}

// A picture shown before the removal is not served from the kept paths after it, by either name.
TEST_F(ResourceManageTest, APictureOfTheRemovedFolderIsNotServedFromTheKeptPaths) {
    // With placeholders on, a missing picture could still give a sprite, and the null checks at
    // the end would say nothing about the removed file.
    engine::Config::setPlaceholderPictures(false);
    ASSERT_TRUE(FileUtils::getInstance()->createDirectory(resource() + "image"));
    ASSERT_TRUE(testsupport::writeTinyPng(resource() + "image/shown.png", 4, 4));
    // The same file by its full path and by its path relative to the search folders. The two can
    // be remembered separately, so both have to be forgotten.
    const std::string names[] = {resource() + "image/shown.png", "resource/image/shown.png"};
    // Loading once before the removal is what fills the kept paths; without it there would be
    // nothing stale to find afterwards.
    for (const std::string& name : names) ASSERT_NE(engine::Sprite::create(name), nullptr) << name;
    ResourceManageScene::removeLocalResource();
    for (const std::string& name : names) EXPECT_EQ(engine::Sprite::create(name), nullptr) << name;
}

TEST_F(ResourceManageTest, RepairFlagStaysSetFromTheRemovalUntilTheSongHasArrived) {
    // The delay holds the song back long enough to look at the flag while the download is still
    // running.
    server.reply("/files/music/music9999/1/1.zip",
                 testsupport::ScriptedReply::text(testsupport::makeZip({{"music/music9999.acb", "A"}})).withDelay(300));
    ResourceManageScene* scene = enter(ResourceManageScene::create());
    EXPECT_FALSE(AppData::getBool(kPending));
    pressPopup(scene, "positiveSelector");
    // Raised within the button press itself, so a run that ends at any later point of the repair
    // leaves it set for the next start.
    EXPECT_TRUE(AppData::getBool(kPending));
    ASSERT_TRUE(runUntil([&] { return server.requestCount("/files/music/music9999/1/1.zip") > 0; }));
    EXPECT_TRUE(AppData::getBool(kPending));  // the song is still on its way
    ASSERT_TRUE(waitTitle());
    EXPECT_FALSE(AppData::getBool(kPending));
}

TEST_F(ResourceManageTest, HandOverMarksTheTutorialEndedInTheFirstCheckAndTheSongIsThenSkipped) {
    // The tutorial is made unfinished in memory as well as in the saved settings. The checks below
    // can then show that the hand-over changes both.
    du()->isTutorialEnd = false;
    du()->tutorialStep = 1;
    AppData::setBool("isTutorialEnd", false);
    answerServerInfo(0, true);
    server.replyJson(kSongSize, R"({"status":"OK","SIZE":1048576})");
    AppData::setBool(kPending, true);
    AppData::setBool(kHandOver, true);
    enter(ResourceManageScene::create());
    // The song's size request is the first download step of the repair; when it goes out the
    // first check's end has done all the hand-over steps.
    ASSERT_TRUE(runUntil([&] { return server.requestCount(kSongSize) > 0; }));
    EXPECT_FALSE(AppData::getBool(kHandOver));
    EXPECT_TRUE(AppData::getBool("isTutorialEnd"));
    EXPECT_TRUE(du()->isTutorialEnd);
    EXPECT_EQ(du()->tutorialStep, -1);
    EXPECT_EQ(du()->tutorialSubStep, -1);
    for (const char* flag : kHandOverFlags) EXPECT_TRUE(AppData::getBool(flag)) << flag;
    // At this point only the size has been requested, and no pack.
    EXPECT_TRUE(askedFiles().empty());

    ASSERT_TRUE(waitTitle()) << runningName();
    EXPECT_TRUE(askedFiles().empty());  // the size reply skipped the song
    EXPECT_FALSE(AppData::getBool(kPending));
}

TEST_F(ResourceManageTest, WithoutTheConfirmationSwitchTheSongIsFetchedAlthoughTheTutorialHasEnded) {
    // The false turns the confirmation switch off. The song is then fetched at once, without the
    // size request that comes first in the hand-over case, where the reply made the scene skip it.
    answerServerInfo(0, false);
    AppData::setBool(kPending, true);
    enter(ResourceManageScene::create());
    ASSERT_TRUE(waitTitle()) << runningName();
    EXPECT_EQ(askedFiles(), std::vector<std::string>{"music/music9999/1/1.zip"});
    EXPECT_EQ(server.requestCount(kSongSize), 0u);
}

TEST_F(ResourceManageTest, SizeQuestionsOfThePacksHaveOnlyTheirOkButton) {
    ResourceManageScene* scene = enter(ResourceManageScene::create());
    // The entry has opened its own question, which must go first so that the texts read below
    // belong to the size question.
    scene->closePopup();
    struct Case {
        const char* event;
        const char* positive;
    } cases[] = {{"onGetResTutorialSizeComplete", "onGetResTutorial"}, {"onGetResAllSizeComplete", "onGetResAll"}};
    for (const Case& c : cases) {
        // The events are sent without a size request before them, so the size is still 0 and the
        // message shows 0.00MB.
        scene->eventFromView(c.event, nullptr);
        EXPECT_EQ(popupType(scene), 0) << c.event;
        EXPECT_EQ(popupText(scene, "title"), "リソースダウンロード");
        EXPECT_EQ(popupText(scene, "message"), "約0.00MBのリソースをダウンロードします");
        EXPECT_EQ(popupText(scene, "positiveSelector"), c.positive);
        // An empty selector here means that the question offers no second button.
        EXPECT_EQ(popupText(scene, "negativeSelector"), "");
        // Closed before the next case, so that its checks cannot read this pop-up.
        scene->closePopup();
    }
}

TEST_F(ResourceManageTest, RepairCutShortComesBackFromTheNextTitleWithoutTheQuestion) {
    SceneRegistry::set("TitleScene", nullptr);
    AppData::setBool(kPending, true);
    TitleScene* title = enter(TitleScene::create());
    title->goNext();
    step(1);
    ASSERT_EQ(runningName(), "ResourceManageScene");
    // The cast is unchecked and relies on the name compared just above.
    auto* scene = static_cast<ResourceManageScene*>(SceneRegistry::runningMainLayer());
    EXPECT_FALSE(scene->isPopupOpen);
    EXPECT_TRUE(du()->resourceRemoved);
    EXPECT_FALSE(FileUtils::getInstance()->isFileExist(resource() + "keep.txt"));
    // The resumed repair does not stop at the removal but goes on to the first server check.
    EXPECT_TRUE(waitRequests(testsupport::kServedInfoPage));
}

}  // namespace
