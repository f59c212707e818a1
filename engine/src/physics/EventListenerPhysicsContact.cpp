#include "engine/physics/EventListenerPhysicsContact.h"

#include "engine/event/EventCustom.h"
#include "engine/physics/PhysicsContact.h"
#include "ContactDispatch.h"

namespace engine {

const char* const EventListenerPhysicsContact::EVENT_NAME = "phys_contact";

EventListenerPhysicsContact::EventListenerPhysicsContact() : EventListenerCustom(EVENT_NAME, nullptr) {}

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
        if (onContactBegin) dispatch->result = onContactBegin(contact) && dispatch->result;
        break;
    case PhysicsContact::EventCode::PreSolve:
        if (onContactPreSolve && dispatch->preSolve)
            dispatch->result = onContactPreSolve(contact, *dispatch->preSolve) && dispatch->result;
        break;
    case PhysicsContact::EventCode::PostSolve:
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
