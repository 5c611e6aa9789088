// GameLiveScene: cue sheets, song start and the restart after a pause.
#include "app/CRIUtil.h"
#include "app/Manager.h"
#include "data/user/DataUser.h"
#include "scenes/live/GameLiveScene.h"

namespace {
// A record without "MUSIC" gives an empty name, which the callers pass on unchecked.
std::string songName(const Record& musicRecord) {
    auto it = musicRecord.find("MUSIC");
    return it == musicRecord.end() ? std::string() : it->second.asString();
}
}  // namespace

// The old sheets are stopped and unloaded first, so a call in mid-song also ends the playback
// behind musicPlaybackId.
void GameLiveScene::loadAudio() {
    CRIUtil* cri = CRIUtil::getInstance();
    DataUser* user = DataUser::getInstance();
    cri->stopAll();
    cri->unloadAudio();
    const std::string acf = Manager::getPathServerSound("sound/DiscProject.acf");
    cri->loadAudio(acf, Manager::getPathServerSound("sound/music/effect.acb"));
    cri->loadAudio(acf, Manager::getPathServerSound("sound/music/live_voice.acb"));
    cri->loadAudio(acf, Manager::getPathServerMusic(songName(musicRecord)));
    cri->setVolumeByCategory("BGM", user->userVolumeGameBgm);
    cri->setVolumeByCategory("SE", user->userVolumeGameSe);
    cri->setVolumeByCategory("VOICE", user->userVolumeGameVoice);
}

void GameLiveScene::startMusic() {
    CRIUtil* cri = CRIUtil::getInstance();
    musicPlaybackId = cri->playAudioByName(songName(musicRecord), 255);
    cri->resumeAudio();
    cri->setAudioTime(0);
    // The wrapper counts milliseconds, musicTime seconds: 1500 becomes 1.5.
    musicTime = float(cri->getAudioTime(musicPlaybackId)) / 1000.0f;
}

// Needs musicTime as it stood before the reload, since loadAudio ends the playback it was read
// from: 12.5 seconds is set as 12500.
void GameLiveScene::reloadSound() {
    loadAudio();
    CRIUtil::getInstance()->setAudioTime(int(musicTime * 1000.0f));
}

// The reload ended the old playback, so a new id is taken; audioTimeMs and pauseSong ask by that
// id. The position is set before the play call and put back to 0 after it.
void GameLiveScene::onResume() {
    CRIUtil* cri = CRIUtil::getInstance();
    reloadSound();
    musicPlaybackId = cri->playAudioByName(songName(musicRecord), 255);
    musicTime = float(cri->getAudioTime(musicPlaybackId)) / 1000.0f;
    cri->setAudioTime(0);
    liveState = LiveState::AudioResync;
}
