#pragma once

// The real play screen on the game's scene with the level build skipped: a test places a soldier, lands,
// blocks, items and bullets itself into the world layer and runs the play loop and the contact rules on
// the real physics world.

#include "WorldTestEnv.h"
#include "gameplay/PlayScreen.h"
#include "gameplay/pointStop.h"

class EnemyModel;
class MainModel;

namespace world_test {

/// The play screen as the stack runs it, but its update does nothing until a test switches it to play.
class ArenaPlay : public PlayScreen {
public:
    static ArenaPlay* create();
    void onUpdate(float dt) override;

    /// Play state with a soldier at `at` (world layer, tag 10, body on), the HUD panels and the death wall.
    MainModel* start(const engine::Vec2& at);
    void hold(int button, bool held) { setHeldFlag(button, held); }
    /// An enemy placed from a record position (lower-left, map pixels) into the world layer and the play's list.
    EnemyModel* addEnemy(EnemyModel* enemy, const engine::Vec2& at);
    pointStop& stop() { return mStop; }
    int& state() { return mStateGame; }

private:
    ArenaPlay() = default;
};

class ArenaTest : public WorldTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// The world layer of the play screen.
    engine::Node* world() const;

    ArenaPlay* play = nullptr;
    MainModel* soldier = nullptr;
};

} // namespace world_test
