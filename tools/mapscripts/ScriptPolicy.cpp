#include "ScriptPolicy.h"

#include <cmath>

#include "engine/physics/PhysicsBody.h"
#include "frame/AppManager.h"
#include "frame/BaseLayer.h"
#include "gameplay/LoseDialog.h"
#include "widgets/MenuItemLabelEx.h"
#include "gameplay/EnemyModel.h"
#include "gameplay/LandModel.h"
#include "gameplay/MainModel.h"
#include "gameplay/PlayScreen.h"
#include "gameplay/TrapModel.h"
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

// A moving land this far ahead (or less) is waited for at the edge rather than jumped after, world-layer px.
constexpr float kFerryRange = 900.f;

// Stopped this long at one place (a wall a jump does not clear), the soldier goes back for a lift, frames.
constexpr long kStuckFrames = 240;
// A lift this far behind is gone back for, world-layer pixels.
constexpr float kLiftRange = 500.f;
// A saw or laser this far ahead of the soldier's centre (world-layer px) is jumped over.
constexpr float kHazardFrom = 20.f;
constexpr float kHazardTo = 110.f;
// Trap kinds from this one up are bridges the soldier stands on.
constexpr int kFirstBridgeKind = 4;

// Frames the lose dialog is looked at before it is answered, and from a video's start to its answer.
constexpr long kDialogRead = 30;
constexpr long kVideoLength = 30;
// Frames between two videos asked for: the ads bridge shows one at most every 15 s (the run's clock is its frames).
constexpr long kVideoGap = 15 * 60 + 30;
// Status of a video watched to the end.
constexpr int kWatched = 5;

ScriptStep dialogTap(long frame, Button button, bool press)
{
    ScriptStep step;
    step.frame = frame;
    step.button = button;
    step.press = press;
    step.kind = press ? harness::StepKind::Press : harness::StepKind::Release;
    return step;
}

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

const LandModel* ScriptPolicy::movingLand(PlayScreen* play, float x, float y, float from, float to) const
{
    BaseLayer* layer = play->getLayerGame();
    if (!layer) return nullptr;
    for (engine::Node* child : layer->getChildren()) {
        auto* land = dynamic_cast<LandModel*>(child);
        if (!land || land->getType() != OBJECT_MOVING_LAND) continue;
        const engine::Rect box = land->getBoundingBox();
        if (box.getMaxX() < x + from || box.getMinX() > x + to) continue;
        if (box.getMaxY() <= y + 40.f && box.getMaxY() >= y - 400.f) return land;
    }
    return nullptr;
}

const TrapModel* ScriptPolicy::bridgeUnder(PlayScreen* play, float x, float feet) const
{
    for (engine::Node* child : play->getLayerGame()->getChildren()) {
        auto* trap = dynamic_cast<TrapModel*>(child);
        if (!trap || trap->getType() < kFirstBridgeKind) continue;
        const engine::Rect box = trap->getBoundingBox();
        if (x >= box.getMinX() && x <= box.getMaxX() && std::fabs(box.getMaxY() - feet) < 25.f) return trap;
    }
    return nullptr;
}

bool ScriptPolicy::hazardAhead(PlayScreen* play, float x, float feet, float head) const
{
    for (engine::Node* child : play->getLayerGame()->getChildren()) {
        auto* trap = dynamic_cast<TrapModel*>(child);
        if (!trap || trap->getType() >= kFirstBridgeKind) continue;
        engine::Rect box = trap->getBoundingBox();
        // A hanging laser's beam is the part below its emitter.
        if (trap->getType() == 2) box.origin.y -= box.size.height;
        if (box.getMaxX() < x + kHazardFrom || box.getMinX() > x + kHazardTo) continue;
        if (box.getMinY() < head && box.getMaxY() > feet) return true;
    }
    return false;
}

const engine::Node* ScriptPolicy::liftBehind(PlayScreen* play, float x) const
{
    const engine::Node* best = nullptr;
    for (engine::Node* child : play->getLayerGame()->getChildren()) {
        auto* trap = dynamic_cast<TrapModel*>(child);
        auto* land = dynamic_cast<LandModel*>(child);
        const bool lift = trap && trap->getType() == kFirstBridgeKind;
        if (!lift && !(land && land->getType() == OBJECT_SPRING)) continue;
        const float centre = child->getBoundingBox().getMidX();
        if (centre < x && x - centre < kLiftRange && (!best || centre > best->getBoundingBox().getMidX())) best = child;
    }
    return best;
}

const PolicyOverride* ScriptPolicy::overrideAt(long frame) const
{
    for (const PolicyOverride& o : mOverrides) {
        if (frame >= o.frame && frame < o.frame + o.length) return &o;
    }
    return nullptr;
}

void ScriptPolicy::answerLoseDialog(std::vector<ScriptStep>& out, long frame)
{
    if (mVideoAnswerAt >= 0) {
        if (frame < mVideoAnswerAt) return;
        ScriptStep answer;
        answer.frame = frame;
        answer.kind = harness::StepKind::AnswerVideo;
        answer.status = kWatched;
        out.push_back(answer);
        mVideoAnswerAt = -1;
        return;
    }
    if (mDialogSince < 0) mDialogSince = frame;
    if (frame < mDialogSince + kDialogRead) return;
    LoseDialog* dialog = LoseDialog::mInstance;
    const bool videoLeft = mVideos && dialog->getVideoButton() && dialog->getVideoButton()->isEnabled();
    const bool videoNow = videoLeft && (mVideoAskedAt < 0 || frame >= mVideoAskedAt + kVideoGap);
    Button button = Button::Back;
    if (videoNow) {
        button = Button::Video;
        mVideoAskedAt = frame;
        mVideoAnswerAt = frame + kVideoLength;
    } else if (dialog->getBuyButton() && dialog->getBuyButton()->isEnabled()) {
        button = Button::Buy;
    } else if (videoLeft) {
        return; // the next video can be asked for soon
    }
    out.push_back(dialogTap(frame, button, true));
    out.push_back(dialogTap(frame, button, false));
}

std::vector<ScriptStep> ScriptPolicy::decide(PlayScreen* play, long frame)
{
    std::vector<ScriptStep> out;
    const auto& dialogs = AppManager::getInstance()->getDialogs();
    if (LoseDialog::mInstance && !dialogs.empty() && dialogs.back() == LoseDialog::mInstance) {
        answerLoseDialog(out, frame);
        return out;
    }
    mDialogSince = -1;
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
                   p.x - e->getPositionX() < kBehindRange && std::fabs(e->getPositionY() - p.y) < 200.f) {
            // Only an enemy about level with the soldier is turned to: level shots miss one on a height.
            if (!behind || e->getPositionX() > behind->getPositionX()) behind = e;
        }
    }

    // Stuck in one place: a lift behind is gone back to; standing on it starts its trip up.
    if (std::fabs(p.x - mStuckX) > 30.f) {
        mStuckX = p.x;
        mStuckFrames = 0;
    } else if (++mStuckFrames > kStuckFrames && !mBackTo) {
        mBackTo = liftBehind(play, p.x);
    }
    const float feet = p.y - main->getBoundingBox().size.height / 2.f;
    const TrapModel* under = bridgeUnder(play, p.x, feet);
    // Riding a bridge up: stand still on it until it stops rising.
    const bool rising = under && under == mLift && under->getPositionY() > mLiftY + 0.01f;
    mLift = under;
    mLiftY = under ? under->getPositionY() : 0.f;
    // Back on the lift, or over the spring (walking on from there takes its high jump).
    if (mBackTo && (under == mBackTo || p.x < mBackTo->getBoundingBox().getMinX() ||
                    (dynamic_cast<const LandModel*>(mBackTo) && p.x < mBackTo->getBoundingBox().getMidX())))
        mBackTo = nullptr;

    bool wantJump = false;
    bool noJump = false;
    if (const PolicyOverride* o = overrideAt(frame)) {
        set(out, frame, Button::Left, o->action == 'B');
        set(out, frame, Button::Right, false);
        if (o->action == 'J' && frame == o->frame && !mDown[static_cast<int>(Button::Jump)]) {
            wantJump = true;
            mNextJumpAllowed = frame;
        }
        noJump = o->action != 'J';
    } else if (mBackTo) {
        set(out, frame, Button::Right, false);
        set(out, frame, Button::Left, true);
    } else if (rising) {
        set(out, frame, Button::Left, false);
        set(out, frame, Button::Right, false);
    } else if (boss && std::fabs(boss->getPositionX() - p.x) < mBossStand + 300.f) {
        const bool close = boss->getPositionX() - p.x < mBossStand;
        set(out, frame, Button::Left, false);
        set(out, frame, Button::Right, !close);
        if (close) wantJump = true;
    } else if (behind) {
        set(out, frame, Button::Right, false);
        // Pressing left for a few frames turns the soldier; it then stands and shoots the way it faces.
        set(out, frame, Button::Left, main->isFaceRight());
    } else if (ahead && !main->isJumping() && mWaitFrames < kMaxWait) {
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
        // On the ground before a gap with a moving land somewhere over it: wait at the edge until the land
        // comes within a jump, instead of jumping into the gap. Bounded: a land that never comes is given up.
        const bool ferry = !ride && !reach && !main->isJumping() &&
                           movingLand(play, p.x, p.y, 0.f, kFerryRange) && mWaitFrames < kMaxWait * 3;
        // In the air over a moving land: stop moving ahead and drop onto it (a running jump overshoots a
        // short land).
        const bool drop = !ride && main->isJumping() && movingLand(play, p.x, p.y, -20.f, 20.f);
        if (wait || ferry) ++mWaitFrames;
        else if (!ahead) mWaitFrames = 0;
        set(out, frame, Button::Left, false);
        set(out, frame, Button::Right, !wait && !ferry && !drop);
        if (!wait && !ferry && !drop && (ride || !groundAhead(play, p.x, p.y, kLookAhead, ride))) wantJump = true;
        if (!wait && !ferry && hazardAhead(play, p.x, feet, feet + main->getBoundingBox().size.height)) wantJump = true;
        if (std::fabs(p.x - mLastX) < 0.5f) {
            if (++mStillFrames > 15) wantJump = true;
        } else {
            mStillFrames = 0;
        }
    }
    mLastX = p.x;

    if (mDown[static_cast<int>(Button::Jump)]) {
        if (frame >= mJumpUntil) set(out, frame, Button::Jump, false);
    } else if (wantJump && !noJump && frame >= mNextJumpAllowed) {
        set(out, frame, Button::Jump, true);
        mJumpUntil = frame + kJumpHold;
        mNextJumpAllowed = frame + kJumpGap;
        mStillFrames = 0;
    }
    return out;
}
