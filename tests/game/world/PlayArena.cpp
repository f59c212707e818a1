/*
 * Sets up a play session by hand where a level would be loaded. SetUp empties the shared
 * ObjectGameGroup, switches the app to a new ArenaPlay and runs one frame, after which the world
 * layer must exist. Updates are skipped in STATE_INIT, so a test can place lands first and then
 * call start().
 */
#include "PlayArena.h"

#include <new>

#include "ParserData/ObjectGameGroup.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Sprite.h"
#include "frame/AppManager.h"
#include "frame/BaseLayer.h"
#include "gameplay/EnemyModel.h"
#include "gameplay/MainModel.h"
#include "utils/GameConstants.h"

using namespace engine;

namespace world_test {

ArenaPlay* ArenaPlay::create()
{
    auto* play = new (std::nothrow) ArenaPlay();
    if (play) play->autorelease();
    return play;
}

void ArenaPlay::onUpdate(float dt)
{
    if (mStateGame != STATE_INIT) PlayScreen::onUpdate(dt);
}

MainModel* ArenaPlay::start(const Vec2& at)
{
    mMain = MainModel::create();
    mMain->setPosition(at);
    mLayerGame->addChild(mMain, 4, kTagMainInWorld);
    mMain->setPositionToReborn(at);
    initElementsBG();
    addWall();
    mCamera = Sprite::create();
    mCamera->setPosition(Vec2(600.f, 360.f));
    mLayerGame->addChild(mCamera);
    // Set last, because from here updates reach the play loop, which needs the soldier, walls and
    // camera in place.
    mStateGame = STATE_PLAY;
    return mMain;
}

EnemyModel* ArenaPlay::addEnemy(EnemyModel* enemy, const Vec2& at)
{
    if (!enemy) return nullptr;
    enemy->setInitPosition(at);
    mLayerGame->addChild(enemy, 2);
    mListEnemy.push_back(enemy);
    return enemy;
}

void ArenaTest::SetUp()
{
    WorldTest::SetUp();
    ObjectGameGroup::getInstance()->removeAll();
    play = ArenaPlay::create();
    app->switchScreen(play);
    frames(1);
    ASSERT_NE(nullptr, play->getLayerGame());
}

void ArenaTest::TearDown()
{
    // The group is a singleton, so objects left in it would reach the next test.
    ObjectGameGroup::getInstance()->removeAll();
    WorldTest::TearDown();
}

Node* ArenaTest::world() const { return play->getLayerGame(); }

} // namespace world_test
