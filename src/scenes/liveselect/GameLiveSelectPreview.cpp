// The live select scene: the preview of the current song through the audio middleware. A request
// waits 15 frames before the song starts, so quick turns of the carousel do not start and stop a
// cue on every step; a request for the song already loaded keeps it playing.
#include "app/CRIUtil.h"
#include "app/Manager.h"
#include "app/SongCue.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "platform/FileUtils.h"
#include "scenes/liveselect/GameLiveSelectScene.h"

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
    previewPlaybackId = songcue::play(name);
    // Not downloaded yet: a request after the download plays it.
    if (previewPlaybackId == -1 && !engine::FileUtils::getInstance()->isFileExist(path)) previewSongName.clear();
}

void GameLiveSelectScene::stopSampleMusic() {
    previewPlaybackId = -1;
    previewFrameCounter = kPreviewStopped;
    songcue::stop();
}

void GameLiveSelectScene::pauseSampleMusic() {
    if (previewPlaybackId != -1) CRIUtil::getInstance()->pauseAudioByCueId(previewPlaybackId);
}

void GameLiveSelectScene::resumeSampleMusic() {
    if (previewPlaybackId != -1) CRIUtil::getInstance()->resumeAudioByCueId(previewPlaybackId);
}
