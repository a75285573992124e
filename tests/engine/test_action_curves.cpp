// Easing curves, eased actions and spline paths.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace eng {
namespace {

// Checks the easing functions as plain numbers first, then the same curves and the spline actions
// as they move a node. The curve tests call easing directly, at the ends, at known points and
// along the whole range. The action tests go through the EasedActions fixture, whose manager
// advances only by stepFrames(), so the frame count fixes the time at which a position or scale is
// read. The spline tests share one path and step it in quarter seconds, which a float holds
// exactly.
struct Curve {
    const char* name;
    std::function<float(float)> f;
};

// The list is built on the first call and then shared. Curves that take a rate or a period are
// wrapped in lambdas that fix it, so each entry has the one-argument form the loop needs.
const std::vector<Curve>& allCurves() {
    static const std::vector<Curve> curves = {
        {"rateIn", [](float t) { return easing::rateIn(t, 2.5f); }},
        {"rateOut", [](float t) { return easing::rateOut(t, 2.5f); }},
        {"rateInOut", [](float t) { return easing::rateInOut(t, 2.5f); }},
        {"sineIn", easing::sineIn},
        {"sineOut", easing::sineOut},
        {"sineInOut", easing::sineInOut},
        {"exponentialIn", easing::exponentialIn},
        {"exponentialOut", easing::exponentialOut},
        {"backIn", easing::backIn},
        {"backOut", easing::backOut},
        {"backInOut", easing::backInOut},
        {"elasticIn", [](float t) { return easing::elasticIn(t, 0.3f); }},
        {"elasticOut", [](float t) { return easing::elasticOut(t, 0.8f); }},
        {"elasticInOut", [](float t) { return easing::elasticInOut(t, 0.45f); }},
        {"bounceOut", easing::bounceOut},
    };
    return curves;
}

TEST(EasingCurves, StartAtExactlyZeroAndEndAtExactlyOne) {
    for (const Curve& c : allCurves()) {
        SCOPED_TRACE(c.name);
        // The ends are compared without tolerance, because a finished action must land on its goal
        // and not merely near it. The move and scale tests below rely on this when they compare
        // final values with EXPECT_EQ.
        EXPECT_EQ(c.f(0.0f), 0.0f);
        EXPECT_EQ(c.f(1.0f), 1.0f);
        // Continuous at the ends: no jump just inside them.
        EXPECT_NEAR(c.f(1e-4f), 0.0f, 0.05f);
        EXPECT_NEAR(c.f(1.0f - 1e-4f), 1.0f, 0.05f);
    }
}

TEST(EasingCurves, KnownValues) {
    struct Case {
        const char* name;
        float value;
        float expected;
    };
    // The rate curves are powers: 0.5^2 = 0.25 for in, 0.25^(1/2) = 0.5 for out. In-out squares
    // the doubled time and halves the result, so 0.25 gives 0.5 * 0.5^2 = 0.125 and, mirrored,
    // 0.75 gives 1 - 0.125 = 0.875. The two bounce values lie on different arcs: 0.75 + 0.015625
    // at t = 0.5 and 0.9375 + 0.050625 at t = 0.9.
    const std::vector<Case> cases = {
        {"rateIn(0.5, 2)", easing::rateIn(0.5f, 2.0f), 0.25f},
        {"rateOut(0.25, 2)", easing::rateOut(0.25f, 2.0f), 0.5f},
        {"rateInOut(0.25, 2)", easing::rateInOut(0.25f, 2.0f), 0.125f},
        {"rateInOut(0.75, 2)", easing::rateInOut(0.75f, 2.0f), 0.875f},
        {"sineOut(0.5)", easing::sineOut(0.5f), std::sqrt(0.5f)},
        {"sineIn(0.5)", easing::sineIn(0.5f), 1.0f - std::sqrt(0.5f)},
        {"sineInOut(0.5)", easing::sineInOut(0.5f), 0.5f},
        {"exponentialOut(0.5)", easing::exponentialOut(0.5f), 1.0f - 1.0f / 32.0f},
        {"exponentialIn(0.5)", easing::exponentialIn(0.5f), 1.0f / 32.0f},
        {"backInOut(0.5)", easing::backInOut(0.5f), 0.5f},
        {"bounceOut(0.5)", easing::bounceOut(0.5f), 0.765625f},
        {"bounceOut(0.9)", easing::bounceOut(0.9f), 0.988125f},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.value, c.expected, 1e-4f) << c.name;
}

TEST(EasingCurves, BackDipsBelowZeroAndOvershootsOne) {
    // Each extreme starts at the far side of the range, so the first samples replace it.
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int i = 0; i <= 1000; ++i) {
        const float t = static_cast<float>(i) / 1000.0f;
        lowest = std::min(lowest, easing::backIn(t));
        highest = std::max(highest, easing::backOut(t));
    }
    // The classic overshoot of about 10%.
    EXPECT_NEAR(lowest, -0.1f, 0.005f);
    EXPECT_NEAR(highest, 1.1f, 0.005f);
    // The curve is negative first and crosses zero between these two times, so the dip comes
    // before the rise.
    EXPECT_LT(easing::backIn(0.3f), 0.0f);
    EXPECT_GT(easing::backIn(0.7f), 0.0f);
}

TEST(EasingCurves, ElasticOutSwingsWithItsPeriod) {
    // elasticOut(t) - 1 = 2^(-10 t) sin((t - p/4) 2 pi / p): it crosses 1
    // every half period from p/4 on and peaks half-way between.
    for (const float p : {0.3f, 0.8f}) {
        SCOPED_TRACE(p);
        // For p = 0.3 the crossings are 0.075, 0.225, 0.375 and so on up to 0.975; for p = 0.8
        // only 0.2 and 0.6 lie below 1.
        for (int k = 0; p / 4.0f + static_cast<float>(k) * p / 2.0f < 1.0f; ++k) {
            const float crossing = p / 4.0f + static_cast<float>(k) * p / 2.0f;
            EXPECT_NEAR(easing::elasticOut(crossing, p), 1.0f, 1e-4f) << k;
        }
        // At t = p/2 the sine's argument is pi/2, so the swing adds the full 2^(-10 t); at t = p
        // it is 3 pi/2 and subtracts it. With p = 0.3 that gives about 1.354 at 0.15 and 0.875 at
        // 0.3.
        const float firstPeak = p / 2.0f;
        EXPECT_NEAR(easing::elasticOut(firstPeak, p), 1.0f + std::pow(2.0f, -10.0f * firstPeak), 1e-4f);
        const float firstTrough = p;
        EXPECT_NEAR(easing::elasticOut(firstTrough, p), 1.0f - std::pow(2.0f, -10.0f * firstTrough), 1e-4f);
    }
    // In is Out turned about the centre.
    for (const float t : {0.1f, 0.37f, 0.5f, 0.81f}) {
        EXPECT_NEAR(easing::elasticIn(t, 0.3f), 1.0f - easing::elasticOut(1.0f - t, 0.3f), 1e-5f) << t;
    }
}

class EasedActions : public ::testing::Test {
protected:
    void SetUp() override { node_ = Node::create(); }
    void TearDown() override {
        manager_.reset();
        node_.reset();
        AutoreleasePool::get().drain();
    }
    void stepFrames(int frames, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < frames; ++i) manager_->update(dt);
    }

    // Made with the fixture object, so it exists before SetUp() runs; each test gets a fresh one.
    std::unique_ptr<ActionManager> manager_ = std::make_unique<ActionManager>();
    RefPtr<Node> node_;
};

TEST_F(EasedActions, BackInMoveFirstPullsAway) {
    node_->setPosition(100, 0);
    manager_->addAction(EaseBackIn::create(MoveTo::create(1.0f, Vec2(200, 0))), node_.get(), false);
    stepFrames(24);  // t = 0.4, near the deepest dip
    EXPECT_NEAR(node_->getPositionX(), 100.0f + 100.0f * easing::backIn(0.4f), 1e-3f);
    // backIn(0.4) is about -0.099, which puts the node near x = 90.1, behind its start at 100.
    EXPECT_LT(node_->getPositionX(), 91.0f);
    stepFrames(36);
    EXPECT_EQ(node_->getPositionX(), 200.0f);
}

TEST_F(EasedActions, ElasticOutPeriodShapesTheSwing) {
    // The story close button: scale 0 to 1 in 1 s, elastic-out, period 0.3.
    node_->setScale(0.0f);
    manager_->addAction(EaseElasticOut::create(ScaleTo::create(1.0f, 1.0f), 0.3f), node_.get(), false);
    stepFrames(9);  // t = 0.15, the first peak
    EXPECT_NEAR(node_->getScale(), 1.0f + std::pow(2.0f, -1.5f), 1e-3f);
    stepFrames(9);  // t = 0.3, the first trough
    EXPECT_NEAR(node_->getScale(), 1.0f - std::pow(2.0f, -3.0f), 1e-3f);
    stepFrames(42);
    EXPECT_EQ(node_->getScale(), 1.0f);
}

TEST_F(EasedActions, EasedSequenceRunsItsPartsOnTheBentClock) {
    // Ease-in rate 2 over 2 s: the half-way boundary is reached at
    // sqrt(0.5) of the time.
    std::vector<int> calls;
    // Declared outside the loop because the callback captures it by reference and records the
    // frame in which it fires.
    int frame = 0;
    node_->setPosition(0, 0);
    manager_->addAction(EaseIn::create(Sequence::create(MoveBy::create(1.0f, Vec2(10, 0)),
                                                        CallFunc::create([&] { calls.push_back(frame); }),
                                                        MoveBy::create(1.0f, Vec2(0, 10)), nullptr),
                                       2.0f),
                        node_.get(), false);
    for (frame = 1; frame <= 130; ++frame) manager_->update(1.0f / 60.0f);
    ASSERT_EQ(calls.size(), 1u);
    // Squared time reaches 0.5 at 0.7071 of 120 frames, 84.85, so frame 85 is the first step past
    // the boundary. An unbent clock would fire at frame 60.
    EXPECT_EQ(calls[0], static_cast<int>(std::ceil(120.0 * std::sqrt(0.5))));
    EXPECT_EQ(node_->getPosition(), Vec2(10, 10));
}

// ---- splines ----

const std::vector<Vec2> kPath = {{0, 0}, {100, 50}, {200, -30}, {260, 120}, {300, 0}};

// The parameter comes in through WithParamInterface because EasedActions already derives from
// testing::Test; TestWithParam would add that base a second time.
class SplineThroughPoints : public EasedActions, public ::testing::WithParamInterface<float> {};

TEST_P(SplineThroughPoints, PassesThroughEveryPointInEqualTime) {
    const float tension = GetParam();
    node_->setPosition(0, 0);
    // Four segments over 4 s, stepped in exact quarter seconds.
    manager_->addAction(CardinalSplineTo::create(4.0f, kPath, tension), node_.get(), false);
    // Four quarter-second steps are one second, one segment of the path, so round k ends on point
    // k.
    for (size_t k = 1; k < kPath.size(); ++k) {
        stepFrames(4, 0.25f);
        EXPECT_NEAR(node_->getPositionX(), kPath[k].x, 1e-3f) << k;
        EXPECT_NEAR(node_->getPositionY(), kPath[k].y, 1e-3f) << k;
    }
    EXPECT_EQ(node_->getPosition(), kPath.back());
}

// Tension changes only the tangents, so the points must be met at each of these values, the
// negative one included.
INSTANTIATE_TEST_SUITE_P(Tensions, SplineThroughPoints, ::testing::Values(0.0f, 0.5f, 1.0f, -0.5f));

TEST(SplineShape, TensionOneIsStraightAndLowerTensionBows) {
    const Vec2 p0(0, 0), p1(100, 0), p2(200, 100), p3(300, 100);
    // Tension 1 makes the tangent factor (1 - 1)/2 zero. The segment runs from p1 to p2, so
    // half-way is their mean, (150, 50).
    const Vec2 straight = cardinalSplinePoint(p0, p1, p2, p3, 1.0f, 0.5f);
    EXPECT_NEAR(straight.x, 150.0f, 1e-3f);
    EXPECT_NEAR(straight.y, 50.0f, 1e-3f);
    // With tangents (1 - c)/2 * (p2 - p0) and (p3 - p1), the midpoint is
    // (p1 + p2)/2 + (m1 - m2)/8.
    for (const float c : {0.0f, 0.5f}) {
        const float s = (1.0f - c) * 0.5f;
        const Vec2 m1 = (p2 - p0) * s;
        const Vec2 m2 = (p3 - p1) * s;
        // At the middle of a cubic Hermite segment both end points weigh 1/2 and the tangents 1/8
        // and -1/8.
        const Vec2 expected = (p1 + p2) * 0.5f + (m1 - m2) * 0.125f;
        const Vec2 mid = cardinalSplinePoint(p0, p1, p2, p3, c, 0.5f);
        EXPECT_NEAR(mid.x, expected.x, 1e-3f) << c;
        EXPECT_NEAR(mid.y, expected.y, 1e-3f) << c;
    }
    // Segment ends are the points themselves.
    EXPECT_EQ(cardinalSplinePoint(p0, p1, p2, p3, 0.3f, 0.0f), p1);
}

TEST_F(EasedActions, SplineByIsRelativeToTheStartAndCatmullRomUsesHalfTension) {
    node_->setPosition(1000, 500);
    CatmullRomBy* by = CatmullRomBy::create(4.0f, kPath);
    EXPECT_EQ(by->getTension(), 0.5f);
    EXPECT_EQ(CatmullRomTo::create(1.0f, kPath)->getTension(), 0.5f);
    manager_->addAction(by, node_.get(), false);
    stepFrames(8, 0.25f);
    // Two of the four seconds have passed, so the offset is the third point, (200, -30), added to
    // the start at (1000, 500).
    EXPECT_NEAR(node_->getPositionX(), 1200.0f, 1e-3f);
    EXPECT_NEAR(node_->getPositionY(), 470.0f, 1e-3f);
    stepFrames(8, 0.25f);
    EXPECT_EQ(node_->getPosition(), Vec2(1300, 500));
}

TEST_F(EasedActions, SplineWithOnePointHoldsIt) {
    node_->setPosition(5, 5);
    manager_->addAction(CardinalSplineTo::create(1.0f, {Vec2(40, 60)}, 0.0f), node_.get(), false);
    stepFrames(1);
    // A single point leaves no segment to travel, so the node is there after the first step, long
    // before the 1 s duration ends.
    EXPECT_EQ(node_->getPosition(), Vec2(40, 60));
}

}  // namespace
}  // namespace eng
