/*
 * Renders particle systems and an image menu item in a headless scene and judges them by the
 * pixels read back. The fixture builds one-particle systems whose size and colour are known, so
 * positions, blending and lit area can be worked out by hand. Particles need two frames before a
 * check, one to emit and one to draw, while the menu item is checked one frame after each touch.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "HeadlessSceneTest.h"
#include "engine/base/LogCapture.h"
#include "engine/base/Random.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"

namespace engine {
namespace {

using r2test::HEIGHT;
using r2test::WIDTH;

class DrawnNodesTest : public r2test::HeadlessSceneTest {
protected:
    int litCount() const
    {
        int count = 0;
        for (int y = 0; y < HEIGHT; ++y) {
            for (int x = 0; x < WIDTH; ++x) {
                // The brightest channel decides, so a pure blue pixel counts like a pure red one,
                // and faint edge pixels below 64 are left out.
                const Color4B c = pixel(x, y);
                if (std::max({c.r, c.g, c.b}) >= 64) ++count;
            }
        }
        return count;
    }

    // One still particle of `size` and `colour` at the system's origin, living for 10 s.
    static ParticleSystemQuad* stillParticle(float size, const Color4F& colour)
    {
        ParticleSystemQuad* system = ParticleSystemQuad::createWithTotalParticles(1);
        // The rate asks for about 16 particles in one 60 Hz frame, but the capacity of 1 holds it
        // to a single one, present after the first frame.
        system->setEmissionRate(1000.f);
        system->setLife(10.f);
        system->setStartSize(size);
        system->setStartColor(colour);
        system->setEndColor(colour);
        return system;
    }
};

TEST_F(DrawnNodesTest, ParticleQuadsSitAtTheirParticlesWithSizeColourAndSpin)
{
    Random::seed(1);
    ParticleSystemQuad* square = stillParticle(20.f, Color4F(1.f, 0.f, 0.f, 1.f));
    square->setPosition(300.f, 300.f);
    ParticleSystemQuad* diamond = stillParticle(20.f, Color4F(0.f, 0.f, 1.f, 1.f));
    diamond->setStartSpin(45.f);
    diamond->setEndSpin(45.f);
    diamond->setPosition(800.f, 300.f);
    _scene->addChild(square);
    _scene->addChild(diamond);
    frame(); // emits
    frame(); // draws what was emitted

    EXPECT_EQ(pixel(300, 300), Color4B(255, 0, 0, 255));
    // A 20 px quad centred on 300 spans 290 to 310, so 291 is just inside and 285 and 315 are
    // outside.
    EXPECT_EQ(pixel(291, 291), Color4B(255, 0, 0, 255));
    EXPECT_EQ(pixel(285, 300).r, 0);
    EXPECT_EQ(pixel(300, 315).r, 0);
    // Turned 45 degrees: the corners reach 14 px out along the axes, the old corners are empty.
    EXPECT_EQ(pixel(800, 312).b, 255);
    EXPECT_EQ(pixel(812, 300).b, 255);
    // In the diamond |dx| + |dy| stays within about 14.1; here it is 8 + 8 = 16.
    EXPECT_EQ(pixel(808, 308).b, 0);
    // Two 20 x 20 quads and nothing else.
    EXPECT_NEAR(litCount(), 400 + 400, 40);
}

TEST_F(DrawnNodesTest, AdditiveParticlesAddUpWhereOrdinaryOnesCover)
{
    struct Case {
        bool additive;
        int expectedRed;
    };
    // Two layers of red 0.5 add up to 1.0, or 255; with ordinary blending the opaque upper one
    // replaces the lower, leaving 128.
    for (const Case c : {Case{true, 255}, Case{false, 128}}) {
        SCOPED_TRACE(c.additive);
        Random::seed(2);
        for (int i = 0; i < 2; ++i) {
            ParticleSystemQuad* system = stillParticle(30.f, Color4F(0.5f, 0.f, 0.f, 1.f));
            system->setBlendAdditive(c.additive);
            system->setPosition(600.f, 360.f);
            _scene->addChild(system, 0, 50 + i);
        }
        frame();
        frame();
        EXPECT_NEAR(pixel(600, 360).r, c.expectedRed, 2);
        _scene->removeAllChildren();
    }
}

TEST_F(DrawnNodesTest, ImageItemShowsItsPressedPictureWhileHeld)
{
    int activations = 0;
    MenuItemImage* item = MenuItemImage::create("normal.png", "pressed.png", [&activations](Ref*) { ++activations; });
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize(), Size(40.f, 30.f));
    item->setPosition(200.f, 100.f);
    Menu* menu = Menu::create(item, nullptr);
    ASSERT_NE(menu, nullptr);
    _scene->addChild(menu);

    frame();
    EXPECT_EQ(pixel(200, 100), Color4B(255, 0, 0, 255));
    EXPECT_EQ(pixel(225, 100), Color4B(0, 0, 0, 255));
    // The touch lies 10 px right of and above the centre, within the item's half extents of 20 and
    // 15.
    touch(true, {210.f, 110.f});
    frame();
    EXPECT_EQ(pixel(200, 100), Color4B(0, 255, 0, 255));
    touch(false, {210.f, 110.f});
    frame();
    EXPECT_EQ(pixel(200, 100), Color4B(255, 0, 0, 255));
    EXPECT_EQ(activations, 1);

    LogCapture log;
    EXPECT_EQ(MenuItemImage::create("normal.png", "no such picture.png", MenuItem::Callback()), nullptr);
    EXPECT_TRUE(log.contains("no such picture.png"));
}

} // namespace
} // namespace engine
