#pragma once

#include "engine/render/Image.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

namespace engine {

class Image;
class Texture2D;

/// Textures by key: the asset-relative name as the caller gave it (no path resolution in the key).
/// Singleton; main thread only, except that addImageAsync decodes on a worker thread and always calls
/// back on the main thread (through the Director's run-on-main-thread queue). The cache retains its
/// textures until removed or purged; a texture taken from it must be retained to outlive removal.
class TextureCache {
public:
    using AsyncCallback = std::function<void(Texture2D*)>;

    static TextureCache* getInstance();

    Texture2D* getTextureForKey(const std::string& key) const;
    /// The cached texture, else loads the file through FileUtils, decodes and uploads it.
    /// Null (logged) when the file is missing or does not decode.
    Texture2D* addImage(const std::string& name);
    /// Uploads `image` under `key`, or returns the texture already held under it.
    Texture2D* addImage(const Image* image, const std::string& key);
    /// As addImage(name) without blocking: reads and decodes on the worker, uploads on the main thread,
    /// then calls `callback` there with the texture (null on failure). A cached name calls back at
    /// once. Requests are served in order.
    void addImageAsync(const std::string& name, AsyncCallback callback);
    /// The same, decoding within other caps (Image::NETWORK_LIMITS for downloaded pictures).
    void addImageAsync(const std::string& name, AsyncCallback callback, const Image::DecodeLimits& limits);
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    void removeAllTextures();
    /// Releases the textures nobody but the cache holds any more (the pictures of a screen that has gone),
    /// so their memory is free before the next screen loads its own.
    void removeUnusedTextures();
    size_t getTextureCount() const { return _textures.size(); }

    /// Blocks until the worker has no queued or running request (tests and shutdown).
    void waitForQueue();
    /// Stops the worker and releases all textures (end of the GL context).
    void purge();

private:
    struct AsyncWorker;

    TextureCache();
    ~TextureCache();
    /// Main-thread half of an async load; `image` is null when reading or decoding failed.
    void finishAsync(const std::string& name, const AsyncCallback& callback, const Image* image);

    std::unordered_map<std::string, Texture2D*> _textures;
    std::unique_ptr<AsyncWorker> _worker;
};

} // namespace engine
