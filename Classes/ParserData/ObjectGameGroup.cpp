/*
 * Keeps one list of level records and moves their ownership through it: setVectorObject fills the
 * list, getObjectByIdx cuts out what a chunk needs, and removeAll drops the rest. A record leaves
 * the list when it is handed out, so a later chunk cannot deliver it again.
 */
#include "ParserData/ObjectGameGroup.h"

#include <algorithm>

ObjectGameGroup* ObjectGameGroup::_instance = nullptr;

ObjectGameGroup* ObjectGameGroup::getInstance()
{
    if (!_instance) _instance = new ObjectGameGroup();
    return _instance;
}

void ObjectGameGroup::setVectorObject(const std::vector<ObjectGame*>& records)
{
    // The list takes the caller's references; the records it held before are released, or a run started
    // without the last one's removeAll would leak its level.
    std::vector<ObjectGame*> old;
    old.swap(_objects);
    for (ObjectGame* record : records) {
        if (record) _objects.push_back(record);
    }
    for (ObjectGame* record : old) {
        // A record that is also in the new list is skipped; releasing it could leave that list
        // with a dangling pointer.
        if (std::find(_objects.begin(), _objects.end(), record) == _objects.end()) record->release();
    }
}

int ObjectGameGroup::firstChunk(const ObjectGame* record)
{
    return static_cast<int>(record->getInitPosition().x / CHUNK_WIDTH);
}

int ObjectGameGroup::lastChunk(const ObjectGame* record)
{
    // x 1100 with width 200 ends at 1300: firstChunk gives 0, this gives 1. An end exactly on 1200
    // already counts as chunk 1.
    return static_cast<int>((record->getInitPosition().x + record->getSize().width) / CHUNK_WIDTH);
}

std::vector<ObjectGame*> ObjectGameGroup::getObjectByIdx(int chunk)
{
    std::vector<ObjectGame*> taken;
    std::vector<ObjectGame*> kept;
    kept.reserve(_objects.size());
    for (ObjectGame* record : _objects) {
        if (firstChunk(record) <= chunk && chunk <= lastChunk(record)) {
            taken.push_back(record);
        } else {
            kept.push_back(record);
        }
    }
    _objects.swap(kept);
    return taken;
}

void ObjectGameGroup::removeAll()
{
    std::vector<ObjectGame*> held;
    held.swap(_objects);
    for (ObjectGame* record : held) record->release();
}
