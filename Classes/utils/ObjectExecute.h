#pragma once

#include "engine/base/Ref.h"

/// Holds the parameter a background task was started with; the pointer is not owned.
class ObjectExecute : public engine::Ref {
public:
    /// Autoreleased (main thread, where the autorelease pool lives).
    static ObjectExecute* create(void* data);
    explicit ObjectExecute(void* data) : mData(data) {}

    void* mData;
};
