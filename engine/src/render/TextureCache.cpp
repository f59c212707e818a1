/*
 * Keeps one texture per key and loads missing ones from files, either at once or through a
 * background worker. The worker thread reads and decodes, then posts a task to the main thread,
 * which uploads the image, stores the texture and runs the callback. The worker's mutex guards its
 * queue and flags, but the texture map has no lock, so the cache's methods belong on the main
 * thread. The map holds one reference to each texture and hands out pointers without adding
 * another.
 */
#include "engine/render/TextureCache.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {
constexpr const char* TAG = "TextureCache";
}

// One thread serves the queue in order. The wake condition signals new work or a stop; idle
// signals that a request has been handed on or that the thread is leaving.
struct TextureCache::AsyncWorker {
    struct Request {
        std::string name;
        AsyncCallback callback;
        Image::DecodeLimits limits;
    };

    std::thread thread;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<Request> queue;
    bool busy = false;
    bool stopping = false;

    void start()
    {
        // A joinable thread is already running. After stop() has joined it, this starts a new one,
        // so the worker can be restarted.
        if (thread.joinable()) return;
        stopping = false;
        thread = std::thread([this] { run(); });
    }

    void stop()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
            // Requests still queued are dropped and their callbacks never run. One already taken
            // is finished and posted before the join returns.
            queue.clear();
        }
        wake.notify_all();
        if (thread.joinable()) thread.join();
        stopping = false;
    }

    void run()
    {
        for (;;) {
            Request request;
            {
                std::unique_lock<std::mutex> lock(mutex);
                wake.wait(lock, [this] { return stopping || !queue.empty(); });
                if (stopping) break;
                request = std::move(queue.front());
                queue.pop_front();
                // Set under the same lock as the pop; otherwise waitForQueue() could see an empty
                // queue and no work while a decode is just beginning.
                busy = true;
            }
            // Reading and decoding touch neither GL nor the cache; the upload waits for the main thread.
            // Shared ownership: a dropped main-thread queue (director reset) still frees the image.
            std::shared_ptr<Image> image(new Image(), [](Image* i) { i->release(); });
            std::vector<uint8_t> bytes;
            if (!FileUtils::getInstance()->getContents(request.name, &bytes)) {
                ENGINE_LOGE(TAG, "async '%s': file not found", request.name.c_str());
                // A null image still goes to the main thread, so the callback also hears about
                // failures.
                image.reset();
            } else if (!image->initWithImageData(bytes.data(), bytes.size(), request.name, request.limits)) {
                image.reset();
            }
            // Everything moves into the main-thread task: the callback's captures (often a Ref that keeps its
            // owner alive) must be destroyed on the main thread, never here after the task already ran.
            Director::getInstance()->getScheduler()->runOnMainThread(
                [name = std::move(request.name), callback = std::move(request.callback), image = std::move(image)]() {
                    TextureCache::getInstance()->finishAsync(name, callback, image.get());
                });
            {
                std::lock_guard<std::mutex> lock(mutex);
                busy = false;
            }
            idle.notify_all();
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            busy = false;
        }
        // stop() empties the queue without signalling idle, so a thread blocked in waitForQueue()
        // depends on this last wake-up.
        idle.notify_all();
    }
};

TextureCache* TextureCache::getInstance()
{
    static TextureCache instance;
    return &instance;
}

TextureCache::TextureCache() : _worker(new AsyncWorker()) {}

TextureCache::~TextureCache()
{
    _worker->stop();
    // Process exit: the GL context is gone or going; leave the GL names to it.
    for (auto& entry : _textures) entry.second->release();
    _textures.clear();
}

// The returned pointer is borrowed; retain it if it must survive removal from the cache.
Texture2D* TextureCache::getTextureForKey(const std::string& key) const
{
    const auto it = _textures.find(key);
    return it == _textures.end() ? nullptr : it->second;
}

Texture2D* TextureCache::addImage(const std::string& name)
{
    if (Texture2D* cached = getTextureForKey(name)) return cached;
    if (name.empty()) {
        ENGINE_LOGE(TAG, "addImage: empty name");
        return nullptr;
    }
    std::vector<uint8_t> bytes;
    if (!FileUtils::getInstance()->getContents(name, &bytes)) {
        ENGINE_LOGE(TAG, "addImage '%s': file not found", name.c_str());
        return nullptr;
    }
    Image image;
    if (!image.initWithImageData(bytes.data(), bytes.size(), name)) return nullptr;
    return addImage(&image, name);
}

// An existing key wins: passing a different image under it returns the old texture and ignores the
// new pixels.
Texture2D* TextureCache::addImage(const Image* image, const std::string& key)
{
    if (Texture2D* cached = getTextureForKey(key)) return cached;
    if (!image) {
        ENGINE_LOGE(TAG, "addImage '%s': null image", key.c_str());
        return nullptr;
    }
    auto* texture = new Texture2D();
    if (!texture->initWithImage(image)) {
        ENGINE_LOGE(TAG, "addImage '%s': upload failed", key.c_str());
        texture->release();
        return nullptr;
    }
    // The reference from new passes to the map, hence no autorelease here.
    _textures.emplace(key, texture);
    return texture;
}

void TextureCache::addImageAsync(const std::string& name, AsyncCallback callback)
{
    addImageAsync(name, std::move(callback), Image::ASSET_LIMITS);
}

void TextureCache::addImageAsync(const std::string& name, AsyncCallback callback, const Image::DecodeLimits& limits)
{
    if (Texture2D* cached = getTextureForKey(name)) {
        // On a hit the callback runs before this method returns, so callers must be ready for both
        // immediate and later delivery.
        if (callback) callback(cached);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(_worker->mutex);
        // Queued before the thread starts or is notified. The wait checks the queue itself, so a
        // notification sent before the worker waits isn't missed.
        _worker->queue.push_back({name, std::move(callback), limits});
    }
    _worker->start();
    _worker->wake.notify_one();
}

void TextureCache::finishAsync(const std::string& name, const AsyncCallback& callback, const Image* image)
{
    // Looks again because the same name may have been queued twice or loaded directly meanwhile.
    // The second result then reuses the first texture, and its own decoded image is discarded.
    Texture2D* texture = getTextureForKey(name);
    if (!texture && image) texture = addImage(image, name);
    if (callback) callback(texture);
}

// Finds the entry by pointer, a linear search. A texture that isn't cached is left alone, since
// the cache holds no reference to release.
void TextureCache::removeTexture(Texture2D* texture)
{
    if (!texture) return;
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second == texture) {
            it = _textures.erase(it);
            texture->release();
            return;
        }
        ++it;
    }
}

void TextureCache::removeTextureForKey(const std::string& key)
{
    const auto it = _textures.find(key);
    if (it == _textures.end()) return;
    Texture2D* texture = it->second;
    _textures.erase(it);
    texture->release();
}

void TextureCache::removeUnusedTextures()
{
    for (auto it = _textures.begin(); it != _textures.end();) {
        Texture2D* texture = it->second;
        // A count of 1 means the cache is the sole owner. A texture retained once elsewhere has 2
        // and stays.
        if (texture->getReferenceCount() == 1) {
            it = _textures.erase(it);
            texture->release();
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures()
{
    // Moving the map out first means the member is already empty when the releases start
    // destroying textures; the clear() covers the unspecified state a move leaves.
    auto old = std::move(_textures);
    _textures.clear();
    for (auto& entry : old) entry.second->release();
}

// Blocks until every request has been decoded and posted. It doesn't wait for the posted
// main-thread tasks, so callbacks may still be pending on return.
void TextureCache::waitForQueue()
{
    std::unique_lock<std::mutex> lock(_worker->mutex);
    _worker->idle.wait(lock, [this] { return _worker->queue.empty() && !_worker->busy; });
}

void TextureCache::purge()
{
    // Joins the worker before the textures go, so no decode is still running. The next async
    // request starts it again.
    _worker->stop();
    removeAllTextures();
}

} // namespace engine
