// Factories of the enemies and the boss of a level. Each builds the enemy from its record, adds it to the
// world layer at z-order 2 and enters it into mListEnemy or mListBoss; false leaves the record unbuilt.
#include "ParserData/ObjectGame.h"
#include "frame/BaseLayer.h"
#include "gameplay/EnemyModel.h"
#include "gameplay/PlayScreen.h"

namespace {
constexpr int kEnemyZ = 2;
} // namespace

bool PlayScreen::createEnemy(ObjectGame* record)
{
    // An unknown kind gives no enemy (logged by the model); the record is skipped.
    EnemyModel* enemy = EnemyModel::createEnemy(record->getSubType(), record->getLife(), record->getAction());
    if (!enemy || !mLayerGame) return false;
    enemy->setInitPosition(record->getInitPosition());
    mLayerGame->addChild(enemy, kEnemyZ);
    mListEnemy.push_back(enemy);
    return true;
}

bool PlayScreen::createBoss(ObjectGame* record)
{
    // A map without a boss of its own (number outside 1..6) gives none rather than one that is dead at once.
    EnemyModel* boss = EnemyModel::createBoss();
    if (!boss || !mLayerGame) return false;
    boss->setPositionBoss(record->getInitPosition());
    mLayerGame->addChild(boss, kEnemyZ);
    mListBoss.push_back(boss);
    return true;
}
