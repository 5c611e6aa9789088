/*
 * Plays one downloaded song at a time for a screen through CRIUtil, and stops it again by
 * unloading the audio.
 */
#include "app/SongCue.h"

#include "app/CRIUtil.h"
#include "app/Manager.h"
#include "data/user/DataUser.h"
#include "platform/FileUtils.h"

namespace songcue {

namespace {
constexpr const char* kProjectFile = "sound/DiscProject.acf";
constexpr int kVoicePriority = 255;
}  // namespace

int play(const std::string& name) {
    const std::string path = Manager::getPathServerMusic(name);
    // Checked before the audio object is touched, so a missing song leaves whatever is playing as
    // it was.
    if (!engine::FileUtils::getInstance()->isFileExist(path)) return -1;
    CRIUtil* audio = CRIUtil::getInstance();
    // Runs on every play and must come before the load; the cue can be played by name only once
    // its sheet is loaded.
    audio->initilaize();
    audio->loadAudio(Manager::getPathServerSound(kProjectFile), Manager::getPathServerSound(path));
    audio->setVolumeByCategory("BGM", DataUser::getInstance()->userVolumeGameBgm);
    const int playback = audio->playAudioByName(name, kVoicePriority);
    audio->resumeAudio();
    audio->setAudioTime(0);
    return playback;
}

void stop() {
    CRIUtil::getInstance()->stopAll();
    CRIUtil::getInstance()->unloadAudio();
}

}  // namespace songcue
