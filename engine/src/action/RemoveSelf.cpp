#include "engine/action/RemoveSelf.h"

#include "engine/scene/Node.h"

namespace engine {

RemoveSelf* RemoveSelf::create(bool cleanup)
{
    auto* remove = new RemoveSelf();
    remove->_cleanup = cleanup;
    remove->autorelease();
    return remove;
}

void RemoveSelf::update(float)
{
    // The manager keeps the node alive until the end of the frame, so removing it here is safe even
    // when the parent held the last reference.
    if (_target != nullptr) _target->removeFromParentAndCleanup(_cleanup);
}

} // namespace engine
