/*
 * Turns a parsed Level into the text of a Tiled map and draws the tileset picture that map refers
 * to. The two outputs are made by separate calls but must agree: both take the tile size and tile
 * count from the same constants, and the order of the painted blocks has to follow the tile
 * numbers stored in the level's cells. The map text is built in memory and returned, while the
 * picture goes straight to disk.
 */
#include "TmxWriter.h"

#include <cassert>
#include <cstdint>
#include <sstream>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "stb_image_write.h"

namespace levels {
namespace {
// The level source refuses the bytes XML cannot hold (NUL and the other C0 controls); none reaches here.
std::string escaped(const std::string& text)
{
    // One pass over the input, so the '&' of an entity just written is not escaped again.
    std::string out;
    for (char c : text) {
        // The cast matters where char is signed: bytes of UTF-8 text from 0x80 up would be
        // negative and fail the comparison.
        assert(static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r');
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

struct Rgb {
    uint8_t r, g, b;
};
} // namespace

std::string writeTmx(const Level& level)
{
    // Used below to flip y: 20 rows give 720 px, so an object at y 72 with height 36 is written at
    // 720 - 72 - 36 = 612.
    const int mapHeight = level.rows * kTilePx;
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<map version=\"1.8\" tiledversion=\"1.8.2\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\""
        << level.columns << "\" height=\"" << level.rows << "\" tilewidth=\"" << kTilePx << "\" tileheight=\""
        << kTilePx << "\" infinite=\"0\" nextlayerid=\"3\" nextobjectid=\"" << level.objects.size() + 1 << "\">\n"
        << " <properties>\n  <property name=\"idx\" type=\"int\" value=\"" << level.idx << "\"/>\n </properties>\n"
        << " <tileset firstgid=\"1\" name=\"level_tiles\" tilewidth=\"" << kTilePx << "\" tileheight=\"" << kTilePx
        << "\" tilecount=\"" << TILE_COUNT << "\" columns=\"" << TILE_COUNT << "\">\n"
        << "  <image source=\"" << kTilesetPicture << "\" width=\"" << TILE_COUNT * kTilePx << "\" height=\""
        << kTilePx << "\"/>\n </tileset>\n"
        << " <layer id=\"1\" name=\"Scenery\" width=\"" << level.columns << "\" height=\"" << level.rows << "\">\n"
        << "  <data encoding=\"csv\">\n";
    for (int r = 0; r < level.rows; ++r) {
        for (int c = 0; c < level.columns; ++c) {
            // Cells are stored row by row and must number rows * columns. The values go out
            // unchanged, since firstgid is 1 and 0 means empty.
            out << level.cells[static_cast<size_t>(r * level.columns + c)];
            // Commas also end each row but the last, so a 2 x 2 layer reads "1,2," and then "3,4".
            if (r != level.rows - 1 || c != level.columns - 1) out << ',';
        }
        out << '\n';
    }
    out << "</data>\n </layer>\n <objectgroup id=\"2\" name=\"GameObject\">\n";
    int id = 1;
    for (const Object& o : level.objects) {
        // Tiled's y runs down from the map's top edge to the object's top edge.
        const int fileY = mapHeight - o.y - o.height;
        // Ids run from 1 in list order, which is why nextobjectid above is the object count plus
        // 1.
        out << "  <object id=\"" << id++ << "\" name=\"" << escaped(o.name) << "\" x=\"" << o.x << "\" y=\"" << fileY
            << "\"";
        if (!o.point) out << " width=\"" << o.width << "\" height=\"" << o.height << "\"";
        out << ">\n   <properties>\n";
        for (const Property& p : o.properties) {
            out << "    <property name=\"" << p.name << "\"";
            // Tiled takes a property without a type attribute as a string.
            if (!p.type.empty()) out << " type=\"" << p.type << "\"";
            out << " value=\"" << escaped(p.value) << "\"/>\n";
        }
        out << "   </properties>\n";
        if (o.point) out << "   <point/>\n";
        out << "  </object>\n";
    }
    out << " </objectgroup>\n</map>\n";
    return out.str();
}

bool writeTilesetPicture(const std::string& path)
{
    // Plain shaded blocks: each tile a fill with a lighter top band and a dark rim, so rows read as ground.
    const Rgb fills[TILE_COUNT] = {
        {86, 170, 60},   // grass top
        {120, 84, 52},   // dirt
        {110, 110, 124}, // wall
        {150, 110, 60},  // ledge planks
        {220, 200, 40},  // spring pad
        {90, 96, 104},   // stone
        {150, 60, 50},   // arena floor
        {230, 60, 30},   // hazard: a laser zone
    };
    const int width = TILE_COUNT * kTilePx, height = kTilePx;
    std::vector<uint8_t> rgba(static_cast<size_t>(width * height * 4));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Block 0 is gid 1, so the fills must keep the order of the Tile enum after TILE_NONE.
            const Rgb c = fills[x / kTilePx];
            const int lx = x % kTilePx;
            const bool rim = lx == 0 || lx == kTilePx - 1 || y == kTilePx - 1;
            const bool band = y < 6;
            auto shade = [&](uint8_t v) {
                // The rim wins where it meets the band. A channel of 120 becomes 72 on the rim and
                // 160 in the band; 230 would reach 270, and without the cap the cast would wrap it
                // to 14.
                const int s = rim ? v * 6 / 10 : band ? std::min(255, v + 40) : v;
                return static_cast<uint8_t>(s);
            };
            uint8_t* p = &rgba[static_cast<size_t>((y * width + x) * 4)];
            p[0] = shade(c.r);
            p[1] = shade(c.g);
            p[2] = shade(c.b);
            p[3] = 255;
        }
    }
    // The last argument is the bytes per row; rows are packed without padding, so it is width * 4.
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

} // namespace levels
