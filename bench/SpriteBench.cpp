// Frame cost of many moving, rotating sprites drawn headless at 1200 x 720 through the real renderer
// (EGL on Mesa). Reports ms per frame (the Time column, wall clock) and draw calls per frame, and
// searches the largest sprite count that stays under one 60 Hz frame (16.7 ms). llvmpipe scales with
// cores and shares them with whatever else runs: compare runs on one quiet machine.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/platform/GLViewEGL.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

GLViewEGL* sharedView()
{
    static GLViewEGL* view = [] {
        GLViewEGL* v = GLViewEGL::create("sprite-bench", 1200, 720);
        if (v) {
            v->retain();
            v->setDesignResolutionSize(1200, 720, ResolutionPolicy::EXACT_FIT);
        }
        return v;
    }();
    return view;
}

/// 32 x 32 disc with a soft edge, so blending does real work.
Texture2D* makeTexture(uint8_t r, uint8_t g, uint8_t b)
{
    std::vector<uint8_t> rgba(32 * 32 * 4);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const float d = std::hypot(static_cast<float>(x) - 15.5f, static_cast<float>(y) - 15.5f);
            const float a = std::fmax(0.f, std::fmin(1.f, 16.f - d));
            uint8_t* p = &rgba[static_cast<size_t>(y * 32 + x) * 4];
            p[0] = r;
            p[1] = g;
            p[2] = b;
            p[3] = static_cast<uint8_t>(a * 255.f);
        }
    Image image;
    image.initWithRawData(rgba.data(), 32, 32, false);
    auto* texture = new Texture2D();
    texture->initWithImage(&image);
    return texture;
}

/// A running scene of `count` sprites over `textureCount` textures, moved and turned every frame.
/// Grouped: each texture's sprites are contiguous in tree order (one parent per sprite sheet, as a game
/// lays them out), so each texture is one batch. Interleaved: textures alternate sprite by sprite, the
/// worst case, where keeping the drawing order costs one draw call per sprite.
class SpriteField {
public:
    SpriteField(int count, int textureCount, bool interleaved)
    {
        Director* director = Director::getInstance();
        director->resetForTests();
        director->setOpenGLView(sharedView());
        for (int t = 0; t < textureCount; ++t)
            _textures.push_back(makeTexture(static_cast<uint8_t>(255 - 60 * t), static_cast<uint8_t>(60 * t), 128));
        Scene* scene = Scene::create();
        _sprites.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            const int t =
                interleaved ? i % textureCount : static_cast<int>(static_cast<long>(i) * textureCount / count);
            Sprite* s = Sprite::createWithTexture(_textures[static_cast<size_t>(t)]);
            s->setPosition(Vec2(static_cast<float>((i * 37) % 1200), static_cast<float>((i * 53) % 720)));
            scene->addChild(s);
            _sprites.push_back(s);
        }
        director->runWithScene(scene);
    }
    ~SpriteField()
    {
        _sprites.clear();
        Director::getInstance()->resetForTests();
        for (Texture2D* t : _textures) t->release();
    }

    void frame()
    {
        for (size_t i = 0; i < _sprites.size(); ++i) {
            Sprite* s = _sprites[i];
            const Vec2& p = s->getPosition();
            float x = p.x + 1.f + static_cast<float>(i % 3);
            if (x > 1216.f) x = -16.f;
            s->setPosition(Vec2(x, p.y));
            s->setRotation(s->getRotation() + 2.f);
        }
        Director::getInstance()->mainLoop(1.f / 60.f);
        glFinish(); // count the rasteriser's work, not just the submission
    }

    unsigned int drawCalls() const { return Director::getInstance()->getRenderer()->getDrawCallCount(); }

private:
    std::vector<Texture2D*> _textures;
    std::vector<Sprite*> _sprites; // owned by the scene
};

void BM_MovingSprites(benchmark::State& state)
{
    if (!sharedView()) {
        state.SkipWithError("no headless EGL context");
        return;
    }
    SpriteField field(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state.range(2) != 0);
    field.frame(); // warm-up: programs and buffers
    for (auto _ : state) field.frame();
    state.counters["draw_calls"] = field.drawCalls();
    state.counters["sprites"] = static_cast<double>(state.range(0));
    state.counters["textures"] = static_cast<double>(state.range(1));
}
BENCHMARK(BM_MovingSprites)
    ->ArgsProduct({{1000, 10000, 50000}, {1}, {0}})
    ->ArgsProduct({{1000, 10000, 50000}, {4}, {0, 1}})
    ->ArgNames({"N", "textures", "interleaved"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

double msPerFrame(int count, int textureCount, bool interleaved)
{
    SpriteField field(count, textureCount, interleaved);
    field.frame();
    // Median of several frames: other work on the machine shows up as outliers, not as a shift.
    std::vector<double> ms;
    for (int i = 0; i < 15; ++i) {
        const auto start = std::chrono::steady_clock::now();
        field.frame();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(ms.begin(), ms.begin() + 7, ms.end());
    return ms[7];
}

/// Bisects the sprite count between 0 and 400,000 (to within 250) for the largest one drawn within 16.7 ms.
void BM_LargestCountUnder16ms(benchmark::State& state)
{
    if (!sharedView()) {
        state.SkipWithError("no headless EGL context");
        return;
    }
    const int textures = static_cast<int>(state.range(0));
    const bool interleaved = state.range(1) != 0;
    int best = 0;
    double bestMs = 0.0;
    for (auto _ : state) {
        // Invariant: lo fits (or is the floor 0), hi does not.
        int lo = 0, hi = 400000;
        while (hi - lo > 250) {
            const int mid = (lo + hi) / 2;
            const double ms = msPerFrame(mid, textures, interleaved);
            if (ms <= 16.7) {
                lo = mid;
                best = mid;
                bestMs = ms;
            } else {
                hi = mid;
            }
        }
    }
    state.counters["largest_N"] = best;
    state.counters["ms_at_largest_N"] = bestMs;
    state.counters["textures"] = textures;
}
BENCHMARK(BM_LargestCountUnder16ms)
    ->Args({1, 0})
    ->Args({4, 0})
    ->Args({4, 1})
    ->ArgNames({"textures", "interleaved"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
