#pragma once

#include "ParserData/actionGame.h"
#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

/// One object of a level file as the level reader delivers it: its TYPE_OBJECT, kind, size and
/// lower-left corner in map pixels (y up), lives, trap angle and movement. Reference counted; who holds
/// the reference is told by ObjectGameGroup.
class ObjectGame : public engine::Ref {
public:
    /// A record with the defaults (type -1, everything else zero, the default movement), autoreleased.
    static ObjectGame* create();

    void setType(int type) { _type = type; }
    void setSubType(int subType) { _subType = subType; }
    void setSize(int width, int height) { _size = engine::Size(static_cast<float>(width), static_cast<float>(height)); }
    void setInitPosition(int x, int y) { _initPosition = engine::Vec2(static_cast<float>(x), static_cast<float>(y)); }
    void setLife(int life) { _life = life; }
    void setAngle(float angle) { _angle = angle; }
    void setActionGame(const actionGame& action) { _action = action; }

    int getType() const { return _type; }
    int getSubType() const { return _subType; }
    int getLife() const { return _life; }
    float getAngle() const { return _angle; }
    engine::Size getSize() const { return _size; }
    engine::Vec2 getInitPosition() const { return _initPosition; }
    actionGame getAction() const { return _action; }

private:
    ObjectGame() = default;

    int _life = 0;
    int _type = -1;
    int _subType = 0;
    engine::Size _size;
    engine::Vec2 _initPosition;
    actionGame _action;
    float _angle = 0.f;
};
