#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Ref;

/// Holds the references handed over by `Ref::autorelease()` until `clear()`.
/// The director drains the current pool at the end of every frame. Pools nest: a pool created with
/// `push()` becomes current until `pop()`. Main thread only.
class AutoreleasePool {
public:
    /// The current (innermost) pool; a root pool exists for the life of the process.
    static AutoreleasePool* current();
    static void push();
    /// Drains and drops the innermost pool; the root pool is never dropped.
    static void pop();

    void addObject(Ref* object);
    /// Releases every held reference once. Objects autoreleased while draining wait for the next clear.
    void clear();
    bool contains(const Ref* object) const;
    size_t size() const { return _objects.size(); }

private:
    std::vector<Ref*> _objects;
    bool _clearing = false;
};

} // namespace engine
