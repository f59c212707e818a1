#pragma once

#include <string>
#include <vector>

#include "ParserData/ObjectGame.h"

namespace engine {
class TMXMapInfo;
class TMXObjectGroup;
class TMXTiledMap;
struct TMXObject;
} // namespace engine

/// Reads the level files "conf/Level_%d.tmx" (map numbers 1 to 6): the scenery node, the objects of the
/// group "GameObject" as ObjectGame records, and the start chunk (map property "idx"). Stateless.
///
/// A level that cannot be played (no file, no "GameObject" group, not exactly one player start lying in
/// the chunks the play screen builds first) gives an empty object list and a logged reason, so the
/// caller never builds a run without a player.
class ParserTmx {
public:
    static constexpr const char* GROUP_NAME = "GameObject";

    /// The map node (autoreleased), or null when the file cannot be read.
    static engine::TMXTiledMap* getBGLevel(int level);
    /// The records of "GameObject" in file order, one reference held on each; empty when the level
    /// cannot be played.
    static std::vector<ObjectGame*> getDataLevel(int level);
    /// The map property "idx"; 0 when absent or when the file cannot be read.
    static int getIdxMap(int level);

    /// "conf/Level_<level>.tmx".
    static std::string levelFile(int level);
    /// As getDataLevel, from any map file.
    static std::vector<ObjectGame*> getDataFile(const std::string& file);
    /// The records of a group without the playability checks, one reference held on each; `source` names
    /// the level in log lines.
    static std::vector<ObjectGame*> readObjects(const engine::TMXObjectGroup& group, const std::string& source);
    /// One record from an object's entries, autoreleased.
    static ObjectGame* readObject(const engine::TMXObject& object, const std::string& source);
    /// The start chunk of a read map.
    static int readIdx(const engine::TMXMapInfo& map);
    /// The chunks the play screen builds before the first update, in its order: idx, idx + 1, idx + 2,
    /// then idx - 1 and idx - 2 unless idx is 0.
    static std::vector<int> firstChunks(int idx);
    /// True when the records hold exactly one player start and it overlaps one of firstChunks(idx);
    /// otherwise logs why under `source`.
    static bool hasPlayableStart(const std::vector<ObjectGame*>& records, int idx, const std::string& source);
    /// Releases every record and empties the list.
    static void releaseAll(std::vector<ObjectGame*>& records);

    /// Decimal integer conversion of level text: leading blanks, a sign and digits; anything after the
    /// digits is ignored ("12.7" is 12), no digits give 0, values beyond int saturate.
    static int toInt(const std::string& text);
    /// "objectid N "name"" for log lines.
    static std::string describe(const engine::TMXObject& object);
};
