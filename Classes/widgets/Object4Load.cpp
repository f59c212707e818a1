/*
 * Builds autoreleased loader requests and, on destruction, drops the reference held on a decoded
 * image, if any.
 */
#include "widgets/Object4Load.h"

#include "engine/render/Image.h"

Object4Load* Object4Load::create(int imageId, Callback done)
{
    auto* request = new Object4Load();
    request->id = imageId;
    request->callback = std::move(done);
    request->autorelease();
    return request;
}

Object4Load::~Object4Load()
{
    if (image) image->release();
}
