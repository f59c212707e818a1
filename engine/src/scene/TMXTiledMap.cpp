/*
 * Turns parsed map data into a node with one TMXLayer child per layer. The other factories obtain
 * a TMXMapInfo from a file or from XML text and meet in createWithMapInfo(), which gives null when
 * any step fails. The map keeps a reference to the info for its lifetime.
 */
#include "engine/scene/TMXTiledMap.h"

#include "engine/base/Log.h"
#include "engine/scene/TMXLayer.h"

namespace engine {

namespace {
const char* const TAG = "TMX";
}

TMXTiledMap* TMXTiledMap::create(const std::string& file)
{
    TMXMapInfo* info = TMXMapInfo::create(file);
    return info ? createWithMapInfo(info) : nullptr;
}

TMXTiledMap* TMXTiledMap::createWithXML(const std::string& xml, const std::string& baseDir)
{
    TMXMapInfo* info = TMXMapInfo::createWithXML(xml, baseDir);
    return info ? createWithMapInfo(info) : nullptr;
}

TMXTiledMap* TMXTiledMap::createWithMapInfo(TMXMapInfo* mapInfo)
{
    auto* map = new TMXTiledMap();
    if (!map->initWithMapInfo(mapInfo)) {
        delete map;
        return nullptr;
    }
    map->autorelease();
    return map;
}

TMXTiledMap::~TMXTiledMap()
{
    if (_info) _info->release();
}

bool TMXTiledMap::initWithMapInfo(TMXMapInfo* mapInfo)
{
    if (!mapInfo || !Node::init()) return false;
    // TMXLayer places cells on a plain rectangular grid, so maps of any other orientation are
    // refused before anything is built.
    if (mapInfo->getOrientation() != TMXMapInfo::Orientation::Orthogonal) {
        ENGINE_LOGE(TAG, "map '%s': only orthogonal maps can be shown", mapInfo->getFileName().c_str());
        return false;
    }
    assignRetained(_info, mapInfo);
    const Size& tiles = mapInfo->getMapSize();
    const Size& tile = mapInfo->getTileSize();
    setContentSize(Size(tiles.width * tile.width, tiles.height * tile.height));
    for (TMXLayerInfo* layerInfo : mapInfo->getLayers()) {
        TMXLayer* layer = TMXLayer::create(mapInfo, layerInfo);
        if (!layer) return false;
        // A layer shorter than the map hangs from the map's top edge, as in the file; offsets are y down.
        const float drop = (tiles.height - static_cast<float>(layerInfo->getHeight())) * tile.height;
        // In a map of 10 rows with tiles 32 high, a layer of 8 rows has a drop of 64; a file
        // offset of (5, 16) then puts it at (5, 48).
        layer->setPosition(layerInfo->getOffset().x, drop - layerInfo->getOffset().y);
        addChild(layer, layerInfo->getOrder(), layerInfo->getName());
    }
    return true;
}

// Returns the first match in child order, so a later layer with the same name is not reachable
// this way. The cast passes over children that are not tile layers.
TMXLayer* TMXTiledMap::getLayer(const std::string& name) const
{
    for (Node* child : getChildren()) {
        auto* layer = dynamic_cast<TMXLayer*>(child);
        if (layer && layer->getLayerName() == name) return layer;
    }
    return nullptr;
}

} // namespace engine
