// The card buttons of a long card list and the main header: 500 owned-card buttons in a vertical
// scroll view (all within the visible width, so all load their three pictures in the first
// frame), 20 of them running their status cycles, and the main header beside them.
//
// Printed: the first frame (texture loads through a cold texture cache) on its own, then the
// per-frame time of the 500 buttons' updates (per frame and per button) and of the header's.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchPlayer.h"
#include "PngHeaderFile.h"
#include "WorkDone.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/Engine.h"
#include "platform/FileUtils.h"
#include "widgets/NodeCommonCharaButton.h"
#include "widgets/NodeCommonHeader.h"

using namespace engine;

namespace {

constexpr int kButtons = 500;
constexpr int kCycling = 20;
constexpr float kFrame = 1.0f / 60.0f;

std::string gHome;

void removeHome() {
    std::error_code ec;
    std::filesystem::remove_all(gHome, ec);
}

void prepareFiles() {
    static bool done = false;
    if (done) return;
    done = true;
    gHome = benchplayer::freshFolder("widgets") + "/";
    std::atexit(removeHome);
    FileUtils::getInstance()->setWritablePath(gHome + "writable/");
    FileUtils::getInstance()->setAssetsRoot(gHome + "assets/");
    for (int i = 0; i < kButtons; ++i)
        benchpng::writePngHeader(
            gHome + "writable/resource/image/chara/icon/icon_chara" + std::to_string(2000 + i) + "_1.png", 196, 196);
    for (int type = 1; type <= 3; ++type)
        for (int rare = 1; rare <= 4; ++rare)
            for (const char* part : {"bg", "front"})
                benchpng::writePngHeader(gHome + "assets/image/chara/icon_frame/icon" + std::to_string(type) +
                                             "_rare" + std::to_string(rare) + "_" + part + ".png",
                                         196, 196);
    DataUser* user = DataUser::getInstance();
    user->isTutorialEnd = true;
    user->userStamina = user->userStaminaMax = 60;  // at the maximum: the header writes nothing
    user->userRankExpNeed = 100;
    user->userCoin = 12345678;
}

struct ListScene {
    Base* layer = nullptr;
    std::vector<NodeCommonCharaButton*> buttons;
    NodeCommonHeader* header = nullptr;
};

// A fresh scene with the list and the header; nothing has run a frame yet.
ListScene buildScene() {
    Director* director = Director::getInstance();
    director->reset();
    ListScene s;
    Scene* scene = Scene::create();
    s.layer = Base::create();
    scene->addChild(s.layer);
    auto* list = ui::ScrollView::create();
    list->setDirection(ui::ScrollView::Direction::VERTICAL);
    list->setContentSize(Size(1136, 500));
    list->setInnerContainerSize(Size(1136, 120.0f * (kButtons / 8 + 1)));
    s.layer->addChild(list);
    BaseNode* owner = BaseNode::create();
    s.layer->addChild(owner);
    for (int i = 0; i < kButtons; ++i) {
        Record master = {{"ID", 2000 + i}, {"TYPE", 1 + i % 3}, {"RARE", 1 + i % 4}};
        Record owned = {{"ID", i + 1}, {"STATUS", 0}};
        auto* b = NodeCommonCharaButton::createWithParent(s.layer, owner, master, owned);
        b->setPosition(70.0f + 120.0f * static_cast<float>(i % 8), 60.0f + 120.0f * static_cast<float>(i / 8));
        b->setTag(i);
        list->addChild(b);
        if (i < kCycling) {
            b->setStatusUi();
            b->setBadgeVisible(true, false, true);
            b->setLvText("Lv.1/40");
            b->setStatusText("12345");
            b->startStatusBlighting();
        }
        s.buttons.push_back(b);
    }
    s.header = NodeCommonHeader::createWithParent(s.layer);
    s.layer->addChild(s.header, 6);
    director->runWithScene(scene);
    return s;
}

// The frame in which every button loads its three pictures (texture cache emptied first).
void BM_FirstFrameLoadsAllPictures(benchmark::State& state) {
    prepareFiles();
    for (auto _ : state) {
        state.PauseTiming();
        TextureCache::getInstance()->removeAllTextures();
        ListScene s = buildScene();
        state.ResumeTiming();
        Director::getInstance()->mainLoop(kFrame);
        state.PauseTiming();
        if (s.buttons.back()->needsLaterSetUp) workdone::fail(state, "pictures did not load in the first frame");
        Director::getInstance()->reset();
        state.ResumeTiming();
    }
    state.SetLabel("one frame: 500 card buttons load 1,500 pictures (524 files) through a cold texture cache");
}
BENCHMARK(BM_FirstFrameLoadsAllPictures)->Iterations(20)->Unit(benchmark::kMillisecond);

// Later frames: each button's update (status cycle, deferred check, long-press timer).
void BM_ButtonUpdatesPerFrame(benchmark::State& state) {
    prepareFiles();
    ListScene s = buildScene();
    Director::getInstance()->mainLoop(kFrame);
    double seconds = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        for (NodeCommonCharaButton* b : s.buttons) b->update(kFrame);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++frames;
        state.PauseTiming();
        Director::getInstance()->mainLoop(kFrame);  // the fades of the cycling buttons advance
        state.ResumeTiming();
    }
    double perFrameUs = seconds / static_cast<double>(frames) * 1e6;
    state.counters["us_per_frame"] = perFrameUs;
    state.counters["ns_per_button"] = perFrameUs * 1000.0 / kButtons;
    state.SetLabel("500 card buttons (20 cycling their strips), update() of each per frame");
    Director::getInstance()->reset();
}
BENCHMARK(BM_ButtonUpdatesPerFrame)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// The main header's update: stamina step, balance check, labels and bars.
void BM_HeaderUpdatePerFrame(benchmark::State& state) {
    prepareFiles();
    ListScene s = buildScene();
    Director::getInstance()->mainLoop(kFrame);
    for (auto _ : state) s.header->update(kFrame);
    state.SetLabel("main header update() per frame (stamina at the maximum, nothing to save)");
    Director::getInstance()->reset();
}
BENCHMARK(BM_HeaderUpdatePerFrame)->Iterations(20000)->Unit(benchmark::kMicrosecond);

}  // namespace
