// What the texture cache lets go of when a screen has gone.

#include <gtest/gtest.h>

#include "GLSceneFixture.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"

using namespace engine;
using namespace rendertest;

namespace {

using TextureCacheTest = GLSceneTest;

// Goes through a real PNG encode and decode, then caches the result under key; the caller gets a
// pointer without a reference of its own.
Texture2D* addPicture(const std::string& key)
{
    const std::vector<uint8_t> png = encodePng(8, 8, [](int, int) { return kGreen; });
    Image image;
    EXPECT_TRUE(image.initWithImageData(png.data(), png.size(), key));
    return TextureCache::getInstance()->addImage(&image, key);
}

TEST_F(TextureCacheTest, RemoveUnusedKeepsOnlyTexturesSomethingStillHolds)
{
    TextureCache* cache = TextureCache::getInstance();
    cache->removeAllTextures();
    Texture2D* shown = addPicture("shown");
    addPicture("gone");
    Texture2D* held = addPicture("held");
    // A bare reference with no sprite: the purge must respect a holder outside the scene too.
    held->retain();
    Sprite* sprite = Sprite::createWithTexture(shown);
    sprite->setPosition(Vec2(100.f, 100.f));
    scene_->addChild(sprite);
    // A sprite of a screen that has been removed: only the cache holds its texture once it is gone.
    Sprite* old = Sprite::createWithTexture(cache->getTextureForKey("gone"));
    scene_->addChild(old);
    // Drops the pool's references, so that removeChild frees old and with it the last use of its
    // texture; otherwise the purge would still find it in use.
    AutoreleasePool::current()->clear();
    scene_->removeChild(old);
    // Taking the sprite away evicts nothing: the three textures stay until the purge.
    ASSERT_EQ(3u, cache->getTextureCount());

    cache->removeUnusedTextures();
    EXPECT_EQ(2u, cache->getTextureCount());
    EXPECT_EQ(nullptr, cache->getTextureForKey("gone"));
    EXPECT_EQ(shown, cache->getTextureForKey("shown"));
    EXPECT_EQ(held, cache->getTextureForKey("held"));
    frame();
    EXPECT_TRUE(near(pixel(100, 100), kGreen, 8));

    // Once these two holders are gone, the cache alone owns both textures and a second purge
    // empties it.
    held->release();
    scene_->removeChild(sprite);
    cache->removeUnusedTextures();
    EXPECT_EQ(0u, cache->getTextureCount());
}

} // namespace
