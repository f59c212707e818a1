#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/event/EventKeyboard.h"
#include "frame/BaseLayer.h"
#include "frame/BaseScreen.h"

class AppManager;

namespace engine {
class GLView;
class Menu;
} // namespace engine

/// A screen that writes every lifecycle call it gets into a shared log as "<name>.<call>" and counts its
/// own destruction, so tests see the exact order of the stack's calls and that each screen dies once.
class LogScreen : public BaseScreen {
public:
    static LogScreen* create(const std::string& name, std::vector<std::string>* log, int* destroyed = nullptr);
    ~LogScreen() override;

    void onUpdate(float dt) override;
    void onCreate() override;
    BaseLayer* createLayer() override;
    void onCreateLayer(BaseLayer* layer) override;
    void onLayerCreated() override;
    void onDesTroyLayer() override;
    void onDestroy() override;

    /// A menu the screen puts in each layer it builds, to read the layer's control state.
    engine::Menu* getMenu() const { return mMenu; }
    int getUpdates() const { return mUpdates; }
    float getLastDt() const { return mLastDt; }
    void setTimeShowProgress(int64_t millis) { mTimeShowProgress = millis; }
    int64_t getTimeShowProgress() const { return mTimeShowProgress; }

private:
    LogScreen(const std::string& name, std::vector<std::string>* log, int* destroyed);
    void note(const char* call) { mLog->push_back(mName + "." + call); }

    std::string mName;
    std::vector<std::string>* mLog;
    int* mDestroyed;
    engine::Menu* mMenu = nullptr;
    int mUpdates = 0;
    float mLastDt = 0.f;
};

/// A fresh AppManager running as the director's scene on an input-only view of 1200 x 720 (design space =
/// frame space, y flipped), the generated assets as the only search path and a store of the test's own.
class FrameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Frames of 1/60 s (the autorelease pool drains at the end of each).
    void step(int frames = 1);
    /// Press and release of one key through the view.
    void pressKey(engine::EventKeyboard::KeyCode code);
    void pressKey(int code) { pressKey(static_cast<engine::EventKeyboard::KeyCode>(code)); }
    /// One tap (begin and end) at a design-space point.
    void tap(float x, float y);
    /// Children of the scene that carry the dim overlay's tag.
    int overlayCount() const;
    size_t listenerCount(const char* listenerId) const;

    static std::string assetsDir();

    /// Call log of the LogScreens; a member so that the screens' exits during TearDown still have it.
    std::vector<std::string> log_;
    AppManager* app_ = nullptr;
    engine::GLView* view_ = nullptr;
    std::string writable_;
    std::vector<std::string> savedPaths_;
    std::string savedWritable_;
};
