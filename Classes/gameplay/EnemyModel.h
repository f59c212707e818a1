#pragma once

#include <functional>

#include "ParserData/actionGame.h"
#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Node.h"

namespace engine {
class Animate;
class FiniteTimeAction;
class Sprite;
} // namespace engine

/// Every hostile figure of a level: the ordinary enemies (kinds 0..5, 10, 11: walkers, riflemen, the
/// grenadier, the flyer and two turrets) and the six bosses, which share the node and its fields.
///
/// Ownership: `createEnemy` and `createBoss` return autoreleased nodes; the play screen adds them to its
/// world layer, which owns them. The body picture (and a turret's gun or boss 1's gun) are children.
/// Everything the model does by itself runs as engine actions tagged by integers (revival 1, walk
/// animation 2, boss move 4, boss attack 5) on the node or on its body picture; removing the node from
/// its parent with clean-up stops them all, so no pending revival, volley or wait runs afterwards.
///
/// Timing: `update`/`updateBoss` are called once per play update; the shot timer moves by dt x 61 a call,
/// truncated, so one timer cycle (0..60) is about one second at 60 updates a second.
/// Main thread only (updates, contact callbacks and actions all run there).
class EnemyModel : public engine::Node {
public:
    /// An ordinary enemy of `kind`, blinking in for 2 s with its body off; null (logged) for a kind that
    /// has no picture. The caller places it with setInitPosition and adds it to the world layer.
    static EnemyModel* createEnemy(int kind, int lives, actionGame move);
    /// The boss of the current map (AppManager::getLevel), body active at once; null (logged) for a map
    /// number outside 1..6. The caller places it with setPositionBoss and adds it to the world layer.
    static EnemyModel* createBoss();
    ~EnemyModel() override;

    // ---- ordinary enemies --------------------------------------------------------------------
    /// `p` is the record's lower-left corner in level pixels; the enemy stands on its corrected y.
    void setInitPosition(engine::Vec2 p);
    engine::Vec2 getInitPosition() const { return initPosition; }
    int getHealth() const { return health; }
    int getLife() const { return life; }
    bool isBoss() const { return bossFlag; }
    using engine::Node::update;
    /// One play update; `target` is the player's position in the world layer.
    void update(float dt, engine::Vec2 target);
    /// A player bullet hit: health drops by `damage`, the picture flashes, at 0 or less the enemy dies.
    void beShoot(int damage);
    void die();
    /// Revives after `delay` seconds unless a revival is already waiting.
    void reborn(int delay);
    /// Leaves the world 2 seconds later.
    void remove();
    /// Walkers (kinds 0..2) turn round; others ignore it.
    void setBack();

    // ---- bosses --------------------------------------------------------------------------------
    /// `p` is the record's position in level pixels; the boss stands with its lower edge on it.
    void setPositionBoss(engine::Vec2 p);
    /// One play update of a boss; `target` is the player's position in the world layer.
    void updateBoss(float dt, engine::Vec2 target);
    void shootTypeBoss1(engine::Vec2 target);
    void shootTypeBoss2();
    void shootTypeBoss3(engine::Vec2 target);
    void shootTypeBoss4(engine::Vec2 target);
    void shootTypeBoss5(engine::Vec2 target);
    void shootTypeBoss6(engine::Vec2 target);
    void setMoveBoss4(bool toRight);
    void setMoveBoss5(bool toRight);
    void setEffectBoss4();
    void setEffectBoss5();
    void moveHead();
    void setEffEyeBoss6(engine::Vec2 point);
    void setEffHeadBoss6(engine::Vec2 point);

    // ---- shared effects --------------------------------------------------------------------------
    /// Cell `index` of a kind's sheet (7 columns); an empty rectangle for kinds without a sheet.
    static engine::Rect getEnemyFrameRect(int index, int kind);
    /// The 8-cell explosion of image 75 at 0.1 s a cell, restoring the previous frame at its end.
    static engine::Animate* getEffectDie();
    /// Puts the pictures of a death's explosion and a boss's charge-up in the texture cache, so that the first
    /// of them in a run does not decode a picture in the middle of play. Called by the level's build.
    static void preloadPictures();
    /// The hit flash (opacity 50/255 twice in 0.4 s); nothing for a null sprite.
    static void setEffectBeShoot(engine::Sprite* sprite);
    /// A boss's charge-up sprite: plays the 4 cells of image 8 `times` times, then removes itself.
    static engine::Sprite* getEffBossShoot(int times, bool first);
    /// The aim angle from `from` to `target` in degrees, 0..180 (acos of the horizontal ratio); 0 when the
    /// two points coincide.
    static float aimAngle(engine::Vec2 from, engine::Vec2 target);

    /// One bullet fired by an enemy or a boss: its type, degrees, position in its parent, and the parent.
    struct Shot {
        int type;
        float degrees;
        engine::Vec2 position;
        engine::Node* parent;
    };
    /// Observation point for tests and tools: called for every bullet fired (an empty function: none).
    static void setShotObserver(std::function<void(const Shot&)> observer);

    // ---- state, read by the play screen's rules and by tests --------------------------------------
    int getEnemyType() const { return enemyType; }
    int getMaxHealth() const { return maxHealth; }
    int getShootCount() const { return shootCount; }
    int getShootTimer() const { return shootTimer; }
    int getDirection() const { return direction; }
    engine::Sprite* getBodySprite() const { return bodySprite; }
    engine::Sprite* getGunSprite() const { return gunSprite; }

    /// A boss sleeps while the player is farther than this along x, world-layer pixels.
    static constexpr float kBossWakeDistance = 2000.f;

    /// Action and child tags.
    static constexpr int kTagReborn = 1;
    static constexpr int kTagWalkAnimation = 2;
    static constexpr int kTagBossSolid = 3;
    static constexpr int kTagBossMove = 4;
    static constexpr int kTagBossAttack = 5;

private:
    EnemyModel() = default;

    bool initEnemy();
    void born();
    void walk(float dt);
    void fly(float dt, engine::Vec2 target);
    void wait();
    void shoot(engine::Vec2 target);
    void setEffectShoot();
    /// The explosion, or a pause of its length when the picture is missing.
    static engine::FiniteTimeAction* explosionOrPause();
    /// Death's boss part: the burst of explosions and the delayed life step.
    void startBossBurst();
    /// Death's ordinary part: sounds and 1..3 coins.
    void dropCoins();

    bool initBoss1();
    bool initBoss2();
    bool initBoss3();
    bool initBoss4();
    bool initBoss5();
    bool initBoss6();
    /// Picture, size terms, node content size and the picture's place, shared by every boss.
    void setUpBossPicture(engine::Sprite* picture, float pictureYOffset);
    /// The hit outline (static edge polygon, category 32) through points (a x hw, b x hh).
    void attachBossOutline(const engine::Vec2* unitPoints, int count);
    /// The solid part: an empty child tagged 3 with its own static body of category 4.
    engine::Node* addBossSolid(const engine::Size& size, engine::Vec2 position, engine::PhysicsBody* body);
    /// Table point of bosses 2 and 3 as a position in the parent: corner + point x the node's scales.
    engine::Vec2 bossPointInParent(engine::Vec2 corner, engine::Vec2 point) const;
    engine::Vec2 lowerLeftCorner() const;
    /// Makes a bullet, places it and adds it to `parent`; tells the shot observer. Null when none is made.
    static engine::Sprite* fire(engine::Node* parent, int type, float degrees, engine::Vec2 position);
    /// Fires one bullet into the parent (world layer) at `position`; nothing without a parent.
    void fireIntoParent(int type, float degrees, engine::Vec2 position);
    /// Fires one bullet as a child of this node at `point` of its own space (bosses 4 and 5).
    void fireIntoSelf(int type, float degrees, engine::Vec2 point);
    /// [call, delay] `repeats` times; `call` gets the number of earlier calls (0 first).
    static engine::FiniteTimeAction* pattern(int repeats, float delay, std::function<void(int)> call);
    /// Ends an attack of bosses 1..3: reload, and stop every running action of the node.
    void endAttackBoss123();
    /// Ends an attack of bosses 4..6: reload and stop the attack action only (moves and floating go on).
    void endAttackBoss456();
    /// Runs an attack of bosses 4..6 as the one action tagged 5.
    void runBossAttack(engine::FiniteTimeAction* attack);
    /// A charge-up effect placed at `point` of this node.
    void addChargeUp(int times, bool first, engine::Vec2 point);
    /// The walk animation of bosses 4 and 5: cells 1, 2, 3, 4, 0 of `imageId` once, tagged 2.
    void playBossWalk(int imageId, float cellWidth, float cellHeight);

    int enemyType = 0;
    int health = 0;
    int maxHealth = 0;
    int life = 0;
    engine::Vec2 initPosition;
    actionGame action;
    int shootCount = 5;
    int direction = 1;
    int shootTimer = -1;
    int frameIndex = 0;
    bool bossFlag = false;
    engine::Sprite* bodySprite = nullptr;
    engine::Sprite* gunSprite = nullptr;
};
