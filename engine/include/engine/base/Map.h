/*
 * Keeps one reference per entry, taken on insertion or copying and dropped on replacement, erasure
 * or clearing. Mutators detach an old value before releasing it, because a release can run a
 * destructor that reaches back into this map. No move operations are declared, so moving a map
 * copies it and retains again.
 */
#pragma once

#include <unordered_map>
#include <vector>

namespace engine {

/// A hash map from keys to Ref pointers that retains its values.
template <typename K, typename V>
class Map {
public:
    using const_iterator = typename std::unordered_map<K, V>::const_iterator;

    Map() = default;
    Map(const Map& other) : _data(other._data)
    {
        for (auto& kv : _data) kv.second->retain();
    }
    Map& operator=(const Map& other)
    {
        if (this != &other) {
            // The copy retains the new values first; the swap leaves the old ones in it, released
            // when it leaves scope.
            Map copy(other);
            _data.swap(copy._data);
        }
        return *this;
    }
    ~Map() { clear(); }

    size_t size() const { return _data.size(); }
    bool empty() const { return _data.empty(); }
    const_iterator begin() const { return _data.begin(); }
    const_iterator end() const { return _data.end(); }

    /// The value under `key`, or null.
    V at(const K& key) const
    {
        auto it = _data.find(key);
        return it == _data.end() ? nullptr : it->second;
    }
    bool contains(const K& key) const { return _data.find(key) != _data.end(); }

    void insert(const K& key, V value)
    {
        // The value must not be null. Retaining first keeps it alive when the same object is
        // already stored under this key.
        value->retain();
        auto it = _data.find(key);
        if (it != _data.end()) {
            V old = it->second;
            it->second = value;
            old->release();
        } else {
            _data.emplace(key, value);
        }
    }
    bool erase(const K& key)
    {
        auto it = _data.find(key);
        if (it == _data.end()) return false;
        V old = it->second;
        _data.erase(it);
        old->release();
        return true;
    }
    std::vector<K> keys() const
    {
        std::vector<K> out;
        out.reserve(_data.size());
        for (auto& kv : _data) out.push_back(kv.first);
        return out;
    }
    void clear()
    {
        // Entries inserted by a destructor during the loop land in the emptied map and survive
        // this clear.
        std::unordered_map<K, V> old;
        old.swap(_data);
        for (auto& kv : old) kv.second->release();
    }

private:
    std::unordered_map<K, V> _data;
};

} // namespace engine
