/*
 * Checks a level map against the authoring rules and gathers the faults as lines of text, going on
 * after a fault where later checks still make sense. A path is loaded into a map, the map's object
 * group is read into records, and each object is paired with its record and a label in an Entry.
 * Entries go through the single-object checks first, and those whose numbers are in range go on
 * together to the geometry checks. Reach works out jump heights and distances by stepping the
 * flight one update at a time. The records live until the last check that reads them through an
 * Entry.
 */
#include "LevelValidator.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <regex>

#include "LevelGeometry.h"
#include "ParserData/ObjectGameGroup.h"
#include "ParserData/ParserTmx.h"
#include "engine/data/TMXMapInfo.h"
#include "utils/GameConstants.h"

namespace levels {

// Adds up the flight update by update instead of using v*v/2g, because the stepped flight stays
// below the formula: at 600 px/s the formula gives 180 px, the steps 175. A speed of 0 or less
// gives 0.
double Reach::apex(double speed)
{
    double y = 0, v = speed, top = 0;
    while (v > 0) {
        v += GRAVITY * STEP;
        y += v * STEP;
        top = std::max(top, y);
    }
    return top;
}

double Reach::carry(double speed, double rise)
{
    // Without this test a jump that is too low would still end the loop, at its first falling
    // update, and return a distance to a ledge it never reaches.
    if (rise > apex(speed)) return -1;
    double y = 0, v = speed;
    int updates = 0;
    while (true) {
        v += GRAVITY * STEP;
        y += v * STEP;
        ++updates;
        // The test for falling keeps the climb through heights below `rise` from counting as a
        // landing.
        if (v < 0 && y < rise) return updates * WALK;
    }
}

namespace {
// The game keeps positions, sizes and legs as floats, which hold every whole pixel up to 2^24 only; entries
// beyond it are refused before any rule turns them back into ints.
constexpr double kMaxEntry = 16777216.0;

/// A whole pixel value of a record as text: printed, never converted to int, so an entry far out of range
/// still names its object.
std::string whole(float value)
{
    // The largest float has 39 digits before the point, so 64 bytes hold it with sign and
    // terminator.
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", static_cast<double>(value));
    return text;
}

std::string label(const engine::TMXObject& raw, const ObjectGame& record)
{
    return ParserTmx::describe(raw) + " (type " + std::to_string(record.getType()) + " at " +
           whole(record.getInitPosition().x) + "," + whole(record.getInitPosition().y) + ")";
}

/// The entries the game reads into floats, as written: false, with a fault each, when one lies beyond
/// kMaxEntry either way.
bool entriesInRange(const Entry& e, std::vector<std::string>& out)
{
    const engine::TMXObject& raw = *e.raw;
    bool inRange = true;
    auto check = [&](const std::string& key, const std::string& text) {
        if (text.empty()) return;
        const double value = std::strtod(text.c_str(), nullptr);
        // Written as a negated `<=` so that NaN, which strtod can return, counts as out of range
        // too.
        if (!(std::fabs(value) <= kMaxEntry)) {
            out.push_back(e.label + ": \"" + key + "\" is '" + text + "', out of -16777216..16777216");
            inRange = false;
        }
    };
    for (const char* key : {"x", "y", "width", "height"}) check(key, raw.get(key));
    if (e.record->getType() <= OBJECT_SPRING) return inRange;
    for (const char* key : {"beginPos", "midPos", "endPos"}) {
        const std::string& text = raw.get(key);
        const size_t comma = text.find(',');
        // Without a comma substr returns the whole text, so a lone number is still checked; with
        // one, each half can get its own fault.
        check(key, text.substr(0, comma));
        if (comma != std::string::npos) check(key, text.substr(comma + 1));
    }
    return inRange;
}

// Types without a case here accept any subType, so a new type with kinds goes unchecked until it
// gets its own case.
bool knownSubType(int type, int subType)
{
    switch (type) {
    case OBJECT_MOVING_LAND: return subType == 1 || subType == 2;
    case OBJECT_ENEMY: return (subType >= 0 && subType <= 5) || subType == 10 || subType == 11;
    case OBJECT_TRAP: return subType >= 1 && subType <= 5;
    case OBJECT_ITEM: return subType >= ITEM_TRACKING_ON && subType <= ITEM_GOLD_COIN && subType != ITEM_CARRIER;
    default: return true;
    }
}

/// The checks of single objects: entries as written and the values the game reads.
void checkEntry(const Entry& e, int idx, std::vector<std::string>& out)
{
    const engine::TMXObject& raw = *e.raw;
    const ObjectGame& r = *e.record;
    auto fault = [&](const std::string& reason) { out.push_back(e.label + ": " + reason); };

    if (raw.shape != engine::TMXObject::Shape::Rectangle && raw.shape != engine::TMXObject::Shape::Point) {
        fault("only rectangles and points are level objects");
    }
    if (r.getType() < OBJECT_LAND || r.getType() > OBJECT_ITEM) {
        fault("type " + std::to_string(r.getType()) + " is not a known object type");
        return;
    }
    if (r.getInitPosition().x < 0) fault("x is below 0");
    // With idx 4, an object whose last chunk is 1 is faulted and one that reaches chunk 2 passes.
    if (ObjectGameGroup::lastChunk(&r) < idx - 2) {
        fault("lies in chunk " + std::to_string(ObjectGameGroup::lastChunk(&r)) + ", below idx - 2, and is never created");
    }
    if (r.getType() <= OBJECT_SPRING) return;

    if (!knownSubType(r.getType(), r.getSubType())) {
        fault("subType " + std::to_string(r.getSubType()) + " is not a kind of type " + std::to_string(r.getType()));
    }
    static const std::regex leg("^-?[0-9]+,-?[0-9]+$");
    for (const char* key : {"beginPos", "midPos", "endPos"}) {
        const std::string& text = raw.get(key);
        // An empty leg passes; otherwise "120,-36" matches, while "120, -36" and "1.5,2" do not.
        if (!text.empty() && !std::regex_match(text, leg)) {
            fault(std::string("\"") + key + "\" is '" + text + "', not \"int,int\"");
        }
    }
    if (raw.values.count("isWait") && raw.get("isWait") != "true" && raw.get("isWait") != "false") {
        fault("isWait '" + raw.get("isWait") + "' is not written true or false");
    }
    if (raw.values.count("speed")) {
        static const std::regex positive("^[0-9]+$");
        const std::string& speed = raw.get("speed");
        // The pattern runs first, so toInt sees digits only: "-5", "1.5" and an empty value stop
        // at the pattern, "0" at the comparison.
        if (!std::regex_match(speed, positive) || ParserTmx::toInt(speed) <= 0) {
            fault("speed '" + speed + "' is not above 0");
        }
    }
}
} // namespace

std::vector<std::string> validateLevel(const engine::TMXMapInfo& map)
{
    std::vector<std::string> out;
    if (map.getOrientation() != engine::TMXMapInfo::Orientation::Orthogonal) out.push_back("the map is not orthogonal");
    if (map.getTileSize().width != 36 || map.getTileSize().height != 36) out.push_back("tiles are not 36 x 36 px");
    const int idx = ParserTmx::readIdx(map);
    if (idx < 0) out.push_back("idx " + std::to_string(idx) + " is below 0");
    const engine::TMXObjectGroup* group = map.getObjectGroup(ParserTmx::GROUP_NAME);
    if (!group) {
        out.push_back(std::string("no object group \"") + ParserTmx::GROUP_NAME + "\"");
        return out;
    }

    std::vector<ObjectGame*> records = ParserTmx::readObjects(*group, map.getFileName());
    std::vector<Entry> entries;
    std::vector<const Entry*> starts, bosses;
    for (size_t i = 0; i < records.size(); ++i) {
        // Relies on readObjects returning one record per object, in the group's order.
        entries.push_back({&group->getObjects()[i], records[i], label(group->getObjects()[i], *records[i])});
    }
    std::vector<Entry> placeable;
    // `entries` must not grow from here on: starts and bosses keep pointers into it, which a
    // reallocation would leave dangling. An object out of range still counts as a start or boss
    // but is kept from the geometry checks.
    for (const Entry& e : entries) {
        checkEntry(e, idx, out);
        if (e.record->getType() == OBJECT_PLAYER) starts.push_back(&e);
        if (e.record->getType() == OBJECT_BOSS) bosses.push_back(&e);
        if (entriesInRange(e, out)) placeable.push_back(e);
    }
    if (starts.size() != 1) out.push_back(std::to_string(starts.size()) + " player starts where exactly one is needed");
    for (size_t i = 1; i < starts.size(); ++i) out.push_back(starts[i]->label + ": a second player start");
    if (starts.size() == 1) {
        const ObjectGame* start = starts[0]->record;
        bool built = false;
        for (int chunk : ParserTmx::firstChunks(idx)) {
            // One chunk shared by the start's span and the chunks built first is enough.
            built = built || (ObjectGameGroup::firstChunk(start) <= chunk && chunk <= ObjectGameGroup::lastChunk(start));
        }
        if (!built) out.push_back(starts[0]->label + ": the start lies outside the chunks built first around idx " + std::to_string(idx));
    }
    if (bosses.size() != 1) out.push_back(std::to_string(bosses.size()) + " bosses where exactly one is needed");
    const float width = map.getMapSize().width * map.getTileSize().width;
    const float height = map.getMapSize().height * map.getTileSize().height;
    // The boss is chosen by the map number, which the file name carries ("Level_4.tmx").
    static const std::regex number(".*Level_([0-9]+)\\.tmx$");
    std::smatch match;
    const std::string& file = map.getFileName();
    // A file name that does not fit the pattern gives map number 0.
    const int mapNumber = std::regex_match(file, match, number) ? std::stoi(match[1].str()) : 0;
    checkGeometry(placeable, width, height, mapNumber, out);
    // The copies in `placeable` point at these same records, so the release has to come after
    // checkGeometry.
    ParserTmx::releaseAll(records);
    return out;
}

std::vector<std::string> validateLevelFile(const std::string& path)
{
    engine::TMXMapInfo* map = engine::TMXMapInfo::create(path);
    // An empty list means a pass, so an unreadable file must return a fault of its own.
    if (!map) return {"the file cannot be read as a map"};
    // The reference is held for the whole check because the entries point into the map's objects;
    // the returned faults are separate strings and outlive it.
    map->retain();
    std::vector<std::string> out = validateLevel(*map);
    map->release();
    return out;
}

} // namespace levels
