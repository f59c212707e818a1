#pragma once

#include <string>

#include "engine/base/Vec2.h"

// Shared values of the gameplay: object types of the level files, weapons, item kinds, the play loop's
// states and the physics categories. The numbers are what level files, saved keys and masks rely on.

/// The "type" entry of a level object.
enum TYPE_OBJECT {
    OBJECT_LAND = 0,
    OBJECT_BRICK = 1,
    OBJECT_BOX = 2,
    OBJECT_PLAYER = 3,
    OBJECT_SPRING = 4,
    OBJECT_MOVING_LAND = 5,
    OBJECT_ENEMY = 6,
    OBJECT_BOSS = 7,
    OBJECT_TRAP = 8,
    OBJECT_TURN_MARKER = 9,
    OBJECT_ITEM = 10,
};

/// The soldier's six weapons; also the index of "key_save_bullet%d".
enum TYPE_WEAPON {
    WEAPON_F = 0,
    WEAPON_L = 1,
    WEAPON_M = 2,
    WEAPON_A = 3,
    WEAPON_R = 4,
    WEAPON_B = 5,
};
constexpr int WEAPON_COUNT = 6;
/// Bullet type of a weapon M fragment.
constexpr int BULLET_M_FRAGMENT = 33;

/// Kinds of collectables and invisible triggers (the subType of a level item).
enum TYPE_ITEM {
    ITEM_TRACKING_ON = -4,
    ITEM_TRACKING_OFF = -3,
    ITEM_BATTLE_ZONE = -2,
    ITEM_CALL_CARRIER = -1,
    ITEM_CARRIER = 0,
    ITEM_WEAPON_F = 1,
    ITEM_WEAPON_L = 2,
    ITEM_WEAPON_M = 3,
    ITEM_WEAPON_A = 4,
    ITEM_WEAPON_R = 5,
    ITEM_WEAPON_B = 6,
    ITEM_LIFE = 7,
    ITEM_SILVER_COIN = 8,
    ITEM_GOLD_COIN = 9,
};

/// States of the play screen's loop.
enum STATE_GAME {
    STATE_INIT = 1,
    STATE_PLAY = 2,
    STATE_GAMEOVER = 3,
    STATE_READY = 4,
};

/// Physics category bits of the gameplay bodies. Some values share bits on purpose (17 = player | item,
/// 48 = item | enemy, 130 = land | enemy bullet): listeners dispatch on the exact value, masks on the bits.
enum CATEGORY_BODY {
    CATEGORY_PLAYER = 1,
    CATEGORY_LAND = 2,
    CATEGORY_BRICK = 4,
    CATEGORY_BOX = 8,
    CATEGORY_ITEM = 16,
    CATEGORY_LAND_STAND = 17,
    CATEGORY_ENEMY = 32,
    CATEGORY_TRAP = 48,
    CATEGORY_PLAYER_BULLET = 64,
    CATEGORY_ENEMY_BULLET = 128,
    CATEGORY_TURN_MARKER = 130,
};

/// Play screen backdrop of each map (row = map 1 to 6): the fixed picture and the parallax strip, image ids.
constexpr int MAP_COUNT = 6;
constexpr int mapBackgroundIds[MAP_COUNT][2] = {
    {42, 43}, {44, 45}, {46, 47}, {48, 49}, {50, 51}, {52, 53},
};

/// Map selection: the picture of each map's button, by cell (cell i = map i + 1), image ids.
constexpr int mapButtonImageIds[MAP_COUNT] = {154, 155, 156, 157, 158, 159};

/// Bosses' muzzle points in unscaled pixels of the boss picture, from its lower-left corner. Bosses 2 and 3
/// scale them by the node's scales into the parent, bosses 4 and 5 use them in their own node space and
/// boss 6 adds its one point unscaled to its lower-left corner.
inline constexpr engine::Vec2 shootPosBoss2[] = {{77.f, 424.f}, {0.f, 334.f}, {240.f, 324.f}, {100.f, 115.f}};
inline constexpr engine::Vec2 shootPosBoss3[] = {
    {0.f, 333.f}, {240.f, 355.f}, {0.f, 143.f}, {210.f, 150.f}, {120.f, 180.f}};
inline constexpr engine::Vec2 shootPosBoss4[] = {{5.f, 210.f}, {320.f, 270.f}};
inline constexpr engine::Vec2 shootPosBoss5[] = {{85.f, 160.f}, {130.f, 60.f}};
inline constexpr engine::Vec2 shootPosBoss6 = {175.f, 95.f};

/// The coin shop's packs by cell: 0 the free pack paid by a rewarded video, 1 to 3 the store packs.
constexpr int COIN_PACK_COUNT = 4;
inline const std::string coinPackNames[COIN_PACK_COUNT] = {"FREE COIN", "800 COINS", "1800 COINS", "5000 COINS"};
inline constexpr int coinPackImageIds[COIN_PACK_COUNT] = {163, 164, 165, 166};

/// The upgrade screen's items: the six weapons in TYPE_WEAPON order, then the extra lives.
constexpr int UPGRADE_ITEM_COUNT = 7;
constexpr int UPGRADE_ITEM_LIFE = 6;
inline const std::string upgradeItemNames[UPGRADE_ITEM_COUNT] = {"F-Weapon", "L-Weapon", "M-Weapon", "A-Weapon",
                                                                 "R-Weapon", "B-Weapon", "Life"};
inline constexpr int upgradeItemImageIds[UPGRADE_ITEM_COUNT] = {176, 177, 178, 174, 179, 175, 173};
