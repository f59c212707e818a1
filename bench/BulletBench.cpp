// Cost of making, flying and ending bullets through the game's own factory on the real physics world, to
// judge whether recycling bullets (the unused pool) would pay: one volley is an L shot of five bullets at level
// 4 or an M split of seven fragments, the most any single shot makes. Reports the Time column per volley
// (create, add to the world layer, one frame of actions and physics, remove); 0 bullets gives the frame alone.
#include <benchmark/benchmark.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/data/FileUtils.h"
#include "engine/director/Director.h"
#include "engine/platform/GLView.h"
#include "engine/platform/GLViewEGL.h"
#include "engine/scene/Scene.h"
#include "gameplay/BulletModel.h"
#include "res/Res.h"
#include "utils/GameConstants.h"

using namespace engine;

namespace {

GLViewEGL* sharedContext()
{
    // Textures need a GL context; frames are not drawn (the director gets an input-only view).
    static GLViewEGL* view = [] {
        GLViewEGL* v = GLViewEGL::create("bullet-bench", 64, 64);
        if (v) v->retain();
        return v;
    }();
    return view;
}

void BM_BulletVolley(benchmark::State& state)
{
    if (!sharedContext()) {
        state.SkipWithError("no headless EGL context");
        return;
    }
    const int count = static_cast<int>(state.range(0));
    Director* director = Director::getInstance();
    director->resetForTests();
    FileUtils::getInstance()->setSearchPaths({RUNGUN_BENCH_ASSETS "/"});
    GLView* input = GLView::create("bullet-bench-input");
    input->setFrameSize(1200.f, 720.f);
    input->setDesignResolutionSize(1200.f, 720.f, ResolutionPolicy::EXACT_FIT);
    director->setOpenGLView(input);
    Res::initRes(0);
    Scene* scene = Scene::createWithPhysics();
    director->runWithScene(scene);
    Node* layer = Node::create();
    scene->addChild(layer);
    director->mainLoop(1.f / 60.f);

    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            BulletModel* bullet = BulletModel::create(true, count > 5 ? BULLET_M_FRAGMENT : WEAPON_L, 4,
                                                      static_cast<float>(i * 12));
            bullet->setPosition(Vec2(600.f, 360.f));
            layer->addChild(bullet);
        }
        director->mainLoop(1.f / 60.f);
        layer->removeAllChildren();
        AutoreleasePool::current()->clear();
    }
    state.counters["bullets"] = count;
    director->resetForTests();
}

} // namespace

BENCHMARK(BM_BulletVolley)->Arg(0)->Arg(5)->Arg(7)->Unit(benchmark::kMicrosecond);
