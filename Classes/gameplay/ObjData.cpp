/*
 * Allocates without throwing, so create returns null when memory runs out.
 */
#include "gameplay/ObjData.h"

#include <new>

ObjData* ObjData::create()
{
    auto* data = new (std::nothrow) ObjData();
    if (data) data->autorelease();
    return data;
}
