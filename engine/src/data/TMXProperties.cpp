#include "engine/data/TMXProperties.h"

namespace engine {

const std::string& tmxValue(const TMXProperties& properties, const std::string& key)
{
    static const std::string empty;
    auto it = properties.find(key);
    return it == properties.end() ? empty : it->second;
}

} // namespace engine
