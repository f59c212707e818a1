/*
 * Makes autoreleased result holders; AsyncTask calls the constructor directly instead.
 */
#include "utils/ObjectRe.h"

ObjectRe* ObjectRe::create(void* data)
{
    auto* holder = new ObjectRe(data);
    holder->autorelease();
    return holder;
}
