/*
 * Creates layer records and looks up their cells, which are stored row by row; outside the layer
 * the result is 0.
 */
#include "engine/data/TMXLayerInfo.h"

namespace engine {

TMXLayerInfo* TMXLayerInfo::create()
{
    auto* layer = new TMXLayerInfo();
    layer->autorelease();
    return layer;
}

uint32_t TMXLayerInfo::getGidAt(int x, int y) const
{
    if (x < 0 || y < 0 || x >= _width || y >= _height) return 0;
    return _gids[static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)];
}

uint32_t TMXLayerInfo::getFlagsAt(int x, int y) const
{
    if (x < 0 || y < 0 || x >= _width || y >= _height) return 0;
    // The four flag bits are stored shifted down, so 8 goes back up to 0x80000000.
    return static_cast<uint32_t>(_flags[static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)])
           << 28;
}

} // namespace engine
