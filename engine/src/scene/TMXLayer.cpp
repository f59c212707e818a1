/*
 * Shows one tile layer by building quads for the cells in view on each draw. Initialisation copies
 * the layer's settings to the node and keeps just the tilesets its cells use; their textures load
 * on the first draw. draw() turns the view into a range of cells, finds each cell's tileset and
 * collects quads in _quads until the tileset changes or the range ends. Rows count from the top in
 * the layer data, while node space has y pointing up, so positions are derived from height - 1 -
 * row.
 */
#include "engine/scene/TMXLayer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/Log.h"
#include "engine/data/TMXMapInfo.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {
const char* const TAG = "TMX";
}

TMXLayer* TMXLayer::create(TMXMapInfo* mapInfo, TMXLayerInfo* layerInfo)
{
    auto* layer = new TMXLayer();
    if (!layer->initWithInfo(mapInfo, layerInfo)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

TMXLayer::~TMXLayer()
{
    if (_info) _info->release();
    for (Texture2D* texture : _textures) {
        if (texture) texture->release();
    }
}

bool TMXLayer::initWithInfo(TMXMapInfo* mapInfo, TMXLayerInfo* layerInfo)
{
    if (!mapInfo || !layerInfo || !Node::init()) return false;
    assignRetained(_info, layerInfo);
    _mapTileSize = mapInfo->getTileSize();
    setContentSize(Size(_mapTileSize.width * static_cast<float>(layerInfo->getWidth()),
                        _mapTileSize.height * static_cast<float>(layerInfo->getHeight())));
    setName(layerInfo->getName());
    // The opacity is a fraction of 1 and is rounded to a byte: 0.5 gives 127.5, which lround takes
    // to 128.
    setOpacity(static_cast<uint8_t>(std::lround(layerInfo->getOpacity() * 255.f)));
    setVisible(layerInfo->isVisible());

    // Keep only the tilesets that some cell uses, so a draw searches a short list.
    std::vector<bool> used(mapInfo->getTilesets().size(), false);
    for (uint32_t gid : layerInfo->getGids()) {
        // Gid 0 marks an empty cell. A gid that no tileset covers is passed over as well, and
        // draws nothing later.
        if (gid == 0) continue;
        TMXTilesetInfo* tileset = mapInfo->getTilesetForGid(gid);
        if (!tileset) continue;
        used[static_cast<size_t>(mapInfo->getTilesets().getIndex(tileset))] = true;
    }
    float marginX = 0.f, marginY = 0.f;
    // Going through the tilesets by index keeps the map's order, which the backward search in
    // tilesetIndexFor() depends on.
    for (size_t i = 0; i < used.size(); ++i) {
        if (!used[i]) continue;
        TMXTilesetInfo* tileset = mapInfo->getTilesets().at(i);
        _tilesets.pushBack(tileset);
        // The margin is the furthest that any used tile can reach beyond its cell. A tile 64 wide
        // on a 32 grid with an x offset of -8 gives 64 - 32 + 8 = 40.
        marginX = std::max(marginX, tileset->getTileSize().width - _mapTileSize.width +
                                        std::fabs(tileset->getTileOffset().x));
        marginY = std::max(marginY, tileset->getTileSize().height - _mapTileSize.height +
                                        std::fabs(tileset->getTileOffset().y));
    }
    _cullMargin = Vec2(std::max(0.f, marginX), std::max(0.f, marginY));
    // One slot per kept tileset, so an index means the same tileset in both lists. A slot stays
    // null when its picture is absent or fails to load, and draw() skips such tiles.
    _textures.assign(_tilesets.size(), nullptr);
    return true;
}

Size TMXLayer::getLayerSize() const
{
    return Size(static_cast<float>(_info->getWidth()), static_cast<float>(_info->getHeight()));
}

uint32_t TMXLayer::getTileGIDAt(const Vec2& tileCoordinate, uint32_t* flags) const
{
    // Flooring matters below zero: -0.5 becomes column -1, outside the layer, where a plain cast
    // would give column 0.
    const int x = static_cast<int>(std::floor(tileCoordinate.x));
    const int y = static_cast<int>(std::floor(tileCoordinate.y));
    if (flags) *flags = _info->getFlagsAt(x, y);
    return _info->getGidAt(x, y);
}

// Gives the lower-left corner of a cell in layer space, without the tileset's offset. In a layer
// of 10 rows with tiles 32 high, row 0 lies at y = 9 * 32 = 288 and row 9 at y = 0.
Vec2 TMXLayer::getPositionAt(const Vec2& tileCoordinate) const
{
    return Vec2(tileCoordinate.x * _mapTileSize.width,
                (static_cast<float>(_info->getHeight()) - 1.f - tileCoordinate.y) * _mapTileSize.height);
}

// Converts the visible world area to inclusive column and row ranges, with rows counted from the
// top as in the layer data. A default TileRange means that nothing is in view.
TMXLayer::TileRange TMXLayer::visibleTileRange(const AffineTransform& nodeToWorld, const Rect& worldArea) const
{
    TileRange range;
    // A zero determinant, as with a layer scaled to nothing, has no inverse to work with.
    if (nodeToWorld.determinant() == 0.f || _info->getWidth() == 0 || _info->getHeight() == 0) return range;
    // The bounding box of the view in the layer's space covers every visible cell, also when the
    // layer is rotated or mirrored.
    const Rect area = nodeToWorld.inverse().apply(worldArea);
    const float tw = _mapTileSize.width;
    const float th = _mapTileSize.height;
    const int columns = _info->getWidth();
    const int rows = _info->getHeight();
    // Cells count from the bottom here. A tile larger than the grid reaches up and right from its cell,
    // and an offset moves it either way: widen the range by the margin on every side.
    const double left = std::floor((area.getMinX() - _cullMargin.x) / tw);
    const double right = std::floor((area.getMaxX() + _cullMargin.x) / tw);
    const double bottom = std::floor((area.getMinY() - _cullMargin.y) / th);
    const double top = std::floor((area.getMaxY() + _cullMargin.y) / th);
    // Clamping happens in double, because a strongly shrunken or distant layer can give values
    // that no int holds. The limits -1 and hi both lie just outside the grid, so a view wholly to
    // one side ends with first > last instead of sticking to an edge cell.
    auto clampTo = [](double v, int hi) { return static_cast<int>(std::min<double>(hi, std::max<double>(-1.0, v))); };
    range.firstColumn = std::max(0, clampTo(left, columns));
    range.lastColumn = std::min(columns - 1, clampTo(right, columns));
    const int lowCell = std::max(0, clampTo(bottom, rows));
    const int highCell = std::min(rows - 1, clampTo(top, rows));
    if (lowCell > highCell || range.firstColumn > range.lastColumn) return TileRange();
    // Turning bottom-up cells into top-down rows also swaps the ends: of 10 rows, cells 2 to 5
    // become rows 4 to 7.
    range.firstRow = rows - 1 - highCell;
    range.lastRow = rows - 1 - lowCell;
    return range;
}

void TMXLayer::loadTextures()
{
    // Set before loading, so a picture that fails is not tried and logged again on every frame.
    _texturesLoaded = true;
    for (size_t i = 0; i < _tilesets.size(); ++i) {
        const TMXTilesetInfo* tileset = _tilesets.at(i);
        if (tileset->getImagePath().empty()) {
            ENGINE_LOGW(TAG, "layer '%s': tileset '%s' has no picture; its tiles are not drawn",
                        _info->getName().c_str(), tileset->getName().c_str());
            continue;
        }
        Texture2D* texture = TextureCache::getInstance()->addImage(tileset->getImagePath());
        if (!texture) {
            ENGINE_LOGE(TAG, "layer '%s': picture '%s' of tileset '%s' did not load; its tiles are not drawn",
                        _info->getName().c_str(), tileset->getImagePath().c_str(), tileset->getName().c_str());
            continue;
        }
        // Linear filtering would bleed neighbouring tiles into each other at fractional positions.
        texture->setAliasTexParameters();
        texture->retain();
        _textures[i] = texture;
    }
}

// Returns an index into _tilesets, or -1. The list must ascend by first gid: the last tileset that
// starts at or below the gid is the only candidate, so a gid past its end belongs to none. With
// tilesets starting at 1 and 101, gid 57 passes over the second and is tested against the first.
int TMXLayer::tilesetIndexFor(uint32_t gid) const
{
    for (size_t i = _tilesets.size(); i-- > 0;) {
        if (_tilesets.at(i)->getFirstGid() <= gid) return _tilesets.at(i)->containsGid(gid) ? static_cast<int>(i) : -1;
    }
    return -1;
}

// Adds the quad of one cell to _quads. The caller must have checked that the tileset's texture is
// loaded, since it is used here without a test.
void TMXLayer::appendTile(int column, int row, uint32_t gid, uint32_t flags, int tilesetIndex)
{
    const TMXTilesetInfo* tileset = _tilesets.at(static_cast<size_t>(tilesetIndex));
    const Texture2D* texture = _textures[static_cast<size_t>(tilesetIndex)];
    const float texWidth = static_cast<float>(texture->getPixelsWide());
    const float texHeight = static_cast<float>(texture->getPixelsHigh());
    const Size& size = tileset->getTileSize();
    const int local = static_cast<int>(gid - tileset->getFirstGid());
    // A row of n tiles has n - 1 gaps, so the fallback adds one spacing before dividing. A picture
    // 100 wide with margin 1, spacing 1 and tiles of 32 gives (100 - 2 + 1) / 33 = 3 columns.
    int columns = tileset->getColumns();
    if (columns <= 0) {
        // The file did not declare the picture's size: take the grid from the picture itself.
        columns = static_cast<int>((texWidth - 2.f * static_cast<float>(tileset->getMargin()) +
                                    static_cast<float>(tileset->getSpacing())) /
                                   (size.width + static_cast<float>(tileset->getSpacing())));
        if (columns <= 0) return;
    }
    // Local ids run left to right, then down. With 8 columns, id 19 is column 3 of row 2; with
    // tiles of 32, margin 1 and spacing 1 it starts at pixel (1 + 3 * 33, 1 + 2 * 33) = (100, 67).
    const float srcX = static_cast<float>(tileset->getMargin()) +
                       static_cast<float>(local % columns) * (size.width + static_cast<float>(tileset->getSpacing()));
    const float srcY = static_cast<float>(tileset->getMargin()) +
                       static_cast<float>(local / columns) * (size.height + static_cast<float>(tileset->getSpacing()));
    // A tile that does not fit inside the picture is dropped, as its coordinates would pass 1 and
    // sample outside it.
    if (srcX + size.width > texWidth || srcY + size.height > texHeight) return;

    // Tile pictures sit on the cell's lower-left corner; the offset is in file space, y down.
    const float x = static_cast<float>(column) * _mapTileSize.width + tileset->getTileOffset().x;
    const float y = static_cast<float>(_info->getHeight() - 1 - row) * _mapTileSize.height - tileset->getTileOffset().y;

    const float left = srcX / texWidth, right = (srcX + size.width) / texWidth;
    const float top = srcY / texHeight, bottom = (srcY + size.height) / texHeight;
    // Colours are filled in per batch.
    Quad quad;
    quad.bl = {x, y, Color4B(), left, bottom};
    quad.br = {x + size.width, y, Color4B(), right, bottom};
    quad.tl = {x, y + size.height, Color4B(), left, top};
    quad.tr = {x + size.width, y + size.height, Color4B(), right, top};
    // The diagonal flip (a transpose) comes first, then horizontal and vertical, as the file defines them.
    auto swapUV = [](Vertex2D& a, Vertex2D& b) {
        std::swap(a.u, b.u);
        std::swap(a.v, b.v);
    };
    // A transpose and a mirror do not commute, so this order is essential. The swap exchanges
    // bottom-left and top-right and keeps the other two corners. Diagonal plus horizontal makes a
    // clockwise quarter turn: the picture's top-left texel ends at the quad's top-right corner.
    if (flags & TMXLayerInfo::FLIPPED_DIAGONALLY) swapUV(quad.bl, quad.tr);
    if (flags & TMXLayerInfo::FLIPPED_HORIZONTALLY) {
        swapUV(quad.bl, quad.br);
        swapUV(quad.tl, quad.tr);
    }
    if (flags & TMXLayerInfo::FLIPPED_VERTICALLY) {
        swapUV(quad.bl, quad.tl);
        swapUV(quad.br, quad.tr);
    }
    _quads.push_back(quad);
}

void TMXLayer::draw(Renderer* renderer, const AffineTransform& transform, uint32_t /*flags*/)
{
    // Reset ahead of the early returns, so a layer out of view reports 0 and not the count of an
    // earlier draw.
    _drawnTiles = 0;
    if (!renderer || _tilesets.empty()) return;
    if (!_texturesLoaded) loadTextures();
    const Size& design = renderer->getDesignSize();
    const TileRange range = visibleTileRange(transform, Rect(0.f, 0.f, design.width, design.height));
    if (range.empty()) return;

    const uint8_t alpha = getDisplayedOpacity();
    int current = -1;
    // Sends the collected quads as one batch and empties the list. The empty test also covers the
    // first call, when current is still -1 and must not index _textures. Premultiplied textures
    // need the opacity in all four channels, others in alpha alone.
    auto flush = [&]() {
        if (_quads.empty()) return;
        Texture2D* texture = _textures[static_cast<size_t>(current)];
        const Color4B color = texture->hasPremultipliedAlpha() ? Color4B(alpha, alpha, alpha, alpha)
                                                               : Color4B(255, 255, 255, alpha);
        for (Quad& quad : _quads) quad.bl.color = quad.br.color = quad.tl.color = quad.tr.color = color;
        const BlendFunc blend =
            texture->hasPremultipliedAlpha() ? BlendFunc::alphaPremultiplied() : BlendFunc::alphaNonPremultiplied();
        renderer->addQuads(_globalZOrder, texture, nullptr, blend, transform, _quads.data(), _quads.size());
        _drawnTiles += _quads.size();
        _quads.clear();
    };
    // Top row first, as the file's right-down order draws them: a tall tile overlaps the row above.
    for (int row = range.firstRow; row <= range.lastRow; ++row) {
        for (int column = range.firstColumn; column <= range.lastColumn; ++column) {
            const uint32_t gid = _info->getGidAt(column, row);
            if (gid == 0) continue;
            const int index = tilesetIndexFor(gid);
            if (index < 0 || !_textures[static_cast<size_t>(index)]) continue;
            // A batch has a single texture. The old quads must go out before current changes,
            // because flush() finds their texture through it.
            if (index != current) {
                flush();
                current = index;
            }
            appendTile(column, row, gid, _info->getFlagsAt(column, row), index);
        }
    }
    // The last batch has no tileset change after it to send it.
    flush();
}

} // namespace engine
