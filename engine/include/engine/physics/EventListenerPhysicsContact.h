#pragma once

#include <functional>

#include "engine/event/EventListenerCustom.h"

namespace engine {

class PhysicsContact;
class PhysicsContactPreSolve;
class PhysicsContactPostSolve;

/// Hears the contacts of the physics world of the scene its node runs in. Register it with the
/// director's EventDispatcher (scene-graph or fixed priority) like any listener; it works while its
/// node runs and is not paused. Every listener hears every reported contact.
///
/// onContactBegin: the shapes started touching; false lets them pass through each other until they
/// separate (ANDed over all listeners and with the collision masks). onContactPreSolve: before the
/// step resolves the touch; false skips it for this step. onContactPostSolve: after. onContactSeparate:
/// the shapes stopped touching, or one of the bodies left the simulation.
class EventListenerPhysicsContact : public EventListenerCustom {
public:
    /// Name of the custom events the physics world dispatches.
    static const char* const EVENT_NAME;

    static EventListenerPhysicsContact* create();
    ~EventListenerPhysicsContact() override;

    std::function<bool(PhysicsContact& contact)> onContactBegin;
    std::function<bool(PhysicsContact& contact, PhysicsContactPreSolve& solve)> onContactPreSolve;
    std::function<void(PhysicsContact& contact, const PhysicsContactPostSolve& solve)> onContactPostSolve;
    std::function<void(PhysicsContact& contact)> onContactSeparate;

    bool checkAvailable() const override;

protected:
    EventListenerPhysicsContact();
    void onEvent(Event* event) override;
};

} // namespace engine
