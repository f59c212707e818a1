/*
 * Reads a TMX map, from a file or from XML text, into a TMXMapInfo with its tilesets, layers and
 * object groups. Both create functions fill a char buffer and run a Parser over it, which reads
 * the map's attributes first and then its children in file order. A structural error travels back
 * as false through each level and ends in a null map, while a doubtful detail is logged and
 * replaced by a default. The parser keeps a log prefix and the map's size as it goes, and the
 * children read later depend on that size.
 */
#include "engine/data/TMXMapInfo.h"

#include <rapidxml.hpp>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "data/TMXDataDecoder.h"
#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "engine/data/XmlNesting.h"

namespace engine {

namespace {
const char* const TAG = "TMX";
// rapidxml descends into child elements by recursion, so unlimited nesting could use up the stack.
// parseXml applies this limit before it parses.
constexpr int MAX_XML_DEPTH = 100;
using XmlNode = rapidxml::xml_node<char>;

// Null means that the attribute is absent, which callers treat differently from an empty value.
// The text lies in the parsed buffer and lasts only as long as that does.
const char* attribute(const XmlNode* node, const char* name)
{
    const rapidxml::xml_attribute<char>* a = node->first_attribute(name);
    return a ? a->value() : nullptr;
}

/// Whole text must be one decimal integer (optional sign); no trailing junk.
bool parseInteger(const char* text, int64_t* out)
{
    if (!text || !*text) return false;
    // strtoll reports overflow through errno and does not clear it on success, hence the reset.
    // `end` has to reach the final zero, so "12px" fails.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0') return false;
    *out = value;
    return true;
}

// Follows the whole-text rule of parseInteger. strtod also accepts "inf" and "nan", which are
// refused here so that they do not spread into positions and sizes.
bool parseNumber(const char* text, double* out)
{
    if (!text || !*text) return false;
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (errno != 0 || end == text || *end != '\0' || !std::isfinite(value)) return false;
    *out = value;
    return true;
}

/// Shortest text that reads back as the same value at the precision map files use.
std::string formatNumber(double value)
{
    char buffer[64];
    // %g drops trailing zeros, so 224.0 becomes "224" and 12.5 stays "12.5".
    std::snprintf(buffer, sizeof buffer, "%.10g", value);
    return buffer;
}

bool isAbsolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

// An absolute name ignores the folder, and with an empty folder the name stays as it is, for the
// search paths to find.
std::string joinPath(const std::string& dir, const std::string& relative)
{
    if (dir.empty() || isAbsolute(relative)) return relative;
    return dir.back() == '/' ? dir + relative : dir + "/" + relative;
}

/// Folder part with its trailing '/', or "" for a bare name.
std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool readWholeFile(const std::string& path, std::vector<char>* out)
{
    std::vector<uint8_t> bytes;
    if (!FileUtils::getInstance()->getContents(path, &bytes)) return false;
    // Copied because getContents delivers uint8_t while rapidxml needs a writable char buffer.
    out->assign(bytes.begin(), bytes.end());
    return true;
}

/// Through the search paths; "" when the file is nowhere.
std::string resolveFile(const std::string& name) { return FileUtils::getInstance()->fullPathForFilename(name); }


int lineOf(const char* begin, const char* where)
{
    int line = 1;
    for (const char* p = begin; p < where && *p; ++p) {
        if (*p == '\n') ++line;
    }
    return line;
}
} // namespace

/// Walks one rapidxml document into a TMXMapInfo. Every failure is logged once, with the source
/// name, and ends the read; warnings keep going with the documented default.
class TMXMapInfo::Parser {
public:
    // `map` is filled in but not owned. A failed parse leaves it half read, and the caller has to
    // release it.
    Parser(TMXMapInfo* map, std::string sourceName, std::string baseDir)
        : _map(map), _source(std::move(sourceName)), _baseDir(std::move(baseDir))
    {
    }

    /// rapidxml parses `buffer` in place; a terminating zero is added when missing.
    bool parse(std::vector<char>& buffer)
    {
        // Exceptions, a failed allocation for instance, end here, so callers see only true or
        // false. The steps that restore _context are skipped on that way out, so the message still
        // names the element that was being read.
        try {
            rapidxml::xml_document<char> document;
            if (!parseXml(document, buffer, _source)) return false;
            XmlNode* root = document.first_node("map");
            if (!root) return fail("no <map> element");
            return readMap(root);
        } catch (const std::exception& e) {
            return fail("unexpected error: %s", e.what());
        } catch (...) {
            return fail("unexpected error");
        }
    }

private:
    // The false result lets callers write `return fail(...)`. In a member function the hidden
    // `this` is argument 1, so the format attribute counts from 2.
    bool fail(const char* format, ...) __attribute__((format(printf, 2, 3)))
    {
        va_list args;
        va_start(args, format);
        const std::string message = vformat(format, args);
        va_end(args);
        ENGINE_LOGE(TAG, "map '%s': %s%s", _source.c_str(), _context.c_str(), message.c_str());
        return false;
    }

    void warn(const char* format, ...) __attribute__((format(printf, 2, 3)))
    {
        va_list args;
        va_start(args, format);
        const std::string message = vformat(format, args);
        va_end(args);
        ENGINE_LOGW(TAG, "map '%s': %s%s", _source.c_str(), _context.c_str(), message.c_str());
    }

    static std::string vformat(const char* format, va_list args)
    {
        char buffer[512];
        // Longer messages, such as one quoting a huge attribute value, are cut to 511 characters.
        std::vsnprintf(buffer, sizeof buffer, format, args);
        return buffer;
    }

    bool parseXml(rapidxml::xml_document<char>& document, std::vector<char>& buffer, const std::string& name)
    {
        // rapidxml finds the end of the text by its zero byte. It also writes into the buffer
        // while parsing, and names and values point into it afterwards, so the buffer must live as
        // long as the document is used.
        if (buffer.empty() || buffer.back() != '\0') buffer.push_back('\0');
        if (!xmlNestingWithin(buffer.data(), buffer.size(), MAX_XML_DEPTH)) {
            ENGINE_LOGE(TAG, "map '%s': XML in '%s' is nested deeper than %d elements", _source.c_str(), name.c_str(),
                        MAX_XML_DEPTH);
            return false;
        }
        try {
            document.parse<rapidxml::parse_default>(buffer.data());
        } catch (const rapidxml::parse_error& e) {
            const int line = lineOf(buffer.data(), e.where<char>());
            ENGINE_LOGE(TAG, "map '%s': malformed XML in '%s' at line %d: %s", _source.c_str(), name.c_str(), line,
                        e.what());
            return false;
        }
        return true;
    }

    /// An integer attribute that must be present and within [lo, hi].
    bool requireInt(const XmlNode* node, const char* name, int64_t lo, int64_t hi, int64_t* out)
    {
        const char* text = attribute(node, name);
        if (!text) return fail("<%s> has no '%s'", node->name(), name);
        if (!parseInteger(text, out)) return fail("<%s> '%s' is not an integer: '%s'", node->name(), name, text);
        if (*out < lo || *out > hi) {
            return fail("<%s> '%s' = %lld is outside %lld..%lld", node->name(), name, static_cast<long long>(*out),
                        static_cast<long long>(lo), static_cast<long long>(hi));
        }
        return true;
    }

    /// An optional integer attribute; absent gives `fallback`, present and wrong fails.
    bool optionalInt(const XmlNode* node, const char* name, int64_t lo, int64_t hi, int64_t fallback, int64_t* out)
    {
        // The fallback skips the range check. A layer's width, for one, falls back to the map's
        // width, which readMap has already checked.
        if (!attribute(node, name)) {
            *out = fallback;
            return true;
        }
        return requireInt(node, name, lo, hi, out);
    }

    /// A number with a natural default: absent or wrong gives `fallback` (wrong also warns).
    double numberOr(const XmlNode* node, const char* name, double fallback)
    {
        const char* text = attribute(node, name);
        if (!text) return fallback;
        double value = 0.0;
        if (parseNumber(text, &value)) return value;
        warn("<%s> '%s' is not a number: '%s'; using %g", node->name(), name, text, fallback);
        return fallback;
    }

    bool visibleFlag(const XmlNode* node)
    {
        const char* text = attribute(node, "visible");
        if (!text || std::strcmp(text, "1") == 0 || std::strcmp(text, "true") == 0) return true;
        if (std::strcmp(text, "0") == 0 || std::strcmp(text, "false") == 0) return false;
        warn("<%s> 'visible' is not 0 or 1: '%s'; shown", node->name(), text);
        return true;
    }

    float opacityOf(const XmlNode* node)
    {
        const double opacity = numberOr(node, "opacity", 1.0);
        // Text that is no number has already become 1 in numberOr, so only real numbers are
        // clamped: 1.5 becomes 1 and -0.2 becomes 0.
        if (opacity < 0.0 || opacity > 1.0) {
            warn("<%s> 'opacity' %g is outside 0..1; clamped", node->name(), opacity);
            return static_cast<float>(std::min(1.0, std::max(0.0, opacity)));
        }
        return static_cast<float>(opacity);
    }

    /// Reads <properties> under `parent` into `out`, later entries replacing earlier ones.
    void readProperties(const XmlNode* parent, TMXProperties* out)
    {
        // Entries go into whatever `out` already holds. Both the groups and their entries are
        // taken in file order, which is what makes the last of two equal names win.
        for (const XmlNode* group = parent->first_node("properties"); group;
             group = group->next_sibling("properties")) {
            for (const XmlNode* p = group->first_node("property"); p; p = p->next_sibling("property")) {
                const char* name = attribute(p, "name");
                if (!name || !*name) {
                    warn("a <property> has no name; skipped");
                    continue;
                }
                const char* type = attribute(p, "type");
                if (type && std::strcmp(type, "class") == 0) continue; // nested members: not used here
                const char* value = attribute(p, "value");
                // Multi-line strings are written as element text instead of a value attribute.
                (*out)[name] = value ? std::string(value) : std::string(p->value(), p->value_size());
            }
        }
    }

    // The attributes have to be read before the children: layers take their default size from the
    // map, and objects need _mapPixelHeight to turn their y over.
    bool readMap(const XmlNode* root)
    {
        const char* orientation = attribute(root, "orientation");
        // A missing orientation is only a warning, but an unknown one fails, because the tiles
        // could not be placed correctly.
        if (!orientation) {
            warn("<map> has no 'orientation'; orthogonal assumed");
        } else if (std::strcmp(orientation, "orthogonal") == 0) {
            _map->_orientation = Orientation::Orthogonal;
        } else if (std::strcmp(orientation, "isometric") == 0) {
            _map->_orientation = Orientation::Isometric;
        } else if (std::strcmp(orientation, "staggered") == 0) {
            _map->_orientation = Orientation::Staggered;
        } else if (std::strcmp(orientation, "hexagonal") == 0) {
            _map->_orientation = Orientation::Hexagonal;
        } else {
            return fail("unknown orientation '%s'", orientation);
        }
        const char* infinite = attribute(root, "infinite");
        if (infinite && std::strcmp(infinite, "0") != 0) return fail("infinite maps are not supported");

        int64_t width = 0, height = 0, tileWidth = 0, tileHeight = 0;
        if (!requireInt(root, "width", 1, MAX_SIDE, &width) || !requireInt(root, "height", 1, MAX_SIDE, &height) ||
            !requireInt(root, "tilewidth", 1, MAX_TILE_SIDE, &tileWidth) ||
            !requireInt(root, "tileheight", 1, MAX_TILE_SIDE, &tileHeight)) {
            return false;
        }
        _map->_mapSize = Size(static_cast<float>(width), static_cast<float>(height));
        _map->_tileSize = Size(static_cast<float>(tileWidth), static_cast<float>(tileHeight));
        _mapWidth = static_cast<int>(width);
        _mapHeight = static_cast<int>(height);
        // 10 rows of 32 pixels give 320, the height from which readObject measures y upwards.
        _mapPixelHeight = static_cast<double>(height) * static_cast<double>(tileHeight);
        readProperties(root, &_map->_properties);

        // Layers, object groups and skipped elements draw from one counter, so their relative
        // order survives although layers and groups are stored in separate lists. A layer, an
        // image layer and an object group get 0, 1 and 2, with 1 left unused.
        int order = 0;
        for (const XmlNode* child = root->first_node(); child; child = child->next_sibling()) {
            if (child->type() != rapidxml::node_element) continue;
            const char* name = child->name();
            if (std::strcmp(name, "tileset") == 0) {
                if (!readTileset(child)) return false;
            } else if (std::strcmp(name, "layer") == 0) {
                if (!readLayer(child, order++)) return false;
            } else if (std::strcmp(name, "objectgroup") == 0) {
                if (!readObjectGroup(child, order++)) return false;
            } else if (std::strcmp(name, "group") == 0 || std::strcmp(name, "imagelayer") == 0) {
                const char* layerName = attribute(child, "name");
                warn("<%s> '%s' is not supported; skipped", name, layerName ? layerName : "");
                ++order;
            }
        }
        // getTilesetForGid does not rely on this order, which matters because readLayerBody calls
        // it before the sort has run.
        _map->_tilesets.stableSort(
            [](TMXTilesetInfo* a, TMXTilesetInfo* b) { return a->getFirstGid() < b->getFirstGid(); });
        return true;
    }

    // A tileset is either embedded in the map or kept in a file of its own that the map names in
    // 'source'. Both kinds end in readTilesetBody, with a different folder for finding the
    // picture. A 'source' on the <tileset> inside such a file is not looked at, so one tileset
    // file cannot lead on to another.
    bool readTileset(const XmlNode* node)
    {
        int64_t firstGid = 0;
        // The first gid belongs to the map, not to the tileset file, so it is read from the map's
        // element in both cases. The upper bound leaves the top four bits clear, where layer data
        // carries its flags.
        if (!requireInt(node, "firstgid", 1, 0x0FFFFFFF, &firstGid)) return false;
        TMXTilesetInfo* tileset = TMXTilesetInfo::create();
        tileset->_firstGid = static_cast<uint32_t>(firstGid);
        const char* source = attribute(node, "source");
        if (!source) return readTilesetBody(tileset, node, _baseDir);

        tileset->_source = source;
        const std::string path = resolveFile(joinPath(_baseDir, source));
        // Separate from the map's buffer, which is still in use. It has to outlive
        // readTilesetBody, since the document's strings point into it.
        std::vector<char> buffer;
        if (path.empty() || !readWholeFile(path, &buffer)) return fail("tileset file '%s' not found", source);
        rapidxml::xml_document<char> document;
        if (!parseXml(document, buffer, source)) return false;
        const XmlNode* root = document.first_node("tileset");
        if (!root) return fail("tileset file '%s' has no <tileset> element", source);
        const std::string saved = _context;
        _context += std::string("tileset file '") + source + "': ";
        // Pictures are relative to the tileset file, not to the map. A map in /game/maps/ that
        // names ../tiles/a.tsx gives the folder /game/maps/../tiles/ here.
        const bool ok = readTilesetBody(tileset, root, folderOf(path));
        _context = saved;
        return ok;
    }

    /// Attributes and children of a <tileset> element; `dir` resolves its picture.
    bool readTilesetBody(TMXTilesetInfo* tileset, const XmlNode* node, const std::string& dir)
    {
        const char* name = attribute(node, "name");
        tileset->_name = name ? name : "";
        int64_t tileWidth = 0, tileHeight = 0, spacing = 0, margin = 0, tileCount = 0, columns = 0;
        if (!requireInt(node, "tilewidth", 1, MAX_TILE_SIDE, &tileWidth) ||
            !requireInt(node, "tileheight", 1, MAX_TILE_SIDE, &tileHeight) ||
            !optionalInt(node, "spacing", 0, MAX_TILE_SIDE, 0, &spacing) ||
            !optionalInt(node, "margin", 0, MAX_TILE_SIDE, 0, &margin) ||
            !optionalInt(node, "tilecount", 0, MAX_CELLS, 0, &tileCount) ||
            !optionalInt(node, "columns", 0, MAX_SIDE, 0, &columns)) {
            return false;
        }
        tileset->_tileSize = Size(static_cast<float>(tileWidth), static_cast<float>(tileHeight));
        tileset->_spacing = static_cast<int>(spacing);
        tileset->_margin = static_cast<int>(margin);
        readProperties(node, &tileset->_properties);

        if (const XmlNode* offset = node->first_node("tileoffset")) {
            tileset->_tileOffset = Vec2(static_cast<float>(numberOr(offset, "x", 0.0)),
                                        static_cast<float>(numberOr(offset, "y", 0.0)));
        }
        int64_t imageWidth = 0, imageHeight = 0;
        // A tileset without a picture of its own is accepted; its picture path and size then keep
        // their defaults, and nothing is derived below.
        if (const XmlNode* image = node->first_node("image")) {
            const char* source = attribute(image, "source");
            if (!source || !*source) {
                return fail("tileset '%s' has an <image> without 'source'", tileset->_name.c_str());
            }
            tileset->_imageSource = source;
            tileset->_imagePath = joinPath(dir, source);
            if (!optionalInt(image, "width", 0, 65536, 0, &imageWidth) ||
                !optionalInt(image, "height", 0, 65536, 0, &imageHeight)) {
                return false;
            }
            tileset->_imageSize = Size(static_cast<float>(imageWidth), static_cast<float>(imageHeight));
        }
        // Older files leave columns and tilecount out: derive them from the picture's declared size.
        if (columns == 0 && imageWidth > 0) columns = std::max<int64_t>(0, (imageWidth - 2 * margin + spacing) /
                                                                               (tileWidth + spacing));
        // One spacing is added before dividing because the last tile has no gap after it. With
        // 32-pixel tiles, margin 1 and spacing 1, a 265 x 133 picture gives (265 - 2 + 1) / 33 = 8
        // columns and (133 - 2 + 1) / 33 = 4 rows, so 32 tiles. A picture smaller than its margins
        // gives 0.
        if (tileCount == 0 && columns > 0 && imageHeight > 0) {
            tileCount = columns * std::max<int64_t>(0, (imageHeight - 2 * margin + spacing) / (tileHeight + spacing));
        }
        tileset->_columns = static_cast<int>(columns);
        tileset->_tileCount = static_cast<int>(tileCount);

        for (const XmlNode* tile = node->first_node("tile"); tile; tile = tile->next_sibling("tile")) {
            int64_t id = 0;
            // parseInteger returns false for null, so a <tile> without an id is skipped as well.
            // Only that tile's properties are lost, and the tileset stays usable.
            if (!parseInteger(attribute(tile, "id"), &id) || id < 0 || id > 0x0FFFFFFF) {
                warn("tileset '%s' has a <tile> with a bad 'id'; skipped", tileset->_name.c_str());
                continue;
            }
            TMXProperties properties;
            readProperties(tile, &properties);
            // The key is the id within the tileset, without the first gid added. A tile without
            // properties gets no entry.
            if (!properties.empty()) tileset->_tileProperties[static_cast<uint32_t>(id)] = std::move(properties);
        }
        // Added only after the whole body was read, so a tileset that failed does not enter the
        // list.
        _map->_tilesets.pushBack(tileset);
        return true;
    }

    // Sets the log prefix around readLayerBody, so that none of the early returns there has to
    // restore it.
    bool readLayer(const XmlNode* node, int order)
    {
        const char* name = attribute(node, "name");
        const std::string saved = _context;
        _context += std::string("layer '") + (name ? name : "") + "': ";
        const bool ok = readLayerBody(node, order, name ? name : "");
        _context = saved;
        return ok;
    }

    bool readLayerBody(const XmlNode* node, int order, const std::string& name)
    {
        int64_t width = 0, height = 0;
        if (!optionalInt(node, "width", 1, MAX_SIDE, _mapWidth, &width) ||
            !optionalInt(node, "height", 1, MAX_SIDE, _mapHeight, &height)) {
            return false;
        }
        // Multiplied in 64 bits and checked before readLayerData sizes any buffer from it.
        const int64_t cells = width * height;
        if (cells > MAX_CELLS) return fail("%lld x %lld tiles is too large", static_cast<long long>(width),
                                           static_cast<long long>(height));
        TMXLayerInfo* layer = TMXLayerInfo::create();
        layer->_name = name;
        layer->_width = static_cast<int>(width);
        layer->_height = static_cast<int>(height);
        layer->_order = order;
        layer->_visible = visibleFlag(node);
        layer->_opacity = opacityOf(node);
        layer->_offset = Vec2(static_cast<float>(numberOr(node, "offsetx", 0.0)),
                              static_cast<float>(numberOr(node, "offsety", 0.0)));
        readProperties(node, &layer->_properties);

        const XmlNode* data = node->first_node("data");
        if (!data) return fail("no <data>");
        std::vector<uint32_t> raw;
        // On success `raw` holds exactly width x height words. TMXLayerInfo's getters check only
        // the coordinates before indexing the arrays, so they depend on this count.
        if (!readLayerData(data, static_cast<size_t>(cells), &raw)) return false;

        layer->_gids.resize(raw.size());
        layer->_flags.resize(raw.size());
        bool reportedUnknown = false;
        for (size_t i = 0; i < raw.size(); ++i) {
            const uint32_t gid = raw[i] & ~TMXLayerInfo::FLAGS_MASK;
            layer->_gids[i] = gid;
            // Each raw word is split into a plain gid and a small flag value: 0xA0000005 leaves 10
            // here, which getFlagsAt shifts back up.
            layer->_flags[i] = static_cast<uint8_t>(raw[i] >> 28);
            // Only tilesets read so far are known at this point. One warning per layer is enough,
            // since a missing tileset could otherwise log a line for each cell. The gid itself
            // stays in the layer.
            if (gid != 0 && !reportedUnknown && !_map->getTilesetForGid(gid)) {
                warn("gid %u at cell %zu belongs to no tileset; not drawn", gid, i);
                reportedUnknown = true;
            }
        }
        _map->_layers.pushBack(layer);
        return true;
    }

    // Fills `out` with exactly `cells` words, flags still included, or fails. The data comes as
    // <tile> elements, as CSV, or as base64 with optional compression.
    bool readLayerData(const XmlNode* data, size_t cells, std::vector<uint32_t>* out)
    {
        if (data->first_node("chunk")) return fail("chunked (infinite) layer data is not supported");
        const char* encoding = attribute(data, "encoding");
        const char* compression = attribute(data, "compression");
        // An empty attribute counts as no compression.
        if (compression && !*compression) compression = nullptr;
        std::string why;
        if (!encoding) {
            if (compression) return fail("compression '%s' without an encoding", compression);
            for (const XmlNode* tile = data->first_node("tile"); tile; tile = tile->next_sibling("tile")) {
                // Checked before the push, so surplus entries cannot grow the vector past the
                // declared size.
                if (out->size() == cells) return fail("more than %zu <tile> entries", cells);
                int64_t gid = 0;
                const char* text = attribute(tile, "gid");
                // A <tile> without a gid is an empty cell and counts as 0. The limit is the full
                // 32-bit range because flags may sit above the gid, and the 64-bit value lets a
                // larger number be refused instead of wrapping round.
                if (text && (!parseInteger(text, &gid) || gid < 0 || gid > 0xFFFFFFFFll)) {
                    return fail("<tile> gid '%s' is not a tile id", text);
                }
                out->push_back(static_cast<uint32_t>(gid));
            }
            if (out->size() != cells) return fail("%zu <tile> entries, expected %zu", out->size(), cells);
            return true;
        }
        if (std::strcmp(encoding, "csv") == 0) {
            if (compression) return fail("compression '%s' with CSV data", compression);
            if (!TMXDataDecoder::parseCsv(data->value(), data->value_size(), cells, out, &why)) return fail("%s",
                                                                                                          why.c_str());
            return true;
        }
        if (std::strcmp(encoding, "base64") != 0) return fail("unknown data encoding '%s'", encoding);
        std::vector<uint8_t> bytes;
        if (!TMXDataDecoder::decodeBase64(data->value(), data->value_size(), &bytes, &why)) return fail("%s",
                                                                                                      why.c_str());
        if (compression) {
            // Both names lead to the same call, since inflate recognises the format by its header.
            // Any other method, zstd for example, fails here.
            if (std::strcmp(compression, "zlib") != 0 && std::strcmp(compression, "gzip") != 0) {
                return fail("compression '%s' is not supported", compression);
            }
            std::vector<uint8_t> inflated;
            // Each cell takes four bytes, so a 100 x 100 layer has to inflate to exactly 40000
            // bytes.
            if (!TMXDataDecoder::inflate(bytes, cells * 4, &inflated, &why)) return fail("%s", why.c_str());
            bytes.swap(inflated);
        }
        if (!TMXDataDecoder::wordsFromBytes(bytes, cells, out, &why)) return fail("%s", why.c_str());
        return true;
    }

    // Problems inside a group are only warned about and replaced by defaults, so this returns true
    // in any case.
    bool readObjectGroup(const XmlNode* node, int order)
    {
        const char* name = attribute(node, "name");
        TMXObjectGroup* group = TMXObjectGroup::create();
        group->_name = name ? name : "";
        group->_order = order;
        const std::string saved = _context;
        _context += "object group '" + group->_name + "': ";
        group->_visible = visibleFlag(node);
        group->_opacity = opacityOf(node);
        group->_offset = Vec2(static_cast<float>(numberOr(node, "offsetx", 0.0)),
                              static_cast<float>(numberOr(node, "offsety", 0.0)));
        readProperties(node, &group->_properties);
        for (const XmlNode* object = node->first_node("object"); object; object = object->next_sibling("object")) {
            group->_objects.push_back(readObject(object));
        }
        _context = saved;
        _map->_objectGroups.pushBack(group);
        return true;
    }

    // Builds the object's text values in steps: the raw attributes, then corrected numbers, gid
    // and y, then the custom properties. A later step replaces what an earlier one stored under
    // the same key.
    TMXObject readObject(const XmlNode* node)
    {
        TMXObject object;
        for (const rapidxml::xml_attribute<char>* a = node->first_attribute(); a; a = a->next_attribute()) {
            object.values[std::string(a->name(), a->name_size())] = std::string(a->value(), a->value_size());
        }
        // Newer files name the type "class".
        auto cls = object.values.find("class");
        // A "type" given in the file wins over "class". Otherwise the value can be read under both
        // keys.
        if (cls != object.values.end() && object.values.find("type") == object.values.end()) {
            object.values["type"] = cls->second;
        }
        if (attribute(node, "template")) {
            warn("object templates are not resolved (object %s)", object.get("id").c_str());
        }

        // The results for x, width and rotation are not needed; those calls are made to check the
        // text and replace it by "0" if it is no number.
        objectNumber(node, object, "x");
        const double y = objectNumber(node, object, "y");
        const double height = objectNumber(node, object, "height");
        objectNumber(node, object, "width");
        objectNumber(node, object, "rotation");

        if (const char* gidText = attribute(node, "gid")) {
            int64_t gid = 0;
            if (parseInteger(gidText, &gid) && gid >= 0 && gid <= 0xFFFFFFFFll) {
                const uint32_t raw = static_cast<uint32_t>(gid);
                // The flags move to gidFlags and the text is rewritten without them, so the "gid"
                // value is a plain gid, as in the layers.
                object.gidFlags = raw & TMXLayerInfo::FLAGS_MASK;
                object.values["gid"] = std::to_string(raw & ~TMXLayerInfo::FLAGS_MASK);
                object.shape = TMXObject::Shape::Tile;
            } else {
                warn("object %s 'gid' is not a tile id: '%s'; dropped", object.get("id").c_str(), gidText);
                // With its gid dropped the object does not count as a tile, so its y is then taken
                // as the top edge.
                object.values.erase("gid");
            }
        }
        // Later tests win: a point over an ellipse, a polygon or polyline over both, and each of
        // them over the tile shape set above.
        if (node->first_node("ellipse")) object.shape = TMXObject::Shape::Ellipse;
        if (node->first_node("point")) object.shape = TMXObject::Shape::Point;
        const XmlNode* polygon = node->first_node("polygon");
        const XmlNode* polyline = node->first_node("polyline");
        if (polygon || polyline) {
            object.shape = polygon ? TMXObject::Shape::Polygon : TMXObject::Shape::Polyline;
            const char* points = attribute(polygon ? polygon : polyline, "points");
            // A missing attribute arrives as null and fails too. The shape stays a polygon or
            // polyline, so code that uses it must expect an empty point list.
            if (!parsePoints(points, &object.points)) {
                warn("object %s has malformed points; none kept", object.get("id").c_str());
                object.points.clear();
            }
        }
        // To the engine's space: lower-left corner, y up from the map's bottom edge. A tile object's
        // file y is its bottom edge already.
        const double bottom = object.shape == TMXObject::Shape::Tile ? y : y + height;
        // On a map 320 pixels high, a rectangle at y 64 with height 32 has its bottom edge at 96
        // and gets "224". A tile object at y 64 gets "256", whatever its height.
        object.values["y"] = formatNumber(_mapPixelHeight - bottom);

        TMXProperties properties;
        readProperties(node, &properties);
        // Merged last, so a custom property with the name of an attribute, even "y", replaces the
        // value worked out above.
        for (auto& entry : properties) object.values[entry.first] = std::move(entry.second);
        return object;
    }

    /// Numeric attribute of an object: absent gives 0; text that is not a number warns, gives 0 and
    /// is replaced by "0" so callers never see it. "x" is always present afterwards.
    double objectNumber(const XmlNode* node, TMXObject& object, const char* name)
    {
        const char* text = attribute(node, name);
        double value = 0.0;
        if (!text) {
            // Absent width, height and rotation get no entry, so readers of the values must allow
            // for that. "y" needs none here, because readObject writes it in any case.
            if (std::strcmp(name, "x") == 0) object.values["x"] = "0";
            return 0.0;
        }
        if (!parseNumber(text, &value)) {
            warn("object %s '%s' is not a number: '%s'; 0 used", object.get("id").c_str(), name, text);
            object.values[name] = "0";
            return 0.0;
        }
        return value;
    }

    /// "x,y x,y ..." relative to the object, y down in the file; stored y up.
    static bool parsePoints(const char* text, std::vector<Vec2>* out)
    {
        out->clear();
        if (!text) return false;
        const char* p = text;
        while (true) {
            while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') ++p;
            if (!*p) break;
            char* end = nullptr;
            const double px = std::strtod(p, &end);
            // strtod leaves `end` at the start when it found no number, and the comma has to
            // follow the first number directly.
            if (end == p || *end != ',') return false;
            p = end + 1;
            const double py = std::strtod(p, &end);
            if (end == p || !std::isfinite(px) || !std::isfinite(py)) return false;
            p = end;
            // The file's point 32,16 is stored as (32, -16).
            out->emplace_back(static_cast<float>(px), static_cast<float>(-py));
            // A pair ends at whitespace or at the end of the text, so "1,2,3" is refused. Pairs
            // read before the fault are still in `out`, and the caller clears them.
            if (*p && *p != ' ' && *p != '\t' && *p != '\n' && *p != '\r') return false;
        }
        return !out->empty();
    }

    TMXMapInfo* _map;
    std::string _source;
    std::string _baseDir;
    /// Prefix naming the element being read ("layer 'Ground': "), for log lines.
    std::string _context;
    // The map's size in tiles, set by readMap and used for layers that give no size of their own.
    int _mapWidth = 0;
    int _mapHeight = 0;
    double _mapPixelHeight = 0.0;
};

TMXMapInfo* TMXMapInfo::create(const std::string& file)
{
    const std::string path = resolveFile(file);
    std::vector<char> buffer;
    if (path.empty() || !readWholeFile(path, &buffer)) {
        ENGINE_LOGE(TAG, "map '%s': file not found", file.c_str());
        return nullptr;
    }
    auto* map = new TMXMapInfo();
    map->_fileName = file;
    // The folder of the file that was found becomes the base for tileset files and pictures.
    Parser parser(map, file, folderOf(path));
    if (!parser.parse(buffer)) {
        // The new map carries one reference. release gives it up after a failure, while
        // autorelease below hands it to the pool, so a caller that wants to keep the map has to
        // retain it.
        map->release();
        return nullptr;
    }
    map->autorelease();
    return map;
}

TMXMapInfo* TMXMapInfo::createWithXML(const std::string& xml, const std::string& baseDir,
                                      const std::string& sourceName)
{
    // Parsing changes its buffer, so the caller's string is copied first. Names inside the XML are
    // then resolved against `baseDir`.
    std::vector<char> buffer(xml.begin(), xml.end());
    auto* map = new TMXMapInfo();
    map->_fileName = sourceName;
    Parser parser(map, sourceName, baseDir);
    if (!parser.parse(buffer)) {
        map->release();
        return nullptr;
    }
    map->autorelease();
    return map;
}

TMXTilesetInfo* TMXMapInfo::getTilesetForGid(uint32_t gid) const
{
    // 0 marks an empty cell and belongs to no tileset.
    if (gid == 0) return nullptr;
    // The tileset with the greatest first gid not above `gid`; files list them in any order.
    TMXTilesetInfo* best = nullptr;
    for (TMXTilesetInfo* tileset : _tilesets) {
        if (tileset->getFirstGid() <= gid && (!best || tileset->getFirstGid() > best->getFirstGid())) best = tileset;
    }
    // With first gids 1 and 65, gid 70 selects the second tileset. That one must still contain the
    // gid, since a number may lie past its last tile; the result is null then.
    return best && best->containsGid(gid) ? best : nullptr;
}

// If several layers share a name, the first in the list is returned; null means there is none.
TMXLayerInfo* TMXMapInfo::getLayer(const std::string& name) const
{
    for (TMXLayerInfo* layer : _layers) {
        if (layer->getName() == name) return layer;
    }
    return nullptr;
}

// Works like getLayer: the first group with the name, or null.
TMXObjectGroup* TMXMapInfo::getObjectGroup(const std::string& name) const
{
    for (TMXObjectGroup* group : _objectGroups) {
        if (group->getGroupName() == name) return group;
    }
    return nullptr;
}

} // namespace engine
