/*
 * Plays music and effects by short name through the engine's simple audio player. The object has
 * no fields of its own: the player is a shared singleton, and the name of the current music lives
 * in AppData. Pause and resume calls are passed straight on, while playBGM first compares the
 * request with that stored name.
 */
#include "app/SoundManager.h"

#include "app/AppData.h"
#include "platform/Log.h"
#include "platform/UserDefault.h"
#include "platform/audio/AudioEngine.h"

using engine::SimpleAudioEngine;

namespace {
// "bgm_top" becomes "Sounds/bgm_top.mp3". Preloading and playing both use this helper, so a
// preloaded file is later asked for under the same path.
std::string soundFile(const std::string& name) { return "Sounds/" + name + ".mp3"; }
}  // namespace

// The player is shared, so destroying any SoundManager shuts it down for every other user.
SoundManager::~SoundManager() { SimpleAudioEngine::end(); }

void SoundManager::preload() {
    SimpleAudioEngine* audio = SimpleAudioEngine::getInstance();
    for (const char* name : {"bgm_top", "bgm_menu", "bgm_game1"}) audio->preloadBackgroundMusic(soundFile(name));
    for (const char* name : {"se_btn_positive", "se_btn_negative"}) audio->preloadEffect(soundFile(name));
}

void SoundManager::playBGM(const std::string& name) {
    SimpleAudioEngine* audio = SimpleAudioEngine::getInstance();
    // Both tests are needed: nothing here clears the stored name when music ends, so the name
    // alone does not prove that the piece is playing. A different name passes on and starts the
    // new piece.
    if (audio->isBackgroundMusicPlaying() && AppData::getString("SAVED_KEY_CURRENT_BGM") == name) return;
    // Only the music's own memory: one not stored plays the piece again from its start later.
    if (!AppData::setString("SAVED_KEY_CURRENT_BGM", name))
        engine::log("the playing music's name was not stored (%s)",
                    engine::UserDefault::getInstance()->unusableCause().c_str());
    audio->playBackgroundMusic(soundFile(name), true);
}

void SoundManager::pauseBGM() { SimpleAudioEngine::getInstance()->pauseBackgroundMusic(); }

void SoundManager::resumeBGM() { SimpleAudioEngine::getInstance()->resumeBackgroundMusic(); }

void SoundManager::playSE(const std::string& name) {
    SimpleAudioEngine::getInstance()->playEffect(soundFile(name), false, 1.0f, 0.0f, 1.0f);
}

void SoundManager::pauseSE() { SimpleAudioEngine::getInstance()->pauseAllEffects(); }

void SoundManager::resumeSE() { SimpleAudioEngine::getInstance()->resumeAllEffects(); }
