#pragma once

#include <functional>

#include "engine/action/ActionInstant.h"

namespace engine {

/// Calls a function once when it runs. The function object is stored once and called in place, so what
/// it captures (by value, mutable) persists when a RepeatForever restarts the same CallFunc. The function
/// may remove, stop or free the node running it: the manager keeps both alive through the call.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);

    void update(float t) override;

private:
    CallFunc() = default;

    std::function<void()> _function;
};

} // namespace engine
