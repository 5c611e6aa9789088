// The other menu on the development server: tools/devserver/menu.script reaches it from the home's
// column menu, takes the follow reward and goes home again; album.script sorts the album there;
// the server checks the hand-over and backup bodies.
#include <gtest/gtest.h>

#include "DevServerFixture.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"

namespace {

using MenuServerTest = devservertest::DevServerTest;

TEST_F(MenuServerTest, TheScriptReachesTheMenuFromTheHomeAndTakesTheFollowReward) {
    EXPECT_EQ(runScript("menu.script", {"Top", "GameMenuTopScene"}),
              (std::vector<std::string>{"Top", "GameMenuTopScene", "Top"}));
    EXPECT_EQ(userdb::UserDb::readInt("SELECT count(*) FROM userPresent WHERE EVENT = 'TWITTER' AND EVENT_ID = '1'"), 1);
}

TEST_F(MenuServerTest, TheAlbumScriptSortsTheAlbumByAttributeAndGoesHome) {
    DataUser::getInstance()->albumSortType = 0;
    EXPECT_EQ(runScript("album.script", {"Top", "GameMenuTopScene"}),
              (std::vector<std::string>{"Top", "GameMenuTopScene", "Top"}));
    EXPECT_EQ(DataUser::getInstance()->albumSortType, 1) << "the pop-up's attribute key was decided";
}

TEST_F(MenuServerTest, UploadsAreCheckedAndTheCodesDiffer) {
    const nlohmann::json first = post("/user/send/", R"({"data":"dump","os":"2"})");
    const nlohmann::json second = post("/user/send/", R"({"data":"dump","os":"2"})");
    EXPECT_EQ(first.value("status", ""), "OK");
    EXPECT_NE(first.value("continueCode", ""), second.value("continueCode", ""));
    const char* broken[] = {R"({"data":"dump"})", R"({"data":"","os":"2"})", R"({"data":1,"os":"2"})", "not json"};
    for (const char* body : broken) {
        EXPECT_EQ(post("/user/send/", body).value("status", ""), "NG_PARAM") << body;
        EXPECT_EQ(post("/user/backup/", body).value("status", ""), "NG_PARAM") << body;
    }
    EXPECT_EQ(post("/user/backup/", R"({"data":"dump","os":"2"})").value("status", ""), "OK");
    EXPECT_EQ(post("/user/pin/", "").value("pin", ""), "4321");
}

}  // namespace
