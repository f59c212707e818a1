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

// PhysicsWorld's constructor stores this pointer before it installs the callbacks, so it is set by
// the time one fires.
PhysicsWorld* worldOf(cpSpace* space) { return static_cast<PhysicsWorld*>(cpSpaceGetUserData(space)); }

// Chipmunk's own entries of a fresh wildcard handler (accept, do nothing); the same for every space.
cpCollisionPreSolveFunc chipmunkPreSolve = nullptr;
cpCollisionPostSolveFunc chipmunkPostSolve = nullptr;

// Both directions must match. With A in category 1 testing 2, and B in category 2 testing 1, the
// pair reports; if B tests 0 instead, neither side hears of it.
bool reports(const PhysicsBody* a, const PhysicsBody* b)
{
    return (a->getCategoryBitmask() & b->getContactTestBitmask()) != 0 &&
           (b->getCategoryBitmask() & a->getContactTestBitmask()) != 0;
}

// Uses the collision masks and is independent of reports: a pair may collide unheard, or be
// reported and pass through.
bool collides(const PhysicsBody* a, const PhysicsBody* b)
{
    // Two bodies that only follow their nodes have nothing to resolve (and Chipmunk cannot solve a
    // pair of infinite masses).
    return (a->isDynamic() || b->isDynamic()) && (a->getCategoryBitmask() & b->getCollisionBitmask()) != 0 &&
           (b->getCategoryBitmask() & a->getCollisionBitmask()) != 0;
}

} // namespace

cpCollisionHandler* PhysicsWorldCallbacks::install(cpSpace* space)
{
    cpCollisionHandler* handler = cpSpaceAddDefaultCollisionHandler(space);
    // Chipmunk's entries are saved before any replacement, since usePreSolve and usePostSolve put
    // them back when no listener needs ours. Begin and separate stay ours for the life of the
    // space.
    chipmunkPreSolve = handler->preSolveFunc;
    chipmunkPostSolve = handler->postSolveFunc;
    handler->beginFunc = begin;
    handler->separateFunc = separate;
    return handler;
}

void PhysicsWorldCallbacks::usePreSolve(cpCollisionHandler* handler, bool ours)
{
    handler->preSolveFunc = ours ? preSolve : chipmunkPreSolve;
}

void PhysicsWorldCallbacks::usePostSolve(cpCollisionHandler* handler, bool ours)
{
    handler->postSolveFunc = ours ? postSolve : chipmunkPostSolve;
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

// Decides what a newly touching pair does. The result is one of three: settled by masks without a
// contact object, postponed because a body left during this step, or settled by decideBegin with a
// contact attached to the arbiter.
bool PhysicsWorld::onBegin(cpArbiter* arbiter)
{
    CP_ARBITER_GET_SHAPES(arbiter, a, b);
    auto* shapeA = static_cast<PhysicsShape*>(cpShapeGetUserData(a));
    auto* shapeB = static_cast<PhysicsShape*>(cpShapeGetUserData(b));
    if (!shapeA || !shapeB || !shapeA->getBody() || !shapeB->getBody()) return false;
    // A pair that touched before and was cached by Chipmunk starts over with a fresh contact.
    if (auto* old = static_cast<PhysicsContact*>(cpArbiterGetUserData(arbiter))) {
        cpArbiterSetUserData(arbiter, nullptr);
        // The deferred count has to drop before the contact is deleted, or pre-solve would stay
        // switched on for a contact that is gone.
        if (old->_state == PhysicsContact::State::Deferred) leaveDeferred(old);
        _contacts.erase(old);
        delete old;
    }
    const PhysicsBody* bodyA = shapeA->getBody();
    const PhysicsBody* bodyB = shapeB->getBody();
    const bool left = bodyA->_leftDuringStep || bodyB->_leftDuringStep;
    if (!left && !(reports(bodyA, bodyB) && physics::anyContactListener())) {
        // Nobody hears this pair: the masks alone decide, and no contact object is made.
        if (collides(bodyA, bodyB)) return true;
        cpArbiterIgnore(arbiter);
        return false;
    }
    // The _contacts set owns the object and the arbiter only borrows it. It is deleted in
    // onSeparate, when the pair begins anew, or with the world.
    auto* contact = new PhysicsContact(shapeA, shapeB);
    _contacts.insert(contact);
    cpArbiterSetUserData(arbiter, contact);
    contact->readPoints(arbiter, getFrameToSceneTransform());
    if (!mayReport(*contact)) {
        // A body that left during this step hears nothing more in it; decide at the next pre-solve.
        contact->_state = PhysicsContact::State::Deferred;
        ++_deferredContacts;
        // selectCallbacks ran before this step, so pre-solve may be off; it is switched on here so
        // that the postponed decision gets its turn. Returning true keeps the pair from being
        // ignored until then.
        PhysicsWorldCallbacks::usePreSolve(_handler, true);
        return true;
    }
    return decideBegin(contact, arbiter);
}

// Call only for a Deferred contact, because the counter holds one for each. Silent is provisional
// when decideBegin follows, which sets the final state.
void PhysicsWorld::leaveDeferred(PhysicsContact* contact)
{
    contact->_state = PhysicsContact::State::Silent;
    --_deferredContacts;
}

// Runs before each step. Waiting contacts keep pre-solve on even without a listener, as that is
// where they are decided.
void PhysicsWorld::selectCallbacks()
{
    PhysicsWorldCallbacks::usePreSolve(_handler, _deferredContacts > 0 || physics::anyPreSolveListener());
    PhysicsWorldCallbacks::usePostSolve(_handler, physics::anyPostSolveListener());
}

// Needs both bodies to be present. A listener can refuse a collision the masks allow but cannot
// force one they forbid: masks false and accepted true still gives false. The _collide field
// records the verdict of the masks alone.
bool PhysicsWorld::decideBegin(PhysicsContact* contact, cpArbiter* arbiter)
{
    const PhysicsBody* a = contact->getBodyA();
    const PhysicsBody* b = contact->getBodyB();
    const bool report = reports(a, b);
    bool collide = collides(a, b);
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
        // Ignoring lasts until the shapes separate. The contact stays attached, so a reported pair
        // still gets its separate event.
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
        // A body's departure is still pending: the pair is left unsolved for this step and stays
        // Deferred, to be asked again.
        if (!mayReport(*contact)) return false;
        leaveDeferred(contact);
        if (!decideBegin(contact, arbiter)) return false;
    }
    // mayReport is checked again because the begin listener that just ran may have removed a body.
    // True lets Chipmunk solve the pair as usual.
    if (contact->_state != PhysicsContact::State::Reported || !mayReport(*contact) ||
        !physics::anyPreSolveListener())
        return true;
    contact->readPoints(arbiter, getFrameToSceneTransform());
    contact->_eventCode = PhysicsContact::EventCode::PreSolve;
    PhysicsContactPreSolve solve(arbiter);
    const bool accepted = dispatch(*contact, &solve, nullptr);
    // False skips the response for this step only, unlike a refusal at begin.
    return accepted && !solve.isIgnored();
}

// The solver has already run, so the listeners' result is not used.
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
    // Cleared first, so the arbiter does not keep a pointer to the contact deleted below.
    cpArbiterSetUserData(arbiter, nullptr);
    // A pair that parts while still Deferred becomes Silent here and skips the dispatch, so no
    // separate event arrives without a begin.
    if (contact->_state == PhysicsContact::State::Deferred) leaveDeferred(contact);
    if (contact->_state == PhysicsContact::State::Reported && mayReport(*contact)) {
        contact->_eventCode = PhysicsContact::EventCode::Separate;
        dispatch(*contact, nullptr, nullptr);
    }
    _contacts.erase(contact);
    delete contact;
}

// True only while both bodies and nodes exist and neither body left during the step. Callers check
// it before dispatch, since holdPair retains the four objects without testing for null.
bool PhysicsWorld::mayReport(const PhysicsContact& contact) const
{
    if (_destroying) return false;
    const PhysicsBody* a = contact.getBodyA();
    const PhysicsBody* b = contact.getBodyB();
    return a && b && a->getNode() && b->getNode() && !a->_leftDuringStep && !b->_leftDuringStep;
}

// Each dispatch adds its own references; releaseKeptAlive drops them at the end of a step or when
// the world is destroyed.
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
    // Without a dispatcher nobody can object, so the pair counts as accepted.
    if (!dispatcher) return true;
    holdPair(contact);
    // Listeners may move nodes: transforms cached for this step are computed afresh after them.
    _cacheActive = false;
    _parentToFrame.clear();
    // The payload and event live on the stack and are valid only during the synchronous dispatch
    // below; listeners must not keep pointers to them.
    ContactDispatch payload;
    payload.contact = &contact;
    payload.preSolve = preSolve;
    payload.postSolve = postSolve;
    EventCustom event(EventListenerPhysicsContact::EVENT_NAME);
    event.setUserData(&payload);
    // Makes update refuse a call from a listener. It is a counter, not a flag, because step or
    // removeBodyNow may already hold a lock that must survive this dispatch.
    ++_lockDepth;
    dispatcher->dispatchEvent(&event);
    --_lockDepth;
    return payload.result;
}

} // namespace engine
