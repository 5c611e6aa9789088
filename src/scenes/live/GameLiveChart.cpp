// GameLiveScene: the note build (setUpNode) and the names the other live steps call it by.
#include <cstdio>

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "platform/FileUtils.h"
#include "platform/Sprite.h"
#include "platform/Texture.h"
#include "scenes/live/GameLiveScene.h"
#include "scenes/live/LiveChartLoad.h"

namespace {
// Text beyond 95 characters is cut off, so the picture paths must stay shorter than that.
std::string format2(const char* fmt, int a, int b) {
    char text[96];
    std::snprintf(text, sizeof text, fmt, a, b);
    return text;
}
// The downloaded copy when it exists, else the packaged one.
std::string serverOrLocal(const std::string& serverName, const std::string& localName) {
    std::string server = Manager::getPathServerImage(serverName);
    return engine::FileUtils::getInstance()->isFileExist(server) ? server : localName;
}
}  // namespace

// Spreads the chart load over frames: the first call makes the loader, each later one advances it
// by one step. The step's result is not needed here, because setUpNode runs the remaining steps
// itself.
void GameLiveScene::stepChartLoad() {
    if (chartLoad) {
        chartLoad->step();
        return;
    }
    // Made in the set-up's frame, its first piece in the next.
    chartLoad = std::make_unique<LiveChartLoad>(chartFileName(), DataMaster::getInstance()->getLiveButtons(),
                                                chartTiming());
}

// A snapshot of the scene's present values. The loader gets one when it is made and a newer one
// from setUpNode.
LiveChartTiming GameLiveScene::chartTiming() const {
    LiveChartTiming timing;
    timing.tickSeconds = tickSeconds;
    timing.timingOffset = timingOffset;
    timing.travelTime = travelTime;
    timing.visibleHeight = visibleSize.height;
    timing.autoSwipeWindow = swipeJudgeWindow[1];
    return timing;
}

void GameLiveScene::setUpNode() {
    DataUser* user = DataUser::getInstance();
    DataMaster* master = DataMaster::getInstance();
    if (!chartLoad) stepChartLoad();
    // The loader may have been made frames ago, so it gets the timing as it is now before its last
    // steps run.
    chartLoad->retime(chartTiming());
    // step returns true once the load is complete; whatever is left is done within this frame.
    while (!chartLoad->step()) {
    }
    // Taken out of the member, so chartLoad is empty again and the loader is freed on every return
    // below.
    const std::unique_ptr<LiveChartLoad> load = std::move(chartLoad);
    const std::string refusal = load->refusal();
    if (!refusal.empty()) {
        // A refused load is finished into chart as well, before the live is turned away.
        load->finish(chart);
        return refuseLive(refusal);
    }
    const RecordList& lanes = master->getLiveButtons();

    // Pictures and batches.
    const int design = user->userLiveIconDesign + 1, type = musicType;
    // The stored design counts from 0, the files from 1: design 0 with type 2 asks for
    // "node1_2.plist".
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
        serverOrLocal(format2("image/music/node/node%d_%d.plist", design, type),
                      format2("image/node/node%d_%d.plist", design, type)));
    noteBatch = engine::SpriteBatchNode::create(serverOrLocal(format2("image/music/node/node%d_%d.png", design, type),
                                                              format2("image/node/node%d_%d.png", design, type)),
                                                1024);
    trailBatch = engine::SpriteBatchNode::create(format2("image/node/%d/locus_%d.png", design, type), 1024);
    diagonalTrailBatch = engine::SpriteBatchNode::create(format2("image/node/%d/locus2_%d.png", design, type), 1024);
    // The trails are added before the notes at the same z of 5, so the notes are drawn over them.
    if (trailBatch) addChild(trailBatch, 5);
    if (diagonalTrailBatch) addChild(diagonalTrailBatch, 5);
    // The position in this list is the picture number createNoteSprite takes, so the order must
    // stay. With design 1 and type 2, picture 3 is "node/1/node2_3.png"; pictures 1 and 2 share
    // one frame.
    noteFrameNames.clear();
    for (const char* name : {"node/%d/node%d_1.png", "node/%d/node%d_2.png", "node/%d/node%d_2.png",
                             "node/%d/node%d_3.png", "node/%d/node%d_4.png", "node/%d/node%d_6.png",
                             "node/%d/node%d_4_3.png", "node/%d/node%d_6_3.png", "node/%d/node%d_7.png",
                             "node/%d/node%d_8.png", "node/%d/node%d_9.png", "node/%d/node%d_10.png"})
        noteFrameNames.push_back(format2(name, design, type));
    // Must stay last: removeAction takes the hit effect from the back of the list. The format has
    // one place, so the 0 goes unused.
    noteFrameNames.push_back(format2("node/%d/node_effect.png", design, 0));
    if (noteBatch) addChild(noteBatch, 5);

    // Fills chart; the windows, the piece sizes and the play binding below all read it, so they
    // come after.
    load->finish(chart);
    chart.drawWindows(autoplay.chartLottery());
    trailPieceSize = engine::Size(chart.trailPieceSize.width, chart.trailPieceSize.height);
    diagonalPieceSize = engine::Size(chart.diagonalPieceSize.width, chart.diagonalPieceSize.height);
    // Also keeps the division by noteCount below from meeting a zero.
    if (noteCount < 1) return refuseLive("the chart has no counted note");

    // The party's three totals, scaled and shared among the counted notes: a sum of 30000 with
    // coefficient 2 over 300 notes gives 200 a note.
    noteBaseScore = (totalVocal + totalPerform + totalVisual) * scoreCoefficient / float(noteCount);
    bindPlay(lanes);
    isChartReady = true;
}

void GameLiveScene::addLocus(int lane, float appear, float hit, float& opacity, bool last, int parentIndex, bool fast) {
    chart.addLocus(lane, appear, hit, opacity, last, parentIndex, fast);
}

void GameLiveScene::addLocus2(int fromLane, int toLane, int ticks, float appear, float hit, float& opacity, bool last,
                              int parentIndex) {
    chart.addLocus2(fromLane, toLane, ticks, appear, hit, opacity, last, parentIndex);
}

std::vector<Panel*> GameLiveScene::sortNodes(std::vector<Panel*> nodes) { return LiveChart::sortNodes(std::move(nodes)); }

float GameLiveScene::lotNodeJudge(int lane, bool swipe) { return autoplay.draw(lane, swipe); }
