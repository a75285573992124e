// Music and effects through SDL_mixer. Each effect id maps to the mixer
// channel it plays on, and each channel remembers which id it plays now, so
// an old id never stops the sound that reused its channel. Pitch cannot be
// changed by SDL_mixer; a pitch other than 1 is ignored (logged once).
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/Audio.h"

typedef struct _Mix_Music Mix_Music;
struct Mix_Chunk;

namespace eng {

class SdlAudioEngine : public AudioEngine {
public:
    // Opens the mixer (44100 Hz, stereo). If there is no audio device,
    // returns a SilentAudioEngine instead, with one log line.
    static std::unique_ptr<AudioEngine> create();
    ~SdlAudioEngine() override;
    const char* backendName() const override { return "sdl_mixer"; }
    size_t cachedSoundCount() const override { return chunks_.size(); }

    int channelCount() const { return int(channelOwner_.size()); }

protected:
    bool backendPlayMusic(const std::string& path, bool loop, double& length) override;
    void backendStopMusic(bool releaseData) override;
    void backendPauseMusic() override;
    void backendResumeMusic() override;
    void backendSetMusicVolume(float volume) override;
    bool backendMusicActive() override;
    bool backendPlayEffect(unsigned id, const std::string& path, bool loop, float pitch, float pan,
                           float gain, double& length) override;
    void backendStopEffect(unsigned id) override;
    void backendPauseEffects() override;
    void backendResumeEffects() override;
    void backendSetEffectsVolume(float volume, const std::map<unsigned, float>& gains) override;
    void backendPreloadEffect(const std::string& path) override;
    bool backendEffectActive(unsigned id) override;
    void backendEnd() override;

private:
    SdlAudioEngine(bool ownsAudioSubsystem);
    Mix_Chunk* chunk(const std::string& path);
    int freeChannel();                 // grows the mixer's channels when all are busy; -1 at the cap
    int channelOf(unsigned id) const;  // -1 if the id no longer owns a channel
    void freeMusic();

    bool ownsAudioSubsystem_;
    bool open_ = true;
    bool warnedPitch_ = false;
    Mix_Music* music_ = nullptr;
    std::string musicPath_;
    std::map<std::string, Mix_Chunk*> chunks_;  // nullptr: does not decode
    std::set<std::string> brokenMusic_;
    std::map<unsigned, int> effectChannel_;
    std::vector<unsigned> channelOwner_;  // id now on each channel, 0 = none
};

}  // namespace eng
