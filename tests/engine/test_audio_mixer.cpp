/*
 * Checks the SDL_mixer engine against the behaviour expected of the silent one, plus what is its
 * own: decoding, mixer channels and the fallback without a device. The fixture selects SDL's dummy
 * driver before it creates the engine, then hands it a clock moved by hand and a resolver for a
 * temporary directory. Mixing runs in real time, but the tests judge an effect's end by the
 * hand-moved clock, so they need not wait. The last test works without the fixture because it
 * needs audio to be shut down at its start.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/platform/Log.h"
#include "engine/platform/sdl/SdlAudioEngine.h"

namespace eng {
namespace {

// A 16-bit stereo sine WAVE file.
void writeTone(const std::string& path, double seconds, int rate = 44100) {
    const uint32_t frames = uint32_t(seconds * rate);
    // Two channels of two bytes make 4 bytes a frame: 0.4 s at 44100 Hz is 17640 frames, or 70560
    // bytes.
    const uint32_t dataBytes = frames * 4;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.put(char((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](uint16_t v) {
        out.put(char(v & 0xff));
        out.put(char(v >> 8));
    };
    out.write("RIFF", 4);
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(2);
    u32(uint32_t(rate));
    u32(uint32_t(rate * 4));
    u16(4);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (uint32_t i = 0; i < frames; ++i) {
        // A 440 Hz sine at about a quarter of full scale. The cast to unsigned below keeps the
        // bits of negative samples, and writing the value twice fills left and right.
        const auto s = int16_t(8000.0 * std::sin(2.0 * M_PI * 440.0 * i / rate));
        u16(uint16_t(s));
        u16(uint16_t(s));
    }
}

// Runs on SDL's "dummy" audio driver, which mixes in real time into nothing.
class MixerAudio : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before create(), because SDL reads the variable when it opens audio.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        dir_ = "/tmp/wr-mixer-test-" + std::to_string(getpid());
        ::mkdir(dir_.c_str(), 0755);
        writeTone(dir_ + "/tone.wav", 0.4);
        std::ofstream(dir_ + "/garbage.wav") << "this is not a sound";
        // Added before the engine is created, so a log line from its start-up would count as well.
        sink_ = addLogSink([this](LogLevel, const std::string& tag, const std::string&) {
            if (tag == "audio") ++audioLogLines_;
        });
        engine_ = SdlAudioEngine::create();
        ASSERT_TRUE(engine_);
        // create() can return the silent engine instead, and the cast below would then be
        // undefined. A failed ASSERT in SetUp also keeps the test body from running.
        ASSERT_STREQ(engine_->backendName(), "sdl_mixer") << "the dummy driver should open the mixer";
        mixer_ = static_cast<SdlAudioEngine*>(engine_.get());
        engine_->setClock([this] { return clock_; });
        engine_->setPathResolver([this](const std::string& name) {
            const std::string path = dir_ + "/" + name;
            return std::ifstream(path).good() ? path : std::string();
        });
    }
    void TearDown() override {
        // The engine goes first, while the clock, the resolver and the files it uses still exist.
        engine_.reset();
        removeLogSink(sink_);
        for (const char* f : {"tone.wav", "garbage.wav"}) std::remove((dir_ + "/" + f).c_str());
        ::rmdir(dir_.c_str());
    }

    std::unique_ptr<AudioEngine> engine_;
    // The same object as engine_, not owned, kept for channelCount(), which the tests reach
    // through the concrete type.
    SdlAudioEngine* mixer_ = nullptr;
    double clock_ = 0.0;
    std::string dir_;
    int sink_ = 0;
    int audioLogLines_ = 0;
};

TEST_F(MixerAudio, PlaysAGeneratedToneAndStopsItById) {
    // Looping, so that the stop is what ends it and not its length.
    const unsigned id = engine_->playEffect("tone.wav", true, 1.0f, -0.5f, 0.8f);
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(engine_->isEffectPlaying(id));
    engine_->stopEffect(id);
    EXPECT_FALSE(engine_->isEffectPlaying(id));
    EXPECT_EQ(engine_->events().back().kind, AudioEventKind::EffectStop);
    EXPECT_EQ(audioLogLines_, 0);
}

TEST_F(MixerAudio, OneShotEndsByTheChunkLengthOnTheClock) {
    const unsigned id = engine_->playEffect("tone.wav");
    EXPECT_TRUE(engine_->isEffectPlaying(id));
    clock_ = 0.41;  // the decoded chunk lasts 0.4 s
    EXPECT_FALSE(engine_->isEffectPlaying(id));
}

// Ids and mixer channels are separate things: the second effect may sit on the channel the first
// one had, but the old id must no longer reach it.
TEST_F(MixerAudio, StaleIdNeverStopsTheEffectThatReusedItsChannel) {
    const unsigned first = engine_->playEffect("tone.wav", true);
    engine_->stopEffect(first);
    const unsigned second = engine_->playEffect("tone.wav", true);  // takes the freed channel
    engine_->stopEffect(first);
    engine_->stopEffect(0);
    engine_->stopEffect(12345);
    EXPECT_TRUE(engine_->isEffectPlaying(second));
    engine_->stopAllEffects();
    EXPECT_FALSE(engine_->isEffectPlaying(second));
}

TEST_F(MixerAudio, ChannelsGrowWhenAllAreBusy) {
    std::vector<unsigned> ids;
    // Loops hold on to their channels, so 40 of them can't share and the engine has to add
    // channels. The ids must also come back in the order they were started.
    for (int i = 0; i < 40; ++i) ids.push_back(engine_->playEffect("tone.wav", true));
    EXPECT_GE(mixer_->channelCount(), 40);
    EXPECT_EQ(engine_->playingEffects(), ids);
    engine_->stopAllEffects();
    EXPECT_TRUE(engine_->playingEffects().empty());
}

TEST_F(MixerAudio, PauseAndResumeAllKeepEffectsAlive) {
    const unsigned id = engine_->playEffect("tone.wav");
    engine_->pauseAllEffects();
    // Far past the tone's 0.4 s. The effect is still alive after the resume too, so the paused
    // time is not charged afterwards.
    clock_ = 3.0;
    EXPECT_TRUE(engine_->isEffectPlaying(id)) << "paused, so its time has not run out";
    engine_->resumeAllEffects();
    EXPECT_TRUE(engine_->isEffectPlaying(id));
    engine_->setEffectsVolume(0.5f);
    EXPECT_FLOAT_EQ(engine_->getEffectsVolume(), 0.5f);
}

TEST_F(MixerAudio, MusicPlaysPausesResumesAndStops) {
    engine_->setBackgroundMusicVolume(0.3f);
    engine_->playBackgroundMusic("tone.wav", true);
    EXPECT_TRUE(engine_->isBackgroundMusicPlaying());
    engine_->pauseBackgroundMusic();
    EXPECT_FALSE(engine_->isBackgroundMusicPlaying());
    engine_->resumeBackgroundMusic();
    EXPECT_TRUE(engine_->isBackgroundMusicPlaying());
    engine_->stopBackgroundMusic(true);
    EXPECT_FALSE(engine_->isBackgroundMusicPlaying());
    // The volume set before playback survives play, pause, resume and stop.
    EXPECT_FLOAT_EQ(engine_->getBackgroundMusicVolume(), 0.3f);
    EXPECT_EQ(audioLogLines_, 0);
}

TEST_F(MixerAudio, UndecodableAndMissingFilesAreSilentWithOneLogLineEach) {
    const unsigned bad = engine_->playEffect("garbage.wav");
    EXPECT_NE(bad, 0u);
    // The call still gives a usable id, but an effect that can't be decoded is over at once.
    EXPECT_FALSE(engine_->isEffectPlaying(bad));
    EXPECT_EQ(audioLogLines_, 1);
    engine_->playEffect("garbage.wav");
    engine_->preloadEffect("garbage.wav");
    EXPECT_EQ(audioLogLines_, 1);
    engine_->playEffect("missing.wav");
    engine_->playEffect("missing.wav");
    EXPECT_EQ(audioLogLines_, 2);
    engine_->playBackgroundMusic("garbage.wav", true);
    engine_->playBackgroundMusic("garbage.wav", true);
    // Music reports the bad file on its own: garbage.wav was already logged as an effect, yet it
    // adds one line here, and its second try adds none.
    EXPECT_EQ(audioLogLines_, 3);
    engine_->stopEffect(bad);
    // The engine still works after all that.
    EXPECT_TRUE(engine_->isEffectPlaying(engine_->playEffect("tone.wav", true)));
    engine_->playBackgroundMusic("tone.wav", true);
    EXPECT_TRUE(engine_->isBackgroundMusicPlaying());
}

TEST_F(MixerAudio, PitchOtherThanOneIsLoggedOnce) {
    engine_->playEffect("tone.wav", false, 1.5f);
    engine_->playEffect("tone.wav", false, 0.7f);
    // One line covers both pitches; a second unusual value is not reported again.
    EXPECT_EQ(audioLogLines_, 1);
}

TEST_F(MixerAudio, EndFreesEverythingAndTheEngineKeepsWorking) {
    engine_->preloadEffect("tone.wav");
    engine_->playBackgroundMusic("tone.wav", true);
    engine_->playEffect("tone.wav", true);
    engine_->end();
    // The second call must be harmless although the sounds and music are already gone. The effect
    // played below shows that the engine can use the same file again.
    engine_->end();
    EXPECT_FALSE(engine_->isBackgroundMusicPlaying());
    EXPECT_TRUE(engine_->playingEffects().empty());
    EXPECT_TRUE(engine_->isEffectPlaying(engine_->playEffect("tone.wav", true)));
}

TEST(MixerFallback, NoAudioDeviceGivesTheSilentEngine) {
    // The driver variable counts only when audio is opened, so an audio system left running by an
    // earlier test would make this one meaningless.
    ASSERT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    int lines = 0;
    const int sink = addLogSink([&](LogLevel, const std::string& tag, const std::string&) {
        if (tag == "audio") ++lines;
    });
    std::unique_ptr<AudioEngine> engine = SdlAudioEngine::create();
    // The sink refers to the local counter, so it is removed before any ASSERT can leave the
    // function.
    removeLogSink(sink);
    // Also done before the checks, so that a failure here does not leave the bad driver name to
    // later tests.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(engine);
    EXPECT_STREQ(engine->backendName(), "silent");
    EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace eng
