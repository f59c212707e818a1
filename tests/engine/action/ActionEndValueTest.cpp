/*
 * Steps timed actions frame by frame and checks the values they leave on a node. A table supplies
 * each action with its start setup, a reader and expected end values, and one parameterized test
 * runs every row at three frame rates. That test starts the action after the setup, samples it
 * halfway, then brackets its last frame from both sides. Separate tests cover how Blink treats
 * visibility and how a fade picks its start value on a node that overrides its opacity accessors.
 */
#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "ActionSceneFixture.h"
#include "engine/action/Actions.h"

using namespace engine;

namespace {

// One row of the table. The functions are kept rather than a finished action, so every test
// instance builds its own action and starts from its own prepared node.
struct EndCase {
    const char* name;
    // Must equal the length of the action that make builds, because the test derives the expected
    // last frame from this number and not from the action.
    float duration;
    std::function<Action*()> make;
    std::function<void(Node*)> prepare;
    // Must return as many values as end holds, in the same order, since the test compares them
    // index by index.
    std::function<std::vector<float>(const Node*)> read;
    std::vector<float> end;
    /// Halfway through, values lie on the straight line from start to end within this (0 = no check).
    float midTolerance;
};

std::vector<float> position(const Node* n) { return {n->getPositionX(), n->getPositionY()}; }
std::vector<float> rotation(const Node* n) { return {n->getRotation()}; }
std::vector<float> scales(const Node* n) { return {n->getScaleX(), n->getScaleY()}; }
std::vector<float> opacity(const Node* n) { return {static_cast<float>(n->getOpacity())}; }
// Channels are widened to float so that colours go through the same comparison as positions.
std::vector<float> color(const Node* n)
{
    const Color3B c = n->getColor();
    return {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b)};
}

const std::vector<EndCase>& endCases()
{
    // Computed end values are written as the float expressions the action is expected to reach,
    // such as 0.8f * 2.f, because the final comparison is exact. A midTolerance of 0 suits paths
    // that are not one straight line: halfway through the Sequence row, x is already 10 while y is
    // only about 1.67, not 5 and 5.
    static const std::vector<EndCase> cases = {
        {"MoveBy", 0.5f, [] { return MoveBy::create(0.5f, Vec2(100.f, 0.f)); },
         [](Node* n) { n->setPosition(10.f, 20.f); }, position, {110.f, 20.f}, 1e-3f},
        {"MoveByTiles", 0.3f, [] { return MoveBy::create(0.3f, Vec2(-72.f, 36.f)); },
         [](Node* n) { n->setPosition(0.3f, 0.7f); }, position, {0.3f - 72.f, 0.7f + 36.f}, 1e-3f},
        {"MoveTo", 0.1f, [] { return MoveTo::create(0.1f, Vec2(0.3f, 0.7f)); },
         [](Node* n) { n->setPosition(0.1f, 0.2f); }, position, {0.3f, 0.7f}, 1e-4f},
        {"JumpBy", 1.f, [] { return JumpBy::create(1.f, Vec2(120.f, 0.f), 50.f, 2); },
         [](Node* n) { n->setPosition(5.f, 5.f); }, position, {125.f, 5.f}, 0.f},
        {"RotateBy", 0.2f, [] { return RotateBy::create(0.2f, 180.f); }, [](Node* n) { n->setRotation(30.f); },
         rotation, {210.f}, 1e-3f},
        {"RotateTo", 0.5f, [] { return RotateTo::create(0.5f, -90.f); }, [](Node* n) { n->setRotation(45.f); },
         rotation, {-90.f}, 1e-3f},
        {"ScaleTo", 0.1f, [] { return ScaleTo::create(0.1f, 0.8f * 1.2f, 0.9f * 1.2f); },
         [](Node* n) { n->setScaleX(0.8f); n->setScaleY(0.9f); }, scales, {0.8f * 1.2f, 0.9f * 1.2f}, 1e-5f},
        {"ScaleBy", 0.5f, [] { return ScaleBy::create(0.5f, 2.f, 0.5f); },
         [](Node* n) { n->setScaleX(0.8f); n->setScaleY(0.9f); }, scales, {0.8f * 2.f, 0.9f * 0.5f}, 1e-5f},
        {"FadeIn", 0.3f, [] { return FadeIn::create(0.3f); }, [](Node* n) { n->setOpacity(100); }, opacity,
         {255.f}, 1.f},
        {"FadeOut", 0.3f, [] { return FadeOut::create(0.3f); }, [](Node* n) { n->setOpacity(200); }, opacity,
         {0.f}, 1.f},
        {"FadeTo", 0.2f, [] { return FadeTo::create(0.2f, 100); }, [](Node*) {}, opacity, {100.f}, 1.f},
        {"TintTo", 0.5f, [] { return TintTo::create(0.5f, Color3B(225, 224, 53)); },
         [](Node* n) { n->setColor(Color3B(207, 63, 11)); }, color, {225.f, 224.f, 53.f}, 1.f},
        {"DelayTime", 0.5f, [] { return DelayTime::create(0.5f); }, [](Node* n) { n->setPosition(3.f, 4.f); },
         position, {3.f, 4.f}, 0.f},
        {"DelayTimeLong", 10.f, [] { return DelayTime::create(10.f); }, [](Node*) {}, position, {0.f, 0.f}, 0.f},
        {"Sequence",
         0.5f,
         [] { return Sequence::create(MoveBy::create(0.2f, Vec2(10.f, 0.f)), MoveBy::create(0.3f, Vec2(0.f, 10.f))); },
         [](Node*) {},
         position,
         {10.f, 10.f},
         0.f},
        {"Spawn",
         0.5f,
         [] { return Spawn::create(MoveBy::create(0.5f, Vec2(100.f, 0.f)), RotateBy::create(0.2f, 90.f)); },
         [](Node*) {},
         [](const Node* n) { return std::vector<float>{n->getPositionX(), n->getRotation()}; },
         {100.f, 90.f},
         0.f},
        {"Repeat", 0.3f, [] { return Repeat::create(MoveBy::create(0.1f, Vec2(10.f, 0.f)), 3); }, [](Node*) {},
         position, {30.f, 0.f}, 1e-3f},
        {"Blink", 1.f, [] { return Blink::create(1.f, 5); }, [](Node*) {},
         [](const Node* n) { return std::vector<float>{n->isVisible() ? 1.f : 0.f}; }, {1.f}, 0.f},
    };
    return cases;
}

using EndParam = std::tuple<size_t, int>;

// The parameter pairs a row index in endCases() with a frame rate.
class ActionEndValueTest : public actiontest::ActionSceneFixture, public ::testing::WithParamInterface<EndParam> {};

// Each action, stepped at a fixed frame rate, finishes on the frame its duration ends and leaves exactly its
// end values; halfway it is on its way (catches actions that jump, stall or lose the last step).
TEST_P(ActionEndValueTest, FinishesOnItsLastFrameWithExactEndValues)
{
    const EndCase& c = endCases()[std::get<0>(GetParam())];
    const int fps = std::get<1>(GetParam());
    const float dt = 1.f / static_cast<float>(fps);
    // Rounds up, since a duration ending inside a frame finishes on that frame. The 1e-3 keeps a
    // float product slightly above a whole number from adding a frame: 0.3 s at 60 fps gives 18,
    // not 19.
    const int lastFrame = static_cast<int>(std::ceil(c.duration * static_cast<float>(fps) - 1e-3f));

    Node* node = addNode();
    c.prepare(node);
    const std::vector<float> start = c.read(node);
    node->runAction(c.make());
    ASSERT_EQ(node->getNumberOfRunningActions(), 1u);

    // Integer division, so this can fall short of the middle: with 3 frames it is 1, and t below
    // becomes 1/3 instead of 0.5.
    const int half = lastFrame / 2;
    frames(half, dt);
    if (c.midTolerance > 0.f) {
        const float t = static_cast<float>(half) / static_cast<float>(lastFrame);
        const std::vector<float> mid = c.read(node);
        // The slack also grows with the end value, as float error does: an end of 110 with
        // midTolerance 1e-3 allows 0.012.
        for (size_t i = 0; i < mid.size(); ++i)
            EXPECT_NEAR(mid[i], start[i] + (c.end[i] - start[i]) * t, c.midTolerance + 1e-4f * std::fabs(c.end[i]))
                << "value " << i << " at frame " << half;
    }
    // Stops one frame early, so an action that finishes too soon is caught here and one that
    // finishes late is caught after the next single frame.
    frames(lastFrame - 1 - half, dt);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u) << "ended before frame " << lastFrame;

    frames(1, dt);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << "still running after frame " << lastFrame;
    EXPECT_EQ(c.read(node), c.end);

    // A finished action must no longer write to the node, so a few idle frames may not change
    // anything.
    frames(3, dt);
    EXPECT_EQ(c.read(node), c.end) << "values moved after the end";
}

INSTANTIATE_TEST_SUITE_P(AllActions, ActionEndValueTest,
                         ::testing::Combine(::testing::Range<size_t>(0, endCases().size()),
                                            ::testing::Values(30, 60, 120)),
                         [](const ::testing::TestParamInfo<EndParam>& param) {
                             // The name joins row and rate, as in MoveBy_30fps, so row names must
                             // be unique and hold only letters, digits or underscores.
                             return std::string(endCases()[std::get<0>(param.param)].name) + "_" +
                                    std::to_string(std::get<1>(param.param)) + "fps";
                         });

// Blink shows the node hidden then shown in each of its slices and restores the starting visibility,
// also when removed in the middle of a hidden phase.
using BlinkTest = actiontest::ActionSceneFixture;

TEST_F(BlinkTest, TogglesPerSliceAndRestoresVisibilityOnStop)
{
    Node* node = addNode();
    node->runAction(Blink::create(1.f, 5));
    int changes = 0;
    bool last = node->isVisible();
    for (int i = 0; i < 60; ++i) {
        frames(1);
        if (node->isVisible() != last) ++changes;
        last = node->isVisible();
    }
    // Hidden at the start of each of the 5 slices and shown halfway: 10 changes, the last back to visible.
    EXPECT_EQ(changes, 10);
    EXPECT_TRUE(node->isVisible());

    // Two slices of 0.5 s hide the node for the first 15 frames of each, so frame 3 lies well
    // inside a hidden phase.
    auto* blink = Blink::create(1.f, 2);
    node->runAction(blink);
    frames(3);
    ASSERT_FALSE(node->isVisible());
    node->stopAction(blink);
    EXPECT_TRUE(node->isVisible());

    // Starting hidden separates restoring from merely showing: the single slice shows the node
    // from about frame 15, and the end at frame 30 must hide it again.
    node->setVisible(false);
    node->runAction(Blink::create(0.5f, 1));
    frames(20);
    EXPECT_TRUE(node->isVisible());
    frames(10);
    EXPECT_FALSE(node->isVisible()) << "restores the visibility it started from";
}

} // namespace

// A node that keeps its opacity itself and hands it to its children (as a screen layer does): a fade reads the
// start value the node reports, so it runs from there and not from the untouched 255 of the base node.
class HandOnOpacityNode : public Node {
public:
    static HandOnOpacityNode* create()
    {
        auto* node = new HandOnOpacityNode();
        node->init();
        node->autorelease();
        return node;
    }
    // Does not call the base setter, so the base node's own value stays untouched. Only children
    // present at the time of the call receive the value.
    void setOpacity(uint8_t value) override
    {
        _own = value;
        for (Node* child : getChildren()) child->setOpacity(value);
    }
    uint8_t getOpacity() const override { return _own; }

private:
    uint8_t _own = 255;
};

using FadeStartTest = actiontest::ActionSceneFixture;

TEST_F(FadeStartTest, StartsFromTheOpacityTheNodeReports)
{
    HandOnOpacityNode* layer = HandOnOpacityNode::create();
    scene->addChild(layer);
    Node* child = Node::create();
    layer->addChild(child);
    // Set after the child is added, so the child gets 100 too.
    layer->setOpacity(100);
    layer->runAction(FadeTo::create(0.5f, 200));

    // Half of 30 frames: 100 to 200 gives 150, whereas a fade starting from 255 would be near 228.
    frames(15);
    EXPECT_NEAR(layer->getOpacity(), 150, 1);
    EXPECT_EQ(child->getOpacity(), layer->getOpacity());
    frames(15);
    EXPECT_EQ(layer->getOpacity(), 200);

    // This also resets the child to 0, so its value after 9 of 18 frames comes from the new fade
    // alone. The exact half is 127.5, hence the tolerance of 1.
    layer->setOpacity(0);
    layer->runAction(FadeIn::create(0.3f));
    frames(9);
    EXPECT_NEAR(child->getOpacity(), 128, 1) << "a fade-in from 0 is half way at half time";
}
