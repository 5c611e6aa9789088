// TutorialScene: the hub of the first-run tutorial (scene id 3). The tutorial's screens return
// here when they have done their share, and the scene moves the player on by
// DataUser::tutorialStep (kept in memory only; 1 at every start):
//   1  the opening pages (sub steps 1 to 8), then the tutorial live is set up and its song looked
//      for (downloaded, with or without the size question, when it is not in the assets)
//   2  -> 3 and the home, which leads to live select and the tutorial live
//   4  (back from the live) -> 5 and the live result
//   6  (back from the live result) the title music again and the server check, whose end empties
//      the player's cards and album -> 7 and the gacha
// Every step but 1, 2, 4 and 6 shows an empty scene. Progress goes to the Android side as
// "onTrackEvent" reports.
//
// Static helpers other screens use: getTutorialData (the settings row of the current step),
// getDummyFriendData (the tutorial live's guest) and addStoryProgress (no caller).
#pragma once

#include <string>

#include "framework/Base.h"

class NodeCommonTutorial;

class TutorialScene : public Base {
public:
    // The song of the tutorial live.
    static constexpr int kSongId = 9999;
    static constexpr const char* kSongName = "music9999";
    // Opening pages of step 1.
    static constexpr int kOpeningPages = 8;

    static engine::Scene* createScene();
    static TutorialScene* create();

    ~TutorialScene() override;
    bool init() override;
    void onEnter() override;
    // The events of the hub; every other name ("onTutorialResetM" included) is ignored.
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    // The row of the packaged plain "json/master_tutorial_settings.json" (header element left out)
    // whose "ID" and "SUB_ID", as integers, are tutorialStep and tutorialSubStep; an empty record
    // when none matches or the file is missing. The file is read and parsed on every call (the
    // one reader of that file, shared with the tutorial page widget).
    static Record getTutorialData();
    // The tutorial live's guest: a new record of sixteen keys on every call.
    static Record getDummyFriendData();
    // Advances the main story by one stage (status row and progress in one batch).
    static void addStoryProgress();
    // "onTrackEvent" with "tutorial", the action, "" and three zeros.
    static void track(const std::string& action);

    NodeCommonTutorial* page = nullptr;

private:
    void addPage();
    void removePage();
    void endOpeningPages();
    // The step done: tracked as "endTutorial_<step>", then the next step from sub step 1.
    void finishStep(int step, int next);
};
