#pragma once

#include <algorithm>
#include <vector>

#include "engine/base/Assert.h"

namespace engine {

/// A sequence of Ref pointers that retains what it holds and releases on removal or destruction.
/// T is a pointer to a Ref subclass. Iteration is over raw pointers; copying retains again.
template <typename T>
class Vector {
public:
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;

    Vector() = default;
    Vector(const Vector& other) : _data(other._data) { retainAll(); }
    Vector(Vector&& other) noexcept : _data(std::move(other._data)) { other._data.clear(); }
    ~Vector() { clear(); }

    Vector& operator=(const Vector& other)
    {
        if (this != &other) {
            Vector copy(other);
            swap(copy);
        }
        return *this;
    }
    Vector& operator=(Vector&& other) noexcept
    {
        if (this != &other) {
            clear();
            _data = std::move(other._data);
            other._data.clear();
        }
        return *this;
    }

    void swap(Vector& other) noexcept { _data.swap(other._data); }

    size_t size() const { return _data.size(); }
    bool empty() const { return _data.empty(); }
    void reserve(size_t n) { _data.reserve(n); }

    T at(size_t index) const
    {
        ENGINE_ASSERT(index < _data.size(), "Vector index out of range");
        return _data[index];
    }
    T front() const { return _data.front(); }
    T back() const { return _data.back(); }

    iterator begin() { return _data.begin(); }
    iterator end() { return _data.end(); }
    const_iterator begin() const { return _data.begin(); }
    const_iterator end() const { return _data.end(); }

    /// Index of `object`, or -1.
    long getIndex(T object) const
    {
        auto it = std::find(_data.begin(), _data.end(), object);
        return it == _data.end() ? -1 : static_cast<long>(it - _data.begin());
    }
    bool contains(T object) const { return getIndex(object) >= 0; }

    void pushBack(T object)
    {
        ENGINE_ASSERT(object != nullptr, "null pushed into Vector");
        _data.push_back(object);
        object->retain();
    }
    void insert(size_t index, T object)
    {
        ENGINE_ASSERT(object != nullptr && index <= _data.size(), "bad Vector insert");
        _data.insert(_data.begin() + static_cast<long>(index), object);
        object->retain();
    }
    void popBack()
    {
        ENGINE_ASSERT(!_data.empty(), "popBack of an empty Vector");
        T last = _data.back();
        _data.pop_back();
        last->release();
    }
    /// Removes the first occurrence (or every occurrence) of `object`.
    void eraseObject(T object, bool removeAll = false)
    {
        for (auto it = _data.begin(); it != _data.end();) {
            if (*it == object) {
                it = _data.erase(it);
                object->release();
                if (!removeAll) return;
            } else {
                ++it;
            }
        }
    }
    void erase(size_t index)
    {
        ENGINE_ASSERT(index < _data.size(), "Vector erase out of range");
        T object = _data[index];
        _data.erase(_data.begin() + static_cast<long>(index));
        object->release();
    }
    void replace(size_t index, T object)
    {
        ENGINE_ASSERT(index < _data.size() && object != nullptr, "bad Vector replace");
        object->retain();
        _data[index]->release();
        _data[index] = object;
    }
    void clear()
    {
        // Release after emptying: a destructor run by a release may look at this container.
        std::vector<T> old;
        old.swap(_data);
        for (T object : old) object->release();
    }

    /// Read-only view for algorithms; mutating through it would bypass the reference counts.
    const std::vector<T>& data() const { return _data; }
    /// Stable sort in place; ordering does not change ownership.
    template <typename Less>
    void stableSort(Less less) { std::stable_sort(_data.begin(), _data.end(), less); }

private:
    void retainAll()
    {
        for (T object : _data) object->retain();
    }

    std::vector<T> _data;
};

} // namespace engine
