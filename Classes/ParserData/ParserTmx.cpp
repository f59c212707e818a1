/*
 * Loads a level in steps: the number becomes a file name, the map is read, its object group
 * becomes records, and the start check decides whether the caller gets them or an empty list. Each
 * record is retained as it is read, and a refused level gives those references back through
 * releaseAll. The start check borrows its chunk arithmetic from ObjectGameGroup, so both agree on
 * where a record lies.
 */
#include "ParserData/ParserTmx.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "ParserData/ObjectGameGroup.h"
#include "engine/base/Log.h"
#include "engine/data/TMXMapInfo.h"
#include "engine/scene/TMXTiledMap.h"
#include "utils/GameConstants.h"

namespace {
constexpr const char* kTag = "ParserTmx";
} // namespace

std::string ParserTmx::levelFile(int level)
{
    char name[64];
    std::snprintf(name, sizeof name, "conf/Level_%d.tmx", level);
    return name;
}

engine::TMXTiledMap* ParserTmx::getBGLevel(int level)
{
    engine::TMXTiledMap* map = engine::TMXTiledMap::create(levelFile(level));
    if (!map) ENGINE_LOGE(kTag, "level %d: no scenery, '%s' cannot be read", level, levelFile(level).c_str());
    return map;
}

int ParserTmx::getIdxMap(int level)
{
    engine::TMXMapInfo* map = engine::TMXMapInfo::create(levelFile(level));
    return map ? readIdx(*map) : 0;
}

std::vector<ObjectGame*> ParserTmx::getDataLevel(int level) { return getDataFile(levelFile(level)); }

std::vector<ObjectGame*> ParserTmx::getDataFile(const std::string& file)
{
    engine::TMXMapInfo* map = engine::TMXMapInfo::create(file);
    if (!map) {
        ENGINE_LOGE(kTag, "%s: level refused, the file cannot be read", file.c_str());
        return {};
    }
    const engine::TMXObjectGroup* group = map->getObjectGroup(GROUP_NAME);
    if (!group) {
        ENGINE_LOGE(kTag, "%s: level refused, no object group \"%s\"", file.c_str(), GROUP_NAME);
        return {};
    }
    std::vector<ObjectGame*> records = readObjects(*group, file);
    // releaseAll also empties the list, so the return below then delivers the empty result that
    // means refused.
    if (!hasPlayableStart(records, readIdx(*map), file)) releaseAll(records);
    return records;
}

int ParserTmx::readIdx(const engine::TMXMapInfo& map) { return toInt(map.getProperty("idx")); }

std::vector<ObjectGame*> ParserTmx::readObjects(const engine::TMXObjectGroup& group, const std::string& source)
{
    std::vector<ObjectGame*> records;
    records.reserve(group.getObjects().size());
    for (const engine::TMXObject& object : group.getObjects()) {
        ObjectGame* record = readObject(object, source);
        // The record comes autoreleased; without this retain the pool would free it while the list
        // still points to it.
        record->retain();
        records.push_back(record);
    }
    return records;
}

std::vector<int> ParserTmx::firstChunks(int idx)
{
    // idx 3 gives 3, 4, 5, 2, 1; idx 0 gives just 0, 1, 2.
    std::vector<int> chunks{idx, idx + 1, idx + 2};
    if (idx != 0) {
        chunks.push_back(idx - 1);
        chunks.push_back(idx - 2);
    }
    return chunks;
}

bool ParserTmx::hasPlayableStart(const std::vector<ObjectGame*>& records, int idx, const std::string& source)
{
    int starts = 0;
    const ObjectGame* start = nullptr;
    for (const ObjectGame* record : records) {
        if (record->getType() == OBJECT_PLAYER) {
            ++starts;
            start = record;
        }
    }
    if (starts != 1) {
        ENGINE_LOGE(kTag, "%s: level refused, %d player starts (type 3) where exactly one is needed",
                    source.c_str(), starts);
        return false;
    }
    // Exactly one record matched, so start is not null from here on.
    const int first = ObjectGameGroup::firstChunk(start);
    const int last = ObjectGameGroup::lastChunk(start);
    for (int chunk : firstChunks(idx)) {
        // With idx 0, a start at x 2500 and width 50 lies in chunk 2 and passes; at x 3700 it lies
        // in chunk 3 and the level is refused.
        if (first <= chunk && chunk <= last) return true;
    }
    ENGINE_LOGE(kTag, "%s: level refused, the player start at x %d lies in chunk %d, outside the chunks built "
                      "first around idx %d",
                source.c_str(), static_cast<int>(start->getInitPosition().x), first, idx);
    return false;
}

void ParserTmx::releaseAll(std::vector<ObjectGame*>& records)
{
    std::vector<ObjectGame*> held;
    // The caller's list is emptied before the first release, so it never shows a freed record.
    held.swap(records);
    for (ObjectGame* record : held) record->release();
}

int ParserTmx::toInt(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
    bool negative = false;
    // One sign at most is consumed: "--5" stops at the second minus and gives 0.
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Capping at each digit keeps a long run of digits from overflowing long long. The cap is
        // one above INT_MAX so that "-2147483648" comes out exactly; the clamp at the end brings a
        // positive value back to INT_MAX.
        value = std::min<long long>(value * 10 + (text[i] - '0'), static_cast<long long>(INT_MAX) + 1);
    }
    if (negative) value = -value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

std::string ParserTmx::describe(const engine::TMXObject& object)
{
    std::string text = "object id " + (object.get("id").empty() ? std::string("?") : object.get("id"));
    if (!object.get("name").empty()) text += " \"" + object.get("name") + "\"";
    return text;
}
