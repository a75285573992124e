// The director's frame and its scene changes: run, replace on the next
// frame, the fade through black, push and pop, pause, end and reset.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/base/Ref.h"
#include "engine/platform/NullGraphicsDevice.h"
#include "engine/run/Director.h"
#include "engine/run/EventDispatcher.h"
#include "engine/run/Scheduler.h"
#include "engine/run/TransitionFade.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TextureCache.h"

namespace eng {
namespace {

// Each test steps the director by hand, one mainLoop call of 1/60 s per frame, and compares what
// its scenes wrote to a log with the exact order expected. Scenes are handed to the autorelease
// pool when made, so the place of a "freed" entry tells whether the director alone still held the
// scene or the pool did too, until the end of the frame. The scene-change listener and the
// device's record of draw calls give two further views of the same frame. The fixtures reset the
// director before and after each test, because it is one shared instance.
constexpr float kFrame = 1.0f / 60.0f;
using Log = std::vector<std::string>;

// A scene that writes its lifecycle to a log and says when it is freed.
class RecScene : public Scene {
public:
    // Keeps the bare log pointer, and the destructor still writes through it, so the log must
    // outlive the scene.
    RecScene(std::string name, Log* log) : name_(std::move(name)), log_(log) {}
    ~RecScene() override { log_->push_back(name_ + ":freed"); }
    static RecScene* make(const std::string& name, Log* log) {
        auto* s = new RecScene(name, log);
        s->init();
        // Hands the first reference to the pool. The scene lives on until the pool drains at the
        // end of a frame; after that it needs another holder, such as the director.
        s->autorelease();
        return s;
    }
    void onEnter() override {
        Scene::onEnter();
        log_->push_back(name_ + ":enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        log_->push_back(name_ + ":entered");
    }
    void onExit() override {
        Scene::onExit();
        log_->push_back(name_ + ":exit");
    }
    void cleanup() override {
        Scene::cleanup();
        log_->push_back(name_ + ":cleanup");
    }

private:
    std::string name_;
    Log* log_;
};

class DirectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::reset();
        d()->setGraphics(&device_, nullptr, nullptr);
        d()->setSceneChangeListener([this](Scene* s) { changes_.push_back(s); });
    }
    // Scenes write to log_ as they are let go, so the reset has to come while the fixture's
    // members still exist.
    void TearDown() override { Director::reset(); }
    static Director* d() { return Director::getInstance(); }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) d()->mainLoop(kFrame);
    }
    // Swapping empties the log, so each comparison covers just what was written since the last
    // take().
    Log take() {
        Log out;
        out.swap(log_);
        return out;
    }
    // The colour of every quad of the last frame, in drawing order.
    std::vector<Color4B> quadColours() const {
        std::vector<Color4B> out;
        for (const auto& call : device_.drawCalls()) {
            // A quad takes four vertices and its first one stands for its colour: a call with 8
            // vertices gives two entries, from vertices 0 and 4.
            for (size_t v = 0; v < call.vertices.size(); v += 4) {
                const DeviceVertex& x = call.vertices[v];
                out.emplace_back(x.r, x.g, x.b, x.a);
            }
        }
        return out;
    }
    void frameAndRecord() {
        // Clearing the record first leaves only this one frame's calls to look at.
        device_.resetRecord();
        frames(1);
    }

    NullGraphicsDevice device_{100, 100};
    Log log_;
    std::vector<Scene*> changes_;
};

TEST_F(DirectorTest, RunWithSceneEntersAtOnce) {
    RecScene* a = RecScene::make("a", &log_);
    d()->runWithScene(a);
    EXPECT_EQ(d()->getRunningScene(), a);
    EXPECT_EQ(take(), (Log{"a:enter", "a:entered"}));
    EXPECT_EQ(changes_, std::vector<Scene*>{a});
}

TEST_F(DirectorTest, ReplaceTakesEffectAtTheNextFrame) {
    RecScene* a = RecScene::make("a", &log_);
    d()->runWithScene(a);
    int ticks = 0;
    a->schedule([&](float) { ++ticks; }, 0.0f, "tick");
    // This frame also drains the pool, which leaves a held by the director alone. That is why
    // a:freed comes before b:enter below.
    frames(1);
    take();
    RecScene* b = RecScene::make("b", &log_);
    d()->replaceScene(b);
    EXPECT_EQ(d()->getRunningScene(), a) << "not before the next frame";
    frames(1);
    EXPECT_EQ(d()->getRunningScene(), b);
    EXPECT_EQ(take(), (Log{"a:exit", "a:cleanup", "a:freed", "b:enter", "b:entered"}));
    // Still 1 after two frames: the change is made before the second frame's timers run.
    EXPECT_EQ(ticks, 1) << "the old scene's timers stopped";
    EXPECT_EQ(changes_, (std::vector<Scene*>{a, b}));
}

TEST_F(DirectorTest, TheLaterOfTwoChangesInOneFrameWins) {
    d()->runWithScene(RecScene::make("a", &log_));
    d()->replaceScene(RecScene::make("b", &log_));
    // Takes the place of the pending b, which never enters and so logs nothing but its release.
    d()->replaceScene(RecScene::make("c", &log_));
    take();
    frames(1);
    // The old scene and the dropped one were made this frame: the pool frees them at its end.
    EXPECT_EQ(take(), (Log{"a:exit", "a:cleanup", "c:enter", "c:entered", "a:freed", "b:freed"}));
}

// Starts with a red scene on stage and a green one waiting. No frame runs in SetUp, so b_ is held
// by the pool alone, and a test must hand it to a fade before its first frame.
class FadeTest : public DirectorTest {
protected:
    void SetUp() override {
        DirectorTest::SetUp();
        a_ = RecScene::make("a", &log_);
        a_->addChild(LayerColor::create(Color4B(255, 0, 0, 255)));
        d()->runWithScene(a_);
        b_ = RecScene::make("b", &log_);
        b_->addChild(LayerColor::create(Color4B(0, 255, 0, 255)));
        take();
        changes_.clear();
    }
    RecScene* a_ = nullptr;
    RecScene* b_ = nullptr;
};

TEST_F(FadeTest, TheNewSceneEntersAtOnceAndTakesOverWhenTheFadeEnds) {
    bool fired = false;
    b_->scheduleOnce([&](float) { fired = true; }, 0.5f, "half");
    TransitionFade* fade = TransitionFade::create(1.0f, b_);
    d()->replaceScene(fade);
    frames(1);
    EXPECT_EQ(d()->getRunningScene(), fade);
    EXPECT_TRUE(d()->isInTransition());
    EXPECT_EQ(fade->getOutScene(), a_);
    EXPECT_EQ(take(), (Log{"b:enter"}));
    // Timers of the new scene count from the fade's first frame: 0.5 s is its 30th.
    frames(28);
    // The fade's first frame already counts: 1 + 28 frames make 29/60 s, short of 0.5, and the
    // next one makes 30/60.
    EXPECT_FALSE(fired);
    frames(1);
    EXPECT_TRUE(fired);
    frames(29);
    EXPECT_TRUE(d()->isInTransition());
    frames(1);
    EXPECT_FALSE(d()->isInTransition());
    EXPECT_EQ(d()->getRunningScene(), b_);
    // a_ leaves before b_ is told that the transition is done. The pool let go of a_ on the first
    // frame, so it is freed right after its cleanup.
    EXPECT_EQ(take(), (Log{"a:exit", "a:cleanup", "a:freed", "b:entered"}));
    EXPECT_EQ(changes_, (std::vector<Scene*>{fade, b_}));
    frames(5);
    EXPECT_TRUE(take().empty()) << "no second entry";
}

TEST_F(FadeTest, TheOldSceneGoesIntoBlackAndTheNewOneComesOut) {
    d()->replaceScene(TransitionFade::create(1.0f, b_));
    const Color4B red(255, 0, 0, 255), green(0, 255, 0, 255);
    struct Sample {
        int frame;  // after the change, 60 frames a second
        Color4B scene;
        int overlay;  // alpha of the black cover, -1 for none
    };
    // The cover's alpha rises to 255 over 30 frames and falls again over the next 30. Frame 1
    // gives 255 * 1 / 30 = 8.5 and frame 45 gives 255 * 15 / 30 = 127.5, hence the tolerance of 1
    // below. The scene under it changes between frames 29 and 31.
    const Sample samples[] = {
        {1, red, 9},      {15, red, 128}, {29, red, 247},  {31, green, 247},
        {45, green, 128}, {59, green, 9}, {60, green, -1},
    };
    int frame = 0;
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.frame);
        // Stops one frame short, so that the sampled frame is the recorded one: from 1 to sample
        // 15 it runs 13 frames, then records the 15th.
        while (frame < s.frame - 1) {
            frames(1);
            ++frame;
        }
        frameAndRecord();
        ++frame;
        const std::vector<Color4B> quads = quadColours();
        ASSERT_EQ(quads.size(), s.overlay < 0 ? 1u : 2u);
        EXPECT_EQ(quads[0], s.scene);
        if (s.overlay >= 0) {
            EXPECT_EQ(Color3B(quads[1].r, quads[1].g, quads[1].b), Color3B::BLACK);
            EXPECT_NEAR(quads[1].a, s.overlay, 1);
        }
    }
}

TEST_F(FadeTest, TheCoverStaysOnTopOfHighGlobalZ) {
    b_->getChildren().front()->setGlobalZOrder(1000.0f);
    d()->replaceScene(TransitionFade::create(1.0f, b_));
    // 40 frames and the recorded one make 41 of 60. That is past the middle, so the scene with the
    // raised child is the one under the cover.
    frames(40);
    frameAndRecord();
    const std::vector<Color4B> quads = quadColours();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[1].g, 0) << "the black cover is drawn last";
}

TEST_F(FadeTest, AChangeDuringAFadeCutsItShort) {
    d()->replaceScene(TransitionFade::create(1.0f, b_));
    frames(10);
    take();
    RecScene* c = RecScene::make("c", &log_);
    d()->replaceScene(c);
    frames(1);
    EXPECT_EQ(d()->getRunningScene(), c);
    EXPECT_FALSE(d()->isInTransition());
    // The fade is finished first and then left: b_ gets its entered step before its exit, although
    // c takes over in the same frame.
    EXPECT_EQ(take(), (Log{"a:exit", "a:cleanup", "a:freed", "b:entered", "b:exit", "b:cleanup", "b:freed",
                           "c:enter", "c:entered"}));
}

TEST_F(FadeTest, AZeroLengthFadeEndsOnItsFirstFrame) {
    d()->replaceScene(TransitionFade::create(0.0f, b_));
    frames(1);
    EXPECT_EQ(d()->getRunningScene(), b_);
    // No earlier frame has drained the pool, so a_ outlasts its cleanup and is freed at the end of
    // this one.
    EXPECT_EQ(take(), (Log{"b:enter", "a:exit", "a:cleanup", "b:entered", "a:freed"}));
}

TEST_F(DirectorTest, PushPausesTheSceneBelowAndPopResumesItWithoutEnteringAgain) {
    RecScene* a = RecScene::make("a", &log_);
    d()->runWithScene(a);
    Node* mover = Node::create();
    a->addChild(mover);
    int ticks = 0;
    a->schedule([&](float) { ++ticks; }, 0.0f, "tick");
    mover->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    frames(2);
    take();

    RecScene* b = RecScene::make("b", &log_);
    d()->pushScene(b);
    frames(1);
    EXPECT_EQ(d()->getRunningScene(), b);
    ASSERT_EQ(d()->getSceneStack().size(), 1u);
    EXPECT_EQ(d()->getSceneStack()[0], a);
    EXPECT_EQ(take(), (Log{"b:enter", "b:entered"})) << "the covered scene does not exit";
    const int ticksWhenCovered = ticks;
    const float xWhenCovered = mover->getPositionX();
    // A node that joins the covered scene waits with it.
    Node* late = Node::create();
    a->addChild(late);
    int lateTicks = 0;
    late->schedule([&](float) { ++lateTicks; }, 0.0f, "late");
    frames(10);
    EXPECT_EQ(ticks, ticksWhenCovered);
    EXPECT_EQ(lateTicks, 0);
    EXPECT_EQ(mover->getPositionX(), xWhenCovered);
    // Covered means paused, not off stage: a has not exited, so coming back needs no second
    // onEnter.
    EXPECT_TRUE(a->isRunning());

    d()->popScene();
    EXPECT_EQ(d()->getRunningScene(), b) << "not before the next frame";
    frames(1);
    EXPECT_EQ(d()->getRunningScene(), a);
    EXPECT_TRUE(d()->getSceneStack().empty());
    EXPECT_EQ(take(), (Log{"b:exit", "b:cleanup", "b:freed"}));
    // The pop is carried out before the timers of the same frame, so that frame already ticks once
    // for both nodes.
    EXPECT_EQ(ticks, ticksWhenCovered + 1);
    EXPECT_EQ(lateTicks, 1);
    EXPECT_GT(mover->getPositionX(), xWhenCovered);
    EXPECT_EQ(changes_, (std::vector<Scene*>{a, b, a}));
}

TEST_F(DirectorTest, PoppingWithNothingPushedChangesNothing) {
    RecScene* a = RecScene::make("a", &log_);
    d()->runWithScene(a);
    d()->popScene();
    frames(2);
    EXPECT_EQ(d()->getRunningScene(), a);
    d()->runWithScene(nullptr);
    d()->replaceScene(nullptr);
    d()->pushScene(nullptr);
    frames(1);
    EXPECT_EQ(d()->getRunningScene(), a);
}

TEST_F(DirectorTest, PauseStopsTimersAndActionsButNotDrawingOrTheClock) {
    Scene* s = Scene::create();
    d()->runWithScene(s);
    Node* box = LayerColor::create(Color4B(1, 2, 3, 255), 10, 10);
    s->addChild(box);
    int ticks = 0;
    s->schedule([&](float) { ++ticks; }, 0.0f, "tick");
    box->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    frames(1);
    d()->pause();
    EXPECT_TRUE(d()->isPaused());
    const float x = box->getPositionX();
    const int before = ticks;
    frames(9);
    frameAndRecord();
    EXPECT_EQ(ticks, before);
    EXPECT_EQ(box->getPositionX(), x);
    EXPECT_EQ(device_.drawCallCount(), 1) << "still drawn while paused";
    // The clock adds up the float step, so the expected value must start from it too. As a float
    // 1/60 is about 8.7e-10 too large; over 11 frames that is nearly 1e-8, beyond the tolerance if
    // 1.0 / 60 were used here.
    EXPECT_NEAR(d()->getGameTime(), 11 * double(kFrame), 1e-9);
    EXPECT_EQ(d()->getTotalFrames(), 11u);
    d()->resume();
    frames(1);
    EXPECT_EQ(ticks, before + 1);
    EXPECT_GT(box->getPositionX(), x);
}

TEST_F(DirectorTest, EachFrameDrainsTheAutoreleasePool) {
    Log log;
    // Only the pool holds this scene, and the log is local, so the scene has to be freed before
    // the test returns.
    RecScene::make("loose", &log);
    EXPECT_TRUE(log.empty());
    frames(1);
    EXPECT_EQ(log, Log{"loose:freed"});
}

TEST_F(DirectorTest, EndAsksTheHostToStopAndResetReleasesEverything) {
    RecScene* a = RecScene::make("a", &log_);
    d()->runWithScene(a);
    d()->pushScene(RecScene::make("b", &log_));
    frames(1);
    d()->replaceScene(RecScene::make("c", &log_));  // still pending at the reset
    auto* keys = EventListenerKeyboard::create();
    // Fixed priority ties the listener to no node, so no scene takes it along when it leaves; the
    // count of 0 below has to come from the reset.
    d()->getEventDispatcher()->addEventListenerWithFixedPriority(keys, 1);
    d()->getTextureCache()->addImage("nowhere.png");
    d()->end();
    EXPECT_TRUE(d()->isEnded());
    take();

    // Unwinds from the top: the running b first, then a from the stack. c never entered, so it
    // gets no exit or cleanup.
    Director::reset();
    // The pending scene was made this frame: the pool lets it go last.
    EXPECT_EQ(take(), (Log{"b:exit", "b:cleanup", "b:freed", "a:exit", "a:cleanup", "a:freed", "c:freed"}));
    EXPECT_FALSE(d()->isEnded());
    EXPECT_EQ(d()->getRunningScene(), nullptr);
    EXPECT_TRUE(d()->getSceneStack().empty());
    EXPECT_EQ(d()->getEventDispatcher()->listenerCount(), 0u);
    EXPECT_EQ(d()->getTextureCache()->getTextureCount(), 0u);
    EXPECT_EQ(d()->getGraphicsDevice(), nullptr);
    EXPECT_EQ(d()->getTotalFrames(), 0u);
    EXPECT_EQ(d()->getGameTime(), 0.0);
    EXPECT_EQ(device_.liveTextureCount(), 0);
}

TEST_F(DirectorTest, ABadFrameTimeIsTakenAsZero) {
    Scene* s = Scene::create();
    d()->runWithScene(s);
    int ticks = 0;
    s->scheduleOnce([&](float) { ++ticks; }, 0.1f, "once");
    // Added to the clock as it is, a NaN would stay there for good, and a negative step would turn
    // time back. Both frames still count as frames.
    d()->mainLoop(std::nanf(""));
    d()->mainLoop(-1.0f);
    EXPECT_EQ(d()->getGameTime(), 0.0);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(d()->getTotalFrames(), 2u);
}

TEST_F(DirectorTest, DrawTreeDrawsOneTreeOntoTheCurrentTarget) {
    Texture* target = device_.createRenderTarget(50, 20);
    device_.setTarget(target);
    LayerColor* box = LayerColor::create(Color4B(9, 9, 9, 255), 10, 10);
    box->setPosition(5, 5);
    device_.resetRecord();
    d()->drawTree(box, 50, 20);
    ASSERT_EQ(device_.drawCallCount(), 1);
    EXPECT_EQ(device_.drawCalls()[0].target, target);
    // One design point per pixel, y down from the target's top.
    const DeviceVertex& bottomLeft = device_.drawCalls()[0].vertices[0];
    // The box starts 5 points above the bottom of a target 20 high: x stays 5, and y becomes 20 -
    // 5 = 15 from the top.
    EXPECT_FLOAT_EQ(bottomLeft.x, 5.0f);
    EXPECT_FLOAT_EQ(bottomLeft.y, 15.0f);
    EXPECT_EQ(device_.clearCount(), 0) << "the target keeps what it had";
    device_.setTarget(nullptr);
    target->release();
}

// A JVM host leaves the process from the end handler: it must run once, and
// never in the middle of the frame whose callback ended the director.
TEST_F(DirectorTest, EndHandlerRunsOnceBetweenFramesAndSurvivesReset) {
    std::vector<std::string> seen;
    d()->setEndHandler(
        [&seen] { seen.push_back("ended at frame " + std::to_string(d()->getTotalFrames())); });

    // Between frames: at once.
    d()->end();
    EXPECT_EQ(seen, std::vector<std::string>{"ended at frame 0"});
    d()->end();
    frames(1);
    EXPECT_EQ(seen.size(), 1u);

    // The handler stays through a reset; a callback inside the frame that
    // ends the director sees the handler run only after the frame.
    Director::reset();
    seen.clear();
    RecScene* a = RecScene::make("a", &log_);
    d()->runWithScene(a);
    a->scheduleOnce(
        [&seen](float) {
            // end() returns before the handler runs, hence "callback" first. The frame has been
            // counted when the handler reads the total, so it sees 1.
            d()->end();
            seen.push_back("callback");
        },
        0.0f, "end");
    frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"callback", "ended at frame 1"}));
    // The handler captures seen by reference and survives resets, so it has to be removed before
    // seen goes out of scope.
    d()->setEndHandler({});
}

}  // namespace
}  // namespace eng
