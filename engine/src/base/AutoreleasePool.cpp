#include "engine/base/AutoreleasePool.h"

#include <algorithm>
#include <memory>

#include "engine/base/Ref.h"

namespace engine {

namespace {
std::vector<std::unique_ptr<AutoreleasePool>>& poolStack()
{
    // Never destroyed: objects may still be autoreleased from static destructors at exit.
    static auto* pools = [] {
        auto* stack = new std::vector<std::unique_ptr<AutoreleasePool>>();
        stack->push_back(std::make_unique<AutoreleasePool>());
        return stack;
    }();
    return *pools;
}
} // namespace

AutoreleasePool* AutoreleasePool::current() { return poolStack().back().get(); }

void AutoreleasePool::push() { poolStack().push_back(std::make_unique<AutoreleasePool>()); }

void AutoreleasePool::pop()
{
    auto& stack = poolStack();
    if (stack.size() <= 1) return;
    stack.back()->clear();
    stack.pop_back();
}

void AutoreleasePool::addObject(Ref* object) { _objects.push_back(object); }

void AutoreleasePool::clear()
{
    if (_clearing) return;
    _clearing = true;
    // Swap first: releases can run destructors that autorelease again; those land in the fresh list.
    std::vector<Ref*> draining;
    draining.swap(_objects);
    for (Ref* object : draining) object->release();
    _clearing = false;
}

bool AutoreleasePool::contains(const Ref* object) const
{
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

} // namespace engine
