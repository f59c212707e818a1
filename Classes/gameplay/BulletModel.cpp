/*
 * Creates the bullets of the player, the enemies and the bosses, and handles their hits. create()
 * chooses the kind, runs the matching init for damage, picture and body, and then starts the
 * flight with a moveType method. The inits share initPicture() and attachBody(), and must finish
 * scaling before attachBody() measures the sprite. A hit goes to collision(), which shows the
 * damage and usually ends in finish(). The damage, range and flight tables are plain functions of
 * type and level.
 */
#include "gameplay/BulletModel.h"

#include <new>

#include "engine/action/Animate.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/RotateBy.h"
#include "engine/action/ScaleBy.h"
#include "engine/action/Sequence.h"
#include "engine/base/StringUtils.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/scene/Label.h"
#include "utils/GameConstants.h"
#include "utils/Util.h"
#include "widgets/MySprite.h"

using namespace engine;

namespace {
constexpr int kImgEnemyShot = 74;
constexpr int kImgGrenade = 118;
constexpr int kImgBossBullet = 7;
/// Bricks, boxes, items and enemies.
constexpr int kMainContactTest = CATEGORY_BRICK | CATEGORY_BOX | CATEGORY_ITEM | CATEGORY_ENEMY;
/// The player, bricks and boxes.
constexpr int kEnemyContactTest = CATEGORY_PLAYER | CATEGORY_BRICK | CATEGORY_BOX;
/// Rests and rolls on lands.
constexpr int kRollOnLands = CATEGORY_LAND;
constexpr int kZEnemyBullet = 1;
constexpr int kZBossBullet = 3;

/// Image id of a player bullet's picture, or -1.
int mainImage(int type)
{
    // Relies on the weapon constants and the picture ids both running in the same unbroken order.
    if (type >= WEAPON_F && type <= WEAPON_B) return 67 + type;
    if (type == BULLET_M_FRAGMENT) return 69;
    return -1;
}

/// Image id of a boss bullet's picture, or -1.
int bossImage(int type)
{
    switch (type) {
    case 5: return 18;
    case 6: return 17;
    case 7: return 16;
    case 10: return 13;
    case 12: return 6;
    // The remaining types from 1 to 13, such as 1, 8 and 13, share one picture.
    default: return type >= 1 && type <= 13 ? kImgBossBullet : -1;
    }
}

/// Gives the sprite the picture of `id` (none for -1).
bool initPicture(Sprite* sprite, int id)
{
    // A missing id is not a failure: the sprite starts without a picture and the bullet still
    // works. The qualified call runs the base init directly.
    if (id < 0) return sprite->Sprite::init();
    Texture2D* texture = MySprite::getTexttureCacle(id);
    // An id whose texture can't be had gets the placeholder, so the bullet can still be seen.
    if (!texture) texture = MySprite::placeholderTexture();
    return texture ? sprite->initWithTexture(texture) : sprite->Sprite::init();
}
} // namespace

BulletModel::~BulletModel() = default;

void BulletModel::preloadPictures()
{
    // The result is dropped; the calls are made for their effect on the texture store.
    for (int id : {kImgEnemyShot, kImgGrenade, kImgBossBullet}) MySprite::getTexttureCacle(id);
}

// isMain is tested first, so a player bullet may have any type. Otherwise a type above 0 is a boss
// bullet, and 0 or less an enemy one.
BulletModel* BulletModel::create(bool isMain, int type, int level, float degrees)
{
    BulletModel* bullet = new (std::nothrow) BulletModel();
    if (!bullet) return nullptr;
    bullet->isMain = isMain;
    bullet->bulletType = type;
    bullet->bulletLevel = level;
    bool ok;
    if (isMain) {
        ok = bullet->initMainBullet();
        if (ok) {
            bullet->setRotation(-degrees);
            bullet->moveTypeMain(degrees, getBulletRange(type, level));
        }
    } else if (type > 0) {
        ok = bullet->initBossBullet();
        if (ok) {
            // Types above 4 are turned half a turn further than a player bullet: an angle of 30
            // gives -210. Types 1 to 4 keep their rotation.
            if (type > 4) bullet->setRotation(-degrees - 180.f);
            bullet->moveTypeBoss(degrees);
        }
    } else {
        ok = bullet->initEnemyBullet();
        if (ok) bullet->moveTypeEnemies(degrees);
    }
    if (!ok) {
        // Not autoreleased yet, so a failed bullet is deleted directly.
        delete bullet;
        return nullptr;
    }
    bullet->autorelease();
    return bullet;
}

// F does 7, 10 and then 12 from level 3 on. A does 11 at level 2, and R does 8, 12 and 16 at
// levels 1 to 3. L, M and the fragment do 2 up to level 3 and 5 above it. An unlisted type does 5.
int BulletModel::getBulletDamage(int type, int level)
{
    int damage = 5;
    switch (type) {
    case WEAPON_F:
        damage += 2;
        if (level == 2) damage += 3;
        else if (level > 2) damage += 5;
        break;
    case WEAPON_L:
    case WEAPON_M:
    case BULLET_M_FRAGMENT: damage = level > 3 ? 5 : 2; break;
    case WEAPON_A: damage += 3 * level; break;
    case WEAPON_R:
        damage += 3;
        if (level > 1) damage += 4 * (level - 1);
        break;
    case WEAPON_B: damage = 1; break;
    default: break;
    }
    return damage;
}

// A factor around 1 that create() passes to moveTypeMain(). F stays at 1 up to level 2 and reaches
// 1.3 at level 4; L goes from 0.8 to 0.85 above level 2; A has 1.2 at level 2.
float BulletModel::getBulletRange(int type, int level)
{
    double range = 1.0;
    switch (type) {
    case WEAPON_F:
        if (level > 2) range += 0.15 * (level - 2);
        break;
    case WEAPON_L: range -= level > 2 ? 0.15 : 0.2; break;
    case WEAPON_M: range -= 0.3; break;
    case WEAPON_A: range += 0.1 * level; break;
    case WEAPON_B: range += 0.15; break;
    case BULLET_M_FRAGMENT: range = 0.35; break;
    default: break;
    }
    return static_cast<float>(range);
}

float BulletModel::getBulletFlyTime(int type)
{
    switch (type) {
    case WEAPON_F: return 0.6f;
    case WEAPON_R: return 0.65f;
    case WEAPON_B: return 0.7f;
    case BULLET_M_FRAGMENT: return 0.3f;
    default: return 0.5f;
    }
}

bool BulletModel::getBossFlight(int type, float& distance, float& duration)
{
    struct Flight {
        float distance;
        float duration;
    };
    static const Flight kFlights[13] = {{700.f, 1.2f},  {1500.f, 1.5f}, {1000.f, 1.0f}, {1000.f, 1.4f}, {1000.f, 1.5f},
                                        {1000.f, 1.0f}, {1000.f, 1.4f}, {2000.f, 6.0f}, {1500.f, 3.0f}, {1200.f, 1.4f},
                                        {1500.f, 5.0f}, {1500.f, 1.6f}, {2000.f, 5.0f}};
    // Types outside the table return false and leave both outputs untouched. Type 8 reads entry 7:
    // distance 2000, duration 6.
    if (type < 1 || type > 13) return false;
    distance = kFlights[type - 1].distance;
    duration = kFlights[type - 1].duration;
    return true;
}

Size BulletModel::scaledSize() const
{
    const Size size = getContentSize();
    // The content size leaves out the sprite's own scale, so it is multiplied in here.
    return Size(size.width * getScaleX(), size.height * getScaleY());
}

bool BulletModel::attachBody(bool box, int category, int contactTest, int collision, bool gravity)
{
    const Size size = scaledSize();
    const PhysicsMaterial material(0.f, 0.f, 0.f);
    PhysicsBody* physics = nullptr;
    if (box) {
        physics = PhysicsBody::createBox(size, material);
    } else {
        // Takes half the side along the axis with the smaller scale. A 40 by 40 picture scaled 0.8
        // by 1 gives a radius of 16; equal scales use the height.
        const float radius = getScaleX() < getScaleY() ? size.width / 2.f : size.height / 2.f;
        physics = PhysicsBody::createCircle(radius, material);
    }
    if (!physics) return false;
    physics->getFirstShape()->setDensity(100.f);
    physics->setDynamic(true);
    physics->setRotationEnable(false);
    physics->setGravityEnable(gravity);
    physics->setCategoryBitmask(category);
    physics->setContactTestBitmask(contactTest);
    // With a collision mask of 0 the bullet isn't stopped by solids, while the contact mask still
    // asks for the hit to be reported.
    physics->setCollisionBitmask(collision);
    setPhysicsBody(physics);
    return true;
}

bool BulletModel::initMainBullet()
{
    bulletDamage = getBulletDamage(bulletType, bulletLevel);
    if (!initPicture(this, mainImage(bulletType))) return false;
    // These three grow with their level: level 3 gives 0.52 + 0.36 = 0.88. Other types keep their
    // scale until reScaleSprite().
    if (bulletType == WEAPON_F || bulletType == WEAPON_L || bulletType == WEAPON_A)
        setScale(static_cast<float>(0.52 + 0.12 * bulletLevel));
    Util::reScaleSprite(this);
    const bool box = bulletType == WEAPON_A || bulletType == WEAPON_R;
    return attachBody(box, CATEGORY_PLAYER_BULLET, kMainContactTest, 0, false);
}

bool BulletModel::initEnemyBullet()
{
    bulletDamage = 1;
    const bool grenade = bulletType == -1;
    bool ok;
    if (grenade) {
        SpriteFrame* frame = MySprite::createSpriteFrame(kImgGrenade, Rect(0.f, 0.f, 71.f, 55.f));
        ok = frame ? initWithSpriteFrame(frame) : initPicture(this, -1);
    } else {
        // Only type 0 has a picture here; types below -1 fly without one.
        ok = initPicture(this, bulletType == 0 ? kImgEnemyShot : -1);
    }
    if (!ok) return false;
    Util::reScaleSprite(this);
    // A grenade has gravity and collides with lands. Any other enemy bullet flies without gravity
    // and collides with nothing.
    if (!attachBody(false, CATEGORY_ENEMY_BULLET, kEnemyContactTest, grenade ? kRollOnLands : 0, grenade))
        return false;
    if (grenade) {
        if (Animate* spin = getEffectBomb()) runAction(RepeatForever::create(spin));
    }
    setLocalZOrder(kZEnemyBullet);
    return true;
}

bool BulletModel::initBossBullet()
{
    bulletDamage = 1;
    bool ok;
    if (bulletType == 8) {
        SpriteFrame* frame = MySprite::createSpriteFrame(kImgBossBullet, Rect(0.f, 0.f, 100.f, 100.f));
        ok = frame ? initWithSpriteFrame(frame) : initPicture(this, -1);
    } else {
        ok = initPicture(this, bossImage(bulletType));
    }
    if (!ok) return false;
    // These three are carriers of their effect or of a spinning copy: the bullet itself is not seen.
    if (bulletType == 8 || bulletType == 9 || bulletType == 13) setOpacity(0);
    if (bulletType == 8) addEffectBL8();
    if (bulletType == 9) addEffectBL9();
    // Placed at the middle of the right edge, measured before reScaleSprite() runs.
    if (bulletType == 12) addFire(Vec2(getContentSize().width, getContentSize().height / 2.f));
    if (bulletType != 13) Util::reScaleSprite(this);
    // Both types fall, but only 13 collides with lands; type 3 drops through them.
    const bool falls = bulletType == 3 || bulletType == 13;
    if (!attachBody(false, CATEGORY_ENEMY_BULLET, kEnemyContactTest, bulletType == 13 ? kRollOnLands : 0, falls))
        return false;
    setLocalZOrder(kZBossBullet);
    if (bulletType == 13) {
        Sprite* copy = MySprite::create(kImgBossBullet);
        const Size size = scaledSize();
        copy->setPosition(Vec2(size.width / 2.f, size.height / 2.f));
        // Half a turn in 0.4 s, so a full turn takes 0.8 s. The copy turns by itself because the
        // body has its rotation switched off.
        copy->runAction(RepeatForever::create(RotateBy::create(0.4f, 180.f)));
        addChild(copy);
    }
    return true;
}

void BulletModel::collision(bool showDamage)
{
    Node* parent = getParent();
    if (showDamage && parent) {
        // The number is added to the parent, not to the bullet, so it stays when the bullet is
        // removed.
        if (Label* label = displayDamageBullet(getPosition(), bulletDamage)) parent->addChild(label);
    }
    // R goes through what it hits.
    if (isMain && bulletType == WEAPON_R) return;
    // Runs before finish(), while the bullet still has its place in the parent.
    if (isMain && bulletType == WEAPON_M) createSubBL();
    finish();
}

void BulletModel::finish()
{
    stopAllActions();
    if (PhysicsBody* physics = getPhysicsBody()) physics->setEnabled(false);
    // Comes last, because leaving the parent may free the bullet.
    removeFromParent();
}

void BulletModel::reUse(bool, int, int, float) {}

Label* displayDamageBullet(const Vec2& position, int damage)
{
    // The number shown is ten times the damage, so 7 appears as 70.
    Label* label = Label::createWithTTF(StringUtils::format("%d", damage * 10), "fonts/UTM BanqueB.ttf", 25.f);
    if (!label) return nullptr;
    label->setColor(Color3B(255, 0, 0));
    label->setPosition(position);
    // The division is in whole numbers: damage 1 grows to 1.1, 7 to 1.2 and 12 to 1.4. The label
    // removes itself once it has grown.
    const float growth = 1.f + static_cast<float>(damage / 4 + 1) * 0.1f;
    label->runAction(Sequence::create(ScaleBy::create(0.2f, growth), RemoveSelf::create()));
    return label;
}
