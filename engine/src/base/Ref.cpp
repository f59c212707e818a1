/*
 * Counts the references to an object and deletes it when the last one is released. autorelease()
 * adds no reference; it leaves one release to the current pool.
 */
#include "engine/base/Ref.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Assert.h"

namespace engine {

Ref::~Ref() = default;

void Ref::retain()
{
    ENGINE_ASSERT(_referenceCount.load(std::memory_order_relaxed) > 0, "retain of a dead object");
    _referenceCount.fetch_add(1, std::memory_order_relaxed);
}

void Ref::release()
{
    const unsigned int before = _referenceCount.fetch_sub(1, std::memory_order_acq_rel);
    ENGINE_ASSERT(before > 0, "release of a dead object");
    // The old count of 1 means that this call dropped the last reference.
    if (before == 1) delete this;
}

Ref* Ref::autorelease()
{
    AutoreleasePool::current()->addObject(this);
    return this;
}

} // namespace engine
