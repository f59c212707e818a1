#pragma once

#include "engine/base/Ref.h"

/// Holds the result of a background task until the main thread takes it; the pointer is not owned.
class ObjectRe : public engine::Ref {
public:
    /// Autoreleased (main thread, where the autorelease pool lives).
    static ObjectRe* create(void* data);
    explicit ObjectRe(void* data) : mData(data) {}

    void* mData;
};
