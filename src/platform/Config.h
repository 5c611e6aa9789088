// Process-wide switches of the headless engine layer.
#pragma once

namespace engine {

class Config {
public:
    // When on, a picture that cannot be found still gives an empty sprite (size zero) instead of
    // null, so that a build without art runs. Off by default (the engine's behaviour); the runner's
    // --placeholders option turns it on.
    static void setPlaceholderPictures(bool on);
    static bool isPlaceholderPictures();
};

}  // namespace engine
