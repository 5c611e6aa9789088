/*
 * Runs the repair as a chain of events: doRemove empties the folder and starts the server check,
 * and eventFromView picks the next request from the event that ends the one before. Two flags
 * steer the middle of the chain, DataUser::resourceRemoved in memory and the stored hand-over
 * flag, so both must change before the request whose end reads them. The stored repair flag
 * brackets the run: doRemove sets it and endRemove clears it on the way back to the title.
 */
#include "scenes/resource/ResourceManageScene.h"

#include <sys/stat.h>

#include "app/AppData.h"
#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "data/user/DataUser.h"
#include "net/DataServer.h"
#include "platform/Director.h"
#include "platform/EventDispatcher.h"
#include "platform/FileUtils.h"
#include "platform/Log.h"

using namespace engine;

namespace {

constexpr const char* kRepairPending = "isNeedToCheckResourceManage";
constexpr const char* kAfterHandOver = "isNeedToCheckResourceManage4migration";
// The same song in two forms: requestMusic takes the text, the size query takes the number as
// "ID".
constexpr const char* kTutorialSong = "music9999";
constexpr int kTutorialSongId = 9999;

}  // namespace

engine::Scene* ResourceManageScene::createScene() { return SceneRegistry::wrap(create()); }

ResourceManageScene* ResourceManageScene::create() { return createWithInit<ResourceManageScene>(); }

ResourceManageScene::~ResourceManageScene() {
    Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
}

bool ResourceManageScene::init() {
    if (!Base::init()) return false;
    setName("ResourceManageScene");
    return true;
}

void ResourceManageScene::onEnter() {
    Base::onEnter();
    if (AppData::getBool(kRepairPending)) return doRemove();
    Record question;
    question["type"] = 35;
    question["title"] = "";
    question["message"] = "";
    question["negativeSelector"] = "onCancel";
    question["positiveSelector"] = "onConfirm";
    showPopup(question);
}

void ResourceManageScene::doRemove() {
    AppData::setString("SAVED_KEY_CURRENT_BGM", "");
    Manager::playBGM("bgm_title", true, true);
    // Stored before the folder goes, so that a process killed during the removal still finds the
    // flag in the next onEnter.
    AppData::setBool(kRepairPending, true);
    removeLocalResource();
    // Must be true before getServerInfo, because the endCheckServerInfo branch reads it to know
    // that the first check has ended.
    DataUser::getInstance()->resourceRemoved = true;
    getServerInfo();
}

void ResourceManageScene::removeLocalResource() {
    FileUtils* files = FileUtils::getInstance();
    const std::string folder = files->getWritablePath() + "resource/";
    files->removeDirectory(folder);
    files->purgeCachedEntries();  // no picture of the removed folder is served from the kept paths
    // When the folder cannot be made again the repair goes on; the downloads then report.
    if (!files->isDirectoryExist(folder) && ::mkdir(folder.c_str(), 0775) != 0)
        engine::log("resource repair: cannot make %s", folder.c_str());
}

void ResourceManageScene::endRemove() {
    // Cleared before leaving; still set, it would make the next onEnter remove everything again
    // without asking.
    AppData::setBool(kRepairPending, false);
    Manager::gotoScene(1);
}

void ResourceManageScene::fetchTutorialSong() {
    DataServer* server = DataServer::getInstance();
    // With the flag at 1, or with no confirmation asked for, the song is requested at once.
    // Otherwise its size is queried first and onGetResMusicSizeComplete carries on.
    if (AppData::getInt("RES_DL_FLAG_OFF") == 1 || !DataUser::getInstance()->serverResDlConfirm) {
        server->requestMusic(kTutorialSong);
        return;
    }
    Record song;
    song["ID"] = kTutorialSongId;
    server->getResMusicSize(song);
}

void ResourceManageScene::finishHandOver() {
    DataUser* user = DataUser::getInstance();
    // Both flags this event chain reads go false before checkServerInfo, so the next
    // endCheckServerInfo reaches fetchTutorialSong. As isTutorialEnd is now true, a finished size
    // query there ends the repair instead of requesting the song.
    AppData::setBool(kAfterHandOver, false);
    user->isTutorialEnd = true;
    user->tutorialStep = -1;
    user->tutorialSubStep = -1;
    AppData::setBool("isTutorialEnd", true);
    user->resourceRemoved = false;
    checkServerInfo();
    // The tracking, that tutorial page, the title's one-off repairs and the song-record migration
    // are not for handed-over data.
    for (const char* flag : {"isTutorialTrackSend", "isInstallTrackSend", "IS_SHOW_TUTORIAL_140", "isAdjustUserData1",
                             "isAdjustUserData1001", "isAdjustUserData1002", "SAVED_MIGRATE_USER_MUSIC_IS_END"})
        AppData::setBool(flag, true);
}

void ResourceManageScene::eventFromView(const std::string& event, Ref*) {
    DataUser* user = DataUser::getInstance();
    DataServer* server = DataServer::getInstance();
    if (event == "onCancel") {
        Manager::gotoScene(1);
    } else if (event == "onConfirm") {
        doRemove();
    } else if (event == "endCheckServerInfo") {
        // First end: resourceRemoved is true, so it is reset and the second check starts. Second
        // end: it is false, so the song is fetched.
        if (!user->resourceRemoved) return fetchTutorialSong();
        if (AppData::getBool(kAfterHandOver)) return finishHandOver();
        user->resourceRemoved = false;
        checkServerInfo();
    } else if (event == "onGetResMusicSizeComplete") {
        eventFromView(user->isTutorialEnd ? "onRequestResourceComplete" : "onGetResMusic", nullptr);
    } else if (event == "onGetResMusic") {
        server->requestMusic(kTutorialSong);
    } else if (event == "onRequestResourceComplete") {
        endRemove();
    } else if (event == "onGetResTutorialSizeComplete") {
        showResourceSizePopup(0, "約%0.2fMBのリソースをダウンロードします", server->getSavedResTutorialSize(), nullptr,
                              "onGetResTutorial");
    } else if (event == "onGetResTutorial") {
        server->requestTutorialZip();
    } else if (event == "onGetResAllSizeComplete") {
        showResourceSizePopup(0, "約%0.2fMBのリソースをダウンロードします", server->getSavedResAllSize(), nullptr,
                              "onGetResAll");
    } else if (event == "onGetResAll") {
        getServerResources();
    }
}
