#pragma once

#include <type_traits>
#include <vector>

#include "engine/action/ActionInterval.h"
#include "engine/base/Vector.h"

namespace engine {

/// Runs finite actions one after the other; its duration is the sum of theirs.
///
/// Retains its actions and restarts the same objects each time it is started (so a RepeatForever over a
/// sequence reuses them). Time left over when one action ends in the middle of a frame goes to the next,
/// and instants take none, so a sequence of instants runs whole in one step. An empty sequence finishes on
/// its first step. Null entries are skipped.
class Sequence : public ActionInterval {
public:
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    static Sequence* create(const Vector<FiniteTimeAction*>& actions);
    static Sequence* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
    /// `Sequence::create(a, b, c)`; a trailing nullptr is accepted and ignored.
    template <typename... Actions>
    static Sequence* create(Actions... actions)
    {
        static_assert((std::is_convertible_v<Actions, FiniteTimeAction*> && ...),
                      "Sequence::create takes finite actions");
        return create(std::vector<FiniteTimeAction*>{static_cast<FiniteTimeAction*>(actions)...});
    }

    size_t getActionCount() const { return _actions.size(); }

    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override;
    void step(float dt) override;
    float getOvershoot() const override;
    /// The reversed actions in reverse order; null if one of them cannot be reversed.
    FiniteTimeAction* reverse() const override;

private:
    Sequence() = default;
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);
    /// Stops the current action and starts the next; false when there is none.
    bool advance();

    Vector<FiniteTimeAction*> _actions;
    size_t _current = 0;
    /// The current action has been started and not yet stopped.
    bool _currentRunning = false;
    float _lastOvershoot = 0.f;
};

} // namespace engine
