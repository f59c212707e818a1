#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Vec2.h"
#include "gameplay/EnemyModel.h"

class AppManager;

namespace engine {
class GLView;
class GLViewEGL;
class Node;
} // namespace engine

/// The game's physics scene (AppManager) running on one headless GL view of 1200 x 720 for the program, a
/// world layer in it, the random source seeded, audio calls recorded, and every shot of an enemy or boss
/// written down. Gravity is off so that enemies stay where they were placed; tests that need the ground
/// add it.
class EnemyTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    /// One play update as the play screen makes it (the model's update with the target), then one frame of
    /// 1/60 s (actions, physics, drawing). `target` defaults to far away on the left, within range.
    void tick(EnemyModel* enemy, engine::Vec2 target, int frames = 1);
    void tickBoss(EnemyModel* boss, engine::Vec2 target, int frames = 1);
    /// Frames without any model update.
    void step(int frames = 1);

    /// A new enemy placed at (x, y) (its lower-left corner in level pixels) in the world layer at z 2.
    EnemyModel* spawn(int kind, int lives = 0, engine::Vec2 corner = {2000.f, 100.f}, int speed = 1);
    /// The boss of `map`, placed with setPositionBoss(corner) in the world layer.
    EnemyModel* spawnBoss(int map, engine::Vec2 corner = {3000.f, 100.f});
    /// Updates `enemy` (with the given target) until its blink ends; returns the frames taken.
    int blinkIn(EnemyModel* enemy, engine::Vec2 target);
    /// Bullets (BulletModel) among the children of `parent`.
    static int bulletsIn(engine::Node* parent);
    /// Plays of a sound file (by its sound id's name) recorded so far.
    static int soundPlays(int soundId);
    /// Seeds the random source so that its next uniformInt(lo, hi) answers `wanted`.
    static void seedFor(int lo, int hi, int wanted);

    AppManager* app_ = nullptr;
    engine::Node* world_ = nullptr;
    std::vector<EnemyModel::Shot> shots_;
    std::vector<std::string> savedPaths_;

private:
    static engine::GLViewEGL* view_;
    engine::GLView* input_ = nullptr;
};
