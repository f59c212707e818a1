#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/director/Director.h"
#include "engine/platform/GLViewEGL.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"

namespace rendertest {

constexpr int WIDTH = 1200;
constexpr int HEIGHT = 720;

/// One headless EGL view for the whole test program, at the design size so one design unit is one pixel.
/// Each test runs a fresh scene on the Director and steps frames with mainLoop.
class GLSceneTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    /// One frame of 1/60 s, then reads the framebuffer back.
    void frame();
    /// Pixel at design coordinates (y up) of the last frame.
    engine::Color4B pixel(int x, int y) const;
    engine::Renderer* renderer() const { return engine::Director::getInstance()->getRenderer(); }

    static engine::GLViewEGL* view_;
    engine::Scene* scene_ = nullptr;
    std::vector<uint8_t> pixels_;
};

/// Autoreleased texture of w x h pixels; `paint(x, y)` gives the straight-alpha colour of pixel (x, y)
/// counted from the top-left.
engine::Texture2D* makeTexture(int w, int h, const std::function<engine::Color4B(int, int)>& paint);
engine::Texture2D* solidTexture(int w, int h, engine::Color4B color);
/// PNG (or JPEG) file bytes of such a picture, from stb_image_write.
std::vector<uint8_t> encodePng(int w, int h, const std::function<engine::Color4B(int, int)>& paint);
std::vector<uint8_t> encodeJpeg(int w, int h, engine::Color4B color);

/// Colours equal within `tolerance` per channel (blending and filtering round).
::testing::AssertionResult near(const engine::Color4B& actual, const engine::Color4B& expected, int tolerance = 3);

constexpr engine::Color4B kBlack{0, 0, 0, 255};
constexpr engine::Color4B kRed{255, 0, 0, 255};
constexpr engine::Color4B kGreen{0, 255, 0, 255};
constexpr engine::Color4B kBlue{0, 0, 255, 255};
constexpr engine::Color4B kWhite{255, 255, 255, 255};

} // namespace rendertest
