#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ActionSceneFixture.h"
#include "engine/action/Actions.h"
#include "engine/base/LogCapture.h"
#include "engine/director/Scheduler.h"

using namespace engine;
using actiontest::ActionSceneFixture;

namespace {

using CompositionTest = ActionSceneFixture;

// Moves on one node add up, whatever else moves it in between: another move on the same or the other
// axis, a per-frame drift (as physics does) and a direct jump of the position in the middle.
TEST_F(CompositionTest, MoveByStacksWithOtherMovesDriftAndSetPosition)
{
    Node* stacked = addNode();
    stacked->runAction(MoveBy::create(0.5f, Vec2(100.f, 0.f)));
    stacked->runAction(MoveBy::create(0.25f, Vec2(0.f, 50.f)));
    stacked->runAction(MoveBy::create(0.5f, Vec2(-40.f, 0.f)));

    Node* drifting = addNode();
    drifting->schedule([drifting](float) { drifting->setPosition(drifting->getPosition() + Vec2(1.f, 0.f)); }, 0.f,
                       "drift");
    drifting->runAction(MoveBy::create(0.5f, Vec2(100.f, 0.f)));

    Node* jumped = addNode();
    jumped->runAction(MoveBy::create(0.5f, Vec2(100.f, 0.f)));

    // One hop of 50 px with a climb of 20 px, while a move carries the node sideways.
    Node* hopping = addNode();
    hopping->runAction(JumpBy::create(0.5f, Vec2(0.f, 20.f), 50.f, 1));
    hopping->runAction(MoveBy::create(0.5f, Vec2(60.f, 0.f)));

    frames(15);
    EXPECT_NEAR(stacked->getPositionX(), 30.f, 1e-3f);
    EXPECT_EQ(stacked->getPositionY(), 50.f);
    EXPECT_NEAR(drifting->getPositionX(), 65.f, 1e-3f);
    EXPECT_NEAR(hopping->getPositionX(), 30.f, 1e-3f);
    EXPECT_NEAR(hopping->getPositionY(), 50.f + 10.f, 1e-3f) << "top of the hop";
    jumped->setPosition(jumped->getPosition() + Vec2(1000.f, 7.f));
    frames(1);
    EXPECT_NEAR(jumped->getPositionX(), 1000.f + 16.f / 30.f * 100.f, 1e-3f) << "continues from the new place";
    EXPECT_EQ(jumped->getPositionY(), 7.f);

    frames(14);
    EXPECT_NEAR(stacked->getPositionX(), 60.f, 1e-3f);
    EXPECT_EQ(stacked->getPositionY(), 50.f);
    EXPECT_NEAR(drifting->getPositionX(), 130.f, 1e-3f);
    EXPECT_NEAR(jumped->getPositionX(), 1100.f, 1e-3f);
    EXPECT_NEAR(hopping->getPositionX(), 60.f, 1e-3f);
    EXPECT_EQ(hopping->getPositionY(), 20.f);
    EXPECT_EQ(stacked->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(jumped->getNumberOfRunningActions(), 0u);
}

// MoveTo is absolute: a jump of the node in the middle does not shift where it ends.
TEST_F(CompositionTest, MoveToEndsOnItsTargetAfterAnOutsideMove)
{
    Node* node = addNode();
    node->runAction(MoveTo::create(0.5f, Vec2(-1200.f, 0.f)));
    frames(10);
    node->setPosition(500.f, 500.f);
    frames(20);
    EXPECT_EQ(node->getPosition(), Vec2(-1200.f, 0.f));
}

// The same inner objects run again on each pass, so a CallFunc's captured counter keeps counting, and
// each pass starts exactly where the previous one ended in time.
TEST_F(CompositionTest, RepeatForeverReusesTheInnerActionAndItsCapturedState)
{
    Node* node = addNode();
    std::vector<int> seen;
    std::vector<unsigned int> atFrame;
    const unsigned int firstFrame = director->getTotalFrames();
    auto* counter = CallFunc::create([&seen, &atFrame, this, firstFrame, count = 0]() mutable {
        seen.push_back(++count);
        atFrame.push_back(director->getTotalFrames() - firstFrame);
    });
    node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.1f), counter)));
    frames(60);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    ASSERT_EQ(atFrame.size(), 10u);
    // mainLoop may count the frame before or after the updates; only the spacing matters.
    for (size_t i = 1; i < atFrame.size(); ++i) EXPECT_EQ(atFrame[i] - atFrame[i - 1], 6u) << "pass " << i;
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

// A pass that ends inside a frame hands the rest of that frame to the next pass: 0.025 s passes at
// 60 fps finish 40 times a second, not once every two frames.
TEST_F(CompositionTest, RepeatsCarryLeftoverTimeIntoTheNextPass)
{
    Node* node = addNode();
    int forever = 0;
    int counted = 0;
    node->runAction(
        RepeatForever::create(Sequence::create(DelayTime::create(0.025f), CallFunc::create([&] { ++forever; }))));
    node->runAction(Repeat::create(Sequence::create(DelayTime::create(0.025f), CallFunc::create([&] { ++counted; })), 4));
    frames(5);
    EXPECT_EQ(counted, 3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    frames(1);
    EXPECT_EQ(counted, 4);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u) << "four passes of 0.025 s end on frame 6";
    frames(54);
    EXPECT_EQ(forever, 40);
}

struct ZeroLengthCase {
    const char* name;
    std::function<Action*(int* calls)> make;
};

class ZeroLengthRepeatForeverTest : public ActionSceneFixture,
                                    public ::testing::WithParamInterface<ZeroLengthCase> {};

// An inner action that takes no time runs once per frame: never several times, never endlessly.
TEST_P(ZeroLengthRepeatForeverTest, RunsOncePerFrame)
{
    Node* node = addNode();
    int calls = 0;
    node->runAction(GetParam().make(&calls));
    frames(1);
    EXPECT_EQ(calls, 1);
    frames(4);
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Inners, ZeroLengthRepeatForeverTest,
    ::testing::Values(
        ZeroLengthCase{"SequenceOfOneCall",
                       [](int* calls) {
                           return RepeatForever::create(Sequence::create(CallFunc::create([calls] { ++*calls; })));
                       }},
        ZeroLengthCase{"BareCall",
                       [](int* calls) { return RepeatForever::create(CallFunc::create([calls] { ++*calls; })); }},
        ZeroLengthCase{"CallAndZeroDelay",
                       [](int* calls) {
                           return RepeatForever::create(
                               Sequence::create(DelayTime::create(0.f), CallFunc::create([calls] { ++*calls; })));
                       }},
        ZeroLengthCase{"RepeatOfCall",
                       [](int* calls) {
                           return RepeatForever::create(Repeat::create(CallFunc::create([calls] { ++*calls; }), 1));
                       }}),
    [](const ::testing::TestParamInfo<ZeroLengthCase>& param) { return std::string(param.param.name); });

// A moving platform on a circle: one instant call, repeated forever, steps an angle it keeps in its own
// captured state by 0.4 degrees a frame.
TEST_F(CompositionTest, CircleStepperKeepsItsAngleAcrossFrames)
{
    Node* land = addNode();
    land->setPosition(100.f, 100.f);
    const Vec2 centre(136.f, 100.f);
    const float radius = 36.f;
    land->runAction(RepeatForever::create(Sequence::create(CallFunc::create([land, centre, radius, angle = 180.f]() mutable {
        angle = static_cast<float>(static_cast<double>(angle) - 0.4);
        const double rad = static_cast<double>(angle) * M_PI / 180.0;
        land->setPosition(centre + Vec2(static_cast<float>(std::cos(rad) * radius),
                                        static_cast<float>(std::sin(rad) * radius)));
    }))));
    frames(225);
    // 225 frames x 0.4 degrees = 90 degrees clockwise from the left: the top of the circle.
    EXPECT_NEAR(land->getPositionX(), 136.f, 1e-2f);
    EXPECT_NEAR(land->getPositionY(), 136.f, 1e-2f);
}

// An empty sequence finishes in its first frame; one element behaves like that element; the list forms
// and a trailing nullptr build the same thing.
TEST_F(CompositionTest, EmptyAndSingleElementSequences)
{
    Node* node = addNode();
    node->runAction(Sequence::create());
    node->runAction(Sequence::create(std::vector<FiniteTimeAction*>{}));
    node->runAction(Spawn::create(Vector<FiniteTimeAction*>()));
    EXPECT_EQ(node->getNumberOfRunningActions(), 3u);
    frames(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    Vector<FiniteTimeAction*> one;
    one.pushBack(MoveBy::create(0.5f, Vec2(100.f, 0.f)));
    auto* single = Sequence::create(one);
    EXPECT_EQ(single->getDuration(), 0.5f);
    node->runAction(single);
    auto* withTerminator = Sequence::create(MoveBy::create(0.5f, Vec2(0.f, 10.f)), nullptr);
    EXPECT_EQ(withTerminator->getActionCount(), 1u);
    node->runAction(withTerminator);
    frames(29);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    frames(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getPosition(), Vec2(100.f, 10.f));
}

// Instants in a row run in the same frame, in order; a delay between them holds back only what follows.
TEST_F(CompositionTest, SequenceRunsInstantsTogetherAndInOrder)
{
    Node* node = addNode();
    std::vector<int> log;
    auto mark = [&log](int id) { return CallFunc::create([&log, id] { log.push_back(id); }); };
    Node* passed = nullptr;
    node->runAction(Sequence::create(mark(1), mark(2), DelayTime::create(0.1f), mark(3),
                                     CallFuncN::create([&passed](Node* n) { passed = n; }), mark(4)));
    frames(1);
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
    frames(4);
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
    frames(1);
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(passed, node);

    int repeated = 0;
    node->runAction(Repeat::create(CallFunc::create([&repeated] { ++repeated; }), 3));
    frames(1);
    EXPECT_EQ(repeated, 3) << "a finite repeat of an instant runs all of it at once";
}

// A there-and-back path built from moves and their reverses returns to its start on every lap.
TEST_F(CompositionTest, ReversedPathReturnsToStartEachLap)
{
    Node* node = addNode();
    node->setPosition(360.f, 180.f);
    const float speed = 2.f;  // tiles per second
    auto leg = [speed](float tx, float ty) {
        return MoveBy::create(std::sqrt(tx * tx + ty * ty) / speed, Vec2(tx * 36.f, ty * 36.f));
    };
    // Legs of 2.5 s and 0.5 s and a 0.1 s pause: 186 frames out, 186 back.
    auto* out = Sequence::create(leg(3.f, 4.f), leg(0.f, -1.f), DelayTime::create(0.1f));
    auto* back = out->reverse();
    ASSERT_NE(back, nullptr);
    EXPECT_FLOAT_EQ(back->getDuration(), out->getDuration());
    node->runAction(RepeatForever::create(Sequence::create(out, back)));

    frames(186);
    EXPECT_NEAR(node->getPositionX(), 360.f + 108.f, 2e-3f);
    EXPECT_NEAR(node->getPositionY(), 180.f + 144.f - 36.f, 2e-3f);
    for (int lap = 1; lap <= 2; ++lap) {
        frames(lap == 1 ? 186 : 372);
        EXPECT_NEAR(node->getPositionX(), 360.f, 2e-3f) << "lap " << lap;
        EXPECT_NEAR(node->getPositionY(), 180.f, 2e-3f) << "lap " << lap;
    }

    node->setScaleX(0.5f);
    auto* grow = ScaleBy::create(0.1f, 3.f, 2.f);
    node->stopAllActions();
    node->runAction(Sequence::create(grow, grow->reverse()));
    frames(12);
    EXPECT_FLOAT_EQ(node->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 1.f);
}

TEST_F(CompositionTest, ReverseOfASequenceWithACallIsNullAndLogged)
{
    LogCapture log;
    auto* seq = Sequence::create(MoveBy::create(0.1f, Vec2(1.f, 0.f)), CallFunc::create([] {}));
    EXPECT_EQ(seq->reverse(), nullptr);
    EXPECT_TRUE(log.contains("cannot be reversed"));
    EXPECT_EQ(ScaleBy::create(0.1f, 0.f)->reverse(), nullptr);
    EXPECT_TRUE(log.contains("zero factor"));
}

// A spawn lasts as long as its longest action; the shorter ones stop on time and leave their end values.
TEST_F(CompositionTest, SpawnEndsWithItsLongestAction)
{
    Node* node = addNode();
    node->setOpacity(0);
    node->runAction(Sequence::create(Spawn::create(RotateBy::create(0.2f, 90.f), FadeIn::create(0.5f),
                                                   MoveBy::create(0.1f, Vec2(5.f, 0.f))),
                                     MoveBy::create(0.1f, Vec2(0.f, 5.f))));
    frames(12);
    EXPECT_EQ(node->getRotation(), 90.f);
    EXPECT_EQ(node->getPositionX(), 5.f);
    EXPECT_LT(node->getOpacity(), 255);
    frames(18);
    EXPECT_EQ(node->getOpacity(), 255);
    EXPECT_NEAR(node->getPositionY(), 0.f, 1e-4f) << "the move after the spawn starts only when the whole spawn ends";
    frames(6);
    EXPECT_EQ(node->getPosition(), Vec2(5.f, 5.f));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

} // namespace
