#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/base/Ref.h"
#include "engine/base/Vector.h"

class ImageLoader;

/// The process-wide picture download queue: one worker thread starts one download at a time, newest
/// request first. Lists and counters are guarded by one mutex; everything but the worker runs on the main
/// thread. Lives from the first getInstance() until destroy(), which stops and joins the worker.
class ManagerImageLoader : public engine::Ref {
public:
    /// The singleton, or null when none exists (a late completion must not create one).
    static ManagerImageLoader* instance;

    /// The singleton, created when there is none; starts the worker whenever it is not running.
    static ManagerImageLoader* getInstance();

    void addImgLoaderToQueue(ImageLoader* job);
    void onfinishDown(ImageLoader* job);
    void processFinishDownload();
    /// Ends every pending job and forgets the ones downloading (their downloads still end them).
    void clearQueue();
    /// clearQueue(), stops and joins the worker, forgets the singleton.
    void destroy();

    size_t pendingCount();
    size_t inProgressCount();
    int getActiveCount();

    ~ManagerImageLoader() override;

private:
    ManagerImageLoader() = default;
    void startWorker();
    void stopWorker();
    void threadManagerImgloader();

    bool running = false;
    engine::Vector<ImageLoader*> pending;
    engine::Vector<ImageLoader*> inProgress;
    int activeCount = 0;
    std::mutex lock;
    std::condition_variable wakeUp;
    std::thread worker;
};
