#pragma once

// The game's own physics scene (AppManager, gravity -1000) on the headless GL view, stepped by the real
// director at 1/60 s, with a plain world layer, recorded sounds, a seeded random source and a contact
// listener that tests may script.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FileSandbox.h"
#include "engine/base/Rect.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/physics/PhysicsContact.h"

namespace engine {
class EventListenerPhysicsContact;
class GLViewEGL;
class Node;
class PhysicsBody;
class PhysicsContactPreSolve;
class PhysicsWorld;
} // namespace engine

class AppManager;

namespace world_test {

constexpr float kDt = 1.f / 60.f;

/// Masks of a body as the Parts give them.
struct Masks {
    int category;
    int contactTest;
    int collision;
};

/// The soldier's masks: category 1, tests and collides with everything.
constexpr Masks kSoldier{1, -1, -1};

class WorldTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    void frames(int n = 1);
    /// Gives the director the test view again (after a reset) at the design size 1200 x 720.
    static void attachView();
    /// A dynamic box with the given masks, rotation off, material 0/0/0, density 100: a stand-in body for
    /// a soldier or a bullet in tests of the other models.
    engine::Node* addBody(const Masks& masks, const engine::Vec2& position, const engine::Size& size,
                          bool gravity = true);
    /// Sounds played since the last clear, as their file names.
    std::vector<std::string> sounds() const;
    /// Count of `sound` (a file name such as "sound/eatItem.mp3") played since the last clear.
    int soundCount(const std::string& sound) const;
    /// Bounding box of a box or edge shape as simulated, in scene coordinates (empty outside a world).
    static engine::Rect worldBounds(const engine::PhysicsBody* body);
    /// Begin events seen for the pair (a, b), either order.
    int begins(const engine::Node* a, const engine::Node* b) const;

    /// A design width other than 1200 on the 1200 x 720 frame: the view's scales then differ (sx = 1200 /
    /// width, sy = 1), as on a wider phone.
    void setDesignWidth(float width);

    AppManager* app = nullptr;
    engine::Node* layer = nullptr;
    engine::PhysicsWorld* world = nullptr;
    engine::EventListenerPhysicsContact* listener = nullptr;
    std::function<bool(engine::PhysicsContact&)> onBegin;
    std::function<bool(engine::PhysicsContact&, engine::PhysicsContactPreSolve&)> onPreSolve;
    std::function<void(engine::PhysicsContact&)> onSeparate;

    struct Seen {
        engine::PhysicsContact::EventCode code;
        const engine::Node* a;
        const engine::Node* b;
    };
    std::vector<Seen> seen;

private:
    static engine::GLViewEGL* view_;
    testenv::FileSandbox files_;
};

} // namespace world_test
