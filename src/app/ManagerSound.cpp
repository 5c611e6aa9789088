// Manager: background music, sound effects and voices through the engine's audio player.
#include <cstdio>

#include "app/AppData.h"
#include "app/Manager.h"
#include "data/user/DataUser.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/UserDefault.h"
#include "platform/audio/AudioEngine.h"

using engine::AudioEngine;

namespace {

// Holds the name of the current music. playBGM compares against it, and pauseBGM empties it.
const char* const kCurrentBgmKey = "SAVED_KEY_CURRENT_BGM";

// The playing music's name is only the music's memory (a start clears it): one not stored is
// logged, and at worst a piece starts again or waits for the next change of music.
void storeCurrentBgm(const std::string& name) {
    if (!AppData::setString(kCurrentBgmKey, name))
        engine::log("the playing music's name was not stored (%s)",
                    engine::UserDefault::getInstance()->unusableCause().c_str());
}

// -1 until something has been played. Each id is that of the last music or voice started.
int g_currentBgmId = -1;
int g_currentVoiceId = -1;

std::string format(const char* fmt, int a) {
    char buf[128];
    std::snprintf(buf, sizeof buf, fmt, a);
    return buf;
}

std::string format(const char* fmt, int a, int b) {
    char buf[128];
    std::snprintf(buf, sizeof buf, fmt, a, b);
    return buf;
}

}  // namespace

void manager_resetSoundStateForTesting() {
    g_currentBgmId = -1;
    g_currentVoiceId = -1;
}

// Kind 1 is effects, 2 is voices and anything else music: ("a", 1, true) gives "sound/se/a.mp3".
// When not local, the same path goes through the tutorial rule.
std::string Manager::soundPath(const std::string& name, int kind, bool local) {
    const char* dir = kind == 1 ? "sound/se/" : kind == 2 ? "sound/system_voice/" : "sound/bgm/";
    std::string path = std::string(dir) + name + ".mp3";
    if (local) return path;
    return getPathServerImage(path);
}

int Manager::playBGM(const std::string& name, bool local, bool loop) {
    return playBGM(name, DataUser::getInstance()->userVolumeBgm, local, loop);
}

int Manager::playBGM(const std::string& name, float volume, bool local, bool loop) {
    // Asking for the music that is already current neither restarts it nor applies the new volume;
    // the caller gets the existing id.
    if (AppData::getString(kCurrentBgmKey) == name) return g_currentBgmId;
    // Must come before the id is overwritten below, or the old music could no longer be stopped
    // through it.
    AudioEngine::stop(g_currentBgmId);
    storeCurrentBgm(name);
    g_currentBgmId = AudioEngine::play2d(soundPath(name, 0, local), loop, 1.0f);
    AudioEngine::setVolume(g_currentBgmId, volume);
    return g_currentBgmId;
}

void Manager::pauseBGM() { pauseBGM(g_currentBgmId); }

// Stops the music instead of pausing it, and forgets its name, so the next playBGM of the same
// piece starts it from the beginning. The name is cleared whichever id is passed.
void Manager::pauseBGM(int id) {
    storeCurrentBgm("");
    AudioEngine::stop(id);
}

void Manager::pauseBGM2() { pauseBGM2(g_currentBgmId); }

// A real pause: the stored name stays, and resumeBGM continues from here.
void Manager::pauseBGM2(int id) { AudioEngine::pause(id); }

void Manager::resumeBGM() { resumeBGM(g_currentBgmId); }

void Manager::resumeBGM(int id) { AudioEngine::resume(id); }

int Manager::getBgmState(int id) { return static_cast<int>(AudioEngine::getState(id)); }

float Manager::getBgmTime(int id) { return AudioEngine::getCurrentTime(id); }

void Manager::stopAllSound() { AudioEngine::stopAll(); }

int Manager::playSE(const std::string& name, bool local) {
    return playSE(name, DataUser::getInstance()->userVolumeSe, local);
}

int Manager::playSE(const std::string& name, float volume, bool local) {
    int id = AudioEngine::play2d(soundPath(name, 1, local), false, 1.0f);
    AudioEngine::setVolume(id, volume);
    return id;
}

void Manager::stopSe(int id) {
    if (id > 0) AudioEngine::stop(id);
}

// -1 means no meter sound is held. This forgets the id without stopping the sound, unlike
// stopMeterSE.
void Manager::initMeterSE() { DataUser::getInstance()->meterSoundId = -1; }

int Manager::playMeterSE(const std::string& name) {
    DataUser* user = DataUser::getInstance();
    // Repeated calls start the sound once and then return the same id until it is reset to -1.
    if (user->meterSoundId == -1) user->meterSoundId = playSE(name, true);
    return user->meterSoundId;
}

void Manager::stopMeterSE() {
    DataUser* user = DataUser::getInstance();
    AudioEngine::stop(user->meterSoundId);
    user->meterSoundId = -1;
}

int Manager::playVOICE(const std::string& name, bool local) {
    return playVOICE(name, DataUser::getInstance()->userVolumeVoice, local);
}

int Manager::playVOICE(const std::string& name, float volume, bool local) {
    // Remembers only the newest voice, so stopVOICE without an id reaches that one and no earlier
    // one.
    g_currentVoiceId = AudioEngine::play2d(soundPath(name, 2, local), false, 1.0f);
    AudioEngine::setVolume(g_currentVoiceId, volume);
    return g_currentVoiceId;
}

void Manager::stopVOICE() { AudioEngine::stop(g_currentVoiceId); }

void Manager::stopVOICE(int id) { AudioEngine::stop(id); }

// Picks a voice file for the situation, with a random number where there are several. Situations
// 1, 3 and 5 use the files of girl 1 whatever girl is passed.
void Manager::playRandomVOICE(int girl, int situation) {
    uint32_t r = engine::arc4random();
    std::string name;
    switch (situation) {
        case 0:
            // Three of the ten remainders, 0 to 2, choose a story voice; the other seven choose a
            // random one.
            if (r % 10 < 3) {
                uint32_t r2 = engine::arc4random();
                name = format("/story_top/story_top_girl%d_%d", girl, static_cast<int>(r2 & 1) + 1);
            } else {
                // A fresh draw is needed: in this branch r % 10 is already limited to 3 to 9, so
                // reusing r would never pick files 1 to 3.
                uint32_t r3 = engine::arc4random();
                name = format("/random/random_girl%d_%d", girl, static_cast<int>(r3 % 10) + 1);
            }
            break;
        case 1: name = format("/lesson_top/lesson_top_girl%d_%d", 1, static_cast<int>(r % 10) + 1); break;
        case 2: name = format("/livestart/livestart_girl%d_%d", girl, static_cast<int>(r & 1) + 1); break;
        // The mask keeps 0 to 3, and adding 1 gives file numbers 1 to 4.
        case 3: name = format("/liveskill/liveskill_girl%d_%d", 1, static_cast<int>(r & 3) + 1); break;
        case 4: name = format("/liveclear/liveclear_girl%d_%d", girl, static_cast<int>(r & 1) + 1); break;
        case 5: name = format("/livemiss/livemiss_girl%d_%d", 1, static_cast<int>(r % 5) + 1); break;
        case 6: name = format("/shinmitsumax/shinmitsumax_girl%d_%d", girl, static_cast<int>(r % 3) + 1); break;
        case 7: name = format("/download/download_girl%d_start", girl); break;
        case 8: name = format("/download/download_girl%d_fin", girl); break;
        case 9: name = format("/lecture/lecture_girl%d_%d", girl, 1); break;
        case 10: name = format("/random/random_girl%d_%d", girl, static_cast<int>(r % 10) + 1); break;
        default: break;
    }
    engine::log("playVOICE - file  %s", name.c_str());
    playVOICE(name, false);
}

int Manager::getCurrentBgmId() { return g_currentBgmId; }

int Manager::getCurrentVoiceId() { return g_currentVoiceId; }
