// The live select scene: the per-song leaderboards. The leaderboard panel asks the scene for every
// page; the scene keeps one page offset per board (high scores, clear counts), sends the page
// request and opens or refreshes the panel when the page arrives. A page is 20 rows.
#include <algorithm>
#include <cmath>

#include "data/user/DataUser.h"
#include "net/DataServer.h"
#include "scenes/liveselect/GameLiveSelectScene.h"

using records::intOf;

namespace {

// The offset after a paging event of a board whose last page had this meta map.
int pagedOffset(const std::string& move, int offset, const Record& meta, const char* ownRankKey, int pageRows) {
    const int total = intOf(meta, "totalcount");
    if (move == "Left") return std::max(0, offset - pageRows);
    if (move == "Left2") return std::max(0, offset - 5 * pageRows);
    if (move == "Top") return 0;
    if (move == "Right") return offset + pageRows > total ? offset : offset + pageRows;
    if (move == "Right2") {
        for (int pages = 5; pages >= 1; --pages) {
            if (offset + pages * pageRows <= total) return offset + pages * pageRows;
        }
        return offset;
    }
    if (move == "MyPage") {
        // A reply without rows (or a broken count) has no page to divide by.
        const int count = intOf(meta, "count");
        if (count <= 0) return 0;
        const int page = static_cast<int>(std::ceil(static_cast<double>(intOf(meta, ownRankKey)) / count));
        return std::max(0, pageRows * page - pageRows);
    }
    return offset;
}

}  // namespace

void GameLiveSelectScene::onSongRanking(const std::string& event, engine::Ref*) {
    DataServer* server = DataServer::getInstance();
    if (event == "onNormalRanking") {
        highScoreRankingOffset = 0;
        clearCountRankingOffset = 0;
        requestRanking(true);
    } else if (event == "onHighScoreRankingList") {
        requestRanking(true);
    } else if (event == "onClearCountRankingList") {
        requestRanking(false);
    } else if (event == "onGetNormalHighScoreRankingDataComplete") {
        onRankingPage(true);
    } else if (event == "onGetNormalClearCountRankingDataComplete") {
        onRankingPage(false);
    } else if (event == "backToLiveSelectFromRanking") {
        closePanel(songRankingPanel);
    } else {
        static const std::string kHigh = "onHighScoreRanking";
        static const std::string kClear = "onClearCountRanking";
        const bool highScore = event.compare(0, kHigh.size(), kHigh) == 0;
        const std::string move = event.substr((highScore ? kHigh : kClear).size());
        int& offset = highScore ? highScoreRankingOffset : clearCountRankingOffset;
        offset = highScore ? pagedOffset(move, offset, server->getNormalHighScoreRankingMetaData(),
                                         "highscoreranking", kRankingPageRows)
                           : pagedOffset(move, offset, server->getNormalClearCountRankingMetaData(),
                                         "clearcountranking", kRankingPageRows);
        requestRanking(highScore);
    }
}

void GameLiveSelectScene::requestRanking(bool highScore) {
    const Record& wanted = DataUser::getInstance()->musicRankingRequest;
    Record request;
    request["EVENT_ID"] = 0;
    request["MUSIC_ID"] = intOf(wanted, "MUSIC_ID");
    request["DIFFICULTY"] = intOf(wanted, "DIFFICULTY");
    request["OFFSET"] = highScore ? highScoreRankingOffset : clearCountRankingOffset;
    request["COUNT"] = kRankingPageRows;
    if (highScore) {
        DataServer::getInstance()->getNormalHighScoreRankingData(request);
    } else {
        DataServer::getInstance()->getNormalClearCountRankingData(request);
    }
}

void GameLiveSelectScene::onRankingPage(bool highScore) {
    if (songRankingPanel) {
        forward(songRankingPanel.get(), highScore ? "onHighScoreRankingUpdate" : "onClearCountRankingUpdate");
        return;
    }
    openPanel("NodeGameNormalRankingList", Record(), OverlayTag::kOverlayZOrder, songRankingPanel);
}
