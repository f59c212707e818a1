#pragma once

#include "engine/event/EventKeyboard.h"
#include "engine/scene/Node.h"

namespace engine {

class Event;
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Touch;

/// A full-screen node (design size, positioned by its lower-left corner) that can take keys and one
/// touch at a time through virtual handlers.
///
/// The keypad switch registers a keyboard listener on the layer (scene-graph priority) that calls
/// onKeyPressed/onKeyReleased; the touch switch registers a one-by-one touch listener that calls the
/// onTouch* handlers. Both listeners live only while their switch is on and work only while the layer
/// runs; clean-up removes them and turns both switches off.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
    ~Layer() override;

    void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return _keyboardListener != nullptr; }
    /// Called for every key pressed while the keypad is on. Default: nothing.
    virtual void onKeyPressed(EventKeyboard::KeyCode code, Event* event);
    /// Called for every key released while the keypad is on. Default: nothing.
    virtual void onKeyReleased(EventKeyboard::KeyCode code, Event* event);

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchListener != nullptr; }
    /// Applies to the current and later touch listeners. Default: off.
    void setSwallowsTouches(bool swallow);
    bool isSwallowsTouches() const { return _swallowsTouches; }
    /// Called when a touch begins while touch is on; returning true claims the touch, so its later
    /// phases come here. Default: true.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    /// Later phases of a claimed touch. Defaults: nothing.
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    /// Node clean-up, then both switches off.
    void cleanup() override;

protected:
    Layer();

    EventListenerKeyboard* _keyboardListener = nullptr;
    EventListenerTouchOneByOne* _touchListener = nullptr;
    bool _swallowsTouches = false;
};

} // namespace engine
