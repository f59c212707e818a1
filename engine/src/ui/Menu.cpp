/*
 * Turns touches into selection and activation of menu items. The listener feeds a machine of two
 * states: a touch that hits an enabled item moves it from WAITING to TRACKING_TOUCH, movement
 * shifts the selection, and an end or a cancel returns it to WAITING. The selected item is held by
 * a reference, so it stays valid if it is removed during the touch, and it is null while the
 * finger is off the items. onEnter() registers the listener, and onExit() abandons a touch in
 * progress.
 */
#include "engine/ui/Menu.h"

#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "engine/ui/MenuItem.h"

namespace engine {

Menu* Menu::create()
{
    auto* menu = new Menu();
    if (!menu->init()) {
        menu->release();
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

Menu* Menu::createWithArray(const Vector<MenuItem*>& items)
{
    Menu* menu = create();
    if (!menu) return nullptr;
    for (MenuItem* item : items) menu->addItem(item);
    return menu;
}

Menu* Menu::createWithItem(MenuItem* item) { return create(item); }

Menu::Menu() { addKind(Kind::Menu); }

Menu::~Menu()
{
    if (_selectedItem) _selectedItem->release();
    if (_touchListener) _touchListener->release();
}

bool Menu::init()
{
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::anchorMiddle());
    _enabled = true;
    _state = State::WAITING;

    EventListenerTouchOneByOne* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // The dispatcher retains the menu for each call, so capturing `this` is safe.
    listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    listener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
    assignRetained(_touchListener, listener);
    return true;
}

void Menu::addItem(MenuItem* item)
{
    if (item) addChild(item);
}

void Menu::onEnter()
{
    // Registered on every entry: a clean-up (removal with clean-up) unregisters the listener.
    EventDispatcher* dispatcher = eventDispatcher();
    if (dispatcher && _touchListener && !_touchListener->isRegistered()) {
        dispatcher->addEventListenerWithSceneGraphPriority(_touchListener, this);
    }
    Node::onEnter();
}

void Menu::onExit()
{
    // Leaving during a touch drops the selection without activating it. Were the state kept, a
    // touch whose end never arrives would make onTouchBegan() refuse all touches after the next
    // entry.
    if (_state == State::TRACKING_TOUCH) {
        if (_selectedItem) _selectedItem->unselected();
        setSelectedItem(nullptr);
        _state = State::WAITING;
    }
    Node::onExit();
}

void Menu::setSelectedItem(MenuItem* item) { assignRetained(_selectedItem, item); }

// Returns the frontmost visible, enabled item under the touch, or null. Children are sorted first
// and walked from the back, so of two overlapping items the later in order wins.
MenuItem* Menu::getItemForTouch(Touch* touch)
{
    const Vec2 location = touch->getLocation();
    sortAllChildren();
    const auto& children = getChildren().data();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        Node* child = *it;
        if (!child->isKind(Kind::MenuItem) || !child->isVisible()) continue;
        auto* item = static_cast<MenuItem*>(child);
        if (!item->isEnabled()) continue;
        // Must precede the hit test, which reads the content size.
        item->refreshContentSize();
        if (item->containsWorldPoint(location)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch, Event* /*event*/)
{
    // While one touch is tracked a second finger is turned away, so there is never more than one
    // selected item.
    if (_state != State::WAITING || !isVisible() || !_enabled) return false;
    // isVisible() tells of one node only, and a menu under a hidden ancestor must not react
    // either.
    for (Node* ancestor = getParent(); ancestor; ancestor = ancestor->getParent()) {
        if (!ancestor->isVisible()) return false;
    }
    MenuItem* item = getItemForTouch(touch);
    if (!item) return false;
    setSelectedItem(item);
    _state = State::TRACKING_TOUCH;
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event* /*event*/)
{
    if (_state != State::TRACKING_TOUCH) return;
    MenuItem* item = getItemForTouch(touch);
    // Also true when the finger stays off the items, with null on both sides, so an item gets one
    // call per change and not one per movement.
    if (item == _selectedItem) return;
    if (_selectedItem) _selectedItem->unselected();
    setSelectedItem(item);
    if (item) item->selected();
}

void Menu::onTouchEnded(Touch* /*touch*/, Event* /*event*/)
{
    if (_state != State::TRACKING_TOUCH) return;
    // Both may lose their last owner inside the callback (a dialog that closes itself).
    retain();
    MenuItem* item = _selectedItem;
    _selectedItem = nullptr; // the reference moves to `item`
    // The menu is idle again before activate() runs, so a callback that removes it finds nothing
    // for onExit() to unselect, and no selection is handled twice.
    _state = State::WAITING;
    if (item) {
        item->unselected();
        item->activate();
        item->release();
    }
    release();
}

void Menu::onTouchCancelled(Touch* /*touch*/, Event* /*event*/)
{
    if (_state != State::TRACKING_TOUCH) return;
    // Follows the same steps as onTouchEnded() but without activate(); the extra reference keeps
    // the menu valid until the method is done.
    retain();
    MenuItem* item = _selectedItem;
    _selectedItem = nullptr;
    _state = State::WAITING;
    if (item) {
        item->unselected();
        item->release();
    }
    release();
}

} // namespace engine
