// Frame animation on a sprite: when each frame shows, loops, restoring the
// original picture, and animations inside repeats.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/base/Ref.h"
#include "engine/platform/Log.h"
#include "engine/run/Director.h"
#include "engine/scene/Sprite.h"

namespace eng {
namespace {

// Steps sprite animations through an action manager of the fixture's own, at 60 updates a second,
// and compares the picture name after each step with a hand-counted list. pictures() advances the
// clock and records, while run() and join() build the expected lists. No director loop drives this
// manager, so time passes only when a test steps it. Each name is recorded after its update, so
// entry i holds the picture after step i + 1, and the counts in the tests follow from that.
constexpr float kFrame = 1.0f / 60.0f;

class AnimateTest : public ::testing::Test {
protected:
    void SetUp() override {
        manager_ = std::make_unique<ActionManager>();
        sprite_ = Sprite::create("anim_original.png");
        ASSERT_EQ(sprite_->getResourceName(), "anim_original.png");
    }
    // The manager goes first because it holds references to the sprite while actions run. Objects
    // from the create functions can still sit in the autorelease pool, so it is drained before the
    // director is reset.
    void TearDown() override {
        manager_.reset();
        sprite_.reset();
        AutoreleasePool::get().drain();
        Director::reset();
    }

    // The picture after each of `frames` steps.
    std::vector<std::string> pictures(int frames) {
        std::vector<std::string> seen;
        for (int i = 0; i < frames; ++i) {
            manager_->update(kFrame);
            seen.push_back(sprite_->getResourceName());
        }
        return seen;
    }
    // count must not be negative, since the cast would turn it into a huge size.
    static std::vector<std::string> run(const std::string& name, int count) {
        return std::vector<std::string>(static_cast<size_t>(count), name);
    }
    static std::vector<std::string> join(std::initializer_list<std::vector<std::string>> parts) {
        std::vector<std::string> all;
        for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    }

    std::unique_ptr<ActionManager> manager_;
    RefPtr<Sprite> sprite_;
};

TEST_F(AnimateTest, EachFrameShowsForItsDelay) {
    Animation* three = Animation::createWithFiles({"a.png", "b.png", "c.png"}, 0.3f);
    Animate* animate = Animate::create(three);
    EXPECT_NEAR(animate->getDuration(), 0.9f, 1e-6f);
    manager_->addAction(animate, sprite_.get(), false);
    EXPECT_EQ(sprite_->getResourceName(), "anim_original.png") << "nothing shows before the first step";
    // 0.3 s is 18 frames: b from frame 18, c from frame 36, done at frame 54,
    // and the last frame stays.
    EXPECT_EQ(pictures(60), join({run("a.png", 17), run("b.png", 18), run("c.png", 25)}));
    EXPECT_EQ(manager_->getNumberOfRunningActionsInTarget(sprite_.get()), 0u);
}

TEST_F(AnimateTest, LoopsPlayTheFramesAgainWithinOneRun) {
    Animation* twice = Animation::createWithFiles({"a.png", "b.png"}, 0.1f, 2);
    manager_->addAction(Animate::create(twice), sprite_.get(), false);
    // One pass is 0.2 s or 12 steps, both passes 24. b shows from step 6, a again from step 12 and
    // b from step 18; it stays after the end at step 24, so its last stretch covers steps 18 to
    // 26, 9 entries.
    EXPECT_EQ(pictures(26), join({run("a.png", 5), run("b.png", 6), run("a.png", 6), run("b.png", 9)}));
}

TEST_F(AnimateTest, RestoreBringsTheOriginalBackAtTheEndAndWhenStopped) {
    struct Case {
        const char* name;
        int framesBeforeStop;  // -1: let it run out
    };
    // Both cases use the same sprite, so the second starts from the picture the first one
    // restored.
    for (const Case c : {Case{"at the end", -1}, Case{"stopped early", 20}}) {
        SCOPED_TRACE(c.name);
        Animation* blink = Animation::createWithFiles({"a.png", "b.png"}, 0.25f);
        blink->setRestoreOriginalFrame(true);
        manager_->addAction(Animate::create(blink), sprite_.get(), false);
        if (c.framesBeforeStop < 0) {
            const std::vector<std::string> seen = pictures(31);
            // The run lasts 0.5 s, 30 steps. Entry 28 is step 29, still inside it, and entry 30 is
            // step 31, past its end.
            EXPECT_EQ(seen[28], "b.png");
            EXPECT_EQ(seen[30], "anim_original.png");
        } else {
            pictures(c.framesBeforeStop);
            // b took over at step 15 (0.25 s), so after 20 steps there is a changed picture to
            // restore.
            EXPECT_EQ(sprite_->getResourceName(), "b.png");
            manager_->removeAllActionsFromTarget(sprite_.get());
            // No update runs in between: removing the action restores the picture at once.
            EXPECT_EQ(sprite_->getResourceName(), "anim_original.png");
        }
    }
}

TEST_F(AnimateTest, OneFrameAnimationLeavesThatPicture) {
    manager_->addAction(Animate::create(Animation::createWithFiles({"IV_Cloth1_Part1.png"}, 0.1f)),
                        sprite_.get(), false);
    // The run ends at step 6, so the last four entries check that the picture outlives the action.
    EXPECT_EQ(pictures(10), run("IV_Cloth1_Part1.png", 10));
}

TEST_F(AnimateTest, WaitThenAnimateForeverKeepsTheLastFrameBetweenRuns) {
    // Lips: wait 2 s, then two frames of 1 s each, forever.
    sprite_->setTexture("lips1.png");
    Animation* lips = Animation::createWithFiles({"lips2.png", "lips1.png"}, 1.0f);
    manager_->addAction(
        RepeatForever::create(Sequence::create(DelayTime::create(2.0f), Animate::create(lips), nullptr)),
        sprite_.get(), false);
    const std::vector<std::string> expectedRun =
        join({run("lips1.png", 119), run("lips2.png", 60), run("lips1.png", 61)});
    // A cycle is 4 s, 240 steps. The wait ends on step 120, which already shows lips2, and lips1
    // follows from step 180 to 240. The next wait leaves it up for 119 more steps.
    EXPECT_EQ(pictures(240 * 3), join({expectedRun, expectedRun, expectedRun}));
}

TEST_F(AnimateTest, FramesInsideARepeatForeverOfAnimate) {
    // A tool's two-frame wiggle, 0.3 s a frame, forever.
    Animation* wiggle = Animation::createWithFiles({"b.png", "a.png"}, 0.3f);
    manager_->addAction(RepeatForever::create(Animate::create(wiggle)), sprite_.get(), false);
    const std::vector<std::string> seen = pictures(36 * 50 + 1);
    // A run lasts 36 steps. The first one shows its first frame on step 1;
    // every later run starts on the step that ends the one before, since
    // that step carries a little time past the boundary.
    for (int cycle = 0; cycle < 50; ++cycle) {
        SCOPED_TRACE(cycle);
        const size_t first = static_cast<size_t>(cycle * 36);  // step first + 1
        ASSERT_EQ(seen[first + 16], "b.png");
        ASSERT_EQ(seen[first + 17], "a.png");
        ASSERT_EQ(seen[first + 34], "a.png");
        ASSERT_EQ(seen[first + 35], "b.png");
    }
}

TEST_F(AnimateTest, BadInputLogsAndChangesNothing) {
    std::vector<std::string> warnings;
    const int sink = addLogSink([&](LogLevel level, const std::string&, const std::string& line) {
        if (level >= LogLevel::Warn) warnings.push_back(line);
    });
    RefPtr<Node> plain = Node::create();
    manager_->addAction(Animate::create(Animation::createWithFiles({"a.png"}, 0.1f)), plain.get(), false);
    manager_->addAction(Animate::create(nullptr), sprite_.get(), false);
    Animation* broken = Animation::createWithFiles({"a.png", "b.png"}, -1.0f);
    EXPECT_EQ(broken->getDelayPerUnit(), 0.0f);
    // The sink writes to a local vector, so it must be gone before the test returns.
    removeLogSink(sink);
    EXPECT_EQ(warnings.size(), 3u);
    pictures(10);
    EXPECT_EQ(sprite_->getResourceName(), "anim_original.png");
    // Ten steps outlast the one valid 0.1 s delay, so no action may remain.
    EXPECT_EQ(manager_->getNumberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace eng
