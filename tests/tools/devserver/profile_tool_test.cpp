// The profile tool as a new user meets it: the days it writes are the game's (UTC+9) whatever the
// machine's zone, and it makes a profile only in a new or empty folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "DevServerFixture.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDay.h"
#include "platform/Clock.h"
#include "support/FrameFixture.h"

namespace {

using records::intOf;

class ProfileToolTest : public testsupport::FrameTest {
protected:
    void TearDown() override {
        engine::Clock::setZone("JST-9");
        FrameTest::TearDown();
    }
};

// 16:30 UTC is already the next day in the game's zone: a profile made on a machine in UTC used to
// store the UTC day as its last login, so the game met a login bonus at its first start.
TEST_F(ProfileToolTest, DaysAreTheGameZonesAtALateUtcHour) {
    engine::Clock::setZone("UTC0");
    engine::Clock::pin(1798561800);  // 2026-12-29 16:30:00 UTC, 2026-12-30 01:30 in UTC+9
    std::string error;
    ASSERT_TRUE(devserver::prepareProfile(writableDir() + "home", devservertest::kContent, error)) << error;
    EXPECT_STREQ(std::getenv("TZ"), "UTC0") << "the process's zone is put back";

    engine::Clock::setZone("JST-9");
    const Record status = DataUser::getInstance()->userInfo_get();
    EXPECT_GE(intOf(status, "LAST_LOGIN_TIME"), static_cast<int>(userday::todayMidnight()))
        << "the game's first start of the day would count a new login";
    EXPECT_FALSE(records::cell(DataUser::getInstance()->loginCheck(), "is_new").asBool());
}

TEST_F(ProfileToolTest, AFreshProfileOnlyGoesIntoANewOrEmptyFolder) {
    namespace fs = std::filesystem;
    const std::string root = writableDir() + "folders/";
    fs::create_directories(root + "empty");
    fs::create_directories(root + "used");
    std::ofstream(root + "used/UserDefault.sqlite") << "kept";
    std::ofstream(root + "plain") << "a file";

    struct Case {
        std::string folder;
        bool free;
        std::string named;  // what the refusal names
    };
    for (const Case& c : {Case{root + "missing", true, ""}, Case{root + "empty", true, ""},
                          Case{root + "used", false, "UserDefault.sqlite"}, Case{root + "plain", false, "not a folder"}}) {
        std::string error;
        EXPECT_EQ(devserver::profileFolderIsFree(c.folder, error), c.free) << c.folder;
        if (!c.free) {
            EXPECT_NE(error.find(c.folder), std::string::npos) << error;
            EXPECT_NE(error.find(c.named), std::string::npos) << error;
        }
    }
    EXPECT_TRUE(fs::exists(root + "used/UserDefault.sqlite")) << "nothing is removed";
}

}  // namespace

namespace {

// Each song of the content is named and typed where the screens read it (the song leaderboard
// shows the title and the attribute's icon from the song table).
TEST_F(ProfileToolTest, TheContentsSongsHaveTheirTitleAndType) {
    std::string error;
    ASSERT_TRUE(devserver::prepareProfile(writableDir() + "home", devservertest::kContent, error)) << error;
    DataMaster* master = DataMaster::getInstance();
    int songs = 0;
    for (const Record& title : master->getJson_v2("master_title.json")) {
        const int id = intOf(title, "ID");
        if (id == 9999) continue;  // the timing check, on no leaderboard
        const Record song = master->getMusic(id);
        EXPECT_EQ(records::textOf(song, "TITLE"), records::textOf(title, "TITLE")) << id;
        EXPECT_EQ(intOf(song, "TYPE"), intOf(title, "TYPE")) << id;
        EXPECT_GE(intOf(song, "TYPE"), 1) << id;
        EXPECT_LE(intOf(song, "TYPE"), 3) << id;
        ++songs;
    }
    EXPECT_GE(songs, 3);
}

}  // namespace
