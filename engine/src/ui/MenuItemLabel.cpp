/*
 * Wraps a single node as a menu item and takes that node's size as its own. setLabel swaps the
 * child, and visit compares the sizes again on each pass, so a label that grows later still
 * resizes the item.
 */
#include "engine/ui/MenuItemLabel.h"

#include "engine/base/Log.h"

namespace engine {

MenuItemLabel* MenuItemLabel::create(Node* label) { return create(label, Callback()); }

MenuItemLabel* MenuItemLabel::create(Node* label, const Callback& callback)
{
    auto* item = new MenuItemLabel();
    if (!item->initWithLabel(label, callback)) {
        item->release();
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool MenuItemLabel::initWithLabel(Node* label, const Callback& callback)
{
    if (!label) {
        ENGINE_LOGE("MenuItemLabel", "created over a null node");
        return false;
    }
    if (!initWithCallback(callback)) return false;
    setLabel(label);
    return true;
}

void MenuItemLabel::setLabel(Node* label)
{
    if (label == _label) return;
    // Passing null ends here with no child; the item then keeps its last size, because
    // refreshContentSize does nothing without a label.
    if (_label) removeChild(_label, true);
    _label = label;
    if (_label) {
        _label->setAnchorPoint(Vec2::zero());
        _label->setPosition(Vec2::zero());
        addChild(_label);
    }
    refreshContentSize();
}

void MenuItemLabel::refreshContentSize()
{
    if (_label && _label->getContentSize() != getContentSize()) setContentSize(_label->getContentSize());
}

void MenuItemLabel::visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags)
{
    // Runs before the base visit, so this pass already works with the new size.
    refreshContentSize();
    MenuItem::visit(renderer, parentTransform, parentFlags);
}

} // namespace engine
