/*
 * These tests register callbacks with the scheduler, either through a node or directly, and
 * advance time by calling the director's mainLoop(). They cover how often timers fire, the order
 * of updates, callbacks that change or free their own target, paused targets, and functions posted
 * to the main thread. Time is simulated through the dt passed in, so no test waits for real time.
 * The scheduler belongs to the shared director, which the fixture resets around each test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Director::getInstance()->resetForTests();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override { Director::getInstance()->resetForTests(); }
    void step(int frames, float dt = 1.f / 60.f)
    {
        for (int i = 0; i < frames; ++i) Director::getInstance()->mainLoop(dt);
    }
    // Adds the node to the running scene, which then keeps it alive. The returned pointer is not
    // an owned reference.
    Node* addNode()
    {
        Node* node = Node::create();
        scene->addChild(node);
        return node;
    }
    Scene* scene = nullptr;
};

struct TimingCase {
    const char* name;
    int fps;
    float interval;
    /// Frames between firings (every firing, including the first, counted from the start).
    int minGap;
    int maxGap;
};

// 0.01 s is shorter than a frame at 30 and 60 fps (fires every frame) but longer than one at 120 fps,
// where two frames are needed. 0.1 s needs 3, 6 or 12 frames; float sums of dt may land just short
// of the interval, costing one more frame.
const TimingCase kTimings[] = {
    {"interval10ms_30fps", 30, 0.01f, 1, 1}, {"interval10ms_60fps", 60, 0.01f, 1, 1},
    {"interval10ms_120fps", 120, 0.01f, 2, 2}, {"interval100ms_30fps", 30, 0.1f, 3, 4},
    {"interval100ms_60fps", 60, 0.1f, 6, 7}, {"interval100ms_120fps", 120, 0.1f, 12, 13},
};

// Takes only the parameter interface, because TestWithParam would bring in ::testing::Test a
// second time beside the one from SchedulerTest.
class SchedulerTimingTest : public SchedulerTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(SchedulerTimingTest, FiresOnceAFrameWithAccumulatedTimeAndNoBursts)
{
    const TimingCase& c = GetParam();
    const float dt = 1.f / static_cast<float>(c.fps);
    Node* node = addNode();
    std::vector<int> fireFrames;
    std::vector<float> fireDts;
    // Captured by reference and used as the loop counter, so each firing records the frame it
    // happened in. Frames count from 1, and the first gap is measured from 0.
    int frame = 0;
    node->schedule([&](float fired) {
        fireFrames.push_back(frame);
        fireDts.push_back(fired);
    }, c.interval, "timer");

    // Two simulated seconds, enough for many firings even at the longer interval.
    const int frames = c.fps * 2;
    for (frame = 1; frame <= frames; ++frame) Director::getInstance()->mainLoop(dt);

    ASSERT_FALSE(fireFrames.empty());
    int previous = 0;
    for (size_t i = 0; i < fireFrames.size(); ++i) {
        const int gap = fireFrames[i] - previous;
        EXPECT_GE(gap, c.minGap) << "firing " << i;
        EXPECT_LE(gap, c.maxGap) << "firing " << i;
        // For 0.1 s at 60 fps a gap of 6 frames must report 6/60 = 0.1 s, and a gap of 7 about
        // 0.117 s.
        EXPECT_NEAR(fireDts[i], gap * dt, 1e-5f) << "dt is the time accumulated since the last firing";
        previous = fireFrames[i];
    }

    // One very long frame (a hitch) fires once, with the whole time, not several times.
    const size_t before = fireFrames.size();
    frame = frames + 1;
    Director::getInstance()->mainLoop(c.interval * 5.f);
    ASSERT_EQ(fireFrames.size(), before + 1);
    // Not an exact match, since time gathered before the long frame is added to it.
    EXPECT_GE(fireDts.back(), c.interval * 5.f);
    Director::getInstance()->mainLoop(dt);
    // Allows one more firing at most: the intervals skipped in the long frame are not caught up
    // one by one.
    EXPECT_LE(fireFrames.size(), before + 2);
}

INSTANTIATE_TEST_SUITE_P(Rates, SchedulerTimingTest, ::testing::ValuesIn(kTimings),
                         [](const ::testing::TestParamInfo<TimingCase>& param) { return param.param.name; });

TEST_F(SchedulerTest, RepeatAndDelayLimitTheRuns)
{
    Node* node = addNode();
    std::vector<float> once;
    std::vector<float> thrice;
    node->scheduleOnce([&](float dt) { once.push_back(dt); }, 0.05f, "once");
    // Two repeats after the first run; first run after 0.1 s, then every 1/60 s.
    node->schedule([&](float dt) { thrice.push_back(dt); }, 0.f, 2, 0.1f, "thrice");
    // 30 frames are 0.5 s, far longer than either timer needs, so any surplus run would show up in
    // the counts.
    step(30);
    ASSERT_EQ(once.size(), 1u);
    EXPECT_GE(once[0], 0.05f);
    EXPECT_FALSE(node->isScheduled("once"));
    ASSERT_EQ(thrice.size(), 3u);
    // The first run reports the whole delay of at least 0.1 s, and the next one only the single
    // frame since then.
    EXPECT_GE(thrice[0], 0.1f);
    EXPECT_NEAR(thrice[1], 1.f / 60.f, 1e-6f);
    // A timer with a limited number of runs removes itself after the last one.
    EXPECT_FALSE(node->isScheduled("thrice"));
}

// Lower priorities run first, so the update scheduled first, with 5, comes last. The two with
// priority 0 keep the order in which they were scheduled.
TEST_F(SchedulerTest, UpdatesRunByPriorityThenInOrderOfScheduling)
{
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    std::vector<std::string> order;
    Node* a = addNode();
    Node* b = addNode();
    Node* c = addNode();
    Node* d = addNode();
    scheduler->scheduleUpdate([&](float) { order.push_back("a+5"); }, a, 5, false);
    scheduler->scheduleUpdate([&](float) { order.push_back("b0"); }, b, 0, false);
    scheduler->scheduleUpdate([&](float) { order.push_back("c-3"); }, c, -3, false);
    scheduler->scheduleUpdate([&](float) { order.push_back("d0"); }, d, 0, false);
    step(1);
    EXPECT_EQ(order, (std::vector<std::string>{"c-3", "b0", "d0", "a+5"}));
}

TEST_F(SchedulerTest, TimerThatUnschedulesItselfAndAnotherIsSafe)
{
    Node* node = addNode();
    Node* other = addNode();
    int selfRuns = 0;
    int otherRuns = 0;
    int laterRuns = 0;
    node->schedule([&](float) {
        ++selfRuns;
        // The callback goes on using its captures after removing its own timer, so the scheduler
        // must keep the function alive until it returns.
        node->unschedule("self");
        other->unschedule("victim");
        // Added during update: first fires in the next frame.
        node->schedule([&](float) { ++laterRuns; }, 0.f, "later");
    }, 0.f, "self");
    // Scheduled after "self", so its turn comes later in the frame and the unschedule above can
    // still stop it.
    other->schedule([&](float) { ++otherRuns; }, 0.f, "victim");
    step(1);
    EXPECT_EQ(selfRuns, 1);
    EXPECT_EQ(otherRuns, 0) << "unscheduled before its turn in the same frame";
    EXPECT_EQ(laterRuns, 0);
    step(2);
    EXPECT_EQ(selfRuns, 1);
    // One firing in each of the two frames after the one that added it.
    EXPECT_EQ(laterRuns, 2);
}

// Once the node leaves its parent, only a reference held by the scheduler keeps it alive, and that
// one must last until the callback returns.
TEST_F(SchedulerTest, TimerMayRemoveAndFreeItsOwnNode)
{
    // The destructor writes through dead, so the pointer must be set before the node can be
    // destroyed.
    struct Tracked : Node {
        bool* dead = nullptr;
        ~Tracked() override { *dead = true; }
    };
    bool dead = false;
    auto* node = new Tracked();
    node->dead = &dead;
    scene->addChild(node);
    node->release(); // the scene holds the only reference now
    bool stillAliveInCallback = false;
    node->schedule([&](float) {
        node->removeFromParent();
        // Tests the flag first, so the reference count is not read from a node that has already
        // been destroyed.
        stillAliveInCallback = !dead && node->getReferenceCount() > 0;
        node->getPosition(); // touching it must be safe until the callback returns
    }, 0.f, "suicide");
    step(1);
    EXPECT_TRUE(stillAliveInCallback);
    // The node is freed by the end of the same frame, so the scheduler does not hold on to its
    // reference.
    EXPECT_TRUE(dead);
    step(2); // nothing left that fires
}

TEST_F(SchedulerTest, PausedTargetsKeepTheirTimeAndUpdateScheduleReplaces)
{
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    Node* node = addNode();
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, 0.f, "tick");
    node->pause();
    step(5);
    EXPECT_EQ(ticks, 0);
    EXPECT_TRUE(scheduler->isTargetPaused(node));
    node->schedule([&](float) { ++ticks; }, 0.f, "tock");
    step(1);
    EXPECT_EQ(ticks, 0) << "a schedule added to a paused node stays paused";
    node->resume();
    step(1);
    // One run for each of the two timers: the frames missed while paused are not made up for.
    EXPECT_EQ(ticks, 2);

    int first = 0;
    int second = 0;
    scheduler->scheduleUpdate([&](float) { ++first; }, node, 0, false);
    // A target has a single update slot, so this replaces the first callback even though the
    // priority is the same.
    scheduler->scheduleUpdate([&](float) { ++second; }, node, 0, false);
    step(1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(SchedulerTest, MainThreadQueueRunsPostsFromOtherThreadsInOrderEvenWhilePaused)
{
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    Director::getInstance()->pause();
    constexpr int kThreads = 4;
    constexpr int kPerThread = 250;
    // Sized up front and filled only by the posted functions. As these all run on the main thread,
    // the vectors need no lock.
    std::vector<std::vector<int>> seen(kThreads);
    std::atomic<int> ranOffMain{0};
    const std::thread::id mainId = std::this_thread::get_id();
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                // t and i are captured by value, because both loop variables will have changed or
                // gone by the time the function runs.
                scheduler->runOnMainThread([&, t, i] {
                    if (std::this_thread::get_id() != mainId) ++ranOffMain;
                    seen[t].push_back(i);
                });
            }
        });
    }
    // Joining first means that all 4 * 250 = 1000 functions are queued before the one frame that
    // has to run them.
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(seen[0].size(), 0u) << "nothing runs before the frame";
    step(1);
    EXPECT_EQ(ranOffMain.load(), 0);
    // Order is checked for each poster on its own, since how posts from different threads
    // interleave is left open.
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<size_t>(kPerThread));
        for (int i = 0; i < kPerThread; ++i) ASSERT_EQ(seen[t][i], i) << "FIFO per poster";
    }
}

// The first frame takes what was queued before it, 1 and 2. The posts made while it runs, 3 and 4,
// wait for the second, or a function that keeps posting itself could hold up a frame forever.
TEST_F(SchedulerTest, QueuedFunctionRunsOutsideTheLockAndItsOwnPostsWaitAFrame)
{
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    std::vector<int> order;
    scheduler->runOnMainThread([&] {
        order.push_back(1);
        // Posting from inside would deadlock if the queue's lock were held here.
        scheduler->runOnMainThread([&] { order.push_back(3); });
        // A worker that must post before we continue: also a deadlock under the lock.
        std::thread worker([&] { scheduler->runOnMainThread([&] { order.push_back(4); }); });
        worker.join();
    });
    scheduler->runOnMainThread([&] { order.push_back(2); });
    step(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    step(1);
    // 3 comes before 4 because it was posted before the worker thread was started.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

} // namespace
