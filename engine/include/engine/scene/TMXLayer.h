#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/base/Vector.h"
#include "engine/data/TMXLayerInfo.h"
#include "engine/data/TMXTilesetInfo.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

class TMXMapInfo;
class Texture2D;

/// Draws one tile layer of a map, orthogonally: cell (column, row) with row 0 at the top has its
/// lower-left corner at (column x tile width, (rows - 1 - row) x tile height) in the layer's space.
/// Each draw emits only the cells that fall inside the renderer's design area (plus a margin for
/// tiles larger than the grid), so a map tens of thousands of pixels wide costs what one screen of
/// it costs. Tileset pictures are loaded through the TextureCache on the first draw (nearest
/// filtering); a missing picture leaves that tileset's cells undrawn.
/// Made by TMXTiledMap, which owns it as a child; the layer retains its layer data and tilesets.
class TMXLayer : public Node {
public:
    /// Inclusive cell ranges; empty when first > last.
    struct TileRange {
        int firstColumn = 0;
        int lastColumn = -1;
        int firstRow = 0;
        int lastRow = -1;
        bool empty() const { return firstColumn > lastColumn || firstRow > lastRow; }
    };

    /// Autoreleased layer for `layerInfo` of `mapInfo`, or null.
    static TMXLayer* create(TMXMapInfo* mapInfo, TMXLayerInfo* layerInfo);
    ~TMXLayer() override;

    const std::string& getLayerName() const { return _info->getName(); }
    /// In tiles.
    Size getLayerSize() const;
    /// The map's grid cell size in pixels.
    const Size& getMapTileSize() const { return _mapTileSize; }
    const TMXProperties& getProperties() const { return _info->getProperties(); }
    const std::string& getProperty(const std::string& name) const { return tmxValue(_info->getProperties(), name); }
    TMXLayerInfo* getLayerInfo() const { return _info; }

    /// Gid (flags stripped) at a cell, x = column, y = row from the top; 0 when empty or outside.
    /// `flags` (optional) receives the TMXLayerInfo::FLIPPED_* bits.
    uint32_t getTileGIDAt(const Vec2& tileCoordinate, uint32_t* flags = nullptr) const;
    /// Lower-left corner of a cell in the layer's space.
    Vec2 getPositionAt(const Vec2& tileCoordinate) const;

    /// Cells a draw with this node-to-world transform emits when the renderer shows `worldArea`.
    TileRange visibleTileRange(const AffineTransform& nodeToWorld, const Rect& worldArea) const;
    /// Tiles emitted by the last draw.
    size_t getDrawnTileCount() const { return _drawnTiles; }

    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

private:
    TMXLayer() = default;
    bool initWithInfo(TMXMapInfo* mapInfo, TMXLayerInfo* layerInfo);
    void loadTextures();
    /// Index into _tilesets of the tileset holding `gid`, or -1.
    int tilesetIndexFor(uint32_t gid) const;
    void appendTile(int column, int row, uint32_t gid, uint32_t flags, int tilesetIndex);

    TMXLayerInfo* _info = nullptr;
    Size _mapTileSize;
    /// Only the tilesets this layer's cells use, sorted by first gid; parallel to _textures.
    Vector<TMXTilesetInfo*> _tilesets;
    std::vector<Texture2D*> _textures;
    bool _texturesLoaded = false;
    /// Extra cells around the view for tiles larger than the grid or offset, in pixels.
    Vec2 _cullMargin;
    std::vector<Quad> _quads;
    size_t _drawnTiles = 0;
};

} // namespace engine
