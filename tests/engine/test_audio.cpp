/*
 * Checks the silent audio engine, which plays nothing but records calls as events and works out
 * from a clock what would still be sounding. The fixture supplies that clock as a plain number, so
 * tests step through seconds without waiting, and a resolver that finds names in a temporary
 * directory of small sound files. A test calls the engine, moves clock_, then compares the event
 * list, the playing state and the count of "audio" log lines. The last two tests need no fixture:
 * they check the shared engine instance and the event names.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/Audio.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"

namespace eng {
namespace {

// A 16-bit PCM WAVE file of `seconds` of silence; `padChunk` puts an extra
// chunk before "data", as some editors do.
void writeWav(const std::string& path, double seconds, int rate, int channels, bool padChunk = false) {
    // The fraction is cut off: 0.5 s at 22050 Hz gives 11025 frames, which in mono is 22050 data
    // bytes.
    const uint32_t frames = uint32_t(seconds * rate);
    const uint32_t dataBytes = frames * uint32_t(channels) * 2;
    std::ofstream out(path, std::ios::binary);
    // WAVE numbers are little-endian; writing byte by byte gives that order on any host.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.put(char((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](uint16_t v) {
        out.put(char(v & 0xff));
        out.put(char(v >> 8));
    };
    out.write("RIFF", 4);
    // The RIFF size counts everything after this field: 4 bytes for "WAVE", 24 for the format
    // chunk and 8 for the data header make 36, plus the data. The extra chunk adds 14: an 8-byte
    // header, 5 bytes of content and 1 of padding.
    u32(36 + dataBytes + (padChunk ? 14 : 0));
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(uint16_t(channels));
    u32(uint32_t(rate));
    // Bytes per second, then bytes per frame below. For 22050 Hz stereo these are 88200 and 4, and
    // they must agree with the rate and channels above.
    u32(uint32_t(rate * channels * 2));
    u16(uint16_t(channels * 2));
    u16(16);
    if (padChunk) {
        out.write("LIST", 4);
        u32(5);  // odd size: a pad byte follows
        // The sixth byte is the pad, which the size of 5 does not count. A reader that trusts the
        // size alone would look for "data" one byte too early.
        out.write("abcde\0", 6);
    }
    out.write("data", 4);
    u32(dataBytes);
    for (uint32_t i = 0; i < dataBytes; ++i) out.put(0);
}

// Gives each test a fresh engine, a clock at 10 s and three files: a 0.5 s effect, a 3 s song and
// an mp3 whose length can't be read.
class SilentAudio : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = "/tmp/wr-audio-test-" + std::to_string(getpid());
        ::mkdir(dir_.c_str(), 0755);
        writeWav(dir_ + "/beep.wav", 0.5, 22050, 1);
        writeWav(dir_ + "/song.wav", 3.0, 22050, 2);
        std::ofstream(dir_ + "/click.mp3") << "not really an mp3";
        audio_.setClock([this] { return clock_; });
        // Names resolve inside our directory, as asset names would.
        audio_.setPathResolver([this](const std::string& name) {
            // An empty result is how the resolver says that a name has no file, so the
            // missing-file tests depend on it.
            const std::string path = dir_ + "/" + name;
            return std::ifstream(path).good() ? path : std::string();
        });
        // Counts lines by tag alone, whatever their level or text. The sink is not tied to audio_,
        // so lines from another engine made in a test count too.
        sink_ = addLogSink([this](LogLevel, const std::string& tag, const std::string&) {
            if (tag == "audio") ++audioLogLines_;
        });
    }
    void TearDown() override {
        // The sink holds a pointer to this fixture, so it must go before the fixture does.
        removeLogSink(sink_);
        // rmdir removes only an empty directory, so a test that writes further files has to delete
        // them itself.
        for (const char* f : {"beep.wav", "song.wav", "click.mp3"}) std::remove((dir_ + "/" + f).c_str());
        ::rmdir(dir_.c_str());
    }
    // Reduces the event list to its kinds, so that one comparison checks both the order and that
    // nothing extra was recorded.
    std::vector<AudioEventKind> kinds() const {
        std::vector<AudioEventKind> k;
        for (const AudioEvent& e : audio_.events()) k.push_back(e.kind);
        return k;
    }

    SilentAudioEngine audio_;
    // In seconds and moved by hand. Because it starts at 10, a recorded time can be told from an
    // unset zero.
    double clock_ = 10.0;
    std::string dir_;
    int sink_ = 0;
    int audioLogLines_ = 0;
};

TEST_F(SilentAudio, RecordsEveryCallWithTheClockTime) {
    audio_.playBackgroundMusic("song.wav", true);
    clock_ = 11.0;
    // The last argument is the one that shows up as the event's value.
    const unsigned id = audio_.playEffect("beep.wav", false, 1.0f, 0.0f, 0.5f);
    clock_ = 11.25;
    audio_.stopEffect(id);
    audio_.pauseBackgroundMusic();
    audio_.resumeBackgroundMusic();
    audio_.stopBackgroundMusic();

    using K = AudioEventKind;
    EXPECT_EQ(kinds(), (std::vector<K>{K::MusicStart, K::EffectStart, K::EffectStop, K::MusicPause,
                                       K::MusicResume, K::MusicStop}));
    const auto& ev = audio_.events();
    EXPECT_DOUBLE_EQ(ev[0].time, 10.0);
    EXPECT_EQ(ev[0].file, "song.wav");
    EXPECT_TRUE(ev[0].loop);
    EXPECT_DOUBLE_EQ(ev[1].time, 11.0);
    EXPECT_EQ(ev[1].id, id);
    EXPECT_FLOAT_EQ(ev[1].value, 0.5f);
    EXPECT_EQ(ev[2].id, id);
    // stopEffect() was given only the id, so the engine has to remember which file belongs to it.
    EXPECT_EQ(ev[2].file, "beep.wav");
    EXPECT_DOUBLE_EQ(ev[2].time, 11.25);
    EXPECT_EQ(audioLogLines_, 0);

    audio_.clearEvents();
    EXPECT_TRUE(audio_.events().empty());
}

// Both effects loop, so neither can end by itself and blur the result. Playing the same file twice
// makes two separate effects.
TEST_F(SilentAudio, IdsAreFreshAndNonZeroAndStopOnlyTheirOwnEffect) {
    const unsigned a = audio_.playEffect("beep.wav", true);
    const unsigned b = audio_.playEffect("beep.wav", true);
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_NE(a, b);
    audio_.stopEffect(a);
    EXPECT_FALSE(audio_.isEffectPlaying(a));
    EXPECT_TRUE(audio_.isEffectPlaying(b));

    const size_t before = audio_.events().size();
    audio_.stopEffect(a);      // already stopped
    audio_.stopEffect(0);      // never valid
    audio_.stopEffect(99999);  // never handed out
    EXPECT_EQ(audio_.events().size(), before) << "harmless stops must not be recorded";
    EXPECT_TRUE(audio_.isEffectPlaying(b));
    const unsigned c = audio_.playEffect("beep.wav");
    EXPECT_GT(c, b) << "ids are never reused";
}

TEST_F(SilentAudio, EmptyNameIsIgnoredQuietly) {
    // 0 is the id that stands for no effect, so a caller may pass it on to stopEffect() without a
    // check.
    EXPECT_EQ(audio_.playEffect(""), 0u);
    audio_.playBackgroundMusic("");
    audio_.preloadEffect("");
    EXPECT_TRUE(audio_.events().empty());
    EXPECT_FALSE(audio_.isBackgroundMusicPlaying());
    EXPECT_EQ(audioLogLines_, 0);
}

TEST_F(SilentAudio, MissingFileLogsOncePerNameAndStillGivesAnId) {
    const unsigned a = audio_.playEffect("nope.wav");
    const unsigned b = audio_.playEffect("nope.wav");
    audio_.preloadEffect("nope.wav");
    // The three calls share one line because the engine remembers the missing name across
    // playEffect() and preloadEffect(). A new name, as below, gets its own line.
    EXPECT_EQ(audioLogLines_, 1);
    audio_.playEffect("other.wav");
    EXPECT_EQ(audioLogLines_, 2);
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    EXPECT_FALSE(audio_.isEffectPlaying(a)) << "a missing one-shot is over at once";
    audio_.stopEffect(a);
    // A missing looping effect counts until stopped, and its stop is recorded.
    const unsigned loop = audio_.playEffect("nope.wav", true);
    EXPECT_TRUE(audio_.isEffectPlaying(loop));
    audio_.stopEffect(loop);
    EXPECT_EQ(audio_.events().back().kind, AudioEventKind::EffectStop);
    // Missing music is recorded and reads as playing so that it is not retried.
    audio_.playBackgroundMusic("gone.mp3", false);
    EXPECT_EQ(audio_.events().back().kind, AudioEventKind::MusicStart);
    // This holds although the song was not set to loop: with no file there is no length that could
    // end it.
    EXPECT_TRUE(audio_.isBackgroundMusicPlaying());
    EXPECT_EQ(audioLogLines_, 3);
}

// Everything starts at 10.0, so beep.wav ends at 10.5 and click.mp3 at 11.0. The checks fall at
// 10.49, 10.51 and 11.01, just beside those limits. playingEffects() lists ids in the order they
// were started.
TEST_F(SilentAudio, OneShotsEndAfterTheirLengthAndLoopsStay) {
    const unsigned wav = audio_.playEffect("beep.wav");     // 0.5 s from its header
    const unsigned other = audio_.playEffect("click.mp3");  // unknown length: 1 s
    const unsigned loop = audio_.playEffect("beep.wav", true);
    clock_ += 0.49;
    EXPECT_EQ(audio_.playingEffects(), (std::vector<unsigned>{wav, other, loop}));
    clock_ += 0.02;
    EXPECT_EQ(audio_.playingEffects(), (std::vector<unsigned>{other, loop}));
    clock_ += 0.5;
    EXPECT_EQ(audio_.playingEffects(), (std::vector<unsigned>{loop}));
    clock_ += 1000.0;
    EXPECT_TRUE(audio_.isEffectPlaying(loop));
    audio_.stopEffect(wav);  // finished: no stop event
    // The last event is still the start of the loop, since an effect that runs out records
    // nothing.
    EXPECT_NE(audio_.events().back().kind, AudioEventKind::EffectStop);
}

TEST_F(SilentAudio, PausedTimeDoesNotCountAgainstAOneShot) {
    const unsigned id = audio_.playEffect("beep.wav");
    clock_ += 0.3;
    audio_.pauseAllEffects();
    audio_.pauseAllEffects();  // second pause is not an event
    clock_ += 5.0;
    EXPECT_TRUE(audio_.isEffectPlaying(id));
    const unsigned duringPause = audio_.playEffect("beep.wav");
    audio_.resumeAllEffects();
    audio_.resumeAllEffects();
    clock_ += 0.19;
    EXPECT_TRUE(audio_.isEffectPlaying(id));
    clock_ += 0.02;
    EXPECT_FALSE(audio_.isEffectPlaying(id));
    EXPECT_TRUE(audio_.isEffectPlaying(duringPause)) << "started paused: its time starts at resume";

    using K = AudioEventKind;
    // Four events from six calls: the repeated pause and resume change nothing and so leave no
    // trace.
    EXPECT_EQ(kinds(), (std::vector<K>{K::EffectStart, K::EffectsPaused, K::EffectStart, K::EffectsResumed}));
}

TEST_F(SilentAudio, StopAllStopsEachLiveEffect) {
    const unsigned a = audio_.playEffect("beep.wav", true);
    const unsigned b = audio_.playEffect("beep.wav", true);
    // Drops the two start events, so that the indexes below count from the first stop.
    audio_.clearEvents();
    audio_.stopAllEffects();
    EXPECT_TRUE(audio_.playingEffects().empty());
    // An ASSERT, because the next lines index the list and must not run if it is shorter.
    ASSERT_EQ(audio_.events().size(), 2u);
    EXPECT_EQ(audio_.events()[0].id, a);
    EXPECT_EQ(audio_.events()[1].id, b);
}

// The song plays 2.0 s, waits 10 s paused, then plays 0.9 s: 2.9 of its 3 s are used and it still
// sounds. Another 0.2 s makes 3.1 and it is over. While paused it reads as not playing.
TEST_F(SilentAudio, MusicStateFollowsPlayPauseResumeStopAndItsLength) {
    EXPECT_FALSE(audio_.isBackgroundMusicPlaying());
    audio_.pauseBackgroundMusic();  // nothing playing: nothing recorded
    audio_.resumeBackgroundMusic();
    audio_.stopBackgroundMusic();
    EXPECT_TRUE(audio_.events().empty());

    audio_.playBackgroundMusic("song.wav", false);  // 3 s
    EXPECT_EQ(audio_.currentMusicFile(), "song.wav");
    EXPECT_TRUE(audio_.isBackgroundMusicPlaying());
    clock_ += 2.0;
    audio_.pauseBackgroundMusic();
    EXPECT_FALSE(audio_.isBackgroundMusicPlaying());
    clock_ += 10.0;
    audio_.resumeBackgroundMusic();
    clock_ += 0.9;
    EXPECT_TRUE(audio_.isBackgroundMusicPlaying());
    clock_ += 0.2;
    EXPECT_FALSE(audio_.isBackgroundMusicPlaying()) << "a one-time song ends after its length";

    audio_.playBackgroundMusic("song.wav", true);
    clock_ += 100.0;
    EXPECT_TRUE(audio_.isBackgroundMusicPlaying());
    audio_.playBackgroundMusic("beep.wav", true);  // replaces the song
    EXPECT_EQ(audio_.currentMusicFile(), "beep.wav");
    audio_.stopBackgroundMusic(true);
    EXPECT_FALSE(audio_.isBackgroundMusicPlaying());
}

struct VolumeCase {
    float set;
    float expect;
};

// Values below 0 become 0 and values above 1 become 1. NaN must be handled on purpose, because
// every ordering comparison with it is false and a plain clamp can let it through; the expected
// result is 0.
TEST_F(SilentAudio, VolumesDefaultToOneAndAreClamped) {
    EXPECT_FLOAT_EQ(audio_.getBackgroundMusicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(audio_.getEffectsVolume(), 1.0f);
    const VolumeCase cases[] = {{0.25f, 0.25f}, {0.0f, 0.0f}, {1.0f, 1.0f},
                                {-3.0f, 0.0f},  {7.0f, 1.0f}, {std::nanf(""), 0.0f}};
    for (const VolumeCase& c : cases) {
        audio_.setBackgroundMusicVolume(c.set);
        audio_.setEffectsVolume(c.set);
        EXPECT_FLOAT_EQ(audio_.getBackgroundMusicVolume(), c.expect) << c.set;
        EXPECT_FLOAT_EQ(audio_.getEffectsVolume(), c.expect) << c.set;
        // With fewer than two events the unsigned subtraction below would wrap round to a huge
        // index.
        ASSERT_GE(audio_.events().size(), 2u);
        // Music volume was set first, so its event is second to last. Both events carry the
        // clamped value, not the one asked for.
        const AudioEvent& music = audio_.events()[audio_.events().size() - 2];
        EXPECT_EQ(music.kind, AudioEventKind::MusicVolume);
        EXPECT_FLOAT_EQ(music.value, c.expect);
        EXPECT_EQ(audio_.events().back().kind, AudioEventKind::EffectsVolume);
        EXPECT_FLOAT_EQ(audio_.events().back().value, c.expect);
    }
}

TEST_F(SilentAudio, EndStopsEverythingAndIsSafeTwice) {
    audio_.playBackgroundMusic("song.wav", true);
    audio_.playEffect("beep.wav", true);
    // Pausing first is what gives the last check its meaning: if end() kept the pause, the new
    // effect would not age and would still be playing after 0.6 s.
    audio_.pauseAllEffects();
    audio_.end();
    EXPECT_FALSE(audio_.isBackgroundMusicPlaying());
    EXPECT_TRUE(audio_.playingEffects().empty());
    const size_t n = audio_.events().size();
    audio_.end();
    // The second end() finds nothing to stop, so it records nothing.
    EXPECT_EQ(audio_.events().size(), n);
    // Still usable afterwards, and no longer paused.
    const unsigned id = audio_.playEffect("beep.wav");
    clock_ += 0.6;
    EXPECT_FALSE(audio_.isEffectPlaying(id));
}

TEST_F(SilentAudio, WaveHeaderLength) {
    // The reader has to step over the extra chunk and its pad byte to reach "data". There it finds
    // 8000 bytes, which at 32000 bytes per second is 0.25 s.
    writeWav(dir_ + "/padded.wav", 0.25, 8000, 2, true);
    EXPECT_NEAR(SilentAudioEngine::wavLengthSeconds(dir_ + "/padded.wav"), 0.25, 1e-6);
    EXPECT_NEAR(SilentAudioEngine::wavLengthSeconds(dir_ + "/song.wav"), 3.0, 1e-6);
    // A negative length means unknown, which keeps it apart from a real length of zero.
    EXPECT_LT(SilentAudioEngine::wavLengthSeconds(dir_ + "/click.mp3"), 0.0);
    EXPECT_LT(SilentAudioEngine::wavLengthSeconds(dir_ + "/absent.wav"), 0.0);
    std::ofstream(dir_ + "/cut.wav") << "RIFF\x10\0\0\0WAVEfmt ";  // ends inside the chunk list
    EXPECT_LT(SilentAudioEngine::wavLengthSeconds(dir_ + "/cut.wav"), 0.0);
    // Must happen here, since TearDown deletes only its own three files before removing the
    // directory.
    std::remove((dir_ + "/padded.wav").c_str());
    std::remove((dir_ + "/cut.wav").c_str());
}

TEST_F(SilentAudio, NamesResolveThroughTheAssetSearchPathsByDefault) {
    SilentAudioEngine plain;  // no resolver of its own
    plain.setClock([this] { return clock_; });
    FileUtils::getInstance()->addSearchPath(dir_);
    const unsigned id = plain.playEffect("beep.wav");
    EXPECT_TRUE(plain.isEffectPlaying(id));
    // An unknown length would count as 1 s, so an effect that is over after 0.51 s shows that the
    // 0.5 s header was read.
    clock_ += 0.51;  // the header's length was found, so the file was
    EXPECT_FALSE(plain.isEffectPlaying(id));
    plain.playEffect("absent.wav");
    EXPECT_EQ(audioLogLines_, 1);
}

// Setting null makes the next getInstance() supply a silent engine, which later calls then return
// again. setInstance() takes ownership, so the raw pointer is saved before the move for the
// comparison.
TEST(AudioInstance, DefaultsToSilentAndCanBeReplaced) {
    AudioEngine::setInstance(nullptr);
    AudioEngine* first = AudioEngine::getInstance();
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->backendName(), "silent");
    EXPECT_EQ(AudioEngine::getInstance(), first);
    auto mine = std::make_unique<SilentAudioEngine>();
    SilentAudioEngine* raw = mine.get();
    AudioEngine::setInstance(std::move(mine));
    EXPECT_EQ(AudioEngine::getInstance(), raw);
    // Drops this test's engine, so that later tests start from the default again.
    AudioEngine::setInstance(nullptr);
}

TEST(AudioEventNames, AreDistinctAndStable) {
    EXPECT_STREQ(audioEventKindName(AudioEventKind::MusicStart), "music_start");
    EXPECT_STREQ(audioEventKindName(AudioEventKind::EffectStop), "effect_stop");
    std::set<std::string> names;
    // Relies on the kinds being numbered from 0 without gaps and on EffectsVolume being the last;
    // a kind added after it would escape this check.
    for (int k = 0; k <= int(AudioEventKind::EffectsVolume); ++k)
        names.insert(audioEventKindName(AudioEventKind(k)));
    // The set merges equal names, so its size reaches the number of kinds only if all names
    // differ.
    EXPECT_EQ(names.size(), size_t(AudioEventKind::EffectsVolume) + 1);
    EXPECT_EQ(names.count("unknown"), 0u);
}

}  // namespace
}  // namespace eng
