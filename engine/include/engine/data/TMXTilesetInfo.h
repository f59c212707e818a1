#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/data/TMXProperties.h"

namespace engine {

/// One tileset of a map: the gids it covers, the grid of tiles in its picture and per-tile properties.
/// Made by TMXMapInfo while reading (inline or from an external .tsx file) and owned by it; read-only
/// afterwards. Sizes are in pixels of the tileset's picture.
class TMXTilesetInfo : public Ref {
public:
    static TMXTilesetInfo* create();

    const std::string& getName() const { return _name; }
    /// First global tile id of this tileset (>= 1).
    uint32_t getFirstGid() const { return _firstGid; }
    const Size& getTileSize() const { return _tileSize; }
    int getSpacing() const { return _spacing; }
    int getMargin() const { return _margin; }
    /// Number of tiles; computed from the picture when the file does not say it.
    int getTileCount() const { return _tileCount; }
    int getColumns() const { return _columns; }
    /// Drawing offset of every tile, in pixels, y down as the file has it.
    const Vec2& getTileOffset() const { return _tileOffset; }
    /// The picture's "source" as written, and resolved against the file that named it (map or .tsx).
    const std::string& getImageSource() const { return _imageSource; }
    const std::string& getImagePath() const { return _imagePath; }
    /// The picture's size as the file declares it; zero when it does not.
    const Size& getImageSize() const { return _imageSize; }
    /// The external .tsx path as written in the map, or empty for an inline tileset.
    const std::string& getSource() const { return _source; }
    const TMXProperties& getProperties() const { return _properties; }

    /// True when `gid` (flip flags already stripped) belongs to this tileset.
    bool containsGid(uint32_t gid) const;
    /// Properties of the tile with local id `localId`, or null when it has none.
    const TMXProperties* getTileProperties(uint32_t localId) const;
    /// Source rectangle of `gid` in the picture, origin at the picture's top-left, y down.
    /// False when the gid is outside this tileset or the grid is unknown.
    bool getTileRect(uint32_t gid, Rect* out) const;

private:
    TMXTilesetInfo() = default;
    friend class TMXMapInfo;

    std::string _name;
    uint32_t _firstGid = 1;
    Size _tileSize;
    int _spacing = 0;
    int _margin = 0;
    int _tileCount = 0;
    int _columns = 0;
    Vec2 _tileOffset;
    std::string _imageSource;
    std::string _imagePath;
    Size _imageSize;
    std::string _source;
    TMXProperties _properties;
    std::unordered_map<uint32_t, TMXProperties> _tileProperties;
};

} // namespace engine
