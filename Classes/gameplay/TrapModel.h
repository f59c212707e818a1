#pragma once

#include "ParserData/actionGame.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Node.h"

namespace engine {
class Sprite;
} // namespace engine

/// A fixed hazard of a level, by the record's subType: 1 a bare laser zone, 2 a laser beam hanging from a
/// solid emitter, 3 a spinning saw, 4 and 5 bridges (solid moving platforms). Every body is static with
/// the trap category (48), reporting the soldier; the play screen's contact rules decide what a touch
/// does. Lives in the world layer until the streaming removes its chunk.
class TrapModel : public engine::Node {
public:
    /// Tag of the single out-and-back trip of a waiting bridge.
    static constexpr int TAG_TRIP = 5;

    /// A new autoreleased trap of kind `subType`, rotated clockwise by `degrees` when not 0 (bodies
    /// included). Null, logged, for a kind outside 1..5.
    static TrapModel* create(const engine::Size& size, int subType, const actionGame& action, float degrees);

    /// Places the trap from its record position (map pixels): the lower-left corner of lasers of kind 1
    /// and of bridges, the centre of laser2 and the saw.
    void setInitPosition(const engine::Vec2& p);
    /// A touch on a waiting bridge: one trip out and back, ignored while a trip runs.
    void runActionMove();
    /// Runs the path forever on `node` (the trap itself or a laser2's beam).
    void runActionMove(engine::Node* node);
    int getType() const { return trapType; }
    const engine::Size& getTrapSize() const { return trapSize; }
    /// The beam of a laser2 or the picture of a bridge; null for the other kinds.
    engine::Sprite* getPartSprite() const { return partSprite; }

    void initLaser1(const engine::Size& size);
    void initLaser2(float degrees);
    void initSaw();
    void initBridge(bool first);

private:
    TrapModel() = default;
    bool initWith(const engine::Size& size, int subType, const actionGame& action, float degrees);

    engine::Size trapSize;
    int trapType = 0;
    engine::Vec2 scaleFactor{1.f, 1.f};
    actionGame moveAction;
    engine::Sprite* partSprite = nullptr;
};
