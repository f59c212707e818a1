#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/director/Director.h"
#include "engine/platform/GLViewEGL.h"
#include "engine/scene/Scene.h"

namespace textinput {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

/// One headless GL view (labels need a context for their glyphs) at the 1200 x 720 design size; each
/// test runs a fresh scene and steps frames of 1/60 s by hand.
class TextInputTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;
    void frames(int count);

    static engine::GLViewEGL* view_;
    engine::Scene* scene_ = nullptr;
};

} // namespace textinput
