/*
 * Plays music and sound effects on SDL_mixer, or hands the caller a silent engine when no audio
 * can be opened. One music track is loaded at a time, while effects are decoded once per path and
 * kept in a cache. A new effect takes an idle mixer channel, and two tables record the pairing
 * from both ends; channelOf() accepts a pair only while both agree. backendEnd() has to run while
 * the mixer is still open, so the destructor calls it first.
 */
#include "engine/platform/sdl/SdlAudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/platform/Log.h"

namespace eng {

namespace {

const char* const kTag = "audio";
constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kChunkBytes = 2048;
constexpr int kFirstMixChannels = 16;
constexpr int kMaxMixChannels = 256;

// Maps 0..1 to SDL_mixer's 0..128, so 0.5 gives 64 and 1.5 is held at 128. The lower bound matters
// because a negative volume only queries SDL_mixer and sets nothing.
int mixVolume(float v) { return std::max(0, std::min(MIX_MAX_VOLUME, int(std::lround(v * MIX_MAX_VOLUME)))); }

// Pan -1 (left) .. 1 (right) as per-side gains; the centre keeps both full.
void applyPan(int channel, float pan) {
    if (pan == 0.0f) {
        Mix_SetPanning(channel, 255, 255);  // also unregisters the effect
        return;
    }
    // The side panned away from fades while the other stays full: pan -0.5 gives left 255 and
    // right lround(127.5) = 128.
    const Uint8 left = Uint8(pan <= 0.0f ? 255 : std::lround(255.0f * (1.0f - pan)));
    const Uint8 right = Uint8(pan >= 0.0f ? 255 : std::lround(255.0f * (1.0f + pan)));
    Mix_SetPanning(channel, left, right);
}

// Turns a chunk's byte count into seconds, or -1 when that cannot be worked out. Mix_LoadWAV
// converts samples to the opened device format, so the divisor comes from Mix_QuerySpec: at 44100
// Hz, stereo, 16 bits, a second is 176400 bytes and 88200 bytes last 0.5 s.
double chunkSeconds(const Mix_Chunk* c) {
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (!c || Mix_QuerySpec(&freq, &format, &channels) == 0 || freq <= 0 || channels <= 0) return -1.0;
    const int bytesPerSample = int(SDL_AUDIO_BITSIZE(format)) / 8;
    if (bytesPerSample <= 0) return -1.0;
    return double(c->alen) / double(freq * channels * bytesPerSample);
}

}  // namespace

std::unique_ptr<AudioEngine> SdlAudioEngine::create() {
    bool ownsSubsystem = false;
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            logMessage(LogLevel::Warn, kTag, "no audio driver (%s); sounds will be silent", SDL_GetError());
            return std::make_unique<SilentAudioEngine>();
        }
        ownsSubsystem = true;
    }
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kChannels, kChunkBytes) != 0) {
        logMessage(LogLevel::Warn, kTag, "no audio device (%s); sounds will be silent", Mix_GetError());
        // No engine object exists yet whose destructor could do this, so a subsystem started above
        // is stopped here.
        if (ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return std::make_unique<SilentAudioEngine>();
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);  // WAVE needs no loader; others may be missing
    return std::unique_ptr<AudioEngine>(new SdlAudioEngine(ownsSubsystem));
}

SdlAudioEngine::SdlAudioEngine(bool ownsAudioSubsystem) : ownsAudioSubsystem_(ownsAudioSubsystem) {
    channelOwner_.assign(size_t(Mix_AllocateChannels(kFirstMixChannels)), 0u);
}

SdlAudioEngine::~SdlAudioEngine() {
    backendEnd();
    Mix_CloseAudio();
    if (ownsAudioSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// ---- music ----

void SdlAudioEngine::freeMusic() {
    if (music_) {
        Mix_HaltMusic();
        Mix_FreeMusic(music_);
    }
    music_ = nullptr;
    musicPath_.clear();
}

bool SdlAudioEngine::backendPlayMusic(const std::string& path, bool loop, double& length) {
    if (!music_ || path != musicPath_) {
        freeMusic();
        // Checked after freeMusic(), so asking for a broken track still ends the one before it.
        if (brokenMusic_.count(path)) return false;
        music_ = Mix_LoadMUS(path.c_str());
        if (!music_) {
            logMessage(LogLevel::Warn, kTag, "cannot decode music \"%s\": %s", path.c_str(), Mix_GetError());
            brokenMusic_.insert(path);
            return false;
        }
        musicPath_ = path;
    }
    Mix_VolumeMusic(mixVolume(getBackgroundMusicVolume()));
    if (Mix_PlayMusic(music_, loop ? -1 : 0) != 0) {
        logMessage(LogLevel::Warn, kTag, "cannot play music \"%s\": %s", path.c_str(), Mix_GetError());
        return false;
    }
    length = Mix_MusicDuration(music_);
    return true;
}

void SdlAudioEngine::backendStopMusic(bool releaseData) {
    Mix_HaltMusic();
    if (releaseData) freeMusic();
}

void SdlAudioEngine::backendPauseMusic() { Mix_PauseMusic(); }

void SdlAudioEngine::backendResumeMusic() { Mix_ResumeMusic(); }

void SdlAudioEngine::backendSetMusicVolume(float volume) { Mix_VolumeMusic(mixVolume(volume)); }

bool SdlAudioEngine::backendMusicActive() { return Mix_PlayingMusic() != 0; }

// ---- effects ----

Mix_Chunk* SdlAudioEngine::chunk(const std::string& path) {
    auto it = chunks_.find(path);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    // A failure is cached too, so a broken file is tried and reported once.
    if (!c) logMessage(LogLevel::Warn, kTag, "cannot decode sound \"%s\": %s", path.c_str(), Mix_GetError());
    chunks_[path] = c;
    return c;
}

// If id 5 played on channel 3 and id 9 has since taken that channel, channelOwner_[3] is 9 and id
// 5 yields -1.
int SdlAudioEngine::channelOf(unsigned id) const {
    auto it = effectChannel_.find(id);
    if (it == effectChannel_.end()) return -1;
    const int ch = it->second;
    return ch >= 0 && size_t(ch) < channelOwner_.size() && channelOwner_[size_t(ch)] == id ? ch : -1;
}

// Returns the lowest idle channel. When none is idle the count doubles, 16, 32, 64 and so on up to
// 256, and the scan repeats to find one of the new channels. Paused channels count as playing, so
// they are not reused.
int SdlAudioEngine::freeChannel() {
    for (;;) {
        for (size_t ch = 0; ch < channelOwner_.size(); ++ch) {
            if (Mix_Playing(int(ch))) continue;
            return int(ch);
        }
        const int more = std::min(kMaxMixChannels, int(channelOwner_.size()) * 2);
        if (more <= int(channelOwner_.size())) {
            logMessage(LogLevel::Warn, kTag, "all %d mixer channels busy; effect dropped", more);
            return -1;
        }
        channelOwner_.resize(size_t(Mix_AllocateChannels(more)), 0u);
    }
}

bool SdlAudioEngine::backendPlayEffect(unsigned id, const std::string& path, bool loop, float pitch,
                                       float pan, float gain, double& length) {
    if (pitch != 1.0f && !warnedPitch_) {
        logMessage(LogLevel::Info, kTag,
                   "pitch changes are not supported by the mixer; playing at normal pitch");
        warnedPitch_ = true;
    }
    Mix_Chunk* c = chunk(path);
    if (!c) return false;
    const int ch = freeChannel();
    if (ch < 0) return false;
    // A channel keeps its volume from the sound before, so volume is set for each new one, and
    // before it starts.
    Mix_Volume(ch, mixVolume(gain * getEffectsVolume()));
    applyPan(ch, pan);
    if (Mix_PlayChannel(ch, c, loop ? -1 : 0) < 0) {
        logMessage(LogLevel::Warn, kTag, "cannot play sound \"%s\": %s", path.c_str(), Mix_GetError());
        return false;
    }
    // Written only once the sound has started; this also cuts off an older id that still maps to
    // this channel.
    channelOwner_[size_t(ch)] = id;
    effectChannel_[id] = ch;
    length = chunkSeconds(c);
    return true;
}

void SdlAudioEngine::backendStopEffect(unsigned id) {
    const int ch = channelOf(id);
    if (ch >= 0) {
        Mix_HaltChannel(ch);
        channelOwner_[size_t(ch)] = 0;
    }
    effectChannel_.erase(id);
}

void SdlAudioEngine::backendPauseEffects() { Mix_Pause(-1); }

void SdlAudioEngine::backendResumeEffects() { Mix_Resume(-1); }

void SdlAudioEngine::backendSetEffectsVolume(float volume, const std::map<unsigned, float>& gains) {
    for (const auto& [id, gain] : gains) {
        const int ch = channelOf(id);
        if (ch >= 0) Mix_Volume(ch, mixVolume(gain * volume));
    }
}

void SdlAudioEngine::backendPreloadEffect(const std::string& path) { chunk(path); }

bool SdlAudioEngine::backendEffectActive(unsigned id) {
    const int ch = channelOf(id);
    const bool active = ch >= 0 && Mix_Playing(ch) != 0;
    // Asking also tidies up: an id whose sound has ended leaves the map here, so later lookups
    // give -1.
    if (!active) effectChannel_.erase(id);
    return active;
}

void SdlAudioEngine::backendEnd() {
    Mix_HaltChannel(-1);
    freeMusic();
    Mix_HaltMusic();
    for (auto& [path, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    chunks_.clear();
    effectChannel_.clear();
    // The table is zeroed, not shortened, since the mixer's channels stay allocated and its size
    // must match theirs.
    std::fill(channelOwner_.begin(), channelOwner_.end(), 0u);
}

}  // namespace eng
