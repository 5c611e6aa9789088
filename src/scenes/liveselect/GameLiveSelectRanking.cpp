// The live select scene: the per-song leaderboards. The leaderboard panel asks the scene for every
// page; the scene keeps one page offset per board (high scores, clear counts), sends the page
// request and opens or refreshes the panel when the page arrives. A page is 20 rows.
#include "data/user/DataUser.h"
#include "net/DataServer.h"
#include "scenes/event/EventRules.h"
#include "scenes/liveselect/GameLiveSelectScene.h"

using records::intOf;

// Answers the leaderboard names that eventTable routes here. Whole names are tested first, so
// "onHighScoreRankingList" never reaches the paging branch. What is left there is a board prefix
// plus a move: "onHighScoreRankingLeft2" gives the move "Left2".
void GameLiveSelectScene::onSongRanking(const std::string& event, engine::Ref*) {
    DataServer* server = DataServer::getInstance();
    if (event == "onNormalRanking") {
        // Opening the leaderboard starts both boards from offset 0 with the high scores; the two
        // List names below keep the offset each board had.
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
        // A name without the high score prefix is cut as a clear count name, so a paging name
        // added to the table must carry one of the two prefixes.
        const bool highScore = event.compare(0, kHigh.size(), kHigh) == 0;
        const std::string move = event.substr((highScore ? kHigh : kClear).size());
        // A reference, so the new offset lands in the scene's own field, which requestRanking
        // reads next.
        int& offset = highScore ? highScoreRankingOffset : clearCountRankingOffset;
        offset = highScore ? eventrules::pagedOffset(move, offset, server->getNormalHighScoreRankingMetaData(),
                                                     "highscoreranking")
                           : eventrules::pagedOffset(move, offset, server->getNormalClearCountRankingMetaData(),
                                                     "clearcountranking");
        requestRanking(highScore);
    }
}

// The song and level come from DataUser::musicRankingRequest, which must be filled before the
// request. The answer arrives later as an event and ends in onRankingPage.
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

// The panel opens when a page arrives, not when it is requested. While it is open, later pages
// only tell it to refresh.
void GameLiveSelectScene::onRankingPage(bool highScore) {
    if (songRankingPanel) {
        forward(songRankingPanel.get(), highScore ? "onHighScoreRankingUpdate" : "onClearCountRankingUpdate");
        return;
    }
    openPanel("NodeGameNormalRankingList", Record(), OverlayTag::kOverlayZOrder, songRankingPanel);
}
