// The sprite-animation player, headless: a resource manager of project data (".ssbp" files) and a
// player node that plays one animation of a project by name. Nothing is drawn; the player keeps
// its frame number from the frame clock (the node's per-frame update, so it runs while the node
// is in the running scene and not paused) and calls its end callback once the animation's frames
// have run.
//
// Animation lengths. A project is registered by the path of its ".ssbp" file (which must exist;
// its bytes are not read). Its animations come from a side file next to it,
// "<ssbp path>.anims.json":
//
//     { "fps": 30, "animations": { "NewAnimation/anime_1": 120,
//                                  "NewAnimation/anime_2": { "frames": 60, "fps": 60 } } }
//
// ("fps" defaults to 30). Tests can define animations of a registered data name with
// defineAnimation. An animation known from neither has no frames: playing it ends at the next
// frame, so a scene waiting for the end callback never hangs.
//
// Timing: an animation of N frames at F frames per second, played once from frame 0, shows frames
// 0 .. N-1 and ends when N / F seconds have run (30 frames at 30 fps: after 60 engine frames of
// 1/60 s). The end callback runs from the node's update, never inside play(); it may stop the
// player and remove the node.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/CallLog.h"
#include "platform/Node.h"

namespace engine {

struct AnimClip {
    int frames = 0;
    int fps = 30;
};

class AnimResourceManager {
public:
    static AnimResourceManager* getInstance();
    // The player's platform set-up at start-up; recorded, nothing else is needed headless.
    static void platformInit();

    // Registers a project file; answers its data name (dataName, or the file name without its
    // extension when dataName is empty), or "" when the file is missing. An existing name is
    // replaced only when overwrite is true.
    std::string addData(const std::string& ssbpPath, const std::string& imageBaseDir = "",
                        const std::string& dataName = "", bool overwrite = true);
    void removeData(const std::string& dataName);
    void removeAllData();
    bool isDataKeyExists(const std::string& dataName) const;
    std::vector<std::string> dataNames() const;
    std::string pathOf(const std::string& dataName) const;
    // The animation's length; nullopt when the data name or the animation is unknown.
    std::optional<AnimClip> findAnimation(const std::string& dataName, const std::string& animName) const;

    // Test hooks.
    void defineAnimation(const std::string& dataName, const std::string& animName, int frames, int fps = 30);
    CallLog& log() { return log_; }
    void resetForTests();

private:
    AnimResourceManager() = default;
    struct Project {
        std::string path;
        std::map<std::string, AnimClip> animations;
    };
    std::map<std::string, Project> projects_;
    std::map<std::string, std::map<std::string, AnimClip>> defined_;  // by data name
    CallLog log_;
};

class AnimPlayer {
public:
    explicit AnimPlayer(AnimResourceManager* resources);

    // Selects a registered project; false when the name is not registered.
    bool setData(const std::string& dataName);
    // Plays an animation of the selected project: loop 0 repeats without end, n > 0 plays n
    // times. startFrame is clamped to the animation.
    void play(const std::string& animName, int loop = 0, int startFrame = 0);
    void stop();
    void pause();
    void resume();
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }

    int getFrameNo() const { return frame_; }
    void setFrameNo(int frame);
    int getMaxFrame() const { return clip_.frames; }
    int getFps() const { return clip_.fps; }
    int getLoopCount() const { return loopsDone_; }
    // Playback speed factor (1 = the animation's own rate).
    void setStep(float step) { step_ = step; }
    float getStep() const { return step_; }
    const std::string& getPlayDataName() const { return dataName_; }
    const std::string& getPlayAnimeName() const { return animName_; }

    void setPlayEndCallback(std::function<void(AnimPlayer*)> callback) { onEnd_ = std::move(callback); }

    // Advances by one frame of the engine (called by the node).
    void update(float dt);

private:
    AnimResourceManager* resources_;
    std::string dataName_;
    std::string animName_;
    AnimClip clip_;
    int loop_ = 0;
    int loopsDone_ = 0;
    int startFrame_ = 0;
    int frame_ = 0;
    long long elapsedUs_ = 0;  // into the current loop, from its first frame
    float step_ = 1.0f;
    bool playing_ = false;
    bool paused_ = false;
    std::function<void(AnimPlayer*)> onEnd_;
};

class AnimPlayerNode : public Node {
public:
    // A player node on the given resource manager (the shared one when null).
    static AnimPlayerNode* create(AnimResourceManager* resources = nullptr);
    bool init(AnimResourceManager* resources);
    AnimPlayer* getPlayer() { return player_.get(); }
    void update(float dt) override;
    std::string getDumpText() const override;

protected:
    AnimPlayerNode() = default;

private:
    std::unique_ptr<AnimPlayer> player_;
};

}  // namespace engine
