#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/base/Vector.h"
#include "engine/data/TMXLayerInfo.h"
#include "engine/data/TMXObjectGroup.h"
#include "engine/data/TMXProperties.h"
#include "engine/data/TMXTilesetInfo.h"

namespace engine {

/// A tiled map file (.tmx, as Tiled writes it) read into memory: map attributes and properties,
/// tilesets (inline or external .tsx), tile layers and object groups.
///
/// Reading never throws: a file that is missing, malformed or truncated, has wrong attribute types,
/// a missing tileset, layer data whose size is not width x height, or declared sizes beyond the
/// limits below gives null and one error line naming the file and what was wrong. Values that have
/// a natural default (layer visibility and opacity, object coordinates) fall back to it with a
/// warning instead. Limits: map and layer sides 1..100000 tiles and at most 16,777,216 cells per
/// layer, tile sides 1..4096 pixels.
/// Supported layer data: CSV, base64 (raw, zlib or gzip) and the XML <tile> form; infinite maps
/// (chunked data) and zstd are refused. Group and image layers are skipped with a warning.
/// `create` returns an autoreleased object; TMXTiledMap retains the one it draws.
class TMXMapInfo : public Ref {
public:
    enum class Orientation { Orthogonal, Isometric, Staggered, Hexagonal };

    static constexpr int MAX_SIDE = 100000;
    static constexpr int64_t MAX_CELLS = 16777216;
    static constexpr int MAX_TILE_SIDE = 4096;

    /// Reads `file` through FileUtils (search paths apply); relative tileset and image paths are
    /// resolved against the file's folder.
    static TMXMapInfo* create(const std::string& file);
    /// Reads map XML from memory. `baseDir` resolves external tilesets and pictures ("" = current
    /// folder); `sourceName` names the text in log lines.
    static TMXMapInfo* createWithXML(const std::string& xml, const std::string& baseDir,
                                     const std::string& sourceName = "<memory>");

    const std::string& getFileName() const { return _fileName; }
    Orientation getOrientation() const { return _orientation; }
    /// In tiles.
    const Size& getMapSize() const { return _mapSize; }
    /// In pixels.
    const Size& getTileSize() const { return _tileSize; }
    const TMXProperties& getProperties() const { return _properties; }
    const std::string& getProperty(const std::string& name) const { return tmxValue(_properties, name); }

    /// Sorted by first gid.
    const Vector<TMXTilesetInfo*>& getTilesets() const { return _tilesets; }
    /// The tileset that holds `gid` (flags stripped), or null.
    TMXTilesetInfo* getTilesetForGid(uint32_t gid) const;
    /// In file order.
    const Vector<TMXLayerInfo*>& getLayers() const { return _layers; }
    TMXLayerInfo* getLayer(const std::string& name) const;
    const Vector<TMXObjectGroup*>& getObjectGroups() const { return _objectGroups; }
    /// The first group named `name`, or null.
    TMXObjectGroup* getObjectGroup(const std::string& name) const;

private:
    TMXMapInfo() = default;
    class Parser;
    friend class Parser;

    std::string _fileName;
    Orientation _orientation = Orientation::Orthogonal;
    Size _mapSize;
    Size _tileSize;
    TMXProperties _properties;
    Vector<TMXTilesetInfo*> _tilesets;
    Vector<TMXLayerInfo*> _layers;
    Vector<TMXObjectGroup*> _objectGroups;
};

} // namespace engine
