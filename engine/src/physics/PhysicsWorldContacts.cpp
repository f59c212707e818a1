// The contact side of PhysicsWorld: Chipmunk's callbacks, the mask rule and dispatch to listeners.

#include <chipmunk/chipmunk.h>

#include "engine/director/Director.h"
#include "engine/event/EventCustom.h"
#include "engine/event/EventDispatcher.h"
#include "engine/physics/EventListenerPhysicsContact.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsContactPostSolve.h"
#include "engine/physics/PhysicsContactPreSolve.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Node.h"
#include "ContactDispatch.h"
#include "PhysicsWorldCallbacks.h"

namespace engine {

namespace {

PhysicsWorld* worldOf(cpSpace* space) { return static_cast<PhysicsWorld*>(cpSpaceGetUserData(space)); }

} // namespace

void PhysicsWorldCallbacks::install(cpSpace* space)
{
    cpCollisionHandler* handler = cpSpaceAddDefaultCollisionHandler(space);
    handler->beginFunc = begin;
    handler->preSolveFunc = preSolve;
    handler->postSolveFunc = postSolve;
    handler->separateFunc = separate;
}

cpBool PhysicsWorldCallbacks::begin(cpArbiter* arbiter, cpSpace* space, cpDataPointer)
{
    return worldOf(space)->onBegin(arbiter) ? cpTrue : cpFalse;
}

cpBool PhysicsWorldCallbacks::preSolve(cpArbiter* arbiter, cpSpace* space, cpDataPointer)
{
    return worldOf(space)->onPreSolve(arbiter) ? cpTrue : cpFalse;
}

void PhysicsWorldCallbacks::postSolve(cpArbiter* arbiter, cpSpace* space, cpDataPointer)
{
    worldOf(space)->onPostSolve(arbiter);
}

void PhysicsWorldCallbacks::separate(cpArbiter* arbiter, cpSpace* space, cpDataPointer)
{
    worldOf(space)->onSeparate(arbiter);
}

bool PhysicsWorld::onBegin(cpArbiter* arbiter)
{
    CP_ARBITER_GET_SHAPES(arbiter, a, b);
    auto* shapeA = static_cast<PhysicsShape*>(cpShapeGetUserData(a));
    auto* shapeB = static_cast<PhysicsShape*>(cpShapeGetUserData(b));
    if (!shapeA || !shapeB || !shapeA->getBody() || !shapeB->getBody()) return false;
    // A pair that touched before and was cached by Chipmunk starts over with a fresh contact.
    if (auto* old = static_cast<PhysicsContact*>(cpArbiterGetUserData(arbiter))) {
        _contacts.erase(old);
        delete old;
    }
    auto* contact = new PhysicsContact(shapeA, shapeB);
    _contacts.insert(contact);
    cpArbiterSetUserData(arbiter, contact);
    contact->readPoints(arbiter);
    if (!mayReport(*contact)) {
        // A body that left during this step hears nothing more in it; decide at the next pre-solve.
        contact->_state = PhysicsContact::State::Deferred;
        return true;
    }
    return decideBegin(contact, arbiter);
}

bool PhysicsWorld::decideBegin(PhysicsContact* contact, cpArbiter* arbiter)
{
    const PhysicsBody* a = contact->getBodyA();
    const PhysicsBody* b = contact->getBodyB();
    const bool report = (a->getCategoryBitmask() & b->getContactTestBitmask()) != 0 &&
                        (b->getCategoryBitmask() & a->getContactTestBitmask()) != 0;
    bool collide = (a->getCategoryBitmask() & b->getCollisionBitmask()) != 0 &&
                   (b->getCategoryBitmask() & a->getCollisionBitmask()) != 0;
    // Two bodies that only follow their nodes have nothing to resolve (and Chipmunk cannot solve a
    // pair of infinite masses).
    if (!a->isDynamic() && !b->isDynamic()) collide = false;
    contact->_collide = collide;
    if (report) {
        contact->_state = PhysicsContact::State::Reported;
        contact->_eventCode = PhysicsContact::EventCode::Begin;
        const bool accepted = dispatch(*contact, nullptr, nullptr);
        collide = collide && accepted;
    } else {
        contact->_state = PhysicsContact::State::Silent;
    }
    if (!collide) {
        cpArbiterIgnore(arbiter);
        return false;
    }
    return true;
}

bool PhysicsWorld::onPreSolve(cpArbiter* arbiter)
{
    auto* contact = static_cast<PhysicsContact*>(cpArbiterGetUserData(arbiter));
    if (!contact) return true;
    if (contact->_state == PhysicsContact::State::Deferred) {
        if (!mayReport(*contact)) return false;
        if (!decideBegin(contact, arbiter)) return false;
    }
    if (contact->_state != PhysicsContact::State::Reported || !mayReport(*contact)) return true;
    contact->readPoints(arbiter);
    contact->_eventCode = PhysicsContact::EventCode::PreSolve;
    PhysicsContactPreSolve solve(arbiter);
    const bool accepted = dispatch(*contact, &solve, nullptr);
    return accepted && !solve.isIgnored();
}

void PhysicsWorld::onPostSolve(cpArbiter* arbiter)
{
    auto* contact = static_cast<PhysicsContact*>(cpArbiterGetUserData(arbiter));
    if (!contact || contact->_state != PhysicsContact::State::Reported || !mayReport(*contact)) return;
    contact->_eventCode = PhysicsContact::EventCode::PostSolve;
    const PhysicsContactPostSolve solve(arbiter);
    dispatch(*contact, nullptr, &solve);
}

void PhysicsWorld::onSeparate(cpArbiter* arbiter)
{
    auto* contact = static_cast<PhysicsContact*>(cpArbiterGetUserData(arbiter));
    if (!contact) return;
    cpArbiterSetUserData(arbiter, nullptr);
    if (contact->_state == PhysicsContact::State::Reported && mayReport(*contact)) {
        contact->_eventCode = PhysicsContact::EventCode::Separate;
        dispatch(*contact, nullptr, nullptr);
    }
    _contacts.erase(contact);
    delete contact;
}

bool PhysicsWorld::mayReport(const PhysicsContact& contact) const
{
    if (_destroying) return false;
    const PhysicsBody* a = contact.getBodyA();
    const PhysicsBody* b = contact.getBodyB();
    return a && b && a->getNode() && b->getNode() && !a->_leftDuringStep && !b->_leftDuringStep;
}

void PhysicsWorld::holdPair(const PhysicsContact& contact)
{
    // A callback may remove either node; both and their bodies must outlast the step.
    keepAlive(contact.getBodyA());
    keepAlive(contact.getBodyB());
    keepAlive(contact.getNodeA());
    keepAlive(contact.getNodeB());
}

bool PhysicsWorld::dispatch(PhysicsContact& contact, PhysicsContactPreSolve* preSolve,
                            const PhysicsContactPostSolve* postSolve)
{
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    if (!dispatcher) return true;
    holdPair(contact);
    ContactDispatch payload;
    payload.contact = &contact;
    payload.preSolve = preSolve;
    payload.postSolve = postSolve;
    EventCustom event(EventListenerPhysicsContact::EVENT_NAME);
    event.setUserData(&payload);
    ++_lockDepth;
    dispatcher->dispatchEvent(&event);
    --_lockDepth;
    return payload.result;
}

} // namespace engine
