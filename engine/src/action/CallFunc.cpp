#include "engine/action/CallFunc.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> function)
{
    auto* call = new CallFunc();
    call->_function = std::move(function);
    call->autorelease();
    return call;
}

void CallFunc::update(float)
{
    // Called in place, not through a copy, so mutable captured state carries over between runs.
    if (_function) _function();
}

} // namespace engine
