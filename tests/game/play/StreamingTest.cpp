// The level's build and its streaming by chunks of 1200 map pixels.
#include <algorithm>
#include <vector>

#include "ParserData/ObjectGame.h"
#include "ParserData/ObjectGameGroup.h"
#include "PlayTestEnv.h"
#include "engine/scene/Node.h"
#include "gameplay/MainModel.h"

using engine::Vec2;

namespace {

// Chunks whose marker (one per chunk 0..9 in the fixture levels) the group still holds.
std::vector<int> chunksLeftInGroup()
{
    std::vector<int> out;
    for (ObjectGame* record : ObjectGameGroup::getInstance()->getAllObject()) {
        if (record->getType() == 11) out.push_back(ObjectGameGroup::firstChunk(record));
    }
    return out;
}

bool listed(PlayScreen* play, engine::Node* node)
{
    const auto& nodes = play->getListNode();
    return std::find(nodes.begin(), nodes.end(), node) != nodes.end();
}

engine::Node* nodeAt(float x, float width)
{
    engine::Node* node = engine::Node::create();
    node->setContentSize(engine::Size(width, 10.f));
    node->setPosition(Vec2(x, 100.f));
    return node;
}

} // namespace

using StreamingTest = PlayTest;

struct BuildCase {
    int level;
    std::vector<int> created;
    std::vector<int> left;
};

TEST_F(StreamingTest, BuildCreatesTheStartChunksInOrder)
{
    const BuildCase cases[] = {
        {1, {0, 1, 2}, {3, 4, 5, 6, 7, 8, 9}},       // idx 0: nothing behind the start
        {2, {4, 5, 6, 3, 2}, {0, 1, 7, 8, 9}},       // idx 4: two ahead, then two behind
        {3, {1, 2, 3, 0, -1}, {4, 5, 6, 7, 8, 9}},   // idx 1 with the player two chunks ahead
    };
    for (const BuildCase& c : cases) {
        SCOPED_TRACE(c.level);
        startRun(c.level);
        EXPECT_EQ(play_->getCreatedChunks(), c.created);
        EXPECT_EQ(chunksLeftInGroup(), c.left);
        EXPECT_EQ(play_->getStateGame(), STATE_READY);
        play_->backMenu();
        step(1);
        EXPECT_TRUE(ObjectGameGroup::getInstance()->getAllObject().empty()) << "backMenu empties the group";
    }
}

TEST_F(StreamingTest, WalkingForwardCreatesAheadAndRemovesThreeBehindButNeverGoesBack)
{
    startRun(1);
    engine::Node* inChunk0 = nodeAt(500.f, 100.f);
    engine::Node* endsInChunk1 = nodeAt(1150.f, 100.f); // 1150 + 100 reaches chunk 1
    engine::Node* inChunk2 = nodeAt(2500.f, 100.f);
    for (engine::Node* node : {inChunk0, endsInChunk1, inChunk2}) play_->addStreamed(node);
    inChunk0->retain(); // read after its removal

    play_->updateMap(2399);
    EXPECT_EQ(play_->getIdxMap(), 1);
    EXPECT_EQ(play_->getCreatedChunks(), (std::vector<int>{0, 1, 2, 3}));
    play_->updateMap(2400);
    EXPECT_EQ(play_->getIdxMap(), 2);
    EXPECT_EQ(play_->getCreatedChunks(), (std::vector<int>{0, 1, 2, 3, 4}));
    for (engine::Node* node : {inChunk0, endsInChunk1, inChunk2})
        EXPECT_TRUE(listed(play_, node)) << "nothing is removed before chunk 3";

    play_->updateMap(3600);
    EXPECT_EQ(play_->getCreatedChunks(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_FALSE(listed(play_, inChunk0));
    EXPECT_EQ(inChunk0->getParent(), nullptr);
    inChunk0->release();
    EXPECT_TRUE(listed(play_, endsInChunk1));
    EXPECT_TRUE(listed(play_, inChunk2));
    EXPECT_EQ(play_->getRemovedChunkCount(), 1);

    play_->updateMap(100); // walking back
    play_->updateMap(3599);
    EXPECT_EQ(play_->getIdxMap(), 3);
    EXPECT_EQ(play_->getCreatedChunks().size(), 6u);
    EXPECT_EQ(chunksLeftInGroup(), (std::vector<int>{6, 7, 8, 9}));
}

TEST_F(StreamingTest, AJumpOfSeveralChunksCreatesEveryChunkSkipped)
{
    startRun(3); // idx 1, the player starts in chunk 3
    play_->updateMap(3700);
    EXPECT_EQ(play_->getIdxMap(), 3);
    EXPECT_EQ(play_->getCreatedChunks(), (std::vector<int>{1, 2, 3, 0, -1, 4, 5}));
    EXPECT_EQ(chunksLeftInGroup(), (std::vector<int>{6, 7, 8, 9}));
    play_->updateMap(9000); // chunk 7 at once
    EXPECT_EQ(play_->getCreatedChunks(), (std::vector<int>{1, 2, 3, 0, -1, 4, 5, 6, 7, 8, 9}));
    EXPECT_TRUE(chunksLeftInGroup().empty());
}

TEST_F(StreamingTest, AWideFrameStreamsInMapPixels)
{
    setFrameSize(2400.f, 720.f); // twice as wide: world x is half the map x
    ASSERT_FLOAT_EQ(PlayScreen::worldScaleX(), 0.5f);
    startRun(1);
    EXPECT_FLOAT_EQ(play_->getScaleBtnX(), 0.5f) << "the buttons keep their aspect too";
    EXPECT_FLOAT_EQ(play_->getScaleBtnY(), 1.f);
    engine::Node* mapChunk0 = nodeAt(300.f, 100.f);  // map x 600..700
    engine::Node* mapChunk1 = nodeAt(700.f, 100.f);  // map x 1400..1500
    play_->addStreamed(mapChunk0);
    play_->addStreamed(mapChunk1);

    play_->updateMap(1199); // map x 2398
    EXPECT_EQ(play_->getIdxMap(), 1);
    play_->updateMap(1800); // map x 3600: chunk 3
    EXPECT_EQ(play_->getIdxMap(), 3);
    EXPECT_EQ(play_->getCreatedChunks(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_FALSE(listed(play_, mapChunk0));
    EXPECT_TRUE(listed(play_, mapChunk1));
}

TEST_F(StreamingTest, ThePlayerStartsAtItsRecordScaledLikeEveryObjectAndRevivesThere)
{
    setFrameSize(2400.f, 720.f);
    startRun(1);
    MainModel* main = play_->getMain();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->getTag(), PlayScreen::kTagMainInWorld);
    EXPECT_EQ(main->getLocalZOrder(), 4);
    // The fixture's start is x 200, y 400 from the top of a 720 high map, 80 high: (200, 240) from the lower-left
    // corner in map pixels. The soldier is corrected like a sprite.
    EXPECT_FLOAT_EQ(main->getPositionX(), 200.f * main->getScaleX());
    EXPECT_FLOAT_EQ(main->getPositionY(), 240.f * main->getScaleY());
    EXPECT_LT(main->getScaleX(), 1.f);

    toPlay();
    main->beShoot(1, Vec2(main->getPositionX() + 100.f, main->getPositionY()), 0);
    step(90); // the spin, the hidden pause, the revive
    ASSERT_FALSE(main->isDead());
    // Revived beside its start (25 pixels away from the attacker), not near x 0.
    EXPECT_NEAR(main->getPositionX(), 200.f * main->getScaleX() - 25.f, 1.f);
}
