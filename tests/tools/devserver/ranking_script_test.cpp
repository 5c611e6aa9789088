// The cheer ranking events reached from the home on the development server, as
// tools/devserver/ranking.script taps them: the event list, an idol's ranking, the total ranking,
// another period, the home button, the home's idol button with its picker, the back button.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "DevServerFixture.h"
#include "app/AppDelegate.h"
#include "app/SceneRegistry.h"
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
    engine::ScriptConsole console(out);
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
    EXPECT_EQ(out.str().find("error"), std::string::npos) << out.str();
}

}  // namespace
