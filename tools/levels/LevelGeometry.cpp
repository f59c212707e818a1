/*
 * Checks where a level's records sit relative to one another and appends a message for each broken
 * placement rule to the caller's list. The records are first flattened into surfaces to stand on,
 * blockers that turn walkers, laser emitters and trigger columns, and the later checks search
 * those lists instead of reading the level again. The start check leaves behind the surface from
 * which a flood over jump and spring distances decides which platforms can be reached, and the
 * boss check leaves the boss that the flood must come near. Those two therefore have to run before
 * the reach check. Distances are pixels with y upward, while movement legs are in tiles of 36 px.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <queue>

#include "LevelGeometry.h"
#include "LevelValidator.h"
#include "utils/GameConstants.h"

namespace levels {
namespace {
constexpr float kTile = 36.f;
constexpr float kTolerance = 2.f;       // px a resting object may float above its footing
constexpr float kSoldierHalfHeight = 61.5f;
constexpr float kBossReach = 1200.f;    // px from the last reachable platform to the boss: one screen

// Picture sizes of the shipped assets, at the design resolution (no aspect correction).
struct Extent {
    float w, h;
};
// checkWalker takes the height from here as the band a walker sweeps above its ground, so a wrong
// height makes it miss blockers or count ones that hang too high.
Extent enemySize(int kind)
{
    switch (kind) {
    case 0: return {125, 110};
    case 1: return {156, 123};
    case 2:
    case 3: return {113, 123};
    case 4: return {75, 150};
    case 5: return {135, 140};
    default: return {120, 120};
    }
}
Extent bossSize(int map)
{
    static const Extent sizes[] = {{300, 330}, {260, 430}, {260, 360}, {395, 350}, {407, 380}, {180, 100}};
    return map >= 1 && map <= 6 ? sizes[map - 1] : Extent{0, 0};
}
constexpr Extent kBridge{200, 200};
constexpr Extent kLongLand{160, 90};
constexpr Extent kShortLand{80, 60};
constexpr Extent kEmitter{100, 100};
constexpr float kBeamHeight = 300.f;

// Land and Brick are the plain footings. checkResting refuses the other three for anything but the
// soldier, while the reach check lets him use all five.
enum class Kind { Land, Brick, Spring, Moving, Bridge };

// A span of x with the height of its top. A moving record yields one surface for each corner of
// its path, all with the same entry, and that shared pointer is how checkReach knows them as one
// ride.
struct Surface {
    float x0, x1, top;
    Kind kind;
    const Entry* entry;
};

struct Rect {
    float x0, y0, x1, y1;
};

std::string px(float v) { return std::to_string(static_cast<int>(std::lround(v))); }

// Both comparisons are strict, so ranges that merely touch do not overlap: 0..10 and 10..20 give
// false.
bool overlaps(float a0, float a1, float b0, float b1) { return a0 < b1 && b0 < a1; }

/// Lower-left corners a moving record passes through: its placement and the ends of its legs, or eight
/// points of its circle.
std::vector<engine::Vec2> pathCorners(const ObjectGame& r, Extent size)
{
    const engine::Vec2 p = r.getInitPosition();
    const actionGame a = r.getAction();
    std::vector<engine::Vec2> corners{p};
    // The circle's centre is offset from the land's centre by beginPos, and its radius is
    // |beginPos.x| alone. With beginPos 5,0 the centre lies 180 px to the right and the radius is
    // 180, so the point at half a turn is the placement itself.
    if (a.typeAction == 1 && r.getType() == OBJECT_MOVING_LAND) {
        const engine::Vec2 centre(p.x + size.w / 2 + a.beginPos.x * kTile, p.y + size.h / 2 + a.beginPos.y * kTile);
        const float radius = std::fabs(a.beginPos.x) * kTile;
        for (int i = 0; i < 8; ++i) {
            const double angle = i * M_PI / 4;
            corners.emplace_back(centre.x + static_cast<float>(std::cos(angle)) * radius - size.w / 2,
                                 centre.y + static_cast<float>(std::sin(angle)) * radius - size.h / 2);
        }
        return corners;
    }
    // A moving land follows legs only with action 2, whereas a bridge follows them with any
    // positive action. Everything else stays at its placement, which is why the result has at
    // least one corner.
    if (a.typeAction <= 0 || (a.typeAction != 2 && r.getType() == OBJECT_MOVING_LAND)) return corners;
    engine::Vec2 at = p;
    // Each leg starts where the previous one ended, and a leg of 0,0 ends the path. Legs 5,0 then
    // 0,3 from (100, 200) give the corners (280, 200) and (280, 308).
    for (const engine::Vec2& leg : {a.beginPos, a.midPos, a.endPos}) {
        if (leg.x == 0 && leg.y == 0) break;
        at = engine::Vec2(at.x + leg.x * kTile, at.y + leg.y * kTile);
        corners.push_back(at);
    }
    return corners;
}

// Holds references to the caller's entries and message list, and its surfaces and rectangles point
// at those entries, so the entries must neither move nor go away during the run.
class Geometry {
public:
    Geometry(const std::vector<Entry>& entries, float width, float height, int mapNumber, std::vector<std::string>& out)
        : _entries(entries), _width(width), _height(height), _map(mapNumber), _out(out)
    {
    }

    void run()
    {
        // Has to come first: the other checks search the lists filled here, and _start will point
        // into _surfaces, which therefore must not grow once the start has been checked.
        collect();
        for (const Entry& e : _entries) {
            const ObjectGame& r = *e.record;
            switch (r.getType()) {
            case OBJECT_PLAYER: checkStart(e); break;
            case OBJECT_BOX: checkBox(e); break;
            case OBJECT_ENEMY: checkEnemy(e); break;
            case OBJECT_BOSS: checkBoss(e); break;
            case OBJECT_ITEM:
                // Only positive subtypes are pick-ups that drop to the ground. The negative ones
                // are trigger columns, which collect() stores, and they need no footing.
                if (r.getSubType() > 0) checkResting(e, r.getInitPosition().x, r.getInitPosition().y, false);
                break;
            case OBJECT_MOVING_LAND:
            case OBJECT_TRAP: checkCarryBack(e); break;
            default: break;
            }
        }
        checkJoins();
        checkZones();
        checkReach();
    }

private:
    // Records the message and lets the checks go on, so one run can report several faults of one
    // level.
    void fault(const Entry& e, const std::string& reason) { _out.push_back(e.label + ": " + reason); }

    void collect()
    {
        for (const Entry& e : _entries) {
            const ObjectGame& r = *e.record;
            const engine::Vec2 p = r.getInitPosition();
            const engine::Size s = r.getSize();
            switch (r.getType()) {
            case OBJECT_LAND: _surfaces.push_back({p.x, p.x + s.width, p.y + s.height, Kind::Land, &e}); break;
            // A brick counts twice: its top is a surface to stand on and its body turns walkers. A
            // land is only a surface, and a box or turn marker only a blocker, so nothing is taken
            // to rest on a box.
            case OBJECT_BRICK:
                _surfaces.push_back({p.x, p.x + s.width, p.y + s.height, Kind::Brick, &e});
                _blockers.push_back({{p.x, p.y, p.x + s.width, p.y + s.height}, &e});
                break;
            case OBJECT_BOX: _blockers.push_back({{p.x, p.y, p.x + s.width, p.y + s.height}, &e}); break;
            case OBJECT_TURN_MARKER: _blockers.push_back({{p.x, p.y, p.x + s.width, p.y + s.height}, &e}); break;
            case OBJECT_SPRING: _surfaces.push_back({p.x, p.x + s.width, p.y + s.height, Kind::Spring, &e}); break;
            case OBJECT_MOVING_LAND: {
                // The extent comes from the subtype, not from the record's size, because a moving
                // land may be written with no size at all.
                const Extent size = r.getSubType() == 2 ? kShortLand : kLongLand;
                // Only the corners of the path become surfaces, not the stretch between them, so a
                // platform that comes close to the ride halfway along a leg is still judged from
                // the corners.
                for (const engine::Vec2& c : pathCorners(r, size)) {
                    _surfaces.push_back({c.x, c.x + size.w, c.y + size.h, Kind::Moving, &e});
                }
                break;
            }
            case OBJECT_TRAP:
                // Subtypes 4 and 5 are the bridges. The soldier stands on the top of the 200 px
                // picture, so a bridge placed at y 100 has its surface at 300.
                if (r.getSubType() == 4 || r.getSubType() == 5) {
                    for (const engine::Vec2& c : pathCorners(r, kBridge)) {
                        _surfaces.push_back({c.x, c.x + kBridge.w, c.y + kBridge.h, Kind::Bridge, &e});
                    }
                } else if (r.getSubType() == 2) {
                    // The record is the trap's centre; the emitter sits at the top of the beam's box.
                    const float bottom = p.y - kBeamHeight / 2;
                    _emitters.push_back({{p.x - kEmitter.w / 2, bottom, p.x + kEmitter.w / 2, bottom + kEmitter.h}, &e});
                }
                break;
            case OBJECT_ITEM:
                if (r.getSubType() < 0) {
                    // A trigger column is centred on the record's x and rises from its y. The one
                    // that turns tracking off is 10 px wide, the others 100.
                    const float w = r.getSubType() == ITEM_TRACKING_OFF ? 10.f : 100.f;
                    const float h = r.getSubType() == ITEM_TRACKING_ON ? 900.f : r.getSubType() == ITEM_TRACKING_OFF ? 900.f : 800.f;
                    _triggers.push_back({{p.x - w / 2, p.y, p.x + w / 2, p.y + h}, &e});
                }
                break;
            default: break;
            }
        }
    }

    /// The highest surface under x whose top is at or below `bottom` (within the tolerance).
    const Surface* footing(float x, float bottom) const
    {
        // Both ends of the span count, and only the single column at x is tested, not the object's
        // width. With `bottom` at 400, tops at 402 and 300 both qualify and 402 wins, while a top
        // at 403 is above the object and is passed over.
        const Surface* best = nullptr;
        for (const Surface& s : _surfaces) {
            if (x < s.x0 || x > s.x1 || s.top > bottom + kTolerance) continue;
            if (!best || s.top > best->top) best = &s;
        }
        return best;
    }

    /// A pick-up, enemy, box or start must come to rest on a land or brick.
    const Surface* checkResting(const Entry& e, float x, float bottom, bool quiet)
    {
        // Only the highest surface is judged, so a pick-up above a bridge is reported even if a
        // land lies below the bridge. `quiet` silences the missing-footing message alone; the
        // other two are still written.
        const Surface* s = footing(x, bottom);
        if (!s) {
            if (!quiet) fault(e, "has nothing under it and falls out of the map");
            return nullptr;
        }
        if (s->kind == Kind::Bridge) {
            fault(e, "rests on a bridge (" + s->entry->label + "), which carries only the soldier");
            return nullptr;
        }
        if (s->kind == Kind::Moving || s->kind == Kind::Spring) {
            fault(e, "rests on a moving or spring land (" + s->entry->label + "); it needs a plain land or brick");
            return nullptr;
        }
        return s;
    }

    void checkStart(const Entry& e)
    {
        // The record is the soldier's centre, so his feet are 61.5 px lower: a start at y 438 has
        // them at 376.5 and finds a land with its top at 372. _start is set only on success, and
        // with several good starts the last one counts.
        const engine::Vec2 p = e.record->getInitPosition();
        const Surface* s = footing(p.x, p.y - kSoldierHalfHeight);
        if (!s || (s->kind != Kind::Land && s->kind != Kind::Brick)) {
            fault(e, "the start does not stand above a brick or a plain land");
            return;
        }
        _start = s;
    }

    void checkBox(const Entry& e)
    {
        const engine::Vec2 p = e.record->getInitPosition();
        const engine::Size s = e.record->getSize();
        // The record is the box's lower-left corner, so the footing is sought under its middle; a
        // box that overhangs an edge by less than half its width passes.
        checkResting(e, p.x + s.width / 2, p.y, false);
        for (const auto& t : _triggers) {
            if (overlaps(p.x, p.x + s.width, t.first.x0, t.first.x1) && overlaps(p.y, p.y + s.height, t.first.y0, t.first.y1)) {
                fault(e, "stands in the trigger column of " + t.second->label);
            }
        }
    }

    void checkEnemy(const Entry& e)
    {
        const ObjectGame& r = *e.record;
        const int kind = r.getSubType();
        if (kind == 5 || kind == 10 || kind == 11) return; // static bodies: they hang where they are put
        const engine::Vec2 p = r.getInitPosition();
        const Surface* s = checkResting(e, p.x, p.y, false);
        if (!s) return;
        // checkResting has already let through only lands and bricks, so this catches a grenadier
        // on a brick.
        if (kind == 4 && s->kind != Kind::Land) {
            fault(e, "a grenadier stands on " + s->entry->label + ", but grenades roll only on lands and bricks end them");
        }
        // These kinds walk, so they also need something to turn them at each end of their ground.
        if (kind <= 2) checkWalker(e, *s, enemySize(kind).h);
    }

    /// The stretch of footing at the same height around `s`, joined across touching lands and bricks.
    std::pair<float, float> stretch(const Surface& s) const
    {
        float x0 = s.x0, x1 = s.x1;
        // The surfaces are in no particular order, so passes repeat until one adds nothing.
        // Starting from 0..100 with 200..300 listed before 100..200, the first pass reaches 200
        // and the second reaches 300.
        for (bool grown = true; grown;) {
            grown = false;
            for (const Surface& o : _surfaces) {
                if ((o.kind != Kind::Land && o.kind != Kind::Brick) || std::fabs(o.top - s.top) > 1.f) continue;
                if (o.x0 <= x1 + 1.f && o.x1 > x1) x1 = o.x1, grown = true;
                if (o.x1 >= x0 - 1.f && o.x0 < x0) x0 = o.x0, grown = true;
            }
        }
        return {x0, x1};
    }

    void checkWalker(const Entry& e, const Surface& s, float height)
    {
        const float x = e.record->getInitPosition().x;
        const auto [left, right] = stretch(s);
        // The band begins 1 px above the ground so that the bricks the walker stands on do not
        // count as walls. With a top at 360 and a height of 110 it is 361..470, and a brick ending
        // at 360 stays out.
        const float band0 = s.top + 1.f, band1 = s.top + height;
        // These extremes stand for no blocker on that side, so the comparisons with the ground's
        // ends below report that case without a test of its own.
        float turnRight = std::numeric_limits<float>::max(), turnLeft = std::numeric_limits<float>::lowest();
        for (const auto& b : _blockers) {
            if (!overlaps(b.first.y0, b.first.y1, band0, band1)) continue;
            if (b.first.x0 > x) turnRight = std::min(turnRight, b.first.x0);
            if (b.first.x1 < x) turnLeft = std::max(turnLeft, b.first.x1);
        }
        // The nearest blocker must begin no later than 1 px past the end of the ground. On ground
        // ending at x 720 a turn marker at 712 serves, but a brick at 722 leaves a strip where the
        // walker has already gone over.
        if (turnRight > right + 1.f) fault(e, "walks off its ground at x " + px(right) + ": no brick, box or turn marker turns it");
        if (turnLeft < left - 1.f) fault(e, "walks off its ground at x " + px(left) + ": no brick, box or turn marker turns it");
        for (const auto& m : _emitters) {
            if (!overlaps(m.first.y0, m.first.y1, band0, band1)) continue;
            // An emitter matters only if it comes before the blocker that turns the walker; one
            // beyond the turning point is not met.
            if ((m.first.x0 > x && m.first.x0 < turnRight) || (m.first.x1 < x && m.first.x1 > turnLeft)) {
                fault(e, "walks into the laser2 emitter of " + m.second->label + ", which stops it without turning it");
            }
        }
    }

    void checkBoss(const Entry& e)
    {
        const engine::Vec2 p = e.record->getInitPosition();
        const Extent size = bossSize(_map);
        // Set before any early return, so that checkReach still looks for a reached platform near
        // the boss when the map number is 0 or the arena has a fault.
        _boss = &e;
        if (_map == 0) return;
        // The record is the middle of the boss's lower edge, so half the width goes to each side
        // and the whole height goes above.
        const float hw = size.w / 2;
        const float floats = _map == 6 ? 50.f : 0.f;
        if (p.x - hw < 0 || p.x + hw > _width || p.y + size.h + floats > _height) {
            fault(e, "boss " + std::to_string(_map) + " (" + px(size.w) + " x " + px(size.h) + ") does not fit in the map");
        }
        const Surface* s = footing(p.x, p.y);
        if (!s || (s->kind != Kind::Land && s->kind != Kind::Brick)) {
            fault(e, "the boss's arena has no floor under it");
            return;
        }
        // Boss 4 walks 400 px left before each attack and rolls its bullets 13 along the floor, which must be
        // land all the way (bricks end them); boss 5 steps 100 px left.
        const float walk = _map == 4 ? 400.f : _map == 5 ? 100.f : 0.f;
        if (walk > 0) {
            // The span runs from the body's left edge at the end of the walk to its right edge at
            // the start. Boss 4, 395 px wide at x 3000, needs land from 2402.5 to 3197.5.
            const float from = p.x - walk - hw, to = p.x + hw;
            float covered = from;
            // `covered` is the x up to which the floor is continuous. Each surface that touches it
            // at the right height pushes it on, and passes repeat because the surfaces are
            // unsorted; a pass without progress has found a gap or the end.
            for (bool grown = true; grown && covered < to;) {
                grown = false;
                for (const Surface& o : _surfaces) {
                    const bool floorKind = _map == 4 ? o.kind == Kind::Land : (o.kind == Kind::Land || o.kind == Kind::Brick);
                    if (floorKind && std::fabs(o.top - s->top) <= 1.f && o.x0 <= covered + 1.f && o.x1 > covered) {
                        covered = o.x1;
                        grown = true;
                    }
                }
            }
            if (covered < to) {
                fault(e, std::string("boss ") + std::to_string(_map) + " needs a level " + (_map == 4 ? "land" : "floor") +
                             " from x " + px(from) + " to " + px(to) + " for its walk; it ends at x " + px(covered));
            }
        }
    }

    void checkCarryBack(const Entry& e)
    {
        const ObjectGame& r = *e.record;
        const bool bridge = r.getType() == OBJECT_TRAP && (r.getSubType() == 4 || r.getSubType() == 5);
        if (r.getType() != OBJECT_MOVING_LAND && !bridge) return;
        const std::vector<engine::Vec2> corners =
            pathCorners(r, bridge ? kBridge : r.getSubType() == 2 ? kShortLand : kLongLand);
        float lo = corners[0].x, hi = corners[0].x;
        // Only the spread in x counts, however far the path climbs. The eight points of a circle
        // include both horizontal extremes, so a radius of 5 tiles gives the full 360 px.
        for (const engine::Vec2& c : corners) lo = std::min(lo, c.x), hi = std::max(hi, c.x);
        if (hi - lo > Reach::MAX_CARRY_BACK) {
            fault(e, "its path spans " + px(hi - lo) + " px across; carried " + std::to_string(Reach::MAX_CARRY_BACK) +
                         " px or more behind the farthest point the soldier dies at the left edge");
        }
    }

    /// Two plain lands end to end at one height: the soldier walking across meets the second one's side
    /// first (its body stands 2 px out and 1 px up), so it never turns on and he drops into it.
    void checkJoins()
    {
        for (const Surface& a : _surfaces) {
            for (const Surface& b : _surfaces) {
                if (a.kind != Kind::Land || b.kind != Kind::Land || &a == &b) continue;
                // Tests the right end of one land against the left end of the other; the loops
                // visit each pair in both orders, so either may be listed first. With equal tops,
                // a land ending at 720 and one starting at 723 are reported, but a start at 725 is
                // a real gap.
                if (std::fabs(a.top - b.top) <= 1.f && std::fabs(a.x1 - b.x0) <= 4.f) {
                    fault(*b.entry, "starts where " + a.entry->label +
                                        " ends, at the same height: the soldier walking across drops into it; make them one land");
                }
            }
        }
    }

    void checkZones()
    {
        std::vector<const Entry*> zones;
        for (const Entry& e : _entries) {
            if (e.record->getType() == OBJECT_ITEM && e.record->getSubType() == ITEM_BATTLE_ZONE) zones.push_back(&e);
        }
        // Sorted from left to right because a zone with no radius of its own takes over the
        // half-width of the zone before it, whatever order the level lists them in.
        std::sort(zones.begin(), zones.end(), [](const Entry* a, const Entry* b) {
            return a->record->getInitPosition().x < b->record->getInitPosition().x;
        });
        int halfWidth = 1500; // the play screen's first zone half-width; a radius replaces it for later zones
        for (const Entry* z : zones) {
            const actionGame a = z->record->getAction();
            const int dx = static_cast<int>(a.beginPos.x), radius = static_cast<int>(a.endPos.x);
            // A radius of 0 means none given and passes. A value out of range skips the rest of
            // this zone and leaves the inherited half-width as it was.
            if (radius != 0 && (radius < 300 || radius > 3000)) {
                fault(*z, "zone half-width " + std::to_string(radius) + " is not 300..3000 px (zone legs are pixels, not tiles)");
                continue;
            }
            if (std::abs(dx) > 3000) {
                fault(*z, "zone centre offset " + std::to_string(dx) + " is beyond 3000 px (zone legs are pixels, not tiles)");
                continue;
            }
            if (radius) halfWidth = radius;
            const float x = z->record->getInitPosition().x;
            const float centre = x + static_cast<float>(dx);
            // With a trigger at x 2000, an offset of 500 and a half-width of 400, the zone spans
            // 2100..2900 and its own trigger lies outside it.
            if (x <= centre - halfWidth || x >= centre + halfWidth) fault(*z, "the trigger lies outside its own zone");
            // The zone holds the soldier at its edges: there he must stand on something, not over a gap.
            for (const auto& [side, edge] : {std::pair<const char*, float>{"left", centre - halfWidth + 1},
                                             std::pair<const char*, float>{"right", centre + halfWidth - 1}}) {
                bool floor = false;
                for (const Surface& s : _surfaces) {
                    // Heights are not compared: a plain land or brick anywhere in the column of
                    // the edge counts as floor.
                    floor = floor || ((s.kind == Kind::Land || s.kind == Kind::Brick) && s.x0 <= edge && edge <= s.x1);
                }
                if (!floor) {
                    fault(*z, std::string("the zone's ") + side + " edge at x " + px(edge) +
                                  " lies over a gap: the soldier held there falls");
                }
            }
            int held = 0;
            for (const Entry& e : _entries) {
                const int type = e.record->getType();
                const float ex = e.record->getInitPosition().x;
                if ((type == OBJECT_ENEMY || type == OBJECT_BOSS) && ex > centre - halfWidth && ex < centre + halfWidth) ++held;
            }
            if (!held) fault(*z, "the zone holds no enemy and ends at once");
        }
    }

    /// Whether the soldier gets from `a` onto `b` by the reach figures.
    static bool crosses(const Surface& a, const Surface& b)
    {
        // The test has a direction: b may be reached by dropping from a while the way back is too
        // high, so checkReach asks it from the reached surface only.
        const bool spring = a.kind == Kind::Spring;
        const double rise = b.top - a.top;
        if (rise > (spring ? Reach::MAX_SPRING_RISE : Reach::MAX_RISE)) return false;
        // At most one of the two differences is positive, and spans that overlap in x give 0. From
        // 0..100 to 160..300 the gap is 60. With no gap the rise limit alone decides, and a drop
        // of any depth passes.
        const double gap = std::max({0.0, static_cast<double>(b.x0 - a.x1), static_cast<double>(a.x0 - b.x1)});
        if (gap == 0) return true;
        const double carry = Reach::carry(spring ? Reach::SPRING_SPEED : Reach::JUMP_SPEED, rise);
        // A negative carry means the height is not attained at all, so it is refused before the
        // gap and the margin are compared with it.
        return carry >= 0 && gap + Reach::MARGIN <= carry;
    }

    void checkReach()
    {
        // Without a valid start there is nothing to flood from, and going on would report every
        // platform as out of reach.
        if (!_start) return;
        std::vector<bool> reached(_surfaces.size(), false);
        std::queue<size_t> next;
        for (size_t i = 0; i < _surfaces.size(); ++i) {
            if (&_surfaces[i] == _start) reached[i] = true, next.push(i);
        }
        // Breadth-first flood: each surface enters the queue once, when it is first reached, and
        // tries its steps to all those not reached yet.
        while (!next.empty()) {
            const size_t i = next.front();
            next.pop();
            for (size_t j = 0; j < _surfaces.size(); ++j) {
                if (reached[j]) continue;
                // Riding: every corner of one moving record's path is reached with any of them.
                const bool sameRide = _surfaces[j].entry == _surfaces[i].entry;
                if (sameRide || crosses(_surfaces[i], _surfaces[j])) reached[j] = true, next.push(j);
            }
        }
        // Every platform must be reachable (once, for the moving ones); bricks may be walls out of reach.
        std::map<const Entry*, bool> platforms;
        for (size_t i = 0; i < _surfaces.size(); ++i) {
            if (_surfaces[i].kind == Kind::Brick) continue;
            // A record with several corners counts as reached if any of them is; the map creates
            // the entry as false on first sight.
            platforms[_surfaces[i].entry] = platforms[_surfaces[i].entry] || reached[i];
        }
        for (const Entry& e : _entries) {
            auto it = platforms.find(&e);
            if (it == platforms.end() || it->second) continue;
            fault(e, "cannot be reached from the start by the reach figures" + nearest(e, reached));
        }
        if (_boss) {
            const float bx = _boss->record->getInitPosition().x;
            bool near = false;
            for (size_t i = 0; i < _surfaces.size(); ++i) {
                // The platform's span must come within 1200 px of the boss on either side: for a
                // boss at x 9000, one that ends at 7800 still counts.
                near = near || (reached[i] && _surfaces[i].x1 >= bx - kBossReach && _surfaces[i].x0 <= bx + kBossReach);
            }
            if (!near) fault(*_boss, "no platform within " + px(kBossReach) + " px of the boss can be reached from the start");
        }
    }

    /// "; the nearest reached platform is ... G px away, R px higher": the gap that cannot be crossed.
    std::string nearest(const Entry& e, const std::vector<bool>& reached) const
    {
        // Compares every corner of the unreached record with every reached surface and keeps the
        // smallest horizontal gap; on a tie the first found stays. A platform that is only too
        // high shows a gap of 0 together with the rise that stops the soldier.
        double bestGap = std::numeric_limits<double>::max(), bestRise = 0;
        const Entry* from = nullptr;
        for (size_t j = 0; j < _surfaces.size(); ++j) {
            if (_surfaces[j].entry != &e) continue;
            for (size_t i = 0; i < _surfaces.size(); ++i) {
                if (!reached[i]) continue;
                const Surface& a = _surfaces[i];
                const Surface& b = _surfaces[j];
                const double gap = std::max({0.0, static_cast<double>(b.x0 - a.x1), static_cast<double>(a.x0 - b.x1)});
                if (gap < bestGap) bestGap = gap, bestRise = b.top - a.top, from = a.entry;
            }
        }
        if (!from) return "";
        return "; the closest reached platform, " + from->label + ", leaves a gap of " + px(static_cast<float>(bestGap)) +
               " px and a rise of " + px(static_cast<float>(bestRise)) + " px";
    }

    const std::vector<Entry>& _entries;
    float _width, _height;
    int _map;
    std::vector<std::string>& _out;
    std::vector<Surface> _surfaces;
    // Each rectangle is paired with its entry so that a message can name the object that is in the
    // way.
    std::vector<std::pair<Rect, const Entry*>> _blockers, _emitters, _triggers;
    const Surface* _start = nullptr;
    const Entry* _boss = nullptr;
};
} // namespace

void checkGeometry(const std::vector<Entry>& entries, float mapWidth, float mapHeight, int mapNumber,
                   std::vector<std::string>& out)
{
    // The working lists live for this one call. Messages are appended to `out`, and what it
    // already holds stays.
    Geometry(entries, mapWidth, mapHeight, mapNumber, out).run();
}

} // namespace levels
