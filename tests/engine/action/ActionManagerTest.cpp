#include <string>
#include <vector>

#include "ActionSceneFixture.h"
#include "engine/action/Actions.h"
#include "engine/base/LogCapture.h"

using namespace engine;
using actiontest::ActionSceneFixture;

namespace {

/// A node that reports its destruction.
class DyingNode : public Node {
public:
    static DyingNode* create(bool* died)
    {
        auto* node = new DyingNode(died);
        node->init();
        node->autorelease();
        return node;
    }
    ~DyingNode() override { *_died = true; }

private:
    explicit DyingNode(bool* died) : _died(died) {}
    bool* _died;
};

using ActionManagerTest = ActionSceneFixture;

TEST_F(ActionManagerTest, GetAndStopByTag)
{
    Node* node = addNode();
    Action* first = node->runAction(MoveBy::create(1.f, Vec2(60.f, 0.f)));
    Action* second = node->runAction(MoveBy::create(1.f, Vec2(0.f, 60.f)));
    Action* other = node->runAction(RotateBy::create(1.f, 60.f));
    first->setTag(5);
    second->setTag(5);
    other->setTag(7);

    EXPECT_EQ(node->getActionByTag(5), first);
    EXPECT_EQ(node->getActionByTag(7), other);
    EXPECT_EQ(node->getActionByTag(9), nullptr);
    EXPECT_EQ(node->getActionByTag(Action::INVALID_TAG), nullptr);

    frames(10);
    node->stopActionByTag(5);
    EXPECT_EQ(node->getActionByTag(5), second) << "stops only the first with the tag";
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    frames(10);
    EXPECT_NEAR(node->getPositionX(), 10.f, 1e-3f) << "a stopped move stays where it was";
    EXPECT_NEAR(node->getPositionY(), 20.f, 1e-3f);

    node->runAction(FadeOut::create(1.f))->setTag(5);
    node->stopAllActionsByTag(5);
    EXPECT_EQ(node->getActionByTag(5), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    frames(5);
    EXPECT_NEAR(node->getRotation(), 20.f, 1e-3f);
}

// A node that is not running holds its actions paused; they start when it enters and pause again when it
// leaves without clean-up, keeping their progress.
TEST_F(ActionManagerTest, PausedWhileNotRunningAndResumedOnEnter)
{
    Node* node = Node::create();
    node->retain();
    node->runAction(MoveBy::create(0.5f, Vec2(100.f, 0.f)));
    frames(10);
    EXPECT_EQ(node->getPositionX(), 0.f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);

    scene->addChild(node);
    frames(15);
    EXPECT_NEAR(node->getPositionX(), 50.f, 1e-3f);

    node->removeFromParentAndCleanup(false);
    frames(10);
    EXPECT_NEAR(node->getPositionX(), 50.f, 1e-3f);
    scene->addChild(node);
    frames(15);
    EXPECT_EQ(node->getPositionX(), 100.f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    node->release();
}

// The last action of a sequence removes the node with clean-up while its parent held the only reference:
// the node lives to the end of the frame and then dies; its other actions stop with it.
TEST_F(ActionManagerTest, CallFuncRemovingItsNodeWithCleanup)
{
    bool died = false;
    DyingNode* node = DyingNode::create(&died);
    scene->addChild(node);
    int afterRemoval = 0;
    int otherRuns = 0;
    node->runAction(RepeatForever::create(CallFunc::create([&otherRuns] { ++otherRuns; })));
    node->runAction(Sequence::create(DelayTime::create(0.05f), CallFunc::create([node] {
                                         node->removeFromParentAndCleanup(true);
                                         EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
                                     }),
                                     CallFunc::create([&afterRemoval] { ++afterRemoval; })));
    frames(2);
    EXPECT_FALSE(died);
    frames(1);
    EXPECT_TRUE(died);
    EXPECT_EQ(afterRemoval, 0) << "the rest of the sequence must not run once the node was cleaned up";
    EXPECT_EQ(otherRuns, 3);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

// The same for the remove-self action and for a call that frees the only holder of its node.
TEST_F(ActionManagerTest, RemoveSelfAndReleaseFromInsideTheStep)
{
    bool removedDied = false;
    DyingNode* removed = DyingNode::create(&removedDied);
    scene->addChild(removed);
    removed->runAction(Sequence::create(MoveBy::create(0.1f, Vec2(10.f, 0.f)), RemoveSelf::create()));

    bool heldDied = false;
    Vector<Node*> holder;
    DyingNode* held = DyingNode::create(&heldDied);
    holder.pushBack(held);
    scene->addChild(held);
    held->runAction(Sequence::create(DelayTime::create(0.05f), CallFunc::create([&holder, held] {
                                         held->removeFromParentAndCleanup(true);
                                         holder.clear();
                                         // Still alive until the end of the frame.
                                         held->setPosition(1.f, 1.f);
                                     })));
    frames(3);
    EXPECT_TRUE(heldDied);
    frames(2);
    EXPECT_FALSE(removedDied);
    frames(1);
    EXPECT_TRUE(removedDied);
    EXPECT_EQ(scene->getChildrenCount(), 0u);

    // Without clean-up the node leaves with its other actions kept, paused, for a later re-add.
    Node* kept = addNode();
    kept->retain();
    kept->runAction(Sequence::create(DelayTime::create(0.05f), RemoveSelf::create(false)));
    kept->runAction(MoveBy::create(1.f, Vec2(60.f, 0.f)));
    frames(3);
    EXPECT_EQ(kept->getParent(), nullptr);
    EXPECT_EQ(kept->getNumberOfRunningActions(), 1u);
    // Removed in frame 3 before the move's turn, which then waits: two steps so far.
    frames(3);
    EXPECT_NEAR(kept->getPositionX(), 2.f, 1e-4f);
    scene->addChild(kept);
    frames(1);
    EXPECT_NEAR(kept->getPositionX(), 3.f, 1e-4f);
    kept->release();
}

// A call that stops every action of its node ends the sequence it is in and the node's other actions,
// including ones stepped later in the same frame.
TEST_F(ActionManagerTest, CallFuncStoppingAllActionsOfItsNode)
{
    Node* node = addNode();
    std::vector<std::string> log;
    node->runAction(Sequence::create(CallFunc::create([&] {
                                         log.push_back("stop");
                                         node->stopAllActions();
                                     }),
                                     CallFunc::create([&] { log.push_back("after"); })));
    node->runAction(CallFunc::create([&] { log.push_back("later action"); }));
    frames(3);
    EXPECT_EQ(log, std::vector<std::string>{"stop"});
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// Actions started during the pass are set up at once but first step in the next frame, on an existing
// target and on a new one, so a 0.5 s move started at frame 1 ends at frame 31.
TEST_F(ActionManagerTest, ActionsAddedDuringThePassStepFromTheNextFrame)
{
    Node* node = addNode();
    Node* fresh = addNode();
    node->runAction(CallFunc::create([node, fresh] {
        node->runAction(MoveBy::create(0.5f, Vec2(100.f, 0.f)));
        fresh->runAction(MoveBy::create(0.5f, Vec2(100.f, 0.f)));
        EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
        EXPECT_EQ(fresh->getNumberOfRunningActions(), 1u);
    }));
    frames(1);
    EXPECT_EQ(node->getPositionX(), 0.f);
    EXPECT_EQ(fresh->getPositionX(), 0.f);
    frames(29);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(fresh->getNumberOfRunningActions(), 1u);
    frames(1);
    EXPECT_EQ(node->getPositionX(), 100.f);
    EXPECT_EQ(fresh->getPositionX(), 100.f);
}

// Stopping another node's actions during the pass takes effect before that node is stepped; pausing a
// node stops its stepping until resumed, and the director's pause holds every action.
TEST_F(ActionManagerTest, StopAndPauseOfOtherTargetsDuringThePass)
{
    Node* first = addNode();
    Node* second = addNode();
    Node* third = addNode();
    // Targets are stepped in the order they got their first action: first, then second and third.
    first->runAction(CallFunc::create([second, third] {
        second->stopAllActions();
        third->pause();
    }));
    second->runAction(MoveBy::create(1.f, Vec2(60.f, 0.f)));
    third->runAction(MoveBy::create(1.f, Vec2(60.f, 0.f)));
    frames(1);
    EXPECT_EQ(second->getPositionX(), 0.f);
    EXPECT_EQ(third->getPositionX(), 0.f);
    EXPECT_EQ(third->getNumberOfRunningActions(), 1u);
    third->resume();
    frames(1);
    EXPECT_NEAR(third->getPositionX(), 1.f, 1e-4f);

    director->pause();
    frames(5);
    EXPECT_NEAR(third->getPositionX(), 1.f, 1e-4f);
    director->resume();
    frames(1);
    EXPECT_NEAR(third->getPositionX(), 2.f, 1e-4f);
}

TEST_F(ActionManagerTest, RunningOneActionObjectTwiceIsRefusedAndLogged)
{
    LogCapture log;
    Node* a = addNode();
    Node* b = addNode();
    auto* move = MoveBy::create(0.5f, Vec2(10.f, 0.f));
    move->retain();
    a->runAction(move);
    b->runAction(move);
    EXPECT_TRUE(log.contains("already running"));
    EXPECT_EQ(b->getNumberOfRunningActions(), 0u);
    frames(30);
    EXPECT_EQ(a->getPositionX(), 10.f);
    EXPECT_EQ(b->getPositionX(), 0.f);

    // Finished, the same object may run again.
    b->runAction(move);
    frames(30);
    EXPECT_EQ(b->getPositionX(), 10.f);
    move->release();
}

} // namespace
