/*
 * Keeps the middleware's handles in one process-wide state and routes calls to two players, made
 * on the first initilaize and destroyed on the last finalize. Outside that span both player
 * pointers are null, so starting a cue answers INVALID_PLAYBACK and player settings are dropped.
 * Cue sheets must be loaded before lengths can be looked up by name, and the playback ids from the
 * play calls are what the single-playback stop, pause, resume and time calls take.
 */
#include "app/CRIUtil.h"

#include <vector>

#include "platform/audio/SoundMiddleware.h"

using engine::SoundMiddleware;
using engine::SoundPlayer;

namespace {

// The integers in the lists and the buffer are handles given out by the middleware, and they must
// go back to it: the pools and the buffer in finalize, the cue sheets there or in unloadAudio.
struct CriState {
    int referenceCount = 0;
    int streamingBuffer = 0;
    std::vector<int> voicePools;
    SoundPlayer* playerA = nullptr;
    SoundPlayer* playerB = nullptr;
    std::vector<int> cueSheets;
};

CriState& state() {
    static CriState s;
    return s;
}

void onMiddlewareError(const std::string& message) {
    // The message text is produced and dropped; errors are not reported further.
    (void)message;
}

engine::VoicePoolConfig standardPool(int maxRate, int rendererType) {
    engine::VoicePoolConfig c;
    c.kind = engine::VoicePoolKind::Standard;
    c.identifier = 0;
    c.numVoices = 8;
    c.numChannels = 2;
    c.maxSamplingRate = maxRate;
    c.streaming = false;
    c.rendererType = rendererType;
    c.decodeLatency = 0;
    return c;
}

}  // namespace

CRIUtil* CRIUtil::getInstance() {
    static CRIUtil* instance = new CRIUtil();
    return instance;
}

int CRIUtil::referenceCount() const { return state().referenceCount; }

void CRIUtil::initilaize() {
    CriState& s = state();
    // The old value decides: the first call sees 0 and starts the middleware, a second sees 1 and
    // only raises the count.
    int before = s.referenceCount++;
    if (before != 0) return;

    SoundMiddleware::setErrorCallback(onMiddlewareError);
    SoundMiddleware::initialize();
    SoundMiddleware::enablePackagedAssetAccess();
    s.streamingBuffer = SoundMiddleware::createStreamingBuffer();

    s.voicePools.clear();
    s.voicePools.push_back(SoundMiddleware::allocateVoicePool(standardPool(96000, 2)));
    engine::VoicePoolConfig hcaMx;
    hcaMx.kind = engine::VoicePoolKind::HcaMx;
    hcaMx.identifier = 0;
    hcaMx.numVoices = 8;
    hcaMx.numChannels = 2;
    hcaMx.maxSamplingRate = 48000;
    hcaMx.streaming = false;
    s.voicePools.push_back(SoundMiddleware::allocateVoicePool(hcaMx));
    s.voicePools.push_back(SoundMiddleware::allocateVoicePool(standardPool(44100, 1)));

    engine::SoundPlayerConfig songConfig;
    songConfig.voiceAllocationMethod = 0;
    songConfig.maxPathStrings = 1;
    songConfig.maxPath = 256;
    songConfig.updatesTime = true;
    songConfig.syncTimerToOutput = true;
    // Player A is explicitly asked for a timer synchronised to the output, since its playback time
    // drives the live; player B takes the default configuration.
    s.playerA = SoundMiddleware::createPlayer(songConfig);
    s.playerB = SoundMiddleware::createPlayer();

    SoundMiddleware::initLatencyEstimator();
    SoundMiddleware::attachLevelMeter();
}

void CRIUtil::finalize() {
    CriState& s = state();
    // A finalize without a matching initilaize leaves the count at 0, so that the next
    // initilaize starts the middleware exactly once.
    if (s.referenceCount <= 0) return;
    // With two users the first finalize sees 2 and returns; the next sees 1 and tears everything
    // down.
    int before = s.referenceCount--;
    if (before != 1) return;

    SoundMiddleware::detachLevelMeter();
    // Both players are stopped before the voice pools and cue sheets they play from are released,
    // and the middleware itself is finalized last, after the handles have gone back.
    if (s.playerA) s.playerA->stop();
    if (s.playerB) s.playerB->stop();
    for (int pool : s.voicePools) SoundMiddleware::freeVoicePool(pool);
    s.voicePools.clear();
    for (int sheet : s.cueSheets) SoundMiddleware::releaseCueSheet(sheet);
    s.cueSheets.clear();
    SoundMiddleware::unregisterProject();
    SoundMiddleware::destroyStreamingBuffer(s.streamingBuffer);
    s.streamingBuffer = 0;
    SoundMiddleware::finishLatencyEstimator();
    if (s.playerA) SoundMiddleware::destroyPlayer(s.playerA);
    if (s.playerB) SoundMiddleware::destroyPlayer(s.playerB);
    s.playerA = nullptr;
    s.playerB = nullptr;
    SoundMiddleware::finalize();
}

void CRIUtil::loadAudio(const std::string& acfPath, const std::string& acbPath) {
    SoundMiddleware::registerProject(acfPath);
    int sheet = SoundMiddleware::loadCueSheet(acbPath);
    // A result of 0 or less is not kept, so the list holds only positive handles to release later;
    // the caller is not told that nothing was added.
    if (sheet > 0) state().cueSheets.push_back(sheet);
}

void CRIUtil::unloadAudio() {
    CriState& s = state();
    for (int sheet : s.cueSheets) SoundMiddleware::releaseCueSheet(sheet);
    s.cueSheets.clear();
}

int CRIUtil::playAudio(int cueId, int priority) {
    SoundPlayer* p = state().playerA;
    if (!p) return SoundPlayer::INVALID_PLAYBACK;
    // Priority and cue are set first because start takes no arguments and plays what the player
    // holds.
    p->setVoicePriority(priority);
    p->setCueId(0, cueId);
    return p->start();
}

int CRIUtil::playAudio(int cueId) { return playAudio(cueId, 0); }

int CRIUtil::playAudioByName(const std::string& name, int priority) {
    SoundPlayer* p = state().playerA;
    if (!p) return SoundPlayer::INVALID_PLAYBACK;
    p->setVoicePriority(priority);
    p->setCueName(0, name);
    return p->start();
}

// Effects go through player B, so stopAll, setVolume and getAudioState, which look only at player
// A, leave them alone.
int CRIUtil::playAudioByNameSe(const std::string& name, int priority) {
    SoundPlayer* p = state().playerB;
    if (!p) return SoundPlayer::INVALID_PLAYBACK;
    p->setVoicePriority(priority);
    p->setCueName(0, name);
    return p->start();
}

void CRIUtil::stopAudio(int playbackId) { SoundMiddleware::stopPlayback(playbackId); }

void CRIUtil::pauseAudioByCueId(int playbackId) { SoundMiddleware::pausePlayback(playbackId, true); }

void CRIUtil::resumeAudioByCueId(int playbackId) {
    if (SoundMiddleware::isPlaybackPaused(playbackId)) SoundMiddleware::pausePlayback(playbackId, false);
}

int64_t CRIUtil::getAudioTime(int playbackId) { return SoundMiddleware::playbackTime(playbackId); }

void CRIUtil::setAudioTime(int ms) {
    if (SoundPlayer* p = state().playerA) p->setStartTime(ms);
}

int CRIUtil::getAudioLength(const std::string& name) {
    // Sheets are searched in load order, so if two hold a cue of the same name, the one loaded
    // first gives the length.
    for (int sheet : state().cueSheets) {
        if (auto cue = SoundMiddleware::findCue(sheet, name)) return static_cast<int>(cue->lengthMs);
    }
    return -999999;
}

int CRIUtil::getAudioState() {
    SoundPlayer* p = state().playerA;
    if (!p) return -1;
    int status = static_cast<int>(p->status());
    // A status outside 0 to 3 is folded into -1, the same answer as for a missing player.
    return (status >= 0 && status <= 3) ? status : -1;
}

void CRIUtil::pauseAudio() {
    if (SoundPlayer* p = state().playerA) p->pause(true);
    SoundMiddleware::stopSoundOutput();
}

void CRIUtil::resumeAudio() {
    SoundMiddleware::startSoundOutput();
    if (SoundPlayer* p = state().playerA) p->pause(false);
}

void CRIUtil::stopAll() {
    if (SoundPlayer* p = state().playerA) p->stop();
}

void CRIUtil::setVolume(float volume) {
    // Without a player the volume is not remembered, so it has to be set after initilaize.
    if (SoundPlayer* p = state().playerA) p->setVolume(volume);
}

void CRIUtil::setVolumeByCategory(const std::string& name, float volume) {
    SoundMiddleware::setCategoryVolume(name, volume);
}

int CRIUtil::latencyState() {
    switch (SoundMiddleware::latencyEstimate().status) {
        case engine::LatencyEstimatorStatus::Stop: return -2;
        case engine::LatencyEstimatorStatus::Processing: return -3;
        case engine::LatencyEstimatorStatus::Done: return 0;
        case engine::LatencyEstimatorStatus::Error: return -4;
    }
    return -1;
}

float CRIUtil::getLatencyEstimateMsec() { return SoundMiddleware::latencyEstimate().estimatedMs; }

int CRIUtil::getAudioLevel() {
    float sum = 0.0f;
    for (float level : SoundMiddleware::levels()) sum += level;
    // Truncated after adding: levels of 0.6 and 0.7 give 1, while truncating each first would give
    // 0.
    return static_cast<int>(sum);
}

int CRIUtil::getPerformanseInfo() { return 0; }

void CRIUtil::setCriManaLock(bool) {}
void CRIUtil::applicationWillResignActive() {}
void CRIUtil::applicationDidBecomeActive() {}

void CRIUtil::resetForTesting() {
    CriState& s = state();
    // This clears the reference count too, so the next initilaize starts the middleware afresh.
    s = CriState();
    SoundMiddleware::resetForTests();
}
