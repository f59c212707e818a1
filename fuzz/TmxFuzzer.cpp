// TMX map XML from memory: layers (CSV, base64, zlib, gzip, XML tiles), tilesets, objects, properties.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/data/TMXMapInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& root = fuzzsupport::setUp();
    const std::string xml(reinterpret_cast<const char*>(data), size);
    if (engine::TMXMapInfo* map = engine::TMXMapInfo::createWithXML(xml, root, "fuzz.tmx")) map->release();
    return 0;
}
