#pragma once

// The play screen on the game's own scene (AppManager, a physics scene) run by the director at a fixed 1/60 s on a
// headless GL view of 1200 x 720, the generated assets behind the test levels of fixtures/conf, a store of the
// test's own and a seeded random source.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/base/Vec2.h"
#include "gameplay/PlayScreen.h"

class AppManager;

namespace engine {
class GLViewEGL;
class Node;
} // namespace engine

/// The play screen with a way to list nodes as streamed objects, which the world factories will make.
class PlayScreenProbe : public PlayScreen {
public:
    static PlayScreenProbe* create();
    /// Adds `node` to the world layer and to the streamed list.
    void addStreamed(engine::Node* node);
};

class PlayTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    /// Frames of 1/60 s through the director.
    void step(int frames = 1);
    /// Pushes a play screen for `level` (the screen below is whatever the stack holds) and runs its build update.
    PlayScreenProbe* startRun(int level);
    /// From the build to the first update of play.
    void toPlay();
    /// The frame size changes; the design space stays 1200 x 720, so the aspect correction applies.
    void setFrameSize(float width, float height);

    // Fingers in design coordinates (y up), delivered through the view.
    void touchBegin(int id, const engine::Vec2& at);
    void touchEnd(int id, const engine::Vec2& at);
    void touchCancel(int id, const engine::Vec2& at);
    void tap(const engine::Vec2& at);

    void setPhysicsSpeed(float speed);
    static std::string fixturesDir();

    AppManager* app_ = nullptr;
    PlayScreenProbe* play_ = nullptr;
    static engine::GLViewEGL* view_;

private:
    void touch(int phase, int id, const engine::Vec2& at);

    /// Fingers still down; the view outlives the test, so they are lifted in TearDown.
    std::set<int> down_;
    std::vector<std::string> savedPaths_;
    std::string savedWritable_;
};
