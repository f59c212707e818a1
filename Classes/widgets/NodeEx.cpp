/*
 * Keeps an opacity for reading back and passes it on only to the children present at the call.
 */
#include "widgets/NodeEx.h"

NodeEx* NodeEx::create()
{
    auto* node = new NodeEx();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool NodeEx::init() { return true; }

void NodeEx::setOpacity(uint8_t value)
{
    opacity = value;
    for (engine::Node* child : getChildren()) child->setOpacity(value);
}
