// The tutorial settings reader: TutorialScene::getTutorialData over a generated packaged settings
// file of 200 rows (plus its header element), called 20 times in a row as a flow of tutorial pages
// does. The file is read and parsed on every call, as the reader has it.
//
// Printed: the time of the 20 calls (per iteration) and, as "per_call", the time of one call; the
// rows and bytes of the file in the benchmark's label.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "BenchPlayer.h"
#include "data/user/DataUser.h"
#include "platform/FileUtils.h"
#include "scenes/tutorial/TutorialScene.h"

namespace {

constexpr int kRows = 200;
constexpr int kCallsPerFlow = 20;

std::string gHome;
size_t gFileBytes = 0;

void removeHome() {
    std::error_code ec;
    std::filesystem::remove_all(gHome, ec);
}

// Rows of twenty steps of ten pages each, with texts of about a page's length.
void prepareFile() {
    static bool done = false;
    if (done) return;
    done = true;
    gHome = benchplayer::freshFolder("tutorial") + "/";
    std::atexit(removeHome);
    engine::FileUtils::getInstance()->setWritablePath(gHome + "writable/");
    engine::FileUtils::getInstance()->setAssetsRoot(gHome + "assets/");
    std::string text = "[{\"ID\":\"ID\",\"SUB_ID\":\"SUB_ID\",\"MESSAGE\":\"MESSAGE\"}";
    const std::string message = "ここではライブの遊び方を説明します。タップでノーツを叩きましょう。";
    for (int i = 0; i < kRows; ++i) {
        char row[512];
        std::snprintf(row, sizeof row,
                      ",{\"ID\":%d,\"SUB_ID\":%d,\"MESSAGE\":\"%s%d\",\"IMAGE_FILE\":\"tutorial_%d.png\","
                      "\"BG_FILE\":\"bg%d.png\",\"BTN_FILE\":\"btn_next.png\"}",
                      1 + i / 10, 1 + i % 10, message.c_str(), i, i, i % 5);
        text += row;
    }
    text += "]";
    const std::string path = gHome + "assets/json/master_tutorial_settings.json";
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
    gFileBytes = text.size();
}

void BM_TutorialPageFlow(benchmark::State& state) {
    prepareFile();
    DataUser* user = DataUser::getInstance();
    // A step near the end of the file.
    user->tutorialStep = 19;
    int64_t found = 0;
    for (auto _ : state) {
        for (int call = 0; call < kCallsPerFlow; ++call) {
            user->tutorialSubStep = 1 + call % 10;
            Record page = TutorialScene::getTutorialData();
            found += page.empty() ? 0 : 1;
            benchmark::DoNotOptimize(page);
        }
    }
    if (found != state.iterations() * kCallsPerFlow) state.SkipWithError("a page was not found");
    state.counters["per_call"] = benchmark::Counter(static_cast<double>(state.iterations() * kCallsPerFlow),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel(std::to_string(kRows) + " rows, " + std::to_string(gFileBytes) + " bytes, " +
                   std::to_string(kCallsPerFlow) + " calls per iteration");
}
BENCHMARK(BM_TutorialPageFlow)->Unit(benchmark::kMicrosecond);

}  // namespace
