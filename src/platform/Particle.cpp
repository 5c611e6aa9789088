/*
 * Sets up an emitter from a dictionary or a bare particle count, then advances two clocks:
 * elapsed_ while it is active and sinceStop_ after it stops. The static creators go through
 * createInitialized, so a failed initialiser destroys the object and gives null. initWithFile
 * loads the dictionary and hands it to initWithDictionary, which runs initWithTotalParticles
 * before filling in the figures. The particle count and the finished state are worked out from the
 * clocks on request, apart from the count frozen at the stop.
 */
#include "platform/Particle.h"

#include <algorithm>
#include <sstream>

#include "platform/Config.h"
#include "platform/FileUtils.h"
#include "platform/Log.h"

namespace engine {

namespace {

// A missing key gives the fallback, so an emitter dictionary may leave out settings. Whole-number
// settings pass through float as well and are cut back to int by the callers.
float number(const ValueMap& d, const char* key, float fallback = 0.0f) {
    auto it = d.find(key);
    return it == d.end() ? fallback : it->second.asFloat();
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    return createInitialized<ParticleSystem>([&](ParticleSystem* p) { return p->initWithFile(plistFile); });
}

ParticleSystem* ParticleSystem::createWithTotalParticles(int n) {
    return createInitialized<ParticleSystem>([&](ParticleSystem* p) { return p->initWithTotalParticles(n); });
}

bool ParticleSystem::init() { return initWithTotalParticles(150); }

// Leaves the emission rate and the lifetimes as they are. A system made from a count alone
// therefore has a rate of 0, and getParticleCount gives 0 until setEmissionRate is called.
bool ParticleSystem::initWithTotalParticles(int numberOfParticles) {
    if (!Node::init()) return false;
    totalParticles_ = std::max(0, numberOfParticles);
    active_ = true;
    elapsed_ = 0.0f;
    sinceStop_ = 0.0f;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // The clocks move only in update(), so without this the system would neither stop nor finish
    // by itself.
    scheduleUpdate();
    return true;
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    FileUtils* fu = FileUtils::getInstance();
    // An empty name skips the lookup. An empty name, an unresolved path and an unreadable file all
    // end up as the same empty dictionary below.
    std::string full = plistFile.empty() ? std::string() : fu->fullPathForFilename(plistFile);
    ValueMap dict = full.empty() ? ValueMap() : fu->getValueMapFromFile(full);
    // Stored before the dictionary is checked, so that a placeholder system still shows its file
    // name in the dump.
    fileName_ = plistFile;
    if (dict.empty()) {
        if (!Config::isPlaceholderPictures()) {
            engine::log("particle file \"%s\": not found or unreadable", plistFile.c_str());
            return false;
        }
        // A duration of 0 ends the placeholder at once: an update of 0.016 s gives 0.016 > 0 and
        // stops it, and as life and variance are still 0 it counts as finished in that same
        // update.
        if (!initWithTotalParticles(0)) return false;
        duration_ = 0.0f;
        return true;
    }
    return initWithDictionary(dict);
}

bool ParticleSystem::initWithDictionary(const ValueMap& dictionary) {
    int maxParticles = int(number(dictionary, "maxParticles"));
    // Has to run first: it sets totalParticles_, from which the emission rate is computed below.
    if (!initWithTotalParticles(maxParticles)) return false;
    dictionary_ = dictionary;
    duration_ = number(dictionary, "duration", DURATION_INFINITY);
    // Negative lifetimes become 0, which keeps the division for the rate and the test in
    // isFinished() meaningful.
    life_ = std::max(0.0f, number(dictionary, "particleLifespan"));
    lifeVar_ = std::max(0.0f, number(dictionary, "particleLifespanVariance"));
    // 200 particles with a life of 4 s give 50 a second; with a life of 0 the rate is 200, which
    // avoids dividing by zero.
    emissionRate_ = life_ > 0.0f ? float(totalParticles_) / life_ : float(totalParticles_);
    mode_ = int(number(dictionary, "emitterType")) == 1 ? Mode::RADIUS : Mode::GRAVITY;
    sourcePosition_ = Vec2(number(dictionary, "sourcePositionx"), number(dictionary, "sourcePositiony"));
    posVar_ = Vec2(number(dictionary, "sourcePositionVariancex"), number(dictionary, "sourcePositionVariancey"));
    int pt = int(number(dictionary, "positionType"));
    // Values other than 1 and 2, and a missing key, fall back to FREE.
    positionType_ = pt == 1 ? PositionType::RELATIVE : pt == 2 ? PositionType::GROUPED : PositionType::FREE;
    angle_ = number(dictionary, "angle");
    angleVar_ = number(dictionary, "angleVariance");
    speed_ = number(dictionary, "speed");
    speedVar_ = number(dictionary, "speedVariance");
    tangentialAccel_ = number(dictionary, "tangentialAcceleration");
    tangentialAccelVar_ = number(dictionary, "tangentialAccelVariance");
    startSize_ = number(dictionary, "startParticleSize");
    startSizeVar_ = number(dictionary, "startParticleSizeVariance");
    return true;
}

int ParticleSystem::getParticleCount() const {
    if (!active_) return isFinished() ? 0 : countAtStop_;
    // With a rate of 50, a life of 4 and a variance of 1, 2 s give 100 particles; from 5 s on the
    // product stays at 250 and is cut to the total, say 200.
    float alive = emissionRate_ * std::min(elapsed_, life_ + lifeVar_);
    return std::min(totalParticles_, int(alive));
}

bool ParticleSystem::isFinished() const { return !active_ && sinceStop_ >= life_ + lifeVar_; }

void ParticleSystem::stopSystem() {
    // A repeated stop is ignored, so it cannot restart the countdown of the last particles.
    if (!active_) return;
    // Must be taken while active_ is still true; afterwards getParticleCount() would answer from
    // countAtStop_ itself.
    countAtStop_ = getParticleCount();
    active_ = false;
    sinceStop_ = 0.0f;
}

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0.0f;
    sinceStop_ = 0.0f;
    countAtStop_ = 0;
}

void ParticleSystem::update(float dt) {
    if (active_) {
        elapsed_ += dt;
        // The comparison is strict: with a duration of 1 and frames of 0.5 s, the third update
        // stops the system, not the second. Only exactly -1 means endless; another negative
        // duration stops on the first update.
        if (duration_ != DURATION_INFINITY && elapsed_ > duration_) {
            stopSystem();
            // The particles emitted last live on from this moment.
            sinceStop_ = 0.0f;
        }
    } else {
        sinceStop_ += dt;
    }
    if (isFinished() && autoRemoveOnFinish_ && getParent()) {
        unscheduleUpdate();
        // Comes last because the parent may hold the last reference; no member is touched after
        // it.
        removeFromParent();
    }
}

std::string ParticleSystem::getDumpText() const {
    std::ostringstream out;
    if (!fileName_.empty()) out << "\"" << fileName_ << "\" ";
    out << (active_ ? "active" : isFinished() ? "finished" : "stopped");
    return out.str();
}

ParticleSystemQuad* ParticleSystemQuad::create() {
    return createInitialized<ParticleSystemQuad>([](ParticleSystemQuad* p) { return p->init(); });
}

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plistFile) {
    return createInitialized<ParticleSystemQuad>([&](ParticleSystemQuad* p) { return p->initWithFile(plistFile); });
}

ParticleSystemQuad* ParticleSystemQuad::create(const ValueMap& dictionary) {
    return createInitialized<ParticleSystemQuad>([&](ParticleSystemQuad* p) {
        return p->initWithDictionary(dictionary);
    });
}

ParticleSystemQuad* ParticleSystemQuad::createWithTotalParticles(int n) {
    return createInitialized<ParticleSystemQuad>([&](ParticleSystemQuad* p) { return p->initWithTotalParticles(n); });
}

}  // namespace engine
