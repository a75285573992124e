// Loop sounds belong to the scene on stage when they start: every way a
// scene leaves the stage stops them, a push that only covers it does not,
// and the scene that comes next keeps its own.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/action/Actions.h"
#include "engine/platform/Audio.h"
#include "engine/run/Director.h"
#include "engine/run/TransitionFade.h"
#include "engine/scene/Scene.h"

namespace eng {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class LoopOwnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::reset();
        auto audio = std::make_unique<SilentAudioEngine>();
        // No file exists: loops count as playing until stopped all the same.
        audio->setPathResolver([](const std::string&) { return std::string(); });
        AudioEngine::setInstance(std::move(audio));
    }
    void TearDown() override {
        Director::reset();
        AudioEngine::setInstance(nullptr);
    }
    static Director* d() { return Director::getInstance(); }
    static AudioEngine* audio() { return AudioEngine::getInstance(); }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) d()->mainLoop(kFrame);
    }
    static unsigned loop(const char* file) { return audio()->playEffect(file, true); }
    static bool playing(unsigned id) { return audio()->isEffectPlaying(id); }
    static int stopsOf(unsigned id) {
        int n = 0;
        for (const AudioEvent& e : audio()->events()) n += e.kind == AudioEventKind::EffectStop && e.id == id;
        return n;
    }
    // A scene run at once, with one frame behind it.
    static Scene* onStage() {
        Scene* s = Scene::create();
        d()->runWithScene(s);
        frames(1);
        return s;
    }
};

struct LeaveCase {
    const char* how;
    std::function<void()> leave;
    int framesToLeave;  // frames until the loop must have stopped
};

TEST_F(LoopOwnerTest, EveryWayOffTheStageStopsTheScenesLoops) {
    const LeaveCase cases[] = {
        {"replaced", [] { d()->replaceScene(Scene::create()); }, 1},
        // The fade's first frame: the player hears the sound end as the
        // picture starts to go.
        {"faded out", [] { d()->replaceScene(TransitionFade::create(1.0f, Scene::create())); }, 1},
        {"ended", [] { d()->end(); }, 0},
    };
    for (const LeaveCase& c : cases) {
        SCOPED_TRACE(c.how);
        SetUp();
        onStage();
        const unsigned rub = loop("rub.wav");
        const unsigned once = audio()->playEffect("tick.wav", false);
        ASSERT_TRUE(playing(rub));
        c.leave();
        frames(c.framesToLeave);
        EXPECT_FALSE(playing(rub));
        EXPECT_EQ(stopsOf(rub), 1) << "the stop shows in the events, once";
        EXPECT_EQ(stopsOf(once), 0) << "one-shots end by themselves";
        TearDown();
    }
}

TEST_F(LoopOwnerTest, APoppedSceneStopsItsLoopsAndACoveredOneKeepsThem) {
    onStage();
    const unsigned below = loop("below.wav");
    Scene* cover = Scene::create();
    d()->pushScene(TransitionFade::create(0.5f, cover));
    frames(40);
    ASSERT_EQ(d()->getRunningScene(), cover);
    EXPECT_TRUE(playing(below)) << "a push only covers the scene";
    const unsigned above = loop("above.wav");
    d()->popScene();
    frames(1);
    EXPECT_FALSE(playing(above));
    EXPECT_TRUE(playing(below));
    d()->replaceScene(Scene::create());
    frames(1);
    EXPECT_FALSE(playing(below));
}

TEST_F(LoopOwnerTest, ALoopStartedDuringTheFadeGoesWithTheSceneThatStartedIt) {
    Scene* out = onStage();
    Scene* in = Scene::create();
    unsigned late = 0;
    // The leaving scene's actions run on through the fade.
    out->runAction(Sequence::create(DelayTime::create(0.3f),
                                    CallFunc::create([&late] { late = loop("late.wav"); }), nullptr));
    d()->replaceScene(TransitionFade::create(1.0f, in));
    frames(30);
    ASSERT_NE(late, 0u);
    EXPECT_TRUE(playing(late)) << "the fade still runs";
    frames(40);
    ASSERT_EQ(d()->getRunningScene(), in);
    EXPECT_FALSE(playing(late));
    EXPECT_EQ(AudioEngine::loopOwner(), in);

    // The new scene's own loop lives on until it leaves in turn.
    const unsigned own = loop("own.wav");
    frames(10);
    EXPECT_TRUE(playing(own));
    d()->replaceScene(Scene::create());
    frames(1);
    EXPECT_FALSE(playing(own));
}

TEST_F(LoopOwnerTest, AnEngineInstalledMidRunStillKnowsWhoseLoopsItPlays) {
    onStage();
    AudioEngine::setInstance(std::make_unique<SilentAudioEngine>());
    const unsigned rub = loop("rub.wav");
    d()->replaceScene(Scene::create());
    frames(1);
    EXPECT_FALSE(playing(rub));
}

}  // namespace
}  // namespace eng
