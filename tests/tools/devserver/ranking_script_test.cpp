// The cheer ranking events reached from the home on the development server, as
// tools/devserver/ranking.script taps them: the event list, an idol's ranking, the total ranking,
// a friend request from a total row, the reward tables, another period, the home button, the home's
// idol button with its picker, the back button.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "DevServerFixture.h"
#include "app/AppDelegate.h"
#include "app/SceneRegistry.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/ScriptConsole.h"

namespace {

const std::string kRankingScript =
    (std::filesystem::path(SEVENLANE_TEST_FIXTURES) / "../../tools/devserver/ranking.script").lexically_normal().string();

class RankingScriptTest : public devservertest::DevServerTest {};

TEST_F(RankingScriptTest, TheScriptVisitsTheEventListAndItsViewsAndComesHome) {
    AppDelegate delegate;
    delegate.run();
    std::ostringstream out;
    engine::ScriptConsole::Options options;
    options.frameClock = true;  // a wait's frames leave the requests their wall time in any build
    engine::ScriptConsole console(out, options);
    std::istringstream script(devservertest::readFile(kRankingScript));
    ASSERT_FALSE(script.str().empty()) << kRankingScript;
    console.run(script);
    EXPECT_FALSE(console.failed()) << out.str();
    Base* layer = SceneRegistry::runningMainLayer();
    EXPECT_EQ(layer ? layer->getName() : "", "Top");
    const auto lines = server->logLines();
    auto count = [&](const std::string& line) { return std::count(lines.begin(), lines.end(), line); };
    EXPECT_EQ(count("POST /api/v1/cheers/rankingidol/"), 1);
    // Two entries, the total ranking's way back and the other period: each event's totals.
    EXPECT_GE(count("POST /api/v1/cheers/rankingtotal/"), 3);
    EXPECT_EQ(count("POST /api/v1/friend/request/"), 1);
    EXPECT_EQ(out.str().find("error"), std::string::npos) << out.str();
}

// An ended event with a history row not yet settled: the home books it from the summary and
// opens its result pop-up.
TEST_F(RankingScriptTest, TheHomeOpensTheResultOfTheEndedEvent) {
    DataUser::getInstance()->userRankingEventHistory_get(1);  // makes the row, not settled
    DataUser::resetForTesting();
    AppDelegate delegate;
    delegate.run();
    std::ostringstream out;
    engine::ScriptConsole::Options options;
    options.frameClock = true;  // a wait's frames leave the requests their wall time in any build
    engine::ScriptConsole console(out, options);
    std::istringstream script(devservertest::readFile(
        (std::filesystem::path(SEVENLANE_TEST_FIXTURES) / "../../tools/devserver/boot.script").lexically_normal().string()));
    console.run(script);
    EXPECT_FALSE(console.failed()) << out.str();
    Base* layer = SceneRegistry::runningMainLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getName(), "Top");
    EXPECT_NE(layer->getChildByName("NodeRankingEventResult"), nullptr) << out.str();
    EXPECT_EQ(records::intOf(DataUser::getInstance()->userRankingEventHistory_get(1), "FINAL_RANK"), 12);
}

}  // namespace
