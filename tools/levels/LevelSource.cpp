#include "LevelSource.h"

#include <algorithm>
#include <cmath>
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

int px(double tiles) { return static_cast<int>(std::lround(tiles * kTile)); }

struct Line {
    int number = 0;
    std::string word;
    std::map<std::string, std::string> values;
    std::vector<std::string> flags;
};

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
            if (hash != std::string::npos) raw.erase(hash);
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
                    line.values[token.substr(0, eq)] = token.substr(eq + 1);
                }
            }
            if (!handle(line)) return false;
        }
        if (_level->columns <= 0) return fail(number, "no 'map' line");
        addFaceBricks();
        return true;
    }

private:
    struct Ground {
        int x0, x1, top; // pixels
    };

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
        if (end == it->second.c_str() || *end != '\0' || !std::isfinite(*out)) {
            return fail(line.number, key + " is not a number: '" + it->second + "'");
        }
        return true;
    }

    bool has(const Line& line, const std::string& flag) const
    {
        return std::find(line.flags.begin(), line.flags.end(), flag) != line.flags.end();
    }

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
        const int r0 = std::max(0, y0 / kTile), r1 = std::min(_level->rows, (y1 + kTile - 1) / kTile);
        for (int r = r0; r < r1; ++r) {
            for (int c = c0; c < c1; ++c) {
                const int fileRow = _level->rows - 1 - r;
                _level->cells[static_cast<size_t>(fileRow * _level->columns + c)] = (r == r1 - 1 && topTile) ? topTile : tile;
            }
        }
    }

    /// Copies the movement keys of a line: action=, speed=, begin=, mid=, end= (legs "x,y" in tiles), wait.
    void movement(const Line& line, Object& o)
    {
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
        add(name + " turn", 9, x0, top, kMarkerWidth, kMarkerHeight);
        add(name + " turn", 9, x1 - kMarkerWidth, top, kMarkerWidth, kMarkerHeight);
    }

    bool handle(const Line& line)
    {
        const std::string& w = line.word;
        if (w == "map") {
            double columns = 0, idx = 0;
            if (!number(line, "width", &columns) || !number(line, "idx", &idx, false)) return false;
            if (columns < 34 || columns > 2000) return fail(line.number, "width out of 34..2000 tiles");
            _level->columns = static_cast<int>(columns);
            _level->idx = static_cast<int>(idx);
            _level->cells.assign(static_cast<size_t>(_level->columns * _level->rows), TILE_NONE);
            return true;
        }
        if (_level->columns <= 0) return fail(line.number, "'map' must come first");
        double x = 0, y = 0, width = 0, height = 0, top = 0, kind = 0;
        if (w == "ground" || w == "ledge" || w == "spring") {
            if (!number(line, "x", &x) || !number(line, "w", &width) || !number(line, "top", &top)) return false;
            const int x0 = px(x), x1 = px(x + width), t = px(top);
            if (w == "spring") {
                add("spring", 4, x0, t - kTile, x1 - x0, kTile);
                paint(x0, x1, t - kTile, t, TILE_SPRING);
                return true;
            }
            add(w, 0, x0, t - kTile, x1 - x0, kTile);
            if (w == "ground") {
                if (t > kTile) add("ground base", 1, x0, 0, x1 - x0, t - kTile);
                paint(x0, x1, 0, t, TILE_DIRT, has(line, "arena") ? TILE_ARENA : TILE_GRASS);
                _grounds.push_back({x0, x1, t});
            } else {
                paint(x0, x1, t - kTile, t, TILE_LEDGE);
            }
            if (!has(line, "open")) markers(x0, x1, t, w);
            return true;
        }
        if (w == "brick") {
            if (!number(line, "x", &x) || !number(line, "y", &y) || !number(line, "w", &width) ||
                !number(line, "h", &height))
                return false;
            add("brick", 1, px(x), px(y), px(width), px(height));
            paint(px(x), px(x + width), px(y), px(y + height), TILE_WALL);
            return true;
        }
        if (w == "marker") {
            if (!number(line, "x", &x) || !number(line, "top", &top)) return false;
            add("turn", 9, px(x), px(top), kMarkerWidth, kMarkerHeight);
            return true;
        }
        if (w == "start") {
            if (!number(line, "x", &x) || !number(line, "top", &top)) return false;
            add("start", 3, px(x), px(top) + kStartLift, 0, 0, true);
            return true;
        }
        if (w == "box") {
            if (!number(line, "x", &x) || !number(line, "top", &top)) return false;
            add("box", 2, px(x), px(top), 120, 120);
            return true;
        }
        if (w == "enemy" || w == "boss" || w == "item") {
            if (!number(line, "x", &x) || !number(line, "top", &top)) return false;
            if (w != "boss" && !number(line, "kind", &kind)) return false;
            const int type = w == "enemy" ? 6 : w == "boss" ? 7 : 10;
            Object& o = add(w, type, px(x), px(top), 0, 0, true);
            if (w != "boss") prop(o, "subType", "int", std::to_string(static_cast<int>(kind)));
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
            if (!number(line, "x", &x) || !number(line, "top", &top) || !number(line, "dx", &dx) ||
                !number(line, "radius", &radius))
                return false;
            Object& o = add("battle zone", 10, px(x), px(top), 0, 0, true);
            prop(o, "subType", "int", "-2");
            prop(o, "beginPos", "", std::to_string(px(dx)) + ",0");
            prop(o, "endPos", "", std::to_string(px(radius)) + ",0");
            return true;
        }
        if (w == "mland") {
            if (!number(line, "kind", &kind) || !number(line, "x", &x) || !number(line, "y", &y)) return false;
            Object& o = add("moving land", 5, px(x), px(y), 0, 0);
            prop(o, "subType", "int", std::to_string(static_cast<int>(kind)));
            movement(line, o);
            return true;
        }
        if (w == "trap") {
            double rotation = 0;
            if (!number(line, "kind", &kind) || !number(line, "x", &x) || !number(line, "y", &y) ||
                !number(line, "w", &width, false, 0) || !number(line, "h", &height, false, 0) ||
                !number(line, "rotation", &rotation, false, 0))
                return false;
            Object& o = add("trap", 8, px(x), px(y), px(width), px(height));
            if (kind == 1) paint(px(x), px(x + width), px(y), px(y + height), TILE_HAZARD);
            prop(o, "subType", "int", std::to_string(static_cast<int>(kind)));
            if (rotation != 0) {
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
                if (a.top <= b.top) continue;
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

bool parseLevelSource(const std::string& text, Level* level, std::string* error)
{
    *level = Level();
    return Builder(level, error).run(text);
}

} // namespace levels
