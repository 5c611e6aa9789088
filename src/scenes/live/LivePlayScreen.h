// LivePlayScreen: everything the live's play rules (LivePlay and its parts) ask of the world
// around them: the song's playback, sounds, note and trail sprites, particles, skill marks, the
// cut-in, the captions of the sequences, pop-ups and the scene operations the frame calls. It
// extends the label displays of LiveScreen, so the live has one screen interface: GameLiveScene
// implements it with its nodes and the audio wrapper, tests with a recorder.
//
// Note sprites are named by their tag (a note's noteId, a long note's end noteId + 300000, a
// multi-tap lane's own noteId) and live in the note batch; trail sprites by their tag in the hold
// or the lane-to-lane trail batch.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/Record.h"
#include "scenes/live/LiveRules.h"

// The note pictures, in the order of the chart build's frame names.
namespace NotePicture {
inline constexpr int k1 = 0;
inline constexpr int k2Head = 1;
inline constexpr int k2Tail = 2;
inline constexpr int k3 = 3;
inline constexpr int k4 = 4;
inline constexpr int k6 = 5;
inline constexpr int k4_3 = 6;
inline constexpr int k6_3 = 7;
inline constexpr int k7 = 8;
inline constexpr int k8 = 9;
inline constexpr int k9 = 10;
inline constexpr int k10 = 11;
inline constexpr int kEffect = 12;
}  // namespace NotePicture

// One rising piece of a skill cut-in, drawn by the cut-in rules in this order.
struct CutInPiece {
    int texture = 0;       // 0..2, one of the member's three effect textures
    float scale = 1.0f;
    int opacity = 255;
    float x = 0.0f;
    float y = 0.0f;
    float fadeIn = 0.05f;  // seconds
    float rise = 0.0f;     // points moved upward over 1.5 s
};

class LivePlayScreen : public LiveScreen {
public:
    ~LivePlayScreen() override = default;

    // ---- the song and sounds ----
    // The song player's status (2 playing) and playback time in milliseconds (< 0 once ended).
    virtual int audioState() = 0;
    virtual int64_t audioTimeMs() = 0;
    // Pauses the song's cue.
    virtual void pauseSong() = 0;
    // An effect cue on the effect player with its voice priority.
    virtual void playSe(const std::string& cue, int priority) = 0;
    // A simple sound effect by name.
    virtual void playSimpleSe(const std::string& name) = 0;

    // ---- scene operations the play frame and the sequences call ----
    // What the start of the song stores (the live's cost, its play counters, the boost item, the
    // daily special play, the guest history), all or nothing; false when it could not be stored
    // (the screen shows why and the live goes no further).
    virtual bool consumeStamina() = 0;
    // The song line and the coop countdown, hidden until the song plays.
    virtual void showSongLabels() = 0;
    // Settles the live (stops the audio, decides full combo or clear, the gains).
    virtual void endGame(int) = 0;
    virtual void startMusic() = 0;
    // Plays the song again from the play clock and moves to the audio resync state.
    virtual void onResume() = 0;
    // The nodes shown (and the pre-start sprites removed) when the song first starts.
    virtual void showFirstStartNodes() = 0;
    // A data-driven pop-up (PopupDescription).
    virtual void openPopup(const Record& description) = 0;
    // Before the normal continue pop-up: three of sub item 1001 for a player who never had one.
    virtual void grantContinueItem() = 0;
    // Sends the event to the scene itself after the delay.
    virtual void sendEventLater(float seconds, const std::string& event) = 0;
    // The pause button's press effect.
    virtual void pausePressEffect() = 0;

    // ---- notes and trails ----
    virtual void createNoteSprite(int tag, int picture, bool visible) = 0;
    virtual void placeNoteSprite(int tag, float x, float y, float scale) = 0;
    // Removes the sprite without an effect (missed or broken off a chain).
    virtual void removeNoteSprite(int tag) = 0;
    // The hit effect: the effect picture at the sprite's place scales to 2.0 over 0.08 s (eased
    // out, rate 2.0), fades out over 0.05 s and removes itself; the note sprite is removed.
    virtual void noteHitEffect(int tag) = 0;
    virtual void createTrailSprite(int tag, bool diagonal, int opacity, float rotation) = 0;
    // Position and the visible part (0, 0, width, height) of the picture.
    virtual void placeTrailSprite(int tag, bool diagonal, float x, float y, float width, float height) = 0;
    virtual void removeTrailSprite(int tag, bool diagonal) = 0;
    // Shows the judgement picture (0 PERFECT .. 4 MISS) with the press effect and hides the
    // others; any other value hides all five.
    virtual void showJudgePicture(int judge) = 0;
    virtual void hideJudgePictures() = 0;
    // Particles of a unit slot (found from a lane through slotOfLane).
    virtual void showTouchParticle(int slot, float emissionRate) = 0;
    virtual void showLongTapParticle(int slot) = 0;
    virtual void stopLongTapParticle(int slot) = 0;

    // ---- skills ----
    virtual void showSkillIcon(int member, bool visible) = 0;
    // 0 score up, 1 combo up, 2 life up, 3 life guard, 4 score plus.
    virtual void showSkillIndicator(int index, bool visible) = 0;
    // The member's card slides across (left: from the left edge), the skill name flashes and
    // the pieces rise; done() runs when the card has left the screen (1.7 s).
    virtual void showCutIn(int member, bool left, const std::vector<CutInPiece>& pieces,
                           std::function<void()> done) = 0;

    // ---- sequences (done() is the caption's end call) ----
    virtual void runStartCaption(bool firstStart, std::function<void()> done) = 0;
    // The lane's autoplay label: stopped and hidden (on false), or cycling through the texts.
    virtual void setAutoLabel(int lane, bool on, const std::vector<std::string>& texts) = 0;
    virtual void runFailedCaption(std::function<void()> done) = 0;
    virtual void runFullComboCaption(const std::array<float, 3>& starPeriods, std::function<void()> done) = 0;
    virtual void runClearCaption(const std::array<float, 3>& starPeriods, std::function<void()> done) = 0;
    virtual void showClearParticles() = 0;

    // ---- autoplay ----
    // Applies the autoplay state: the blocking layer, the button's picture and pulse, the lane
    // labels, DataUser::isAutoPlay and the stored "AUTOPLAY_SWITCH".
    virtual void applyAutoplay(bool on) = 0;
};
