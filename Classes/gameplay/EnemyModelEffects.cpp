// Effects shared by enemies and bosses: sheet cells, the explosion, the hit flash, the charge-up sprite,
// the aim angle, and a boss's burst of explosions at its death.
#include <algorithm>
#include <cmath>

#include "engine/action/Animate.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeTo.h"
#include "engine/action/Repeat.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/Sequence.h"
#include "engine/base/Random.h"
#include "engine/scene/Animation.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/Sprite.h"
#include "frame/AppManager.h"
#include "gameplay/EnemyModel.h"
#include "widgets/MySprite.h"

using namespace engine;

namespace {
constexpr int kImageExplosion = 75;
constexpr int kImageChargeUp = 8;
constexpr int kImageChargeUpSecond = 9;
constexpr int kSoundBossDie = 2;
constexpr double kDegreesPerRadian = 57.29577951308232;

// Cells are cut left to right from the top row, cell i starting at x = i * cellWidth. A cell that
// gives no frame is skipped, so the animation can run shorter than cells * delay.
Animation* cellsOf(int imageId, float cellWidth, float cellHeight, int cells, float delay)
{
    Vector<SpriteFrame*> frames;
    for (int i = 0; i < cells; ++i) {
        if (SpriteFrame* frame =
                MySprite::createSpriteFrame(imageId, Rect(i * cellWidth, 0.f, cellWidth, cellHeight)))
            frames.pushBack(frame);
    }
    return Animation::createWithSpriteFrames(frames, delay);
}
} // namespace

// Cells count row by row, seven to a row. For kind 2, index 9 is column 2 of row 1, which gives
// the rect (226, 123, 113, 123). A kind outside 0 to 5 gets an empty rect.
Rect EnemyModel::getEnemyFrameRect(int index, int kind)
{
    float w, h;
    switch (kind) {
    case 0: w = 125.f, h = 110.f; break;
    case 1: w = 156.f, h = 123.f; break;
    case 2:
    case 3: w = 113.f, h = 123.f; break;
    case 4: w = 75.f, h = 150.f; break;
    case 5: w = 135.f, h = 140.f; break;
    default: return Rect();
    }
    return Rect(static_cast<float>(index % 7) * w, static_cast<float>(index / 7) * h, w, h);
}

Animate* EnemyModel::getEffectDie()
{
    // Eight cells at 0.1 s last 0.8 s, the same length as the pause in explosionOrPause(); change
    // both together.
    Animation* animation = cellsOf(kImageExplosion, 160.f, 160.f, 8, 0.1f);
    animation->setRestoreOriginalFrame(true);
    return Animate::create(animation);
}

void EnemyModel::preloadPictures()
{
    for (int id : {kImageExplosion, kImageChargeUp, kImageChargeUpSecond}) MySprite::getTexttureCacle(id);
}

// Gives a sequence a usable step in either case: without an explosion it waits just as long, so
// whatever follows keeps its timing.
FiniteTimeAction* EnemyModel::explosionOrPause()
{
    if (Animate* explosion = getEffectDie()) return explosion;
    return DelayTime::create(0.8f);
}

void EnemyModel::setEffectBeShoot(Sprite* sprite)
{
    if (!sprite) return;
    // Two dips of 0.2 s each. The last fade ends at 255, so a sprite that was partly transparent
    // before the hit comes out fully opaque.
    sprite->runAction(Sequence::create(FadeTo::create(0.1f, 50), FadeTo::create(0.1f, 255), FadeTo::create(0.1f, 50),
                                       FadeTo::create(0.1f, 255)));
}

Sprite* EnemyModel::getEffBossShoot(int times, bool first)
{
    Sprite* sprite = MySprite::create(first ? kImageChargeUp : kImageChargeUpSecond, Rect(0.f, 0.f, 150.f, 150.f));
    // One pass is four cells, 0.4 s, so times = 3 keeps the sprite for 1.2 s before it removes
    // itself.
    Animate* animate = Animate::create(cellsOf(kImageChargeUp, 150.f, 150.f, 4, 0.1f));
    // A negative count is raised to 0 first, because the cast to unsigned would turn it into a
    // huge number of repeats.
    if (animate)
        sprite->runAction(Sequence::create(Repeat::create(animate, static_cast<unsigned int>(std::max(times, 0))),
                                           RemoveSelf::create()));
    else
        sprite->runAction(RemoveSelf::create());
    return sprite;
}

// Gives 0 to 180 degrees away from the positive x axis and does not tell up from down: offsets (3,
// 4) and (3, -4) both give about 53.13. Callers compare the y values and set the sign themselves.
float EnemyModel::aimAngle(Vec2 from, Vec2 target)
{
    const double dx = static_cast<double>(target.x) - from.x;
    const double dy = static_cast<double>(target.y) - from.y;
    const double distance = std::sqrt(dx * dx + dy * dy);
    // The player can stand inside an enemy (and boss 6 has no solid part): no direction, aim straight ahead.
    if (!(distance > 0.0) || !std::isfinite(distance)) return 0.f;
    // Rounding can push the quotient slightly past 1 or -1, where acos gives NaN.
    const double ratio = std::clamp(dx / distance, -1.0, 1.0);
    return static_cast<float>(std::acos(ratio) * kDegreesPerRadian);
}

// Five to seven explosions start 0.12 s apart at random points within the boss's size. They hang
// on the parent, so they do not depend on the boss staying in the world.
void EnemyModel::startBossBurst()
{
    Node* parent = getParent();
    const Size size = getContentSize();
    const int hx = static_cast<int>(size.width / 2);
    const int hy = static_cast<int>(size.height / 2);
    const int n = Random::uniformInt(5, 7);
    int dx = Random::uniformInt(-hx, hx);
    int dy = Random::uniformInt(-hy, hy);
    for (int i = 0; i < n; ++i) {
        if (parent) {
            Sprite* blast = Sprite::create();
            blast->setContentSize(Size(160.f, 160.f));
            blast->setPosition(getPosition() + Vec2(static_cast<float>(dx), static_cast<float>(dy)));
            parent->addChild(blast);
            Sprite* self = blast;
            // For the seventh blast the wait is 6 * 0.12 = 0.72 s. The sound comes after the
            // explosion, just before the blast removes itself.
            blast->runAction(Sequence::create(DelayTime::create(i * 0.12f), explosionOrPause(), CallFunc::create([self] {
                                                  AppManager::getInstance()->playSoundEff(kSoundBossDie);
                                                  self->removeFromParent();
                                              })));
        }
        dx = Random::uniformInt(-hx, hx);
        dy = Random::uniformInt(-hy, hy);
    }
    // The life is taken by an action on the boss itself, so stopping the boss's actions within 1.5
    // s would cancel it.
    runAction(Sequence::create(DelayTime::create(1.5f), CallFunc::create([this] { --life; })));
}
