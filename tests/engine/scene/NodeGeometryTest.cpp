/*
 * Checks how a Node places, orders, finds and tints its children, mostly without a running scene.
 * Two tables of hand-worked cases build nodes from a Frame and compare coordinate conversions and
 * bounding boxes within a small tolerance. The visiting tests call visit with a null renderer on
 * nodes that override draw, so what reaches draw is the result: the order of calls, the world
 * transform and the dirty flag. The last tests change a small tree step by step, so their
 * expectations depend on the calls before them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// Placement of one node in its parent. The anchor is a fraction of content, (0.5, 0.5) being the
// middle, and rotation is in degrees; rows may stop early, since the defaults neither scale nor
// turn.
struct Frame {
    Vec2 position;
    Vec2 anchor;
    Size content;
    float scaleX = 1.f;
    float scaleY = 1.f;
    float rotation = 0.f;
};

struct ConversionCase {
    const char* name;
    std::vector<Frame> chain; // outermost first; the point is in the innermost node's space
    Vec2 local;
    Vec2 world;
};

// Expected values worked out by hand: rotation is clockwise, scale and rotation pivot on the anchor.
const ConversionCase kConversions[] = {
    {"scaled", {{{100, 50}, {}, {}, 2, 2, 0}}, {10, 5}, {120, 60}},
    {"rotated90", {{{100, 100}, {}, {}, 1, 1, 90}}, {10, 0}, {100, 90}},
    {"mirroredX", {{{200, 0}, {}, {}, -1, 1, 0}}, {30, 40}, {170, 40}},
    {"flippedYAroundAnchor", {{{300, 300}, {0.5f, 0.5f}, {100, 50}, 1, -1, 0}}, {0, 0}, {250, 325}},
    {"scaledThenRotated180", {{{0, 0}, {}, {}, 2, 2, 0}, {{50, 50}, {}, {}, 1, 1, 180}}, {10, 0}, {80, 100}},
    {"mirrorUnderRotation",
     {{{0, 0}, {}, {}, 1, 1, -90}, {{10, 0}, {}, {}, -1, 1, 0}},
     {5, 0},
     // inner: (5,0) -> (-5,0) + (10,0) = (5,0); outer counter-clockwise 90: (5,0) -> (0,5)
     {0, 5}},
};

class NodeConversionTest : public ::testing::TestWithParam<ConversionCase> {
protected:
    void SetUp() override { Director::getInstance()->resetForTests(); }
    void TearDown() override { Director::getInstance()->resetForTests(); }
};

// Nests one node per Frame and converts from the innermost, so the result combines the whole
// chain. For scaledThenRotated180, (10, 0) turns to (-10, 0), shifts to (40, 50) and doubles to
// (80, 100).
TEST_P(NodeConversionTest, ConvertsBothWays)
{
    const ConversionCase& c = GetParam();
    Node* root = Node::create();
    Node* parent = root;
    for (const Frame& f : c.chain) {
        Node* node = Node::create();
        node->setContentSize(f.content);
        node->setAnchorPoint(f.anchor);
        node->setPosition(f.position);
        node->setScaleX(f.scaleX);
        node->setScaleY(f.scaleY);
        node->setRotation(f.rotation);
        parent->addChild(node);
        parent = node;
    }
    const Vec2 world = parent->convertToWorldSpace(c.local);
    EXPECT_NEAR(world.x, c.world.x, 1e-3f);
    EXPECT_NEAR(world.y, c.world.y, 1e-3f);
    // Starts from the table's world point, not the computed one, so an error in the forward
    // direction cannot cancel out on the way back.
    const Vec2 back = parent->convertToNodeSpace(c.world);
    EXPECT_NEAR(back.x, c.local.x, 1e-3f);
    EXPECT_NEAR(back.y, c.local.y, 1e-3f);
    // The AR variant measures from the anchor, so the same point needs the anchor taken off first.
    // In flippedYAroundAnchor the anchor is at (50, 25) in points: (0, 0) becomes (-50, -25), the
    // flip makes it (-50, 25), and adding (300, 300) gives (250, 325).
    const Vec2 ar = parent->convertToWorldSpaceAR(c.local - parent->getAnchorPointInPoints());
    EXPECT_NEAR(ar.x, c.world.x, 1e-3f);
    EXPECT_NEAR(ar.y, c.world.y, 1e-3f);
}

// Case names become part of the test names, so they must be unique and free of spaces and hyphens.
INSTANTIATE_TEST_SUITE_P(Chains, NodeConversionTest, ::testing::ValuesIn(kConversions),
                         [](const ::testing::TestParamInfo<ConversionCase>& param) { return param.param.name; });

struct BoxCase {
    const char* name;
    Frame frame;
    bool ignoreAnchor;
    Rect box;
};

// Boxes are in the parent's space, with width and height positive even when mirrored. For
// scaledAroundCentre the anchor lies (50, 25) in from the corner, doubled to (100, 50), so the
// corner is (10 - 100, 20 - 50) = (-90, -30). A quarter turn swaps the sides: 100 x 50 about the
// origin spans -25 to 25 across and -50 to 50 up.
const BoxCase kBoxes[] = {
    {"lowerLeftAnchor", {{10, 20}, {0, 0}, {100, 50}}, false, {10, 20, 100, 50}},
    {"centredAnchor", {{10, 20}, {0.5f, 0.5f}, {100, 50}}, false, {-40, -5, 100, 50}},
    {"scaledAroundCentre", {{10, 20}, {0.5f, 0.5f}, {100, 50}, 2, 2}, false, {-90, -30, 200, 100}},
    {"rotated90AroundCentre", {{0, 0}, {0.5f, 0.5f}, {100, 50}, 1, 1, 90}, false, {-25, -50, 50, 100}},
    {"mirroredX", {{0, 0}, {0, 0}, {100, 50}, -1, 1}, false, {-100, 0, 100, 50}},
    {"ignoreAnchorPutsCornerAtPosition", {{10, 20}, {0.5f, 0.5f}, {100, 50}}, true, {10, 20, 100, 50}},
};

class NodeBoundingBoxTest : public ::testing::TestWithParam<BoxCase> {};

TEST_P(NodeBoundingBoxTest, IsTheContentRectInParentSpace)
{
    const BoxCase& c = GetParam();
    Node* node = Node::create();
    node->setContentSize(c.frame.content);
    node->setAnchorPoint(c.frame.anchor);
    node->setPosition(c.frame.position);
    node->setScaleX(c.frame.scaleX);
    node->setScaleY(c.frame.scaleY);
    node->setRotation(c.frame.rotation);
    node->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
    const Rect box = node->getBoundingBox();
    EXPECT_NEAR(box.getMinX(), c.box.getMinX(), 1e-3f);
    EXPECT_NEAR(box.getMinY(), c.box.getMinY(), 1e-3f);
    EXPECT_NEAR(box.size.width, c.box.size.width, 1e-3f);
    EXPECT_NEAR(box.size.height, c.box.size.height, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Frames, NodeBoundingBoxTest, ::testing::ValuesIn(kBoxes),
                         [](const ::testing::TestParamInfo<BoxCase>& param) { return param.param.name; });

/// Records the order in which visit draws nodes.
class DrawProbe : public Node {
public:
    // The pool owns the new probe until a parent takes it; log is only pointed to and must outlive
    // every draw.
    static DrawProbe* create(const std::string& name, std::vector<std::string>* log)
    {
        auto* probe = new DrawProbe();
        probe->setName(name);
        probe->_log = log;
        probe->autorelease();
        return probe;
    }
    void draw(Renderer*, const AffineTransform&, uint32_t) override { _log->push_back(getName()); }

private:
    std::vector<std::string>* _log = nullptr;
};

TEST(NodeOrderTest, ChildrenDrawByLocalZThenArrivalAroundTheirParent)
{
    std::vector<std::string> drawn;
    DrawProbe* parent = DrawProbe::create("parent", &drawn);
    const std::pair<const char*, int> children[] = {{"a0", 0}, {"b-1", -1}, {"c2", 2}, {"d0", 0}, {"e-1", -1}};
    for (const auto& child : children) parent->addChild(DrawProbe::create(child.first, &drawn), child.second);
    parent->visit(nullptr, AffineTransform::identity(), 0);
    EXPECT_EQ(drawn, (std::vector<std::string>{"b-1", "e-1", "parent", "a0", "d0", "c2"}));

    // A re-ordered child counts as the latest arrival among its new equals.
    parent->getChildByName("c2")->setLocalZOrder(0);
    // Neither change shows in the order: c2 joins z 0 behind a0 and d0, where it was drawn last
    // anyway, and b-1 was already ahead of e-1.
    parent->getChildByName("b-1")->setLocalZOrder(-2);
    drawn.clear();
    parent->visit(nullptr, AffineTransform::identity(), 0);
    EXPECT_EQ(drawn, (std::vector<std::string>{"b-1", "e-1", "parent", "a0", "d0", "c2"}));
    // Going to 1 and back to 0 is not neutral: a0 loses its early place and now comes after d0 and
    // c2.
    parent->getChildByName("a0")->setLocalZOrder(1);
    parent->getChildByName("a0")->setLocalZOrder(0);
    drawn.clear();
    parent->visit(nullptr, AffineTransform::identity(), 0);
    EXPECT_EQ(drawn, (std::vector<std::string>{"b-1", "e-1", "parent", "d0", "c2", "a0"}));

    parent->getChildByName("d0")->setVisible(false);
    drawn.clear();
    parent->visit(nullptr, AffineTransform::identity(), 0);
    EXPECT_EQ(drawn, (std::vector<std::string>{"b-1", "e-1", "parent", "c2", "a0"}));
}

TEST(NodeOrderTest, VisitPassesWorldTransformAndDirtyFlag)
{
    struct Seen : Node {
        AffineTransform world;
        uint32_t flags = 0;
        void draw(Renderer*, const AffineTransform& t, uint32_t f) override
        {
            world = t;
            flags = f;
        }
    };
    Node* parent = Node::create();
    parent->setPosition(100, 0);
    parent->setScale(2.f);
    auto* child = new Seen();
    child->autorelease();
    child->setPosition(10, 10);
    parent->addChild(child);
    parent->visit(nullptr, AffineTransform::identity(), 0);
    // The parent's scale applies to the child's offset before the parent's position is added: 100
    // + 2 * 10 = 120 and 0 + 2 * 10 = 20.
    EXPECT_FLOAT_EQ(child->world.tx, 120.f);
    EXPECT_FLOAT_EQ(child->world.ty, 20.f);
    EXPECT_TRUE(child->flags & Node::FLAGS_TRANSFORM_DIRTY);
    // The flags passed in are 0 again, so a dirty flag could only come from the nodes themselves.
    parent->visit(nullptr, AffineTransform::identity(), 0);
    EXPECT_FALSE(child->flags & Node::FLAGS_TRANSFORM_DIRTY) << "nothing moved since the last visit";
    parent->setPositionX(0);
    parent->visit(nullptr, AffineTransform::identity(), 0);
    EXPECT_TRUE(child->flags & Node::FLAGS_TRANSFORM_DIRTY) << "an ancestor moved";
    EXPECT_FLOAT_EQ(child->world.tx, 20.f);
}

TEST(NodeTreeTest, LookupsByTagAndNameAndKinds)
{
    Director::getInstance()->resetForTests();
    Node* parent = Node::create();
    Node* tagged = Node::create();
    Node* named = Node::create();
    parent->addChild(tagged, 3, 42);
    parent->addChild(named, 0, "hero");
    EXPECT_EQ(parent->getChildByTag(42), tagged);
    EXPECT_EQ(tagged->getLocalZOrder(), 3);
    EXPECT_EQ(parent->getChildByName("hero"), named);
    EXPECT_EQ(parent->getChildByTag(7), nullptr);
    EXPECT_EQ(parent->getChildByName(""), nullptr);
    parent->removeChildByTag(42);
    parent->removeChildByName("hero");
    EXPECT_EQ(parent->getChildrenCount(), 0u);

    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    scene->addChild(layer);
    Node* leaf = Node::create();
    layer->addChild(leaf);
    EXPECT_TRUE(scene->isKind(Node::Kind::Scene));
    EXPECT_TRUE(layer->isKind(Node::Kind::Layer));
    EXPECT_FALSE(layer->isKind(Node::Kind::Scene));
    // leaf finds the scene through its parent, the layer; a tree with no scene at its top gives
    // null.
    EXPECT_EQ(leaf->getScene(), scene);
    EXPECT_EQ(parent->getScene(), nullptr);
    EXPECT_EQ(layer->getContentSize(), Size(1200.f, 720.f));
    EXPECT_EQ(layer->getBoundingBox(), Rect(0, 0, 1200, 720));
}

TEST(NodeColourTest, OpacityAndColourCascadeOnlyWhenEnabled)
{
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    parent->setOpacity(128);
    child->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 128) << "no cascade by default";

    parent->setCascadeOpacityEnabled(true);
    // The displayed value is the node's own times the parent's displayed one over 255: 128 * 128 /
    // 255 is about 64.25, stored as 64. The node's own opacity is left alone.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getOpacity(), 128);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255) << "the child does not cascade";
    child->setCascadeOpacityEnabled(true);
    // The child passes on its displayed value, not its own 128: 255 * 64 / 255 = 64.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);
    parent->setOpacity(255);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 128);
    Node* late = Node::create();
    child->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 128) << "a new child picks up the cascade";
    parent->setCascadeOpacityEnabled(false);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);

    parent->setCascadeColorEnabled(true);
    parent->setColor(Color3B(255, 0, 128));
    child->setColor(Color3B(128, 255, 255));
    // Each channel is multiplied separately: 255 * 128 / 255 = 128, 0 * 255 / 255 = 0 and 128 *
    // 255 / 255 = 128.
    EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 0, 128));
    EXPECT_EQ(child->getColor(), Color3B(128, 255, 255));
}

} // namespace
