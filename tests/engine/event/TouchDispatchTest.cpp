#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchAllAtOnce.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/EventTouch.h"
#include "engine/event/Touch.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

using Log = std::vector<std::string>;

/// A running scene whose view maps frame pixels 1:1 onto the 1200 x 720 design space (y flipped).
class TouchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        director = Director::getInstance();
        director->resetForTests();
        view = GLView::create("touch");
        view->setFrameSize(1200, 720);
        view->setDesignResolutionSize(1200, 720, ResolutionPolicy::EXACT_FIT);
        director->setOpenGLView(view);
        scene = Scene::create();
        director->runWithScene(scene);
        dispatcher = director->getEventDispatcher();
    }
    void TearDown() override { director->resetForTests(); }

    Node* addNode(Node* parent, const std::string& name, int z)
    {
        Node* node = Node::create();
        node->setName(name);
        parent->addChild(node, z);
        nodes[name] = node;
        return node;
    }
    /// A one-by-one listener that logs each phase under `name`.
    EventListenerTouchOneByOne* makeListener(const std::string& name, bool claims, bool swallows)
    {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallows);
        listener->onTouchBegan = [this, name, claims](Touch*, Event*) {
            log.push_back("began:" + name);
            return claims;
        };
        listener->onTouchMoved = [this, name](Touch*, Event*) { log.push_back("moved:" + name); };
        listener->onTouchEnded = [this, name](Touch*, Event*) { log.push_back("ended:" + name); };
        listener->onTouchCancelled = [this, name](Touch*, Event*) { log.push_back("cancelled:" + name); };
        return listener;
    }
    void touch(char phase, intptr_t id, float x, float y)
    {
        switch (phase) {
        case 'b': view->handleTouchesBegin(1, &id, &x, &y); break;
        case 'm': view->handleTouchesMove(1, &id, &x, &y); break;
        case 'e': view->handleTouchesEnd(1, &id, &x, &y); break;
        default: view->handleTouchesCancel(1, &id, &x, &y); break;
        }
    }

    Director* director = nullptr;
    GLView* view = nullptr;
    Scene* scene = nullptr;
    EventDispatcher* dispatcher = nullptr;
    std::map<std::string, Node*> nodes;
    Log log;
};

struct ClaimCase {
    const char* name;
    /// Listener names that claim and that swallow.
    std::vector<std::string> claimers;
    std::vector<std::string> swallowers;
    Log began;
    /// Who hears moved and ended.
    std::vector<std::string> later;
};

// Draw order of the fixture: backChild (z -1 under back), back, backChild2 (z 1 under back), front
// (z 1), overlay (z 0 but global z 10). Touches go the other way, between the fixed priorities -1 and +1.
const std::vector<std::string> kAll = {"fixed-1", "overlay", "front", "backChild2", "back", "backChild", "fixed+1"};

const ClaimCase kClaims[] = {
    {"nobodyClaims", {}, {}, kAll, {}},
    {"frontClaims", {"front"}, {}, kAll, {"front"}},
    {"frontClaimsAndSwallows", {"front"}, {"front"}, {"fixed-1", "overlay", "front"}, {"front"}},
    {"twoClaimers", {"overlay", "back"}, {}, kAll, {"overlay", "back"}},
    {"fixedFirstSwallows", {"fixed-1"}, {"fixed-1"}, {"fixed-1"}, {"fixed-1"}},
    {"swallowWithoutClaimPassesOn", {}, {"overlay"}, kAll, {}},
    {"lastFixedClaims", {"fixed+1"}, {"fixed+1"}, kAll, {"fixed+1"}},
};

class TouchClaimTest : public TouchTest, public ::testing::WithParamInterface<ClaimCase> {};

TEST_P(TouchClaimTest, BeganInReverseDrawOrderLaterPhasesOnlyToClaimers)
{
    const ClaimCase& c = GetParam();
    Node* back = addNode(scene, "back", 0);
    addNode(back, "backChild", -1);
    addNode(back, "backChild2", 1);
    addNode(scene, "front", 1);
    addNode(scene, "overlay", 0)->setGlobalZOrder(10.f);

    auto has = [](const std::vector<std::string>& v, const std::string& s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    };
    // Registered in an order unrelated to the expected one.
    const std::vector<std::string> registration = {"back", "fixed+1", "overlay", "backChild", "fixed-1", "front",
                                                   "backChild2"};
    for (const std::string& name : registration) {
        auto* listener = makeListener(name, has(c.claimers, name), has(c.swallowers, name));
        if (name == "fixed-1") {
            dispatcher->addEventListenerWithFixedPriority(listener, -1);
        } else if (name == "fixed+1") {
            dispatcher->addEventListenerWithFixedPriority(listener, 1);
        } else {
            dispatcher->addEventListenerWithSceneGraphPriority(listener, nodes[name]);
        }
    }

    touch('b', 1, 100, 100);
    Log expected;
    for (const std::string& name : c.began) expected.push_back("began:" + name);
    EXPECT_EQ(log, expected);

    log.clear();
    touch('m', 1, 110, 100);
    touch('e', 1, 120, 100);
    expected.clear();
    for (const std::string& name : c.later) expected.push_back("moved:" + name);
    for (const std::string& name : c.later) expected.push_back("ended:" + name);
    EXPECT_EQ(log, expected);

    log.clear();
    touch('m', 1, 130, 100);
    EXPECT_TRUE(log.empty()) << "an ended touch has no more phases";
}

INSTANTIATE_TEST_SUITE_P(Claims, TouchClaimTest, ::testing::ValuesIn(kClaims),
                         [](const ::testing::TestParamInfo<ClaimCase>& param) { return param.param.name; });

TEST_F(TouchTest, ListenerThatRemovesItselfAndItsNodeDuringDispatchIsSafe)
{
    Node* doomed = addNode(scene, "doomed", 1);
    Node* below = addNode(scene, "below", 0);
    AutoreleasePool::current()->clear(); // the scene is the only owner
    auto* self = EventListenerTouchOneByOne::create();
    bool aliveInCall = false;
    self->onTouchBegan = [&, self](Touch*, Event* event) {
        dispatcher->removeEventListener(self);
        doomed->removeFromParent();
        aliveInCall = event->getCurrentTarget() == doomed && doomed->getReferenceCount() >= 1;
        log.push_back("began:doomed");
        return true;
    };
    self->onTouchMoved = [&](Touch*, Event*) { log.push_back("moved:doomed"); };
    self->onTouchEnded = [&](Touch*, Event*) { log.push_back("ended:doomed"); };
    dispatcher->addEventListenerWithSceneGraphPriority(self, doomed);
    dispatcher->addEventListenerWithSceneGraphPriority(makeListener("below", true, false), below);

    touch('b', 1, 10, 10);
    touch('m', 1, 20, 10);
    touch('e', 1, 30, 10);
    EXPECT_TRUE(aliveInCall);
    EXPECT_EQ(log, (Log{"began:doomed", "began:below", "moved:below", "ended:below"}));
    EXPECT_EQ(dispatcher->getListenerCount(EventListenerTouchOneByOne::LISTENER_ID), 1u);
}

TEST_F(TouchTest, ListenerRemovedByAnEarlierOneGetsNoLaterPhaseOfItsClaimedTouch)
{
    Node* top = addNode(scene, "top", 1);
    Node* bottom = addNode(scene, "bottom", 0);
    auto* victim = makeListener("bottom", true, false);
    auto* killer = makeListener("top", true, false);
    killer->onTouchMoved = [&, victim](Touch*, Event*) {
        log.push_back("moved:top");
        dispatcher->removeEventListener(victim);
    };
    dispatcher->addEventListenerWithSceneGraphPriority(killer, top);
    dispatcher->addEventListenerWithSceneGraphPriority(victim, bottom);

    touch('b', 1, 10, 10);
    touch('m', 1, 20, 10);
    touch('e', 1, 30, 10);
    EXPECT_EQ(log, (Log{"began:top", "began:bottom", "moved:top", "ended:top"}));
    EXPECT_TRUE(victim->getClaimedTouches().empty());
}

TEST_F(TouchTest, ListenerAddedDuringDispatchHearsOnlyLaterEvents)
{
    Node* first = addNode(scene, "first", 1);
    Node* second = addNode(scene, "second", 0);
    auto* adder = makeListener("first", false, false);
    bool added = false;
    adder->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("began:first");
        if (!added) {
            added = true;
            dispatcher->addEventListenerWithSceneGraphPriority(makeListener("second", false, false), second);
        }
        return false;
    };
    dispatcher->addEventListenerWithSceneGraphPriority(adder, first);
    touch('b', 1, 10, 10);
    EXPECT_EQ(log, (Log{"began:first"}));
    touch('e', 1, 10, 10);
    touch('b', 2, 10, 10);
    EXPECT_EQ(log, (Log{"began:first", "began:first", "began:second"}));
}

TEST_F(TouchTest, ListenerWorksOnlyWhileItsNodeRunsAndIsNotPaused)
{
    Node* node = Node::create();
    node->retain();
    dispatcher->addEventListenerWithSceneGraphPriority(makeListener("n", false, false), node);
    touch('b', 1, 0, 0);
    touch('e', 1, 0, 0);
    EXPECT_TRUE(log.empty()) << "not in the scene yet";

    scene->addChild(node);
    touch('b', 2, 0, 0);
    touch('e', 2, 0, 0);
    node->pause();
    touch('b', 3, 0, 0);
    touch('e', 3, 0, 0);
    node->resume();
    node->removeFromParentAndCleanup(false);
    touch('b', 4, 0, 0);
    touch('e', 4, 0, 0);
    scene->addChild(node);
    touch('b', 5, 0, 0);
    touch('e', 5, 0, 0);
    EXPECT_EQ(log, (Log{"began:n", "began:n"}));
    node->release();
}

TEST_F(TouchTest, AllAtOnceGetsIdsDesignLocationsAndStartsMinusSwallowedTouches)
{
    // A 600 x 360 frame: every frame pixel is two design units; y is flipped.
    view->setFrameSize(600, 360);
    Node* multiNode = addNode(scene, "multi", 0);
    Node* buttonNode = addNode(scene, "button", 1);
    auto* button = EventListenerTouchOneByOne::create();
    button->setSwallowTouches(true);
    // Claims touches in the left half of the design space only.
    button->onTouchBegan = [](Touch* t, Event*) { return t->getLocation().x < 600.f; };
    dispatcher->addEventListenerWithSceneGraphPriority(button, buttonNode);

    std::vector<std::vector<std::pair<int, Vec2>>> began;
    std::vector<std::vector<std::pair<int, Vec2>>> moved;
    std::vector<Vec2> starts;
    auto* multi = EventListenerTouchAllAtOnce::create();
    auto record = [](std::vector<std::vector<std::pair<int, Vec2>>>& into, const std::vector<Touch*>& touches) {
        into.emplace_back();
        for (Touch* t : touches) into.back().emplace_back(t->getId(), t->getLocation());
    };
    multi->onTouchesBegan = [&](const std::vector<Touch*>& t, Event*) { record(began, t); };
    multi->onTouchesMoved = [&](const std::vector<Touch*>& t, Event*) {
        record(moved, t);
        for (Touch* touch : t) starts.push_back(touch->getStartLocation());
    };
    dispatcher->addEventListenerWithSceneGraphPriority(multi, multiNode);

    const intptr_t ids[] = {3, 7};
    const float xs[] = {100, 400};
    const float ys[] = {300, 60};
    view->handleTouchesBegin(2, ids, xs, ys);
    ASSERT_EQ(began.size(), 1u);
    ASSERT_EQ(began[0].size(), 1u) << "touch 3 was claimed and swallowed by the button";
    EXPECT_EQ(began[0][0].first, 7);
    EXPECT_EQ(began[0][0].second, Vec2(800, 600));

    const float mx[] = {150, 450};
    const float my[] = {300, 0};
    view->handleTouchesMove(2, ids, mx, my);
    ASSERT_EQ(moved.size(), 1u);
    ASSERT_EQ(moved[0].size(), 1u);
    EXPECT_EQ(moved[0][0].first, 7);
    EXPECT_EQ(moved[0][0].second, Vec2(900, 720));
    EXPECT_EQ(starts, (std::vector<Vec2>{Vec2(800, 600)}));
    EXPECT_EQ(view->getActiveTouchCount(), 2u);
    view->handleTouchesEnd(2, ids, mx, my);
    EXPECT_EQ(view->getActiveTouchCount(), 0u);
    EXPECT_TRUE(button->getClaimedTouches().empty());
}

TEST_F(TouchTest, RejectsBadRegistrationsWithALog)
{
    Node* node = addNode(scene, "n", 0);
    auto* incomplete = EventListenerTouchOneByOne::create(); // no began callback
    EXPECT_FALSE(dispatcher->addEventListenerWithSceneGraphPriority(incomplete, node));
    auto* listener = makeListener("n", false, false);
    EXPECT_TRUE(dispatcher->addEventListenerWithSceneGraphPriority(listener, node));
    EXPECT_FALSE(dispatcher->addEventListenerWithFixedPriority(listener, 3)) << "registered twice";
    EXPECT_FALSE(dispatcher->addEventListenerWithFixedPriority(makeListener("z", false, false), 0));
    EXPECT_EQ(dispatcher->getListenerCount(EventListenerTouchOneByOne::LISTENER_ID), 1u);
}

} // namespace
