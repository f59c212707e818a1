/*
 * Passes scene entry, scene exit, opacity and input switching from a layer on to its hooks,
 * callbacks and children. On both enter and exit the engine's own handling runs first, then the
 * single hook, then the registered callbacks. The loops over callbacks and direct children walk a
 * copy of the list, so code called on the way can add or remove entries without disturbing the
 * loop.
 */
#include "frame/BaseLayer.h"

#include <new>

#include "engine/ui/Menu.h"
#include "engine/ui/ScrollView.h"

BaseLayer* BaseLayer::create()
{
    BaseLayer* layer = new (std::nothrow) BaseLayer();
    if (!layer) return nullptr;
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    layer->setAnchorPoint(engine::Vec2(0.f, 0.f));
    layer->setPosition(engine::Vec2(0.f, 0.f));
    return layer;
}

void BaseLayer::onEnter()
{
    engine::Layer::onEnter();
    if (mOnEnter) {
        // A hook may replace itself; run a copy so the running function is not destroyed under it.
        std::function<void()> hook = mOnEnter;
        hook();
    }
    const engine::Vector<BaselayerCallback*> callbacks = mListCallback;
    for (BaselayerCallback* callback : callbacks) callback->onBaselayerEnter();
}

void BaseLayer::onExit()
{
    engine::Layer::onExit();
    if (mOnExit) {
        std::function<void()> hook = mOnExit;
        hook();
    }
    const engine::Vector<BaselayerCallback*> callbacks = mListCallback;
    for (BaselayerCallback* callback : callbacks) callback->onBaselayerExit();
    // A callback registered by another one during the walk above is in this list but not in the
    // copy, so it is dropped here without being called.
    mListCallback.clear();
}

void BaseLayer::setOpacity(uint8_t opacity)
{
    mOpacity = opacity;
    const engine::Vector<engine::Node*> children = getChildren();
    for (engine::Node* child : children) child->setOpacity(opacity);
}

void BaseLayer::enableControl()
{
    const engine::Vector<engine::Node*> children = getChildren();
    for (engine::Node* child : children) setControl(child, true, 5);
}

void BaseLayer::disableControl()
{
    const engine::Vector<engine::Node*> children = getChildren();
    for (engine::Node* child : children) setControl(child, false, 5);
}

void BaseLayer::setControl(engine::Node* node, bool enable, int depth)
{
    if (!node) return;
    // Table views are scroll views, so both are caught by the first test; a menu is switched as a whole.
    if (node->isKind(engine::Node::Kind::ScrollView)) {
        static_cast<engine::ScrollView*>(node)->setTouchEnabled(enable);
    } else if (node->isKind(engine::Node::Kind::Menu)) {
        static_cast<engine::Menu*>(node)->setEnabled(enable);
    }
    // Tested after the switch, so a node reached with depth -1 is still switched but its children
    // are not: direct children get 5, the levels below 4, 3, 2, 1, 0 and -1.
    if (depth < 0) return;
    for (engine::Node* child : node->getChildren()) setControl(child, enable, depth - 1);
}

void BaseLayer::addBaselayerCallback(BaselayerCallback* callback)
{
    if (callback) mListCallback.pushBack(callback);
}
