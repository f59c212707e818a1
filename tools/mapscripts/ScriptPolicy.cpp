#include "ScriptPolicy.h"

#include <cmath>
#include <cstdio>

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShape.h"
#include "frame/AppManager.h"
#include "frame/BaseLayer.h"
#include "gameplay/LoseDialog.h"
#include "widgets/MenuItemLabelEx.h"
#include "gameplay/BulletModel.h"
#include "gameplay/EnemyModel.h"
#include "gameplay/ItemModel.h"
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
// A stronger weapon this far from the soldier in front of a boss is fetched, world-layer pixels.
constexpr float kFetchRange = 700.f;

// A moving land this far ahead (or less) is waited for at the edge rather than jumped after, world-layer px.
constexpr float kFerryRange = 900.f;

// Stopped this long at one place (a wall a jump does not clear), the soldier goes back for a lift, frames.
constexpr long kStuckFrames = 240;
// A lift this far behind is gone back for, world-layer pixels.
constexpr float kLiftRange = 500.f;
// How far a running jump carries the soldier, world-layer px (7 px a frame for about 72 frames).
constexpr float kFullJump = 520.f;
// How much nearer than its stand a boss may come before the soldier steps back, world-layer px.
constexpr float kBossRoom = 150.f;
// A higher surface whose left edge lies this far ahead (world-layer px), at most this much above the feet, is
// jumped onto on the way to the boss.
constexpr float kClimbFrom = 20.f;
constexpr float kClimbTo = 200.f;
constexpr float kClimbRise = 170.f;
// A saw or laser this far ahead of the soldier's centre (world-layer px) is jumped over.
constexpr float kHazardFrom = 20.f;
constexpr float kHazardTo = 110.f;
// Trap kinds from this one up are bridges the soldier stands on.
constexpr int kFirstBridgeKind = 4;
// The flyer: it hangs 450 to 500 px ahead of the soldier, up to 150 px above, and follows it.
constexpr int kFlyerKind = 5;
// A flyer this far ahead (world-layer px) is within a shot's reach of a hop.
constexpr float kFlyerRange = 560.f;

// How far ahead a bullet's flight is foreseen, frames; how long a dodge move is held; the margin kept around the
// soldier, px.
constexpr long kDodgeFrames = 40;
constexpr long kDodgeHold = 10;
constexpr long kDodgeSoon = 24;
constexpr float kDodgeMargin = 12.f;
// The soldier's walk (px a frame), its jump's start speed and the world's gravity (px/s, px/s2).
constexpr float kWalkStep = 7.f;
constexpr float kJumpSpeed = 600.f;
constexpr float kGravity = 1000.f;
// Frames a full jump keeps the soldier in the air (600 px/s up against 1000 px/s2), and a little more.
constexpr long kAirFrames = 80;
// Frames of the boss's shot timer in one cycle of its attack countdown.
constexpr long kCycleFrames = 61;

// Frames until the boss's next attack starts: 0 while one runs.
long framesToAttack(const EnemyModel* boss)
{
    const int count = boss->getShootCount();
    if (count <= 0) return 0;
    return static_cast<long>(count - 1) * kCycleFrames + std::max(0L, 60L - boss->getShootTimer());
}

// A bullet that moved farther than this in a frame was taken from the pool anew: its track starts again.
constexpr float kTrackJump = 80.f;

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

std::string PolicyOverride::listText(const std::vector<PolicyOverride>& list)
{
    std::string text;
    for (const PolicyOverride& o : list) {
        if (!text.empty()) text += ',';
        text += std::to_string(o.frame) + ':' + o.action + ':' + std::to_string(o.length);
    }
    return text;
}

bool PolicyOverride::parseList(const std::string& text, std::vector<PolicyOverride>& list, std::string& error)
{
    list.clear();
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(',', at);
        if (end == std::string::npos) end = text.size();
        const std::string item = text.substr(at, end - at);
        PolicyOverride o;
        char action = 0;
        char tail = 0;
        if (std::sscanf(item.c_str(), "%ld:%c:%ld%c", &o.frame, &action, &o.length, &tail) != 3 ||
            (action != 'J' && action != 'S' && action != 'B') || o.frame < 0 || o.length < 1) {
            error = "not FRAME:J|S|B:LENGTH: \"" + item + "\"";
            return false;
        }
        o.action = action;
        list.push_back(o);
        at = end + 1;
    }
    return true;
}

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

engine::Rect ScriptPolicy::hitOutline(PlayScreen* play, const EnemyModel* boss)
{
    const engine::PhysicsBody* body = boss->getPhysicsBody();
    if (!body || !body->getFirstShape()) return boss->getBoundingBox();
    BaseLayer* layer = play->getLayerGame();
    bool first = true;
    float minX = 0.f, maxX = 0.f, minY = 0.f, maxY = 0.f;
    for (const engine::Vec2& world : body->getFirstShape()->getWorldPoints()) {
        const engine::Vec2 q = layer->convertToNodeSpace(world);
        minX = first ? q.x : std::min(minX, q.x);
        maxX = first ? q.x : std::max(maxX, q.x);
        minY = first ? q.y : std::min(minY, q.y);
        maxY = first ? q.y : std::max(maxY, q.y);
        first = false;
    }
    return engine::Rect(minX, minY, maxX - minX, maxY - minY);
}

bool ScriptPolicy::levelAt(PlayScreen* play, float x, float feet) const
{
    for (engine::Node* child : play->getLayerGame()->getChildren()) {
        engine::PhysicsBody* body = child->getPhysicsBody();
        if (!body || !solid(body->getCategoryBitmask()) || dynamic_cast<EnemyModel*>(child)) continue;
        const engine::Rect box = child->getBoundingBox();
        if (x > box.getMinX() && x < box.getMaxX() && std::fabs(box.getMaxY() - feet) < 12.f) return true;
    }
    return false;
}

bool ScriptPolicy::flatAhead(PlayScreen* play, float x, float y) const
{
    for (engine::Node* child : play->getLayerGame()->getChildren()) {
        auto* land = dynamic_cast<LandModel*>(child);
        const engine::Rect box = child->getBoundingBox();
        if (land && land->getType() == OBJECT_SPRING && box.getMinX() > x && box.getMinX() < x + kFullJump) return false;
    }
    for (float d = kLookAhead; d <= kFullJump; d += 30.f) {
        if (!groundAhead(play, x, y, d, nullptr)) return false;
    }
    return true;
}

bool ScriptPolicy::landAbove(PlayScreen* play, float x, float feet) const
{
    for (engine::Node* child : play->getLayerGame()->getChildren()) {
        auto* land = dynamic_cast<LandModel*>(child);
        if (!land || land->getType() == OBJECT_SPRING || land->getType() == OBJECT_MOVING_LAND) continue;
        const engine::Rect box = land->getBoundingBox();
        const float rise = box.getMaxY() - feet;
        if (x > box.getMinX() + 10.f && x < box.getMaxX() - 10.f && rise > 40.f && rise < kClimbRise) return true;
    }
    return false;
}

bool ScriptPolicy::landBelow(PlayScreen* play, float x, float feet, float takeoff) const
{
    for (engine::Node* child : play->getLayerGame()->getChildren()) {
        auto* land = dynamic_cast<LandModel*>(child);
        if (!land || land->getType() == OBJECT_SPRING) continue;
        const engine::Rect box = land->getBoundingBox();
        if (x > box.getMinX() + 10.f && x < box.getMaxX() - 10.f && box.getMaxY() > takeoff + 20.f &&
            box.getMaxY() < feet)
            return true;
    }
    return false;
}

bool ScriptPolicy::higherAhead(PlayScreen* play, float x, float feet) const
{
    for (engine::Node* child : play->getLayerGame()->getChildren()) {
        engine::PhysicsBody* body = child->getPhysicsBody();
        if (!body || !solid(body->getCategoryBitmask()) || dynamic_cast<EnemyModel*>(child)) continue;
        const engine::Rect box = child->getBoundingBox();
        const float rise = box.getMaxY() - feet;
        if (box.getMinX() > x + kClimbFrom && box.getMinX() < x + kClimbTo && rise > 40.f && rise < kClimbRise) return true;
    }
    return false;
}

namespace {
// Damage a weapon deals per frame of fire when its shot hits, by the game's own tables.
float weaponScore(int type, int level)
{
    return static_cast<float>(BulletModel::getBulletDamage(type, level)) /
           static_cast<float>(std::max(1, MainModel::getFireInterval(type, level)));
}

// The same against a boss: an R shot goes through what it hits, so one that crosses a boss's closed hit outline
// hits it at least twice, going in and coming out.
float bossWeaponScore(int type, int level)
{
    return weaponScore(type, level) * (type == WEAPON_R ? 2.f : 1.f);
}
} // namespace

bool ScriptPolicy::worseWeaponAhead(PlayScreen* play, float x, float y) const
{
    const MainModel* main = play->getMain();
    const float held = weaponScore(main->getBulletType(), main->getBulletLevel());
    for (engine::Node* child : play->getLayerGame()->getChildren()) {
        auto* item = dynamic_cast<ItemModel*>(child);
        if (!item || item->getType() < ITEM_WEAPON_F || item->getType() > ITEM_WEAPON_B) continue;
        const float dx = item->getPositionX() - x;
        if (dx < kHazardFrom || dx > kHazardTo || std::fabs(item->getPositionY() - y) > 80.f) continue;
        const int type = item->getType() - ITEM_WEAPON_F;
        if (weaponScore(type, AppManager::getInstance()->getLVBullet(type)) < held) return true;
    }
    return false;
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

float ScriptPolicy::weaponScoreAgainstBoss(const ItemModel* item)
{
    const int type = item->getType() - ITEM_WEAPON_F;
    return bossWeaponScore(type, AppManager::getInstance()->getLVBullet(type));
}

float ScriptPolicy::heldScoreAgainstBoss(const MainModel* main)
{
    return bossWeaponScore(main->getBulletType(), main->getBulletLevel());
}

const ItemModel* ScriptPolicy::betterWeaponNear(PlayScreen* play, float x, float feet) const
{
    float best = heldScoreAgainstBoss(play->getMain());
    const ItemModel* found = nullptr;
    for (engine::Node* child : play->getLayerGame()->getChildren()) {
        auto* item = dynamic_cast<ItemModel*>(child);
        if (!item || item->getType() < ITEM_WEAPON_F || item->getType() > ITEM_WEAPON_B) continue;
        // Within a walk, and not above the feet: it is reached by walking and stepping off edges.
        const float dx = std::fabs(item->getPositionX() - x);
        if (dx > kFetchRange || item->getBoundingBox().getMinY() > feet + 20.f) continue;
        const float score = weaponScoreAgainstBoss(item);
        if (score > best || (found && score == best && dx < std::fabs(found->getPositionX() - x))) {
            best = score;
            found = item;
        }
    }
    return found;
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

bool ScriptPolicy::inBlock(const engine::Vec2& p, const engine::Size& size) const
{
    for (const engine::Rect& block : mBlocks) {
        if (p.x + size.width / 2.f > block.getMinX() && p.x - size.width / 2.f < block.getMaxX() &&
            p.y + size.height / 2.f > block.getMinY() && p.y - size.height / 2.f < block.getMaxY())
            return true;
    }
    return false;
}

void ScriptPolicy::trackBullets(PlayScreen* play)
{
    std::unordered_map<const engine::Node*, Track> next;
    BaseLayer* layer = play->getLayerGame();
    mBlocks.clear();
    for (engine::Node* child : layer->getChildren()) {
        const engine::PhysicsBody* body = child->getPhysicsBody();
        if (body && (body->getCategoryBitmask() == CATEGORY_BRICK || body->getCategoryBitmask() == CATEGORY_BOX))
            mBlocks.push_back(child->getBoundingBox());
    }
    // Bullets fly in the world layer, but those of bosses 4 and 5 in the boss's own (maybe mirrored) node.
    std::vector<std::pair<BulletModel*, engine::Node*>> bullets;
    for (engine::Node* child : layer->getChildren()) {
        if (auto* bullet = dynamic_cast<BulletModel*>(child)) bullets.emplace_back(bullet, nullptr);
    }
    for (EnemyModel* boss : play->getListBoss()) {
        for (engine::Node* child : boss->getChildren()) {
            if (auto* bullet = dynamic_cast<BulletModel*>(child)) bullets.emplace_back(bullet, boss);
        }
    }
    for (const auto& [bullet, owner] : bullets) {
        if (bullet->getIsMain() || !bullet->isVisible()) continue;
        Track track;
        if (auto it = mBullets.find(bullet); it != mBullets.end()) track = it->second;
        const engine::Vec2 now =
            owner ? layer->convertToNodeSpace(owner->convertToWorldSpace(bullet->getPosition())) : bullet->getPosition();
        if (track.seen > 0 && now.distance(track.at[2]) > kTrackJump) track.seen = 0;
        track.at[0] = track.at[1];
        track.at[1] = track.at[2];
        track.at[2] = now;
        if (track.seen < 3) ++track.seen;
        next[bullet] = track;
    }
    mBullets.swap(next);
}

long ScriptPolicy::firstHit(const engine::Vec2& p, const engine::Size& size, float dx, bool jump, float vy,
                            float ground) const
{
    long first = kDodgeFrames + 1;
    for (const auto& [node, track] : mBullets) {
        // Every enemy and boss bullet's body is a circle, sized from the picture as the game sizes it (half the
        // scaled width when the horizontal scale is the smaller, else half the scaled height); the picture's own
        // size, not its bounding box, which grows with a spinning bullet's turn.
        const float sx = std::fabs(node->getScaleX());
        const float sy = std::fabs(node->getScaleY());
        const float radius =
            (sx < sy ? node->getContentSize().width * sx : node->getContentSize().height * sy) / 2.f + kDodgeMargin;
        // The picture's size, for where a brick or a box ends the flight.
        const engine::Size b(node->getContentSize().width * sx, node->getContentSize().height * sy);
        // Speed and its change per frame from the last three places: arcs come out as parabolas.
        engine::Vec2 v, a;
        if (track.seen >= 2) v = track.at[2] - track.at[1];
        if (track.seen >= 3) a = v - (track.at[1] - track.at[0]);
        for (long k = 1; k < first; ++k) {
            const float t = static_cast<float>(k);
            const engine::Vec2 bullet = track.at[2] + v * t + a * (t * (t + 1.f) / 2.f);
            if (inBlock(bullet, b)) break;
            const float seconds = t / 60.f;
            const float up = (jump ? kJumpSpeed : vy) * seconds - kGravity * seconds * seconds / 2.f;
            const float y = (jump || vy != 0.f || p.y > ground + 1.f) ? std::max(ground, p.y + up) : p.y;
            // A step aside is held kDodgeHold frames; the soldier then stands until the next decision.
            const float x = p.x + dx * std::min(t, static_cast<float>(kDodgeHold));
            // The circle against the soldier's box.
            const float outX = std::max(0.f, std::fabs(bullet.x - x) - size.width / 2.f);
            const float outY = std::max(0.f, std::fabs(bullet.y - y) - size.height / 2.f);
            if (outX * outX + outY * outY < radius * radius) {
                first = k;
                break;
            }
        }
    }
    return first;
}

void ScriptPolicy::dodge(PlayScreen* play, long frame, bool& wantLeft, bool& wantRight, bool& wantJump, bool& noJump)
{
    MainModel* main = play->getMain();
    const engine::Vec2 p = play->getMainPlace();
    const engine::Size size = main->getBoundingBox().size;
    const bool air = main->isJumping();
    if (frame < mDodgeUntil && mDodge) {
        wantLeft = mDodge == 'L';
        wantRight = mDodge == 'R';
        noJump = true;
        return;
    }
    mDodge = 0;
    if (mBullets.empty()) return;
    const engine::PhysicsBody* body = main->getPhysicsBody();
    const float vy = air && body ? body->getVelocity().y : 0.f;
    const float planned = wantRight ? kWalkStep : wantLeft ? -kWalkStep : 0.f;
    const bool canJump = !air && !mDown[static_cast<int>(Button::Jump)];
    const bool jumpPlanned = canJump && wantJump && !noJump && frame >= mNextJumpAllowed;
    // Only a hit that comes soon is dodged: a farther one may still miss (the foresight is rough), and a bullet
    // that lies still would otherwise hold the soldier for as long as it lies there.
    if (firstHit(p, size, planned, jumpPlanned, vy, mGroundY) > kDodgeSoon) return;

    // Other moves, the still ones first (the soldier keeps facing the way it shoots); a walk only where the
    // ground goes on under it.
    struct Move {
        char walk;
        bool jump;
    };
    const Move moves[] = {{'S', false}, {'S', true}, {'L', false}, {'L', true}, {'R', false}, {'R', true}};
    long best = -1;
    Move chosen{'S', false};
    for (const Move& move : moves) {
        if (move.jump && !canJump) continue;
        const float dx = move.walk == 'L' ? -kWalkStep : move.walk == 'R' ? kWalkStep : 0.f;
        // A step aside stays on the surface stood on: off a perch it would land where the shots come down.
        if (dx != 0.f && !air &&
            (!groundAhead(play, p.x, p.y, dx * static_cast<float>(kDodgeFrames), nullptr) ||
             !levelAt(play, p.x + dx * static_cast<float>(kDodgeHold), p.y - size.height / 2.f)))
            continue;
        const long hit = firstHit(p, size, dx, move.jump, vy, mGroundY);
        if (hit > best) {
            best = hit;
            chosen = move;
        }
    }
    mDodge = chosen.walk;
    mDodgeUntil = frame + kDodgeHold;
    wantLeft = mDodge == 'L';
    wantRight = mDodge == 'R';
    if (chosen.jump) {
        wantJump = true;
        noJump = false;
        mNextJumpAllowed = frame;
    } else {
        noJump = true;
    }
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
    trackBullets(play);
    if (main->isDead()) {
        mFetchFrames = 0;
        set(out, frame, Button::Left, false);
        set(out, frame, Button::Right, false);
        set(out, frame, Button::Jump, false);
        return out;
    }
    const engine::Vec2 p = play->getMainPlace();
    if (!main->isJumping()) mGroundY = p.y;

    const EnemyModel* boss = nullptr;
    const EnemyModel* behind = nullptr;
    const EnemyModel* ahead = nullptr;
    const EnemyModel* above = nullptr;
    // A flyer is not walked under: it keeps ahead of the soldier, and running into it costs a life.
    bool flyer = false;
    for (engine::Node* child : play->getLayerGame()->getChildren()) {
        auto* e = dynamic_cast<EnemyModel*>(child);
        if (e && e->isBoss() && e->getHealth() > 0) boss = e;
    }
    for (const EnemyModel* e : play->getListEnemy()) {
        if (e->getHealth() <= 0 || !e->isVisible()) continue;
        if (e->isBoss()) {
            boss = e;
        } else if (e->getEnemyType() == kFlyerKind && e->getPositionX() > p.x &&
                   e->getPositionX() - p.x < kFlyerRange && e->getPositionY() - mGroundY >= 100.f &&
                   e->getPositionY() - mGroundY < 260.f) {
            above = e;
            flyer = true;
        } else if (e->getPositionX() >= p.x && e->getPositionX() - p.x < kAheadRange &&
                   std::fabs(e->getPositionY() - p.y) < 200.f) {
            ahead = e;
        } else if (play->getStop().isActive && std::fabs(e->getPositionX() - p.x) < kAheadRange &&
                   e->getPositionY() - p.y >= 200.f && e->getPositionY() - p.y < 360.f) {
            // A battle zone ends only with its enemies: one on a height is shot from the top of a hop.
            above = e;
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

    // In front of a boss, a stronger weapon within a walk is gone for. It stays the aim until it is eaten, even
    // where the walk leaves the boss's reach; bounded in each life, so one out of reach stalls nothing.
    const ItemModel* weapon = nullptr;
    for (engine::Node* child : play->getLayerGame()->getChildren()) {
        if (child == mFetch) weapon = dynamic_cast<const ItemModel*>(child);
    }
    if (weapon && weaponScoreAgainstBoss(weapon) <= heldScoreAgainstBoss(main)) weapon = nullptr;
    if (!weapon && boss && std::fabs(boss->getPositionX() - p.x) < mBossStand + 300.f)
        weapon = betterWeaponNear(play, p.x, feet);
    if (mFetchFrames >= kMaxWait) weapon = nullptr;
    mFetch = weapon;
    // From the frame set on, a battle zone is fought where the soldier stands: the bullets are dodged and an
    // enemy ahead is waited for (jumps included) until it falls, since the zone holds the camera until then.
    const bool holdZone = mZoneFrom >= 0 && frame >= mZoneFrom && play->getStop().isActive;
    bool wantJump = false;
    bool noJump = false;
    // The walk this frame; the buttons change once, at the end, to what the rules settled on.
    bool wantLeft = mDown[static_cast<int>(Button::Left)];
    bool wantRight = mDown[static_cast<int>(Button::Right)];
    if (const PolicyOverride* o = overrideAt(frame)) {
        wantLeft = o->action == 'B';
        wantRight = false;
        if (o->action == 'J' && frame == o->frame && !mDown[static_cast<int>(Button::Jump)]) {
            wantJump = true;
            mNextJumpAllowed = frame;
        }
        noJump = o->action != 'J';
    } else if (mBackTo) {
        wantRight = false;
        wantLeft = true;
        // A lift that stands higher than the ground beside it is jumped onto.
        if (std::fabs(p.x - mLastX) < 0.5f) {
            if (++mStillFrames > 15) wantJump = true;
        } else {
            mStillFrames = 0;
        }
    } else if (rising) {
        wantLeft = false;
        wantRight = false;
    } else if (weapon) {
        // A revive takes the weapon picked up before: a stronger one lying near the boss is fetched first.
        ++mFetchFrames;
        wantRight = weapon->getPositionX() > p.x;
        wantLeft = !wantRight;
        if (std::fabs(p.x - mLastX) < 0.5f && ++mStillFrames > 15) wantJump = true;
    } else if (boss && std::fabs(boss->getPositionX() - p.x) < mBossStand + 300.f) {
        const bool close = boss->getPositionX() - p.x < mBossStand;
        // A boss that walks toward the soldier is given room: it steps back while the boss is much nearer
        // than where it stands.
        const bool crowded = boss->getPositionX() - p.x < mBossStand - kBossRoom;
        wantLeft = crowded && levelAt(play, p.x - kLookAhead, feet);
        // Right is pressed on the way, and for a frame to turn back to the boss after a step back.
        wantRight = !close || (!wantLeft && !main->isFaceRight());
        // Higher ground on the way to the boss is climbed: a perch whose shots cross a hit outline that stands
        // above a shot from the floor. A one-way land just above is jumped onto from under it; one ahead with a
        // running jump, which stops over it to come down on it.
        const bool air = main->isJumping();
        if (!air) mClimbUp = false;
        if (!air && landAbove(play, p.x, feet)) {
            wantRight = false;
            wantJump = true;
            mClimbUp = true;
        } else if (!close && !air && higherAhead(play, p.x, feet)) {
            wantJump = true;
        }
        // A jump up onto the land overhead goes straight up: walking on, it would rise past the land's end.
        if (air && (mClimbUp || landBelow(play, p.x, feet, mGroundY - main->getBoundingBox().size.height / 2.f)))
            wantRight = false;
        // Hops cross a hit outline above a standing shot, but a soldier in the air cannot dodge: it stays down
        // from a little before the boss's next attack until the attack is over. Where a standing shot crosses
        // the outline it does not hop at all.
        const engine::Rect outline = hitOutline(play, boss);
        const float muzzle = p.y - 5.f;
        const bool standingHits = muzzle > outline.getMinY() + 5.f && muzzle < outline.getMaxY() - 5.f;
        if (close && !standingHits && framesToAttack(boss) > kAirFrames) wantJump = true;
    } else if (behind) {
        wantRight = false;
        // Pressing left for a few frames turns the soldier; it then stands and shoots the way it faces.
        wantLeft = main->isFaceRight();
    } else if (ahead && (holdZone || (!main->isJumping() && mWaitFrames < kMaxWait)) &&
               // A moving land or a bridge (stood on with a foot or more) would carry the soldier away while he
               // waits.
               main->getTag() != PlayScreen::kTagMainOnLand && !under &&
               !bridgeUnder(play, p.x - main->getBoundingBox().size.width / 2.f, feet) &&
               !bridgeUnder(play, p.x + main->getBoundingBox().size.width / 2.f, feet)) {
        ++mWaitFrames;
        wantLeft = false;
        wantRight = false;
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
        wantLeft = false;
        wantRight = !wait && !ferry && !drop;
        if (!wait && !ferry && !drop && (ride || !groundAhead(play, p.x, p.y, kLookAhead, ride))) wantJump = true;
        if (!wait && !ferry && hazardAhead(play, p.x, feet, feet + main->getBoundingBox().size.height)) wantJump = true;
        // A weapon that would fire weaker than the one held is jumped over, not picked up.
        if (!wait && !ferry && !ride && worseWeaponAhead(play, p.x, p.y) && flatAhead(play, p.x, p.y)) wantJump = true;
        if (std::fabs(p.x - mLastX) < 0.5f) {
            if (++mStillFrames > 15) wantJump = true;
        } else {
            mStillFrames = 0;
        }
    }
    mLastX = p.x;
    if (flyer && !boss && !overrideAt(frame)) {
        // Hopped at from where the soldier stands, so the hop comes down where it left.
        wantLeft = false;
        wantRight = false;
    }
    if (above && !boss && !overrideAt(frame) && !main->isJumping()) {
        // Facing it: the hop's shots go the way the soldier faces.
        const bool toRight = above->getPositionX() > p.x;
        if (toRight != main->isFaceRight()) {
            wantLeft = !toRight;
            wantRight = toRight;
        }
        wantJump = true;
    }
    const bool nearBoss = boss && std::fabs(boss->getPositionX() - p.x) < mBossStand + 300.f;
    if (!overrideAt(frame) && (nearBoss || mDodgeEverywhere || holdZone))
        dodge(play, frame, wantLeft, wantRight, wantJump, noJump);
    // The play screen ignores a walk press while the other walk button is held: a turn releases first.
    if (wantLeft) {
        set(out, frame, Button::Right, wantRight);
        set(out, frame, Button::Left, wantLeft);
    } else {
        set(out, frame, Button::Left, wantLeft);
        set(out, frame, Button::Right, wantRight);
    }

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
