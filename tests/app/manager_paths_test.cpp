/*
 * Pins down how Manager turns ids, tutorial progress, environment and host overrides into file
 * paths and URLs, and how it reads and removes downloaded files. Path tests steer the result
 * through the shared DataUser object, URL tests through the stored systemMode value or an override
 * of the hosts. An override outlives the call that sets it, so a test that sets one clears it
 * before its end. Downloaded files live in the resource folder below the writable directory, while
 * packaged ones are named by relative paths.
 */
#include "app/AppData.h"
#include "app/BuildConfig.h"
#include "app/HostScheme.h"
#include "app/Manager.h"

#include "AppFixture.h"

namespace {

class ManagerPathsTest : public AppFixture {
protected:
    // The name may hold a subfolder, but just the resource folder itself is created here, so a
    // caller creates deeper folders first. A failing ASSERT leaves this helper, not the test that
    // called it.
    void writeResource(const std::string& name, const std::string& text) {
        auto* files = engine::FileUtils::getInstance();
        files->createDirectory(writable() + "resource");
        ASSERT_TRUE(files->writeStringToFile(text, writable() + "resource/" + name));
    }
};

TEST_F(ManagerPathsTest, TutorialRuleUsesPackagedCopiesUntilStepSeven) {
    DataUser* user = DataUser::getInstance();
    user->isTutorialEnd = false;
    // Step 6 with the end flag unset still gives the packaged copies; the same item call at step 7
    // gives the downloaded path.
    user->tutorialStep = 6;
    EXPECT_EQ(Manager::getPathServerItem(5), "tutorial/image/item/item1_5.png");
    EXPECT_EQ(Manager::getPathServerMusic("song01"), "tutorial/music/song01.acb");
    // Kinds 201 and 203 map to effect_1 and effect_3. In the tutorial the picture comes from the
    // tutorial folder, later from image/live, which is packaged too and not below the resource
    // folder.
    EXPECT_EQ(Manager::getPathServerCharaImage(3, 0, 201), "tutorial/image/chara/effect/effect_1.png");
    user->tutorialStep = 7;
    EXPECT_EQ(Manager::getPathServerItem(5), writable() + "resource/image/item/item1_5.png");
    EXPECT_EQ(Manager::getPathServerCharaImage(3, 0, 203), "image/live/effect_3.png");
    user->tutorialStep = 1;
    // The end flag outranks the step: step 1 alone would select the tutorial copy, yet the story
    // path points to the download.
    user->isTutorialEnd = true;
    EXPECT_EQ(Manager::getPathServerStory("ev1"), writable() + "resource/story/ev1/ev1.acb");
}

TEST_F(ManagerPathsTest, CardPicturesByKind) {
    DataUser::getInstance()->isTutorialEnd = true;
    const std::string r = writable() + "resource/";
    // The file suffix does not follow the status alike for each kind. Status 1 gives suffix 1 for
    // kinds 0, 10 and 11 but suffix 2 for 12 and 21. Card 0 yields a packaged dummy picture for
    // kinds 0 and 21, and the unknown kind 7 an empty path.
    const struct { int chara, status, kind; std::string path; } cases[] = {
        {0, 0, 0, "image/another/icon_noget.png"},
        {12, 1, 0, r + "image/chara/icon/icon_chara12_1.png"},
        {12, 1, 10, r + "image/chara/card640/chara12_1.png"},
        {12, 1, 11, r + "image/chara/card160/chara12_1.png"},
        {12, 1, 12, r + "image/chara/large/chara12_2.png"},
        {12, 0, 20, r + "image/chara/stand/stand_chara12_1.png"},
        {0, 0, 21, "image/btn_dmy.png"},
        {12, 1, 21, r + "image/chara/stand/stand_small_chara12_2.png"},
        {12, 0, 100, "image/chara/card_frame640/card_shadow.png"},
        {12, 0, 101, "image/chara/card_frame160/card_shadow.png"},
        {12, 0, 7, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Manager::getPathServerCharaImage(c.chara, c.status, c.kind), c.path) << c.kind;
    EXPECT_EQ(Manager::getPathServerCharaFrame(2, 4, 1), "image/chara/icon_frame/icon2_rare4_bg.png");
    // An unknown frame part gives an empty path, like an unknown picture kind above.
    EXPECT_EQ(Manager::getPathServerCharaFrame(2, 4, 3), "");
    // The first argument picks the name family, group or rewardplate; the second is the number put
    // into the file name.
    EXPECT_EQ(Manager::getPathServerPlateBaseImage(0, 8), r + "image/item/profile/plate_group8.png");
    EXPECT_EQ(Manager::getPathServerPlateBaseImage(1, 8), r + "image/item/profile/plate_rewardplate8.png");
    EXPECT_EQ(Manager::getPathServerJson("master_chara.json"), r + "json/master_chara.json");
    // The same file name has two homes: the downloaded copy below the writable directory and the
    // packaged one at a relative path.
    EXPECT_EQ(Manager::getPathLocalJson("master_chara.json"), "json/master_chara.json");
}

TEST_F(ManagerPathsTest, ServerUrlsFollowTheEnvironment) {
    AppData::setInt("systemMode", 5);
    // The expected host passes through the same scheme rule as the URLs under test, so the
    // comparison holds however the build configuration spells it.
    const std::string production = Manager::withApiScheme(buildconfig::kServerHostProduction, 0);
    EXPECT_EQ(Manager::getEnvApiUrl("/user/reg/"), production + "/api/v1/user/reg/");
    EXPECT_EQ(Manager::getEnvOneTimeUrl(), production + "/api/v1/resource/dl");
    // Base and file name are joined here with nothing between them, so the configured resource
    // base has to bring its own closing slash.
    EXPECT_EQ(Manager::getEnvResUrl("a.zip"), std::string(buildconfig::kResUrlProduction) + "a.zip");
    // The mode is read when a URL is asked for, so changing the stored value is enough to move the
    // next call to another host.
    AppData::setInt("systemMode", 0);
    EXPECT_EQ(Manager::getEnvApi2Url("/x/"), Manager::withApiScheme(buildconfig::kServerHostTest, 0) + "/api/v1/x/");
    EXPECT_EQ(Manager::getEnvResUrl("a.zip"), std::string(buildconfig::kResUrlTest) + "a.zip");
    EXPECT_EQ(Manager::getEnvStaticUrl("/agree1.html"), std::string(buildconfig::kWebHostTest) + "/agree1.html");
    // Mode 2 is mixed: resources come from the review base while the core server address stays on
    // the production host.
    AppData::setInt("systemMode", 2);
    EXPECT_EQ(Manager::getEnvResUrl(""), buildconfig::kResUrlReview);
    EXPECT_EQ(Manager::getEnvCoreServerUrl(),
              Manager::withApiScheme(buildconfig::kServerHostProduction, 0) + "/info/info_android.php");
}

TEST_F(ManagerPathsTest, StaticUrlJoinsBaseAndPathWithOneSlash) {
    struct Case {
        const char* base;
        const char* path;
        const char* url;
    };
    // The rows cover the ways the slash can be present: on the path, on both sides, on neither,
    // and a path that is nothing but a slash, which must not double the one in the base.
    const Case cases[] = {
        {"http://127.0.0.1:9/web", "/web_ver.txt", "http://127.0.0.1:9/web/web_ver.txt"},
        {"http://127.0.0.1:9/web/", "/web_ver.txt", "http://127.0.0.1:9/web/web_ver.txt"},
        {"http://127.0.0.1:9/web", "news.html", "http://127.0.0.1:9/web/news.html"},
        {"http://127.0.0.1:9/web/", "/", "http://127.0.0.1:9/web/"},
    };
    for (const Case& c : cases) {
        Manager::setEnvHostsOverride("", "", c.base);
        EXPECT_EQ(Manager::getEnvStaticUrl(c.path), c.url) << c.base << " + " << c.path;
    }
    Manager::clearEnvHostsOverride();
}

TEST_F(ManagerPathsTest, AServerHostMeetsItsPathsAtOneSlash) {
    // The last spelling joins three deviations at once: outer blanks, an upper-case scheme and two
    // closing slashes.
    for (const char* host : {"http://127.0.0.1:9", "http://127.0.0.1:9/", " HTTP://127.0.0.1:9// "}) {
        Manager::setEnvHostsOverride(host, "", "");
        EXPECT_EQ(Manager::getEnvApiUrl("/user/reg/"), "http://127.0.0.1:9/api/v1/user/reg/") << host;
        // Maker paths hang directly below /maker, without the /api/v1 prefix.
        EXPECT_EQ(Manager::getEnvMakerUrl("/x"), "http://127.0.0.1:9/maker/x") << host;
    }
    Manager::clearEnvHostsOverride();
    // Passing 0 does not strip TLS: the scheme is put in lower case and stays https, and the
    // closing slash goes.
    EXPECT_EQ(Manager::withApiScheme(" HTTPS://h/ ", 0), "https://h");
}

// Every host a run is pointed at is spelt as the build spells its own: blanks dropped, the
// scheme in lower case, one slash where host and path meet, the resource folder ending in one.
TEST_F(ManagerPathsTest, OverriddenHostsAreSpeltByTheBuildsRule) {
    // Taken before any override, so the last check can prove that clearing brings back the build's
    // own address.
    const std::string buildResUrl = Manager::getEnvResUrl("");
    struct Case {
        const char* res;
        const char* web;
    };
    const Case cases[] = {
        {"http://127.0.0.1:9/res/", "http://127.0.0.1:9/web"},
        {"http://127.0.0.1:9/res", "http://127.0.0.1:9/web/"},
        {" HTTP://127.0.0.1:9/res// ", "\tHttp://127.0.0.1:9/web/ \n"},
    };
    for (const Case& c : cases) {
        Manager::setEnvHostsOverride("", c.res, c.web);
        EXPECT_EQ(Manager::getEnvResUrl("a.zip"), "http://127.0.0.1:9/res/a.zip") << c.res;
        EXPECT_EQ(Manager::getEnvStaticUrl("/web_ver.txt"), "http://127.0.0.1:9/web/web_ver.txt") << c.web;
    }
    Manager::clearEnvHostsOverride();
    EXPECT_EQ(Manager::getEnvResUrl(""), buildResUrl);
}

// One local server for the whole run, however its address is written; an address that is none
// changes nothing.
TEST_F(ManagerPathsTest, ALocalServerTakesEveryAddress) {
    const std::string buildResUrl = Manager::getEnvResUrl("");
    // The last form has no scheme and is completed with http.
    for (const char* url : {"http://127.0.0.1:9", " http://127.0.0.1:9 ", "HTTP://127.0.0.1:9//", "127.0.0.1:9"}) {
        ASSERT_TRUE(Manager::setLocalServer(url)) << url;
        EXPECT_EQ(Manager::getEnvApiUrl("/user/reg/"), "http://127.0.0.1:9/api/v1/user/reg/") << url;
        // One address feeds four roots: /api/v1, /info, /resource and /web.
        EXPECT_EQ(Manager::getEnvCoreServerUrl(), "http://127.0.0.1:9/info/info_android.php") << url;
        EXPECT_EQ(Manager::getEnvResUrl("version.json"), "http://127.0.0.1:9/resource/version.json") << url;
        EXPECT_EQ(Manager::getEnvStaticUrl("/web_ver.txt"), "http://127.0.0.1:9/web/web_ver.txt") << url;
    }
    for (const char* url : {"", "  ", "ftp://127.0.0.1:9"}) {
        EXPECT_FALSE(Manager::setLocalServer(url)) << url;
        EXPECT_EQ(Manager::getEnvResUrl("a"), "http://127.0.0.1:9/resource/a") << url;
    }
    Manager::clearLocalServer();
    EXPECT_EQ(Manager::getEnvResUrl(""), buildResUrl);
}

TEST_F(ManagerPathsTest, TlsSwitchNeverDowngradesAnHttpsHost) {
    // The second argument set to 1 lifts http to https; with 0 a host keeps its scheme, or gets
    // http if it has none.
    EXPECT_EQ(Manager::withApiScheme("http://api.test", 1), "https://api.test");
    EXPECT_EQ(Manager::withApiScheme("http://api.test", 0), "http://api.test");
    EXPECT_EQ(Manager::withApiScheme("https://api.test", 0), "https://api.test");
    EXPECT_EQ(Manager::withApiScheme("api.test", 1), "https://api.test");
    EXPECT_EQ(Manager::withApiScheme("api.test", 0), "http://api.test");

    // The scheme is read whatever its letter case and whatever blanks surround the host.
    for (int useSsl : {0, 1, 2, -1}) {
        for (const char* host : {"HTTPS://h", " https://h", "Https://h", "https://h\n", "\thTTpS://h "}) {
            EXPECT_EQ(Manager::withApiScheme(host, useSsl), "https://h") << host << " " << useSsl;
        }
        // Just the value 1 turns TLS on; 2 and -1 behave like 0.
        EXPECT_EQ(Manager::withApiScheme(" HTTP://h ", useSsl), useSsl == 1 ? "https://h" : "http://h");
        EXPECT_EQ(Manager::withApiScheme(" h:8080", useSsl), useSsl == 1 ? "https://h:8080" : "http://h:8080");
    }

    // A host setting with another scheme does not build (the check is a static assertion).
    using hostscheme::isServerHostSetting;
    // Checked at compile time, so isServerHostSetting has to stay usable in constant expressions.
    // The httpx case shows that a scheme merely starting with http is not accepted.
    static_assert(!isServerHostSetting("ftp://h") && !isServerHostSetting(" FTP://h") && !isServerHostSetting("httpx://h"));
    static_assert(isServerHostSetting("h") && isServerHostSetting("HTTP://h") && isServerHostSetting(" https://h:8080/"));
    static_assert(isServerHostSetting(buildconfig::kServerHostProduction));

    // The player's serverUseSsl field reaches getEnvApiUrl as that same switch.
    DataUser::getInstance()->serverUseSsl = 1;
    const std::string host = Manager::withApiScheme(buildconfig::kServerHostProduction, 1);
    EXPECT_EQ(Manager::getEnvApiUrl("/token/get/"), host + "/api/v1/token/get/");
    // Searching backwards from position 0 can match at the start alone, which makes this a prefix
    // test.
    EXPECT_EQ(host.rfind("https://", 0), 0u);
}

TEST_F(ManagerPathsTest, ResourceVersionReaders) {
    // With no file on disk both readers answer 0, so the fixture has to start without downloaded
    // version files.
    EXPECT_EQ(Manager::getLocalDownloadedResVersion(), 0);
    EXPECT_EQ(Manager::getLocalDownloadedTutorialVersion(), 0);
    // The first entry counts: 12 is expected although a second entry holds 3.
    writeResource("version.json", R"([{"version": 12}, {"version": 3}])");
    // The tutorial version is the number behind the underscore, so "x_3" gives 3 and the later "x"
    // gives 0.
    writeResource("tutorial.json", R"([{"tutorial": "x_3"}])");
    EXPECT_EQ(Manager::getLocalDownloadedResVersion(), 12);
    EXPECT_EQ(Manager::getLocalDownloadedTutorialVersion(), 3);
    writeResource("version.json", "[]");
    writeResource("tutorial.json", R"([{"tutorial": "x"}])");
    EXPECT_EQ(Manager::getLocalDownloadedResVersion(), 0);
    EXPECT_EQ(Manager::getLocalDownloadedTutorialVersion(), 0);
    // JSON cut off in the middle also reads as version 0 instead of raising an error.
    writeResource("version.json", R"([{"version": )");
    EXPECT_EQ(Manager::getLocalDownloadedResVersion(), 0);
}

TEST_F(ManagerPathsTest, RemoveLocalStoryResource) {
    auto* files = engine::FileUtils::getInstance();
    // The ev1 folder must exist before the write below, since writeResource creates no deeper
    // level than resource.
    files->createDirectory(writable() + "resource/story/ev1");
    writeResource("story/ev1/ev1.acb", "x");
    writeResource("keep.png", "x");
    Manager::removeLocalStoryResource();
    EXPECT_FALSE(files->isDirectoryExist(writable() + "resource/story/"));
    EXPECT_TRUE(files->isFileExist(writable() + "resource/keep.png"));
    Manager::removeLocalStoryResource();  // nothing left to remove
}

}  // namespace
