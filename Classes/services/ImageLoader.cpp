#include "services/ImageLoader.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/network/HttpClient.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Sprite.h"
#include "frame/BaseLayer.h"
#include "services/ManagerImageLoader.h"
#include "utils/Base64.h"
#include "utils/MD5.h"
#include "widgets/MySprite.h"

using namespace engine;

namespace {

const char* const TAG = "ImageLoader";
constexpr float CONNECT_TIMEOUT = 15.f;
constexpr float READ_TIMEOUT = 30.f;
constexpr size_t MAX_PICTURE_BYTES = 8 * 1024 * 1024;
constexpr size_t MAX_FILE_NAME = 255;

/// The newest job asked for each target (main thread only). A job leaves it when it ends.
std::unordered_map<Node*, ImageLoader*>& currentJobs()
{
    static std::unordered_map<Node*, ImageLoader*> jobs;
    return jobs;
}

/// The job whose enter and exit hooks are on each target (main thread only). The newest job asked for a
/// target need not be it: a request served from the cache sets no hooks, so an older download keeps its own.
std::unordered_map<Node*, ImageLoader*>& hookOwners()
{
    static std::unordered_map<Node*, ImageLoader*> owners;
    return owners;
}

bool readFile(const std::string& path, std::vector<uint8_t>* bytes)
{
    return FileUtils::getInstance()->getContents(path, bytes);
}

/// The texture of a cached picture decoded within the caps of downloaded pictures; null when it does not decode.
Texture2D* cappedTexture(const std::string& path)
{
    TextureCache* cache = TextureCache::getInstance();
    if (Texture2D* texture = cache->getTextureForKey(path)) return texture;
    std::vector<uint8_t> bytes;
    Texture2D* texture = nullptr;
    Image* image = new Image();
    if (readFile(path, &bytes) && image->initWithImageData(bytes.data(), bytes.size(), path, Image::NETWORK_LIMITS))
        texture = cache->addImage(image, path);
    image->release();
    return texture;
}

/// A retained job for a function that may run later or be dropped unrun.
std::shared_ptr<ImageLoader> holdJob(ImageLoader* job)
{
    job->retain();
    return std::shared_ptr<ImageLoader>(job, [](ImageLoader* j) { j->release(); });
}

} // namespace

ImageLoader::~ImageLoader()
{
    clearNodeCallback();
    forgetCurrentForTarget();
}

ImageLoader* ImageLoader::makeJob(int mode, const std::string& url, Node* node, const Size& size, int type,
                                  Callback onBegin, Callback onFail, LoadedCallback onLoaded)
{
    auto* job = new ImageLoader(); // this reference is the job's own, dropped by end()
    job->mode = mode;
    job->typeScale = type;
    job->targetSize = size;
    job->url = url;
    job->onBegin = std::move(onBegin);
    job->onFail = std::move(onFail);
    job->onLoaded = std::move(onLoaded);
    job->target = node;
    currentJobs()[node] = job;
    if (job->onBegin) job->onBegin();
    return job;
}

void ImageLoader::loadImage(const std::string& url, Node* node, const Size& size, int placeholder, int type,
                            Callback onBegin, Callback onFail, LoadedCallback onLoaded)
{
    if (!node) return;
    ImageLoader* job = makeJob(0, url, node, size, type, std::move(onBegin), std::move(onFail), std::move(onLoaded));
    const std::string path = getFullPathFromUrl(url, false);
    if (FileUtils::getInstance()->isFileExist(path)) {
        job->processDataNew(false, path);
        return;
    }
    if (placeholder >= 0) {
        if (auto* sprite = dynamic_cast<Sprite*>(node)) MySprite::setTexture(sprite, placeholder);
    }
    job->setCallbackImageExit();
    ManagerImageLoader::getInstance()->addImgLoaderToQueue(job);
}

void ImageLoader::loadImage(const std::string& url, Node* node, const Size& size, int type)
{
    loadImage(url, node, size, -1, type, nullptr, nullptr, nullptr);
}

void ImageLoader::loadImage(const std::string& url, Node* node, const Size& size, int placeholder, int type)
{
    loadImage(url, node, size, placeholder, type, nullptr, nullptr, nullptr);
}

namespace {

Sprite* firstSpriteChild(Node* node)
{
    for (Node* child : node->getChildren()) {
        if (auto* sprite = dynamic_cast<Sprite*>(child)) return sprite;
    }
    return nullptr;
}

} // namespace

void ImageLoader::loadCircleImage(const std::string& url, Node* node, float radius, int placeholder, int type,
                                  Callback onBegin, Callback onFail, LoadedCallback onLoaded)
{
    if (!node) return;
    const Size size(2.f * radius, 2.f * radius);
    ImageLoader* job = makeJob(1, url, node, size, type, std::move(onBegin), std::move(onFail), std::move(onLoaded));
    const std::string path = getFullPathFromUrl(url, false);
    if (FileUtils::getInstance()->isFileExist(path)) {
        job->processDataNew(false, path);
        return;
    }
    if (placeholder >= 0) {
        if (Sprite* sprite = firstSpriteChild(node)) {
            MySprite::setTexture(sprite, placeholder);
            const Size content = sprite->getContentSize();
            if (content.width > 0.f && content.height > 0.f)
                sprite->setScale(std::min(size.width / content.width, size.height / content.height));
        }
    }
    job->setCallbackImageExit();
    ManagerImageLoader::getInstance()->addImgLoaderToQueue(job);
}

void ImageLoader::loadCircleImage(const std::string& url, Node* node, float radius, int type)
{
    loadCircleImage(url, node, radius, -1, type, nullptr, nullptr, nullptr);
}

void ImageLoader::loadCircleImage(const std::string& url, Node* node, float radius, int placeholder, int type)
{
    loadCircleImage(url, node, radius, placeholder, type, nullptr, nullptr, nullptr);
}

std::string ImageLoader::getFullPathFromUrl(const std::string& url, bool create)
{
    FileUtils* files = FileUtils::getInstance();
    const std::string folder = files->getWritablePath() + "cacle_img";
    if (create && !files->isDirectoryExist(folder)) files->createDirectory(folder);
    std::string name =
        base64_encode(reinterpret_cast<const unsigned char*>(url.data()), static_cast<unsigned int>(url.size()));
    // Base64 never holds '_': every name that differs from the plain form carries one, so two URLs never
    // share a file and an old file under a stripped name is never taken for such a URL.
    std::replace(name.begin(), name.end(), '/', '_');
    name += ".png";
    if (name.size() > MAX_FILE_NAME) name = "_" + MD5(url).hexdigest() + ".png";
    return folder + "/" + name;
}

Size ImageLoader::fitScale(int type, const Size& content, const Size& target)
{
    if (content.width <= 0.f || content.height <= 0.f) return Size(1.f, 1.f);
    const float sx = target.width / content.width;
    const float sy = target.height / content.height;
    if (type == 0 || type == 3) return Size(sx, sy);
    if (type == 1 || type == 4) return Size(std::min(sx, sy), std::min(sx, sy));
    return Size(std::max(sx, sy), std::max(sx, sy));
}

void ImageLoader::end()
{
    if (ended) return;
    ended = true;
    // The hooks call this job by its address: none may stay on the target once the job can be freed.
    clearNodeCallback();
    forgetCurrentForTarget();
    release();
}

bool ImageLoader::isCurrentForTarget() const
{
    if (!target) return false;
    auto it = currentJobs().find(target);
    return it != currentJobs().end() && it->second == this;
}

void ImageLoader::forgetCurrentForTarget()
{
    for (auto it = currentJobs().begin(); it != currentJobs().end(); ++it) {
        if (it->second == this) {
            currentJobs().erase(it);
            return;
        }
    }
}

void ImageLoader::setCallbackImageExit()
{
    if (!target) return;
    heldTargets.pushBack(target);
    auto enter = [this]() { onImageEnter(); };
    auto exit = [this]() { onImageExit(); };
    if (auto* layer = dynamic_cast<BaseLayer*>(target)) {
        layer->onBaselayerEnter(enter);
        layer->onBaselayerExit(exit);
    } else {
        target->setOnEnterCallback(enter);
        target->setOnExitCallback(exit);
    }
    hookOwners()[target] = this;
    if (target->isRunning()) entered = true;
}

void ImageLoader::clearNodeCallback()
{
    // Only the job that set the target's hooks clears them: a newer job may have set its own since, and an
    // older job letting go must not clear those, or a recycled cell built outside the scene would never
    // learn that it entered and never show its picture.
    if (target && !heldTargets.empty()) {
        auto owner = hookOwners().find(target);
        if (owner != hookOwners().end() && owner->second == this) {
            hookOwners().erase(owner);
            if (auto* layer = dynamic_cast<BaseLayer*>(target)) {
                layer->onBaselayerEnter(nullptr);
                layer->onBaselayerExit(nullptr);
            } else {
                target->setOnEnterCallback(nullptr);
                target->setOnExitCallback(nullptr);
            }
        }
        heldTargets.clear(); // may free the target
    }
    target = nullptr;
}

void ImageLoader::onImageEnter() { entered = true; }

void ImageLoader::onImageExit()
{
    entered = false;
    // Unhooking may drop the last hold on the target while its exit runs: keep this job alive meanwhile.
    retain();
    clearNodeCallback();
    release();
}

void ImageLoader::startDownload()
{
    const std::string path = getFullPathFromUrl(url, false);
    if (FileUtils::getInstance()->isFileExist(path)) {
        std::shared_ptr<ImageLoader> job = holdJob(this);
        Director::getInstance()->getScheduler()->runOnMainThread([job, path]() {
            job->processDataNew(true, path);
            job->finishDownload();
        });
        return;
    }
    auto* request = new HttpRequest();
    request->setUrl(url);
    request->setConnectTimeout(CONNECT_TIMEOUT);
    request->setReadTimeout(READ_TIMEOUT);
    request->setMaxBodyBytes(MAX_PICTURE_BYTES);
    std::shared_ptr<ImageLoader> job = holdJob(this);
    request->setResponseCallback(
        [job](HttpClient* client, HttpResponse* response) { job->onHttpRequestCompleted(client, response); });
    HttpClient::getInstance()->sendImmediate(request);
    request->release();
}

void ImageLoader::finishDownload()
{
    if (ManagerImageLoader* manager = ManagerImageLoader::instance) {
        manager->onfinishDown(this);
        manager->processFinishDownload();
    }
}

bool ImageLoader::writeCacheFile(const std::string& path, const std::vector<char>& body)
{
    const std::string temporary = path + ".part";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) return false;
    const size_t written = std::fwrite(body.data(), 1, body.size(), file);
    const bool closed = std::fclose(file) == 0;
    if (written != body.size() || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

void ImageLoader::onHttpRequestCompleted(HttpClient*, HttpResponse* response)
{
    retain(); // finishing may drop the manager's hold on this job
    if (!response || !response->isSucceed() || response->getResponseCode() != 200) {
        if (onFail) onFail();
        finishDownload();
        clearNodeCallback();
        end();
        release();
        return;
    }
    const std::string existing = getFullPathFromUrl(url, false);
    if (FileUtils::getInstance()->isFileExist(existing)) {
        processDataNew(true, existing);
        finishDownload();
        release();
        return;
    }
    const std::vector<char>& body = *response->getResponseData();
    const auto format = Image::sniffFormat(reinterpret_cast<const uint8_t*>(body.data()), body.size());
    const std::string path = getFullPathFromUrl(url, true);
    if (format == Image::Format::Unknown) {
        // An error page served with 200 is not a picture: it is never cached.
        ENGINE_LOGW(TAG, "the answer for a picture is not an image; not cached");
        if (onFail) onFail();
        clearNodeCallback();
        end();
    } else if (writeCacheFile(path, body)) {
        processDataNew(true, path);
    } else {
        ENGINE_LOGE(TAG, "could not write a picture to the cache");
        end();
    }
    finishDownload();
    release();
}

void ImageLoader::processDataNew(bool fromNetwork, const std::string& path)
{
    if (!target) {
        clearNodeCallback();
        end();
        return;
    }
    if (mode == 0) {
        processImageNormalNew(fromNetwork, path);
        return;
    }
    if (mode == 1) processImageCircleNew(fromNetwork, path);
    clearNodeCallback();
    end();
}

void ImageLoader::processImageNormalNew(bool fromNetwork, const std::string& path)
{
    if (!target || !isCurrentForTarget()) {
        clearNodeCallback();
        end();
        return;
    }
    if (fromNetwork && !entered) {
        end();
        return;
    }
    if (onLoaded) {
        Texture2D* texture = cappedTexture(path);
        if (!texture) {
            failToDecode(path);
            end();
            return;
        }
        onLoaded(target, Sprite::createWithTexture(texture));
    }
    if (!target) {
        end();
        return;
    }
    Node* held = target;
    held->retain();
    std::shared_ptr<ImageLoader> job = holdJob(this);
    TextureCache::getInstance()->addImageAsync(path, [job, held, fromNetwork, path](Texture2D* texture) {
        ImageLoader* self = job.get();
        if (!texture) {
            self->failToDecode(path);
        } else if (self->target == held && self->isCurrentForTarget() && (self->entered || !fromNetwork)) {
            if (auto* sprite = dynamic_cast<Sprite*>(held)) {
                sprite->setTexture(texture);
                const Size scale = fitScale(self->typeScale, sprite->getContentSize(), self->targetSize);
                sprite->setScaleX(scale.width);
                sprite->setScaleY(scale.height);
            }
        }
        held->release();
        self->clearNodeCallback();
        self->end();
    }, Image::NETWORK_LIMITS);
}

void ImageLoader::failToDecode(const std::string& path)
{
    // A file that does not decode would fail every later request too: drop it from the cache.
    ENGINE_LOGW(TAG, "a cached picture does not decode; removed from the cache");
    FileUtils::getInstance()->removeFile(path);
    if (onFail) onFail();
}

void ImageLoader::processImageCircleNew(bool fromNetwork, const std::string& path)
{
    if (!target || !isCurrentForTarget() || (fromNetwork && !entered)) return;
    if (onLoaded) {
        Texture2D* texture = cappedTexture(path);
        if (!texture) {
            failToDecode(path);
            return;
        }
        onLoaded(target, Sprite::createWithTexture(texture));
    }
    if (!target) return;
    auto* clip = dynamic_cast<ClippingNode*>(target);
    Sprite* sprite = clip ? firstSpriteChild(clip) : nullptr;
    if (!sprite) return;
    Texture2D* texture = cappedTexture(path);
    if (!texture) {
        failToDecode(path);
        return;
    }
    sprite->setTexture(texture);
    const Size content = sprite->getContentSize();
    if (content.width > 0.f && content.height > 0.f) {
        const float d = targetSize.width;
        sprite->setScale(std::min(d / content.width, d / content.height));
    }
}
