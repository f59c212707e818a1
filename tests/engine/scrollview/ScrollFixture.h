/*
 * Gives scroll tests a running scene and a way to feed touches in through the view, as a platform
 * would. Frame and design size are equal, so a touch needs no scaling, just a flip of y. Time
 * advances only when frame is called, by 1/60 s for each frame.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Scene.h"

namespace scrolltest {

constexpr float kFrameHeight = 720.f;
constexpr float kDt = 1.f / 60.f;

// A running scene on the director with an input-only view whose frame equals the 1200 x 720 design.
class ScrollFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::Director* director = engine::Director::getInstance();
        director->resetForTests();
        _view = engine::GLView::create("scroll-test");
        // This reference is the fixture's own, apart from the pool's, and ends in TearDown.
        _view->retain();
        _view->setFrameSize(1200.f, kFrameHeight);
        _view->setDesignResolutionSize(1200.f, 720.f, engine::ResolutionPolicy::EXACT_FIT);
        director->setOpenGLView(_view);
        _scene = engine::Scene::create();
        director->runWithScene(_scene);
        frame();
    }

    void TearDown() override
    {
        // The director is reset while the view is still alive; the fixture's reference goes next,
        // and the pool is emptied last so nothing pooled is carried into the next test.
        engine::Director::getInstance()->resetForTests();
        _view->release();
        engine::AutoreleasePool::current()->clear();
    }

    static void frame(int count = 1)
    {
        for (int i = 0; i < count; ++i) engine::Director::getInstance()->mainLoop(kDt);
    }

    // Touch phases at design points (y up); the view takes frame pixels (y down).
    void touch(char phase, engine::Vec2 p, intptr_t id = 1)
    {
        const float x = p.x;
        // Design y 250 becomes 720 - 250 = 470 from the top.
        const float y = kFrameHeight - p.y;
        switch (phase) {
        case 'b': _view->handleTouchesBegin(1, &id, &x, &y); break;
        case 'm': _view->handleTouchesMove(1, &id, &x, &y); break;
        case 'e': _view->handleTouchesEnd(1, &id, &x, &y); break;
        case 'c': _view->handleTouchesCancel(1, &id, &x, &y); break;
        // FAIL returns from the function, which works only because touch returns void.
        default: FAIL() << "unknown phase " << phase;
        }
    }

    engine::GLView* _view = nullptr;
    engine::Scene* _scene = nullptr;
};

} // namespace scrolltest
