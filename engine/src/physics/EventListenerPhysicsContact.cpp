/*
 * Turns a custom event whose user data is a ContactDispatch into a call of the matching contact
 * callback. onEvent() picks the callback by the contact's event code and folds a begin or
 * pre-solve answer into the shared result. Each listener also stays in one static list while it
 * lives, and the functions in the physics namespace scan that list to tell which callbacks are
 * wanted.
 */
#include "engine/physics/EventListenerPhysicsContact.h"

#include <algorithm>
#include <vector>

#include "engine/event/EventCustom.h"
#include "engine/physics/PhysicsContact.h"
#include "ContactDispatch.h"

namespace engine {

const char* const EventListenerPhysicsContact::EVENT_NAME = "phys_contact";

namespace {

/// Every physics-contact listener alive (main thread only). A handful at most; each asks for its
/// callbacks, which may be set at any time after it was made.
std::vector<const EventListenerPhysicsContact*>& liveListeners()
{
    // A function-local static is built on first use, so a listener made during static
    // initialisation still finds the list.
    static std::vector<const EventListenerPhysicsContact*> listeners;
    return listeners;
}

} // namespace

namespace physics {

bool anyContactListener()
{
    for (const EventListenerPhysicsContact* l : liveListeners())
        if (l->onContactBegin || l->onContactPreSolve || l->onContactPostSolve || l->onContactSeparate) return true;
    return false;
}

bool anyPreSolveListener()
{
    for (const EventListenerPhysicsContact* l : liveListeners())
        if (l->onContactPreSolve) return true;
    return false;
}

bool anyPostSolveListener()
{
    for (const EventListenerPhysicsContact* l : liveListeners())
        if (l->onContactPostSolve) return true;
    return false;
}

} // namespace physics

EventListenerPhysicsContact::EventListenerPhysicsContact() : EventListenerCustom(EVENT_NAME, nullptr)
{
    // The listener counts from here until its destruction, whether or not a dispatcher holds it.
    liveListeners().push_back(this);
}

EventListenerPhysicsContact::~EventListenerPhysicsContact()
{
    auto& listeners = liveListeners();
    listeners.erase(std::remove(listeners.begin(), listeners.end(), this), listeners.end());
}

EventListenerPhysicsContact* EventListenerPhysicsContact::create()
{
    auto* listener = new EventListenerPhysicsContact();
    listener->autorelease();
    return listener;
}

bool EventListenerPhysicsContact::checkAvailable() const
{
    return onContactBegin || onContactPreSolve || onContactPostSolve || onContactSeparate;
}

void EventListenerPhysicsContact::onEvent(Event* event)
{
    auto* custom = static_cast<EventCustom*>(event);
    auto* dispatch = static_cast<ContactDispatch*>(custom->getUserData());
    if (!dispatch || !dispatch->contact) return;
    PhysicsContact& contact = *dispatch->contact;
    switch (contact.getEventCode()) {
    case PhysicsContact::EventCode::Begin:
        // The callback stands first in the && so that it runs even after another listener has
        // answered false; its own true then still leaves the result false.
        if (onContactBegin) dispatch->result = onContactBegin(contact) && dispatch->result;
        break;
    case PhysicsContact::EventCode::PreSolve:
        if (onContactPreSolve && dispatch->preSolve)
            dispatch->result = onContactPreSolve(contact, *dispatch->preSolve) && dispatch->result;
        break;
    case PhysicsContact::EventCode::PostSolve:
        // Impulses are already solved at this stage, so the callback gives no answer and the
        // result stays as it was.
        if (onContactPostSolve && dispatch->postSolve) onContactPostSolve(contact, *dispatch->postSolve);
        break;
    case PhysicsContact::EventCode::Separate:
        if (onContactSeparate) onContactSeparate(contact);
        break;
    case PhysicsContact::EventCode::None:
        break;
    }
}

} // namespace engine
