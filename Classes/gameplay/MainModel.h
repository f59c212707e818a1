#pragma once

#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Node.h"

namespace engine {
class Sprite;
} // namespace engine

/// The soldier the player steers: a node with one dynamic physics body (category 1, every mask bit), a body
/// sprite cut from the seven-column sheet, a gun sprite showing the current weapon and a shield sprite shown
/// after each revive.
///
/// The play screen owns it (as a child of the world layer, tag 10, or of a ridden moving land, tag 9), calls
/// update() once per play update (the node's own update schedule is not used), forwards the held buttons to
/// setMove(), jump() and shoot(), and reports every contact rule through the other operations: the soldier
/// never looks at other game objects itself.
///
/// Timers and cooldowns count ticks of dt x 61 stored as ints truncated toward zero: a countdown loses two
/// and a count-up gains one per update at 60 frames a second.
/// Main thread only; the delayed steps of death and revive are actions on the node and its sprites.
class MainModel : public engine::Node {
public:
    /// Autoreleased soldier with weapon F at its saved level and its physics body; null when a sprite or the
    /// body cannot be made.
    static MainModel* create();
    /// Puts the pictures of the soldier's blood and hearts in the texture cache (see EnemyModel::preloadPictures).
    static void preloadPictures();

    /// Builds the sprites and the content size (the body sheet's cell scaled by the node's aspect correction).
    void initMain();
    /// Switches weapon: the saved level of `type` (clamped to 1..4) and its gun picture.
    void setBulletType(int type);
    void setGun();

    int getHealth() const { return curHealth; }
    int getMaxHealth() const { return maxHealth; }

    /// One animation and timer step; called by the play screen, not by the node's schedule.
    void update(float dt) override;
    /// dir 1 right, -1 left, 0 stop (7 pixels an update). True when the soldier moved.
    bool setMove(int dir);
    /// A normal jump (needs the soldier on the ground) or, with normal false, a spring's launch (any time).
    void jump(bool normal);
    /// Landing: ends a jump.
    void enableJump();
    /// Fires the current weapon unless out of lives, dead or cooling down.
    void shoot();
    /// TYPE_ITEM kind: 1..6 a weapon, 7 one more life; others nothing.
    void eatItem(int kind);
    void itemHealth();
    /// kind 0 touched by an enemy or trap, 1 a death zone, 2 an enemy bullet; `from` is where the hit came from.
    void beShoot(int damage, const engine::Vec2& from, int kind);
    /// dir 0: no knock-back.
    void die(int dir);
    /// Revive at the last safe point, adding `lives`.
    void reborn(int lives);

    void setEffectShoot();
    void setEffGun();
    void setEffectBleed();
    void setRebornSheild();

    void setPositionToReborn(const engine::Vec2& p);
    void setSeperatePosition(const engine::Vec2& p);
    void setCollisionWall(int side) { collisionWall = side; }
    int getMaxX() const { return maxX; }
    void setEnableMaxX(bool on) { enableMaxX = on; }
    bool isDead() const { return deadFlag; }

    /// Cell i of the body sheet: seven cells of 81 x 123 texture pixels per row.
    static engine::Rect getMainFrameRect(int i);
    /// Ticks between two shots of a weapon at a level.
    static int getFireInterval(int type, int level);

    /// The first entry into the scene records where the soldier was placed as its revive point, so a hit
    /// before the first landing revives it at the start rather than near x 0. Calls Node::onEnter.
    void onEnter() override;

    // Read-only state for the play screen's run hash and for tests.
    int getBulletType() const { return bulletType; }
    int getBulletLevel() const { return bulletLevel; }
    int getFireCooldown() const { return fireCooldown; }
    int getFrameIndex() const { return frameIndex; }
    int getFrameTick() const { return frameTick; }
    int getShieldTime() const { return shieldTime; }
    bool isJumping() const { return jumping; }
    bool isFaceRight() const { return faceRight; }
    const engine::Vec2& getRebornPosition() const { return rebornPosition; }
    engine::Sprite* getBodySprite() const { return bodySprite; }
    engine::Sprite* getGunSprite() const { return gunSprite; }
    engine::Sprite* getShieldSprite() const { return shieldSprite; }

    /// Image ids of the gun pictures by weapon (F, L, M, A, R, B).
    static const int gunTextureIds[6];

private:
    MainModel() = default;
    bool initBody();
    /// Shows cell `frameIndex` of the body sheet.
    void showFrame();
    /// The step of update() that runs after the tick: the jump spin or the walk/idle cycle.
    void animate(float dt);
    /// Advances the walk (first 0, last 6, period 3) or idle (8, 11, 6) cycle.
    void cycle(int first, int last, int period);
    /// The physics body, or null.
    engine::PhysicsBody* body() const;

    engine::Vec2 rebornPosition;
    engine::Vec2 seperatePosition;
    int rebornOffsetX = 0;
    int collisionWall = 0;
    int bulletType = 0;
    int bulletLevel = 1;
    int curHealth = 3;
    int maxHealth = 3;
    bool faceRight = true;
    bool jumping = false;
    bool moving = false;
    bool lastMoving = false;
    bool deadFlag = false;
    int maxX = 0;
    bool enableMaxX = true;
    int frameTick = 0;
    int fireCooldown = 0;
    int frameIndex = 0;
    int jumpRotation = 0;
    int shieldTime = -100;
    bool gunTilt = false;
    engine::Sprite* bodySprite = nullptr;
    engine::Sprite* gunSprite = nullptr;
    engine::Sprite* shieldSprite = nullptr;
    /// Set once the revive point has been taken from the placement.
    bool placed = false;
};
