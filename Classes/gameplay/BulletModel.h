#pragma once

#include "engine/base/Vec2.h"
#include "engine/scene/Sprite.h"

namespace engine {
class Animate;
class Label;
} // namespace engine

/// Every projectile: the soldier's six weapons and the fragments of weapon M (type 33), the ordinary
/// enemies' shot (type 0) and grenade (type -1), and the thirteen boss bullets (types 1..13).
///
/// create() picks picture, physics body and flight from its arguments and returns the bullet already flying;
/// the shooter places it and adds it to a parent. The bullet removes itself when its flight ends, after its
/// timed end, or on collision(); the play screen's contact handler decides hits, calls collision() and reads
/// getDamage(). Player bullets are category 64 (testing bricks, boxes, items, enemies), enemy and boss bullets
/// 128 (testing the player, bricks, boxes). Main thread only.
class BulletModel : public engine::Sprite {
public:
    /// Autoreleased bullet, flying; degrees counter-clockwise from the positive x axis (0 right, 180 left).
    /// Player bullets: type TYPE_WEAPON 0..5 or 33, level 1..4; enemies and bosses pass level 1.
    static BulletModel* create(bool isMain, int type, int level, float degrees);
    /// Puts the enemies' and bosses' shot pictures in the texture cache (see EnemyModel::preloadPictures).
    static void preloadPictures();
    ~BulletModel() override;

    int getDamage() const { return bulletDamage; }
    /// The bullet hit something: shows its damage number when `showDamage` (and it has a parent), then ends,
    /// except a player R bullet, which keeps flying. A player M bullet splits into fragments as it ends.
    void collision(bool showDamage);
    /// Has no effect (bullets are not recycled).
    void reUse(bool isMain, int type, int level, float degrees);

    bool getIsMain() const { return isMain; }
    int getBulletType() const { return bulletType; }
    int getBulletLevel() const { return bulletLevel; }

    /// Damage, range factor (distance flown = 550 x range) and flight time in seconds of player bullets.
    static int getBulletDamage(int type, int level);
    static float getBulletRange(int type, int level);
    static float getBulletFlyTime(int type);
    /// Distance (pixels) and duration (seconds) of a boss bullet's flight; false for a type without one.
    static bool getBossFlight(int type, float& distance, float& duration);

    /// Distance flown by a player bullet, in design pixels.
    static constexpr float kMainDistance = 550.f;

private:
    BulletModel() = default;
    bool initMainBullet();
    bool initEnemyBullet();
    bool initBossBullet();
    void moveTypeMain(float degrees, float range);
    void moveTypeEnemies(float degrees);
    void moveTypeBoss(float degrees);
    /// The fragments of an M bullet, added to this bullet's parent at its position; none without a parent.
    void createSubBL();
    /// The grenade's five-cell spin.
    engine::Animate* getEffectBomb();
    void addFire(const engine::Vec2& at);
    void addEffectBL8();
    void addEffectBL9();
    /// Attaches a dynamic, non-rotating body of the sprite's scaled size (a box, or a circle) with the masks.
    bool attachBody(bool box, int category, int contactTest, int collision, bool gravity);
    /// The content size times the sprite's scales.
    engine::Size scaledSize() const;
    /// Ends the bullet: actions stopped, body off, out of its parent.
    void finish();

    bool isMain = false;
    int bulletType = 0;
    int bulletLevel = 1;
    int bulletDamage = 1;
};

/// A floating damage number ("%d" of damage x 10, red) at `position`, growing for 0.2 s and then removing
/// itself; autoreleased, for the caller to add.
engine::Label* displayDamageBullet(const engine::Vec2& position, int damage);
