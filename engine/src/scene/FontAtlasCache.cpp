/*
 * Shares one atlas per font file and size among callers. The cache holds its own reference to each
 * atlas until purgeCachedData; callers get a borrowed pointer and must retain it to keep it
 * longer.
 */
#include "engine/scene/FontAtlasCache.h"

#include <cstdio>

#include "engine/scene/FontAtlas.h"
#include "engine/scene/FontFreeType.h"

#include "engine/data/FileUtils.h"

namespace engine {

std::map<std::string, FontAtlas*>& FontAtlasCache::atlases()
{
    // Never destroyed: labels released by the autorelease pool during exit may still reach the cache.
    static auto* map = new std::map<std::string, FontAtlas*>();
    return *map;
}

FontAtlas* FontAtlasCache::getFontAtlasTTF(const std::string& fontFile, float fontSize)
{
    std::string path = FileUtils::getInstance()->fullPathForFilename(fontFile);
    if (path.empty()) path = fontFile;
    char sizeText[32];
    std::snprintf(sizeText, sizeof(sizeText), "#%.3f", static_cast<double>(fontSize));
    // Size 24 gives a key ending in #24.000; sizes that agree to three decimals share an atlas.
    const std::string key = path + sizeText;
    auto& map = atlases();
    auto it = map.find(key);
    if (it != map.end()) return it->second;

    FontFreeType* font = FontFreeType::create(fontFile, fontSize);
    if (!font) return nullptr;
    FontAtlas* atlas = FontAtlas::create(font);
    if (!atlas) return nullptr;
    atlas->retain();
    map.emplace(key, atlas);
    return atlas;
}

void FontAtlasCache::purgeCachedData()
{
    std::map<std::string, FontAtlas*> old;
    // Emptying the map first means that nothing run by a release can find an entry being dropped.
    // Atlases retained elsewhere live on.
    old.swap(atlases());
    for (auto& entry : old) entry.second->release();
}

void FontAtlasCache::releaseTextures()
{
    for (auto& entry : atlases()) entry.second->releaseTextures();
}

size_t FontAtlasCache::size() { return atlases().size(); }

} // namespace engine
