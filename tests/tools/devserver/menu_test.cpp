// The other menu on the development server: tools/devserver/menu.script reaches it from the home's
// column menu, opens the item box, takes the follow reward and goes home again; album.script sorts
// the album there; handover.script issues a code from it and returns to the title; the server
// checks the hand-over and backup bodies.
#include <gtest/gtest.h>

#include "DevServerFixture.h"
#include "app/AppData.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"

namespace {

using MenuServerTest = devservertest::DevServerTest;

TEST_F(MenuServerTest, TheScriptReachesTheMenuFromTheHomeAndTakesTheFollowReward) {
    EXPECT_EQ(runScript("menu.script", {"Top", "GameMenuTopScene"}),
              (std::vector<std::string>{"Top", "GameMenuTopScene", "Top"}));
    EXPECT_EQ(userdb::UserDb::readInt("SELECT count(*) FROM userPresent WHERE EVENT = 'TWITTER' AND EVENT_ID = '1'"), 1);
}

TEST_F(MenuServerTest, TheHandOverScriptIssuesACodeAndGoesBackToTheTitle) {
    EXPECT_EQ(runScript("handover.script", {"Top", "GameMenuTopScene", "TitleScene"}),
              (std::vector<std::string>{"TitleScene", "Top", "GameMenuTopScene", "TitleScene"}));
    EXPECT_EQ(AppData::getInt("continueCodeOrgDevice"), 1);
}

TEST_F(MenuServerTest, TheAlbumScriptSortsTheAlbumByAttributeAndGoesHome) {
    DataUser::getInstance()->albumSortType = 0;
    EXPECT_EQ(runScript("album.script", {"Top", "GameMenuTopScene"}),
              (std::vector<std::string>{"Top", "GameMenuTopScene", "Top"}));
    EXPECT_EQ(DataUser::getInstance()->albumSortType, 1) << "the pop-up's attribute key was decided";
}

TEST_F(MenuServerTest, UploadsAreCheckedAndTheCodesDiffer) {
    const char* upload = R"({"data":{"db":{"userInfo":[]}},"os":"2"})";
    const nlohmann::json first = post("/user/send/", upload);
    const nlohmann::json second = post("/user/send/", upload);
    EXPECT_EQ(first.value("status", ""), "OK");
    EXPECT_NE(first.value("continueCode", ""), second.value("continueCode", ""));
    const char* broken[] = {R"({"data":{"db":{}}})", R"({"data":"dump","os":"2"})", R"({"data":{},"os":"2"})",
                            R"({"data":{"db":1},"os":"2"})", R"({"data":1,"os":"2"})", "not json"};
    for (const char* body : broken) {
        EXPECT_EQ(post("/user/send/", body).value("status", ""), "NG_PARAM") << body;
        EXPECT_EQ(post("/user/backup/", body).value("status", ""), "NG_PARAM") << body;
    }
    EXPECT_EQ(post("/user/backup/", upload).value("status", ""), "OK");
    EXPECT_EQ(post("/user/pin/", "").value("pin", ""), "4321");
}

}  // namespace
