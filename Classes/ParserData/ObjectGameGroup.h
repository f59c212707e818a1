#pragma once

#include <vector>

#include "ParserData/ObjectGame.h"
#include "engine/base/Ref.h"

/// The level's objects for one run, handed out by chunks of 1200 map pixels as the player advances.
///
/// Ownership: each record in the list carries one reference, which belongs to the group while the record
/// is listed and passes to the caller of getObjectByIdx (who releases it once the object is built);
/// removeAll releases what is left. Made on first use, kept until the process ends. Main thread only.
class ObjectGameGroup : public engine::Ref {
public:
    static constexpr float CHUNK_WIDTH = 1200.f;

    static ObjectGameGroup* getInstance();

    /// Takes the records in their order, with the one reference each carries; the records it held before
    /// (a run that ended without removeAll) are released.
    void setVectorObject(const std::vector<ObjectGame*>& records);
    /// Removes and returns, in list order, every record whose span [x, x + width] overlaps the chunk;
    /// a record spanning several chunks goes with the first of them asked for.
    std::vector<ObjectGame*> getObjectByIdx(int chunk);
    /// The listed records, without a reference of their own.
    std::vector<ObjectGame*> getAllObject() const { return _objects; }
    /// Releases every record still listed and empties the list.
    void removeAll();

    /// The chunks a record at x of the given width overlaps: x / 1200 and (x + width) / 1200, truncated.
    static int firstChunk(const ObjectGame* record);
    static int lastChunk(const ObjectGame* record);

private:
    ObjectGameGroup() = default;

    static ObjectGameGroup* _instance;
    std::vector<ObjectGame*> _objects;
};
