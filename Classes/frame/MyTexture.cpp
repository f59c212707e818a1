/*
 * Builds a filled, autoreleased record, or returns null when the allocation fails.
 */
#include "frame/MyTexture.h"

#include <new>

MyTexture* MyTexture::create(int id, const std::string& path)
{
    MyTexture* texture = new (std::nothrow) MyTexture();
    if (!texture) return nullptr;
    texture->mId = id;
    texture->mPath = path;
    texture->autorelease();
    return texture;
}
