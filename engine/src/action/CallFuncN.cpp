#include "engine/action/CallFuncN.h"

namespace engine {

CallFuncN* CallFuncN::create(std::function<void(Node*)> function)
{
    auto* call = new CallFuncN();
    call->_function = std::move(function);
    call->autorelease();
    return call;
}

void CallFuncN::update(float)
{
    if (_function && _target != nullptr) _function(_target);
}

} // namespace engine
