#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Vec2.h"
#include "engine/platform/GLViewEGL.h"
#include "engine/scene/Scene.h"

namespace r2test {

constexpr int WIDTH = 1200;
constexpr int HEIGHT = 720;
constexpr const char* FONT = "fonts/UTM Helve.ttf";

/// One headless EGL view for the whole program at the design size (one design unit = one pixel), so
/// every GL object lives in one context. Each test runs a fresh scene on the Director with an asset
/// root holding a real font under a game-style name with a space and two 40 x 30 pictures
/// ("normal.png" red, "pressed.png" green).
class HeadlessSceneTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    /// One frame of 1/60 s, then reads the framebuffer back.
    void frame();
    /// Pixel of the last frame at design coordinates (y up).
    engine::Color4B pixel(int x, int y) const;
    /// Began (true) or ended (false) for touch id 1 at design coordinates, through the view.
    void touch(bool begin, engine::Vec2 at);

    static engine::GLViewEGL* s_view;
    static std::string s_root;
    engine::Scene* _scene = nullptr;
    std::vector<uint8_t> _pixels;

private:
    std::vector<std::string> _savedSearchPaths;
};

} // namespace r2test
