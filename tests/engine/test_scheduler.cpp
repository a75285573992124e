// Keyed timers: when calls fall over fixed 1/60 s frames, replacement under
// the same key, repeat counts, and timers that change the schedule from
// inside their own callback.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/run/Director.h"
#include "engine/run/Scheduler.h"
#include "engine/scene/Node.h"

namespace eng {
namespace {

// The tests step a scheduler by hand with fixed time steps, so results depend on the number of
// updates and not on a real clock. Callbacks record frame numbers, elapsed times or names in
// locals of the test, which are then compared with the expected sequence. The first fixture mostly
// drives a Scheduler of its own, turning to the Director's where nodes must unschedule themselves
// as they die. The second works through Node methods, which reach the Director's scheduler, and so
// also covers entering, leaving and cleaning up.
constexpr float kFrame = 1.0f / 60.0f;

class SchedulerTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The nodes are let go before the Director is reset, since a dying node unschedules itself
        // through the Director's scheduler.
        node_.reset();
        other_.reset();
        Director::reset();
    }
    // Frame numbers (1-based) at which the callback ran during `frames` updates.
    std::vector<int> callFrames(float interval, unsigned repeat, float delay, int frames) {
        // The callback holds references to at and frame, which end with this method. A timer still
        // pending on return must therefore be removed or replaced before the next update.
        std::vector<int> at;
        int frame = 0;
        scheduler_.schedule([&](float) { at.push_back(frame); }, node_.get(), interval, repeat, delay, false,
                            "t");
        // The loop counts in the captured variable itself, so a call made during the n-th update
        // records n.
        for (frame = 1; frame <= frames; ++frame) scheduler_.update(kFrame);
        return at;
    }

    Scheduler scheduler_;
    RefPtr<Node> node_ = Node::create();
    RefPtr<Node> other_ = Node::create();
};

// One row of the timing table. repeat counts the calls after the first, so 2 gives three calls; an
// interval of 0 means every frame, and with no delay the first call comes after one interval.
struct TimingCase {
    const char* name;
    float interval;
    unsigned repeat;
    float delay;
    int frames;
    std::vector<int> expected;
};

TEST_F(SchedulerTest, CallsFallOnExactMultiplesOfTheirTimes) {
    // In the delay then interval row, 0.1 s is 6 frames and 0.2 s is 12 more, giving 6 and 18. In
    // the catching-up row a frame of 16.7 ms holds three calls of 5 ms; the 1.7 ms left over is
    // carried on, and the second frame brings the count to six.
    const TimingCase cases[] = {
        // 0.3 s is 18 frames; carried left-over time keeps later calls on 36 and 54.
        {"interval 0.3 forever", 0.3f, Scheduler::kRepeatForever, 0.0f, 60, {18, 36, 54}},
        {"one shot after 0.5 s", 0.0f, 0, 0.5f, 60, {30}},
        {"every frame", 0.0f, Scheduler::kRepeatForever, 0.0f, 4, {1, 2, 3, 4}},
        {"every frame, two extra calls", 0.0f, 2, 0.0f, 6, {1, 2, 3}},
        {"delay then interval", 0.2f, 1, 0.1f, 60, {6, 18}},
        {"delay then every frame", 0.0f, 2, 0.05f, 8, {3, 4, 5}},
        // One second of 1/60 frames is 60 of them, whichever way the float rounds.
        {"one shot after 1 s", 0.0f, 0, 1.0f, 61, {60}},
        {"interval shorter than a frame catches up", 0.005f, 5, 0.0f, 2, {1, 1, 1, 2, 2, 2}},
    };
    for (const TimingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Timers that repeat forever outlive their row and still refer to its finished locals, so
        // they go before any further update.
        scheduler_.unscheduleAllForTarget(node_.get());
        EXPECT_EQ(callFrames(c.interval, c.repeat, c.delay, c.frames), c.expected);
    }
}

TEST_F(SchedulerTest, TheCallbackGetsTheTimeSinceItsLastCall) {
    std::vector<float> got;
    scheduler_.schedule([&](float dt) { got.push_back(dt); }, node_.get(), 0.25f, 1, 0.5f, false, "t");
    for (int i = 0; i < 60; ++i) scheduler_.update(kFrame);
    ASSERT_EQ(got.size(), 2u);
    // The callback is given the delay or interval that has passed, not the length of the frame it
    // happens to run in.
    EXPECT_FLOAT_EQ(got[0], 0.5f);
    EXPECT_FLOAT_EQ(got[1], 0.25f);

    std::vector<float> perFrame;
    scheduler_.schedule([&](float dt) { perFrame.push_back(dt); }, node_.get(), 0.0f, 0, 0.0f, false, "f");
    scheduler_.update(0.04f);
    // With neither interval nor delay, the callback gets the whole time step of that update.
    EXPECT_EQ(perFrame, std::vector<float>{0.04f});
}

TEST_F(SchedulerTest, SchedulingAnExistingKeyLeavesOnePendingCallAtTheNewDelay) {
    std::vector<int> at;
    int frame = 0;
    auto record = [&](float) { at.push_back(frame); };
    scheduler_.schedule(record, node_.get(), 0, 0, 1.0f, false, "once");
    for (frame = 1; frame <= 30; ++frame) scheduler_.update(kFrame);
    scheduler_.schedule(record, node_.get(), 0, 0, 1.0f, false, "once");
    EXPECT_TRUE(scheduler_.isScheduled("once", node_.get()));
    // The frame number runs on from 31. The second timer was set after frame 30 and waits 60 more,
    // hence 90.
    for (; frame <= 150; ++frame) scheduler_.update(kFrame);
    EXPECT_EQ(at, std::vector<int>{90}) << "the first call (due at frame 60) is gone";
    // A timer leaves the schedule by itself after its last call.
    EXPECT_FALSE(scheduler_.isScheduled("once", node_.get()));
}

TEST_F(SchedulerTest, KeysBelongToTheirTarget) {
    int mine = 0, theirs = 0;
    scheduler_.schedule([&](float) { ++mine; }, node_.get(), 0, Scheduler::kRepeatForever, 0, false, "k");
    scheduler_.schedule([&](float) { ++theirs; }, other_.get(), 0, Scheduler::kRepeatForever, 0, false, "k");
    // Both targets use the key "k", so removing it for one must leave the other's timer alone.
    scheduler_.unschedule("k", node_.get());
    scheduler_.update(kFrame);
    EXPECT_EQ(mine, 0);
    EXPECT_EQ(theirs, 1);
    EXPECT_TRUE(scheduler_.isScheduled("k", other_.get()));
}

TEST_F(SchedulerTest, LargestRepeatCountDoesNotWrapToAOneShot) {
    // Adding 1 to 0xFFFFFFFF in 32-bit unsigned arithmetic gives 0, so a total kept as repeat + 1
    // would end the timer early.
    for (const unsigned repeat : {0xFFFFFFFFu, Scheduler::kRepeatForever}) {
        SCOPED_TRACE(repeat);
        scheduler_.unscheduleAllForTarget(node_.get());
        int calls = 0;
        scheduler_.schedule([&](float) { ++calls; }, node_.get(), 0, repeat, 0, false, "r");
        for (int i = 0; i < 100; ++i) scheduler_.update(kFrame);
        EXPECT_EQ(calls, 100);
        EXPECT_TRUE(scheduler_.isScheduled("r", node_.get()));
    }
}

TEST_F(SchedulerTest, ATimerMayUnscheduleItselfAndOthersDuringItsCall) {
    int self = 0, victim = 0, otherVictim = 0;
    // This timer is registered first so that it runs before its victims in the same update. It
    // removes itself, a later timer of its own target and everything of another target while the
    // scheduler is still going through them.
    scheduler_.schedule(
        [&](float) {
            ++self;
            scheduler_.unschedule("self", node_.get());
            scheduler_.unschedule("victim", node_.get());
            scheduler_.unscheduleAllForTarget(other_.get());
        },
        node_.get(), 0, Scheduler::kRepeatForever, 0, false, "self");
    scheduler_.schedule([&](float) { ++victim; }, node_.get(), 0, Scheduler::kRepeatForever, 0, false,
                        "victim");
    scheduler_.schedule([&](float) { ++otherVictim; }, other_.get(), 0, Scheduler::kRepeatForever, 0, false,
                        "o");
    for (int i = 0; i < 5; ++i) scheduler_.update(kFrame);
    EXPECT_EQ(self, 1);
    EXPECT_EQ(victim, 0) << "removed earlier in the same update: never called";
    EXPECT_EQ(otherVictim, 0);
}

TEST_F(SchedulerTest, TimersMadeDuringAnUpdateStartInTheNextOne) {
    std::vector<std::string> log;
    scheduler_.schedule(
        [&](float) {
            log.push_back("first");
            scheduler_.schedule([&](float) { log.push_back("new"); }, node_.get(), 0, 0, 0, false, "new");
            scheduler_.schedule([&](float) { log.push_back("new-other"); }, other_.get(), 0, 0, 0, false,
                                "n");
            // Re-scheduling itself from its last call leaves a fresh timer.
            scheduler_.schedule([&](float) { log.push_back("again"); }, node_.get(), 0, 0, 0, false, "first");
        },
        node_.get(), 0, 0, 0, false, "first");
    // The new timers have no delay and would be due at once, yet none may run within the update
    // that made them.
    scheduler_.update(kFrame);
    EXPECT_EQ(log, std::vector<std::string>{"first"});
    scheduler_.update(kFrame);
    // Calls go target by target: "again" was scheduled after "new-other" but runs before it,
    // because it belongs to the first target.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "new", "again", "new-other"}));
    EXPECT_FALSE(scheduler_.isScheduled("first", node_.get()));
}

// Writes each per-frame update into the test's log. The log is borrowed and must outlive the node.
class CountingNode : public Node {
public:
    explicit CountingNode(std::vector<std::string>* log) : log_(log) {}
    void update(float) override { log_->push_back("update"); }

private:
    std::vector<std::string>* log_;
};

TEST_F(SchedulerTest, PerFrameUpdatesComeBeforeTimers) {
    std::vector<std::string> log;
    RefPtr<Node> counting(new CountingNode(&log));
    // Drops the reference that came with new, leaving the RefPtr as the only owner.
    counting->release();
    // The timer's target got its entry first; updates still run first.
    scheduler_.schedule([&](float) { log.push_back("timer"); }, node_.get(), 0, Scheduler::kRepeatForever, 0,
                        false, "t");
    scheduler_.scheduleUpdate(counting.get(), false);
    scheduler_.update(kFrame);
    scheduler_.update(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"update", "timer", "update", "timer"}));
    scheduler_.unscheduleUpdate(counting.get());
    scheduler_.update(kFrame);
    EXPECT_EQ(log.back(), "timer");
    // Four entries from the first two updates and a single timer call from the third.
    EXPECT_EQ(log.size(), 5u);
}

TEST_F(SchedulerTest, APausedTargetSkipsFramesAndItsTimeStandsStill) {
    std::vector<int> at;
    int frame = 0;
    scheduler_.schedule([&](float) { at.push_back(frame); }, node_.get(), 0, 0, 0.5f, false, "t");
    for (frame = 1; frame <= 20; ++frame) scheduler_.update(kFrame);
    scheduler_.pauseTarget(node_.get());
    EXPECT_TRUE(scheduler_.isTargetPaused(node_.get()));
    // Frames 21 to 100 pass while paused and count nothing towards the delay. After frame 100 the
    // last 10 of its 30 frames remain, so the call falls on 110.
    for (; frame <= 100; ++frame) scheduler_.update(kFrame);
    EXPECT_TRUE(at.empty());
    scheduler_.resumeTarget(node_.get());
    for (; frame <= 200; ++frame) scheduler_.update(kFrame);
    EXPECT_EQ(at, std::vector<int>{110}) << "20 frames before the pause + 10 after it";
}

TEST_F(SchedulerTest, PauseStateSetBeforeAnythingIsScheduledIsKept) {
    int calls = 0;
    // The scheduler has no timer for this node yet; the pause belongs to the target and not to its
    // timers.
    scheduler_.pauseTarget(node_.get());
    // Asked for unpaused, but the target was paused first.
    scheduler_.schedule([&](float) { ++calls; }, node_.get(), 0, Scheduler::kRepeatForever, 0, false, "t");
    scheduler_.update(kFrame);
    EXPECT_EQ(calls, 0);
    scheduler_.unschedule("t", node_.get());
    EXPECT_TRUE(scheduler_.isTargetPaused(node_.get())) << "dropping the last timer keeps the pause";
    // Without this the next timer would be held back as well, since the pause outlasted the timer
    // removed above.
    scheduler_.resumeTarget(node_.get());
    scheduler_.schedule([&](float) { ++calls; }, node_.get(), 0, Scheduler::kRepeatForever, 0, false, "t");
    scheduler_.update(kFrame);
    EXPECT_EQ(calls, 1);
}

// Reports its own destruction through a flag that has to outlive it.
class DyingNode : public Node {
public:
    explicit DyingNode(bool* freed) : freed_(freed) {}
    ~DyingNode() override { *freed_ = true; }

private:
    bool* freed_;
};

TEST_F(SchedulerTest, ANodeFreedByAnotherTimerIsNeverCalledAgain) {
    // Nodes unschedule themselves through the director's scheduler.
    Scheduler* s = Director::getInstance()->getScheduler();
    bool freed = false;
    auto* doomed = new DyingNode(&freed);
    int doomedCalls = 0;
    // The scheduler does not keep a target alive between calls, so this release frees the node. A
    // repeat of 0 matters here: a second call would release an object that no longer exists.
    s->schedule([&](float) { doomed->release(); }, node_.get(), 0, 0, 0, false, "killer");
    s->schedule([&](float) { ++doomedCalls; }, doomed, 0, Scheduler::kRepeatForever, 0, false, "victim");
    s->update(kFrame);
    // A second update shows that no entry for the freed node was left behind.
    s->update(kFrame);
    EXPECT_TRUE(freed);
    EXPECT_EQ(doomedCalls, 0);
}

TEST_F(SchedulerTest, ANodeLivesThroughItsOwnCallbackThatDropsItsLastReference) {
    Scheduler* s = Director::getInstance()->getScheduler();
    bool freed = false;
    auto* self = new DyingNode(&freed);
    bool aliveAfterRelease = false;
    s->schedule(
        [&](float) {
            // Gives up the only reference the test holds. The scheduler must keep the target alive
            // while its callback runs and free it afterwards, so freed is still false here and
            // true once update returns.
            self->release();
            aliveAfterRelease = !freed;
            self->setTag(7);  // still a valid object until the call returns
        },
        self, 0, Scheduler::kRepeatForever, 0, false, "t");
    s->update(kFrame);
    EXPECT_TRUE(aliveAfterRelease);
    EXPECT_TRUE(freed);
    // The timer was set to repeat forever, so an entry that survived its target would call release
    // on it again here.
    s->update(kFrame);
}

TEST_F(SchedulerTest, BadTimesAndMissingPartsAreRefusedSafely) {
    int calls = 0;
    // Both times turn into 0 and the repeat is 0, so exactly one call follows, in the next update.
    scheduler_.schedule([&](float) { ++calls; }, node_.get(), -1.0f, 0, std::nanf(""), false, "bad");
    scheduler_.update(kFrame);
    EXPECT_EQ(calls, 1) << "negative and NaN times become 0";
    scheduler_.schedule(Scheduler::Callback(), node_.get(), 0, 0, 0, false, "empty");
    // If this timer without a target were accepted, calls would go up to 2 below.
    scheduler_.schedule([&](float) { ++calls; }, nullptr, 0, 0, 0, false, "nobody");
    EXPECT_FALSE(scheduler_.isScheduled("empty", node_.get()));
    // A time step that is not a number must neither trigger a call nor upset the normal update
    // after it.
    scheduler_.update(std::nanf(""));
    scheduler_.update(kFrame);
    EXPECT_EQ(calls, 1);
}

// ---- through nodes and the director ----

class NodeSchedules : public ::testing::Test {
protected:
    // Resetting before and after keeps timers and pause states from passing between tests.
    void SetUp() override { Director::reset(); }
    void TearDown() override { Director::reset(); }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) Director::getInstance()->getScheduler()->update(kFrame);
    }
};

TEST_F(NodeSchedules, ANodeOffStageWaitsAndOnEnterStartsItsClock) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    int calls = 0;
    child->scheduleOnce([&](float) { ++calls; }, 0.1f, "once");
    // Twenty frames are about 0.33 s, well past the 0.1 s delay, so only the pause can hold the
    // call back.
    frames(20);
    EXPECT_EQ(calls, 0) << "not running: paused";
    parent->onEnter();
    // The delay starts counting at onEnter: 0.1 s is 6 frames, so five give nothing and the sixth
    // brings the call.
    frames(5);
    EXPECT_EQ(calls, 0);
    frames(1);
    EXPECT_EQ(calls, 1);

    child->schedule([&](float) { ++calls; }, 0.0f, "every");
    parent->onExit();
    frames(5);
    EXPECT_EQ(calls, 1) << "onExit pauses the subtree";
    parent->onEnter();
    frames(2);
    // One call from the first timer and two from the frames after entering again; the five frames
    // off stage add nothing.
    EXPECT_EQ(calls, 3);
    // Cleaning up the parent removes the child's timers as well, where onExit merely paused them.
    parent->cleanup();
    frames(2);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(child->isScheduled("every"));
}

// Adds up the time steps, so a missed or doubled update shows in total.
class UpdatingNode : public Node {
public:
    void update(float dt) override { total += dt; }
    float total = 0.0f;
};

TEST_F(NodeSchedules, ScheduleUpdateCallsUpdateEveryFrameWhileRunning) {
    RefPtr<UpdatingNode> node(new UpdatingNode());
    node->release();
    node->onEnter();
    node->scheduleUpdate();
    frames(3);
    EXPECT_FLOAT_EQ(node->total, 3 * kFrame);
    node->pause();
    frames(3);
    EXPECT_FLOAT_EQ(node->total, 3 * kFrame);
    // Resumed before unscheduling, so that a total standing still is due to the unscheduling and
    // not to the earlier pause.
    node->resume();
    node->unscheduleUpdate();
    frames(3);
    EXPECT_FLOAT_EQ(node->total, 3 * kFrame);
    node->onExit();
}

}  // namespace
}  // namespace eng
