#pragma once

#include <map>
#include <string>

namespace engine {

class FontAtlas;

/// Process-wide cache of glyph atlases keyed by resolved font path and size, so every label of one
/// font and size shares one atlas. The cache retains what it holds; labels retain their atlas too,
/// so purging never pulls an atlas from under a live label. Main thread only.
class FontAtlasCache {
public:
    /// The shared atlas, created on first use; null (logged) when the font cannot be loaded.
    static FontAtlas* getFontAtlasTTF(const std::string& fontFile, float fontSize);
    /// Releases the cache's references (atlases still used by labels stay alive with them).
    static void purgeCachedData();
    /// Drops every cached atlas's GL textures; call before a GL context goes away.
    static void releaseTextures();
    static size_t size();

private:
    static std::map<std::string, FontAtlas*>& atlases();
};

} // namespace engine
