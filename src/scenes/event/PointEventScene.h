// PointEventScene: what the score event and team score event screens share. The event's song is
// checked on entry (a missing cue sheet is downloaded first, and the summary waits for it), played
// through songcue on setUpUi and again on the way back from the background, and stopped in the
// background and when the screen goes. One page panel (ranking or reward list) at a time replaces
// the front panels (the home panel, or the team choice) and gives them back sliding in. The two
// ranking cursors live as long as the layer and move by eventrules::pagedOffset.
#pragma once

#include <string>
#include <vector>

#include "data/Record.h"
#include "framework/Base.h"

class BaseNode;

class PointEventScene : public Base {
public:
    ~PointEventScene() override;

    void onPlayBgm();
    void onStopBgm();

    // ---- members ----
    bool isWaitingMusic = false;
    int pointRankingOffset = 0;
    int highScoreRankingOffset = 0;

protected:
    // The song of the event ("BGM" of its row): a missing cue sheet is requested and the music
    // wait flag set. A row without a song has nothing to fetch.
    void checkSong(const std::string& song);
    // The events every point-event screen answers alike (the life cycle, the song download's end,
    // the friend-request notice, and the result animation's start ("toShowResult", showResult) and
    // end ("onEndResultAnimation")): true when it was one of them.
    bool handleCommonEvent(const std::string& event);
    // The final result animation in front of everything, the header hidden meanwhile.
    virtual void showResult() = 0;
    // The summary's standing kept in the event's history row: "TEMP_TOTAL_EVENT_POINT" and
    // "TEMP_HIGH_SCORE" from "totaleventpoint" and "highscore", and the access time.
    static void keepSummary(Record& history, const Record& summary);
    // The panels in front while no page panel is open (those that exist).
    virtual std::vector<BaseNode*> frontPanels() = 0;
    // Puts the panel in place of the front panels at (0, 0), z 1, and hides the header.
    template <class T>
    T* openPagePanel(T* panel) {
        placePagePanel(panel);
        return panel;
    }
    // Removes the page panel and forgets it, then the front panels slide in again with the header.
    template <class T>
    void backToHome(T*& panel) {
        removePagePanel(panel);
        panel = nullptr;
    }
    // A paging event ("onPointRanking<Rule>", "onHighScoreRanking<Rule>"): the rule moves its
    // cursor by the meta of its ranking's last page and the page is asked for, also when the
    // offset stays; true when the event was one of the twelve.
    bool pageBy(const std::string& event);
    virtual Record pointRankingMeta() = 0;
    virtual Record highScoreRankingMeta() = 0;
    virtual void requestPointPage() = 0;
    virtual void requestHighScorePage() = 0;
    // The header and home button hidden while a result animation plays, shown after it.
    void setResultShowing(bool showing);
    // The panel added in front of everything else.
    void addInFront(engine::Node* panel);

    std::string songName;

private:
    void placePagePanel(BaseNode* panel);
    void removePagePanel(BaseNode* panel);
};
