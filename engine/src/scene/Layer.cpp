/*
 * Gives a window-sized node optional keyboard and touch input. Each input kind is backed by one
 * listener, and its pointer doubles as the on/off state: non-null means enabled. Switching on
 * creates, retains and registers a listener whose lambdas forward to the handler methods;
 * switching off, cleanup() and the destructor give that reference back. The handlers here carry no
 * behaviour of their own, so a subclass supplies it.
 */
#include "engine/scene/Layer.h"

#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerTouchOneByOne.h"

namespace engine {

Layer::Layer() { addKind(Kind::Layer); }

Layer::~Layer()
{
    // Node's destructor unregisters them from the dispatcher; only our references are left.
    if (_keyboardListener) _keyboardListener->release();
    if (_touchListener) _touchListener->release();
}

Layer* Layer::create()
{
    Layer* layer = new Layer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool Layer::init()
{
    if (!Node::init()) return false;
    // With the anchor ignored, the position places the lower-left corner while scale and rotation
    // still pivot on the centre. For a 960 by 640 window at position (0, 0) and scale 1, the
    // origin becomes (480, 320), and subtracting the anchor gives a translation of (0, 0).
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::anchorMiddle());
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void Layer::setKeypadEnabled(bool enabled)
{
    // Asking for the current state again does nothing, so the layer never holds two keyboard
    // listeners.
    if (enabled == (_keyboardListener != nullptr)) return;
    EventDispatcher* dispatcher = eventDispatcher();
    if (!enabled) {
        EventListenerKeyboard* listener = _keyboardListener;
        // Cleared first so that the layer already counts as disabled while the dispatcher works;
        // our reference keeps the listener alive until the release below.
        _keyboardListener = nullptr;
        dispatcher->removeEventListener(listener);
        listener->release();
        return;
    }
    EventListenerKeyboard* listener = EventListenerKeyboard::create();
    listener->onKeyPressed = [this](EventKeyboard::KeyCode code, Event* event) { onKeyPressed(code, event); };
    listener->onKeyReleased = [this](EventKeyboard::KeyCode code, Event* event) { onKeyReleased(code, event); };
    listener->retain();
    _keyboardListener = listener;
    dispatcher->addEventListenerWithSceneGraphPriority(listener, this);
}

void Layer::onKeyPressed(EventKeyboard::KeyCode, Event*) {}
void Layer::onKeyReleased(EventKeyboard::KeyCode, Event*) {}

void Layer::setTouchEnabled(bool enabled)
{
    if (enabled == (_touchListener != nullptr)) return;
    EventDispatcher* dispatcher = eventDispatcher();
    if (!enabled) {
        EventListenerTouchOneByOne* listener = _touchListener;
        _touchListener = nullptr;
        dispatcher->removeEventListener(listener);
        listener->release();
        return;
    }
    EventListenerTouchOneByOne* listener = EventListenerTouchOneByOne::create();
    // The stored setting is applied here because it may have been chosen while touch was off.
    listener->setSwallowTouches(_swallowsTouches);
    listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    listener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
    listener->retain();
    _touchListener = listener;
    dispatcher->addEventListenerWithSceneGraphPriority(listener, this);
}

void Layer::setSwallowsTouches(bool swallow)
{
    _swallowsTouches = swallow;
    if (_touchListener) _touchListener->setSwallowTouches(swallow);
}

bool Layer::onTouchBegan(Touch*, Event*) { return true; }
void Layer::onTouchMoved(Touch*, Event*) {}
void Layer::onTouchEnded(Touch*, Event*) {}
void Layer::onTouchCancelled(Touch*, Event*) {}

void Layer::cleanup()
{
    Node::cleanup();
    // Node::cleanup already unregistered them; a later switch-on must create fresh listeners.
    if (_keyboardListener) {
        _keyboardListener->release();
        _keyboardListener = nullptr;
    }
    if (_touchListener) {
        _touchListener->release();
        _touchListener = nullptr;
    }
}

} // namespace engine
