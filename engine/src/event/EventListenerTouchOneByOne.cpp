/*
 * Keeps the list of touches a listener has claimed and holds one reference to each from claim()
 * until unclaim(), unclaimAll() or destruction.
 */
#include "engine/event/EventListenerTouchOneByOne.h"

#include <algorithm>

#include "engine/event/Touch.h"

namespace engine {

const char* const EventListenerTouchOneByOne::LISTENER_ID = "__touch_one_by_one";

EventListenerTouchOneByOne::EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne, LISTENER_ID) {}

EventListenerTouchOneByOne::~EventListenerTouchOneByOne() { unclaimAll(); }

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create()
{
    auto* listener = new EventListenerTouchOneByOne();
    listener->autorelease();
    return listener;
}

void EventListenerTouchOneByOne::claim(Touch* touch)
{
    // A second claim must not retain again, because unclaim() removes one entry and releases once.
    if (hasClaimed(touch)) return;
    touch->retain();
    _claimedTouches.push_back(touch);
}

bool EventListenerTouchOneByOne::unclaim(Touch* touch)
{
    auto it = std::find(_claimedTouches.begin(), _claimedTouches.end(), touch);
    if (it == _claimedTouches.end()) return false;
    _claimedTouches.erase(it);
    touch->release();
    return true;
}

bool EventListenerTouchOneByOne::hasClaimed(const Touch* touch) const
{
    return std::find(_claimedTouches.begin(), _claimedTouches.end(), touch) != _claimedTouches.end();
}

void EventListenerTouchOneByOne::unclaimAll()
{
    // The swap empties the member list before any release, so code run by a touch's destruction
    // can't meet a half-released list.
    std::vector<Touch*> claimed;
    claimed.swap(_claimedTouches);
    for (Touch* touch : claimed) touch->release();
}

} // namespace engine
