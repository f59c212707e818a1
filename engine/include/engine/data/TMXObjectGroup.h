#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"
#include "engine/data/TMXProperties.h"

namespace engine {

/// One object of an object group.
///
/// `values` holds the object's attributes (id, name, type, x, y, width, height, rotation, gid,
/// visible; Tiled's newer "class" is also stored as "type" when there is no "type") and then its
/// custom properties, a property replacing an attribute of the same name. All values are text.
/// Positions are converted to the engine's space: "x" and "y" are the object's lower-left corner
/// measured from the map's lower-left corner with y up, in map pixels ("y" = map height - file y -
/// height; for a tile object, whose file y is already its bottom edge, map height - file y).
/// "x", "y" are always present (0 when the file has none); the group's offset is not added.
/// "rotation" is degrees clockwise as written.
struct TMXObject {
    enum class Shape { Rectangle, Ellipse, Point, Polygon, Polyline, Tile };

    TMXProperties values;
    Shape shape = Shape::Rectangle;
    /// Polygon or polyline points relative to the object's origin (its file x, y), y up, pixels.
    std::vector<Vec2> points;
    /// Flip flags taken off "gid" (TMXLayerInfo::FLIPPED_*); 0 for non-tile objects.
    uint32_t gidFlags = 0;

    /// The value under `key`, or an empty string.
    const std::string& get(const std::string& key) const { return tmxValue(values, key); }
};

/// A named object group of a map: its properties and its objects in file order.
/// Owned by TMXMapInfo (and through it by the map node); read-only after reading.
class TMXObjectGroup : public Ref {
public:
    static TMXObjectGroup* create();

    const std::string& getGroupName() const { return _name; }
    const TMXProperties& getProperties() const { return _properties; }
    const std::string& getProperty(const std::string& name) const { return tmxValue(_properties, name); }
    /// Pixels, y down as in the file.
    const Vec2& getOffset() const { return _offset; }
    bool isVisible() const { return _visible; }
    float getOpacity() const { return _opacity; }
    int getOrder() const { return _order; }

    const std::vector<TMXObject>& getObjects() const { return _objects; }
    /// The first object whose "name" is `name`, or null.
    const TMXObject* getObject(const std::string& name) const;

private:
    TMXObjectGroup() = default;
    friend class TMXMapInfo;

    std::string _name;
    TMXProperties _properties;
    Vec2 _offset;
    bool _visible = true;
    float _opacity = 1.f;
    int _order = 0;
    std::vector<TMXObject> _objects;
};

} // namespace engine
