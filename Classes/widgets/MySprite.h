#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "engine/base/Rect.h"
#include "engine/base/Vector.h"
#include "engine/scene/Sprite.h"
#include "widgets/Object4Load.h"

namespace engine {
class Scale9Sprite;
class SpriteFrame;
class Texture2D;
} // namespace engine

/// The one way the game turns an image id into a picture. Textures live in the engine's texture cache
/// under the image table's asset name; the bytes come from the image pack (restoring a blanked PNG or
/// JPEG header) or from the plain asset. The makers run on the main thread. An instance exists only as
/// the background loader's singleton, whose worker decodes pack pictures off the main thread.
class MySprite : public engine::Sprite {
public:
    /// The texture of `id`, or null (logged) for an id outside the table, a pack record whose data file is
    /// missing, bytes that do not decode, or a plain asset that does not load. A record that does not fit
    /// its data file is refused and the plain asset stands in, as for size 0.
    static engine::Texture2D* getTexttureCacle(int id);
    /// A sprite of the whole texture. A missing texture yields a visible placeholder picture.
    static engine::Sprite* create(int id);
    static engine::Sprite* create(int id, const engine::Rect& rect);
    static engine::SpriteFrame* createSpriteFrame(int id, const engine::Rect& rect);
    /// Nine-slice over the whole picture; null when it cannot be initialised.
    static engine::Scale9Sprite* createUiScale(const engine::Rect& capInsets, int id);
    static engine::Scale9Sprite* createUiScale(int id, const engine::Rect& rect, const engine::Rect& capInsets);
    /// Gives `sprite` the texture of `id` and a rectangle over all of it; with no texture, no texture and
    /// a zero rectangle.
    static void setTexture(engine::Sprite* sprite, int id);

    /// The loader singleton; created with its worker thread on first call.
    static MySprite* getInstance();
    /// Main thread. Calls back at once when the texture is cached, else queues a request whose callback
    /// runs on the main thread with the texture (null on failure).
    static void getTexttureAsync(int id, Object4Load::Callback callback);

    void initLoad();
    void loadImgAsync();
    /// Worker thread: decodes the request's bytes into its image. Touches no texture and no node.
    bool loadTexttureAsync(Object4Load* request);

    /// The stand-in texture shown for a picture that cannot be loaded (magenta and black checks).
    static engine::Texture2D* placeholderTexture();

private:
    MySprite() = default;
    static engine::Texture2D* textureOrPlaceholder(int id);

    std::thread mThreadLoad;
    std::atomic<bool> mIsRunning{false};
    std::mutex mMutexLoad;
    std::condition_variable mCondLoad;
    engine::Vector<Object4Load*> mListLoad;
};
