// Render textures record what is drawn into them; particles keep the emitter's figures.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "visuals_helpers.h"

using namespace engine;

namespace {
class RenderTextureTest : public visualstest::VisualsTest {};
}  // namespace

// A visit is recorded only while a texture is current, which lasts from beginWithClear() to end().
// The visits before and after that span must leave no record, so the count of 3 also proves that
// neither leaked in.
TEST_F(RenderTextureTest, RecordsTheVisitedNodesBetweenBeginAndEnd) {
    RenderTexture* rt = RenderTexture::create(130, 130);
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->getContentSize(), Size(130, 130));
    EXPECT_EQ(rt->getSprite()->getContentSize(), Size(130, 130));
    // A zero width is refused with null instead of giving an empty texture.
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);

    Sprite* outside = Sprite::create();
    outside->visit();  // nothing records
    rt->beginWithClear(0, 0, 0, 0);
    Node* parent = Node::create();
    parent->setTag(7);
    Node* child = Node::create();
    child->setTag(8);
    parent->addChild(child);
    Node* hidden = Node::create();
    hidden->setVisible(false);
    parent->addChild(hidden);
    parent->setPosition(65, 65);
    // One visit walks the whole subtree, parent first. The hidden child is skipped, so it leaves
    // no record at all and the tag 8 child is the last entry.
    parent->visit();
    rt->end();
    child->visit();  // after end: not recorded

    const auto& drawn = rt->getDrawnRecords();
    ASSERT_EQ(drawn.size(), 3u);  // the clear, the parent, its visible child
    EXPECT_TRUE(drawn[0].isClear);
    EXPECT_EQ(drawn[1].tag, 7);
    EXPECT_EQ(drawn[1].position, Vec2(65, 65));
    EXPECT_EQ(drawn[2].tag, 8);
    EXPECT_EQ(rt->getPassCount(), 1);
    // end() must give up the current texture, or later visits anywhere would still be recorded
    // into it.
    EXPECT_EQ(RenderTexture::current(), nullptr);
}

TEST_F(RenderTextureTest, ParticleEmitterFiguresAreKept) {
    writePlist("particle/clear.plist", ValueMap{{"duration", Value(-1)},
                                                {"maxParticles", Value(40)},
                                                {"particleLifespan", Value(2.0)},
                                                {"angle", Value(90.0)},
                                                {"angleVariance", Value(30.0)},
                                                {"speed", Value(120.0)},
                                                {"speedVariance", Value(20.0)},
                                                {"tangentialAcceleration", Value(5.0)},
                                                {"tangentialAccelVariance", Value(1.5)},
                                                {"startParticleSize", Value(32.0)},
                                                {"startParticleSizeVariance", Value(8.0)}});
    auto* p = ParticleSystemQuad::create("particle/clear.plist");
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->getAngle(), 90.0f);
    EXPECT_FLOAT_EQ(p->getAngleVar(), 30.0f);
    EXPECT_FLOAT_EQ(p->getSpeed(), 120.0f);
    EXPECT_FLOAT_EQ(p->getSpeedVar(), 20.0f);
    // The two tangential keys are spelled differently, with "Acceleration" for the value and
    // "AccelVariance" for its spread.
    EXPECT_FLOAT_EQ(p->getTangentialAccel(), 5.0f);
    EXPECT_FLOAT_EQ(p->getTangentialAccelVar(), 1.5f);
    EXPECT_FLOAT_EQ(p->getStartSize(), 32.0f);
    EXPECT_FLOAT_EQ(p->getStartSizeVar(), 8.0f);
    // The plist holds no emission rate. It follows from the other figures: 40 particles over a
    // lifespan of 2 s give 20 per second.
    EXPECT_FLOAT_EQ(p->getEmissionRate(), 20.0f);
    // Stopping only ends the active state. The same emitter can be started again with
    // resetSystem(), without reading the plist anew.
    p->stopSystem();
    EXPECT_FALSE(p->isActive());
    p->resetSystem();
    EXPECT_TRUE(p->isActive());
    p->setLife(3.0f);
    EXPECT_FLOAT_EQ(p->getLife(), 3.0f);
}
