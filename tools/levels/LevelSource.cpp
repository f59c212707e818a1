/*
 * Turns a line-based level description, written in tiles, into map objects in pixels and a grid of
 * picture cells. Each line is split into a word, key=value pairs and bare flags, and the word
 * decides which objects are added and which cells are painted. The `map` line has to come before
 * the rest because it sizes the grid. The first bad line stops the reading and puts its number and
 * reason into the error text. Bricks that close the sides of higher grounds are added last, when
 * all grounds are known.
 */
#include "LevelSource.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

namespace levels {
namespace {
constexpr int kTile = 36;
// Turn markers at ledge and ground ends: thin columns standing on the surface, tall enough for every
// walker (the tallest, 123 px).
constexpr int kMarkerWidth = 8;
constexpr int kMarkerHeight = 144;
// Face bricks close the side of a ground higher than its neighbour, up to its top, so that walkers turn
// there and the soldier meets a wall instead of the one-way land's side.
constexpr int kFaceWidth = 18;
// The start record is the soldier's centre: half his 123 px height above the surface, and a little air.
constexpr int kStartLift = 66;

// Positions and sizes beyond the widest map (tiles) place nothing in any map, and their pixels would not fit
// the int arithmetic of the objects.
constexpr double kMaxTiles = 2000;

// Rounds to the nearest pixel: 2.5 tiles give 90 and 0.3 tiles give 11.
int px(double tiles) { return static_cast<int>(std::lround(tiles * kTile)); }

/// The first byte of a line that would reach the map file raw although XML cannot hold it (a C0 control, NUL
/// among them, that is not whitespace between the words), or -1.
int unwritableByte(const std::string& line)
{
    for (const char c : line) {
        // The cast keeps bytes of 0x80 and above from turning negative, which would make them look
        // like control characters and is not allowed as an argument of isspace.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 && !std::isspace(byte)) return byte;
    }
    return -1;
}

struct Line {
    int number = 0;
    std::string word;
    std::map<std::string, std::string> values;
    std::vector<std::string> flags;
};

// Writes straight into the caller's Level, so after a failure it holds whatever the lines before
// the bad one added.
class Builder {
public:
    Builder(Level* level, std::string* error) : _level(level), _error(error) {}

    bool run(const std::string& text)
    {
        std::istringstream input(text);
        std::string raw;
        int number = 0;
        while (std::getline(input, raw)) {
            ++number;
            const size_t hash = raw.find('#');
            // The comment goes before the byte check, so a control byte inside a comment does no
            // harm.
            if (hash != std::string::npos) raw.erase(hash);
            if (const int byte = unwritableByte(raw); byte >= 0) {
                char code[16];
                std::snprintf(code, sizeof code, "0x%02x", byte);
                return fail(number, std::string("byte ") + code + " cannot be written into a map file");
            }
            std::istringstream words(raw);
            Line line;
            line.number = number;
            if (!(words >> line.word)) continue;
            std::string token;
            while (words >> token) {
                const size_t eq = token.find('=');
                if (eq == std::string::npos) {
                    line.flags.push_back(token);
                } else {
                    // Splits at the first '=', so a value may itself contain one. If a key is
                    // repeated on a line, the last value stands.
                    line.values[token.substr(0, eq)] = token.substr(eq + 1);
                }
            }
            if (!handle(line)) return false;
        }
        if (_level->columns <= 0) return fail(number, "no 'map' line");
        // Waits for the end of the text because the neighbour of a ground may be described on any
        // later line.
        addFaceBricks();
        return true;
    }

private:
    struct Ground {
        int x0, x1, top; // pixels
    };

    // Returns false so that a caller can report and give up in one statement.
    bool fail(int line, const std::string& reason)
    {
        *_error = "line " + std::to_string(line) + ": " + reason;
        return false;
    }

    bool number(const Line& line, const std::string& key, double* out, bool required = true, double fallback = 0)
    {
        auto it = line.values.find(key);
        if (it == line.values.end()) {
            if (required) return fail(line.number, "'" + line.word + "' needs " + key + "=");
            *out = fallback;
            return true;
        }
        char* end = nullptr;
        *out = std::strtod(it->second.c_str(), &end);
        // The whole value must be a number: '12px', an empty value, 'nan', and '1e999', which
        // overflows to infinity, are all refused.
        if (end == it->second.c_str() || *end != '\0' || !std::isfinite(*out)) {
            return fail(line.number, key + " is not a number: '" + it->second + "'");
        }
        return true;
    }

    /// A position or size in tiles, within the widest map either way.
    bool tiles(const Line& line, const std::string& key, double* out, bool required = true)
    {
        if (!number(line, key, out, required, 0)) return false;
        if (std::fabs(*out) > kMaxTiles) {
            // The lookup cannot miss: an absent key has left the fallback 0, which is within range
            // and does not get here.
            return fail(line.number, key + "=" + line.values.at(key) + " is out of -2000..2000 tiles");
        }
        return true;
    }

    /// A whole value written as an int (kind, idx): a number the int holds.
    bool integer(const Line& line, const std::string& key, int* out, bool required = true)
    {
        double value = 0;
        if (!number(line, key, &value, required, 0)) return false;
        // Tested before the conversion, because casting a double that an int cannot hold is
        // undefined. A fraction is cut off, so 2.7 becomes 2.
        if (value < static_cast<double>(INT_MIN) || value > static_cast<double>(INT_MAX)) {
            return fail(line.number, key + "=" + line.values.at(key) + " is out of the int range");
        }
        *out = static_cast<int>(value);
        return true;
    }

    bool has(const Line& line, const std::string& flag) const
    {
        return std::find(line.flags.begin(), line.flags.end(), flag) != line.flags.end();
    }

    // Callers put further properties on the returned object before they add another one.
    Object& add(const std::string& name, int type, int x, int y, int w, int h, bool point = false)
    {
        Object object;
        object.name = name;
        object.x = x;
        object.y = y;
        object.width = w;
        object.height = h;
        object.point = point;
        object.properties.push_back({"type", "int", std::to_string(type)});
        _level->objects.push_back(object);
        return _level->objects.back();
    }

    static void prop(Object& o, const std::string& name, const std::string& type, const std::string& value)
    {
        o.properties.push_back({name, type, value});
    }

    void paint(int x0, int x1, int y0, int y1, int tile, int topTile = 0)
    {
        // Pixel rectangle (y up) to cells; row 0 is the map's top row.
        const int c0 = std::max(0, x0 / kTile), c1 = std::min(_level->columns, (x1 + kTile - 1) / kTile);
        // The lower edge rounds down and the upper edge up, so a cell covered in part is painted
        // whole: pixels 18..90 fill cells 0 to 2. Whatever lies outside the map is clipped.
        const int r0 = std::max(0, y0 / kTile), r1 = std::min(_level->rows, (y1 + kTile - 1) / kTile);
        for (int r = r0; r < r1; ++r) {
            for (int c = c0; c < c1; ++c) {
                const int fileRow = _level->rows - 1 - r;
                // topTile, if given, replaces the tile in the highest painted row, such as the
                // grass above dirt. A later line paints over an earlier one, so the order of lines
                // decides what shows where they overlap.
                _level->cells[static_cast<size_t>(fileRow * _level->columns + c)] = (r == r1 - 1 && topTile) ? topTile : tile;
            }
        }
    }

    /// Copies the movement keys of a line: action=, speed=, begin=, mid=, end= (legs "x,y" in tiles), wait.
    void movement(const Line& line, Object& o)
    {
        // Values are copied as text, and a key that is absent adds no property, which leaves that
        // choice to whoever reads the object.
        auto copy = [&](const char* key, const char* name, const char* type) {
            auto it = line.values.find(key);
            if (it != line.values.end()) prop(o, name, type, it->second);
        };
        copy("action", "typeAction", "int");
        copy("speed", "speed", "int");
        copy("begin", "beginPos", "");
        copy("mid", "midPos", "");
        copy("end", "endPos", "");
        if (has(line, "wait")) prop(o, "isWait", "bool", "true");
    }

    void markers(int x0, int x1, int top, const std::string& name)
    {
        // Both columns stand inside the span, flush with its ends. checkWalker needs this, since
        // it accepts a blocker only if it begins before the ground is over.
        add(name + " turn", 9, x0, top, kMarkerWidth, kMarkerHeight);
        add(name + " turn", 9, x1 - kMarkerWidth, top, kMarkerWidth, kMarkerHeight);
    }

    bool handle(const Line& line)
    {
        const std::string& w = line.word;
        if (w == "map") {
            double columns = 0;
            int idx = 0;
            // Only the width is read; the number of rows stays as Level() sets it. A fractional
            // width is cut to whole columns.
            if (!number(line, "width", &columns) || !integer(line, "idx", &idx, false)) return false;
            if (columns < 34 || columns > kMaxTiles) return fail(line.number, "width out of 34..2000 tiles");
            _level->columns = static_cast<int>(columns);
            _level->idx = idx;
            _level->cells.assign(static_cast<size_t>(_level->columns * _level->rows), TILE_NONE);
            return true;
        }
        if (_level->columns <= 0) return fail(line.number, "'map' must come first");
        double x = 0, y = 0, width = 0, height = 0, top = 0;
        int kind = 0;
        if (w == "ground" || w == "ledge" || w == "spring") {
            if (!tiles(line, "x", &x) || !tiles(line, "w", &width) || !tiles(line, "top", &top)) return false;
            // The right edge is rounded from the sum, not added up from rounded parts. A ground
            // with x=0 w=10.3 and the next at x=10.3 thus both give 371, and addFaceBricks relies
            // on such exact meetings.
            const int x0 = px(x), x1 = px(x + width), t = px(top);
            if (w == "spring") {
                add("spring", 4, x0, t - kTile, x1 - x0, kTile);
                paint(x0, x1, t - kTile, t, TILE_SPRING);
                return true;
            }
            add(w, 0, x0, t - kTile, x1 - x0, kTile);
            if (w == "ground") {
                // Brick fills the ground below its one-tile land strip: top=3 gives land at
                // 72..108 and a base at 0..72. At one tile or less nothing remains to fill.
                if (t > kTile) add("ground base", 1, x0, 0, x1 - x0, t - kTile);
                paint(x0, x1, 0, t, TILE_DIRT, has(line, "arena") ? TILE_ARENA : TILE_GRASS);
                _grounds.push_back({x0, x1, t});
            } else {
                paint(x0, x1, t - kTile, t, TILE_LEDGE);
            }
            // With `open` the ends get no markers, so a walker there needs a brick, box or
            // separate marker to turn at.
            if (!has(line, "open")) markers(x0, x1, t, w);
            return true;
        }
        if (w == "brick") {
            if (!tiles(line, "x", &x) || !tiles(line, "y", &y) || !tiles(line, "w", &width) ||
                !tiles(line, "h", &height))
                return false;
            add("brick", 1, px(x), px(y), px(width), px(height));
            paint(px(x), px(x + width), px(y), px(y + height), TILE_WALL);
            return true;
        }
        if (w == "marker") {
            if (!tiles(line, "x", &x) || !tiles(line, "top", &top)) return false;
            add("turn", 9, px(x), px(top), kMarkerWidth, kMarkerHeight);
            return true;
        }
        if (w == "start") {
            if (!tiles(line, "x", &x) || !tiles(line, "top", &top)) return false;
            // top=10 puts the centre at 426 and the feet, 61.5 px lower, at 364.5, just above the
            // surface at 360.
            add("start", 3, px(x), px(top) + kStartLift, 0, 0, true);
            return true;
        }
        if (w == "box") {
            if (!tiles(line, "x", &x) || !tiles(line, "top", &top)) return false;
            add("box", 2, px(x), px(top), 120, 120);
            return true;
        }
        if (w == "enemy" || w == "boss" || w == "item") {
            if (!tiles(line, "x", &x) || !tiles(line, "top", &top)) return false;
            if (w != "boss" && !integer(line, "kind", &kind)) return false;
            const int type = w == "enemy" ? 6 : w == "boss" ? 7 : 10;
            Object& o = add(w, type, px(x), px(top), 0, 0, true);
            // A boss carries no subtype, as checkBoss goes by the map number.
            if (w != "boss") prop(o, "subType", "int", std::to_string(kind));
            if (w == "enemy") {
                auto life = line.values.find("life");
                if (life != line.values.end()) prop(o, "life", "int", life->second);
                auto speed = line.values.find("speed");
                if (speed != line.values.end()) prop(o, "speed", "int", speed->second);
            }
            return true;
        }
        if (w == "zone") {
            // A battle zone trigger; dx= and radius= are in tiles here and written in pixels.
            double dx = 0, radius = 0;
            if (!tiles(line, "x", &x) || !tiles(line, "top", &top) || !tiles(line, "dx", &dx) ||
                !tiles(line, "radius", &radius))
                return false;
            Object& o = add("battle zone", 10, px(x), px(top), 0, 0, true);
            prop(o, "subType", "int", "-2");
            prop(o, "beginPos", "", std::to_string(px(dx)) + ",0");
            // radius=10 is written as 360,0. The zone check takes 300 to 3000 px, roughly 8.34 to
            // 83.3 tiles, or 0 to keep the half-width of the zone before.
            prop(o, "endPos", "", std::to_string(px(radius)) + ",0");
            return true;
        }
        if (w == "mland") {
            if (!integer(line, "kind", &kind) || !tiles(line, "x", &x) || !tiles(line, "y", &y)) return false;
            // The size is left at zero because the geometry checks take it from the subtype.
            Object& o = add("moving land", 5, px(x), px(y), 0, 0);
            prop(o, "subType", "int", std::to_string(kind));
            movement(line, o);
            return true;
        }
        if (w == "trap") {
            double rotation = 0;
            if (!integer(line, "kind", &kind) || !tiles(line, "x", &x) || !tiles(line, "y", &y) ||
                !tiles(line, "w", &width, false) || !tiles(line, "h", &height, false) ||
                !number(line, "rotation", &rotation, false, 0))
                return false;
            Object& o = add("trap", 8, px(x), px(y), px(width), px(height));
            // Only kind 1 is painted into the cells, over the rectangle given by w and h; for
            // other kinds these change nothing but the object's size.
            if (kind == 1) paint(px(x), px(x + width), px(y), px(y + height), TILE_HAZARD);
            prop(o, "subType", "int", std::to_string(kind));
            if (rotation != 0) {
                // The stream writes 45 where std::to_string would write 45.000000.
                std::ostringstream r;
                r << rotation;
                prop(o, "rotation", "float", r.str());
            }
            movement(line, o);
            return true;
        }
        return fail(line.number, "unknown word '" + w + "'");
    }

    void addFaceBricks()
    {
        for (const Ground& a : _grounds) {
            for (const Ground& b : _grounds) {
                // Only the higher of two grounds gets a face, and equal heights need none. The
                // loops visit both orders of a pair, so the listing order does not matter.
                if (a.top <= b.top) continue;
                // The brick stands inside the higher ground. With the low one at 0..360 and the
                // high one from 360 with its top at 216, it covers x 360..378 and y 0..216, and a
                // walker coming from the left turns at 360.
                if (b.x1 == a.x0) add("ground face", 1, a.x0, 0, kFaceWidth, a.top);
                if (b.x0 == a.x1) add("ground face", 1, a.x1 - kFaceWidth, 0, kFaceWidth, a.top);
            }
        }
    }

    Level* _level;
    std::string* _error;
    std::vector<Ground> _grounds;
};
} // namespace

// Resets the level first, so nothing of an earlier parse remains. The error text is written only
// when the result is false.
bool parseLevelSource(const std::string& text, Level* level, std::string* error)
{
    *level = Level();
    return Builder(level, error).run(text);
}

} // namespace levels
