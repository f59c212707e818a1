#include "engine/data/TMXObjectGroup.h"

namespace engine {

TMXObjectGroup* TMXObjectGroup::create()
{
    auto* group = new TMXObjectGroup();
    group->autorelease();
    return group;
}

const TMXObject* TMXObjectGroup::getObject(const std::string& name) const
{
    for (const TMXObject& object : _objects) {
        if (object.get("name") == name) return &object;
    }
    return nullptr;
}

} // namespace engine
