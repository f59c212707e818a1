#pragma once

#include "frame/BaseScreen.h"

/// The first screen: one full-screen picture for 1.0 s, then AppManager::finishSplash replaces it by the menu.
/// Created by AppManager::startApp and owned by the screen stack. Ignores every key.
class SplashScreen : public BaseScreen {
public:
    /// Autoreleased; null only when allocation fails.
    static SplashScreen* create();

    /// The splash picture, and the layer's 1.0 s delay before finisSplash.
    void onCreateLayer(BaseLayer* layer) override;
    /// The splash cannot be left with a key.
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) override;
    void finisSplash();

private:
    SplashScreen() = default;
};
