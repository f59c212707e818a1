// Cost of the action system per action and frame: 10,000 nodes, one action tree each, stepped by a
// standalone ActionManager at 60 fps. "per_action" is the time of one action's step within a frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/action/Actions.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Node.h"

using namespace engine;

namespace {

constexpr int NODE_COUNT = 10000;
constexpr float DT = 1.f / 60.f;

struct Nodes {
    Nodes()
    {
        nodes.reserve(NODE_COUNT);
        for (int i = 0; i < NODE_COUNT; ++i) {
            Node* node = Node::create();
            node->retain();
            nodes.push_back(node);
        }
    }
    ~Nodes()
    {
        for (Node* node : nodes) node->release();
        AutoreleasePool::current()->clear();
    }
    std::vector<Node*> nodes;
};

void reportPerAction(benchmark::State& state)
{
    state.SetItemsProcessed(state.iterations() * NODE_COUNT);
    state.counters["per_action"] = benchmark::Counter(static_cast<double>(state.iterations()) * NODE_COUNT,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One leaf move per node, looping there and back so nothing finishes.
void BM_StepMoveBy(benchmark::State& state)
{
    Nodes nodes;
    auto* manager = new ActionManager();
    for (Node* node : nodes.nodes) {
        auto* out = MoveBy::create(1.f, Vec2(100.f, 0.f));
        manager->addAction(RepeatForever::create(Sequence::create(out, out->reverse())), node, false);
    }
    AutoreleasePool::current()->clear();
    for (auto _ : state) manager->update(DT);
    reportPerAction(state);
    manager->release();
}
BENCHMARK(BM_StepMoveBy)->Unit(benchmark::kMicrosecond);

// A mixed tree per node: spawn of move, rotate and fade, a delay and a call, repeated forever.
void BM_StepMixedTree(benchmark::State& state)
{
    Nodes nodes;
    auto* manager = new ActionManager();
    long calls = 0;
    for (Node* node : nodes.nodes) {
        auto* spawn = Spawn::create(MoveBy::create(0.5f, Vec2(10.f, 5.f)), RotateBy::create(0.5f, 90.f),
                                    FadeTo::create(0.5f, 100));
        manager->addAction(RepeatForever::create(Sequence::create(spawn, DelayTime::create(0.1f),
                                                                  CallFunc::create([&calls] { ++calls; }))),
                           node, false);
    }
    AutoreleasePool::current()->clear();
    for (auto _ : state) manager->update(DT);
    benchmark::DoNotOptimize(calls);
    reportPerAction(state);
    manager->release();
}
BENCHMARK(BM_StepMixedTree)->Unit(benchmark::kMicrosecond);

// Churn: every frame each node gets a new instant action that runs and is dropped in the next step,
// including the end-of-frame drain that frees it.
void BM_AddStepAndDrop(benchmark::State& state)
{
    Nodes nodes;
    auto* manager = new ActionManager();
    long calls = 0;
    for (auto _ : state) {
        for (Node* node : nodes.nodes) manager->addAction(CallFunc::create([&calls] { ++calls; }), node, false);
        manager->update(DT);
        AutoreleasePool::current()->clear();
    }
    benchmark::DoNotOptimize(calls);
    reportPerAction(state);
    manager->release();
}
BENCHMARK(BM_AddStepAndDrop)->Unit(benchmark::kMicrosecond);

} // namespace
