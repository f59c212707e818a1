#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/event/EventCustom.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/Touch.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

using Log = std::vector<std::string>;
using Key = EventKeyboard::KeyCode;

class KeyEventTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        director = Director::getInstance();
        director->resetForTests();
        view = GLView::create("keys");
        view->setFrameSize(1200, 720);
        view->setDesignResolutionSize(1200, 720, ResolutionPolicy::EXACT_FIT);
        director->setOpenGLView(view);
        scene = Scene::create();
        director->runWithScene(scene);
        dispatcher = director->getEventDispatcher();
    }
    void TearDown() override { director->resetForTests(); }

    Director* director = nullptr;
    GLView* view = nullptr;
    Scene* scene = nullptr;
    EventDispatcher* dispatcher = nullptr;
    Log log;
};

/// A layer that logs its virtual handlers.
class LoggingLayer : public Layer {
public:
    static LoggingLayer* create(Log* log)
    {
        auto* layer = new LoggingLayer();
        layer->_log = log;
        layer->init();
        layer->autorelease();
        return layer;
    }
    void onKeyPressed(Key code, Event*) override
    {
        _log->push_back("pressed " + std::to_string(static_cast<int>(code)));
    }
    void onKeyReleased(Key code, Event*) override
    {
        _log->push_back("released " + std::to_string(static_cast<int>(code)));
    }
    bool onTouchBegan(Touch* touch, Event*) override
    {
        _log->push_back("touch began at " + std::to_string(static_cast<int>(touch->getLocation().y)));
        return true;
    }
    void onTouchEnded(Touch*, Event*) override { _log->push_back("touch ended"); }

private:
    Log* _log = nullptr;
};

TEST_F(KeyEventTest, EveryActiveKeyboardListenerHearsEveryKey)
{
    std::vector<Node*> nodes;
    for (const char* name : {"a", "b", "c"}) {
        Node* node = Node::create();
        scene->addChild(node);
        auto* listener = EventListenerKeyboard::create();
        const std::string label = name;
        listener->onKeyReleased = [this, label](Key code, Event*) {
            log.push_back(label + std::to_string(static_cast<int>(code)));
        };
        dispatcher->addEventListenerWithSceneGraphPriority(listener, node);
        nodes.push_back(node);
    }
    nodes[1]->pause(); // inactive: hears nothing

    view->handleKey(Key::KEY_BACK, true); // nobody listens to presses
    view->handleKey(Key::KEY_BACK, false);
    view->handleKey(Key::KEY_BACKSPACE, false);
    // Reverse draw order, like touches: c was added last.
    EXPECT_EQ(log, (Log{"c6", "a6", "c7", "a7"}));
    EXPECT_EQ(static_cast<int>(Key::KEY_ESCAPE), 6);
}

TEST_F(KeyEventTest, LayerKeypadAndTouchSwitchesDriveItsVirtualHandlers)
{
    LoggingLayer* layer = LoggingLayer::create(&log);
    scene->addChild(layer);
    view->handleKey(Key::KEY_BACK, false);
    EXPECT_TRUE(log.empty()) << "keypad off by default";

    layer->setKeypadEnabled(true);
    layer->setKeypadEnabled(true); // no second listener
    layer->setTouchEnabled(true);
    view->handleKey(Key::KEY_BACK, true);
    view->handleKey(Key::KEY_BACKSPACE, false);
    const intptr_t id = 1;
    const float x = 10.f;
    const float y = 20.f; // frame y down: design y = 700
    view->handleTouchesBegin(1, &id, &x, &y);
    view->handleTouchesEnd(1, &id, &x, &y);
    EXPECT_EQ(log, (Log{"pressed 6", "released 7", "touch began at 700", "touch ended"}));

    log.clear();
    layer->setKeypadEnabled(false);
    layer->setTouchEnabled(false);
    view->handleKey(Key::KEY_BACK, false);
    view->handleTouchesBegin(1, &id, &x, &y);
    view->handleTouchesEnd(1, &id, &x, &y);
    EXPECT_TRUE(log.empty());

    // Clean-up removes the listeners and turns both switches off, so switching on works again.
    layer->setKeypadEnabled(true);
    layer->retain();
    layer->removeFromParent();
    EXPECT_FALSE(layer->isKeypadEnabled());
    scene->addChild(layer);
    layer->release();
    layer->setKeypadEnabled(true);
    view->handleKey(Key::KEY_BACK, false);
    EXPECT_EQ(log, (Log{"released 6"}));
}

TEST_F(KeyEventTest, KeyListenerThatRemovesItsLayerDuringDispatchIsSafe)
{
    LoggingLayer* doomed = LoggingLayer::create(&log);
    scene->addChild(doomed);
    doomed->setKeypadEnabled(true);
    auto* killer = EventListenerKeyboard::create();
    killer->onKeyReleased = [&](Key, Event*) {
        log.push_back("killer");
        doomed->removeFromParent();
    };
    dispatcher->addEventListenerWithFixedPriority(killer, -1);
    view->handleKey(Key::KEY_BACK, false);
    view->handleKey(Key::KEY_BACK, false);
    EXPECT_EQ(log, (Log{"killer", "killer"})) << "the removed layer's listener is skipped at once";
}

TEST_F(KeyEventTest, CustomEventsReachTheirNameOnlyAndStopPropagationEndsDelivery)
{
    Log heard;
    int payload = 41;
    dispatcher->addCustomEventListener("coin", [&](EventCustom* event) {
        heard.push_back("first");
        ++*static_cast<int*>(event->getUserData());
    });
    auto* stopper = EventListenerCustom::create("coin", [&](EventCustom* event) {
        heard.push_back("stopper");
        event->stopPropagation();
    });
    dispatcher->addEventListenerWithFixedPriority(stopper, -5);
    dispatcher->addCustomEventListener("other", [&](EventCustom*) { heard.push_back("other"); });

    dispatcher->dispatchCustomEvent("coin", &payload);
    EXPECT_EQ(heard, (Log{"stopper"}));
    dispatcher->removeEventListener(stopper);
    dispatcher->dispatchCustomEvent("coin", &payload);
    EXPECT_EQ(heard, (Log{"stopper", "first"}));
    EXPECT_EQ(payload, 42);

    dispatcher->removeCustomEventListeners("coin");
    dispatcher->dispatchCustomEvent("coin", &payload);
    dispatcher->dispatchCustomEvent("other");
    EXPECT_EQ(heard, (Log{"stopper", "first", "other"}));

    dispatcher->setEnabled(false);
    dispatcher->dispatchCustomEvent("other");
    EXPECT_EQ(heard.size(), 3u);
}

} // namespace
