/*
 * Shares one GL view among all tests, while each test resets the director and runs its own scene,
 * advancing time only through frames().
 */
#include "TextInputFixture.h"

#include "engine/ui/IMEDispatcher.h"

namespace textinput {

engine::GLViewEGL* TextInputTest::view_ = nullptr;

void TextInputTest::SetUpTestSuite()
{
    // Runs once for each suite built on this fixture, so later suites reuse the view.
    if (view_) return;
    view_ = engine::GLViewEGL::create("text-input", 1200, 720);
    if (!view_) return;
    view_->retain();
    view_->setDesignResolutionSize(1200.f, 720.f, engine::ResolutionPolicy::EXACT_FIT);
}

void TextInputTest::SetUp()
{
    ASSERT_NE(view_, nullptr) << "no headless EGL context";
    engine::Director* director = engine::Director::getInstance();
    director->resetForTests();
    director->setOpenGLView(view_);
    view_->makeCurrent();
    view_->setSyntheticKeyboard(288.f, 0.25f);
    scene_ = engine::Scene::create();
    director->runWithScene(scene_);
}

void TextInputTest::TearDown()
{
    engine::Director::getInstance()->resetForTests();
    // The keyboard state belongs to the shared view and would otherwise carry over.
    view_->setIMEKeyboardState(false);
}

void TextInputTest::frames(int count)
{
    for (int i = 0; i < count; ++i) engine::Director::getInstance()->mainLoop(1.f / 60.f);
}

} // namespace textinput
