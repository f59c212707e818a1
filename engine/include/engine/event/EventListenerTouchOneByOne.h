#pragma once

#include <functional>
#include <vector>

#include "engine/event/EventListener.h"

namespace engine {

class Touch;

/// Touches one at a time. A touch whose began callback returns true is claimed by this listener,
/// which then alone (among one-by-one listeners that did not claim it) gets its moved, ended and
/// cancelled phases. With swallowing on, a claimed touch also reaches no later listener, one-by-one
/// or all-at-once. onTouchBegan is required.
class EventListenerTouchOneByOne : public EventListener {
public:
    static const char* const LISTENER_ID;

    static EventListenerTouchOneByOne* create();

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { _swallowTouches = swallow; }
    bool isSwallowTouches() const { return _swallowTouches; }
    bool checkAvailable() const override { return static_cast<bool>(onTouchBegan); }
    /// Touches this listener claimed and that have not ended yet.
    const std::vector<Touch*>& getClaimedTouches() const { return _claimedTouches; }
    ~EventListenerTouchOneByOne() override;

protected:
    EventListenerTouchOneByOne();
    void onEvent(Event*) override {}

private:
    friend class EventDispatcher;
    void claim(Touch* touch);
    /// True when the touch was claimed; it is released.
    bool unclaim(Touch* touch);
    bool hasClaimed(const Touch* touch) const;
    void unclaimAll();

    bool _swallowTouches = false;
    std::vector<Touch*> _claimedTouches;
};

} // namespace engine
