#pragma once

#include <string>
#include <unordered_map>

namespace engine {

class SpriteFrame;

/// Named sprite frames, retained until removed. Singleton; main thread only.
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    /// Stores (retains) `frame` under `name`, replacing an earlier frame of that name.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    /// Null when there is no frame of that name.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();
    size_t getSpriteFrameCount() const { return _frames.size(); }

private:
    SpriteFrameCache() = default;

    std::unordered_map<std::string, SpriteFrame*> _frames;
};

} // namespace engine
