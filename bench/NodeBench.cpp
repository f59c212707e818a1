// Cost of the scene graph per node: visiting and transforming a tree of 10,000 nodes (100 groups of
// 100 leaves), and the create / attach / detach / drain cycle of autoreleased nodes. "per_node" is the
// time spent on one node within an iteration.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"

using namespace engine;

namespace {

constexpr int GROUPS = 100;
constexpr int LEAVES = 100;
constexpr int NODE_COUNT = GROUPS * LEAVES;

void reportPerNode(benchmark::State& state)
{
    state.SetItemsProcessed(state.iterations() * NODE_COUNT);
    state.counters["per_node"] = benchmark::Counter(static_cast<double>(state.iterations()) * NODE_COUNT,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

/// Root -> 100 groups -> 100 leaves each, with varied geometry so no transform is trivial.
struct Tree {
    Tree()
    {
        root = Node::create();
        root->retain();
        for (int g = 0; g < GROUPS; ++g) {
            Node* group = Node::create();
            group->setPosition(static_cast<float>(g * 12), static_cast<float>(g % 7));
            group->setRotation(static_cast<float>(g));
            root->addChild(group, g % 3 - 1);
            for (int l = 0; l < LEAVES; ++l) {
                Node* leaf = Node::create();
                leaf->setContentSize(Size(32.f, 32.f));
                leaf->setAnchorPoint(Vec2::anchorMiddle());
                leaf->setPosition(static_cast<float>(l * 3), static_cast<float>(l % 5));
                leaf->setScale(l % 2 ? 1.5f : -1.f);
                group->addChild(leaf, l % 4 - 2);
                leaves.push_back(leaf);
            }
        }
        AutoreleasePool::current()->clear();
    }
    ~Tree()
    {
        root->release();
        AutoreleasePool::current()->clear();
    }
    Node* root = nullptr;
    std::vector<Node*> leaves;
};

// A whole-tree visit with nothing drawn: sorting, flags and world-transform composition.
void BM_VisitTree(benchmark::State& state)
{
    Director::getInstance();
    Tree tree;
    float x = 0.f;
    for (auto _ : state) {
        tree.root->setPositionX(x += 1.f); // dirty at the root, as when the camera scrolls
        tree.root->visit(nullptr, AffineTransform::identity(), 0);
    }
    reportPerNode(state);
}
BENCHMARK(BM_VisitTree);

// Every leaf moves, then asks for its node-to-world transform (what contact and touch code do).
void BM_MoveAndWorldTransform(benchmark::State& state)
{
    Director::getInstance();
    Tree tree;
    float dx = 0.f;
    for (auto _ : state) {
        dx += 0.5f;
        float sum = 0.f;
        for (Node* leaf : tree.leaves) {
            leaf->setPositionX(dx);
            sum += leaf->convertToWorldSpace(Vec2(1.f, 1.f)).x;
        }
        benchmark::DoNotOptimize(sum);
    }
    reportPerNode(state);
}
BENCHMARK(BM_MoveAndWorldTransform);

// 10,000 autoreleased nodes created, attached, detached with clean-up and freed by the drain.
void BM_AutoreleaseChurn(benchmark::State& state)
{
    Director::getInstance();
    Node* parent = Node::create();
    parent->retain();
    for (auto _ : state) {
        for (int i = 0; i < NODE_COUNT; ++i) parent->addChild(Node::create());
        parent->removeAllChildrenWithCleanup(true);
        AutoreleasePool::current()->clear();
    }
    parent->release();
    AutoreleasePool::current()->clear();
    reportPerNode(state);
}
BENCHMARK(BM_AutoreleaseChurn);

} // namespace
