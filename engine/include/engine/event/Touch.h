#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"

namespace engine {

/// One finger (or the mouse) from its press to its release, in design coordinates (y up).
/// Created by the GLView on touch-begin and kept until the touch ends; listeners that want it
/// longer retain it. The id is the platform's pointer id, stable for the life of the touch.
class Touch : public Ref {
public:
    static Touch* create(int id, const Vec2& location);

    int getId() const { return _id; }
    Vec2 getLocation() const { return _location; }
    Vec2 getPreviousLocation() const { return _previousLocation; }
    /// Where the touch began.
    Vec2 getStartLocation() const { return _startLocation; }
    /// Movement since the previous event of this touch.
    Vec2 getDelta() const { return _location - _previousLocation; }

    /// Moves the touch: the current location becomes the previous one.
    void setLocation(const Vec2& location);

private:
    Touch(int id, const Vec2& location);

    int _id;
    Vec2 _location;
    Vec2 _previousLocation;
    Vec2 _startLocation;
};

} // namespace engine
