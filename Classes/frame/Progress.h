#pragma once

#include <cstdint>

#include "engine/base/Vector.h"
#include "frame/BaseDialog.h"

namespace engine {
class Sprite;
class SpriteFrame;
} // namespace engine

/// The busy indicator: a dimmed full-screen dialog with a spinning picture, at most one at a time. It hides
/// itself 30 s after the last show(); hide() or the back key end it sooner. `mInstance` points at the shown
/// indicator and is cleared only by that indicator (a late exit or destructor of an older one leaves a newer
/// one alone).
class Progress : public BaseDialog {
public:
    static Progress* mInstance;
    static bool isShowing;
    /// Milliseconds after the last show() at which the indicator hides itself.
    static constexpr int64_t kAutoHideMillis = 30000;

    /// Shows the indicator, or restarts its timer when one is shown. The argument is not used.
    static void show(bool ignored);
    static void hide();
    static Progress* create();

    bool init() override;
    void update(float dt) override;
    void onExit() override;
    ~Progress() override;

    int64_t getTimeShow() const { return mTimeShow; }
    engine::Sprite* getSpinner() const { return mSpinner; }

private:
    Progress() = default;
    void rotateStep();

    float mScaleX = 0.f;
    float mScaleY = 0.f;
    engine::Vector<engine::SpriteFrame*> mListFrame;
    engine::Sprite* mSpinner = nullptr;
    int64_t mTimeShow = 0;
};
