// Particle systems count time and remove themselves when finished.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "visuals_helpers.h"

using namespace engine;

namespace {

class ParticleTest : public visualstest::VisualsTest {
protected:
    void SetUp() override {
        VisualsTest::SetUp();
        writePlist("particle/p_touch.plist", ValueMap{{"duration", Value(0.5)},
                                                      {"particleLifespan", Value(0.2)},
                                                      {"particleLifespanVariance", Value(0.1)},
                                                      {"maxParticles", Value(50)},
                                                      {"textureFileName", Value("p_touch.png")}});
    }
};

}  // namespace

TEST_F(ParticleTest, StopsAfterItsDurationAndRemovesItselfWhenTheLastParticlesDie) {
    auto* p = ParticleSystemQuad::create("particle/p_touch.plist");
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->getDuration(), 0.5f);
    // The plist gives no rate; it is derived as maxParticles / lifespan, 50 / 0.2 = 250.
    EXPECT_FLOAT_EQ(p->getEmissionRate(), 250.0f);
    p->setAutoRemoveOnFinish(true);
    p->setEmissionRate(20);
    p->setScale(0.3f);
    scene()->addChild(p, 999999999, 0);

    // A step is a sixtieth of a second, so 29 steps end just short of the duration of 0.5 s.
    step(29);  // 0.48 s
    EXPECT_TRUE(p->isActive());
    EXPECT_EQ(p->getParent(), scene());
    step(3);  // 0.53 s: stopped, its last particles still alive
    EXPECT_FALSE(p->isActive());
    EXPECT_EQ(p->getParent(), scene());
    // Auto-removal drops the scene's reference, so this one keeps the system alive for the checks
    // after it has gone.
    RefPtr<ParticleSystem> keep(p);
    // A particle may live 0.2 + 0.1 = 0.3 s, so the system must wait that long after the stop:
    // still attached at 0.23 s, gone at 0.33 s.
    step(12);  // about 0.23 s after the stop
    EXPECT_EQ(p->getParent(), scene());
    step(6);  // about 0.33 s after the stop: gone
    EXPECT_EQ(p->getParent(), nullptr);
    EXPECT_TRUE(p->isFinished());
    EXPECT_EQ(p->getParticleCount(), 0);
}

TEST_F(ParticleTest, EndlessSystemsAndMissingFiles) {
    // A duration of -1 never runs out. The rate works out at 10 / 1.0 a second, and after 5 s the
    // count stands at the maximum of 10.
    auto* forever = ParticleSystemQuad::create(ValueMap{{"duration", Value(-1)}, {"particleLifespan", Value(1.0)},
                                                        {"maxParticles", Value(10)}});
    ASSERT_NE(forever, nullptr);
    forever->setAutoRemoveOnFinish(true);
    scene()->addChild(forever);
    stepSeconds(5);
    EXPECT_TRUE(forever->isActive());
    EXPECT_EQ(forever->getParticleCount(), 10);
    forever->stopSystem();
    // Stopping ends the emission but not the living particles; with no variance the last one dies
    // within 1.0 s, and then auto-removal applies.
    stepSeconds(1.1);
    EXPECT_EQ(scene()->getChildrenCount(), 0);

    EXPECT_EQ(ParticleSystemQuad::create("particle/none.plist"), nullptr);
    Config::setPlaceholderPictures(true);
    // With placeholders a missing file gives a system that finishes almost at once, so
    // auto-removal still works and nothing stays in the scene.
    auto* empty = ParticleSystemQuad::create("particle/none.plist");
    ASSERT_NE(empty, nullptr);
    empty->setAutoRemoveOnFinish(true);
    scene()->addChild(empty);
    step(2);
    EXPECT_EQ(scene()->getChildrenCount(), 0);
}
