#pragma once

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace actiontest {

/// A running scene on the process-wide director, stepped by hand at a fixed frame time.
class ActionSceneFixture : public ::testing::Test {
protected:
    static constexpr float DT = 1.f / 60.f;

    void SetUp() override
    {
        engine::Director::getInstance()->resetForTests();
        director = engine::Director::getInstance();
        scene = engine::Scene::create();
        director->runWithScene(scene);
        // Some directors enter the first scene at the next frame; one empty frame settles that.
        if (!scene->isRunning()) director->mainLoop(DT);
        ASSERT_TRUE(scene->isRunning());
    }

    void TearDown() override
    {
        engine::Director::getInstance()->resetForTests();
        engine::AutoreleasePool::current()->clear();
    }

    void frames(int count, float dt = DT)
    {
        for (int i = 0; i < count; ++i) director->mainLoop(dt);
    }

    /// A node added to the running scene (the scene retains it).
    engine::Node* addNode()
    {
        engine::Node* node = engine::Node::create();
        scene->addChild(node);
        return node;
    }

    engine::Director* director = nullptr;
    engine::Scene* scene = nullptr;
};

} // namespace actiontest
