/*
 * Holds a touch's id with its start, previous and current positions; setLocation() saves the
 * current position as the previous one before replacing it.
 */
#include "engine/event/Touch.h"

namespace engine {

Touch::Touch(int id, const Vec2& location)
    : _id(id), _location(location), _previousLocation(location), _startLocation(location)
{
}

Touch* Touch::create(int id, const Vec2& location)
{
    Touch* touch = new Touch(id, location);
    touch->autorelease();
    return touch;
}

void Touch::setLocation(const Vec2& location)
{
    _previousLocation = _location;
    _location = location;
}

} // namespace engine
