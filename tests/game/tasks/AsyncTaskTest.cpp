/*
 * Tests how AsyncTask splits work between its own thread and the main thread. The background
 * function runs on a worker, while the pre, progress and post steps are queued on the scheduler
 * and run when the test drains that queue. The test thread plays the main thread: frame() stands
 * for one game frame, and frameUntil() repeats it until a step has left its mark. Tracked values
 * log their destruction, which shows whether each reference was given back exactly once.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "utils/AsyncTask.h"
#include "utils/ThreadWapper.h"

namespace {

/// A progress value that notes its own destruction and the thread it died on.
class Tracked : public engine::Ref {
public:
    // A new value starts with one reference, owned by whoever created it; the deaths list must
    // outlive the value.
    Tracked(int n, std::vector<std::string>* deaths) : number(n), mDeaths(deaths) {}
    ~Tracked() override { mDeaths->push_back("value " + std::to_string(number)); }
    int number;

private:
    std::vector<std::string>* mDeaths;
};

engine::Scheduler* scheduler() { return engine::Director::getInstance()->getScheduler(); }

class AsyncTaskTest : public ::testing::Test {
protected:
    // gtest runs SetUp and the test body on the same thread, so this is the id that main-thread
    // steps must show.
    void SetUp() override { main_ = std::this_thread::get_id(); }
    void TearDown() override { finish(); }

    /// One frame's worth of main-thread work: the queue, then the autorelease pool.
    static void frame()
    {
        // The queue goes first so that objects autoreleased by a step are freed in the same frame.
        scheduler()->drainMainThreadQueue();
        engine::AutoreleasePool::current()->clear();
    }
    /// Frames until `done` (the task threads run freely meanwhile); fails after two seconds.
    static void frameUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!done()) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the task never finished";
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The condition can turn true in the middle of a task's clean-up; one more frame runs what
        // is still queued and empties the pool.
        frame();
    }
    // Runs after every test, so steps already queued do not spill into the next one.
    static void finish()
    {
        for (int i = 0; i < 5; ++i) frame();
    }

    std::thread::id main_;
};

TEST_F(AsyncTaskTest, StepsRunInOrderOnTheMainThreadWithProgressOncePerValue)
{
    std::vector<std::string> log;
    std::vector<std::string> deaths;
    // Atomic because the worker writes it; log and allOnMain are plain since only main-thread
    // steps touch them during the run.
    std::atomic<bool> bgOnWorker{false};
    std::thread::id mainId = main_;
    bool allOnMain = true;
    int parameter = 41;
    AsyncTask* task = AsyncTask::create(
        [&] {
            allOnMain = allOnMain && std::this_thread::get_id() == mainId;
            log.push_back("pre");
        },
        [&](AsyncTask* self, void* param) -> void* {
            bgOnWorker = std::this_thread::get_id() != mainId;
            // The 0 stands for a null value, which must arrive as a call of its own, in its place
            // between 1 and 3.
            for (int n : {1, 0, 3}) {
                Tracked* value = n ? new Tracked(n, &deaths) : nullptr;
                self->publishProgress(value); // retained by the task until delivered
                if (value) value->release();
            }
            *static_cast<int*>(param) += 1;
            // Hands the parameter's own address on as the result, so post reads 41 + 1 = 42 from
            // it.
            return param;
        },
        [&](engine::Ref* value) {
            allOnMain = allOnMain && std::this_thread::get_id() == mainId;
            log.push_back(value ? "progress " + std::to_string(static_cast<Tracked*>(value)->number)
                                : std::string("progress null"));
        },
        [&](void* result) {
            allOnMain = allOnMain && std::this_thread::get_id() == mainId;
            log.push_back("post " + std::to_string(*static_cast<int*>(result)));
        });
    ASSERT_NE(task, nullptr);
    task->execute(&parameter);
    task->execute(&parameter); // a second start does nothing
    // rfind with position 0 tests whether the last entry starts with "post".
    frameUntil([&] { return !log.empty() && log.back().rfind("post", 0) == 0; });
    EXPECT_TRUE(bgOnWorker);
    EXPECT_TRUE(allOnMain);
    EXPECT_EQ(parameter, 42);
    EXPECT_EQ(log, (std::vector<std::string>{"pre", "progress 1", "progress null", "progress 3", "post 42"}));
    EXPECT_EQ(deaths, (std::vector<std::string>{"value 1", "value 3"})) << "each value released once, after use";
}

TEST_F(AsyncTaskTest, NullResultReachesPostAsNull)
{
    bool called = false;
    // Starts as a non-null address, so the null checked at the end can only have come from the
    // post function.
    void* seen = &called;
    AsyncTask* task = AsyncTask::create(nullptr, [](AsyncTask*, void*) -> void* { return nullptr; },
                                        [&](void* result) {
                                            called = true;
                                            seen = result;
                                        });
    task->execute(nullptr);
    frameUntil([&] { return called; });
    EXPECT_EQ(seen, nullptr);
}

// Without a post function the task still dies on the main thread, after its queued pre and progress steps ran,
// even when its thread finished long before the main thread looked at the queue.
TEST_F(AsyncTaskTest, TaskWithoutPostOutlivesItsQueuedStepsAndDiesOnTheMainThread)
{
    std::vector<std::string> log;
    std::vector<std::string> deaths;
    std::atomic<bool> workDone{false};
    AsyncTask* task = AsyncTask::create(
        [&] { log.push_back("pre"); },
        [&](AsyncTask* self, void*) -> void* {
            auto* value = new Tracked(7, &deaths);
            self->publishProgress(value);
            value->release();
            // Set after the release, so once the test sees it the worker no longer holds the value
            // and the queued progress step has the last reference.
            workDone = true;
            // Static, because the pointer outlives the worker function's frame.
            static int result = 5;
            return &result; // a result with no post function to take it
        },
        [&](engine::Ref* value) { log.push_back("progress " + std::to_string(static_cast<Tracked*>(value)->number)); },
        nullptr);
    // The test's own reference allows the count to be read after the queue has let go of the task.
    task->retain();
    // Ours, the one execute takes (now carried by the thread's last queued step), the pre's and the progress's.
    task->execute(nullptr);
    engine::AutoreleasePool::current()->clear(); // the create reference goes, as at a frame's end
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    // Waits without calling frame(), since draining the queue here would run the very steps whose
    // references are counted below.
    while (!workDone && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(workDone) << "the task never ran";
    std::this_thread::sleep_for(std::chrono::milliseconds(20)); // the thread has queued its last step by now
    EXPECT_EQ(task->getReferenceCount(), 4u) << "each queued step keeps the task alive";
    scheduler()->drainMainThreadQueue();
    EXPECT_EQ(log, (std::vector<std::string>{"pre", "progress 7"}));
    // The drain gives back the references of the three queued steps: 4 - 3 = 1, the test's own.
    EXPECT_EQ(task->getReferenceCount(), 1u);
    EXPECT_EQ(deaths, std::vector<std::string>{"value 7"});
    task->release();
}

// With nobody to receive it, the value must still lose the task's reference; otherwise "value 9"
// would be missing from the list.
TEST_F(AsyncTaskTest, ProgressWithoutAnUpdateFunctionIsDropped)
{
    std::vector<std::string> deaths;
    bool posted = false;
    AsyncTask* task = AsyncTask::create(nullptr,
                                        [&](AsyncTask* self, void*) -> void* {
                                            auto* value = new Tracked(9, &deaths);
                                            self->publishProgress(value);
                                            value->release();
                                            return nullptr;
                                        },
                                        [&](void*) { posted = true; });
    task->execute();
    frameUntil([&] { return posted; });
    EXPECT_EQ(deaths, std::vector<std::string>{"value 9"});
}

TEST_F(AsyncTaskTest, ThreadWapperRunsTheFunctionOnAnotherThread)
{
    struct Arg : engine::Ref {
        std::atomic<bool> ran{false};
        std::thread::id on;
    };
    auto* arg = new Arg();
    // A result of 0 means the thread was started.
    ASSERT_EQ(ThreadWapper::create(arg,
                                   [](void* p) -> void* {
                                       // Casts back to Ref first and then down to Arg, since the
                                       // pointer was passed on as a Ref; going straight from void
                                       // to Arg would be right only if both share one address.
                                       auto* a = static_cast<Arg*>(static_cast<engine::Ref*>(p));
                                       a->on = std::this_thread::get_id();
                                       // Set last: the atomic store makes the thread id written
                                       // before it visible to the main thread once that reads
                                       // true.
                                       a->ran = true;
                                       return nullptr;
                                   }),
              0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!arg->ran && std::chrono::steady_clock::now() < deadline) msleep(1000);
    ASSERT_TRUE(arg->ran);
    EXPECT_NE(arg->on, main_);
    arg->release();
}

} // namespace
