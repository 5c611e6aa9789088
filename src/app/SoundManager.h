// SoundManager: the older sound wrapper over the simple audio player, playing ".mp3" files from
// the "Sounds/" folder. Kept beside Manager's sound functions; no screen creates it.
#pragma once

#include <string>

class SoundManager {
public:
    SoundManager() = default;
    // Shuts the simple audio player down.
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    void preload();
    // Nothing when music plays and the name is the one stored under "SAVED_KEY_CURRENT_BGM";
    // otherwise stores the name and plays "Sounds/<name>.mp3" as looping music.
    void playBGM(const std::string& name);
    void pauseBGM();
    void resumeBGM();
    void playSE(const std::string& name);
    void pauseSE();
    void resumeSE();
};
