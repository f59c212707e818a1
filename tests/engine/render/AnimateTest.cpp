/*
 * Checks how an Animate action swaps a sprite's frames over time, by stepping the real main loop
 * in 1/60 s frames and asking cell() which part of the strip is showing. The strip is one flat
 * colour, so frames are told apart by texture rectangle and not by pixels. Most checkpoints sit
 * between frame boundaries; the ones that land on a boundary pin down that a frame starts, or the
 * action ends, exactly there.
 */
#include <gtest/gtest.h>

#include "GLSceneFixture.h"
#include "engine/action/Animate.h"
#include "engine/action/RepeatForever.h"
#include "engine/base/LogCapture.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

using namespace engine;
using namespace rendertest;

namespace {

/// A 4-cell strip (16 x 16 cells) and a sprite showing a fifth, unrelated rectangle at start.
class AnimateTest : public GLSceneTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first because the texture helper and scene_ used below come from
        // it.
        GLSceneTest::SetUp();
        strip_ = solidTexture(80, 16, kWhite);
        for (int i = 0; i < 4; ++i)
            frames_.pushBack(SpriteFrame::createWithTexture(strip_, Rect(static_cast<float>(16 * i), 0, 16, 16)));
        // Starts at x = 64, so cell() gives 64 / 16 = 4, a value that none of the animation's
        // frames can produce.
        sprite_ = Sprite::createWithTexture(strip_, Rect(64, 0, 16, 16));
        scene_->addChild(sprite_);
    }
    void TearDown() override
    {
        // The frames refer to the strip texture, so the list is emptied before the base fixture is
        // taken down.
        frames_.clear();
        GLSceneTest::TearDown();
    }
    /// Index of the strip cell the sprite shows, 4 for the original one.
    int cell() const { return static_cast<int>(sprite_->getTextureRect().getMinX() / 16.f); }
    void step(int frames)
    {
        for (int i = 0; i < frames; ++i) Director::getInstance()->mainLoop(1.f / 60.f);
    }

    Texture2D* strip_ = nullptr;
    Vector<SpriteFrame*> frames_;
    Sprite* sprite_ = nullptr;
};

TEST_F(AnimateTest, FramesChangeOnTheirStartTimes)
{
    // 0.1 s per frame = 6 frames at 60 fps; 4 frames = 0.4 s.
    Animation* animation = Animation::createWithSpriteFrames(frames_, 0.1f);
    Animate* animate = Animate::create(animation);
    ASSERT_NE(animate, nullptr);
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.4f);
    sprite_->runAction(animate);
    // Entry f is the cell after f + 1 steps. Step 6 reaches 0.1 s and already shows cell 1, step
    // 12 cell 2, step 18 cell 3; step 24 reaches 0.4 s and ends the action.
    const int expected[] = {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3};
    for (size_t f = 0; f < sizeof(expected) / sizeof(expected[0]); ++f) {
        step(1);
        EXPECT_EQ(cell(), expected[f]) << "after frame " << f + 1;
    }
    EXPECT_EQ(sprite_->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(cell(), 3) << "the last frame stays without restore";
}

TEST_F(AnimateTest, RestoreOriginalFrameAtTheEnd)
{
    Animation* animation = Animation::createWithSpriteFrames(frames_, 0.05f);
    animation->setRestoreOriginalFrame(true);
    sprite_->runAction(Animate::create(animation));
    step(1);
    EXPECT_EQ(cell(), 0);
    step(11); // 0.2 s total
    EXPECT_EQ(cell(), 4);
    EXPECT_EQ(sprite_->getContentSize(), Size(16, 16));
}

TEST_F(AnimateTest, RestoreAlsoWhenStoppedEarly)
{
    Animation* animation = Animation::createWithSpriteFrames(frames_, 0.1f);
    animation->setRestoreOriginalFrame(true);
    Animate* animate = Animate::create(animation);
    sprite_->runAction(animate);
    // 8 frames are 0.133 s, inside the second frame's span of 0.1 to 0.2 s, so the action is still
    // running when it is stopped.
    step(8);
    EXPECT_EQ(cell(), 1);
    sprite_->stopAction(animate);
    EXPECT_EQ(cell(), 4);
}

TEST_F(AnimateTest, LoopsRestartTheFrames)
{
    Animation* animation = Animation::createWithSpriteFrames(frames_, 0.05f, 2); // 0.2 s a loop, 0.4 s total
    Animate* animate = Animate::create(animation);
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.4f);
    sprite_->runAction(animate);
    // 11 frames are 0.183 s, which is past 0.15 s and so in the loop's last frame.
    step(11);
    EXPECT_EQ(cell(), 3);
    step(2); // 13 frames: into the second loop
    EXPECT_EQ(cell(), 0);
    // 24 frames in all make 0.4 s: both loops are done, and cell 3 stays because restoring was not
    // asked for.
    step(11);
    EXPECT_EQ(cell(), 3);
    EXPECT_EQ(sprite_->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, DelayUnitsWeighFrames)
{
    Animation* animation = Animation::create();
    animation->addSpriteFrame(frames_.at(0), 3.f);
    animation->addSpriteFrame(frames_.at(1), 1.f);
    animation->setDelayPerUnit(0.1f); // 0.3 s on cell 0, then 0.1 s on cell 1
    sprite_->runAction(Animate::create(animation));
    // 17 frames are 0.283 s, just short of the change at 0.3 s; two more give 0.317 s, just past
    // it.
    step(17);
    EXPECT_EQ(cell(), 0);
    step(2);
    EXPECT_EQ(cell(), 1);
}

TEST_F(AnimateTest, EmptyAnimationIsRefused)
{
    // The capture has to exist before the refused calls, or their message would be missed.
    LogCapture log;
    EXPECT_EQ(Animate::create(nullptr), nullptr);
    EXPECT_EQ(Animate::create(Animation::create()), nullptr);
    EXPECT_TRUE(log.contains("no frames"));
}

TEST_F(AnimateTest, FramesByNameFromTheCache)
{
    SpriteFrameCache::getInstance()->addSpriteFrame(frames_.at(2), "walk_2");
    Sprite* fromCache = Sprite::createWithSpriteFrameName("walk_2");
    ASSERT_NE(fromCache, nullptr);
    EXPECT_EQ(fromCache->getTextureRect(), Rect(32, 0, 16, 16));
    EXPECT_TRUE(fromCache->isFrameDisplayed(frames_.at(2)));
    // The cache is a shared singleton, so the entry is removed by hand; the same removal sets up
    // the failed lookup below.
    SpriteFrameCache::getInstance()->removeSpriteFrameByName("walk_2");
    LogCapture log;
    EXPECT_EQ(Sprite::createWithSpriteFrameName("walk_2"), nullptr);
    EXPECT_TRUE(log.contains("walk_2"));
}

} // namespace
