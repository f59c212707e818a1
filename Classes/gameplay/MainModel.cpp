#include "gameplay/MainModel.h"

#include <algorithm>
#include <new>

#include "engine/base/Log.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "frame/AppManager.h"
#include "utils/GameConstants.h"
#include "utils/Util.h"
#include "widgets/MySprite.h"

using namespace engine;

namespace {
constexpr int kImgBodySheet = 99;
constexpr int kImgShield = 57;
constexpr int kCellWidth = 81;
constexpr int kCellHeight = 123;
constexpr int kCellsPerRow = 7;
constexpr int kCellJump = 13;
constexpr int kCellIdleFirst = 8;
constexpr int kCellIdleLast = 11;
constexpr int kCellRunLast = 6;
/// Where the gun sits in the body sprite's space (texture pixels of the cell).
const Vec2 kGunPosition(56.7f, 43.05f);
constexpr float kVelocityLimit = 1000.f;

/// A tick counter moved by dt x 61 in floats and truncated toward zero.
int tickDown(int counter, float dt) { return static_cast<int>(static_cast<float>(counter) - dt * 61.f); }
int tickUp(int counter, float dt) { return static_cast<int>(static_cast<float>(counter) + dt * 61.f); }
} // namespace

const int MainModel::gunTextureIds[6] = {126, 127, 128, 124, 129, 125};

MainModel* MainModel::create()
{
    MainModel* main = new (std::nothrow) MainModel();
    if (!main) return nullptr;
    if (!main->init()) {
        delete main;
        return nullptr;
    }
    main->autorelease();
    main->curHealth = 3 + AppManager::getInstance()->getBonusHealth();
    main->maxHealth = main->curHealth;
    main->initMain();
    main->setBulletType(WEAPON_F);
    if (!main->initBody()) {
        ENGINE_LOGE("MainModel", "the soldier's physics body could not be made");
        return nullptr;
    }
    return main;
}

void MainModel::initMain()
{
    // The node itself takes the aspect correction; its scale is 1 here, so this is the same rule.
    Util::reScaleSprite(this);
    bodySprite = MySprite::create(kImgBodySheet, getMainFrameRect(kCellIdleFirst));
    const Size cell = bodySprite->getContentSize();
    setContentSize(Size(cell.width * getScaleX(), cell.height * getScaleY()));
    const Size size = getContentSize();
    bodySprite->setPosition(Vec2(size.width / 2.f, size.height / 2.f));
    addChild(bodySprite);

    shieldSprite = MySprite::create(kImgShield);
    shieldSprite->setPosition(Vec2(size.width / 2.f, size.height / 2.f));
    addChild(shieldSprite);
    shieldSprite->setVisible(false);
}

bool MainModel::initBody()
{
    const Size size = getContentSize();
    PhysicsBody* physics = PhysicsBody::createBox(Size(size.width / 2.f, size.height), PhysicsMaterial(0.f, 0.f, 0.f));
    if (!physics) return false;
    physics->getFirstShape()->setDensity(100.f);
    physics->setMass(1.f);
    physics->setDynamic(true);
    physics->setVelocityLimit(kVelocityLimit);
    physics->setRotationEnable(false);
    physics->setCategoryBitmask(CATEGORY_PLAYER);
    physics->setCollisionBitmask(-1);
    physics->setContactTestBitmask(-1);
    setPhysicsBody(physics);
    return true;
}

void MainModel::setBulletType(int type)
{
    bulletType = type;
    // A hand-edited or corrupted store must not drive bullet counts and ranges outside the four levels.
    bulletLevel = std::clamp(AppManager::getInstance()->getLVBullet(type), 1, 4);
    setGun();
}

void MainModel::setGun()
{
    const int id = bulletType >= 0 && bulletType < WEAPON_COUNT ? gunTextureIds[bulletType] : gunTextureIds[WEAPON_F];
    if (!gunSprite) {
        gunSprite = MySprite::create(id);
        gunSprite->setPosition(kGunPosition);
        bodySprite->addChild(gunSprite);
    } else {
        MySprite::setTexture(gunSprite, id);
    }
}

Rect MainModel::getMainFrameRect(int i)
{
    return Rect(static_cast<float>(i % kCellsPerRow * kCellWidth), static_cast<float>(i / kCellsPerRow * kCellHeight),
                static_cast<float>(kCellWidth), static_cast<float>(kCellHeight));
}

int MainModel::getFireInterval(int type, int level)
{
    const bool high = level >= 3;
    switch (type) {
    case WEAPON_F: return high ? 23 : 27;
    case WEAPON_L: return 27;
    case WEAPON_M: return 27;
    case WEAPON_A: return high ? 22 : 26;
    case WEAPON_R: return 55;
    case WEAPON_B: return 15;
    default: return 30;
    }
}

void MainModel::onEnter()
{
    Node::onEnter();
    if (!placed) {
        placed = true;
        rebornPosition = getPosition();
        seperatePosition = getPosition();
    }
}

PhysicsBody* MainModel::body() const { return getPhysicsBody(); }

void MainModel::update(float dt)
{
    if (shieldTime > 0) {
        shieldTime = tickDown(shieldTime, dt);
    } else if (shieldTime >= -49) {
        shieldTime = -100;
        shieldSprite->stopAllActions();
        shieldSprite->setVisible(false);
    }
    if (fireCooldown > 0) fireCooldown = tickDown(fireCooldown, dt);

    if (frameTick >= 0 && frameTick <= 59)
        frameTick = tickUp(frameTick, dt);
    else if (frameTick > 59)
        frameTick = 0;
    else
        return;
    animate(dt);
}

void MainModel::animate(float dt)
{
    if (jumping) {
        if (frameIndex != kCellJump) {
            frameIndex = kCellJump;
            frameTick = 0;
            showFrame();
        } else {
            // A somersault at 1200 degrees a second.
            jumpRotation = static_cast<int>(static_cast<float>(jumpRotation) + dt * 1200.f);
            bodySprite->setRotation(static_cast<float>(jumpRotation));
        }
        return;
    }
    jumpRotation = 0;
    bodySprite->setRotation(0.f);
    if (lastMoving != moving) {
        frameTick = 0;
        frameIndex = moving ? 0 : kCellIdleFirst;
        lastMoving = moving;
        setEffGun();
        showFrame();
        return;
    }
    if (moving)
        cycle(0, kCellRunLast, 3);
    else
        cycle(kCellIdleFirst, kCellIdleLast, 6);
}

void MainModel::cycle(int first, int last, int period)
{
    if (frameTick % period != 0) return;
    ++frameIndex;
    if (frameIndex > last) frameIndex = first;
    if (frameTick % (2 * period) != 0) setEffGun();
    showFrame();
}

void MainModel::showFrame()
{
    if (SpriteFrame* frame = MySprite::createSpriteFrame(kImgBodySheet, getMainFrameRect(frameIndex)))
        bodySprite->setSpriteFrame(frame);
}

void MainModel::setPositionToReborn(const Vec2& p)
{
    if (deadFlag || shieldTime > 0 || getTag() != 10) return;
    rebornPosition = p;
}

void MainModel::setSeperatePosition(const Vec2& p)
{
    if (deadFlag) return;
    seperatePosition = p;
}
