/*
 * Makes autoreleased parameter holders; AsyncTask calls the constructor directly instead.
 */
#include "utils/ObjectExecute.h"

ObjectExecute* ObjectExecute::create(void* data)
{
    auto* holder = new ObjectExecute(data);
    holder->autorelease();
    return holder;
}
