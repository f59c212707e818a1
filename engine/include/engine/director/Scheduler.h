#pragma once

#include <climits>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

/// Runs timed callbacks once a frame, and the queue of functions posted from other threads.
///
/// Interval schedules (per target and key) accumulate frame time and fire at most once a frame,
/// as soon as the accumulated time reaches the interval, with dt = the accumulated time; there are no
/// catch-up bursts. Update schedules fire every frame in priority order (lower first; equal
/// priorities in the order they were added). A target is retained only while its callback runs, so a
/// callback may unschedule itself or others, or free its own target; additions made during update()
/// first fire in the next frame. Targets must unschedule everything before they are destroyed (Node
/// does). The Director owns the instance; everything but runOnMainThread is main-thread only.
class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned int REPEAT_FOREVER = UINT_MAX - 1;
    /// Priority of the system updates (the action manager) that run before every other update.
    static constexpr int PRIORITY_SYSTEM = INT_MIN;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Schedules `callback` under (`target`, `key`). interval 0 = every frame; `repeat` = runs after the
    /// first (REPEAT_FOREVER: no end); `delay` before the first run. Scheduling an existing key changes
    /// its timing in place. `paused` true pauses the whole target; false leaves its state as it is.
    void schedule(Callback callback, Ref* target, float interval, unsigned int repeat, float delay, bool paused,
                  const std::string& key);
    void schedule(Callback callback, Ref* target, float interval, bool paused, const std::string& key);
    void unschedule(const std::string& key, const Ref* target);
    bool isScheduled(const std::string& key, const Ref* target) const;

    /// One per-frame callback per target; rescheduling replaces it.
    void scheduleUpdate(Callback callback, Ref* target, int priority, bool paused);
    void unscheduleUpdate(const Ref* target);
    bool isUpdateScheduled(const Ref* target) const;

    /// Drops every schedule of `target` and forgets its pause state.
    void unscheduleAllForTarget(const Ref* target);
    void unscheduleAll();

    void pauseTarget(const Ref* target);
    void resumeTarget(const Ref* target);
    bool isTargetPaused(const Ref* target) const;

    /// Advances every schedule by `dt` seconds.
    void update(float dt);

    /// Queues `function` for the main thread; callable from any thread. Functions run in the order
    /// queued, at the start of the next frame (also while the director is paused).
    void runOnMainThread(std::function<void()> function);
    /// Runs every function queued before the call, outside the queue's lock; functions they queue wait
    /// for the next call. Called by the Director each frame.
    void drainMainThreadQueue();
    size_t pendingMainThreadCount() const;
    void clearMainThreadQueue();

private:
    struct Timer {
        Callback callback;
        Ref* target = nullptr;
        std::string key;
        float interval = 0.f;
        float elapsed = 0.f;
        float delay = 0.f;
        bool useDelay = false;
        unsigned int repeat = 0;
        unsigned int timesExecuted = 0;
        bool dead = false;
    };
    struct UpdateEntry {
        Callback callback;
        Ref* target = nullptr;
        int priority = 0;
        bool dead = false;
    };

    Timer* findTimer(const std::string& key, const Ref* target) const;
    UpdateEntry* findUpdate(const Ref* target) const;
    void insertUpdate(std::unique_ptr<UpdateEntry> entry);
    void removeDead();

    std::vector<std::unique_ptr<Timer>> _timers;
    /// Sorted by priority, stable.
    std::vector<std::unique_ptr<UpdateEntry>> _updates;
    /// Update entries scheduled during update(); merged when it returns.
    std::vector<std::unique_ptr<UpdateEntry>> _pendingUpdates;
    std::unordered_set<const Ref*> _pausedTargets;
    bool _updating = false;
    bool _hasDead = false;

    mutable std::mutex _queueMutex;
    std::deque<std::function<void()>> _mainThreadQueue;
};

} // namespace engine
