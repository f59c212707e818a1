#pragma once

// The soldier and its bullets on the real physics world: the game's own physics scene (gravity (0, -1000))
// run by the director at a fixed 1/60 s with a headless GL context for the textures, a world layer in it, the generated assets, a
// store of the test's own and a seeded random source.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FileSandbox.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Node.h"

class AppManager;
class BulletModel;

namespace engine {
class EventListenerPhysicsContact;
class GLView;
class GLViewEGL;
class PhysicsContact;
class PhysicsWorld;
} // namespace engine

class SoldierTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    /// Frames of 1/60 s through the director (actions, then the physics step, then drawing).
    void step(int frames = 1);
    /// A static land-like block (category `category`, colliding with and testing everything) centred at
    /// `centre`, in the world layer.
    engine::Node* addBlock(const engine::Vec2& centre, const engine::Size& size, int category = 2);
    /// The bullets among the world layer's children, in order of arrival.
    std::vector<BulletModel*> bullets() const;
    /// Changes the view's frame (the design space stays 1200 x 720), so the aspect correction applies.
    void setFrameSize(float width, float height);
    /// Registers a contact-begin callback on the world layer.
    void onContactBegin(std::function<bool(engine::PhysicsContact&)> callback);

    AppManager* app_ = nullptr;
    engine::PhysicsWorld* world_ = nullptr;
    engine::Node* layer_ = nullptr;
    engine::GLView* input_ = nullptr;

private:
    static engine::GLViewEGL* view_;
    testenv::FileSandbox files_;
};
