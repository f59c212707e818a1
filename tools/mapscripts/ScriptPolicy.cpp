#include "ScriptPolicy.h"

#include <cmath>

#include "engine/physics/PhysicsBody.h"
#include "frame/BaseLayer.h"
#include "gameplay/EnemyModel.h"
#include "gameplay/MainModel.h"
#include "gameplay/PlayScreen.h"
#include "gameplay/pointStop.h"
#include "utils/GameConstants.h"

using harness::Button;
using harness::ScriptStep;

namespace {

// Frames a jump button is held: a full jump.
constexpr long kJumpHold = 12;
// Frames between two jumps (the soldier lands before the next).
constexpr long kJumpGap = 40;
// Distance in front of the soldier where the ground is looked for, world-layer pixels.
constexpr float kLookAhead = 70.f;
// An enemy this close behind the soldier in a battle zone is turned to.
constexpr float kBehindRange = 700.f;
// An enemy this close ahead (and about level with the soldier) is shot from where the soldier stands.
constexpr float kAheadRange = 420.f;
// Longest wait for an enemy ahead or a moving land, frames.
constexpr long kMaxWait = 360;
// Farthest a running jump carries the soldier, world-layer pixels (probed in steps).
constexpr float kJumpReach = 260.f;

bool solid(int category)
{
    return category == CATEGORY_LAND || category == CATEGORY_LAND_STAND || category == CATEGORY_BRICK ||
           category == CATEGORY_BOX;
}

} // namespace

void ScriptPolicy::set(std::vector<ScriptStep>& out, long frame, Button button, bool down)
{
    const int i = static_cast<int>(button);
    if (mDown[i] == down) return;
    mDown[i] = down;
    out.push_back(ScriptStep{frame, button, down});
}

bool ScriptPolicy::groundAhead(PlayScreen* play, float x, float y, float ahead, const engine::Node* skip) const
{
    BaseLayer* layer = play->getLayerGame();
    if (!layer) return true;
    const float probe = x + ahead;
    for (engine::Node* child : layer->getChildren()) {
        if (child == skip) continue;
        engine::PhysicsBody* body = child->getPhysicsBody();
        if (!body || !solid(body->getCategoryBitmask())) continue;
        const engine::Rect box = child->getBoundingBox();
        if (probe < box.getMinX() || probe > box.getMaxX()) continue;
        // A top at most a little above the feet (a step is a wall, handled by the stall rule) and not far below.
        if (box.getMaxY() <= y + 40.f && box.getMaxY() >= y - 400.f) return true;
    }
    return false;
}

std::vector<ScriptStep> ScriptPolicy::decide(PlayScreen* play, long frame)
{
    std::vector<ScriptStep> out;
    MainModel* main = play ? play->getMain() : nullptr;
    if (!main || frame < 61) return out;
    set(out, frame, Button::AutoShoot, true);
    if (main->isDead()) {
        set(out, frame, Button::Left, false);
        set(out, frame, Button::Right, false);
        set(out, frame, Button::Jump, false);
        return out;
    }
    const engine::Vec2 p = play->getMainPlace();

    const EnemyModel* boss = nullptr;
    const EnemyModel* behind = nullptr;
    const EnemyModel* ahead = nullptr;
    for (engine::Node* child : play->getLayerGame()->getChildren()) {
        auto* e = dynamic_cast<EnemyModel*>(child);
        if (e && e->isBoss() && e->getHealth() > 0) boss = e;
    }
    for (const EnemyModel* e : play->getListEnemy()) {
        if (e->getHealth() <= 0 || !e->isVisible()) continue;
        if (e->isBoss()) {
            boss = e;
        } else if (e->getPositionX() >= p.x && e->getPositionX() - p.x < kAheadRange &&
                   std::fabs(e->getPositionY() - p.y) < 200.f) {
            ahead = e;
        } else if (play->getStop().isActive && e->getPositionX() < p.x - 20.f &&
                   p.x - e->getPositionX() < kBehindRange) {
            if (!behind || e->getPositionX() > behind->getPositionX()) behind = e;
        }
    }

    bool wantJump = false;
    if (boss && std::fabs(boss->getPositionX() - p.x) < mBossStand + 300.f) {
        const bool close = boss->getPositionX() - p.x < mBossStand;
        set(out, frame, Button::Left, false);
        set(out, frame, Button::Right, !close);
        if (close) wantJump = true;
    } else if (behind) {
        set(out, frame, Button::Right, false);
        // Pressing left for a few frames turns the soldier; it then stands and shoots the way it faces.
        set(out, frame, Button::Left, main->isFaceRight());
    } else if (ahead && mWaitFrames < kMaxWait) {
        ++mWaitFrames;
        set(out, frame, Button::Left, false);
        set(out, frame, Button::Right, false);
    } else {
        const engine::Node* ride = main->getTag() == PlayScreen::kTagMainOnLand ? main->getParent() : nullptr;
        bool reach = false;
        for (float d = kLookAhead; d <= kJumpReach && !reach; d += 30.f)
            reach = groundAhead(play, p.x, p.y, d, ride);
        // Riding a moving land with no ground in a jump's reach: stay on it until the ground comes.
        const bool wait = ride && !reach && mWaitFrames < kMaxWait * 2;
        if (wait) ++mWaitFrames;
        else if (!ahead) mWaitFrames = 0;
        set(out, frame, Button::Left, false);
        set(out, frame, Button::Right, !wait);
        if (!wait && (ride || !groundAhead(play, p.x, p.y, kLookAhead, ride))) wantJump = true;
        if (std::fabs(p.x - mLastX) < 0.5f) {
            if (++mStillFrames > 15) wantJump = true;
        } else {
            mStillFrames = 0;
        }
    }
    mLastX = p.x;

    if (mDown[static_cast<int>(Button::Jump)]) {
        if (frame >= mJumpUntil) set(out, frame, Button::Jump, false);
    } else if (wantJump && frame >= mNextJumpAllowed) {
        set(out, frame, Button::Jump, true);
        mJumpUntil = frame + kJumpHold;
        mNextJumpAllowed = frame + kJumpGap;
        mStillFrames = 0;
    }
    return out;
}
