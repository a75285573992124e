// Placement of a node in its parent: position of the anchor, scale (mirror
// and zero), clockwise rotation, flips, layers that stand on their corner,
// and the conversions between node and world space.
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/Ref.h"
#include "engine/run/Director.h"
#include "engine/run/GLView.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace eng {
namespace {

// Absolute tolerance, not relative. Near 896, the largest x checked here, neighbouring floats lie
// about 0.00006 apart, so it forgives a single rounding step there.
constexpr float kTol = 1e-4f;

::testing::AssertionResult sameRect(const Rect& got, const Rect& want) {
    const float d[4] = {got.origin.x - want.origin.x, got.origin.y - want.origin.y,
                        got.size.width - want.size.width, got.size.height - want.size.height};
    for (float v : d) {
        if (std::fabs(v) > kTol)
            return ::testing::AssertionFailure()
                   << "got (" << got.origin.x << ", " << got.origin.y << ", " << got.size.width << "x"
                   << got.size.height << ") want (" << want.origin.x << ", " << want.origin.y << ", "
                   << want.size.width << "x" << want.size.height << ")";
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult samePoint(const Vec2& got, const Vec2& want) {
    if (std::fabs(got.x - want.x) > kTol || std::fabs(got.y - want.y) > kTol)
        return ::testing::AssertionFailure()
               << "got (" << got.x << ", " << got.y << ") want (" << want.x << ", " << want.y << ")";
    return ::testing::AssertionSuccess();
}

class NodeTransform : public ::testing::Test {
protected:
    // The director is shared by the process, and one test gives it a view with a design size.
    // Resetting on both sides keeps that from changing layer sizes in another test.
    void SetUp() override { Director::reset(); }
    void TearDown() override { Director::reset(); }
};

struct BoxCase {
    const char* name;
    Vec2 position;
    // A fraction of the content size: (0.5, 0.5) of 100x50 is the point (50, 25), which ends up at
    // the position.
    Vec2 anchor;
    float scaleX, scaleY;
    // Degrees, positive clockwise.
    float rotation;
    Rect expected;
};

// In the third row the anchor point (50, 25) lands on (100, 100). The left edge is 100 - 50 * 2 =
// 0, the bottom 100 - 25 * 0.5 = 87.5, and the size 200x25. Mirroring about a corner anchor makes
// x run from 100 down to 0, yet the box still has a positive width.
TEST_F(NodeTransform, BoundingBoxIsTheContentRectInTheParent) {
    // Content 100x50 in every case.
    const BoxCase cases[] = {
        {"plain: lower-left corner at the position", {10, 20}, {0, 0}, 1, 1, 0, {10, 20, 100, 50}},
        {"anchor in the middle", {10, 20}, {0.5f, 0.5f}, 1, 1, 0, {-40, -5, 100, 50}},
        {"scaled about the anchor", {100, 100}, {0.5f, 0.5f}, 2, 0.5f, 0, {0, 87.5f, 200, 25}},
        {"negative x mirrors, same box", {100, 100}, {0.5f, 0.5f}, -1, 1, 0, {50, 75, 100, 50}},
        {"mirror about a corner anchor", {100, 100}, {0, 0}, -1, 1, 0, {0, 100, 100, 50}},
        {"quarter turn clockwise", {0, 0}, {0, 0}, 1, 1, 90, {0, -100, 50, 100}},
        {"half turn about the centre", {100, 100}, {0.5f, 0.5f}, 1, 1, 180, {50, 75, 100, 50}},
        {"scale 0 is one point at the position", {30, 40}, {0.5f, 0.5f}, 0, 0, 0, {30, 40, 0, 0}},
        {"scale 0 with a corner anchor", {30, 40}, {0, 0}, 0, 0, 33, {30, 40, 0, 0}},
    };
    // The quarter turn sends (100, 0) to (0, -100) and (0, 50) to (50, 0). The box around all four
    // turned corners therefore starts at (0, -100) and is 50 wide and 100 high: the sides swap.
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = Node::create();
        n->setContentSize(Size(100, 50));
        n->setPosition(c.position);
        n->setAnchorPoint(c.anchor);
        n->setScale(c.scaleX, c.scaleY);
        n->setRotation(c.rotation);
        // EXPECT rather than ASSERT, so the remaining rows still run after a mismatch.
        EXPECT_TRUE(sameRect(n->getBoundingBox(), c.expected));
    }
}

TEST_F(NodeTransform, ScaleZeroBoxStillContainsItsOnePoint) {
    Node* n = Node::create();
    n->setContentSize(Size(80, 80));
    n->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    n->setPosition(200, 300);
    n->setScale(0.0f);
    const Rect box = n->getBoundingBox();
    // A box without width or height can hold a point only if containsPoint counts its edges as
    // inside, which this relies on.
    EXPECT_TRUE(box.containsPoint(Vec2(200, 300)));
    EXPECT_FALSE(box.containsPoint(Vec2(201, 300)));
}

TEST_F(NodeTransform, RotationIsClockwiseWithYUp) {
    Node* n = Node::create();
    n->setRotation(90.0f);
    // x' = x cos + y sin, y' = -x sin + y cos
    EXPECT_TRUE(samePoint(n->convertToWorldSpace(Vec2(10, 0)), Vec2(0, -10)));
    // With cos 90 = 0 and sin 90 = 1, the formula above turns up (0, 10) into right (10, 0).
    EXPECT_TRUE(samePoint(n->convertToWorldSpace(Vec2(0, 10)), Vec2(10, 0)));
    n->setRotation(30.0f);
    // The sine of 30 degrees is exactly one half. For (4, 2) this expects about (4.46, -0.27), a
    // case where both terms of each formula count.
    const float c = std::cos(30.0f * 3.14159265f / 180.0f), s = 0.5f;
    EXPECT_TRUE(samePoint(n->convertToWorldSpace(Vec2(4, 2)), Vec2(4 * c + 2 * s, -4 * s + 2 * c)));
    // Turning 270 degrees the other way ends at the same place as 90 clockwise.
    n->setRotation(-270.0f);
    EXPECT_TRUE(samePoint(n->convertToWorldSpace(Vec2(10, 0)), Vec2(0, -10)));
}

TEST_F(NodeTransform, FlipsLeaveScaleAndBoxAlone) {
    Node* n = Node::create();
    n->setContentSize(Size(60, 20));
    n->setPosition(5, 5);
    const Rect before = n->getBoundingBox();
    n->setFlippedX(true);
    n->setFlippedY(true);
    EXPECT_TRUE(sameRect(n->getBoundingBox(), before));
    EXPECT_EQ(n->getScaleX(), 1.0f);
    EXPECT_EQ(n->getScaleY(), 1.0f);
    // Flips stay out of the transform: (1, 1) moves by the position to (6, 6). A mirror about the
    // corner would have given (4, 4).
    EXPECT_TRUE(samePoint(n->convertToWorldSpace(Vec2(1, 1)), Vec2(6, 6)));
}

TEST_F(NodeTransform, ALayerStandsOnItsCornerAndScalesAboutTheDesignCentre) {
    // The view and its design size are in place before the layer is made, because the layer takes
    // its content size from them.
    RefPtr<GLView> view = GLView::create("t", 1024, 768);
    view->setDesignResolutionSize(1024, 768, ResolutionPolicy::EXACT_FIT);
    Director::getInstance()->setOpenGLView(view.get());
    Layer* layer = Layer::create();
    EXPECT_EQ(layer->getContentSize(), Size(1024, 768));
    // The position places the lower-left corner instead of the anchor, while scaling still pivots
    // on the anchor in the middle.
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    EXPECT_TRUE(samePoint(layer->convertToWorldSpace(Vec2(0, 0)), Vec2(0, 0)));

    // The narrow-screen correction: x squeezed to 0.75, centre kept.
    layer->setScaleX(0.75f);
    EXPECT_TRUE(samePoint(layer->convertToWorldSpace(Vec2(512, 384)), Vec2(512, 384)));
    // x = 512 + (0 - 512) * 0.75 = 128, and the right edge comes to 512 + 512 * 0.75 = 896. y
    // keeps its scale of 1 and does not move.
    EXPECT_TRUE(samePoint(layer->convertToWorldSpace(Vec2(0, 0)), Vec2(128, 0)));
    EXPECT_TRUE(samePoint(layer->convertToWorldSpace(Vec2(1024, 768)), Vec2(896, 768)));
    EXPECT_TRUE(sameRect(layer->getBoundingBox(), Rect(128, 0, 768, 768)));

    // Its position moves the corner.
    layer->setScaleX(1.0f);
    layer->setPosition(10, 20);
    EXPECT_TRUE(samePoint(layer->convertToWorldSpace(Vec2(0, 0)), Vec2(10, 20)));
    EXPECT_EQ(Scene::create()->getContentSize(), Size(1024, 768));
}

TEST_F(NodeTransform, ConversionsRoundTripThroughNestedNodes) {
    Node* root = Node::create();
    Node* mid = Node::create();
    Node* leaf = Node::create();
    root->addChild(mid);
    mid->addChild(leaf);
    root->setPosition(100, 50);
    root->setScale(2.0f);
    mid->setRotation(45.0f);
    mid->setPosition(10, 0);
    leaf->setContentSize(Size(40, 20));
    // In points this is (0.25 * 40, 0.5 * 20) = (10, 10), the offset between the plain and the AR
    // conversions below.
    leaf->setAnchorPoint(Vec2(0.25f, 0.5f));
    leaf->setPosition(5, 5);
    // A mirrored, uneven scale under a 45 degree turn and a scaled root: the round trip closes
    // only if each step is undone in exactly the reverse order.
    leaf->setScale(-1.5f, 0.5f);

    // The last point lies outside the content rect, since conversions must not clamp.
    const Vec2 points[] = {{0, 0}, {40, 20}, {-7, 13}};
    for (const Vec2& p : points) {
        const Vec2 world = leaf->convertToWorldSpace(p);
        EXPECT_TRUE(samePoint(leaf->convertToNodeSpace(world), p));
        EXPECT_TRUE(samePoint(leaf->convertToNodeSpaceAR(world), p - leaf->getAnchorPointInPoints()));
        EXPECT_TRUE(samePoint(leaf->convertToWorldSpaceAR(p - leaf->getAnchorPointInPoints()), world));
    }
    // The anchor point sits at the position in the parent.
    EXPECT_TRUE(samePoint(leaf->convertToWorldSpaceAR(Vec2::ZERO), mid->convertToWorldSpace(Vec2(5, 5))));
    // Manually composed: root scales by 2 after moving, so mid's origin is at 100 + 2 * 10.
    EXPECT_TRUE(samePoint(mid->convertToWorldSpace(Vec2::ZERO), Vec2(120, 50)));
}

TEST_F(NodeTransform, NormalizedPositionIsAFractionOfTheParent) {
    Node* parent = Node::create();
    parent->setContentSize(Size(200, 100));
    Node* child = Node::create();
    parent->addChild(child);
    // The child already has its parent, whose size the fraction refers to: 0.25 * 200 = 50 and 0.5
    // * 100 = 50.
    child->setNormalizedPosition(Vec2(0.25f, 0.5f));
    EXPECT_EQ(child->getPosition(), Vec2(50, 50));
}

TEST_F(NodeTransform, BadContentSizeBecomesEmpty) {
    Node* n = Node::create();
    // One bad side empties the whole size; the valid height of 10 is not kept.
    n->setContentSize(Size(-5, 10));
    EXPECT_EQ(n->getContentSize(), Size::ZERO);
    // NaN compares false with everything, so a plain test for negative values would let it
    // through.
    n->setContentSize(Size(std::nanf(""), 10));
    EXPECT_EQ(n->getContentSize(), Size::ZERO);
}

}  // namespace
}  // namespace eng
