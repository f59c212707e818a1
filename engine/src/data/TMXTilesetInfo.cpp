#include "engine/data/TMXTilesetInfo.h"

namespace engine {

TMXTilesetInfo* TMXTilesetInfo::create()
{
    auto* tileset = new TMXTilesetInfo();
    tileset->autorelease();
    return tileset;
}

bool TMXTilesetInfo::containsGid(uint32_t gid) const
{
    // A tileset whose size is unknown (no tile count, no picture size) claims every gid from its first.
    return gid >= _firstGid && (_tileCount == 0 || gid - _firstGid < static_cast<uint32_t>(_tileCount));
}

const TMXProperties* TMXTilesetInfo::getTileProperties(uint32_t localId) const
{
    auto it = _tileProperties.find(localId);
    return it == _tileProperties.end() ? nullptr : &it->second;
}

bool TMXTilesetInfo::getTileRect(uint32_t gid, Rect* out) const
{
    if (!containsGid(gid) || _columns <= 0) return false;
    const int local = static_cast<int>(gid - _firstGid);
    const float stepX = _tileSize.width + static_cast<float>(_spacing);
    const float stepY = _tileSize.height + static_cast<float>(_spacing);
    *out = Rect(static_cast<float>(_margin) + static_cast<float>(local % _columns) * stepX,
                static_cast<float>(_margin) + static_cast<float>(local / _columns) * stepY, _tileSize.width,
                _tileSize.height);
    return true;
}

} // namespace engine
