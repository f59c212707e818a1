/*
 * Pins down the order in which nodes enter, exit, are cleaned up and die, and what happens to
 * their actions and schedules on the way. A Probe writes its steps to the fixture's log, and many
 * tests compare that log or count entries in it. Time moves only through step, in fixed frames of
 * 1/60 s. Ownership matters throughout: a new node belongs to the autorelease pool until a parent
 * or an explicit retain holds it, so several tests empty the pool before they expect a death.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/action/ActionManager.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/MoveBy.h"
#include "engine/action/Sequence.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

using Log = std::vector<std::string>;

/// A node that records every life-cycle step under its name, and its death.
class Probe : public Node {
public:
    static Probe* create(const std::string& name, Log* log)
    {
        auto* probe = new Probe(log);
        probe->setName(name);
        // The callback holds a bare pointer to the probe that stores it, so there is no reference
        // cycle to keep the probe alive.
        probe->setOnEnterCallback([probe] { probe->_log->push_back("enter-cb " + probe->getName()); });
        probe->setOnExitCallback([probe] {
            probe->_log->push_back("exit-cb " + probe->getName() + (probe->isRunning() ? " running" : " stopped"));
        });
        probe->autorelease();
        return probe;
    }
    // The log is written even here, so it must outlive the last reference to the probe.
    ~Probe() override { _log->push_back("dead " + getName()); }
    void onEnter() override
    {
        // Node::onEnter enters the children first, so a parent's entry comes after theirs. onExit
        // works the same way, while cleanup logs before the base call and puts the parent first.
        Node::onEnter();
        _log->push_back("entered " + getName());
    }
    void onExit() override
    {
        Node::onExit();
        _log->push_back("exited " + getName());
    }
    void cleanup() override
    {
        _log->push_back("cleanup " + getName());
        Node::cleanup();
    }

private:
    explicit Probe(Log* log) : _log(log) {}
    Log* _log;
};

class NodeLifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { Director::getInstance()->resetForTests(); }
    void TearDown() override { Director::getInstance()->resetForTests(); }

    // The scene is already running on return, without a frame, so a child added next enters at
    // once.
    Scene* runScene()
    {
        Scene* scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        return scene;
    }
    void step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) Director::getInstance()->mainLoop(1.f / 60.f);
    }
    Log log;
};

TEST_F(NodeLifecycleTest, EnterRunsCallbackThenChildrenAndIsDeferredUntilParentRuns)
{
    Probe* parent = Probe::create("p", &log);
    parent->addChild(Probe::create("a", &log));
    parent->addChild(Probe::create("b", &log), -1);
    EXPECT_TRUE(log.empty()) << "nothing enters before the parent runs";

    Scene* scene = runScene();
    scene->addChild(parent);
    // Children enter in tree order (local z, then arrival): b (z -1) before a.
    EXPECT_EQ(log, (Log{"enter-cb p", "enter-cb b", "entered b", "enter-cb a", "entered a", "entered p"}));
    EXPECT_TRUE(parent->isRunning());
    EXPECT_TRUE(parent->getChildByName("a")->isRunning());

    log.clear();
    parent->addChild(Probe::create("late", &log));
    EXPECT_EQ(log, (Log{"enter-cb late", "entered late"})) << "a child added to a running parent enters at once";
}

TEST_F(NodeLifecycleTest, ExitRunsCallbackWhileRunningThenStopsThenExitsChildrenThenCleansUp)
{
    Scene* scene = runScene();
    Probe* parent = Probe::create("p", &log);
    parent->addChild(Probe::create("c", &log));
    scene->addChild(parent);
    AutoreleasePool::current()->clear(); // only the tree holds them now
    log.clear();

    // Exit runs through the whole subtree before cleanup starts, and both are over before either
    // probe is freed. p is logged dead before c because its destructor body runs before Node's
    // part lets go of the children.
    parent->removeFromParent();
    EXPECT_EQ(log, (Log{"exit-cb p running", "exit-cb c running", "exited c", "exited p", "cleanup p", "cleanup c",
                        "dead p", "dead c"}));
}

TEST_F(NodeLifecycleTest, CallbackSlotIsReplacedOrClearedBySetting)
{
    Scene* scene = runScene();
    Node* node = Node::create();
    int first = 0;
    int second = 0;
    node->setOnEnterCallback([&] { ++first; });
    node->setOnEnterCallback([&] { ++second; });
    scene->addChild(node);
    // The pool still holds node, since no frame or clear has come between, so it survives without
    // a parent and can be added again.
    node->removeFromParentAndCleanup(false);
    node->setOnEnterCallback(nullptr);
    scene->addChild(node);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(NodeLifecycleTest, RemoveWithoutCleanupKeepsActionsAndSchedulesPausedForReparenting)
{
    Scene* scene = runScene();
    Node* a = Node::create();
    Node* b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    Node* moving = Node::create();
    a->addChild(moving);
    int ticks = 0;
    // An interval of 0 ticks once a frame, and the move below covers 60 points in a second, so six
    // frames give 6 ticks and 6 points.
    moving->schedule([&](float) { ++ticks; }, 0.f, "tick");
    moving->runAction(MoveBy::create(1.f, Vec2(60.f, 0.f)));
    step(6);
    ASSERT_EQ(ticks, 6);

    // Bridges the frames in which no parent holds the node; the release comes once b has taken it.
    moving->retain();
    moving->removeFromParentAndCleanup(false);
    step(6);
    EXPECT_EQ(ticks, 6) << "a node that is not running has its schedules paused";
    EXPECT_FLOAT_EQ(moving->getPositionX(), 6.f);

    b->addChild(moving);
    moving->release();
    step(6);
    EXPECT_EQ(ticks, 12) << "they resume when it enters again";
    EXPECT_FLOAT_EQ(moving->getPositionX(), 12.f);
    EXPECT_EQ(moving->getParent(), b);
}

TEST_F(NodeLifecycleTest, CleanupStopsActionsSchedulesAndListeners)
{
    Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    int ticks = 0;
    int heard = 0;
    node->schedule([&](float) { ++ticks; }, 0.f, "tick");
    node->scheduleUpdate();
    node->runAction(MoveBy::create(1.f, Vec2(60.f, 0.f)));
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        EventListenerCustom::create("ping", [&](EventCustom*) { ++heard; }), node);

    node->retain();
    node->removeFromParent();
    EXPECT_FALSE(node->isScheduled("tick"));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // Back in the running scene, paused work would resume; nothing does, so cleanup has dropped it
    // for good.
    scene->addChild(node);
    node->release();
    step(3);
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("ping");
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(heard, 0);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0.f);
}

TEST_F(NodeLifecycleTest, CallFuncMayRemoveAndFreeTheNodeRunningIt)
{
    Scene* scene = runScene();
    Probe* doomed = Probe::create("doomed", &log);
    scene->addChild(doomed);
    // The callback takes away the node whose sequence is still being run, with a MoveBy left that
    // must not touch it afterwards. The delay ends well inside the ten frames, which last about
    // 0.167 s.
    doomed->runAction(Sequence::create(DelayTime::create(0.05f),
                                       CallFunc::create([doomed] { doomed->removeFromParent(); }),
                                       MoveBy::create(1.f, Vec2(10.f, 0.f))));
    step(10);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(std::count(log.begin(), log.end(), "dead doomed"), 1);
}

TEST_F(NodeLifecycleTest, ExitCallbackThatRemovesASiblingIsSafe)
{
    Scene* scene = runScene();
    Node* holder = Node::create();
    scene->addChild(holder);
    Probe* first = Probe::create("first", &log);
    Probe* second = Probe::create("second", &log);
    holder->addChild(first);
    holder->addChild(second);
    // Replaces first's logging callback, and fires while holder is passing the exit on to its
    // children, so the child list changes under that walk.
    first->setOnExitCallback([holder, second] { holder->removeChild(second); });
    // Leaves holder as the only owner of second, so that the removal can free it on the spot.
    AutoreleasePool::current()->clear();
    log.clear();
    holder->removeFromParent();
    EXPECT_EQ(std::count(log.begin(), log.end(), "dead second"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "dead first"), 1);
}

TEST_F(NodeLifecycleTest, ReplaceSceneExitsOldAfterUpdatesAndEntersNew)
{
    Scene* first = runScene();
    Probe* inFirst = Probe::create("old", &log);
    first->addChild(inFirst);
    Scene* second = Scene::create();
    second->addChild(Probe::create("new", &log));
    log.clear();
    Director::getInstance()->replaceScene(second);
    AutoreleasePool::current()->clear(); // the director holds both scenes now
    EXPECT_EQ(log, (Log{})) << "the switch waits for the frame";
    log.clear();
    step();
    EXPECT_EQ(Director::getInstance()->getRunningScene(), second);
    EXPECT_EQ(log,
              (Log{"exit-cb old running", "exited old", "cleanup old", "dead old", "enter-cb new", "entered new"}));
}

} // namespace

namespace {

TEST_F(NodeLifecycleTest, ReplacingTheRunningSceneWithItselfChangesNothing)
{
    Scene* scene = runScene();
    Probe* child = Probe::create("kept", &log);
    scene->addChild(child);
    Scene* seenDuringExit = nullptr;
    // Takes the place of the logging callback; the log would still show an exit through
    // Probe::onExit.
    child->setOnExitCallback([&] { seenDuringExit = Director::getInstance()->getRunningScene(); });
    log.clear();
    Director::getInstance()->replaceScene(scene);
    step(2);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(child->isRunning());
    EXPECT_EQ(Director::getInstance()->getRunningScene(), scene);

    Director::getInstance()->replaceScene(Scene::create());
    step();
    // scene may have been freed by now: only its address is compared.
    EXPECT_EQ(seenDuringExit, scene) << "the old scene is the running one while it exits";
}

} // namespace
