/*
 * Runs a scene that has a physics world through the director's main loop and follows the height of
 * one falling body. It shows that the world steps once the schedules of a frame are done, and that
 * it stands still while the director is paused.
 */
#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

class PhysicsSceneTest : public ::testing::Test {
protected:
    void SetUp() override { Director::getInstance()->resetForTests(); }
    void TearDown() override { Director::getInstance()->resetForTests(); }
};

TEST_F(PhysicsSceneTest, WorldStepsAfterSchedulesEachFrameAndNotWhilePaused)
{
    Director* director = Director::getInstance();
    Scene* scene = Scene::createWithPhysics();
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->getPhysicsWorld(), nullptr);
    director->runWithScene(scene);
    Node* ball = Node::create();
    ball->setContentSize(Size(20, 20));
    ball->setPhysicsBody(PhysicsBody::createBox(Size(20, 20)));
    ball->setPosition(600, 600);
    scene->addChild(ball);
    EXPECT_EQ(ball->getAnchorPoint(), Vec2::anchorMiddle()) << "a body puts the anchor in the middle";

    for (int i = 0; i < 5; ++i) director->mainLoop(1.f / 60.f);
    EXPECT_LT(ball->getPositionY(), 600.f) << "the world steps every frame";

    // A schedule puts the ball back each frame; the step that follows it in the same frame moves it on.
    ball->schedule([&](float) { ball->setPositionY(300.f); }, 0.f, "reset");
    // If the world stepped before the schedules, each frame would end with the ball at exactly
    // 300.
    for (int i = 0; i < 3; ++i) {
        director->mainLoop(1.f / 60.f);
        EXPECT_LT(ball->getPositionY(), 300.f) << "physics runs after the schedules of a frame";
    }
    // Left in place, this schedule would lift the ball back to 300 after resuming and spoil the
    // comparison with the height taken next.
    ball->unschedule("reset");

    const float before = ball->getPositionY();
    director->pause();
    for (int i = 0; i < 5; ++i) director->mainLoop(1.f / 60.f);
    EXPECT_FLOAT_EQ(ball->getPositionY(), before) << "a paused director does not step the world";
    director->resume();
    director->mainLoop(1.f / 60.f);
    EXPECT_LT(ball->getPositionY(), before);
}

} // namespace
