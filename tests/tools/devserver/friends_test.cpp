// The friends screen on the development server: from the resting home the column's friend button
// opens it; the friend list shows the content's two friends, the received requests its third
// player, and the id search finds a player. The friend endpoints check their bodies: a
// "searchuserid" that is missing, not a text or not one to ten digits gets "NG_PARAM"; so do the
// profile's "userid" and the report's "violator", and the word check refuses a body it cannot take
// with "12112".
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <sstream>

#include <nlohmann/json.hpp>

#include "DevServerFixture.h"
#include "app/AppDelegate.h"
#include "app/SceneRegistry.h"
#include "framework/Base.h"
#include "net/DataServer.h"
#include "platform/ScriptConsole.h"
#include "scenes/friend/GameFriendTopScene.h"
#include "scenes/friend/NodeGameFriendList.h"
#include "scenes/friend/NodeGameFriendSearch.h"
#include "scenes/friend/NodeGameFriendTop.h"
#include "scenes/friend/NodeGameRequestLists.h"

using namespace devservertest;
using nlohmann::json;

namespace {

const std::string kBootScript =
    (std::filesystem::path(SEVENLANE_TEST_FIXTURES) / "../../tools/devserver/boot.script").lexically_normal().string();

class DevFriendsTest : public DevServerTest {
protected:
    static bool run(const std::string& commands, std::string& output) { return runCommands(commands, output); }
    std::string statusOf(const std::string& path, const std::string& body) {
        httplib::Client client("127.0.0.1", server->port());
        auto reply = client.Post("/api/v1" + path, body, "application/json");
        if (!reply || reply->status != 200) return "HTTP failure";
        json parsed = json::parse(reply->body, nullptr, false);
        return parsed.is_object() && parsed.contains("status") ? parsed["status"].get<std::string>() : "no status";
    }
    static GameFriendTopScene* friends() {
        return dynamic_cast<GameFriendTopScene*>(SceneRegistry::runningMainLayer());
    }
};

TEST_F(DevFriendsTest, TheFriendEndpointsCheckTheSearchedId) {
    for (const char* path : {"/friend/search/", "/friend/cancel/", "/friend/accept/", "/friend/refuse/",
                             "/friend/remove/"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(statusOf(path, R"({"searchuserid":"200000001"})"), "OK");
        for (const char* bad : {"", "{}", R"({"searchuserid":12})", R"({"searchuserid":""})",
                                R"({"searchuserid":"12a"})", R"({"searchuserid":"12345678901"})"})
            EXPECT_EQ(statusOf(path, bad), devserver::kInvalidInput) << bad;
    }
    for (const char* path : {"/friend/list/", "/friend/requested/", "/friend/requesting/"})
        EXPECT_EQ(statusOf(path, ""), "OK") << path;
}

TEST_F(DevFriendsTest, TheProfileEndpointsCheckTheirFields) {
    struct Case {
        const char* path;
        const char* body;
        const char* status;
    } cases[] = {
        {"/user/profget/", R"({"userid":"200000003"})", "OK"},
        {"/user/profget/", R"({"userid":"12a"})", devserver::kInvalidInput},
        {"/user/profget/", "{}", devserver::kInvalidInput},
        {"/user/violataion/", R"({"violator":"200000001","reasonid":"100"})", "OK"},
        {"/user/violataion/", R"({"violator":"200000001","reasonid":100})", devserver::kInvalidInput},
        {"/user/violataion/", R"({"violator":"","reasonid":"100"})", devserver::kInvalidInput},
        {"/user/regcheck/", R"({"key":"k","username":"りん","userrank":"1"})", "OK"},
        {"/user/regcheck/", R"({"key":"k","username":"","userrank":"1"})", "12112"},
        {"/user/regcheck/", R"({"username":"りん","userrank":"1"})", "12112"},
    };
    for (const Case& c : cases) EXPECT_EQ(statusOf(c.path, c.body), c.status) << c.path << " " << c.body;

    // A profile carries every member the pop-up reads, the guests' request statuses included.
    httplib::Client client("127.0.0.1", server->port());
    auto reply = client.Post("/api/v1/user/profget/", R"({"userid":"200000003"})", "application/json");
    ASSERT_TRUE(reply);
    const json profile = json::parse(reply->body);
    for (const std::string& key : DataServer::profileKeys()) EXPECT_TRUE(profile[key].is_string()) << key;
    EXPECT_EQ(profile["requestedstatus"], "1");
    EXPECT_EQ(profile["requestingstatus"], "0");
}

TEST_F(DevFriendsTest, TheHomesFriendButtonOpensTheScreenAndItsPanels) {
    AppDelegate delegate;
    delegate.run();
    std::string output;
    ASSERT_TRUE(run(readFile(kBootScript), output)) << output;
    ASSERT_TRUE(run("tapnode Top/5008/2\nwaitscene GameFriendTopScene\nwaitidle\n", output)) << output;
    ASSERT_NE(friends(), nullptr);

    ASSERT_TRUE(run("tapnode NodeGameFriendTop/menu0\nwaitidle\nwait 1\n", output)) << output;
    ASSERT_NE(friends()->listNode, nullptr);
    EXPECT_EQ(friends()->listNode->sortedListData.size(), 2u);
    ASSERT_TRUE(run("tapnode NodeGameFriendList/400/401/0/onBestFriend\nwait 1\n", output)) << output;
    EXPECT_EQ(friends()->getChildByTag(OverlayTag::kPopup) != nullptr, true);
    friends()->closePopup();
    ASSERT_TRUE(run("tapnode NodeGameFriendList/onBack\nwait 1\n", output)) << output;
    EXPECT_EQ(friends()->listNode, nullptr);

    ASSERT_TRUE(run("tapnode NodeGameFriendTop/menu2\nwaitidle\nwait 1\n", output)) << output;
    ASSERT_NE(friends()->requestedNode, nullptr);
    EXPECT_EQ(friends()->requestedNode->sortedListData.size(), 1u);
    ASSERT_TRUE(run("tapnode NodeGameRequestedFriendList/onBack\nwait 1\n", output)) << output;

    ASSERT_TRUE(run("tapnode NodeGameFriendTop/menu3\nwait 1\n", output)) << output;
    EXPECT_NE(friends()->topNode->getChildByTag(NodeGameFriendTop::kSearchPopupTag), nullptr);
    // The search button sends the typed text; the script has no keyboard, so the search is sent here.
    friends()->topNode->removeChildByTag(NodeGameFriendTop::kSearchPopupTag);
    friends()->topNode->isSearchPopupOpen = false;
    DataServer::getInstance()->searchServerFriendInfo("200000003");
    ASSERT_TRUE(run("waitidle\nwait 1\n", output)) << output;
    ASSERT_NE(friends()->searchNode, nullptr);
    ASSERT_TRUE(run("tapnode NodeGameFriendSearch/400/401/0/onAccept\nwaitidle\n", output)) << output;
    EXPECT_EQ(friends()->getChildByTag(OverlayTag::kPopup) != nullptr, true) << "the accept notice";
}

}  // namespace
