#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"
#include "engine/data/TMXProperties.h"

namespace engine {

/// One tile layer as read from a map file: a grid of global tile ids, row 0 at the top (file order),
/// with the flip flags taken off each gid and kept beside it. Owned by TMXMapInfo; read-only after.
class TMXLayerInfo : public Ref {
public:
    /// Flag bits as the file stores them in the high bits of a gid.
    static constexpr uint32_t FLIPPED_HORIZONTALLY = 0x80000000u;
    static constexpr uint32_t FLIPPED_VERTICALLY = 0x40000000u;
    static constexpr uint32_t FLIPPED_DIAGONALLY = 0x20000000u;
    static constexpr uint32_t ROTATED_HEXAGONAL_120 = 0x10000000u;
    static constexpr uint32_t FLAGS_MASK = 0xF0000000u;

    static TMXLayerInfo* create();

    const std::string& getName() const { return _name; }
    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    bool isVisible() const { return _visible; }
    /// 0..1.
    float getOpacity() const { return _opacity; }
    /// Pixels, y down as in the file.
    const Vec2& getOffset() const { return _offset; }
    const TMXProperties& getProperties() const { return _properties; }
    /// Position among the map's layers and object groups, in file order (drawing order).
    int getOrder() const { return _order; }

    /// Gid without flags at column x, row y (row 0 at the top); 0 when empty or outside.
    uint32_t getGidAt(int x, int y) const;
    /// Flag bits (FLIPPED_*) of that cell; 0 outside.
    uint32_t getFlagsAt(int x, int y) const;
    /// Row-major gids without flags, width x height entries.
    const std::vector<uint32_t>& getGids() const { return _gids; }

private:
    TMXLayerInfo() = default;
    friend class TMXMapInfo;

    std::string _name;
    int _width = 0;
    int _height = 0;
    bool _visible = true;
    float _opacity = 1.f;
    Vec2 _offset;
    TMXProperties _properties;
    int _order = 0;
    std::vector<uint32_t> _gids;
    /// Flags >> 28 per cell, so four bits fit a byte.
    std::vector<uint8_t> _flags;
};

} // namespace engine
