// The action manager's ownership and re-entry rules: actions that stop
// themselves, their target or everything, nodes that leave the tree or lose
// their last outside reference while their actions run, pausing, and bad
// input.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/base/Ref.h"
#include "engine/platform/Log.h"
#include "engine/scene/Node.h"

namespace eng {
namespace {

// Drives an action manager directly, without a director, so that each test controls when time
// passes and when the autorelease pool is drained. The fixture supplies a manager, a target node
// and a log sink that collects warnings. Most tests let a callback change the manager's lists in
// the middle of an update and then check what still ran, what was counted and which objects were
// freed. Targets are stepped in the order they were added, and several expected numbers depend on
// that.
constexpr float kFrame = 1.0f / 60.0f;

// A node that reports its destruction.
class WatchedNode : public Node {
public:
    // The flag must outlive the node, because the destructor writes through this pointer.
    explicit WatchedNode(bool* freed) : freed_(freed) {}
    ~WatchedNode() override { *freed_ = true; }

private:
    bool* freed_;
};

class ActionManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        manager_ = std::make_unique<ActionManager>();
        node_ = Node::create();
        sink_ = addLogSink([this](LogLevel level, const std::string&, const std::string& line) {
            if (level >= LogLevel::Warn) warnings_.push_back(line);
        });
    }
    void TearDown() override {
        // The sink captures the fixture, so it is removed before anything is torn down. The
        // manager then goes before the node it may still hold, and the drain frees what was
        // autoreleased.
        removeLogSink(sink_);
        manager_.reset();
        node_.reset();
        AutoreleasePool::get().drain();
    }
    void stepFrames(int frames) {
        for (int i = 0; i < frames; ++i) manager_->update(kFrame);
    }

    std::unique_ptr<ActionManager> manager_;
    RefPtr<Node> node_;
    std::vector<std::string> warnings_;
    int sink_ = 0;
};

TEST_F(ActionManagerTest, CallbackThatStopsAllActionsOfItsTarget) {
    bool laterCall = false;
    int ticks = 0;
    node_->setPosition(0, 0);
    manager_->addAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] {
                                             manager_->removeAllActionsFromTarget(node_.get());
                                         }),
                                         CallFunc::create([&] { laterCall = true; }), nullptr),
                        node_.get(), false);
    // Added after the stopping sequence, so in frame 30 the callback clears both this move and the
    // ticking repeat before either is stepped. That is why 29 is expected for both.
    manager_->addAction(MoveBy::create(1.0f, Vec2(60, 0)), node_.get(), false);
    manager_->addAction(RepeatForever::create(Sequence::create(DelayTime::create(kFrame),
                                                               CallFunc::create([&] { ++ticks; }), nullptr)),
                        node_.get(), false);
    stepFrames(40);
    // The rest of the sequence and the actions after it in the stopping
    // frame never ran: the move stands at 29 frames' worth.
    EXPECT_FALSE(laterCall);
    EXPECT_NEAR(node_->getPositionX(), 29.0f, 1e-3f);
    EXPECT_EQ(ticks, 29);
    EXPECT_EQ(manager_->getNumberOfRunningActionsInTarget(node_.get()), 0u);
}

TEST_F(ActionManagerTest, ActionThatRemovesItselfAndStartsAgain) {
    int calls = 0;
    Sequence* seq = nullptr;
    // The lambda captures seq by reference because the pointer is assigned only after the callback
    // has been created. The pool is not drained before TearDown(), so the sequence survives the
    // moment between its removal and its new start.
    seq = Sequence::create(CallFunc::create([&] {
                               ++calls;
                               if (calls == 1) {
                                   manager_->removeAction(seq);
                                   manager_->addAction(seq, node_.get(), false);
                               }
                           }),
                           DelayTime::create(1.0f), nullptr);
    manager_->addAction(seq, node_.get(), false);
    stepFrames(1);
    EXPECT_EQ(calls, 1);
    // The restarted run begins with its first step in the next update; the
    // old run must not carry on past its callback into the new one.
    stepFrames(1);
    EXPECT_EQ(calls, 2);
    stepFrames(70);
    // The second call does not restart the sequence. Its 1 s delay ends within these 70 steps, so
    // it finishes normally.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(manager_->getNumberOfRunningActionsInTarget(node_.get()), 0u);
}

TEST_F(ActionManagerTest, RemoveSelfWithoutCleanupDuringUpdate) {
    bool freed = false;
    auto* child = new WatchedNode(&freed);
    child->autorelease();
    node_->addChild(child);
    AutoreleasePool::get().drain();  // the parent now holds the only outside reference
    int after = 0;
    // Passing false removes the node from its parent but leaves its actions running, so the
    // callback behind it in the sequence is still reached.
    manager_->addAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(false),
                                         CallFunc::create([&] { ++after; }), nullptr),
                        child, false);
    manager_->addAction(RotateBy::create(1.0f, 60.0f), child, false);
    stepFrames(6);
    EXPECT_EQ(node_->getChildrenCount(), 0u);
    EXPECT_EQ(after, 1);
    EXPECT_FALSE(freed) << "its rotation still runs, out of the tree";
    // The rotation had 6 of its 60 steps, so 60 more carry it past its end.
    stepFrames(60);
    EXPECT_EQ(manager_->getNumberOfRunningActionsInTarget(child), 0u);
    EXPECT_NEAR(child->getRotation(), 60.0f, 1e-3f);
    EXPECT_FALSE(freed) << "the manager gives its reference back through the pool";
    // After this drain child is dangling, and nothing below may use it.
    AutoreleasePool::get().drain();
    EXPECT_TRUE(freed);
    stepFrames(2);  // must not touch the freed node
}

TEST_F(ActionManagerTest, NodeHeldOnlyByItsActionsLivesUntilTheyEnd) {
    bool freed = false;
    // new leaves one reference with the test and addAction adds the manager's, so the release
    // below does not free the node.
    auto* lonely = new WatchedNode(&freed);
    manager_->addAction(FadeOut::create(0.5f), lonely, false);
    lonely->release();  // our own reference: now only the manager holds it
    EXPECT_FALSE(freed);
    stepFrames(29);
    EXPECT_FALSE(freed);
    // After 29 of 30 steps about a thirtieth of the opacity is left, so the fade has not finished
    // early.
    EXPECT_EQ(lonely->getOpacity() > 0, true);
    stepFrames(1);
    AutoreleasePool::get().drain();
    EXPECT_TRUE(freed);
}

TEST_F(ActionManagerTest, CallbackReleasingTheLastOutsideReference) {
    bool freed = false;
    RefPtr<Node> holder(new WatchedNode(&freed));
    // The new node starts with one reference and RefPtr takes a second. Without this release the
    // node would never be freed and the last check would fail.
    holder->release();  // RefPtr keeps the one reference
    Node* raw = holder.get();
    // Both callbacks take no time, so they run in the same step. The second one proves that the
    // node is still usable after the first dropped the outside reference.
    manager_->addAction(Sequence::create(CallFunc::create([&] { holder.reset(); }),
                                         CallFuncN::create([&](Node* n) { n->setPosition(5, 5); }), nullptr),
                        raw, false);
    stepFrames(1);
    EXPECT_FALSE(freed);
    // raw stays valid here because the manager hands its reference to the pool, which has not been
    // drained yet.
    EXPECT_EQ(raw->getPosition(), Vec2(5, 5));
    stepFrames(1);
    AutoreleasePool::get().drain();
    EXPECT_TRUE(freed);
}

TEST_F(ActionManagerTest, StoppingAnotherTargetMidUpdateSkipsItsActions) {
    RefPtr<Node> later = Node::create();
    bool laterRan = false;
    // This target was added first, so its callback runs before the other target's turn in the same
    // update.
    manager_->addAction(CallFunc::create([&] { manager_->removeAllActionsFromTarget(later.get()); }),
                        node_.get(), false);
    manager_->addAction(CallFunc::create([&] { laterRan = true; }), later.get(), false);
    stepFrames(1);
    EXPECT_FALSE(laterRan);
    EXPECT_EQ(manager_->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, PausedTargetsKeepTheirActionsStill) {
    node_->setPosition(0, 0);
    RefPtr<Node> waiting = Node::create();
    waiting->setPosition(0, 0);
    manager_->addAction(MoveBy::create(1.0f, Vec2(60, 0)), node_.get(), false);
    // Added with the paused flag set, so the first twenty steps must leave it at zero.
    manager_->addAction(MoveBy::create(1.0f, Vec2(60, 0)), waiting.get(), true);
    stepFrames(10);
    manager_->pauseTarget(node_.get());
    EXPECT_TRUE(manager_->isTargetPaused(node_.get()));
    stepFrames(10);
    EXPECT_NEAR(node_->getPositionX(), 10.0f, 1e-3f);
    EXPECT_EQ(waiting->getPositionX(), 0.0f);
    // A second action keeps the target's paused state.
    manager_->addAction(ScaleTo::create(1.0f, 2.0f), waiting.get(), false);
    EXPECT_TRUE(manager_->isTargetPaused(waiting.get()));
    manager_->resumeTarget(node_.get());
    manager_->resumeTarget(waiting.get());
    stepFrames(10);
    // 10 steps before the pause and 10 after it, at one unit a step; the 10 steps between them are
    // not made up later.
    EXPECT_NEAR(node_->getPositionX(), 20.0f, 1e-3f);
    EXPECT_NEAR(waiting->getPositionX(), 10.0f, 1e-3f);
}

TEST_F(ActionManagerTest, TagsFindAndRemoveTheFirstMatch) {
    Action* a = DelayTime::create(1.0f);
    Action* b = DelayTime::create(1.0f);
    Action* c = DelayTime::create(1.0f);
    a->setTag(7);
    b->setTag(7);
    c->setTag(8);
    for (Action* x : {a, b, c}) manager_->addAction(x, node_.get(), false);
    // Two actions share tag 7, and the one added first is found. Once it is removed, the same
    // lookup gives b.
    EXPECT_EQ(manager_->getActionByTag(7, node_.get()), a);
    EXPECT_EQ(manager_->getActionByTag(9, node_.get()), nullptr);
    manager_->removeActionByTag(7, node_.get());
    EXPECT_EQ(manager_->getActionByTag(7, node_.get()), b);
    EXPECT_EQ(manager_->getNumberOfRunningActionsInTarget(node_.get()), 2u);
    manager_->removeAllActionsByTag(8, node_.get());
    EXPECT_EQ(manager_->getNumberOfRunningActionsInTarget(node_.get()), 1u);
    EXPECT_EQ(manager_->getActionByTag(7, nullptr), nullptr);
}

TEST_F(ActionManagerTest, FinishedActionsLeaveAndCanRunAgain) {
    node_->setPosition(0, 0);
    RefPtr<MoveBy> move = MoveBy::create(0.5f, Vec2(10, 0));
    manager_->addAction(move.get(), node_.get(), false);
    stepFrames(30);
    EXPECT_EQ(manager_->getNumberOfRunningActionsInTarget(node_.get()), 0u);
    EXPECT_FALSE(move->isRunning());
    // The original target is kept after the end, although the action no longer runs.
    EXPECT_EQ(move->getOriginalTarget(), node_.get());
    manager_->addAction(move.get(), node_.get(), false);
    stepFrames(30);
    // MoveBy measures from where the node stands when it starts, so the second run adds 10 to the
    // 10 already covered.
    EXPECT_EQ(node_->getPositionX(), 20.0f);
}

TEST_F(ActionManagerTest, BadInputIsLoggedAndIgnored) {
    manager_->addAction(nullptr, node_.get(), false);
    manager_->addAction(DelayTime::create(1.0f), nullptr, false);
    Action* running = DelayTime::create(1.0f);
    manager_->addAction(running, node_.get(), false);
    RefPtr<Node> other = Node::create();
    manager_->addAction(running, other.get(), false);  // already running elsewhere
    // One warning each for the null action, the null target and the action that already runs on
    // another node. The count is taken before the null calls below, which are only required to do
    // no harm.
    EXPECT_EQ(warnings_.size(), 3u);
    EXPECT_EQ(manager_->getNumberOfRunningActions(), 1u);
    manager_->removeAction(nullptr);
    manager_->removeAllActionsFromTarget(nullptr);
    manager_->pauseTarget(nullptr);
    stepFrames(1);
    EXPECT_EQ(running->getTarget(), node_.get());
}

TEST_F(ActionManagerTest, BadActionSettingsFallBackSafely) {
    // make returns the common base type, so one table can hold different kinds of actions.
    // duration is what getDuration() must report after the bad setting was replaced.
    struct Case {
        const char* name;
        std::function<FiniteTimeAction*()> make;
        float duration;
    };
    const std::vector<Case> cases = {
        {"negative duration", [] { return DelayTime::create(-1.0f); }, 0.0f},
        {"not a number", [] { return FadeIn::create(std::nanf("")); }, 0.0f},
        {"null repeat", [] { return Repeat::create(nullptr, 3); }, 0.0f},
        {"null ease", [] { return EaseBackIn::create(nullptr); }, 0.0f},
        {"null in a sequence",
         [] {
             // The null part is dropped and the 2 s delay remains, so the sequence still has a
             // length of 2. The vector form is used because the argument form ends its list with a
             // null.
             return Sequence::create(std::vector<FiniteTimeAction*>{nullptr, DelayTime::create(2.0f)});
         },
         2.0f},
        {"zero elastic period", [] { return EaseElasticOut::create(DelayTime::create(1.0f), 0.0f); }, 1.0f},
        {"negative jumps", [] { return JumpBy::create(1.0f, Vec2(1, 1), 5.0f, -2); }, 1.0f},
        {"spline without points", [] { return CardinalSplineTo::create(1.0f, {}, 0.0f); }, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so the count of one belongs to the create call just made.
        warnings_.clear();
        node_->setPosition(3, 4);
        FiniteTimeAction* action = c.make();
        EXPECT_EQ(action->getDuration(), c.duration);
        EXPECT_EQ(warnings_.size(), 1u);
        manager_->addAction(action, node_.get(), false);
        stepFrames(70);
        // 70 steps are about 1.17 s, which outlasts all cases but the 2 s sequence. That one is
        // still running and is removed below, so the next case starts with an idle node.
        EXPECT_EQ(manager_->getNumberOfRunningActionsInTarget(node_.get()), c.duration > 1.0f ? 1u : 0u);
        manager_->removeAllActionsFromTarget(node_.get());
    }
}

TEST_F(ActionManagerTest, DestroyingTheManagerReleasesEverything) {
    bool freed = false;
    auto* lonely = new WatchedNode(&freed);
    manager_->addAction(RepeatForever::create(RotateBy::create(1.0f, 10.0f)), lonely, false);
    lonely->release();
    // The rotation repeats forever, so only the manager's end can release it. The flag is set at
    // once here, with no pool drain, and the reset in TearDown() then finds an empty pointer.
    manager_.reset();
    EXPECT_TRUE(freed);
}

}  // namespace
}  // namespace eng
