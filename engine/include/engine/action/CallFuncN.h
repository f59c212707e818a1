#pragma once

#include <functional>

#include "engine/action/ActionInstant.h"

namespace engine {

/// Like CallFunc, passing the node that runs it.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> function);

    void update(float t) override;

private:
    CallFuncN() = default;

    std::function<void(Node*)> _function;
};

} // namespace engine
