#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

#include "InputScript.h"

class PlayScreen;
class EnemyModel;
class ItemModel;
class LandModel;
class MainModel;
class TrapModel;
namespace engine {
class Node;
}

/// A correction the search puts on the policy: from `frame`, for `length` frames, the soldier does `action`
/// instead of what the policy would: 'J' jumps at once, 'S' stands still without jumping, 'B' walks back
/// (left) without jumping.
struct PolicyOverride {
    long frame = 0;
    char action = 'S';
    long length = 1;

    /// "FRAME:ACTION:LENGTH,..." for a list, and back; false (with `error` set) on a malformed list.
    static std::string listText(const std::vector<PolicyOverride>& list);
    static bool parseList(const std::string& text, std::vector<PolicyOverride>& list, std::string& error);
};

/// A simple player for generating map scripts: walks right with auto-shoot on, jumps where the ground ahead
/// ends, the soldier stops moving (a wall or a step), a saw or laser lies just ahead or a weapon that fires weaker
/// than its own would be picked up; goes back to a lift or spring it missed; turns to face enemies behind it while
/// a battle zone holds the camera; stops under a flyer ahead and hops to shoot it. In front of a boss it climbs
/// onto higher ground on the way (straight up onto a land overhead), stands, and hops when its standing shot
/// passes under the boss's hit outline, staying down from a little before each attack to its end, and dodges the
/// bullets it sees coming (a brick or box ends a bullet's flight) by standing, jumping or stepping aside; a weapon
/// lying within a walk that fires stronger against the boss than the one held (a revive gives back only F) is gone
/// for first. It answers the lose dialog with a video continue while one is left (when the Java side runs), else a
/// bought one, else the way back. It only reads the run's state; every decision is returned as button presses and
/// releases; a walk press comes after the other walk button's release, which the play screen needs to take it.
class ScriptPolicy {
public:
    /// `bossStand`: how far before a boss's centre the soldier stops and hops, world-layer pixels.
    explicit ScriptPolicy(float bossStand = 550.f) : mBossStand(bossStand) {}

    /// The presses and releases for frame `frame` (before the frame is run).
    std::vector<harness::ScriptStep> decide(PlayScreen* play, long frame);
    void setOverrides(std::vector<PolicyOverride> overrides) { mOverrides = std::move(overrides); }
    /// The box around the boss's hit outline, in the world layer.
    static engine::Rect hitOutline(PlayScreen* play, const EnemyModel* boss);
    /// Whether bullets are dodged everywhere, not only in front of the boss.
    void setDodgeEverywhere(bool everywhere) { mDodgeEverywhere = everywhere; }
    /// From `frame` on (-1: never), a battle zone is fought where the soldier stands: bullets are dodged there
    /// and an enemy ahead is waited for until it falls. A frame, so that a search resumed past zones played
    /// without it keeps its corrections there.
    void setZoneFrom(long frame) { mZoneFrom = frame; }
    /// Whether the lose dialog's video may be asked for (the Java side answers it): a video continue is free.
    void setVideos(bool videos) { mVideos = videos; }

private:
    void set(std::vector<harness::ScriptStep>& out, long frame, harness::Button button, bool down);
    /// Whether a solid top lies `ahead` px in front at about the feet's height or below; `skip` (the land the
    /// soldier rides) is not counted.
    bool groundAhead(PlayScreen* play, float x, float y, float ahead, const engine::Node* skip) const;

    /// A moving land whose span reaches [x + from, x + to] with its top about at or below the feet.
    const LandModel* movingLand(PlayScreen* play, float x, float y, float from, float to) const;
    /// A bridge whose top is about at `feet` under x.
    const TrapModel* bridgeUnder(PlayScreen* play, float x, float feet) const;
    /// Whether a surface (not an enemy) lies under x at about the feet's height.
    bool levelAt(PlayScreen* play, float x, float feet) const;
    /// Whether the ground goes on, with no spring, as far as a running jump carries the soldier.
    bool flatAhead(PlayScreen* play, float x, float y) const;
    /// Whether a one-way land lies just above the soldier, within a jump.
    bool landAbove(PlayScreen* play, float x, float feet) const;
    /// Whether a land higher than where the jump started lies under the soldier in the air, below its feet.
    bool landBelow(PlayScreen* play, float x, float feet, float takeoff) const;
    /// Whether a higher surface starts just ahead, within a jump above the feet.
    bool higherAhead(PlayScreen* play, float x, float feet) const;
    /// Whether a weapon pick-up just ahead would fire weaker than the weapon held.
    bool worseWeaponAhead(PlayScreen* play, float x, float y) const;
    /// The weapon pick-up within a walk (not above the feet) that fires strongest against a boss, when it fires
    /// stronger than the weapon held; the nearest of equals.
    const ItemModel* betterWeaponNear(PlayScreen* play, float x, float feet) const;
    /// Damage per frame of fire against a boss of the weapon a pick-up gives, or of the weapon held.
    static float weaponScoreAgainstBoss(const ItemModel* item);
    static float heldScoreAgainstBoss(const MainModel* main);
    /// Whether a saw or a laser lies just ahead at the height of the soldier's body (feet to head), to jump over.
    bool hazardAhead(PlayScreen* play, float x, float feet, float head) const;
    /// The nearest lifting bridge or spring behind x, within reach of going back.
    const engine::Node* liftBehind(PlayScreen* play, float x) const;

    /// The override holding at `frame`, if any.
    const PolicyOverride* overrideAt(long frame) const;
    /// Records where each enemy or boss bullet is, and the bricks and boxes that stop them, for the dodge's
    /// predictions.
    void trackBullets(PlayScreen* play);
    /// Whether a bullet of `size` at `p` touches a brick or a box (which ends its flight).
    bool inBlock(const engine::Vec2& p, const engine::Size& size) const;
    /// The first of the next frames (1 to kDodgeFrames; beyond that when none) at which a tracked bullet meets the
    /// soldier moving `dx` px a frame, jumping now or not; `vy` is its vertical speed (px/s) and `ground` the
    /// height its centre comes down to.
    long firstHit(const engine::Vec2& p, const engine::Size& size, float dx, bool jump, float vy, float ground) const;
    /// Changes the walk and the jump this frame so that no bullet seen coming meets the soldier, when it can.
    void dodge(PlayScreen* play, long frame, bool& wantLeft, bool& wantRight, bool& wantJump, bool& noJump);
    /// The answer to the lose dialog shown: a video continue, else a bought one, else the way back.
    void answerLoseDialog(std::vector<harness::ScriptStep>& out, long frame);

    struct Track {
        engine::Vec2 at[3];
        int seen = 0;
    };
    std::unordered_map<const engine::Node*, Track> mBullets;
    std::vector<engine::Rect> mBlocks;
    // The dodge move held (0: none, 'L' back, 'R' ahead, 'S' still) and until which frame.
    char mDodge = 0;
    long mDodgeUntil = -1;
    // The height of the soldier's centre when it last stood on something.
    float mGroundY = 0.f;
    // The jump in the air was made to climb onto the land overhead.
    bool mClimbUp = false;

    float mBossStand;
    bool mVideos = false;
    bool mDodgeEverywhere = false;
    long mZoneFrom = -1;
    // The frame the lose dialog shown was first seen (-1: none), and the frames of the last video asked for and
    // of its answer due.
    long mDialogSince = -1;
    long mVideoAskedAt = -1;
    long mVideoAnswerAt = -1;
    std::vector<PolicyOverride> mOverrides;
    bool mDown[5] = {false, false, false, false, false};
    long mJumpUntil = -1;
    long mNextJumpAllowed = 0;
    float mLastX = 0.f;
    long mStillFrames = 0;
    // Frames spent waiting (for an enemy ahead to fall, or for a moving land); bounded so nothing stalls.
    long mWaitFrames = 0;
    // The weapon gone for in front of a boss (compared with the layer's children only, never read unless found
    // there), and the frames spent on it and the others since the last revive.
    const ItemModel* mFetch = nullptr;
    long mFetchFrames = 0;
    // Where the soldier has stood still since, and for how many frames.
    float mStuckX = 0.f;
    long mStuckFrames = 0;
    // The lift gone back to, and the bridge stood on last frame with its height then.
    const engine::Node* mBackTo = nullptr;
    const TrapModel* mLift = nullptr;
    float mLiftY = 0.f;
};
