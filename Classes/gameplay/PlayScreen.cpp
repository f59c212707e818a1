#include "gameplay/PlayScreen.h"

#include <new>

#include "ParserData/ObjectGameGroup.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchAllAtOnce.h"
#include "engine/physics/EventListenerPhysicsContact.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "frame/AppManager.h"
#include "frame/BaseLayer.h"
#include "gameplay/MainModel.h"
#include "services/AdvHelper.h"

using engine::Vec2;

namespace {

const char* const kTag = "PlayScreen";
constexpr int kSoundLose = 16;
constexpr int kSoundWin = 18;
// The game-over state counts to this and stays; the ending starts at its second update.
constexpr int kGameoverCountMax = 30;
constexpr int kGameoverEndingAt = 2;
// The death wall: an edge box a little larger than the screen, so leaving the visible area touches it.
constexpr float kWallWidth = 1250.f;
constexpr float kWallHeight = 1000.f;
constexpr float kWallBorder = 5.f;

engine::EventDispatcher* dispatcher() { return engine::Director::getInstance()->getEventDispatcher(); }

} // namespace

PlayScreen* PlayScreen::create()
{
    auto* screen = new (std::nothrow) PlayScreen();
    if (screen) screen->autorelease();
    return screen;
}

PlayScreen::~PlayScreen() = default;

void PlayScreen::onCreate() { BaseScreen::onCreate(); }

void PlayScreen::onCreateLayer(BaseLayer* layer)
{
    mLayerGame = layer;

    // A run that ended while paused (a dialog's own back path, or a test) must not leave this one frozen:
    // the build update only runs with the director going, and nothing moves at physics speed 0.
    engine::Director* director = engine::Director::getInstance();
    if (director->isPaused()) director->resume();
    if (engine::PhysicsWorld* world = physicsWorld()) {
        world->setSpeed(1.f);
        // The camera scrolls this layer: simulated in its space, a scroll moves no body. The death wall stays
        // in the scene and is carried along.
        world->setReferenceNode(layer);
    }

    auto* touches = engine::EventListenerTouchAllAtOnce::create();
    touches->onTouchesBegan = [this](const std::vector<engine::Touch*>& t, engine::Event* e) { onTouchesBegan(t, e); };
    touches->onTouchesMoved = [this](const std::vector<engine::Touch*>& t, engine::Event* e) { onTouchesMoved(t, e); };
    touches->onTouchesEnded = [this](const std::vector<engine::Touch*>& t, engine::Event* e) { onTouchesEnded(t, e); };
    touches->onTouchesCancelled = [this](const std::vector<engine::Touch*>& t, engine::Event* e) {
        onTouchesCancelled(t, e);
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(touches, layer);

    auto* contacts = engine::EventListenerPhysicsContact::create();
    contacts->onContactBegin = [this](engine::PhysicsContact& contact) { return onContactBegin(contact); };
    contacts->onContactSeparate = [this](engine::PhysicsContact& contact) { onContactSeperate(contact); };
    contacts->onContactPreSolve = [this](engine::PhysicsContact& contact, engine::PhysicsContactPreSolve& solve) {
        return onContactPreSolve(contact, solve);
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(contacts, layer);

    mStateGame = STATE_INIT;
}

void PlayScreen::onLayerCreated()
{
    BaseScreen::onLayerCreated();
    AdvHelper::hideBanner();
}

void PlayScreen::onDesTroyLayer()
{
    BaseScreen::onDesTroyLayer();
    // The listeners hold lambdas over this screen; the layer may outlive it in the autorelease pool.
    if (mLayerGame) dispatcher()->removeEventListenersForTarget(mLayerGame);
    if (engine::PhysicsWorld* world = physicsWorld()) {
        if (world->getReferenceNode() == mLayerGame) world->setReferenceNode(nullptr);
    }
    clearKeyBindings();
    // Everything below lived in the layer that is leaving the scene.
    mLayerGame = nullptr;
    mMain = nullptr;
    mCamera = nullptr;
    mParallax = nullptr;
    mBtnAuto = nullptr;
    mLbCoin = mLbHealth = nullptr;
    mListBtn.clear();
    mListNode.clear();
    mListEnemy.clear();
    mListBoss.clear();
    // A layer that leaves without backMenu (the application ends) still takes the HUD and the level's records
    // with it: the group is empty between runs.
    removeFromParentLayer();
    ObjectGameGroup::getInstance()->removeAll();
}

void PlayScreen::onDestroy() { BaseScreen::onDestroy(); }

void PlayScreen::onKeyReleased(engine::EventKeyboard::KeyCode, engine::Event*) {}

void PlayScreen::onUpdate(float dt)
{
    switch (mStateGame) {
    case STATE_INIT: handleInitGame(); break;
    case STATE_READY: handleReady(); break;
    case STATE_PLAY: handlePlayGame(dt); break;
    case STATE_GAMEOVER: handleGameover(); break;
    default: break;
    }
}

engine::Node* PlayScreen::sceneNode() const { return mLayerGame ? mLayerGame->getParent() : nullptr; }

void PlayScreen::addToScene(engine::Node* node, int zOrder)
{
    engine::Node* scene = sceneNode();
    if (!node || !scene) return;
    scene->addChild(node, zOrder);
    mListNodeParent.push_back(node);
}

engine::PhysicsWorld* PlayScreen::physicsWorld()
{
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene ? scene->getPhysicsWorld() : nullptr;
}

float PlayScreen::physicsSpeed() const
{
    engine::PhysicsWorld* world = physicsWorld();
    return world ? world->getSpeed() : 1.f;
}

void PlayScreen::handleInitGame()
{
    loadGame();
    createButton();
    createBtnControl();
    addWall();
    initElementsBG();

    mCamera = engine::Sprite::create();
    mCamera->setPosition(Vec2(600.f, 360.f));
    mLayerGame->addChild(mCamera);

    mResult = 0;
    mCountContinue = 0;
    mCountFrame = 0;
    if (mMain && mMain->getPhysicsBody()) mMain->getPhysicsBody()->setEnabled(false);
    if (!mMain) ENGINE_LOGE(kTag, "map %d: no player start in the first chunks; the run cannot be played", mLevel);
    mStateGame = STATE_READY;

    engine::LayerColor* cover = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255), 1200.f, 720.f);
    cover->setAnchorPoint(Vec2(0.f, 0.f));
    cover->setPosition(Vec2(0.f, 0.f));
    cover->setGlobalZOrder(100.f);
    mLayerGame->addChild(cover, 0, kTagCover);
    installKeyBindings();
}

void PlayScreen::handleReady()
{
    if (++mCountFrame < kReadyUpdates) return;
    mCountFrame = 0;
    if (mMain && mMain->getPhysicsBody()) mMain->getPhysicsBody()->setEnabled(true);
    mStateGame = STATE_PLAY;
    mLayerGame->removeChildByTag(kTagCover, true);
}

void PlayScreen::handlePlayGame(float dt)
{
    updateControl();
    updateMain(dt);
    updateEnemies(dt);
}

void PlayScreen::updateControl()
{
    if (!mMain || mMain->isDead() || mStateGame != STATE_PLAY) return;
    if (mIsJump) mMain->jump(true);
    if (mIsShoot) mMain->shoot();
}

void PlayScreen::handleGameover()
{
    if (mCountFrame >= kGameoverCountMax) return;
    ++mCountFrame;
    if (mCountFrame != kGameoverEndingAt) return;
    AppManager* app = AppManager::getInstance();
    if (mResult == -1) {
        app->playSoundEff(kSoundLose);
        runEffectLose();
    } else if (mResult == 1) {
        app->playSoundEff(kSoundWin);
        handleWin();
    }
}

void PlayScreen::addWall()
{
    engine::Node* wall = engine::Node::create();
    wall->setName("die");
    wall->setContentSize(engine::Size(kWallWidth, kWallHeight));
    wall->setPosition(Vec2(600.f, 360.f));
    engine::PhysicsBody* body = engine::PhysicsBody::createEdgeBox(
        engine::Size(kWallWidth, kWallHeight), engine::PhysicsMaterial(100.f, 0.f, 0.f), kWallBorder);
    if (body) {
        body->setDynamic(false);
        body->setCategoryBitmask(CATEGORY_TRAP);
        body->setContactTestBitmask(CATEGORY_PLAYER);
        body->setCollisionBitmask(0);
        wall->setPhysicsBody(body);
    }
    addToScene(wall, 0);
}

void PlayScreen::removeFromParentLayer()
{
    // Copied first: removing a node may run callbacks that touch the list.
    std::vector<engine::Node*> nodes;
    nodes.swap(mListNodeParent);
    for (engine::Node* node : nodes) node->removeFromParentAndCleanup(true);
}

void PlayScreen::backMenu()
{
    // Held: finishing drops the stack's reference while this function still runs.
    retain();
    AdvHelper::showFull(nullptr, false);
    removeFromParentLayer();
    mListBtn.clear();
    mListNode.clear();
    mLbCoin = mLbHealth = nullptr;
    mBtnAuto = nullptr;
    ObjectGameGroup::getInstance()->removeAll();
    clearKeyBindings();
    finish();
    release();
}
