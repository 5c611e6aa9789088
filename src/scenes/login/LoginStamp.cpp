/*
 * Builds the action list of a stamp's landing without running it, so a caller can set steps of its
 * own before and after it in one sequence.
 */
#include "scenes/login/LoginStamp.h"

#include "platform/Action.h"
#include "platform/Particle.h"
#include "platform/Sprite.h"

using namespace engine;

namespace loginstamp {

std::vector<FiniteTimeAction*> landingSteps(Node* host, Sprite* stamp, int z,
                                            const std::function<float(float)>& duration) {
    // Read while the list is built, before any blink, so the last tint ends on the colour the
    // stamp had at the call.
    const Color3B own = stamp->getColor();
    return {
        Show::create(),
        Spawn::create(FadeIn::create(duration(0.1f)), EaseIn::create(ScaleTo::create(duration(0.3f), 1.0f), 3.0f)),
        CallFunc::create([host, stamp, z] {
            if (ParticleSystemQuad* particle = ParticleSystemQuad::create("particle/game_score.plist")) {
                particle->setAutoRemoveOnFinish(true);
                particle->setPosition(stamp->getPosition());
                host->addChild(particle, z);
            }
        }),
        Repeat::create(
            Sequence::create(TintTo::create(duration(0.1f), 0, 0, 0), TintTo::create(duration(0.1f), own)), 3),
    };
}

}  // namespace loginstamp
