// The feedback helpers on a running scene: one-shot sounds as the scenes
// play them, playSFX keeping one effect at a time, the completion and tool
// sparkles with where they stand and what they sound like, bursts that
// leave once burnt out, and TapEffect's fixed targets.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/Audio.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/helpers/Feedback.h"
#include "game/helpers/Globals.h"
#include "game_test_support.h"

using eng::Vec2;

namespace {

// Drives TapItem, TapButton, playSound, playSFX, setParticle and TapEffect on a bare layer and
// judges them by two things: the audio engine's event record and the layer's children. openLayer
// must come first, as it starts the driver and puts the layer on the running scene. Tests that
// count sounds depend on when the record was last cleared, and the ones about time advance it with
// driver_->step. The globals SFX and Music are shared with the helpers, so the tests read or set
// them directly.
class FeedbackTest : public gametest::DriverFixture {
protected:
    // A bare layer on the running scene, with the audio record cleared.
    eng::Layer* openLayer(int w = 1024, int h = 768) {
        startDriver(w, h);
        eng::Scene* scene = eng::Scene::create();
        eng::Layer* layer = eng::Layer::create();
        scene->addChild(layer);
        runSceneNow(scene);
        // Cleared last, so that a sound from the start-up or the scene change cannot be counted as
        // a helper's.
        eng::AudioEngine::getInstance()->clearEvents();
        return layer;
    }

    // Returns copies in the order of the record, so a result stays usable after the next
    // clearEvents. It sees only what was recorded since the last clear.
    static std::vector<eng::AudioEvent> effectEvents(eng::AudioEventKind kind) {
        std::vector<eng::AudioEvent> found;
        for (const eng::AudioEvent& e : eng::AudioEngine::getInstance()->events()) {
            if (e.kind == kind) found.push_back(e);
        }
        return found;
    }

    // Looks at direct children only and hands out borrowed pointers. A burst leaves the tree once
    // burnt out, so ask again after each step instead of keeping the list.
    static std::vector<eng::ParticleSystem*> particlesOf(const eng::Node* parent) {
        std::vector<eng::ParticleSystem*> found;
        for (eng::Node* child : parent->getChildren()) {
            if (auto* p = dynamic_cast<eng::ParticleSystem*>(child)) found.push_back(p);
        }
        return found;
    }
};

TEST_F(FeedbackTest, EverySoundIsOneShotAtFullGain) {
    ASSERT_NE(openLayer(), nullptr);
    const struct {
        void (*play)();
        const char* file;
    } cases[] = {{[] { TapItem(); }, "TapItem.mp3"},
                 {[] { TapButton(); }, "TapButton.mp3"},
                 {[] { playSound("TitleTap.mp3"); }, "TitleTap.mp3"},
                 {[] { playSFX("ViewDone.mp3"); }, "ViewDone.mp3"}};
    for (const auto& c : cases) {
        eng::AudioEngine::getInstance()->clearEvents();
        c.play();
        const std::vector<eng::AudioEvent> starts = effectEvents(eng::AudioEventKind::EffectStart);
        ASSERT_EQ(starts.size(), 1u) << c.file;
        EXPECT_EQ(starts[0].file, c.file);
        EXPECT_FALSE(starts[0].loop) << c.file;
        EXPECT_FLOAT_EQ(starts[0].value, 1.0f) << c.file;
    }
    // The sound switch is not theirs to read: muted, they still play.
    Music = 0;
    // The loop above has already played TapButton.mp3; without this clear its event could be
    // counted too.
    eng::AudioEngine::getInstance()->clearEvents();
    TapButton();
    EXPECT_EQ(effectsStartedNamed("TapButton.mp3"), 1);
}

TEST_F(FeedbackTest, PlaySfxStopsTheLastOneAndKeepsTheNewId) {
    ASSERT_NE(openLayer(), nullptr);
    eng::AudioEngine* audio = eng::AudioEngine::getInstance();
    const unsigned other = audio->playEffect("TapItem.mp3");  // not started through playSFX

    playSFX("ViewDone.mp3");
    // SFX holds the id of the last playSFX effect, with 0 for none; the cast lets it be compared
    // with the engine's unsigned ids.
    const unsigned first = unsigned(SFX);
    ASSERT_NE(first, 0u);
    EXPECT_TRUE(audio->isEffectPlaying(first));
    playSFX("TitleTap.mp3");
    const unsigned second = unsigned(SFX);
    EXPECT_NE(second, first);
    EXPECT_FALSE(audio->isEffectPlaying(first));
    EXPECT_TRUE(audio->isEffectPlaying(second));
    EXPECT_TRUE(audio->isEffectPlaying(other)) << "only playSFX's own effect is stopped";
    const std::vector<eng::AudioEvent> stops = effectEvents(eng::AudioEventKind::EffectStop);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].id, first);
    EXPECT_EQ(stops[0].file, "ViewDone.mp3");

    // An empty name only stops the last one; the next call has nothing to stop.
    playSFX("");
    EXPECT_FALSE(audio->isEffectPlaying(second));
    EXPECT_EQ(SFX, 0);
    playSFX("TapButton.mp3");
    // The two stops are first, ended by the second call, and second, ended by the empty name. A
    // third would mean that the call after the empty name had stopped something.
    EXPECT_EQ(effectEvents(eng::AudioEventKind::EffectStop).size(), 2u);
    EXPECT_TRUE(audio->isEffectPlaying(other));
}

// w and h are the window's size, while expected is in the layer's own coordinates, so two windows
// of the same orientation share one expected place.
struct StageDoneCase {
    int w, h;
    Vec2 passed;
    Vec2 expected;
};

// The place is half the width across and 120 above the top: 1024 x 768 gives 1024 / 2 = 512 and
// 768 + 120 = 888, and portrait gives 768 / 2 = 384 and 1024 + 120 = 1144. The 1920 x 1080 window
// expects the landscape numbers too.
TEST_F(FeedbackTest, StageDoneParticlesFallFromAboveTheTopEdgeWhateverThePosition) {
    const StageDoneCase cases[] = {
        {1024, 768, {100, 100}, {512, 888}},
        {1920, 1080, {0, 0}, {512, 888}},
        {1080, 1920, {700, 20}, {384, 1144}},
        {768, 1024, {-50, 5000}, {384, 1144}},
    };
    for (const StageDoneCase& c : cases) {
        const std::string window = std::to_string(c.w) + "x" + std::to_string(c.h);
        eng::Layer* layer = openLayer(c.w, c.h);
        ASSERT_NE(layer, nullptr) << window;
        setParticle(layer, c.passed, true);
        const std::vector<eng::ParticleSystem*> made = particlesOf(layer);
        ASSERT_EQ(made.size(), 1u) << window;
        EXPECT_EQ(made[0]->getPosition(), c.expected) << window;
        EXPECT_FLOAT_EQ(made[0]->getScaleY(), -1.0f) << window;
        EXPECT_FLOAT_EQ(made[0]->getScaleX(), 1.0f) << window;
        EXPECT_EQ(made[0]->getLocalZOrder(), 1000) << window;
        EXPECT_TRUE(made[0]->isLoaded()) << window;
        EXPECT_EQ(effectsStarted(), std::vector<std::string>{"ViewDone.mp3"}) << window;
        // Each case opens its own window size, so the driver is stopped before the next openLayer.
        // The layer and its particles are not used after this.
        stopDriver();
    }
}

TEST_F(FeedbackTest, ToolSparklesSoundOnlyTwoThreeOrFourAndStandAtThePosition) {
    eng::Layer* layer = openLayer();
    ASSERT_NE(layer, nullptr);
    std::map<std::string, int> heard;
    // The sound is drawn at random. Fixed seeds make the 40 x 5 = 200 draws repeatable, and enough
    // of them are made for all three names to turn up.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        eng::setRandomSeed(seed);
        for (int i = 0; i < 5; ++i) {
            eng::AudioEngine::getInstance()->clearEvents();
            // No two calls share a position: i = 3 with seed 2 gives (30, 40). An older burst
            // picked up by mistake below would fail the position check.
            const Vec2 at(10.0f * float(i), 20.0f * float(seed));
            setParticle(layer, at, false);
            const std::vector<std::string> sounds = effectsStarted();
            ASSERT_EQ(sounds.size(), 1u);
            ++heard[sounds[0]];
            // No frame is stepped in these loops, so earlier bursts are still there and the newest
            // is the last child.
            eng::ParticleSystem* burst = particlesOf(layer).back();
            EXPECT_EQ(burst->getPosition(), at);
            EXPECT_EQ(burst->getLocalZOrder(), 1000);
            EXPECT_FLOAT_EQ(burst->getScaleY(), 1.0f);
        }
    }
    const std::set<std::string> expected = {"Sparkle_2.mp3", "Sparkle_3.mp3", "Sparkle_4.mp3"};
    std::set<std::string> names;
    for (const auto& [name, count] : heard) names.insert(name);
    // Equality works both ways: a name outside the three fails, and so does one of the three never
    // heard.
    EXPECT_EQ(names, expected);
    EXPECT_EQ(heard.count("ViewDone.mp3"), 0u);
}

TEST_F(FeedbackTest, ToolBurstsLeaveTheTreeOnceBurntOut) {
    eng::Layer* layer = openLayer();
    ASSERT_NE(layer, nullptr);
    setParticle(layer, Vec2(300, 300), false);
    driver_->step(1.0);
    setParticle(layer, Vec2(400, 300), false);
    ASSERT_EQ(particlesOf(layer).size(), 2u);
    driver_->step(0.2);
    // Index 1 is the second burst, 0.2 s old and still emitting. The first, now 1.2 s old, must
    // still be in the list for that index to hold.
    EXPECT_GT(particlesOf(layer)[1]->getParticleCount(), 0) << "still burning";
    // Emission lasts 0.3 s and particles live up to 1.1 s: by 1.6 s the
    // first has gone, the second (0.6 s old) not yet.
    driver_->step(0.4);
    ASSERT_EQ(particlesOf(layer).size(), 1u);
    EXPECT_EQ(particlesOf(layer)[0]->getPosition(), Vec2(400, 300));
    // The second burst is now 1.6 s old, past the 0.3 + 1.1 = 1.4 s a burst can last.
    driver_->step(1.0);
    EXPECT_TRUE(particlesOf(layer).empty());
}

TEST_F(FeedbackTest, MissingParentIsLoggedAndNothingIsShown) {
    ASSERT_NE(openLayer(), nullptr);
    std::vector<std::string> lines;
    // The sink writes to the local lines by reference, so it has to be removed before the test
    // returns.
    const int sink = eng::addLogSink(
        [&lines](eng::LogLevel, const std::string&, const std::string& line) { lines.push_back(line); });
    setParticle(nullptr, Vec2(1, 1), true);
    setParticle(nullptr, Vec2(1, 1), false);
    TapEffect(nullptr);
    eng::removeLogSink(sink);
    // Three calls but two lines: one of them returns without logging. The sink takes every level,
    // so an unrelated message would change the count as well.
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_TRUE(effectsStarted().empty());
}

struct PulseCase {
    const char* name;
    float startScale;
    double secondCallAfter;  // < 0: no second call
};

// A second call takes the scale it finds as its new base. Called at the top, 0.2 s in, it finds
// about 1.1, peaks near 1.2 and settles back at about 1.1, not at 1.0.
TEST_F(FeedbackTest, TapEffectSettlesAtTheScaleOfItsLastCall) {
    const PulseCase cases[] = {
        {"once", 1.0f, -1},
        {"twice in one frame", 1.0f, 0.0},
        {"twice, rising", 1.0f, 0.1},
        {"twice, at the top", 1.0f, 0.2},
        {"twice, falling", 1.0f, 0.3},
        {"once from 0.8", 0.8f, -1},
    };
    eng::Layer* layer = openLayer();
    ASSERT_NE(layer, nullptr);
    for (const PulseCase& c : cases) {
        eng::Sprite* node = eng::Sprite::create("setting_Menu.png");
        layer->addChild(node);
        node->setScale(c.startScale);
        TapEffect(node);
        float settle = c.startScale;
        if (c.secondCallAfter >= 0) {
            // At 0.0 no step is made, so both calls fall in one frame and the base is still the
            // start scale.
            if (c.secondCallAfter > 0) driver_->step(c.secondCallAfter);
            settle = node->getScale();
            TapEffect(node);
        }
        // The peak of the last call is its own start plus 0.1.
        driver_->step(0.2);
        EXPECT_NEAR(node->getScale(), settle + 0.1f, 0.02f) << c.name;
        driver_->step(0.5);
        EXPECT_FLOAT_EQ(node->getScale(), settle) << c.name;
        EXPECT_FLOAT_EQ(node->getScaleY(), settle) << c.name;
        // Only calls made in mid-pulse find an enlarged node; the 0.0 case settles at the start
        // scale and is left out.
        if (c.secondCallAfter > 0 && c.secondCallAfter < 0.4) {
            EXPECT_GT(settle, c.startScale) << "the larger scale, " << c.name;
        }
        node->removeFromParent();
    }
}

}  // namespace
