/*
 * Pins down when reference-counted objects die: at a pool drain, at a later drain when
 * autoreleased from a destructor, or when the last container holding them lets go. Destructors
 * append to a vector, so both the moment and the order of deaths can be compared.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Map.h"
#include "engine/base/Ref.h"
#include "engine/base/Vector.h"

using namespace engine;

namespace {
// Records its id on destruction; the vector must outlive the probe.
struct Probe : Ref {
    explicit Probe(std::vector<int>* sink, int ident) : log(sink), id(ident) {}
    ~Probe() override { log->push_back(id); }
    std::vector<int>* log;
    int id;
};
} // namespace

TEST(RefTest, AutoreleasedObjectDiesAtDrainUnlessRetained)
{
    std::vector<int> deaths;
    auto* kept = new Probe(&deaths, 1);
    auto* dropped = new Probe(&deaths, 2);
    kept->autorelease();
    dropped->autorelease();
    // The count is now 2; the drain takes one away and leaves 1, while the other probe drops from
    // 1 to 0.
    kept->retain();
    AutoreleasePool::current()->clear();
    EXPECT_EQ(deaths, std::vector<int>({2}));
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
    EXPECT_EQ(deaths, std::vector<int>({2, 1}));
}

TEST(RefTest, DestructorThatAutoreleasesWaitsForTheNextDrain)
{
    std::vector<int> deaths;
    struct Chain : Ref {
        Chain(std::vector<int>* sink, Ref* after) : log(sink), next(after) {}
        ~Chain() override
        {
            log->push_back(0);
            // Runs while the pool is being cleared, so this entry must wait for the next clear.
            next->autorelease();
        }
        std::vector<int>* log;
        Ref* next;
    };
    auto* tail = new Probe(&deaths, 9);
    (new Chain(&deaths, tail))->autorelease();
    AutoreleasePool::current()->clear();
    EXPECT_EQ(deaths, std::vector<int>({0}));
    AutoreleasePool::current()->clear();
    EXPECT_EQ(deaths, std::vector<int>({0, 9}));
}

TEST(RefTest, ContainersRetainAndReleaseWhatTheyHold)
{
    std::vector<int> deaths;
    auto* a = new Probe(&deaths, 1);
    auto* b = new Probe(&deaths, 2);
    {
        Vector<Probe*> v;
        v.pushBack(a);
        v.pushBack(b);
        v.pushBack(a);
        a->release();
        b->release();
        EXPECT_TRUE(deaths.empty());
        // Two of the three original references are left, both from the vector; true removes both
        // entries.
        v.eraseObject(a, true);
        EXPECT_EQ(deaths, std::vector<int>({1}));
        Map<int, Probe*> m;
        m.insert(7, b);
        // The copy retains b itself, so it survives v.clear() and dies with the scope.
        Vector<Probe*> copy(v);
        v.clear();
        EXPECT_EQ(copy.size(), 1u);
        EXPECT_EQ(m.at(7), b);
        EXPECT_EQ(m.at(8), nullptr);
    }
    EXPECT_EQ(deaths, std::vector<int>({1, 2}));
}
