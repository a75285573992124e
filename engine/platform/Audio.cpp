/*
 * Keeps the books for music and effects and calls backend hooks to make the sound. A play call
 * records its event, resolves the name to a path, starts the backend and works out an end time on
 * the engine's clock. Nothing ticks in the background: finished sounds are noticed only when a
 * later call checks the clock and the backend. Pausing turns end times into remaining time and
 * resuming turns them back. The silent backend supplies lengths read from WAVE headers.
 */
#include "engine/platform/Audio.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"

namespace eng {

namespace {

const char* const kTag = "audio";
// Code tests for any negative end time, not this exact value, so scheduled ends rely on a clock
// that does not run below zero.
constexpr double kUntilStopped = -1.0;

struct KindName {
    AudioEventKind kind;
    const char* name;
};
const KindName kKindNames[] = {
    {AudioEventKind::MusicStart, "music_start"},       {AudioEventKind::MusicStop, "music_stop"},
    {AudioEventKind::MusicPause, "music_pause"},       {AudioEventKind::MusicResume, "music_resume"},
    {AudioEventKind::EffectStart, "effect_start"},     {AudioEventKind::EffectStop, "effect_stop"},
    {AudioEventKind::EffectsPaused, "effects_paused"}, {AudioEventKind::EffectsResumed, "effects_resumed"},
    {AudioEventKind::MusicVolume, "music_volume"},     {AudioEventKind::EffectsVolume, "effects_volume"},
};

double monotonicSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

float clampVolume(float v) {
    if (!(v >= 0.0f)) return 0.0f;  // also catches NaN
    return std::min(v, 1.0f);
}

// Built on first use and empty until an engine is installed or requested, so callers must handle
// null.
std::unique_ptr<AudioEngine>& activeEngine() {
    static std::unique_ptr<AudioEngine> engine;
    return engine;
}

// Only compared, never dereferenced, so it need not point to a live object.
const void* gLoopOwner = nullptr;

uint32_t readLe32(const unsigned char* p) {
    // Widening before the shift matters: a byte of 128 or more shifted by 24 would not fit a
    // signed int. Bytes 44 AC 00 00 (hex) give 44100 on any host.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

const char* audioEventKindName(AudioEventKind kind) {
    for (const KindName& k : kKindNames)
        if (k.kind == kind) return k.name;
    return "unknown";
}

// The start time is subtracted in now(), so the default clock counts from about 0 for each engine.
AudioEngine::AudioEngine() : clockStart_(monotonicSeconds()) {}

AudioEngine::~AudioEngine() = default;

AudioEngine* AudioEngine::getInstance() {
    std::unique_ptr<AudioEngine>& engine = activeEngine();
    if (!engine) engine = std::make_unique<SilentAudioEngine>();
    return engine.get();
}

void AudioEngine::setInstance(std::unique_ptr<AudioEngine> engine) {
    std::unique_ptr<AudioEngine>& active = activeEngine();
    // Must run before the old engine is destroyed: end() calls virtual hooks, which the base
    // destructor could no longer dispatch to the backend.
    if (active) active->end();
    active = std::move(engine);
}

void AudioEngine::setClock(Clock clock) { clock_ = std::move(clock); }

double AudioEngine::now() const { return clock_ ? clock_() : monotonicSeconds() - clockStart_; }

void AudioEngine::setPathResolver(PathResolver resolver) { resolver_ = std::move(resolver); }

void AudioEngine::record(AudioEventKind kind, const std::string& file, unsigned id, bool loop, float value) {
    events_.push_back(AudioEvent{now(), kind, file, id, loop, value});
}

void AudioEngine::logMissingOnce(const std::string& file, const char* what) {
    // Keyed by the name as requested and shared by music and effects, so only the first request's
    // wording is logged.
    if (!reportedMissing_.insert(file).second) return;
    logMessage(LogLevel::Warn, kTag, "%s \"%s\" not found or unreadable; playing silence", what,
               file.c_str());
}

std::string AudioEngine::resolveExisting(const std::string& file, const char* what) {
    const std::string path =
        resolver_ ? resolver_(file) : FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty()) logMissingOnce(file, what);
    return path;
}

// ---- music ----

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    if (file.empty()) return;
    // Covers paused music too. The replaced track gets no stop event; the next start event implies
    // it.
    if (musicState_ != MusicState::Stopped) backendStopMusic(false);
    musicFile_ = file;
    musicLoop_ = loop;
    // State is set before the file is looked up, so a failed lookup or play below still leaves the
    // music counted as playing, only inaudible.
    musicState_ = MusicState::Playing;
    musicAudible_ = false;
    musicEndsAt_ = kUntilStopped;
    record(AudioEventKind::MusicStart, file, 0, loop, musicVolume_);

    const std::string path = resolveExisting(file, "music");
    if (path.empty()) return;
    double length = -1.0;
    if (!backendPlayMusic(path, loop, length)) return;  // the backend said why
    musicAudible_ = true;
    // An unknown length keeps the until-stopped marker. A 12.5 second track started at 100 ends at
    // 112.5.
    if (!loop && length >= 0.0) musicEndsAt_ = now() + length;
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    if (musicState_ != MusicState::Stopped) {
        record(AudioEventKind::MusicStop, musicFile_, 0, musicLoop_, 0.0f);
        musicState_ = MusicState::Stopped;
        musicAudible_ = false;
    }
    // Called even when nothing plays, so that releaseData still reaches the backend.
    backendStopMusic(releaseData);
}

void AudioEngine::pauseBackgroundMusic() {
    // Also settles a track that has just run out, which then gets no pause event.
    if (!musicStillPlaying()) return;
    musicState_ = MusicState::Paused;
    // With an end at 112.5 and a pause at 110, 2.5 seconds remain; resuming at 200 moves the end
    // to 202.5.
    if (musicEndsAt_ >= 0.0) musicRemaining_ = std::max(0.0, musicEndsAt_ - now());
    record(AudioEventKind::MusicPause, musicFile_, 0, musicLoop_, 0.0f);
    if (musicAudible_) backendPauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    if (musicState_ != MusicState::Paused) return;
    musicState_ = MusicState::Playing;
    if (musicEndsAt_ >= 0.0) musicEndsAt_ = now() + musicRemaining_;
    record(AudioEventKind::MusicResume, musicFile_, 0, musicLoop_, 0.0f);
    if (musicAudible_) backendResumeMusic();
}

// A query with a side effect: it moves ended music to Stopped, without recording a stop event.
// Paused music returns false but keeps its state.
bool AudioEngine::musicStillPlaying() {
    if (musicState_ != MusicState::Playing) return false;
    const bool timeLeft = musicEndsAt_ < 0.0 || now() < musicEndsAt_;
    // A missing file is "playing" for the game's sake: it asked for music and
    // must not be told otherwise each frame, which would restart it.
    if (!timeLeft || (musicAudible_ && !backendMusicActive())) {
        musicState_ = MusicState::Stopped;
        musicAudible_ = false;
        return false;
    }
    return true;
}

bool AudioEngine::isBackgroundMusicPlaying() { return musicStillPlaying(); }

void AudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    record(AudioEventKind::MusicVolume, "", 0, false, musicVolume_);
    backendSetMusicVolume(musicVolume_);
}

// ---- effects ----

unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    if (file.empty()) return 0;
    pruneFinishedEffects();
    // The id is used up before the file is looked up, so a missing file gets one too.
    const unsigned id = nextId_++;
    Effect e;
    e.file = file;
    e.loop = loop;
    e.gain = clampVolume(gain);
    if (loop) e.owner = gLoopOwner;
    // NaN and infinite pans go to the centre; finite ones are clamped. An unusable pitch becomes
    // normal speed.
    const float safePan = std::isfinite(pan) ? std::max(-1.0f, std::min(1.0f, pan)) : 0.0f;
    const float safePitch = std::isfinite(pitch) && pitch > 0.0f ? pitch : 1.0f;
    record(AudioEventKind::EffectStart, file, id, loop, e.gain);

    const std::string path = resolveExisting(file, "sound effect");
    double length = -1.0;
    if (!path.empty()) {
        e.audible = backendPlayEffect(id, path, loop, safePitch, safePan, e.gain, length);
    }
    // Zero length makes an inaudible one-shot end at once; an audible sound of unknown length gets
    // the default instead.
    if (!e.audible) length = 0.0;
    if (length < 0.0) length = SilentAudioEngine::kDefaultEffectLength;
    if (effectsPaused_) {
        // Started while everything is paused: it waits for resumeAllEffects.
        e.remaining = length;
        // Repeats the pause because this sound started after the earlier pause call.
        if (e.audible) backendPauseEffects();
    } else {
        e.endsAt = now() + length;
    }
    // An inaudible one-shot is never stored, so its id already behaves like that of a finished
    // effect.
    if (e.audible || loop) effects_[id] = e;
    return id;
}

void AudioEngine::stopEffect(unsigned id) {
    auto it = effects_.find(id);
    if (it == effects_.end()) return;
    record(AudioEventKind::EffectStop, it->second.file, id, it->second.loop, 0.0f);
    if (it->second.audible) backendStopEffect(id);
    effects_.erase(it);
}

void AudioEngine::pauseAllEffects() {
    if (effectsPaused_) return;
    // Must come before the flag is set, since pruning removes nothing while effects are paused.
    pruneFinishedEffects();
    effectsPaused_ = true;
    const double t = now();
    for (auto& [id, e] : effects_)
        if (!e.loop) e.remaining = std::max(0.0, e.endsAt - t);
    record(AudioEventKind::EffectsPaused, "", 0, false, 0.0f);
    backendPauseEffects();
}

void AudioEngine::resumeAllEffects() {
    if (!effectsPaused_) return;
    effectsPaused_ = false;
    const double t = now();
    for (auto& [id, e] : effects_)
        if (!e.loop) e.endsAt = t + e.remaining;
    record(AudioEventKind::EffectsResumed, "", 0, false, 0.0f);
    backendResumeEffects();
}

void AudioEngine::stopAllEffects() {
    // Ids are collected first because stopEffect erases from the map, which would invalidate the
    // loop's iterator.
    std::vector<unsigned> ids;
    for (const auto& [id, e] : effects_) ids.push_back(id);
    for (unsigned id : ids) stopEffect(id);
}

void AudioEngine::setLoopOwner(const void* owner) { gLoopOwner = owner; }

const void* AudioEngine::loopOwner() { return gLoopOwner; }

void AudioEngine::stopLoopsOf(const void* owner) {
    if (!owner) return;
    std::vector<unsigned> ids;
    for (const auto& [id, e] : effects_)
        if (e.loop && e.owner == owner) ids.push_back(id);
    for (unsigned id : ids) stopEffect(id);
}

void AudioEngine::stopLoopsOfActive(const void* owner) {
    if (AudioEngine* engine = activeEngine().get()) engine->stopLoopsOf(owner);
}

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    record(AudioEventKind::EffectsVolume, "", 0, false, effectsVolume_);
    std::map<unsigned, float> gains;
    // Stored gains exclude the master volume, so repeated changes do not compound.
    for (const auto& [id, e] : effects_)
        if (e.audible) gains[id] = e.gain;
    backendSetEffectsVolume(effectsVolume_, gains);
}

void AudioEngine::preloadEffect(const std::string& file) {
    if (file.empty()) return;
    const std::string path = resolveExisting(file, "sound effect");
    if (!path.empty()) backendPreloadEffect(path);
}

void AudioEngine::pruneFinishedEffects() {
    const double t = now();
    for (auto it = effects_.begin(); it != effects_.end();) {
        const Effect& e = it->second;
        // Loops ignore the clock but are still dropped when the backend reports them inactive.
        // Neither test applies during a pause, when endsAt is out of date. Effects removed here
        // get no stop event.
        const bool timeUp = !e.loop && !effectsPaused_ && t >= e.endsAt;
        const bool backendDone = e.audible && !effectsPaused_ && !backendEffectActive(it->first);
        it = (timeUp || backendDone) ? effects_.erase(it) : std::next(it);
    }
}

bool AudioEngine::isEffectPlaying(unsigned id) {
    pruneFinishedEffects();
    return effects_.count(id) != 0;
}

std::vector<unsigned> AudioEngine::playingEffects() {
    pruneFinishedEffects();
    std::vector<unsigned> ids;
    for (const auto& [id, e] : effects_) ids.push_back(id);
    return ids;
}

// Sounds are stopped one by one, with their events, before the backend shuts down. Volumes, the
// event list and the id counter survive, so later ids stay unique.
void AudioEngine::end() {
    stopAllEffects();
    stopBackgroundMusic(true);
    effectsPaused_ = false;
    backendEnd();
}

// ---- silent backend ----

double SilentAudioEngine::wavLengthSeconds(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), sizeof riff)) return -1.0;
    // The four bytes between the two tags, the overall size, are not checked.
    if (std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) return -1.0;
    uint32_t byteRate = 0;
    // Walk the chunks: "fmt " gives the byte rate, "data" the byte count.
    for (int guard = 0; guard < 64; ++guard) {
        unsigned char head[8];
        if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return -1.0;
        const uint32_t size = readLe32(head + 4);
        if (std::memcmp(head, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            // The first 16 bytes are required; the byte rate sits at offset 8 within them.
            if (size < sizeof fmt || !in.read(reinterpret_cast<char*>(fmt), sizeof fmt)) return -1.0;
            byteRate = readLe32(fmt + 8);
            // Skips any format extension plus the pad byte that follows an odd-sized chunk: size
            // 18 skips 2 bytes, size 17 skips 1 + 1.
            in.seekg(std::streamoff(size - sizeof fmt + (size & 1u)), std::ios::cur);
        } else if (std::memcmp(head, "data", 4) == 0) {
            // Also catches a data chunk that comes before the format chunk.
            if (byteRate == 0) return -1.0;
            // Trusts the header's byte count: 176400 bytes at 88200 per second make 2 seconds.
            return double(size) / double(byteRate);
        } else {
            in.seekg(std::streamoff(size + (size & 1u)), std::ios::cur);
        }
    }
    return -1.0;
}

double SilentAudioEngine::cachedLength(const std::string& path) {
    auto it = lengths_.find(path);
    if (it != lengths_.end()) return it->second;
    const double length = wavLengthSeconds(path);
    // Failures are stored as -1 as well, so an unreadable file is not opened again until
    // backendEnd clears the map.
    lengths_[path] = length;
    return length;
}

bool SilentAudioEngine::backendPlayMusic(const std::string& path, bool, double& length) {
    length = cachedLength(path);
    // Succeeds even when the length is unknown; the base class then applies its own fallback.
    return true;
}

bool SilentAudioEngine::backendPlayEffect(unsigned, const std::string& path, bool, float, float, float,
                                          double& length) {
    length = cachedLength(path);
    return true;
}

void SilentAudioEngine::backendPreloadEffect(const std::string& path) { cachedLength(path); }

}  // namespace eng
