/*
 * Keeps named sprite frames alive in one shared map that owns a reference to each entry. Lookups
 * return the bare pointer without adding a reference, so a caller that may outlive the entry must
 * retain it.
 */
#include "engine/scene/SpriteFrameCache.h"

#include "engine/scene/SpriteFrame.h"

namespace engine {

SpriteFrameCache* SpriteFrameCache::getInstance()
{
    static SpriteFrameCache instance;
    return &instance;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name)
{
    if (!frame) return;
    // Retaining comes before the release below, so adding the same frame again under its name
    // cannot destroy it.
    frame->retain();
    auto it = _frames.find(name);
    if (it != _frames.end()) {
        it->second->release();
        it->second = frame;
    } else {
        _frames.emplace(name, frame);
    }
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const
{
    const auto it = _frames.find(name);
    return it == _frames.end() ? nullptr : it->second;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name)
{
    const auto it = _frames.find(name);
    if (it == _frames.end()) return;
    SpriteFrame* frame = it->second;
    _frames.erase(it);
    frame->release();
}

void SpriteFrameCache::removeSpriteFrames()
{
    // The member map is emptied before any release, so code run by a frame's destruction finds no
    // dying entries.
    auto old = std::move(_frames);
    _frames.clear();
    for (auto& entry : old) entry.second->release();
}

} // namespace engine
