#pragma once

#include <string>
#include <unordered_map>

namespace engine {

/// Named text values of a map, layer, tileset, tile or object, exactly as the file wrote them
/// (numbers, booleans and colours stay text; callers convert).
using TMXProperties = std::unordered_map<std::string, std::string>;

/// The value under `key`, or an empty string when absent.
const std::string& tmxValue(const TMXProperties& properties, const std::string& key);

} // namespace engine
