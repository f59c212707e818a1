#pragma once

#include "ParserData/actionGame.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/base/Vector.h"
#include "engine/scene/Node.h"

namespace engine {
class FiniteTimeAction;
class Sprite;
} // namespace engine

/// One platform of a level: a plain land (type 0), a spring (4), a moving land (5) or an invisible enemy
/// turn marker (9), each a node with one static box body centred on it. Plain and moving lands are
/// one-way: their main body only reports the soldier, and the play screen's contact rules turn on a
/// second, solid standing body (child tag 1) while he stands on the land. Moving lands run the level
/// record's movement. Lives in the world layer until the streaming removes its chunk.
class LandModel : public engine::Node {
public:
    /// Tag of the standing body's child node.
    static constexpr int TAG_STAND_BODY = 1;

    /// A new autoreleased land. Plain kinds take `size` (map pixels); a moving land takes its size from
    /// its picture, chosen by `subType` 1 (long) or 2 (short). Null, logged, for any other moving subType.
    static LandModel* create(const engine::Size& size, int type, int subType);

    /// Places the land from its level record: `mapPosition` is its lower-left corner in map pixels.
    void setPositionLand(const engine::Vec2& mapPosition);
    /// Keeps the movement and starts it, unless it waits for the first landing.
    void setAction(const actionGame& action);
    /// Starts the kept movement: a there-and-back path (typeAction 2) or a circle (1); others keep still.
    void runActionMove();

    /// Adds the standing body (not on springs, not twice); starts a waiting moving land.
    void turnOn();
    /// Removes the standing body when it exists.
    void turnOff();
    bool isTurnOn() const { return turnedOn; }
    int getType() const { return landType; }
    const engine::Size& getLandSize() const { return landSize; }

    void initLand() {}
    void initNormalLand(const engine::Size& size);
    bool initMoveLand(int subType);
    void createAnimMLand(engine::Sprite* sprite, int subType);

private:
    LandModel() = default;
    bool initWith(const engine::Size& size, int type, int subType);
    void runCircle();

    engine::Size landSize;
    int landType = 0;
    bool turnedOn = false;
    actionGame moveAction;
};

/// The legs of `action` (tiles; speed in tiles per second) as move-by actions out along the legs and back
/// in reverse order: [F(begin), F(mid), F(end), R(end), R(mid), R(begin)]. A zero leg ends the path (a
/// zero first leg gives an empty list); a speed below 1 is refused (logged) with an empty list.
engine::Vector<engine::FiniteTimeAction*> createMoveActions(const actionGame& action);
