/*
 * Runs enemy and boss tests inside the real scene, one fixed 1/60 s frame at a time. The suite
 * setup makes the shared GL view once, and each test then rebuilds the director, the app singleton
 * and the world layer around it. Spawn helpers put models into that layer, tick helpers drive
 * them, and the counting helpers read back bullets and recorded sounds. Global state changed in
 * setup, such as search paths, audio recording and the shot observer, is put back or cleared in
 * teardown.
 */
#include "EnemyTestEnv.h"

#include "TestEnv.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/base/Random.h"
#include "engine/data/FileUtils.h"
#include "engine/data/UserDefault.h"
#include "engine/director/Director.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/GLView.h"
#include "engine/platform/GLViewEGL.h"
#include "frame/AppManager.h"
#include "gameplay/BulletModel.h"
#include "res/Res.h"

using engine::Vec2;

engine::GLViewEGL* EnemyTest::view_ = nullptr;

void EnemyTest::SetUpTestSuite()
{
    if (view_) return;
    view_ = engine::GLViewEGL::create("enemies", 1200, 720);
    if (view_) view_->retain(); // a GL context cannot be made twice per process
}

void EnemyTest::SetUp()
{
    // A failure here skips the test body, but gtest still calls TearDown.
    ASSERT_NE(view_, nullptr) << "no headless GL context";
    engine::Director* director = engine::Director::getInstance();
    director->resetForTests();
    AppManager::destroyInstanceForTests();
    // The EGL view's context stays current for the textures; the director gets an input-only view of the
    // same size, so frames skip drawing (nothing here looks at pixels) and run several times faster.
    view_->makeCurrent();
    input_ = engine::GLView::create("enemies-input");
    input_->setFrameSize(1200.f, 720.f);
    input_->setDesignResolutionSize(1200.f, 720.f, engine::ResolutionPolicy::EXACT_FIT);
    director->setOpenGLView(input_);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    savedPaths_ = files->getSearchPaths();
    files->setSearchPaths({testenv::binaryDir() + "assets/"});
    Res::initRes(0);
    engine::AudioRecorder::setEnabled(true);
    engine::AudioRecorder::clear();
    // The fixed seed makes random choices repeat from run to run; seedFor replaces it when a test
    // needs a given draw.
    engine::Random::seed(1234);
    app_ = AppManager::getInstance();
    app_->getPhysicsWorld()->setGravity(Vec2(0.f, 0.f));
    director->runWithScene(app_);
    world_ = engine::Node::create();
    app_->addChild(world_);
    // The callback captures this fixture, so TearDown must clear it before the fixture is
    // destroyed.
    EnemyModel::setShotObserver([this](const EnemyModel::Shot& shot) { shots_.push_back(shot); });
    step(1);
}

void EnemyTest::TearDown()
{
    EnemyModel::setShotObserver(nullptr);
    engine::Director::getInstance()->resetForTests();
    AppManager::destroyInstanceForTests();
    app_ = nullptr;
    engine::UserDefault::purgeForTests();
    engine::AudioRecorder::setEnabled(false);
    engine::AudioRecorder::clear();
    engine::FileUtils::getInstance()->setSearchPaths(savedPaths_);
}

void EnemyTest::step(int frames)
{
    for (int i = 0; i < frames; ++i) engine::Director::getInstance()->mainLoop(1.f / 60.f);
}

void EnemyTest::tick(EnemyModel* enemy, Vec2 target, int frames)
{
    for (int i = 0; i < frames; ++i) {
        // The model moves first, so the frame that follows already works with what this update
        // changed.
        enemy->update(1.f / 60.f, target);
        step(1);
    }
}

void EnemyTest::tickBoss(EnemyModel* boss, Vec2 target, int frames)
{
    for (int i = 0; i < frames; ++i) {
        boss->updateBoss(1.f / 60.f, target);
        step(1);
    }
}

EnemyModel* EnemyTest::spawn(int kind, int lives, Vec2 corner, int speed)
{
    actionGame move;
    move.speed = speed;
    EnemyModel* enemy = EnemyModel::createEnemy(kind, lives, move);
    if (!enemy) return nullptr;
    enemy->setInitPosition(corner);
    world_->addChild(enemy, 2);
    return enemy;
}

EnemyModel* EnemyTest::spawnBoss(int map, Vec2 corner)
{
    // createBoss takes no map argument, so the level has to be set before it is called.
    app_->setLevel(map);
    EnemyModel* boss = EnemyModel::createBoss();
    if (!boss) return nullptr;
    boss->setPositionBoss(corner);
    world_->addChild(boss, 2);
    return boss;
}

int EnemyTest::blinkIn(EnemyModel* enemy, Vec2 target)
{
    int frames = 0;
    // A negative shoot timer marks the blink. An enemy already past it returns 0, and one that
    // never finishes stops the loop at 1000.
    while (enemy->getShootTimer() < 0 && frames < 1000) {
        tick(enemy, target);
        ++frames;
    }
    return frames;
}

int EnemyTest::bulletsIn(engine::Node* parent)
{
    // Looks at direct children only; bullets nested deeper are not counted.
    int n = 0;
    for (engine::Node* child : parent->getChildren())
        if (dynamic_cast<BulletModel*>(child)) ++n;
    return n;
}

int EnemyTest::soundPlays(int soundId)
{
    const std::string file = Res::getSound(soundId);
    int n = 0;
    for (const auto& call : engine::AudioRecorder::calls())
        if (call.name == "playEffect" && !call.args.empty() && call.args[0] == file) ++n;
    return n;
}

void EnemyTest::seedFor(int lo, int hi, int wanted)
{
    for (uint32_t seed = 1; seed < 10000; ++seed) {
        engine::Random::seed(seed);
        if (engine::Random::uniformInt(lo, hi) == wanted) {
            // The trial draw has advanced the generator, so the same seed is set again to make the
            // caller's next draw the wanted one.
            engine::Random::seed(seed);
            return;
        }
    }
    // FAIL returns from this helper only; the calling test carries on.
    FAIL() << "no seed gives " << wanted;
}
