#include "engine/action/FiniteTimeAction.h"

#include "engine/base/Log.h"

namespace engine {

FiniteTimeAction* FiniteTimeAction::reverse() const
{
    ENGINE_LOGW("action", "reverse() is not available for this action (tag %d)", _tag);
    return nullptr;
}

} // namespace engine
