#pragma once

#include "engine/scene/Sprite.h"

/// Every collectable and invisible trigger of a level, by its kind (TYPE_ITEM): the triggers -4..-1
/// (static columns), the supply carrier 0 (flies through everything; only player bullets touch it), the
/// weapon pick-ups 1..6, a life 7 and the coins 8 (silver) and 9 (gold), which fall and rest on lands,
/// bricks and boxes. The play screen's contact rules decide when an item is eaten and apply its effect.
class ItemModel : public engine::Sprite {
public:
    /// A new autoreleased item of `kind`; coins are launched at once. Null, logged, for a kind outside
    /// -4..9 (no picture, and no effect that a level could rely on).
    static ItemModel* create(int kind);
    /// Puts the coins' and the carrier's pictures in the texture cache (see EnemyModel::preloadPictures).
    static void preloadPictures();

    int getType() const { return itemType; }
    /// Pops the item up: 45 to 135 degrees, 50 to 200 pixels per second.
    void move();
    /// On an eaten carrier trigger: sends a carrier from 800 pixels behind it, which crosses the world at
    /// 6 pixels an update bobbing 200 pixels around height 450, and leaves after 5000 pixels.
    void deliver();
    /// A player bullet hit the carrier: `choice` 0 drops one of the weapons L, M, A, R, B, -1 may also
    /// drop a life, any other value is the kind dropped. The carrier then leaves. Once per carrier.
    void fall(int choice);
    /// Leaves the world; pick-ups (kind above 0) play the eating sound.
    void beEat();

    /// Battle-zone trigger values; the setters ignore 0.
    void setDeltaX(int value);
    int getDeltaX() const { return deltaX; }
    void setRadius(int value);
    int getRadius() const { return zoneRadius; }

    void setAnimCoin();
    void setAnimDeliver();

private:
    ItemModel() = default;
    bool initItem(int kind);
    /// A pick-up standing on something loses its sideways speed: lands and bricks have no friction, so a
    /// launched coin would otherwise slide on until it falls off out of reach.
    void update(float dt) override;

    int itemType = 0;
    int deltaX = 0;
    int zoneRadius = 0;
    /// Vertical speed at the last update, pixels per second.
    float lastVelocityY = 0.f;
};
