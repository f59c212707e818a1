#pragma once

#include <string>

#include "engine/base/Vector.h"
#include "engine/scene/Node.h"

namespace engine {
class Scene;
}

/// A short message that fades in at (600, 150) over everything (z-order 10000), stays, and fades out.
/// Toasts asked for while one is showing wait in a first-in first-out queue. A waiting toast is owned by
/// the queue, a shown one by the scene until its end.
class Toast : public engine::Node {
public:
    static bool mIsShowing;
    static engine::Vector<Toast*> mListWait4Show;

    /// Creates a toast and shows it now, or queues it behind the one showing.
    static void show(engine::Scene* scene, const std::string& text, float seconds);
    /// A new autoreleased toast, not yet shown.
    static Toast* create(engine::Scene* scene, const std::string& text, float seconds);

    void show();
    /// Removes this toast from its scene and shows the next waiting one.
    void endShow();

    const std::string& getText() const { return mText; }

private:
    Toast() = default;

    engine::Scene* mScene = nullptr;
    std::string mText;
    float mTime = 0.f;
};
