#pragma once

#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/base/Vector.h"

namespace engine {
class HttpClient;
class HttpResponse;
class Node;
class Sprite;
} // namespace engine

/// How a picture of content size (w, h) is fitted to a target size (W, H) by scaling the target node.
enum TYPE_SCALE {
    SCALE_STRETCH = 0, // x by W / w, y by H / h (also 3)
    SCALE_FIT = 1,     // both by min(W / w, H / h) (also 4)
    SCALE_FILL = 2,    // both by max(W / w, H / h) (any other value)
};

/// One remote picture shown in a node: looked up in the picture cache under the writable path, otherwise
/// queued for download on ManagerImageLoader. A job holds one reference to itself from creation until it
/// ends (picture applied, download failed, target gone, or cleared from the queue); the queue's lists
/// hold their own. Main thread only, except startDownload() (the picture worker).
///
/// Only the newest job asked for a target may change it: an older job on the same target that is still
/// pending, downloading or loading its texture ends without touching it.
class ImageLoader : public engine::Ref {
public:
    using Callback = std::function<void()>;
    using LoadedCallback = std::function<void(engine::Node* target, engine::Sprite* sprite)>;

    static void loadImage(const std::string& url, engine::Node* node, const engine::Size& size, int placeholder,
                          int type, Callback onBegin, Callback onFail, LoadedCallback onLoaded);
    static void loadImage(const std::string& url, engine::Node* node, const engine::Size& size, int type);
    static void loadImage(const std::string& url, engine::Node* node, const engine::Size& size, int placeholder,
                          int type);
    static void loadCircleImage(const std::string& url, engine::Node* node, float radius, int placeholder, int type,
                                Callback onBegin, Callback onFail, LoadedCallback onLoaded);
    static void loadCircleImage(const std::string& url, engine::Node* node, float radius, int type);
    static void loadCircleImage(const std::string& url, engine::Node* node, float radius, int placeholder, int type);

    /// The cache file of `url`: writable path + "cacle_img/" + name. The name is the url's base64 text +
    /// ".png" when that text has no '/' and the name fits in 255 bytes; otherwise a form no such name can
    /// take: '/' written as '_', or "_<md5 of url>.png" when still too long. `create` makes the folder.
    static std::string getFullPathFromUrl(const std::string& url, bool create);
    /// The scales that fit a picture of `content` into `target` by the rule `type`; (1, 1) for an empty size.
    static engine::Size fitScale(int type, const engine::Size& content, const engine::Size& target);

    // Operations of a job, used by the queue and the engine.
    void setCallbackImageExit();
    void clearNodeCallback();
    void onImageEnter();
    void onImageExit();
    void startDownload();
    void onHttpRequestCompleted(engine::HttpClient* client, engine::HttpResponse* response);
    void processDataNew(bool fromNetwork, const std::string& path);
    void processImageNormalNew(bool fromNetwork, const std::string& path);
    void processImageCircleNew(bool fromNetwork, const std::string& path);

    engine::Node* getTarget() const { return target; }
    const std::string& getUrl() const { return url; }
    bool isEntered() const { return entered; }
    /// True once the job has dropped its own reference.
    bool hasEnded() const { return ended; }
    /// Ends a job taken off the queue before its download started.
    void endFromQueue() { end(); }

    ~ImageLoader() override;

private:
    ImageLoader() = default;
    static ImageLoader* makeJob(int mode, const std::string& url, engine::Node* node, const engine::Size& size,
                                int type, Callback onBegin, Callback onFail, LoadedCallback onLoaded);
    /// Drops the job's own reference, once.
    void end();
    /// Whether this job is the newest one asked for its target.
    bool isCurrentForTarget() const;
    void forgetCurrentForTarget();
    /// A picture that does not decode: removed from the cache, and the job's failure callback runs.
    void failToDecode(const std::string& path);
    /// Runs the finishing halves of a download on the manager, when it still exists.
    void finishDownload();
    /// Writes the body beside the cache file and renames it into place; false leaves no file.
    static bool writeCacheFile(const std::string& path, const std::vector<char>& body);

    int mode = 0;
    int typeScale = 0;
    std::string url;
    Callback onBegin;
    Callback onFail;
    LoadedCallback onLoaded;
    engine::Size targetSize;
    bool entered = false;
    engine::Vector<engine::Node*> heldTargets;
    engine::Node* target = nullptr;
    bool ended = false;
};
