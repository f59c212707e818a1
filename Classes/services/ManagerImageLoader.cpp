#include "services/ManagerImageLoader.h"

#include "services/ImageLoader.h"

ManagerImageLoader* ManagerImageLoader::instance = nullptr;

ManagerImageLoader* ManagerImageLoader::getInstance()
{
    if (!instance) instance = new ManagerImageLoader(); // the singleton's reference, dropped by destroy()
    instance->startWorker();
    return instance;
}

ManagerImageLoader::~ManagerImageLoader()
{
    stopWorker();
    if (instance == this) instance = nullptr;
}

void ManagerImageLoader::startWorker()
{
    std::lock_guard<std::mutex> guard(lock);
    if (running) return;
    if (worker.joinable()) return; // stopping: destroy() joins it
    running = true;
    worker = std::thread([this]() { threadManagerImgloader(); });
}

void ManagerImageLoader::stopWorker()
{
    {
        std::lock_guard<std::mutex> guard(lock);
        running = false;
    }
    wakeUp.notify_all();
    if (worker.joinable()) worker.join();
}

void ManagerImageLoader::addImgLoaderToQueue(ImageLoader* job)
{
    if (!job) return;
    {
        std::lock_guard<std::mutex> guard(lock);
        // Older requests for the same target show nothing: their downloads still fill the cache.
        for (ImageLoader* other : pending) {
            if (other != job && other->getTarget() == job->getTarget()) other->clearNodeCallback();
        }
        for (ImageLoader* other : inProgress) {
            if (other->getTarget() == job->getTarget()) other->clearNodeCallback();
        }
        pending.insert(0, job);
    }
    wakeUp.notify_all();
}

void ManagerImageLoader::threadManagerImgloader()
{
    std::unique_lock<std::mutex> guard(lock);
    for (;;) {
        wakeUp.wait(guard, [this]() { return !running || (!pending.empty() && activeCount == 0); });
        if (!running) return;
        ImageLoader* job = pending.at(0);
        // Listed in progress before leaving pending, so the worker never drops the last hold on a job.
        inProgress.pushBack(job);
        pending.erase(0);
        ++activeCount;
        job->startDownload();
    }
}

void ManagerImageLoader::onfinishDown(ImageLoader* job)
{
    // Callers hold the job through this call, so leaving the list never frees it mid-completion.
    std::lock_guard<std::mutex> guard(lock);
    for (size_t i = 0; i < inProgress.size(); ++i) {
        if (inProgress.at(i) == job) {
            inProgress.erase(i);
            break;
        }
    }
}

void ManagerImageLoader::processFinishDownload()
{
    {
        std::lock_guard<std::mutex> guard(lock);
        if (activeCount > 0) --activeCount;
    }
    wakeUp.notify_all();
}

void ManagerImageLoader::clearQueue()
{
    engine::Vector<ImageLoader*> dropped;
    {
        std::lock_guard<std::mutex> guard(lock);
        dropped = pending;
        pending.clear();
        inProgress.clear();
    }
    // Ended outside the lock: ending a job touches its target's hooks.
    for (ImageLoader* job : dropped) {
        job->clearNodeCallback();
        job->endFromQueue();
    }
}

void ManagerImageLoader::destroy()
{
    retain();
    clearQueue();
    stopWorker();
    if (instance == this) {
        instance = nullptr;
        release(); // the singleton's reference
    }
    release();
}

size_t ManagerImageLoader::pendingCount()
{
    std::lock_guard<std::mutex> guard(lock);
    return pending.size();
}

size_t ManagerImageLoader::inProgressCount()
{
    std::lock_guard<std::mutex> guard(lock);
    return inProgress.size();
}

int ManagerImageLoader::getActiveCount()
{
    std::lock_guard<std::mutex> guard(lock);
    return activeCount;
}
