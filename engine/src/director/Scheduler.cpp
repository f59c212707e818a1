#include "engine/director/Scheduler.h"

#include <algorithm>

#include "engine/base/Assert.h"

namespace engine {

namespace {
/// Holds a target for the duration of one callback, so the callback may free it.
class TargetGuard {
public:
    explicit TargetGuard(Ref* target) : _target(target)
    {
        if (_target) _target->retain();
    }
    ~TargetGuard()
    {
        if (_target) _target->release();
    }
    TargetGuard(const TargetGuard&) = delete;
    TargetGuard& operator=(const TargetGuard&) = delete;

private:
    Ref* _target;
};
} // namespace

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

Scheduler::Timer* Scheduler::findTimer(const std::string& key, const Ref* target) const
{
    for (const auto& timer : _timers) {
        if (!timer->dead && timer->target == target && timer->key == key) return timer.get();
    }
    return nullptr;
}

Scheduler::UpdateEntry* Scheduler::findUpdate(const Ref* target) const
{
    for (const auto& entry : _updates) {
        if (!entry->dead && entry->target == target) return entry.get();
    }
    for (const auto& entry : _pendingUpdates) {
        if (!entry->dead && entry->target == target) return entry.get();
    }
    return nullptr;
}

void Scheduler::schedule(Callback callback, Ref* target, float interval, unsigned int repeat, float delay, bool paused,
                         const std::string& key)
{
    ENGINE_ASSERT(callback, "schedule without a callback");
    ENGINE_ASSERT(!key.empty(), "schedule needs a key");
    if (paused) _pausedTargets.insert(target);
    Timer* timer = findTimer(key, target);
    if (!timer) {
        _timers.push_back(std::make_unique<Timer>());
        timer = _timers.back().get();
        timer->target = target;
        timer->key = key;
    }
    timer->callback = std::move(callback);
    timer->interval = std::max(0.f, interval);
    timer->delay = std::max(0.f, delay);
    timer->useDelay = delay > 0.f;
    timer->repeat = repeat;
    timer->elapsed = 0.f;
    timer->timesExecuted = 0;
}

void Scheduler::schedule(Callback callback, Ref* target, float interval, bool paused, const std::string& key)
{
    schedule(std::move(callback), target, interval, REPEAT_FOREVER, 0.f, paused, key);
}

void Scheduler::unschedule(const std::string& key, const Ref* target)
{
    if (Timer* timer = findTimer(key, target)) {
        timer->dead = true;
        _hasDead = true;
        removeDead();
    }
}

bool Scheduler::isScheduled(const std::string& key, const Ref* target) const
{
    return findTimer(key, target) != nullptr;
}

void Scheduler::insertUpdate(std::unique_ptr<UpdateEntry> entry)
{
    // After every entry of lower or equal priority: equal priorities keep the order they were added in.
    auto later = [](int priority, const std::unique_ptr<UpdateEntry>& e) { return priority < e->priority; };
    auto at = std::upper_bound(_updates.begin(), _updates.end(), entry->priority, later);
    _updates.insert(at, std::move(entry));
}

void Scheduler::scheduleUpdate(Callback callback, Ref* target, int priority, bool paused)
{
    ENGINE_ASSERT(callback, "scheduleUpdate without a callback");
    if (paused) _pausedTargets.insert(target);
    if (UpdateEntry* existing = findUpdate(target)) {
        if (existing->priority == priority) {
            existing->callback = std::move(callback);
            return;
        }
        existing->dead = true;
        _hasDead = true;
    }
    auto entry = std::make_unique<UpdateEntry>();
    entry->callback = std::move(callback);
    entry->target = target;
    entry->priority = priority;
    // Inserting into the sorted list would shift the entries update() is walking by index.
    if (_updating) {
        _pendingUpdates.push_back(std::move(entry));
    } else {
        insertUpdate(std::move(entry));
    }
    removeDead();
}

void Scheduler::unscheduleUpdate(const Ref* target)
{
    if (UpdateEntry* entry = findUpdate(target)) {
        entry->dead = true;
        _hasDead = true;
        removeDead();
    }
}

bool Scheduler::isUpdateScheduled(const Ref* target) const { return findUpdate(target) != nullptr; }

void Scheduler::unscheduleAllForTarget(const Ref* target)
{
    for (auto& timer : _timers) {
        if (timer->target == target && !timer->dead) {
            timer->dead = true;
            _hasDead = true;
        }
    }
    for (auto* list : {&_updates, &_pendingUpdates}) {
        for (auto& entry : *list) {
            if (entry->target == target && !entry->dead) {
                entry->dead = true;
                _hasDead = true;
            }
        }
    }
    // The address may be reused by a new object, which must not inherit the pause.
    _pausedTargets.erase(target);
    removeDead();
}

void Scheduler::unscheduleAll()
{
    for (auto& timer : _timers) timer->dead = true;
    for (auto& entry : _updates) entry->dead = true;
    for (auto& entry : _pendingUpdates) entry->dead = true;
    _hasDead = true;
    _pausedTargets.clear();
    removeDead();
}

void Scheduler::pauseTarget(const Ref* target) { _pausedTargets.insert(target); }

void Scheduler::resumeTarget(const Ref* target) { _pausedTargets.erase(target); }

bool Scheduler::isTargetPaused(const Ref* target) const { return _pausedTargets.count(target) != 0; }

void Scheduler::removeDead()
{
    // Entries stay in place while update() walks the lists; it tidies up when it is done.
    if (_updating || !_hasDead) return;
    auto isDeadTimer = [](const std::unique_ptr<Timer>& t) { return t->dead; };
    auto isDeadUpdate = [](const std::unique_ptr<UpdateEntry>& e) { return e->dead; };
    _timers.erase(std::remove_if(_timers.begin(), _timers.end(), isDeadTimer), _timers.end());
    _updates.erase(std::remove_if(_updates.begin(), _updates.end(), isDeadUpdate), _updates.end());
    _pendingUpdates.erase(std::remove_if(_pendingUpdates.begin(), _pendingUpdates.end(), isDeadUpdate),
                          _pendingUpdates.end());
    _hasDead = false;
}

void Scheduler::update(float dt)
{
    ENGINE_ASSERT(!_updating, "Scheduler::update re-entered");
    _updating = true;

    // Indexes, not iterators: callbacks may append. Entries appended now start next frame.
    const size_t updateCount = _updates.size();
    for (size_t i = 0; i < updateCount; ++i) {
        UpdateEntry* entry = _updates[i].get();
        if (entry->dead || isTargetPaused(entry->target)) continue;
        TargetGuard guard(entry->target);
        // A copy: the callback may reschedule (and so replace) its own entry.
        Callback callback = entry->callback;
        callback(dt);
    }

    const size_t timerCount = _timers.size();
    for (size_t i = 0; i < timerCount; ++i) {
        Timer* timer = _timers[i].get();
        if (timer->dead || isTargetPaused(timer->target)) continue;
        timer->elapsed += dt;
        const float threshold = timer->useDelay ? timer->delay : timer->interval;
        if (timer->elapsed < threshold) continue;

        // One firing per frame with the whole accumulated time; the remainder is dropped rather than
        // carried, so a long frame never causes a burst of catch-up calls.
        const float fired = timer->elapsed;
        timer->elapsed = 0.f;
        timer->useDelay = false;
        ++timer->timesExecuted;
        if (timer->repeat != REPEAT_FOREVER && timer->timesExecuted > timer->repeat) {
            // Marked before the call, so the callback may schedule the same key afresh.
            timer->dead = true;
            _hasDead = true;
        }
        TargetGuard guard(timer->target);
        Callback callback = timer->callback;
        callback(fired);
    }

    _updating = false;
    for (auto& entry : _pendingUpdates) {
        if (!entry->dead) insertUpdate(std::move(entry));
    }
    _pendingUpdates.clear();
    _hasDead = true;
    removeDead();
}

void Scheduler::runOnMainThread(std::function<void()> function)
{
    if (!function) return;
    std::lock_guard<std::mutex> lock(_queueMutex);
    _mainThreadQueue.push_back(std::move(function));
}

void Scheduler::drainMainThreadQueue()
{
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        batch.swap(_mainThreadQueue);
    }
    // Outside the lock: a function may queue more work (it runs next frame) or block on a worker
    // that is itself waiting to queue.
    for (auto& function : batch) function();
}

size_t Scheduler::pendingMainThreadCount() const
{
    std::lock_guard<std::mutex> lock(_queueMutex);
    return _mainThreadQueue.size();
}

void Scheduler::clearMainThreadQueue()
{
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        dropped.swap(_mainThreadQueue);
    }
}

} // namespace engine
