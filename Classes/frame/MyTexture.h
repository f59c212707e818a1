#pragma once

#include <string>

#include "engine/base/Ref.h"

/// One downloaded picture in ApplicationManager's texture list: its id and the cache file path under which
/// its texture is known to the texture cache. Autoreleased from create(); the list retains it.
class MyTexture : public engine::Ref {
public:
    static MyTexture* create(int id, const std::string& path);

    int mId = 0;
    std::string mPath;

private:
    MyTexture() = default;
};
