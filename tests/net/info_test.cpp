// Server information and the static web files; resource sizes.
#include <gtest/gtest.h>

#include "NetFixture.h"
#include "app/AppData.h"
#include "app/Manager.h"
#include "framework/Base.h"
#include "platform/FileUtils.h"

namespace {

using namespace nettest;
using testsupport::ScriptedReply;

// A main layer that only counts the server-information checks.
class CountingBase : public testsupport::RecordingBase {
public:
    static CountingBase* create() {
        auto* layer = new CountingBase();
        layer->init();
        layer->autorelease();
        return layer;
    }
    void checkServerInfo() override { ++checks; }
    int checks = 0;
};

class InfoTest : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        counting = runLayer(CountingBase::create());
        layer = counting;
    }
    CountingBase* counting = nullptr;
};

TEST_F(InfoTest, ServerInformationKeepsTheMembersOneLevelDownThenRunsTheCheck) {
    AppData::setString("timeZone", "+0900");
    server.replyJson(kInfoPage, R"({"top":5,"a":{"version_app_ver":12.7,"maintenance_info":"soon","flag":true,)"
                                R"("list":[1],"obj":{"x":1},"none":null},"b":{"status":0,"maintenance_info":"later"},)"
                                R"("c":[{"unnamed":1}]})");
    ds()->getServerInfo();
    EXPECT_NE(layer->getChildByTag(OverlayTag::kLoading), nullptr);
    ASSERT_TRUE(runUntil([&] { return counting->checks == 1; }));
    Record info = ds()->getLocalServerInfo();
    EXPECT_EQ(info.size(), 3u);
    EXPECT_EQ(info["version_app_ver"], engine::Value(12));
    EXPECT_EQ(info["status"], engine::Value(0));
    EXPECT_EQ(info["maintenance_info"], engine::Value("later"));  // later names overwrite
    EXPECT_EQ(layer->getChildByTag(OverlayTag::kLoading), nullptr);
    EXPECT_TRUE(layer->events.empty());

    auto request = server.lastRequest(kInfoPage);
    EXPECT_EQ(request.body, "+0900");
    EXPECT_FALSE(request.hasHeader("AuthorizationOAuth"));

    // Flat replies keep nothing but still run the check.
    server.replyJson(kInfoPage, R"({"status":1})");
    ds()->getServerInfo();
    ASSERT_TRUE(runUntil([&] { return counting->checks == 2; }));
    EXPECT_TRUE(ds()->getLocalServerInfo().empty());
}

TEST_F(InfoTest, UnreadableOrMissingServerInformation) {
    struct Case {
        ScriptedReply reply;
        std::string message;
        bool emptied;
    } cases[] = {
        {ScriptedReply::text("<html>busy</html>"), "電波の良いところで、\n再試行して下さい。\n(91101)", true},
        {ScriptedReply::text(" \n "), "電波の良いところで、\n再試行して下さい。", false},
        {ScriptedReply::text("{}", 503), "電波の良いところで、\n再試行して下さい。", false},
    };
    for (auto& c : cases) {
        ds()->localServerInfo = {{"kept", 1}};
        server.reply(kInfoPage, c.reply);
        ds()->getServerInfo();
        ASSERT_TRUE(waitAlert());
        EXPECT_EQ(alertMessage(), c.message);
        EXPECT_EQ(ds()->getLocalServerInfo().empty(), c.emptied);
        EXPECT_EQ(counting->checks, 0);
        layer->closeAlertPopup();
    }
    // The alert's button asks again, and a readable reply then runs the check.
    ds()->getServerInfo();
    ASSERT_TRUE(waitAlert());
    server.replyJson(kInfoPage, R"({"a":{"status":0}})");
    tapAlertOk();
    ASSERT_TRUE(runUntil([&] { return counting->checks == 1; }));
}

TEST_F(InfoTest, WebVersionsAreStoredLineByLine) {
    server.reply("/web/web_ver.txt", ScriptedReply::text("news,3\r\nupdate,1\r\n sorry,7x\n,9\nonly\n\n"));
    ds()->getInfoWebVersion();
    ASSERT_TRUE(waitEvent("onGetInfoWebVersionComplete"));
    EXPECT_EQ(AppData::getInt("server_news_version"), 3);
    EXPECT_EQ(AppData::getInt("server_update_version"), 1);
    EXPECT_EQ(AppData::getInt("server_ sorry_version"), 7);
    EXPECT_EQ(AppData::getInt("server_only_version"), 0);
    EXPECT_EQ(AppData::getInt("server__version"), 0);
}

TEST_F(InfoTest, RankingShowListWithDefaultsOnFailure) {
    // No script: the server answers 404.
    ds()->getInfoRankingShow();
    ASSERT_TRUE(waitEvent("onGetInfoRankingShowComplete"));
    RecordList rows = ds()->getInfoRankingShowInfo();
    ASSERT_EQ(rows.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rows[i]["ID"].asInt(), i + 1);
        EXPECT_EQ(rows[i]["START"].asInt(), 0);
        EXPECT_EQ(rows[i]["END"].asInt(), 0);
    }
    server.replyJson("/web/ranking_show.php", R"({"openList":[{"id":4,"start":100,"end":"x"}]})");
    ds()->getInfoRankingShow();
    ASSERT_TRUE(waitEvent("onGetInfoRankingShowComplete", 2));
    rows = ds()->getInfoRankingShowInfo();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["ID"].asInt(), 4);
    EXPECT_EQ(rows[0]["START"].asInt(), 100);
    EXPECT_EQ(rows[0]["END"].asInt(), 0);
}

TEST_F(InfoTest, ShareTextIsTrimmedAndTheImageWrittenUnchanged) {
    const std::string png("\x89PNG\r\n\x1a\n\0\0 \n", 12);
    server.reply("/web/tweet.txt", ScriptedReply::text("  #sevenlane  \n"));
    server.serveFile("/web/tweet.png", png);
    ds()->getTweetText();
    ASSERT_TRUE(waitEvent("onGetTweetTextComplete"));
    EXPECT_EQ(AppData::getString("TWEET_TEXT"), "#sevenlane");
    ds()->getTweetImage();
    ASSERT_TRUE(waitEvent("onGetTweetImageComplete"));
    EXPECT_EQ(engine::FileUtils::getInstance()->getDataFromFile(Manager::getPathTweetImage()), png);
}

// ------------------------------------------------------------------------------------ resource sizes

TEST_F(InfoTest, ResourceSizesAskTheirFilesWithTheHeaderAndNoBody) {
    AppData::setString("accessToken", "T");
    struct Case {
        std::function<void()> send;
        std::string path;
        std::function<int()> kept;
        std::string event;
    } cases[] = {
        {[&] { ds()->getResTutorialSize(Record{{"VERSION", 9}}); }, "/res/tutorial/tutorial_1/1/1.json",
         [&] { return ds()->getSavedResTutorialSize(); }, "onGetResTutorialSizeComplete"},
        {[&] { ds()->getResVersionSize(Record{{"TO_VERSION", 37}, {"FROM_VERSION", 36}}); }, "/res/37/36.json",
         [&] { return ds()->getSavedResVersionSize(); }, "onGetResVersionSizeComplete"},
        {[&] { ds()->getResAllSize(Record{{"VERSION", 36}}); }, "/res/36/all.json",
         [&] { return ds()->getSavedResAllSize(); }, "onGetResAllSizeComplete"},
        {[&] { ds()->getResMusicSize(Record{{"ID", 1001}}); }, "/res/music/music1001/1/1.json",
         [&] { return ds()->getSavedResMusicSize(); }, "onGetResMusicSizeComplete"},
    };
    for (auto& c : cases) {
        server.replyJson(c.path, R"({"status":"OK","SIZE":52428800})");
        c.send();
        ASSERT_TRUE(waitEvent(c.event)) << c.path;
        EXPECT_EQ(c.kept(), 52428800);
        auto request = server.lastRequest(c.path);
        EXPECT_EQ(request.method, "POST");
        EXPECT_TRUE(request.body.empty());
        EXPECT_EQ(request.header("AuthorizationOAuth").find("oauth_consumer_key="), 0u);

        // Any other status leaves 0, not the earlier size; the alert's button asks again.
        server.replyJson(c.path, R"({"status":"NG"})");
        c.send();
        ASSERT_TRUE(waitAlert());
        EXPECT_EQ(alertMessage(), "電波の良いところで、\n再試行して下さい。\n(NG)");
        EXPECT_EQ(c.kept(), 0);
        server.replyJson(c.path, R"({"status":"OK"})");  // no SIZE: 0, and still the event
        tapAlertOk();
        ASSERT_TRUE(waitEvent(c.event, 2)) << c.path;
        EXPECT_EQ(c.kept(), 0);
    }
}

}  // namespace
