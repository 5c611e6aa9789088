// Particle systems from ".plist" emitter files. Nothing is emitted or drawn: the system counts
// its time on the frame clock.
//
// Timing: the emitter is active for "duration" seconds (-1: for ever) from the first frame it runs;
// it stops on the first update whose accumulated time exceeds the duration. Its last particles
// then live on for "particleLifespan" + "particleLifespanVariance" seconds; after that the system
// is finished and, with auto-remove on, removes itself from its parent on that update.
// The emission rate is "maxParticles" / "particleLifespan" (maxParticles when the life is 0),
// as the engine reads it; setEmissionRate overrides it. getParticleCount estimates the particles
// alive: while active min(max, rate x min(elapsed, life + variance)), after the stop the same figure until
// the last particles have died, then 0.
//
// A file that cannot be read (missing, or no dictionary) answers null, unless
// Config::setPlaceholderPictures(true) is on: then an empty system that finishes on its first
// update.
#pragma once

#include <string>

#include "platform/Node.h"
#include "platform/Value.h"

namespace engine {

class ParticleSystem : public Node {
public:
    static constexpr float DURATION_INFINITY = -1.0f;
    enum class PositionType { FREE, RELATIVE, GROUPED };
    enum class Mode { GRAVITY, RADIUS };

    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* createWithTotalParticles(int numberOfParticles);

    bool init() override;
    virtual bool initWithFile(const std::string& plistFile);
    virtual bool initWithDictionary(const ValueMap& dictionary);
    virtual bool initWithTotalParticles(int numberOfParticles);

    void update(float dt) override;

    void stopSystem();
    void resetSystem();
    bool isActive() const { return active_; }
    bool isFull() const { return getParticleCount() >= totalParticles_; }
    // Stopped and without living particles.
    bool isFinished() const;

    void setAutoRemoveOnFinish(bool autoRemove) { autoRemoveOnFinish_ = autoRemove; }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }

    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }
    float getLife() const { return life_; }
    void setLife(float life) { life_ = life; }
    float getLifeVar() const { return lifeVar_; }
    void setLifeVar(float v) { lifeVar_ = v; }
    int getTotalParticles() const { return totalParticles_; }
    void setTotalParticles(int n) { totalParticles_ = n > 0 ? n : 0; }
    float getEmissionRate() const { return emissionRate_; }
    void setEmissionRate(float rate) { emissionRate_ = rate; }
    int getParticleCount() const;
    // Seconds counted since the system (re)started.
    float getElapsed() const { return elapsed_; }

    void setPositionType(PositionType t) { positionType_ = t; }
    PositionType getPositionType() const { return positionType_; }
    void setEmitterMode(Mode m) { mode_ = m; }
    Mode getEmitterMode() const { return mode_; }
    void setSourcePosition(const Vec2& p) { sourcePosition_ = p; }
    const Vec2& getSourcePosition() const { return sourcePosition_; }
    void setPosVar(const Vec2& v) { posVar_ = v; }
    const Vec2& getPosVar() const { return posVar_; }
    // Emission figures as the emitter file gives them ("angle", "angleVariance", "speed",
    // "speedVariance", "tangentialAcceleration", "tangentialAccelVariance", "startParticleSize",
    // "startParticleSizeVariance"); kept and recorded only.
    float getAngle() const { return angle_; }
    void setAngle(float v) { angle_ = v; }
    float getAngleVar() const { return angleVar_; }
    void setAngleVar(float v) { angleVar_ = v; }
    float getSpeed() const { return speed_; }
    void setSpeed(float v) { speed_ = v; }
    float getSpeedVar() const { return speedVar_; }
    void setSpeedVar(float v) { speedVar_ = v; }
    float getTangentialAccel() const { return tangentialAccel_; }
    void setTangentialAccel(float v) { tangentialAccel_ = v; }
    float getTangentialAccelVar() const { return tangentialAccelVar_; }
    void setTangentialAccelVar(float v) { tangentialAccelVar_ = v; }
    float getStartSize() const { return startSize_; }
    void setStartSize(float v) { startSize_ = v; }
    float getStartSizeVar() const { return startSizeVar_; }
    void setStartSizeVar(float v) { startSizeVar_ = v; }

    const std::string& getFileName() const { return fileName_; }
    // The emitter file's dictionary as read.
    const ValueMap& getDictionary() const { return dictionary_; }
    std::string getDumpText() const override;

    ParticleSystem() = default;

protected:
    std::string fileName_;
    ValueMap dictionary_;
    float duration_ = DURATION_INFINITY;
    float life_ = 0.0f;
    float lifeVar_ = 0.0f;
    int totalParticles_ = 0;
    float emissionRate_ = 0.0f;
    bool active_ = true;
    bool autoRemoveOnFinish_ = false;
    float elapsed_ = 0.0f;
    float sinceStop_ = 0.0f;
    int countAtStop_ = 0;
    PositionType positionType_ = PositionType::FREE;
    Mode mode_ = Mode::GRAVITY;
    Vec2 sourcePosition_;
    Vec2 posVar_;
    float angle_ = 0.0f;
    float angleVar_ = 0.0f;
    float speed_ = 0.0f;
    float speedVar_ = 0.0f;
    float tangentialAccel_ = 0.0f;
    float tangentialAccelVar_ = 0.0f;
    float startSize_ = 0.0f;
    float startSizeVar_ = 0.0f;
};

class ParticleSystemQuad : public ParticleSystem {
public:
    static ParticleSystemQuad* create();
    static ParticleSystemQuad* create(const std::string& plistFile);
    static ParticleSystemQuad* create(const ValueMap& dictionary);
    static ParticleSystemQuad* createWithTotalParticles(int numberOfParticles);

    ParticleSystemQuad() = default;
};

}  // namespace engine
