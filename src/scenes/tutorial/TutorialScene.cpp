/*
 * Runs the tutorial as a state machine over DataUser::tutorialStep and tutorialSubStep. onEnter
 * picks the entry action for the current step, and what follows arrives as event names in
 * eventFromView, from the pages, the pop-ups and the server calls. The steps 2, 4 and 6 share the
 * event "onEndStory", so the step value decides what that event does. State therefore has to be
 * written before an event is sent on or a scene change is asked for. The scene itself holds just
 * the current page; progress lives in DataUser and outlasts the scene.
 */
#include "scenes/tutorial/TutorialScene.h"

#include <string>

#include "app/AppData.h"
#include "app/Manager.h"
#include "app/NativeLauncher.h"
#include "app/SceneRegistry.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "net/DataServer.h"
#include "platform/Clock.h"
#include "platform/Director.h"
#include "platform/EventDispatcher.h"
#include "platform/FileUtils.h"
#include "widgets/NodeCommonTutorial.h"

using namespace engine;
using records::intOf;

engine::Scene* TutorialScene::createScene() { return SceneRegistry::wrap(create()); }

TutorialScene* TutorialScene::create() { return createWithInit<TutorialScene>(); }

// The dispatcher belongs to the Director and outlives the scene, so listeners registered with this
// scene as target are dropped here; one left behind would call into a destroyed object.
TutorialScene::~TutorialScene() { Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this); }

bool TutorialScene::init() {
    if (!Base::init()) return false;
    setName("TutorialScene");
    return true;
}

void TutorialScene::track(const std::string& action) {
    NativeLauncher::nativeLaunch("onTrackEvent", "tutorial", action.c_str(), "", 0, 0, 0);
}

void TutorialScene::onEnter() {
    Base::onEnter();
    DataUser* user = DataUser::getInstance();
    switch (user->tutorialStep) {
        case 1:
            track("start");
            addPage();
            Manager::playBGM("bgm_title", true, true);
            break;
        case 2:
        case 4:
        case 6:
            // Sub step 0 is what endOpeningPages leaves behind; entering a later step raises it to
            // 1, while a sub step already above 0 is kept.
            if (user->tutorialSubStep == 0) user->tutorialSubStep = 1;
            // These steps have no page of their own, so entering the scene counts as the end of
            // the story and moves straight on.
            eventFromView("onEndStory", nullptr);
            break;
        default: break;
    }
}

void TutorialScene::addPage() {
    // The page gets an empty record; what it shows depends on the step and sub step in DataUser,
    // so both must be set before this call.
    page = NodeCommonTutorial::createWithParent(this, Record());
    if (page) addChild(page, OverlayTag::kOverlayZOrder, NodeCommonTutorial::kTag);
}

void TutorialScene::removePage() {
    if (page) page->removeFromParent();
    // The parent's reference may have been the last one, so the pointer is cleared at once. A
    // second call then does nothing.
    page = nullptr;
}

// Callers change scene after this, so the next screen already finds the new step. Example:
// finishStep(2, 3) tracks "endTutorial_2" and leaves step 3, sub step 1.
void TutorialScene::finishStep(int step, int next) {
    DataUser* user = DataUser::getInstance();
    track("endTutorial_" + std::to_string(step));
    user->tutorialStep = next;
    user->tutorialSubStep = 1;
}

void TutorialScene::endOpeningPages() {
    DataUser* user = DataUser::getInstance();
    track("endTutorial_1");
    // The step must be 2 before "onEndStory" is sent below: eventFromView reads it on entry, and
    // at step 1 that event matches no branch. It also makes a late "onTutorialNext" from the
    // removed page do nothing.
    user->tutorialStep = 2;
    user->tutorialSubStep = 0;
    removePage();

    // The choice of song, difficulty and guest is stored before the file check, because with the
    // file present the scene change follows within this same call.
    user->selectedMusicId = kSongId;
    user->selectedDifficulty = 1;
    user->selectedGuestData = getDummyFriendData();

    // Three ways lead to "onEndStory": directly when the file exists; through requestMusic and
    // "onRequestResourceComplete" when no question is wanted; or first through the size request,
    // whose "onGetResMusicSizeComplete" opens the pop-up that leads to "onGetResMusic".
    if (FileUtils::getInstance()->isFileExist(Manager::getPathServerMusic(kSongName))) {
        eventFromView("onEndStory", nullptr);
    } else if (AppData::getInt("RES_DL_FLAG_OFF") == 1 || !user->serverResDlConfirm) {
        DataServer::getInstance()->requestMusic(kSongName);
    } else {
        Record song;
        song["ID"] = user->selectedMusicId;
        DataServer::getInstance()->getResMusicSize(song);
    }
}

void TutorialScene::eventFromView(const std::string& event, Ref*) {
    DataUser* user = DataUser::getInstance();
    DataServer* server = DataServer::getInstance();
    // A copy taken on entry: finishStep changes the stored step, but the branches below go on
    // comparing the step the event arrived in. Nested calls read it afresh.
    const int step = user->tutorialStep;
    if (event == "onTutorialNext") {
        if (step != 1) return;
        // With eight pages, seven presses move from sub step 1 to 8 and the eighth press ends the
        // opening.
        if (user->tutorialSubStep == kOpeningPages) return endOpeningPages();
        // The old page goes first because addPage overwrites the pointer, and a page still
        // attached could no longer be removed through it. The sub step rises in between so that
        // the new page finds its own row.
        removePage();
        user->tutorialSubStep += 1;
        addPage();
    } else if (event == "onGetResMusicSizeComplete") {
        showResourceSizePopup(0, "約%0.2fMBの楽曲データをダウンロードします", server->getSavedResMusicSize(), nullptr,
                              "onGetResMusic");
    } else if (event == "onGetResMusic") {
        server->requestMusic(kSongName);
    } else if (event == "onRequestResourceComplete") {
        eventFromView("onEndStory", nullptr);
    } else if (event == "onEndStory") {
        if (step == 2) {
            finishStep(2, 3);
            Manager::gotoScene(0);
        } else if (step == 4) {
            finishStep(4, 5);
            Manager::gotoScene(30);
        } else if (step == 6) {
            // Step 6 does not finish here. It stays 6 while the server check runs, since
            // "endCheckServerInfo" is accepted at no other step.
            Manager::pauseBGM();
            Manager::playBGM("bgm_title", true, true);
            getServerInfo();
        }
    } else if (event == "onGetResAllSizeComplete") {
        showResourceSizePopup(0, "約%0.2fMBのリソースをダウンロードします", server->getSavedResAllSize(), nullptr,
                              "onGetResAll");
    } else if (event == "onGetResAll") {
        getServerResources();
    } else if (event == "endCheckServerInfo") {
        // Only the server check of step 6 ends here; the wipe never runs at another step.
        if (step != 6) return;
        {
            userdb::Batch batch;  // the cards and both album tables together
            user->userChara_deleteAll();
            user->userAlbum_deleteAll();
            // Not stored: the notice's button runs the wipe again; the tutorial stays at this step.
            if (!commitOrShowSaveFailed(batch, "tutorial wipe", "endCheckServerInfo")) return;
        }
        track("endTutorial_6");
        // Set after the wipe has been stored, so a failed save leaves step 6 in place and the
        // repeated event passes the check above. The sub step keeps its value, as finishStep is
        // not used here.
        user->tutorialStep = 7;
        Manager::gotoScene(50);
    }
}

// ===================================================================================== static helpers

Record TutorialScene::getTutorialData() {
    const DataUser* user = DataUser::getInstance();
    return DataMaster::getInstance()->getTutorialSettings(user->tutorialStep, user->tutorialSubStep);
}

Record TutorialScene::getDummyFriendData() {
    Record guest;
    guest["USER_ID"] = 1;
    guest["USER_NAME"] = std::string();
    guest["USER_RANK"] = 1;
    guest["LEADER_CHARA_ID"] = 4;
    guest["LEADER_CHARA_LV"] = 1;
    guest["LEADER_CHARA_SKILL_LV"] = 1;
    for (const char* key : {"LEADER_CHARA_LIFE", "LEADER_CHARA_VOCAL", "LEADER_CHARA_PERFORM", "LEADER_CHARA_VISUAL",
                            "LEADER_CHARA_STATUS", "LEADER_CHARA_TOTAL"})
        guest[key] = 0;
    guest["USER_INFO_UPDATE_DATE"] = std::string("2016-01-01 00:00:00");
    guest["IS_FRIEND"] = std::string("0");
    guest["UPDATE_AT"] = std::string();
    guest["GUEST_STATUS"] = 0;
    return guest;
}

void TutorialScene::addStoryProgress() {
    DataUser* user = DataUser::getInstance();
    userdb::Batch batch;  // the stage's status row and the progress together
    Record progress = user->userMainStoryProgress_get();
    const int story = intOf(progress, "CURRENT_STORY");
    const int stage = intOf(progress, "CURRENT_STAGE");
    const Record next = DataMaster::getInstance()->getNextMainStory(story, stage);
    const Record status = user->userMainStoryStatus_get(story, stage);
    // The master data answers with the same story and stage when nothing follows, which marks the
    // last stage.
    const bool isLast = intOf(next, "STORY") == story && intOf(next, "STAGE") == stage;
    // Skipped when the last stage already has a status other than -1. With -1 the last stage still
    // gets its row, and the progress is rewritten with the same story and stage.
    if (!(isLast && intOf(status, "STATUS") != -1)) {
        const std::string now = std::to_string(static_cast<long long>(Clock::now()));
        Record row;
        // The row takes the ID of the stage being completed, so it must be filled before
        // CURRENT_ID moves on. Example: at story 2, stage 5 with 3/1 next, the row is for 2/5 and
        // the progress becomes 3/1.
        row["ID"] = progress["CURRENT_ID"];
        row["STORY_ID"] = story;
        row["STAGE_ID"] = stage;
        row["SYSTEM_FIRST_TIME"] = now;
        row["SYSTEM_ACCESS_TIME"] = now;
        row["STATUS"] = 3;
        user->userMainStoryStatus_insert(row);
        progress["CURRENT_ID"] = intOf(next, "ID");
        progress["CURRENT_STORY"] = intOf(next, "STORY");
        progress["CURRENT_STAGE"] = intOf(next, "STAGE");
    }
    // The counters restart and the progress is saved even when the stage did not move.
    progress["USER_OPEN_EXP"] = 0;
    progress["USER_OPEN_DISC_NUM"] = 0;
    progress["USER_BATTLE_SCORE"] = 0;
    user->userMainStoryProgress_update(progress);
}
