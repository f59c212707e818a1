#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
class GLViewEGL;
class Scene;
} // namespace engine

/// One headless GL view for the whole program (textures need a context), a running scene per test, and
/// the generated assets as the only asset root.
class WidgetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;
    /// Steps `frames` frames of 1/60 s.
    void step(int frames = 1);
    static std::string assetsDir();

    engine::Scene* scene_ = nullptr;
    std::vector<std::string> savedPaths_;

private:
    static engine::GLViewEGL* view_;
};
