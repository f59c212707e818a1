/*
 * Gives widget tests one headless GL view for the whole program and a newly started scene per
 * test. Suite set-up makes the view once; test set-up resets the director, attaches the view,
 * swaps the search paths and runs the scene; tear-down resets the director again and puts the
 * paths back.
 */
#include "WidgetTestEnv.h"

#include "TestEnv.h"
#include "engine/director/Director.h"
#include "engine/data/FileUtils.h"
#include "engine/platform/GLViewEGL.h"
#include "engine/scene/Scene.h"
#include "res/Res.h"

engine::GLViewEGL* WidgetTest::view_ = nullptr;

std::string WidgetTest::assetsDir() { return testenv::binaryDir() + "assets/"; }

void WidgetTest::SetUpTestSuite()
{
    // gtest calls this for each suite on the fixture; after a failed create the next suite tries
    // again.
    if (view_) return;
    view_ = engine::GLViewEGL::create("widgets", 1200, 720);
    if (view_) view_->retain(); // kept for the program: a GL context cannot be made twice per process
}

void WidgetTest::SetUp()
{
    ASSERT_NE(view_, nullptr) << "no headless GL context";
    engine::Director* director = engine::Director::getInstance();
    director->resetForTests();
    view_->setDesignResolutionSize(1200, 720, engine::ResolutionPolicy::EXACT_FIT);
    director->setOpenGLView(view_);
    // Read before the next line replaces them, since TearDown hands this copy back.
    savedPaths_ = engine::FileUtils::getInstance()->getSearchPaths();
    engine::FileUtils::getInstance()->setSearchPaths({assetsDir()});
    Res::initRes(0);
    scene_ = engine::Scene::create();
    director->runWithScene(scene_);
}

void WidgetTest::TearDown()
{
    engine::Director::getInstance()->resetForTests();
    engine::FileUtils::getInstance()->setSearchPaths(savedPaths_);
}

void WidgetTest::step(int frames)
{
    for (int i = 0; i < frames; ++i) engine::Director::getInstance()->mainLoop(1.f / 60.f);
}
