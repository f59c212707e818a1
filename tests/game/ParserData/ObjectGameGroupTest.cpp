// Handing the level's records out by chunks of 1200 map pixels, and who holds their references.
#include <gtest/gtest.h>

#include <vector>

#include "ParserData/ObjectGameGroup.h"
#include "engine/base/AutoreleasePool.h"

namespace {
/// A record with one reference of its own beside the pool's, as the reader hands them over.
ObjectGame* record(int x, int width)
{
    ObjectGame* r = ObjectGame::create();
    r->setType(0);
    r->setInitPosition(x, 0);
    r->setSize(width, 36);
    r->retain();
    return r;
}

class ObjectGameGroupTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        ObjectGameGroup::getInstance()->removeAll();
        engine::AutoreleasePool::current()->clear();
    }
    ObjectGameGroup* group = ObjectGameGroup::getInstance();
};

TEST_F(ObjectGameGroupTest, RecordsGoWithTheFirstOverlappingChunkAskedForOnce)
{
    struct Case {
        int x, width;
        std::vector<int> asks;     // chunks asked for, in order
        int handedWith;            // index into asks of the ask that yields the record, -1 none
    };
    const std::vector<Case> cases = {
        {1200, 0, {0, 1}, 1},       // the left edge of chunk 1 belongs to chunk 1 only
        {1200, 0, {2, 1}, 1},
        {1100, 200, {0, 1}, 0},     // spans 0 and 1: whichever is asked first
        {1100, 200, {1, 0}, 0},
        {1100, 200, {2, 1, 0}, 1},
        {-100, 0, {0}, 0},          // -1199..1199 truncate to 0
        {-1300, 0, {0, -1}, 1},
        {2399, 0, {2, 1}, 1},
        {0, 3600, {3}, 0},          // ends exactly on chunk 3's left edge
        {0, 3599, {3}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << " width " << c.width);
        ObjectGame* r = record(c.x, c.width);
        group->setVectorObject({r});
        int handed = -1;
        for (size_t i = 0; i < c.asks.size(); ++i) {
            std::vector<ObjectGame*> got = group->getObjectByIdx(c.asks[i]);
            if (!got.empty()) {
                ASSERT_EQ(got.size(), 1u);
                EXPECT_EQ(got[0], r);
                EXPECT_EQ(handed, -1) << "handed out twice";
                handed = static_cast<int>(i);
                got[0]->release();
            }
        }
        EXPECT_EQ(handed, c.handedWith);
        group->removeAll();
    }
}

TEST_F(ObjectGameGroupTest, ChunksKeepListOrderAndYieldNothingTheSecondTime)
{
    ObjectGame* a = record(100, 0);
    ObjectGame* b = record(1300, 0);
    ObjectGame* c = record(900, 500);
    ObjectGame* d = record(50, 10);
    a->retain(); // watched past the group's release
    ObjectGame* earlier = record(200, 0);
    group->setVectorObject({earlier});
    group->setVectorObject({a, b, c, d});
    EXPECT_EQ(group->getAllObject(), (std::vector<ObjectGame*>{a, b, c, d})) << "the new list replaces the old";
    EXPECT_EQ(earlier->getReferenceCount(), 1u) << "what the list held before is released (the pool's is left)";

    const std::vector<ObjectGame*> zero = group->getObjectByIdx(0);
    EXPECT_EQ(zero, (std::vector<ObjectGame*>{a, c, d}));
    EXPECT_TRUE(group->getObjectByIdx(0).empty());
    EXPECT_EQ(group->getAllObject(), (std::vector<ObjectGame*>{b}));
    EXPECT_EQ(a->getReferenceCount(), 3u) << "the group's reference passed to the caller, not released";
    for (ObjectGame* r : zero) r->release();

    group->removeAll();
    EXPECT_TRUE(group->getAllObject().empty());
    EXPECT_TRUE(group->getObjectByIdx(1).empty()) << "after removeAll nothing is handed out";
    EXPECT_EQ(a->getReferenceCount(), 2u);
    a->release();
}

TEST_F(ObjectGameGroupTest, RemoveAllReleasesWhatIsLeft)
{
    ObjectGame* kept = record(5000, 0);
    kept->retain();
    group->setVectorObject({kept});
    EXPECT_TRUE(group->getObjectByIdx(0).empty());
    group->removeAll();
    EXPECT_EQ(kept->getReferenceCount(), 2u) << "the group's reference is gone; ours and the pool's remain";
    kept->release();
    EXPECT_EQ(ObjectGameGroup::getInstance(), group) << "one group for the process";
}
} // namespace
