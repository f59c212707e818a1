/*
 * Turns numeric image ids into textures, sprites and frames, with the texture cache keyed by the
 * image's name. The direct path looks in the cache, then tries the pack record, and loads the
 * named file when there is no usable record. The creating functions put a placeholder in for a
 * missing picture, while setTexture does not. The asynchronous path queues requests for one
 * detached worker, which reads and decodes, then passes each result with a callback to the main
 * thread to become a texture. The request queue is shared between threads and guarded by
 * mMutexLoad.
 */
#include "widgets/MySprite.h"

#include <cstring>
#include <vector>

#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "res/Res.h"
#include "res/ResDefault.h"

using namespace engine;

namespace {
const char* kTag = "MySprite";
const uint8_t kPngHeader[16] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A,
                                0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52};
const uint8_t kJpegHeader[22] = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 0x4A, 0x46, 0x49, 0x46, 0x00,
                                 0x01, 0x02, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0xFF, 0xDB};
const char* kPlaceholderKey = "#missing-picture";

// The upper bound is exclusive. loadTexttureAsync relies on this check before it indexes the name
// table.
bool validId(int id) { return id >= 0 && id < ResDefault::IMG_COUNT; }

enum class PackRead {
    Ok,
    NoDataFile, // the record's data file cannot be read: the picture cannot be made
    PlainAsset, // no usable record (none, size 0, or one that does not fit its data file): the plain asset
};

// Copies the record's bytes out of its data file and restores the blanked header (logged on failure).
PackRead readPackBytes(int id, const DataResZip& rec, std::vector<uint8_t>& out)
{
    if (rec.files.empty() || rec.offsets.empty()) return PackRead::PlainAsset;
    std::vector<uint8_t> file;
    // The whole data file is read for each record, even when the picture is a small part of it.
    if (!FileUtils::getInstance()->getContents(rec.files[0], &file)) {
        ENGINE_LOGE(kTag, "image %d: data file %s is missing", id, rec.files[0].c_str());
        return PackRead::NoDataFile;
    }
    const int64_t offset = rec.offsets[0];
    const int64_t size = rec.size;
    // Sums are done in 64 bits. A record of 200 bytes at offset 900 in a file of 1000 ends at 1100
    // and is refused, while one ending exactly at 1000 is accepted.
    if (offset < 0 || size <= 0 || offset + size > static_cast<int64_t>(file.size())) {
        ENGINE_LOGE(kTag, "image %d: %lld bytes at %lld lie outside %s (%zu bytes); record refused", id,
                    static_cast<long long>(size), static_cast<long long>(offset), rec.files[0].c_str(), file.size());
        return PackRead::PlainAsset;
    }
    out.assign(file.begin() + offset, file.begin() + offset + size);
    // The table replaces the first bytes in place, so a copy shorter than the table is left as it
    // is to keep memcpy inside the buffer. Records of other types are passed on unchanged.
    if (rec.type == 1 && out.size() >= sizeof kPngHeader) std::memcpy(out.data(), kPngHeader, sizeof kPngHeader);
    if (rec.type == 2 && out.size() >= sizeof kJpegHeader) std::memcpy(out.data(), kJpegHeader, sizeof kJpegHeader);
    return PackRead::Ok;
}

// The pack record to decode, or null when the picture is a plain asset (no record, or size 0).
const DataResZip* packRecord(int id)
{
    const DataResZip* rec = Res::getInstance()->getImageRecord(id);
    return rec && rec->size > 0 ? rec : nullptr;
}
} // namespace

Texture2D* MySprite::getTexttureCacle(int id)
{
    if (!validId(id)) {
        ENGINE_LOGE(kTag, "image id %d is outside the image table", id);
        return nullptr;
    }
    const std::string name = Res::getImg(id);
    TextureCache* cache = TextureCache::getInstance();
    // A hit returns before any file is read, so the cost of the pack is paid only while the
    // texture is not cached.
    if (Texture2D* cached = cache->getTextureForKey(name)) return cached;

    const DataResZip* rec = packRecord(id);
    std::vector<uint8_t> bytes;
    const PackRead read = rec ? readPackBytes(id, *rec, bytes) : PackRead::PlainAsset;
    // The failures part here: an unreadable data file yields null, but an absent or refused record
    // still gets a try at the plain file.
    if (read == PackRead::NoDataFile) return nullptr;
    if (read == PackRead::PlainAsset) return cache->addImage(name);

    auto* image = new Image();
    Texture2D* texture = nullptr;
    if (image->initWithImageData(bytes.data(), bytes.size(), name)) texture = cache->addImage(image, name);
    // Drops the reference held since new, whether or not decoding worked.
    image->release();
    return texture;
}

Texture2D* MySprite::placeholderTexture()
{
    TextureCache* cache = TextureCache::getInstance();
    if (Texture2D* cached = cache->getTextureForKey(kPlaceholderKey)) return cached;
    constexpr int kSide = 64;
    std::vector<uint8_t> pixels(kSide * kSide * 4);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            // Squares of 16 pixels make a 4 x 4 board: pixel (0, 0) sums to 0 and is magenta, (16,
            // 0) sums to 1 and is black.
            const bool magenta = ((x / 16) + (y / 16)) % 2 == 0;
            uint8_t* p = &pixels[(y * kSide + x) * 4];
            p[0] = magenta ? 255 : 0;
            p[1] = 0;
            p[2] = magenta ? 255 : 0;
            p[3] = 255;
        }
    }
    auto* image = new Image();
    Texture2D* texture = nullptr;
    // Stored under its own key, so the pattern is drawn again only if the cache no longer has it.
    if (image->initWithRawData(pixels.data(), kSide, kSide, true)) texture = cache->addImage(image, kPlaceholderKey);
    image->release();
    return texture;
}

Texture2D* MySprite::textureOrPlaceholder(int id)
{
    if (Texture2D* texture = getTexttureCacle(id)) return texture;
    ENGINE_LOGE(kTag, "no picture for image id %d; showing the placeholder", id);
    return placeholderTexture();
}

Sprite* MySprite::create(int id)
{
    Texture2D* texture = textureOrPlaceholder(id);
    // If even the placeholder cannot be made, the caller gets a sprite created without a texture.
    return texture ? Sprite::createWithTexture(texture) : Sprite::create();
}

Sprite* MySprite::create(int id, const Rect& rect)
{
    Texture2D* texture = textureOrPlaceholder(id);
    return texture ? Sprite::createWithTexture(texture, rect) : Sprite::create();
}

SpriteFrame* MySprite::createSpriteFrame(int id, const Rect& rect)
{
    Texture2D* texture = textureOrPlaceholder(id);
    // Unlike the sprite functions this can return null, so callers must check the result.
    return texture ? SpriteFrame::createWithTexture(texture, rect) : nullptr;
}

Scale9Sprite* MySprite::createUiScale(const Rect& capInsets, int id)
{
    return createUiScale(id, Rect(), capInsets);
}

Scale9Sprite* MySprite::createUiScale(int id, const Rect& rect, const Rect& capInsets)
{
    Sprite* sprite = create(id);
    Scale9Sprite* nine = Scale9Sprite::create();
    if (!sprite || !nine || !nine->init(sprite, rect, capInsets)) return nullptr;
    return nine;
}

void MySprite::setTexture(Sprite* sprite, int id)
{
    if (!sprite) return;
    Texture2D* texture = getTexttureCacle(id);
    sprite->setTexture(texture);
    // The rectangle is reset to the full new picture, as the old one may belong to a texture of
    // another size. Without a texture it becomes empty.
    sprite->setTextureRect(texture ? Rect(Vec2(), texture->getContentSize()) : Rect());
}

MySprite* MySprite::getInstance()
{
    // Never destroyed: its worker runs until the process ends.
    static MySprite* instance = [] {
        auto* loader = new MySprite();
        loader->initLoad();
        return loader;
    }();
    return instance;
}

void MySprite::initLoad()
{
    // Set before the thread starts, because the worker's loop tests it at once and would end if it
    // were still false.
    mIsRunning = true;
    {
        std::lock_guard<std::mutex> lock(mMutexLoad);
        mListLoad.clear();
    }
    mThreadLoad = std::thread([this] { loadImgAsync(); });
    mThreadLoad.detach();
}

void MySprite::getTexttureAsync(int id, Object4Load::Callback callback)
{
    const std::string name = Res::getImg(id);
    // On a cache hit the callback runs here, before this function returns. Callers must be ready
    // for it to come either immediately or later.
    if (Texture2D* cached = name.empty() ? nullptr : TextureCache::getInstance()->getTextureForKey(name)) {
        if (callback) callback(cached);
        return;
    }
    MySprite* loader = getInstance();
    Object4Load* request = Object4Load::create(id, std::move(callback));
    {
        std::lock_guard<std::mutex> lock(loader->mMutexLoad);
        loader->mListLoad.pushBack(request);
    }
    // Notifying after the lock is released spares the woken worker a wait for the mutex.
    loader->mCondLoad.notify_one();
}

void MySprite::loadImgAsync()
{
    while (mIsRunning) {
        Object4Load* request = nullptr;
        {
            std::unique_lock<std::mutex> lock(mMutexLoad);
            // The condition covers spurious wake-ups and requests queued before the worker began
            // to wait, whose notification it would have missed.
            mCondLoad.wait(lock, [this] { return !mListLoad.empty(); });
            request = mListLoad.front();
            // Taken before the erase, so that the request outlives its place in the list. Each
            // path below gives this reference back exactly once.
            request->retain();
            mListLoad.erase(0);
        }
        // Reading and decoding happen outside the lock, so other threads can queue requests
        // meanwhile.
        const bool ok = loadTexttureAsync(request);
        if (!request->callback) {
            request->release();
            continue;
        }
        Director::getInstance()->getScheduler()->runOnMainThread([request, ok] {
            const std::string name = Res::getImg(request->id);
            TextureCache* cache = TextureCache::getInstance();
            // The cache is asked again because the same picture may have been loaded while this
            // request waited. Two requests for one id then share the first texture, and the second
            // image is not added.
            Texture2D* texture = name.empty() ? nullptr : cache->getTextureForKey(name);
            if (!texture && ok && request->image) texture = cache->addImage(request->image, name);
            // The callback also runs after a failure, with null when no texture is found, so it
            // must check its argument.
            request->callback(texture);
            request->release();
        });
    }
}

bool MySprite::loadTexttureAsync(Object4Load* request)
{
    if (!validId(request->id)) return false;
    auto* image = new Image();
    bool ok = false;
    const std::string& name = ResDefault::R_Img[request->id];
    const DataResZip* rec = packRecord(request->id);
    std::vector<uint8_t> bytes;
    const PackRead read = rec ? readPackBytes(request->id, *rec, bytes) : PackRead::PlainAsset;
    // With an unreadable data file neither branch runs and ok stays false, which matches the null
    // result of the direct path.
    if (read == PackRead::Ok)
        ok = image->initWithImageData(bytes.data(), bytes.size(), name);
    else if (read == PackRead::PlainAsset)
        ok = image->initWithImageFile(name);
    if (!ok) {
        image->release();
        return false;
    }
    // On success the image's reference goes to the request with the pointer, so it is released
    // here only on failure.
    request->image = image;
    return true;
}
