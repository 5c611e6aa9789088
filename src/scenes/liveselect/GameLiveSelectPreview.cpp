// The live select scene: the preview of the current song through the audio middleware. A request
// waits 15 frames before the song starts, so quick turns of the carousel do not start and stop a
// cue on every step; a request for the song already loaded keeps it playing.
#include "app/CRIUtil.h"
#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "platform/FileUtils.h"
#include "scenes/liveselect/GameLiveSelectScene.h"

namespace {
constexpr const char* kProjectFile = "sound/DiscProject.acf";
constexpr int kPreviewVoicePriority = 255;
}  // namespace

Record GameLiveSelectScene::previewTitle() {
    const DataUser* user = DataUser::getInstance();
    return DataMaster::getInstance()->getMusicTitleForLive(user->liveType, user->liveEventType, user->liveEventDetailId,
                                                           user->selectedMusicId, user->selectedDifficulty);
}

void GameLiveSelectScene::onPlaySampleMusic(const std::string&, engine::Ref*) { requestSampleMusic(); }

void GameLiveSelectScene::onStopSampleMusic(const std::string&, engine::Ref*) { stopSampleMusic(); }

void GameLiveSelectScene::requestSampleMusic() {
    const Record title = previewTitle();
    if (title.empty()) return;
    if (records::textOf(title, "MUSIC") != previewSongName) stopSampleMusic();
    previewFrameCounter = 0;
    Manager::pauseBGM();
}

void GameLiveSelectScene::update(float) {
    if (!previewEnabled || previewFrameCounter > kPreviewDelayFrames - 1) return;
    if (++previewFrameCounter == kPreviewDelayFrames) playSampleMusic();
}

void GameLiveSelectScene::playSampleMusic() {
    const Record title = previewTitle();
    if (title.empty()) return;
    const std::string name = records::textOf(title, "MUSIC");
    const std::string path = Manager::getPathServerMusic(name);
    if (previewSongName.empty()) {
        previewSongName = name;
    } else if (previewSongName == name) {
        return;  // already loaded and playing
    } else {
        stopSampleMusic();
        previewSongName = name;
    }
    if (!engine::FileUtils::getInstance()->isFileExist(path)) {
        // Not downloaded yet: a request after the download plays it.
        previewSongName.clear();
        return;
    }
    CRIUtil* audio = CRIUtil::getInstance();
    audio->initilaize();
    audio->loadAudio(Manager::getPathServerSound(kProjectFile), path);
    audio->setVolumeByCategory("BGM", DataUser::getInstance()->userVolumeGameBgm);
    previewPlaybackId = audio->playAudioByName(name, kPreviewVoicePriority);
    audio->resumeAudio();
    audio->setAudioTime(0);
}

void GameLiveSelectScene::stopSampleMusic() {
    previewPlaybackId = -1;
    previewFrameCounter = kPreviewStopped;
    CRIUtil::getInstance()->stopAll();
    CRIUtil::getInstance()->unloadAudio();
}

void GameLiveSelectScene::pauseSampleMusic() {
    if (previewPlaybackId != -1) CRIUtil::getInstance()->pauseAudioByCueId(previewPlaybackId);
}

void GameLiveSelectScene::resumeSampleMusic() {
    if (previewPlaybackId != -1) CRIUtil::getInstance()->resumeAudioByCueId(previewPlaybackId);
}
