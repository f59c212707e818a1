// The enemies' and the boss's step of the play loop, the battle zone's end, and the removal of enemies left behind.
#include "gameplay/PlayScreen.h"

#include <cmath>

#include "gameplay/EnemyModel.h"

namespace {

// An enemy this far (pixels) from where it started has wandered off for good.
constexpr int kWanderLimit = 4000;
// A boss's health below this ends the run as won; an enemy's below it waits for its revival.
constexpr int kAlive = 1;
constexpr int kRebornDelay = 5;

bool insideZone(const pointStop& zone, float x)
{
    return x > static_cast<float>(zone.centerX - zone.halfWidth) && x < static_cast<float>(zone.centerX + zone.halfWidth);
}

} // namespace

void PlayScreen::updateEnemies(float dt)
{
    // updateMain may have just ended the play.
    if (mStateGame != STATE_PLAY) return;
    const engine::Vec2 p = getMainPlace();
    int tally = 1;

    // Copied: an enemy's update may fire, die or remove itself, and removals below shrink the list.
    const std::vector<EnemyModel*> enemies = mListEnemy;
    std::vector<EnemyModel*> kept;
    kept.reserve(enemies.size());
    for (EnemyModel* enemy : enemies) {
        const bool alive = enemy->getHealth() >= kAlive || enemy->getLife() > 0;
        if (!alive) {
            enemy->remove();
            continue;
        }
        if (enemy->getHealth() < kAlive) {
            enemy->reborn(kRebornDelay);
        } else {
            enemy->update(dt, p);
        }
        if (mStop.isActive && insideZone(mStop, enemy->getInitPosition().x)) tally -= 2;
        const engine::Vec2 offset = enemy->getPosition() - enemy->getInitPosition();
        if (static_cast<int>(std::sqrt(offset.x * offset.x + offset.y * offset.y)) > kWanderLimit) {
            enemy->remove();
            continue;
        }
        kept.push_back(enemy);
    }
    mListEnemy.swap(kept);

    if (!mListBoss.empty()) {
        EnemyModel* boss = mListBoss.front();
        if (boss->getHealth() < kAlive) {
            mResult = 1;
            mStateGame = STATE_GAMEOVER;
            return;
        }
        boss->updateBoss(dt, p);
        if (mStop.isActive && insideZone(mStop, boss->getPositionX())) tally -= 2;
    }

    if (mStop.isActive && tally > 0) {
        mStop.isActive = false;
        displayBattleEnd();
    }
}

void PlayScreen::removeEnemiesByIdx(int chunk)
{
    const float scaleX = worldScaleX();
    std::vector<EnemyModel*> kept;
    kept.reserve(mListEnemy.size());
    for (EnemyModel* enemy : mListEnemy) {
        const float end = enemy->getPositionX() / scaleX + enemy->getContentSize().width;
        if (static_cast<int>(end / kChunkWidth) <= chunk) {
            enemy->removeFromParentAndCleanup(true);
        } else {
            kept.push_back(enemy);
        }
    }
    mListEnemy.swap(kept);
}
