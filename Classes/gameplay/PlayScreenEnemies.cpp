// The enemies' and the boss's step of the play loop, and the removal of enemies left behind.
#include <vector>

#include "gameplay/EnemyModel.h"
#include "gameplay/MainModel.h"
#include "gameplay/PlayScreen.h"

namespace {
// An enemy this far from its start (world-layer pixels) has wandered off for good.
constexpr int kWanderLimit = 4000;
constexpr int kReviveDelay = 5;
} // namespace

void PlayScreen::updateEnemies(float dt)
{
    if (mStateGame != STATE_PLAY) return; // the player's step has just ended the play
    const engine::Vec2 p = getMainPlace();
    // The zone counts in the same units as the walk limit of the player's step.
    const float halfWidth = mStop.halfWidth * (mMain ? mMain->getScaleX() : worldScaleX());
    auto insideZone = [this, halfWidth](float x) {
        return mStop.isActive && x > static_cast<float>(mStop.centerX) - halfWidth &&
               x < static_cast<float>(mStop.centerX) + halfWidth;
    };
    int tally = 1;

    std::vector<EnemyModel*> kept;
    kept.reserve(mListEnemy.size());
    // The list is copied first: an update may add bullets and coins, never enemies, but removal edits it.
    const std::vector<EnemyModel*> enemies = mListEnemy;
    for (EnemyModel* enemy : enemies) {
        const bool alive = enemy->getHealth() >= 1 || enemy->getLife() > 0;
        if (!alive) {
            enemy->remove();
            continue;
        }
        if (enemy->getHealth() < 1)
            enemy->reborn(kReviveDelay);
        else
            enemy->update(dt, p);
        if (insideZone(enemy->getInitPosition().x)) tally -= 2;
        if (static_cast<int>(enemy->getPosition().distance(enemy->getInitPosition())) > kWanderLimit) {
            enemy->remove();
            continue;
        }
        kept.push_back(enemy);
    }
    mListEnemy.swap(kept);

    if (!mListBoss.empty()) {
        EnemyModel* boss = mListBoss.front();
        if (boss->getHealth() < 1) {
            mResult = 1;
            mStateGame = STATE_GAMEOVER;
            return;
        }
        boss->updateBoss(dt, p);
        if (insideZone(boss->getPositionX())) tally -= 2;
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
