#pragma once

#include <type_traits>
#include <vector>

#include "engine/action/ActionInterval.h"
#include "engine/base/Vector.h"

namespace engine {

/// Runs finite actions side by side; its duration is the longest of theirs. Each one is stopped as soon as
/// it ends. Retains its actions and restarts the same objects. An empty spawn finishes on its first step.
class Spawn : public ActionInterval {
public:
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    static Spawn* create(const Vector<FiniteTimeAction*>& actions);
    static Spawn* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
    /// `Spawn::create(a, b, c)`; a trailing nullptr is accepted and ignored.
    template <typename... Actions>
    static Spawn* create(Actions... actions)
    {
        static_assert((std::is_convertible_v<Actions, FiniteTimeAction*> && ...),
                      "Spawn::create takes finite actions");
        return create(std::vector<FiniteTimeAction*>{static_cast<FiniteTimeAction*>(actions)...});
    }

    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override;
    void step(float dt) override;

private:
    Spawn() = default;
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);

    Vector<FiniteTimeAction*> _actions;
    /// Parallel to _actions: started and not yet stopped.
    std::vector<bool> _running;
};

} // namespace engine
