#pragma once

#include "engine/base/Vector.h"
#include "engine/scene/Node.h"

namespace engine {

class Event;
class EventListenerTouchOneByOne;
class MenuItem;
class Touch;

/// Holds MenuItems and turns single touches into their select / unselect / activate calls.
///
/// A touch is claimed (and swallowed, so nothing under the menu hears it) only when it begins over
/// an enabled, visible item of an enabled, visible menu whose ancestors are visible; the topmost
/// item wins. While tracking: moving onto another item unselects the old one and selects the new,
/// moving off every item unselects; lifting unselects and then activates the item under the finger;
/// a cancel unselects. The menu and the item are retained through activation, so a callback may
/// remove either. Touch is input, so menus work while the director is paused. Position (0, 0) and
/// anchor ignored by default, so items are placed in the menu's parent's coordinates. The touch
/// listener is registered on the menu's node while it runs (removed with it on clean-up).
class Menu : public Node {
public:
    enum class State { WAITING, TRACKING_TOUCH };

    static Menu* create();
    /// `create(a, b, c)`; null arguments are skipped.
    template <typename... Items>
    static Menu* create(MenuItem* first, Items... rest)
    {
        Menu* menu = create();
        if (menu) menu->addItems(first, rest...);
        return menu;
    }
    static Menu* createWithArray(const Vector<MenuItem*>& items);
    static Menu* createWithItem(MenuItem* item);
    ~Menu() override;
    bool init() override;

    /// A disabled menu claims no new touch (a touch already tracked finishes normally).
    virtual void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    State getState() const { return _state; }
    /// The item under the tracked finger, or null.
    MenuItem* getSelectedItem() const { return _selectedItem; }

    void onEnter() override;
    void onExit() override;

    // Touch phases, as the listener calls them.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

protected:
    Menu();
    /// The topmost enabled, visible item under the touch, or null.
    MenuItem* getItemForTouch(Touch* touch);
    void setSelectedItem(MenuItem* item);

private:
    template <typename... Items>
    void addItems(MenuItem* first, Items... rest)
    {
        addItem(first);
        addItems(rest...);
    }
    void addItems() {}
    void addItem(MenuItem* item);

    EventListenerTouchOneByOne* _touchListener = nullptr;
    MenuItem* _selectedItem = nullptr; // retained while tracking
    State _state = State::WAITING;
    bool _enabled = true;
};

} // namespace engine
