// Timing rules of actions driven by an action manager of the test's own:
// first steps, exact sums of sequences, repeats that keep their period, and
// the exact end values of interval actions.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace eng {
namespace {

// Drives actions by hand through a fixture that owns one manager and one node, then checks what an
// update leaves on the node or in which update a callback ran. Tests register an action with run,
// advance time with stepFrames, and let recordFrame callbacks copy the shared frame counter into a
// local vector. Parameterised suites reuse the fixture for tables of delays, end values, fades and
// jump heights. No clock is read: time passes only through the dt handed to update, so results
// depend on how those float steps add up.
constexpr float kFrame = 1.0f / 60.0f;

// Each test gets a fresh object, so frame_ starts at 0 and no action carries over from the test
// before.
class ActionTiming : public ::testing::Test {
protected:
    void SetUp() override {
        manager_ = std::make_unique<ActionManager>();
        node_ = Node::create();
    }
    void TearDown() override {
        // The manager goes first, while the fixture still holds the node its actions are aimed at.
        // The pool is drained last, after both owners have let go.
        manager_.reset();
        node_.reset();
        AutoreleasePool::get().drain();
    }

    // Only registers the action on node_; nothing moves until the next stepFrames, so a test can
    // still read the start state after this call.
    void run(Action* action) { manager_->addAction(action, node_.get(), false); }
    // Steps frames and counts them, so callbacks can say which frame they ran in.
    void stepFrames(int frames, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) {
            // Counted before the update, so a callback that runs in the first update records 1 and
            // not 0.
            ++frame_;
            manager_->update(dt);
        }
    }
    // The callback reads frame_ when it runs, not when it is made. It holds `frames` by reference,
    // so the vector must outlive every update that can still reach the callback.
    CallFunc* recordFrame(std::vector<int>& frames) {
        return CallFunc::create([this, &frames] { frames.push_back(frame_); });
    }

    std::unique_ptr<ActionManager> manager_;
    RefPtr<Node> node_;
    // Updates made through stepFrames so far. A test that loops over several cases has to set it
    // back to 0 itself.
    int frame_ = 0;
};

TEST_F(ActionTiming, ActionTakesItsFirstStepInTheNextUpdate) {
    node_->setPosition(0, 0);
    run(MoveBy::create(1.0f, Vec2(60, 0)));
    EXPECT_EQ(node_->getPositionX(), 0.0f);
    stepFrames(1);
    // The first step counts its own dt: one frame of a 1 s move by 60.
    EXPECT_NEAR(node_->getPositionX(), 1.0f, 1e-4f);
}

TEST_F(ActionTiming, InstantsAtTheHeadOfASequenceFireOnTheFirstStep) {
    std::vector<int> calls;
    // Hide and the callback take no time, so a single update passes through both and stops inside
    // the 1 s delay.
    run(Sequence::create(Hide::create(), recordFrame(calls), DelayTime::create(1.0f), nullptr));
    EXPECT_TRUE(node_->isVisible());
    EXPECT_TRUE(calls.empty());
    stepFrames(1);
    EXPECT_FALSE(node_->isVisible());
    EXPECT_EQ(calls, std::vector<int>({1}));
}

TEST_F(ActionTiming, ActionAddedDuringAnUpdateWaitsForTheNextOne) {
    RefPtr<Node> other = Node::create();
    other->setPosition(0, 0);
    // `other` is registered after `node_`, so a manager that stepped new
    // actions at once would move it in the same update.
    run(CallFunc::create(
        [&] { manager_->addAction(MoveBy::create(1.0f, Vec2(60, 0)), other.get(), false); }));
    stepFrames(1);
    // The callback ran in this update and its move is already counted as running, yet the move has
    // made no progress.
    EXPECT_EQ(other->getPositionX(), 0.0f);
    EXPECT_EQ(manager_->getNumberOfRunningActionsInTarget(other.get()), 1u);
    stepFrames(1);
    EXPECT_NEAR(other->getPositionX(), 1.0f, 1e-4f);
    // `other` is a local that dies before TearDown, so its unfinished move is taken off the
    // manager while the node still exists.
    manager_->removeAllActionsFromTarget(other.get());
}

// A delay, the step size, and the update in which the callback behind the delay must run. Updates
// count from 1, so 0.5 s at 60 steps a second gives 30, and a delay of 0 gives 1.
struct DelayCase {
    float delay;
    float dt;
    int frame;
};

class DelayThenCall : public ActionTiming, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DelayThenCall, FiresOnTheExactFrame) {
    const DelayCase c = GetParam();
    std::vector<int> calls;
    run(Sequence::create(DelayTime::create(c.delay), recordFrame(calls), nullptr));
    // Stops one update short of the expected one. For the zero delay that is 0 updates, and the
    // loop does nothing.
    stepFrames(c.frame - 1, c.dt);
    EXPECT_TRUE(calls.empty()) << "fired early";
    // Covers the expected update and two more, so a late call or a second one also makes the
    // vector differ.
    stepFrames(3, c.dt);
    EXPECT_EQ(calls, std::vector<int>({c.frame}));
    EXPECT_EQ(manager_->getNumberOfRunningActionsInTarget(node_.get()), 0u);
}

// Sixty float steps of 1/60 need not add up to exactly 1, so these cases demand the right update
// in spite of rounding in the running sum.
INSTANTIATE_TEST_SUITE_P(Delays, DelayThenCall,
                         ::testing::Values(DelayCase{1.0f, kFrame, 60}, DelayCase{0.5f, kFrame, 30},
                                           DelayCase{0.1f, kFrame, 6}, DelayCase{2.0f, kFrame, 120},
                                           DelayCase{1.0f, 1.0f / 30.0f, 30}, DelayCase{0.0f, kFrame, 1}));

TEST_F(ActionTiming, ChainedDelaysAddUpAcrossSequenceBoundaries) {
    // 0.3 + 0.45 + 0.25 s: each boundary falls between frames, and the
    // left-over time of one delay must flow into the next.
    std::vector<int> calls;
    // The delays end at 0.3, 0.75 and 1.0 s, which at 60 updates a second is 18, 45 and 60. The
    // last one sits in a nested sequence, so the elapsed time must carry into an inner sequence as
    // well.
    run(Sequence::create(DelayTime::create(0.3f), recordFrame(calls), DelayTime::create(0.45f),
                         recordFrame(calls),
                         Sequence::create(DelayTime::create(0.25f), recordFrame(calls), nullptr), nullptr));
    stepFrames(100);
    EXPECT_EQ(calls, std::vector<int>({18, 45, 60}));
}

TEST_F(ActionTiming, RepeatedSequenceKeepsItsPeriodOverAThousandRuns) {
    struct Case {
        const char* name;
        // Puts the same kind of body into one of the two repeating actions, so both forms go
        // through identical checks.
        std::function<Action*(FiniteTimeAction* body)> wrap;
    };
    const std::vector<Case> cases = {
        {"Repeat", [](FiniteTimeAction* body) { return Repeat::create(body, 1000); }},
        {"RepeatForever",
         [](FiniteTimeAction* body) { return RepeatForever::create(static_cast<ActionInterval*>(body)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is shared by both rounds, so the counter restarts here to make the first
        // call fall on 30 again.
        frame_ = 0;
        std::vector<int> calls;
        run(c.wrap(Sequence::create(DelayTime::create(0.5f), recordFrame(calls), nullptr)));
        // One run takes 30 updates, so 1000 runs end on update 30000. Ten more are too few for
        // another run, so the endless form also stands at 1000 calls.
        stepFrames(30 * 1000 + 10);
        ASSERT_EQ(calls.size(), 1000u);
        // Run k must end on 30 * (k + 1): 30, 60 and so on to 30000. Checking each entry shows a
        // drift at the run where it begins, which the total alone would hide.
        for (size_t k = 0; k < calls.size(); ++k) ASSERT_EQ(calls[k], 30 * static_cast<int>(k + 1)) << k;
        // The endless repeat is still registered, and its callback refers to this round's `calls`.
        // Without the removal the next round would run it after that vector is gone.
        manager_->removeAllActionsFromTarget(node_.get());
    }
}

TEST_F(ActionTiming, RepeatOfTheLargestCountNeitherOverflowsNorEnds) {
    node_->setPosition(180, 718);
    Repeat* hop = Repeat::create(JumpBy::create(1.0f, Vec2::ZERO, 30.0f, 1), 4294967295u);
    // Compared as a double because a float has 24 significant bits and would round this count to
    // 4294967296.
    EXPECT_EQ(hop->getDurationSeconds(), 4294967295.0);
    run(hop);
    // 12000 updates make 200 s, which is 200 complete runs of the 1 s jump.
    stepFrames(60 * 200);
    EXPECT_FALSE(hop->isDone());
    EXPECT_EQ(hop->getCompletedRuns(), 200u);
    // Every run of a jump in place lands where it started.
    EXPECT_NEAR(node_->getPositionY(), 718.0f, 1e-2f);
    // Half a run more puts the jump at its top, 718 + 30 = 748.
    stepFrames(30);
    EXPECT_NEAR(node_->getPositionY(), 748.0f, 1e-2f);
    EXPECT_EQ(manager_->getNumberOfRunningActionsInTarget(node_.get()), 1u);
}

TEST_F(ActionTiming, RepeatEdgeCounts) {
    std::vector<int> calls;
    // Zero runs: done on its first step without running its child.
    Repeat* none = Repeat::create(recordFrame(calls), 0);
    run(none);
    // A child of no length: all runs on the first step.
    run(Repeat::create(recordFrame(calls), 5));
    stepFrames(1);
    // The five entries come from the second repeat, all in update 1. Both repeats write to this
    // vector, so a run of the first one's child would make it longer.
    EXPECT_EQ(calls, std::vector<int>(5, 1));
    EXPECT_EQ(manager_->getNumberOfRunningActionsInTarget(node_.get()), 0u);
}

TEST_F(ActionTiming, ZeroLengthRepeatForeverRunsOnceAStep) {
    std::vector<int> calls;
    // The body uses up no time, so a repeat that looped until its dt was spent would never return.
    // One run an update is what lets stepFrames come back.
    run(RepeatForever::create(Sequence::create(recordFrame(calls), nullptr)));
    stepFrames(3);
    EXPECT_EQ(calls, std::vector<int>({1, 2, 3}));
}

TEST_F(ActionTiming, SpawnLastsAsLongAsItsLongestChild) {
    std::vector<int> calls;
    node_->setPosition(0, 0);
    Spawn* both =
        Spawn::create(MoveTo::create(0.5f, Vec2(10, 20)),
                      Sequence::create(DelayTime::create(1.0f), recordFrame(calls), nullptr), nullptr);
    EXPECT_FLOAT_EQ(both->getDuration(), 1.0f);
    run(both);
    // 30 updates are 0.5 s: the move is over while the spawn still has half of its time to go.
    stepFrames(30);
    EXPECT_EQ(node_->getPosition(), Vec2(10, 20));
    // Passes the 1 s mark at update 60 and goes on to 70, so a second call would show.
    stepFrames(40);
    EXPECT_EQ(calls, std::vector<int>({60}));
    EXPECT_EQ(manager_->getNumberOfRunningActionsInTarget(node_.get()), 0u);
}

// ---- end values ----

struct LandingCase {
    // Becomes part of the gtest name, so it must be unique in its table and hold only letters,
    // digits and underscores.
    const char* name;
    // A factory, because the table exists before the fixture is set up; the test makes its own
    // action from it.
    std::function<FiniteTimeAction*()> make;
    // The position and scale fields are the full expected state. Where an action does not touch
    // one, the start value is repeated (1718 or 3.3), which also checks that it stays put.
    Vec2 position;
    float scaleX;
    float scaleY;
};

class EndValues : public ActionTiming, public ::testing::WithParamInterface<LandingCase> {};

TEST_P(EndValues, LandExactlyOnTheTarget) {
    const LandingCase c = GetParam();
    // Start values chosen so that start + (end - start) * 1 misses the end
    // in float arithmetic.
    node_->setPosition(1718.0f, 1718.0f);
    node_->setScale(3.3f, 3.3f);
    FiniteTimeAction* action = c.make();
    run(action);
    // The cast drops any fraction, and the two extra updates make up for it. A 0.5 s action gets
    // 30 + 2 = 32 updates, one of no length gets 2.
    const int frames = static_cast<int>(action->getDuration() * 60.0f) + 2;
    stepFrames(frames);
    // These are exact float comparisons without tolerance, so an end value that is off by one
    // rounding step fails.
    EXPECT_EQ(node_->getPositionX(), c.position.x);
    EXPECT_EQ(node_->getPositionY(), c.position.y);
    EXPECT_EQ(node_->getScaleX(), c.scaleX);
    EXPECT_EQ(node_->getScaleY(), c.scaleY);
}

// The relative cases compute their end from the start values, as in 3.3f * 3.0f, so the
// expectation carries the same float rounding as a single addition or product.
INSTANTIATE_TEST_SUITE_P(
    Actions, EndValues,
    ::testing::Values(
        LandingCase{"MoveTo",
                    [] { return MoveTo::create(0.7f, Vec2(123.456f, 789.012f)); },
                    {123.456f, 789.012f},
                    3.3f,
                    3.3f},
        LandingCase{"MoveBy", [] { return MoveBy::create(0.45f, Vec2(-3.3f, 7.7f)); },
                    Vec2(1718.0f, 1718.0f) + Vec2(-3.3f, 7.7f), 3.3f, 3.3f},
        LandingCase{
            "JumpTo", [] { return JumpTo::create(0.8f, Vec2(563, 350), 50, 1); }, {563, 350}, 3.3f, 3.3f},
        LandingCase{"ScaleTo", [] { return ScaleTo::create(0.35f, 1.1f); }, {1718.0f, 1718.0f}, 1.1f, 1.1f},
        LandingCase{
            "ScaleToXY", [] { return ScaleTo::create(0.2f, 0.9f, -1.0f); }, {1718.0f, 1718.0f}, 0.9f, -1.0f},
        LandingCase{"ScaleBy",
                    [] { return ScaleBy::create(0.3f, 3.0f); },
                    {1718.0f, 1718.0f},
                    3.3f * 3.0f,
                    3.3f * 3.0f},
        LandingCase{"BackInMove",
                    [] { return EaseBackIn::create(MoveTo::create(0.5f, Vec2(937, 636))); },
                    {937, 636},
                    3.3f,
                    3.3f},
        LandingCase{"ElasticOutScale",
                    [] { return EaseElasticOut::create(ScaleTo::create(1.0f, 1.0f), 0.3f); },
                    {1718.0f, 1718.0f},
                    1.0f,
                    1.0f},
        LandingCase{"ExponentialOutMove",
                    [] { return EaseExponentialOut::create(MoveTo::create(0.3f, Vec2(5, 6))); },
                    {5, 6},
                    3.3f,
                    3.3f},
        LandingCase{"SequenceOfMoves",
                    [] {
                        // The second move has to start from (1, 1), where the first one lands, and
                        // only its own target may be left at the end.
                        return Sequence::create(MoveTo::create(0.2f, Vec2(1, 1)),
                                                MoveTo::create(0.3f, Vec2(403.7f, 181.1f)), nullptr);
                    },
                    {403.7f, 181.1f},
                    3.3f,
                    3.3f},
        LandingCase{
            "ZeroLengthScale", [] { return ScaleTo::create(0.0f, 0.5f); }, {1718.0f, 1718.0f}, 0.5f, 0.5f}),
    [](const ::testing::TestParamInfo<LandingCase>& info) { return std::string(info.param.name); });

// ---- opacity and colour ----

struct FadeCase {
    const char* name;
    uint8_t from;
    std::function<FiniteTimeAction*()> make;
    // Must equal the number of readings, since the two vectors are compared whole.
    int frames;
    std::vector<uint8_t> readings;  // opacity after each frame
};

class Fades : public ActionTiming, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(Fades, TruncateAndLandOnTheirEnd) {
    const FadeCase c = GetParam();
    node_->setOpacity(c.from);
    run(c.make());
    std::vector<uint8_t> seen;
    for (int i = 0; i < c.frames; ++i) {
        stepFrames(1);
        // One reading after each update, so the whole course of the fade is compared and not just
        // its end.
        seen.push_back(node_->getOpacity());
    }
    EXPECT_EQ(seen, c.readings);
}

// Gives `count` readings, the last one different: repeated(254, 4, 255) is 254, 254, 254, 255.
// `count` must be at least 1, or the cast turns -1 into a huge size.
std::vector<uint8_t> repeated(uint8_t value, int count, uint8_t last) {
    std::vector<uint8_t> v(static_cast<size_t>(count - 1), value);
    v.push_back(last);
    return v;
}

// The short fades show the dropped fractions: 255 down to 0 in four steps passes 191.25, 127.5 and
// 63.75, read as 191, 127 and 63. From 0 to 150 the steps are 37.5, 75 and 112.5.
INSTANTIATE_TEST_SUITE_P(
    Opacity, Fades,
    ::testing::Values(
        // The tap lock: a fade from 254 to 255 reads 254 until its last frame.
        FadeCase{"Lock254To255", 254, [] { return FadeTo::create(1.0f, 255); }, 60, repeated(254, 60, 255)},
        FadeCase{"FadeInFrom254", 254, [] { return FadeIn::create(0.5f); }, 30, repeated(254, 30, 255)},
        FadeCase{"ZeroLengthFadeLandsAtOnce", 0, [] { return FadeTo::create(0.0f, 255); }, 1, {255}},
        FadeCase{"WaitThenZeroLengthFade",
                 254,
                 [] {
                     // The delay ends with the second update, and the fade of no length must take
                     // effect in that same update: 254, 255, 255.
                     return Sequence::create(DelayTime::create(1.0f / 30.0f), FadeTo::create(0.0f, 255),
                                             nullptr);
                 },
                 3,
                 {254, 255, 255}},
        FadeCase{"FadeOutTruncates", 255, [] { return FadeOut::create(4.0f / 60.0f); }, 4, {191, 127, 63, 0}},
        FadeCase{
            "FadeUpTruncates", 0, [] { return FadeTo::create(4.0f / 60.0f, 150); }, 4, {37, 75, 112, 150}}),
    [](const ::testing::TestParamInfo<FadeCase>& info) { return std::string(info.param.name); });

TEST_F(ActionTiming, TintTruncatesEachChannel) {
    node_->setColor(Color3B(0, 255, 100));
    // One channel rises by 255, one falls by 255 and one rises by 1, so both directions and a tiny
    // change are covered in four steps.
    run(TintTo::create(4.0f / 60.0f, 255, 0, 101));
    stepFrames(1);
    // 63.75, 191.25 and 100.25 all drop their fractions.
    EXPECT_EQ(node_->getColor(), Color3B(63, 191, 100));
    stepFrames(3);
    EXPECT_EQ(node_->getColor(), Color3B(255, 0, 101));
}

TEST_F(ActionTiming, RotateToTurnsStraightWithoutWrapping) {
    node_->setRotation(350.0f);
    run(RotateTo::create(1.0f, 10.0f));
    stepFrames(30);
    // Halfway from 350 to 10 in a straight line is 180. The short way round would be at 360 here.
    EXPECT_NEAR(node_->getRotation(), 180.0f, 1e-3f);
    stepFrames(30);
    EXPECT_EQ(node_->getRotation(), 10.0f);
}

TEST_F(ActionTiming, RotateByAddsToTheStartAngle) {
    node_->setRotation(15.0f);
    // A full turn in 6 s is one degree an update at 60 updates a second.
    run(RepeatForever::create(RotateBy::create(6.0f, 360.0f)));
    stepFrames(90);
    EXPECT_NEAR(node_->getRotation(), 15.0f + 90.0f, 1e-3f);
    // Completes 360 updates, exactly one run. The angle is 15 + 360 = 375 and is not reduced to
    // below 360.
    stepFrames(270);
    // The second run starts where the first ended.
    EXPECT_NEAR(node_->getRotation(), 375.0f, 1e-3f);
}

// ---- jumps and stacking ----

struct JumpCase {
    int jumps;
    int frame;  // of a 1 s jump at 60 frames a second
    // Height above the start, 30 * 4 * f * (1 - f), with f the share of the current hop. One hop
    // at frame 15 has f = 0.25 and gives 22.5; three hops at frame 10 have f = 0.5 and give 30.
    float lift;
};

class Jumps : public ActionTiming, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(Jumps, HeightAndCount) {
    const JumpCase c = GetParam();
    node_->setPosition(100, 200);
    run(JumpBy::create(1.0f, Vec2(60, 0), 30.0f, c.jumps));
    stepFrames(c.frame);
    // The jump covers 60 units in 60 updates, so x grows by one an update whatever the number of
    // hops, 0 included.
    EXPECT_NEAR(node_->getPositionX(), 100.0f + c.frame, 1e-3f);
    EXPECT_NEAR(node_->getPositionY(), 200.0f + c.lift, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Heights, Jumps,
                         ::testing::Values(JumpCase{1, 30, 30.0f}, JumpCase{1, 15, 22.5f},
                                           JumpCase{2, 15, 30.0f}, JumpCase{2, 30, 0.0f},
                                           JumpCase{3, 10, 30.0f}, JumpCase{0, 30, 0.0f},
                                           JumpCase{1, 60, 0.0f}));

TEST_F(ActionTiming, MoveAndJumpInPlaceOnOneNodeAddUp) {
    // A title that drops by 1000 while it hops in place.
    node_->setPosition(180, 1718);
    run(MoveBy::create(1.0f, Vec2(0, -1000)));
    run(RepeatForever::create(JumpBy::create(1.0f, Vec2::ZERO, 30.0f, 1)));
    stepFrames(30);
    // Halfway, the move has taken off 500 and the hop is at its top. If either action wrote a
    // position computed from its own start alone, the other's share would be lost.
    EXPECT_NEAR(node_->getPositionY(), 1718.0f - 500.0f + 30.0f, 0.05f);
    stepFrames(30);
    EXPECT_NEAR(node_->getPositionY(), 718.0f, 0.05f);
    // The move is over by now, so the hop alone lifts the node, from the height where the move
    // left it.
    stepFrames(30);
    EXPECT_NEAR(node_->getPositionY(), 748.0f, 0.05f);
    EXPECT_EQ(node_->getPositionX(), 180.0f);
}

// ---- clones ----

TEST_F(ActionTiming, CloneRunsIndependentlyWithTheSameTiming) {
    std::vector<int> calls;
    Sequence* original = Sequence::create(DelayTime::create(0.25f), recordFrame(calls), nullptr);
    RefPtr<Node> other = Node::create();
    run(original);
    // The clone's callback writes to the same `calls` as the original's, so one vector shows both.
    manager_->addAction(original->clone(), other.get(), false);
    stepFrames(20);
    // Each sequence passes 0.25 s in update 15. Two entries show that the clone kept its own
    // progress and was not stepped as part of the original.
    EXPECT_EQ(calls, std::vector<int>({15, 15}));
}

}  // namespace
}  // namespace eng
