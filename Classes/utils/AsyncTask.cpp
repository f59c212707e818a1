/*
 * Runs one background function on a detached thread and queues its surrounding steps on the main
 * thread. execute() queues the pre step and starts the thread; doBgStatic() then calls the
 * background function, stores its result and queues onPost(). In between, publishProgress() fills
 * two deques under a mutex, and onProgress() empties them on the main thread. Queued lambdas
 * capture a raw pointer, so each depends on a reference taken before it was queued.
 */
#include "utils/AsyncTask.h"

#include <new>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "utils/ObjectExecute.h"
#include "utils/ObjectRe.h"

namespace {

const char* const kTag = "AsyncTask";

void toMainThread(std::function<void()> work)
{
    engine::Director::getInstance()->getScheduler()->runOnMainThread(std::move(work));
}

} // namespace

AsyncTask* AsyncTask::create(Background background)
{
    return create(nullptr, std::move(background), nullptr, nullptr);
}

AsyncTask* AsyncTask::create(PreExecute pre, Background background, PostExecute post)
{
    return create(std::move(pre), std::move(background), nullptr, std::move(post));
}

AsyncTask* AsyncTask::create(PreExecute pre, Background background, ProgressUpdate progress, PostExecute post)
{
    // The nothrow form gives null when memory runs out, which the next line passes on to the
    // caller.
    auto* task = new (std::nothrow) AsyncTask();
    if (!task) return nullptr;
    task->init(std::move(pre), std::move(background), std::move(progress), std::move(post));
    task->autorelease();
    return task;
}

bool AsyncTask::init(PreExecute pre, Background background, ProgressUpdate progress, PostExecute post)
{
    mPreExecute = std::move(pre);
    mBackground = std::move(background);
    mProgressUpdate = std::move(progress);
    mPostExecute = std::move(post);
    mResultHolder = nullptr;
    mParamHolder = nullptr;
    mStarted = false;
    return true;
}

AsyncTask::~AsyncTask()
{
    if (mResultHolder) mResultHolder->release();
    if (mParamHolder) mParamHolder->release();
    // Balances the retain of publishProgress() for values that were never delivered.
    for (engine::Ref* value : mProgressValues) value->release();
}

void AsyncTask::execute(void* parameter)
{
    if (mStarted) return;
    mStarted = true;
    retain(); // handed from the task thread to the last main-thread step
    if (parameter) mParamHolder = new ObjectExecute(parameter);
    // Queued before the thread starts, so it is handed over ahead of any progress or post step;
    // the background function does not wait for it.
    if (mPreExecute) queueStep(&AsyncTask::runPre);
    try {
        std::thread(&AsyncTask::doBgStatic, this).detach();
    } catch (const std::system_error& e) {
        ENGINE_LOGE(kTag, "cannot start the task thread: %s", e.what());
        // Without a thread there is no onPost(), so the reference taken above is given back here,
        // through the main thread like the other releases. The post function is not called, and
        // the destructor frees the parameter holder.
        toMainThread([this] { release(); });
    }
}

void AsyncTask::doBgStatic(AsyncTask* task)
{
    void* parameter = task->mParamHolder ? task->mParamHolder->mData : nullptr;
    void* result = task->mBackground ? task->mBackground(task, parameter) : nullptr;
    // Made with new: the autorelease pool belongs to the main thread.
    if (result) task->mResultHolder = new ObjectRe(result);
    if (task->mParamHolder) {
        task->mParamHolder->release();
        task->mParamHolder = nullptr;
    }
    // The execute reference moves to this step, which releases it on the main thread with or without a post
    // function, so queued steps never outlive the task.
    toMainThread([task] { task->onPost(); });
}

void AsyncTask::onPost()
{
    ObjectRe* holder = mResultHolder;
    // Cleared before the post function runs, so the destructor can't release the same holder a
    // second time.
    mResultHolder = nullptr;
    if (mPostExecute) mPostExecute(holder ? holder->mData : nullptr);
    if (holder) holder->release();
    // Drops the reference taken in execute(). It may destroy the task, so no member may be touched
    // after it.
    release();
}

void AsyncTask::publishProgress(engine::Ref* value)
{
    if (!mProgressUpdate) return;
    {
        std::lock_guard<std::mutex> lock(mProgressMutex);
        if (value) {
            value->retain();
            mProgressValues.push_back(value);
        }
        // One flag per call, while only non-null values enter the other deque; a null update thus
        // keeps its place. Publishing A, null, B gives flags 1, 0, 1 and values A, B, which
        // onProgress() delivers as A, null, B.
        mProgressFlags.push_back(value ? 1 : 0);
    }
    queueStep(&AsyncTask::onProgress);
}

void AsyncTask::onProgress()
{
    // Takes everything waiting, not just one entry. If three updates were published before the
    // first step runs, that step delivers all three and the other two find the flags empty and
    // return.
    for (;;) {
        engine::Ref* value = nullptr;
        {
            std::lock_guard<std::mutex> lock(mProgressMutex);
            if (mProgressFlags.empty()) return;
            const int flag = mProgressFlags.front();
            mProgressFlags.pop_front();
            if (flag == 1) {
                value = mProgressValues.front();
                mProgressValues.pop_front();
            }
        }
        // Called outside the lock so the update may publish again.
        mProgressUpdate(value);
        if (value) value->release();
    }
}

void AsyncTask::runPre() { mPreExecute(); }

void AsyncTask::queueStep(void (AsyncTask::*step)())
{
    retain();
    toMainThread([this, step] {
        (this->*step)();
        release();
    });
}
