// A recording LiveEventScreen: every call logged as text, the board writes and delayed calls kept
// for the test to complete and fire.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/Record.h"
#include "scenes/live/LiveEventScreen.h"

namespace livesettle {

// Stands in for the live screen so that a test can check what the code under test asked of it and
// in what order. Overrides turn their call into one line of text through rec, and tests query
// those lines with has and sounds. Work that would finish later does not run by itself: board
// posts wait in posts until the test calls their done, and delayed functions wait in later until
// fireLater.
class EventRecorder : public LiveEventScreen {
public:
    std::vector<std::string> log;
    std::vector<Record> popups;
    struct Post {
        std::string root, key;
        RecordList fields;
        std::function<void(bool)> done;
    };
    std::vector<Post> posts;
    std::vector<std::pair<float, std::function<void()>>> later;

    void rec(std::string s) { log.push_back(std::move(s)); }
    // Matches the whole line, arguments included, and some lines differ from the method name:
    // exitToLiveSelect is logged as "exitGame".
    bool has(const std::string& s) const {
        for (const auto& l : log)
            if (l == s) return true;
        return false;
    }
    // Calls that play a sound.
    int sounds() const {
        int n = 0;
        // rfind from position 0 matches only a prefix, so "stopAudio" adds nothing.
        for (const auto& l : log) n += (l.rfind("se ", 0) == 0 || l.rfind("simple ", 0) == 0) ? 1 : 0;
        return n;
    }
    void fireLater() {
        // The list is moved out first, so a function that calls runAfter again queues for the next
        // fireLater instead of growing the vector being walked. Functions run in the order queued,
        // whatever their delays.
        auto pending = std::move(later);
        later.clear();
        for (auto& [s, fn] : pending) fn();
    }

    void playSe(const std::string& cue, int priority) override { rec("se " + cue + " " + std::to_string(priority)); }
    void playSimpleSe(const std::string& name) override { rec("simple " + name); }
    void stopAudio() override { rec("stopAudio"); }
    void gotoScene(int id) override { rec("gotoScene " + std::to_string(id)); }
    void onPause() override { rec("onPause"); }
    void exitToLiveSelect() override { rec("exitGame"); }
    void showPausePopup() override { rec("showPausePopup"); }
    void showConfirmPopup(int from) override { rec("showConfirmPopup " + std::to_string(from)); }
    void showContinuePopup() override { rec("showContinuePopup"); }
    void openToBuyPopup() override { rec("showToBuyPopup"); }
    void removeFailureOverlay() override { rec("removeFailureOverlay"); }
    void updateLabels() override { rec("updateLabels"); }
    void openLoadingOverlay() override { rec("showLoading"); }
    void closeLoadingOverlay() override { rec("closeLoading"); }
    void postBoardMessage(const std::string& root, const std::string& key, const RecordList& fields,
                          std::function<void(bool)> done) override {
        rec("postBoardMessage " + root + " " + key);
        posts.push_back({root, key, fields, std::move(done)});
    }
    void runAfter(float seconds, std::function<void()> fn) override {
        // Three characters of the delay are kept, cut and not rounded: 1.5 gives "1.5", 0.25 gives
        // "0.2".
        rec("runAfter " + std::to_string(seconds).substr(0, 3));
        later.emplace_back(seconds, std::move(fn));
    }
    void showMakerBpmInputPopup() override { rec("showMakerBpmInputPopup"); }
    void closeBmpInputPopup() override { rec("closeBmpInputPopup"); }
    void showMakerBpm(int bpm) override { rec("showMakerBpm " + std::to_string(bpm)); }
    void hideSongCover() override { rec("hideSongCover"); }
    void pauseSong() override { rec("pauseSong"); }
    void openPopupMaker(const Record& description) override {
        rec("showPopupMaker");
        popups.push_back(description);
    }
};

}  // namespace livesettle
