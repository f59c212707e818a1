#pragma once

#include <string>

#include "engine/base/Size.h"
#include "engine/data/TMXMapInfo.h"
#include "engine/scene/Node.h"

namespace engine {

class TMXLayer;

/// A tiled map as a node: one TMXLayer child per tile layer, in file order (local z = the layer's
/// position among the map's layers and object groups), named after the layer and placed at its
/// offset. The node's content size is the map's size in pixels; its origin is the map's lower-left
/// corner. Object groups and properties are read from the map data, which the node retains.
/// Orthogonal maps only: other orientations give null with a logged reason.
class TMXTiledMap : public Node {
public:
    /// Reads `file` through FileUtils; null (logged) when the file cannot be read or used.
    static TMXTiledMap* create(const std::string& file);
    /// As create, from map XML in memory; `baseDir` resolves tilesets and pictures.
    static TMXTiledMap* createWithXML(const std::string& xml, const std::string& baseDir);
    /// Autoreleased node showing `mapInfo`, or null.
    static TMXTiledMap* createWithMapInfo(TMXMapInfo* mapInfo);
    ~TMXTiledMap() override;

    /// The layer child named `name`, or null.
    TMXLayer* getLayer(const std::string& name) const;
    TMXObjectGroup* getObjectGroup(const std::string& name) const { return _info->getObjectGroup(name); }
    const Vector<TMXObjectGroup*>& getObjectGroups() const { return _info->getObjectGroups(); }
    /// A map property as text, "" when absent.
    const std::string& getProperty(const std::string& name) const { return _info->getProperty(name); }
    const TMXProperties& getProperties() const { return _info->getProperties(); }
    /// In tiles.
    const Size& getMapSize() const { return _info->getMapSize(); }
    /// In pixels.
    const Size& getTileSize() const { return _info->getTileSize(); }
    TMXMapInfo::Orientation getMapOrientation() const { return _info->getOrientation(); }
    TMXMapInfo* getMapInfo() const { return _info; }

private:
    TMXTiledMap() = default;
    bool initWithMapInfo(TMXMapInfo* mapInfo);

    TMXMapInfo* _info = nullptr;
};

} // namespace engine
