// Progress timers: the visible part of the sprite for bars and radial
// sweeps, and the actions that run the percentage.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/platform/NullGraphicsDevice.h"
#include "engine/run/Director.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/RenderQueue.h"
#include "engine/scene/Sprite.h"

using namespace eng;

namespace {

// Each triangle adds half the absolute cross product of two edges, so winding does not matter, but
// overlapping triangles would count twice. Writing the bound as i + 2 < size() keeps an empty list
// from underflowing, and it gives 0.
float area(const std::vector<Vec2>& tris) {
    float sum = 0.0f;
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        const Vec2 a = tris[i], b = tris[i + 1], c = tris[i + 2];
        sum += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return sum;
}

class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override { Director::getInstance()->setGraphics(&device_, nullptr, nullptr); }
    void TearDown() override {
        // The Director holds a plain pointer to device_, which dies with the fixture after
        // TearDown, so it is taken out here before the pool is drained.
        Director::getInstance()->setGraphics(nullptr, nullptr, nullptr);
        AutoreleasePool::get().drain();
    }

    ProgressTimer* makeBar() {
        Image img;
        img.width = 200;
        img.height = 40;
        img.rgba.assign(200 * 40 * 4, 255);
        texture_ = RefPtr<Texture>(device_.createTexture(img));
        // createTexture hands over a reference of its own; dropping it leaves texture_ as the
        // fixture's owner.
        texture_->release();
        ProgressTimer* timer = ProgressTimer::create(Sprite::createWithTexture(texture_.get()));
        timer->setType(ProgressTimer::Type::BAR);
        return timer;
    }

    // Declared before texture_ so that it is destroyed after it: members go in reverse order, and
    // the texture came from this device.
    NullGraphicsDevice device_{1024, 768};
    RefPtr<Texture> texture_;
};

TEST_F(ProgressTest, BarGeometryAtZeroHalfAndFull) {
    struct Case {
        const char* what;
        Vec2 midpoint;
        Vec2 rate;
        float percent;
        Rect want;  // in fractions of the sprite
    };
    // An axis with rate 0 keeps its full extent; one with rate 1 shrinks towards the midpoint. At
    // 50 from the centre the width is 0.5 and the left edge 0.5 - 0.5 * 0.5 = 0.25; with the
    // midpoint at x = 1 the left edge is 1 - 0.5 = 0.5.
    const Case cases[] = {
        {"left to right, empty", {0, 0.5f}, {1, 0}, 0, {0, 0, 0, 1}},
        {"left to right, half", {0, 0.5f}, {1, 0}, 50, {0, 0, 0.5f, 1}},
        {"left to right, full", {0, 0.5f}, {1, 0}, 100, {0, 0, 1, 1}},
        {"right to left, half", {1, 0.5f}, {1, 0}, 50, {0.5f, 0, 0.5f, 1}},
        {"bottom up, half", {0.5f, 0}, {0, 1}, 50, {0, 0, 1, 0.5f}},
        {"from the centre both ways, half", {0.5f, 0.5f}, {1, 1}, 50, {0.25f, 0.25f, 0.5f, 0.5f}},
        {"from the centre both ways, empty", {0.5f, 0.5f}, {1, 1}, 0, {0.5f, 0.5f, 0, 0}},
    };
    ProgressTimer* timer = makeBar();
    for (const Case& c : cases) {
        // One timer serves all the cases, so each sets all three properties and inherits nothing
        // from the case before.
        timer->setMidpoint(c.midpoint);
        timer->setBarChangeRate(c.rate);
        timer->setPercentage(c.percent);
        const Rect r = timer->barRect();
        EXPECT_NEAR(r.getMinX(), c.want.getMinX(), 1e-5f) << c.what;
        EXPECT_NEAR(r.getMinY(), c.want.getMinY(), 1e-5f) << c.what;
        EXPECT_NEAR(r.size.width, c.want.size.width, 1e-5f) << c.what;
        EXPECT_NEAR(r.size.height, c.want.size.height, 1e-5f) << c.what;
        // The triangles are in fractions of the sprite too, so the half case from the centre must
        // cover 0.5 * 0.5 = 0.25.
        EXPECT_NEAR(area(timer->visibleTriangles()), c.want.size.width * c.want.size.height, 1e-5f) << c.what;
    }
}

TEST_F(ProgressTest, TheBarIsDrawnOverThatPartOfTheSpriteWithMatchingTextureCoordinates) {
    ProgressTimer* timer = makeBar();
    timer->setMidpoint(Vec2(0, 0.5f));
    timer->setBarChangeRate(Vec2(1, 0));
    timer->setPercentage(50);
    // With this anchor the position is the sprite's bottom-left corner: the full picture would
    // span x 100 to 300, the half bar 100 to 200.
    timer->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    timer->setPosition(100, 100);
    RenderQueue queue;
    VisitContext ctx;
    ctx.queue = &queue;
    timer->visit(ctx, AffineTransform::IDENTITY, 255);
    device_.resetRecord();
    // Design and target sizes are equal, so vertex positions compare directly with design units.
    queue.flush(device_, 1000, 1000, 1000, 1000);
    ASSERT_EQ(device_.drawCallCount(), 1);
    const auto& call = device_.drawCalls()[0];
    EXPECT_EQ(call.texture, texture_.get());
    float maxX = 0, maxU = 0;
    for (const auto& v : call.vertices) {
        EXPECT_GE(v.x, 100.0f - 1e-3f);
        maxX = std::max(maxX, v.x);
        maxU = std::max(maxU, v.u);
    }
    EXPECT_NEAR(maxX, 200.0f, 1e-3f);  // half of 200 wide
    // A u of 1 here would mean the whole picture squeezed into the half bar instead of cut off.
    EXPECT_NEAR(maxU, 0.5f, 1e-5f);

    timer->setPercentage(0);
    RenderQueue empty;
    ctx.queue = &empty;
    timer->visit(ctx, AffineTransform::IDENTITY, 255);
    // Counted before any flush, so it is the timer itself that adds no command at 0 percent.
    EXPECT_EQ(empty.commandCount(), 0u);
}

TEST_F(ProgressTest, RadialSweepCoversItsShareOfTheSprite) {
    ProgressTimer* timer = makeBar();
    timer->setType(ProgressTimer::Type::RADIAL);
    timer->setMidpoint(Vec2(0.5f, 0.5f));
    // With the centre as midpoint each quarter turn covers a quarter.
    const float percents[] = {0, 12.5f, 25, 50, 75, 100};
    // 12.5 percent is 45 degrees, which in the unit square ends at the corner: a triangle with
    // legs of 0.5, area 0.125.
    const float shares[] = {0, 0.125f, 0.25f, 0.5f, 0.75f, 1};
    for (int i = 0; i < 6; ++i) {
        timer->setPercentage(percents[i]);
        EXPECT_NEAR(area(timer->visibleTriangles()), shares[i], 1e-4f) << percents[i];
    }
    // Clockwise from twelve o'clock: a quarter is the top right.
    timer->setPercentage(25);
    for (const Vec2& p : timer->visibleTriangles()) {
        EXPECT_GE(p.x, 0.5f - 1e-5f);
        EXPECT_GE(p.y, 0.5f - 1e-5f);
    }
    // The percentage stays at 25; the same quarter must now lie to the left of twelve o'clock,
    // with y still in the upper half.
    timer->setReverseDirection(true);
    for (const Vec2& p : timer->visibleTriangles()) {
        EXPECT_LE(p.x, 0.5f + 1e-5f);
        EXPECT_GE(p.y, 0.5f - 1e-5f);
    }
    // A midpoint in a corner sweeps the whole picture too.
    timer->setReverseDirection(false);
    timer->setMidpoint(Vec2(0, 0));
    timer->setPercentage(100);
    EXPECT_NEAR(area(timer->visibleTriangles()), 1.0f, 1e-4f);
}

TEST_F(ProgressTest, PercentageAndMidpointAreClamped) {
    ProgressTimer* timer = makeBar();
    timer->setPercentage(150);
    EXPECT_EQ(timer->getPercentage(), 100.0f);
    timer->setPercentage(-5);
    EXPECT_EQ(timer->getPercentage(), 0.0f);
    // NaN fails every ordered comparison, so a clamp built from plain comparisons may let it
    // through; it has to end up as 0.
    timer->setPercentage(NAN);
    EXPECT_EQ(timer->getPercentage(), 0.0f);
    // Each component is clamped to 0..1 by itself.
    timer->setMidpoint(Vec2(-1, 2));
    EXPECT_EQ(timer->getMidpoint(), Vec2(0, 1));
}

TEST_F(ProgressTest, WithoutASpriteNothingIsDrawn) {
    ProgressTimer* timer = ProgressTimer::create(nullptr);
    // Full percentage, so that an empty queue can only come from the lack of a sprite.
    timer->setPercentage(100);
    RenderQueue queue;
    VisitContext ctx;
    ctx.queue = &queue;
    timer->visit(ctx, AffineTransform::IDENTITY, 255);
    EXPECT_EQ(queue.commandCount(), 0u);
    EXPECT_EQ(timer->getContentSize(), Size::ZERO);
}

TEST_F(ProgressTest, ProgressActionsRunThePercentage) {
    ProgressTimer* timer = makeBar();
    timer->setPercentage(20);
    ProgressTo* to = ProgressTo::create(1.0f, 80);
    // The test keeps its own reference to each action it creates and gives them all back at the
    // end.
    to->retain();
    to->startWithTarget(timer);
    to->step(0.5f);
    // ProgressTo starts from the value found at startWithTarget: 20 + (80 - 20) * 0.5 = 50.
    EXPECT_NEAR(timer->getPercentage(), 50.0f, 1e-4f);
    to->step(0.5f);
    EXPECT_NEAR(timer->getPercentage(), 80.0f, 1e-4f);
    EXPECT_TRUE(to->isDone());

    ProgressFromTo* fromTo = ProgressFromTo::create(2.0f, 100, 0);
    fromTo->retain();
    fromTo->startWithTarget(timer);
    fromTo->step(0.5f);
    // The timer stood at 80, but this action brings its own start: 100 - 100 * 0.5 / 2 = 75.
    EXPECT_NEAR(timer->getPercentage(), 75.0f, 1e-4f);
    // Cloned a quarter of the way through; the copy takes the settings, not the elapsed time, and
    // needs its own start and full 2 seconds.
    ProgressFromTo* copy = fromTo->clone();
    copy->retain();
    EXPECT_EQ(copy->getDuration(), 2.0f);
    copy->startWithTarget(timer);
    copy->step(2.0f);
    EXPECT_NEAR(timer->getPercentage(), 0.0f, 1e-4f);

    // On a node that is no progress timer the actions do nothing harmful.
    Node* plain = Node::create();
    ProgressTo* stray = ProgressTo::create(1.0f, 50);
    stray->retain();
    stray->startWithTarget(plain);
    stray->step(1.0f);
    // Time still runs out on such a target, so a sequence waiting for the action would not hang.
    EXPECT_TRUE(stray->isDone());
    // The vector's type is spelled out because the pointers are of different classes and a bare
    // braced list would not deduce one.
    for (Action* a : std::vector<Action*>{to, fromTo, copy, stray}) a->release();
}

}  // namespace
