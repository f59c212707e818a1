#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FileSandbox.h"
#include "ScriptedRun.h"

namespace engine {
class GLView;
class GLViewEGL;
} // namespace engine

/// The game launched as the launcher does it, with the JVM, on an input-only view of 1200 x 720 while a
/// headless GL context stays current for the pictures (so frames are not drawn), with a fresh store and a fresh
/// ads bridge; maps up to `unlockTo` unlocked as if won. runMap plays one scripted run to its end.
class MapRunTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Launches the game and unlocks the maps 1..unlockTo.
    void launch(int unlockTo);
    /// The process ends and a new one starts on a new device: fresh store, fresh game, launched again.
    void relaunch(int unlockTo);
    /// The script file `name` beside this test.
    static harness::InputScript script(const std::string& name);
    harness::RunReport runMap(const harness::RunConfig& config, const harness::InputScript& input);

private:
    testenv::FileSandbox files_;
    engine::GLViewEGL* gl_ = nullptr;
    engine::GLView* input_ = nullptr;
};
