#pragma once

#include <functional>

#include "engine/base/Ref.h"

namespace engine {
class Image;
class Texture2D;
} // namespace engine

/// One queued request of the background picture loader: the image id, the callback that gets the
/// texture on the main thread (may be empty), and the decoded image once the worker has it (owned).
class Object4Load : public engine::Ref {
public:
    using Callback = std::function<void(engine::Texture2D*)>;

    static Object4Load* create(int id, Callback callback);
    ~Object4Load() override;

    int id = -1;
    Callback callback;
    engine::Image* image = nullptr;

private:
    Object4Load() = default;
};
