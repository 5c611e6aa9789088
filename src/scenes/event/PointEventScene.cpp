/*
 * Carries the song, the page panels and the ranking cursors that the point-event screens have in
 * common. checkSong stores the song name and decides whether a download has to be waited for;
 * onPlayBgm plays that stored name, so checkSong has to run first. Opening a page panel hides the
 * front panels and the header, and closing it undoes both. A paging event is split into a prefix
 * and a rule, the rule moves one of two cursors, and the subclass requests the page.
 */
#include "scenes/event/PointEventScene.h"

#include "app/Manager.h"
#include "app/SongCue.h"
#include "data/user/UserRows.h"
#include "framework/BaseNode.h"
#include "net/DataServer.h"
#include "platform/EventDispatcher.h"
#include "platform/FileUtils.h"
#include "scenes/event/EventRules.h"

namespace {
// In front of the panels (z 1) and the background.
constexpr int kFrontZOrder = 10;
}  // namespace

PointEventScene::~PointEventScene() {
    // The false leaves the listeners of child nodes alone; only those registered for this layer
    // go.
    getEventDispatcher()->removeEventListenersForTarget(this, false);
    onStopBgm();
}

void PointEventScene::checkSong(const std::string& song) {
    songName = song;
    // Cleared before the early return, so a song that is already on the device leaves no wait from
    // an earlier check.
    isWaitingMusic = false;
    // No event row (no current event) has no song to fetch: the home panel sends the player home.
    if (song.empty() || engine::FileUtils::getInstance()->isFileExist(Manager::getPathServerMusic(song))) return;
    DataServer::getInstance()->requestMusic(song);
    isWaitingMusic = true;
}

void PointEventScene::onPlayBgm() { songcue::play(songName); }

void PointEventScene::onStopBgm() { songcue::stop(); }

bool PointEventScene::handleCommonEvent(const std::string& event) {
    if (event == "applicationWillEnterForeground") {
        onPlayBgm();
    } else if (event == "applicationDidEnterBackground") {
        onStopBgm();
    } else if (event == "onPostFriendRequestComplete") {
        showPopup({{"type", 0},
                   {"title", "フレンド申請"},
                   {"message", "フレンド申請が完了しました"},
                   {"positiveSelector", ""},
                   {"positiveBtnTitle", "OK"}});
    } else if (event == "toShowResult") {
        showResult();
    } else if (event == "onEndResultAnimation") {
        setResultShowing(false);
    } else {
        return false;
    }
    return true;
}

// Changes the row in place and leaves its other keys as they are; storing the row is left to the
// caller.
void PointEventScene::keepSummary(Record& history, const Record& summary) {
    history["TEMP_TOTAL_EVENT_POINT"] = records::intOf(summary, "totaleventpoint");
    history["TEMP_HIGH_SCORE"] = records::intOf(summary, "highscore");
    history["SYSTEM_ACCESS_TIME"] = userrows::nowSeconds();
}

void PointEventScene::placePagePanel(BaseNode* panel) {
    for (BaseNode* front : frontPanels()) front->setVisible(false);
    if (panel) {
        panel->setAnchorPoint(engine::Vec2::ZERO);
        panel->setPosition(engine::Vec2::ZERO);
        addChild(panel, 1);
    }
    setCommonHeaderVisible(false);
}

void PointEventScene::removePagePanel(BaseNode* panel) {
    // With no panel open the front panels and the header are still brought back.
    if (panel) panel->removeFromParent();
    for (BaseNode* front : frontPanels()) {
        front->setVisible(true);
        front->showNodes("onEndShowNodes");
    }
    setCommonHeaderVisible(true);
}

namespace {

// The rest after the prefix must equal a rule exactly, so "Left" does not catch "Left2".
// "onPointRankingLeft2" leaves "Left2" and moves the offset, while "onPointRankingUpdate" leaves
// "Update", matches no rule and returns false with the offset untouched.
bool moveByRule(const std::string& event, const std::string& prefix, int& offset, const Record& meta,
                const char* ownRankKey) {
    static const char* const kRules[] = {"Left", "Right", "Left2", "Right2", "MyPage", "Top"};
    if (event.compare(0, prefix.size(), prefix) != 0) return false;
    const std::string rule = event.substr(prefix.size());
    for (const char* known : kRules) {
        if (rule != known) continue;
        offset = eventrules::pagedOffset(rule, offset, meta, ownRankKey);
        return true;
    }
    return false;
}

}  // namespace

bool PointEventScene::pageBy(const std::string& event) {
    // The cursor is passed by reference and is already moved when the page is requested.
    if (moveByRule(event, "onPointRanking", pointRankingOffset, pointRankingMeta(), "pointranking")) {
        requestPointPage();
        return true;
    }
    if (moveByRule(event, "onHighScoreRanking", highScoreRankingOffset, highScoreRankingMeta(), "highscoreranking")) {
        requestHighScorePage();
        return true;
    }
    return false;
}

void PointEventScene::setResultShowing(bool showing) {
    setHomeBtnVisible(!showing);
    setCommonHeaderVisible(!showing);
}

void PointEventScene::addInFront(engine::Node* panel) {
    if (panel) addChild(panel, kFrontZOrder);
}
