/*
 * Makes level records that the autorelease pool frees unless somebody retains them.
 */
#include "ParserData/ObjectGame.h"

ObjectGame* ObjectGame::create()
{
    auto* record = new ObjectGame();
    record->autorelease();
    return record;
}
