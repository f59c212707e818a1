#pragma once

#include <atomic>

namespace engine {

/// Base of every engine object with shared ownership.
/// The count starts at 1 for the creator. `autorelease()` hands that reference to the current
/// autorelease pool, which the director drains once a frame, so a `create()` result lives at least
/// until the end of the frame unless someone retains it. Counts are atomic; the pool is main-thread only.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    /// Drops one reference; the object is deleted when the count reaches zero.
    void release();
    /// Schedules one release at the next drain of the current pool. Returns this.
    Ref* autorelease();
    unsigned int getReferenceCount() const { return _referenceCount.load(std::memory_order_relaxed); }

protected:
    Ref() = default;

private:
    std::atomic<unsigned int> _referenceCount{1};
};

/// Retains `incoming` before releasing `slot`'s old value, so assigning an object to itself is safe.
template <typename T>
void assignRetained(T*& slot, T* incoming)
{
    if (incoming) incoming->retain();
    if (slot) slot->release();
    slot = incoming;
}

} // namespace engine
