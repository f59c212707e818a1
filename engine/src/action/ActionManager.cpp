#include "engine/action/ActionManager.h"

#include <algorithm>

#include "engine/action/Action.h"
#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

// Marks a public call in progress; the outermost one tidies up on the way out.
class ActionManager::Busy {
public:
    explicit Busy(ActionManager* manager) : _manager(manager) { ++_manager->_depth; }
    ~Busy()
    {
        if (--_manager->_depth == 0 && !_manager->_updating) _manager->flushPending();
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    ActionManager* _manager;
};

ActionManager::ActionManager() = default;

ActionManager::~ActionManager()
{
    removeAllActions();
    ENGINE_ASSERT(_elements.empty(), "actions were added while the manager was being destroyed");
}

ActionManager::Element* ActionManager::findElement(const Node* target) const
{
    auto it = _byTarget.find(target);
    return it == _byTarget.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused)
{
    ENGINE_ASSERT(action != nullptr && target != nullptr, "addAction needs an action and a target");
    if (action == nullptr || target == nullptr) return;
    if (action->_managed) {
        ENGINE_LOGE("action", "action (tag %d) is already running; one action object runs on one target at a time",
                    action->getTag());
        return;
    }
    Busy busy(this);
    Element* element = findElement(target);
    if (element == nullptr) {
        element = new Element();
        element->target = target;
        target->retain();
        element->paused = paused;
        element->position = _elements.insert(_elements.end(), element);
        _byTarget.emplace(target, element);
    } else if (element->live == 0) {
        // Emptied but not dropped yet: it starts over like a new one.
        element->paused = paused;
    }
    action->retain();
    action->_managed = true;
    element->actions.push_back(action);
    ++element->live;
    action->startWithTarget(target);
}

void ActionManager::retireSlot(Element* element, size_t slot)
{
    Action* action = element->actions[slot];
    // Empty the slot first: stop() may run code that calls back into the manager.
    element->actions[slot] = nullptr;
    --element->live;
    if (!element->pending) {
        element->pending = true;
        _pending.push_back(element);
    }
    action->_managed = false;
    if (action->getTarget() != nullptr) action->stop();
    action->autorelease();
}

void ActionManager::retireAll(Element* element)
{
    // Re-read the list on each turn: a stop() may add or remove actions of this same target.
    while (element->live > 0) {
        auto it = std::find_if(element->actions.begin(), element->actions.end(),
                               [](Action* action) { return action != nullptr; });
        retireSlot(element, static_cast<size_t>(it - element->actions.begin()));
    }
}

void ActionManager::flushPending()
{
    // Runs no outside code: erasing and autoreleasing cannot call back in.
    std::vector<Element*> pending;
    pending.swap(_pending);
    for (Element* element : pending) {
        element->pending = false;
        auto& actions = element->actions;
        actions.erase(std::remove(actions.begin(), actions.end(), nullptr), actions.end());
        if (!actions.empty()) continue;
        _elements.erase(element->position);
        _byTarget.erase(element->target);
        element->target->autorelease();
        delete element;
    }
}

void ActionManager::removeAction(Action* action)
{
    if (action == nullptr || !action->_managed) return;
    Busy busy(this);
    Element* element = findElement(action->getOriginalTarget());
    if (element == nullptr) return;
    auto it = std::find(element->actions.begin(), element->actions.end(), action);
    if (it != element->actions.end()) retireSlot(element, static_cast<size_t>(it - element->actions.begin()));
}

void ActionManager::removeAllActionsFromTarget(Node* target)
{
    Busy busy(this);
    if (Element* element = findElement(target)) retireAll(element);
}

void ActionManager::removeActionByTag(int tag, Node* target)
{
    if (tag == Action::INVALID_TAG) {
        ENGINE_LOGW("action", "removeActionByTag with the invalid tag; nothing removed");
        return;
    }
    Busy busy(this);
    Element* element = findElement(target);
    if (element == nullptr) return;
    for (size_t i = 0; i < element->actions.size(); ++i) {
        Action* action = element->actions[i];
        if (action != nullptr && action->getTag() == tag) {
            retireSlot(element, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target)
{
    if (tag == Action::INVALID_TAG) {
        ENGINE_LOGW("action", "removeAllActionsByTag with the invalid tag; nothing removed");
        return;
    }
    Busy busy(this);
    Element* element = findElement(target);
    if (element == nullptr) return;
    // Index loop over the live size: a stop() may append actions, which are checked too.
    for (size_t i = 0; i < element->actions.size(); ++i) {
        Action* action = element->actions[i];
        if (action != nullptr && action->getTag() == tag) retireSlot(element, i);
    }
}

void ActionManager::removeAllActions()
{
    Busy busy(this);
    // Elements are not erased before the outermost call ends; ones added by a stop() land at the end.
    for (Element* element : _elements) retireAll(element);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const
{
    if (tag == Action::INVALID_TAG) return nullptr;
    const Element* element = findElement(target);
    if (element == nullptr) return nullptr;
    for (Action* action : element->actions) {
        if (action != nullptr && action->getTag() == tag) return action;
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const
{
    const Element* element = findElement(target);
    return element == nullptr ? 0 : element->live;
}

void ActionManager::pauseTarget(Node* target)
{
    if (Element* element = findElement(target)) element->paused = true;
}

void ActionManager::resumeTarget(Node* target)
{
    if (Element* element = findElement(target)) element->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const
{
    const Element* element = findElement(target);
    return element != nullptr && element->paused;
}

void ActionManager::update(float dt)
{
    if (_updating) {
        ENGINE_LOGE("action", "ActionManager::update called from inside an action step; ignored");
        return;
    }
    if (_elements.empty()) return;
    Busy busy(this);
    _updating = true;
    for (Element* element : _elements) element->stepLimit = element->actions.size();
    // Elements added during the pass come after `last` and wait for the next frame, like new actions of
    // existing targets (beyond stepLimit). No element is erased during the pass.
    const auto last = std::prev(_elements.end());
    for (auto it = _elements.begin();; ++it) {
        Element* element = *it;
        if (element->live > 0 && !element->paused) {
            Node* target = element->target;
            target->retain();
            for (size_t slot = 0; slot < element->stepLimit && !element->paused; ++slot) {
                Action* action = element->actions[slot];
                if (action == nullptr) continue;
                action->retain();
                action->step(dt);
                // The step may have removed the action (slot emptied) or re-added it elsewhere.
                if (element->actions[slot] == action && action->isDone()) retireSlot(element, slot);
                action->release();
            }
            target->release();
        }
        if (it == last) break;
    }
    _updating = false;
}

} // namespace engine
