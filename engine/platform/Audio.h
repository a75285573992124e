// Music and sound effects. The game talks to one active engine through
// getInstance(); the backend behind it is SDL_mixer in the host program or a
// silent engine in headless runs and tests. Every backend shares this base,
// which keeps the bookkeeping (ids, volumes, what is playing) and records an
// event for each call so reports and tests can see what the game asked for.
//
// Conventions every backend follows:
// - Effect ids start at 1 and are never reused; 0 is never a valid id.
// - An empty file name is ignored: playEffect returns 0, nothing is logged.
// - A missing sound file logs one line per file name and plays silence, but
//   the call is still recorded and playEffect still returns a fresh id, so
//   the caller can stop it like any other. A missing one-shot is over at
//   once; missing looping effects and missing music count as playing until
//   stopped, so a game that restarts sounds it thinks have ended does not
//   retry them every frame.
// - stopEffect with 0, an unknown id or the id of a finished effect does
//   nothing: ids are never recycled, so a stale id cannot stop another sound.
// - Looping effects count as playing until stopped; a one-shot stops counting
//   once its sound's length has passed on the engine's clock (time spent in
//   pauseAllEffects does not count).
// - A looping effect belongs to the loop owner of the moment it started (the
//   director names the scene on stage); stopLoopsOf stops an owner's loops,
//   with an effect_stop event each, so that no loop outlives its scene.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace eng {

enum class AudioEventKind {
    MusicStart,
    MusicStop,
    MusicPause,
    MusicResume,
    EffectStart,
    EffectStop,
    EffectsPaused,
    EffectsResumed,
    MusicVolume,
    EffectsVolume,
};

// Stable lower-case names for reports: "music_start", "effect_stop", ...
const char* audioEventKindName(AudioEventKind kind);

struct AudioEvent {
    double time = 0.0;  // seconds on the engine's clock
    AudioEventKind kind = AudioEventKind::MusicStart;
    std::string file;    // as the game named it; empty for volume and pause/resume-all events
    unsigned id = 0;     // effect id for EffectStart/EffectStop, else 0
    bool loop = false;   // for MusicStart/EffectStart
    float value = 0.0f;  // the volume for volume events, the gain for EffectStart
};

class AudioEngine {
public:
    using Clock = std::function<double()>;
    using PathResolver = std::function<std::string(const std::string&)>;

    virtual ~AudioEngine();

    // The active engine. If none was installed, a silent one is made.
    static AudioEngine* getInstance();
    // Installs the active engine (ending the previous one); nullptr removes it.
    static void setInstance(std::unique_ptr<AudioEngine> engine);

    void playBackgroundMusic(const std::string& file, bool loop = false);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying();
    void setBackgroundMusicVolume(float volume);  // clamped to 0..1
    float getBackgroundMusicVolume() const { return musicVolume_; }

    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    void stopEffect(unsigned id);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    // Whom loops started from now on belong to (null: nobody). Kept across
    // setInstance, so an engine installed mid-run still knows the owner.
    static void setLoopOwner(const void* owner);
    static const void* loopOwner();
    // Stops every looping effect of the owner (nothing for null).
    void stopLoopsOf(const void* owner);
    // The same on the active engine, if there is one: an owner leaving at
    // shutdown must not make a new engine.
    static void stopLoopsOfActive(const void* owner);
    void setEffectsVolume(float volume);  // clamped to 0..1
    float getEffectsVolume() const { return effectsVolume_; }
    void preloadEffect(const std::string& file);

    // Stops everything and frees all sound data. Safe to call twice; the
    // engine keeps working (and reloads) if used afterwards.
    void end();

    // What is going on, for reports and tests.
    const std::vector<AudioEvent>& events() const { return events_; }
    void clearEvents() { events_.clear(); }
    bool isEffectPlaying(unsigned id);
    std::vector<unsigned> playingEffects();  // ascending ids
    // Sounds the backend keeps decoded (or measured) for the next play.
    virtual size_t cachedSoundCount() const = 0;
    const std::string& currentMusicFile() const { return musicFile_; }
    virtual const char* backendName() const = 0;

    // Time source for events and for when one-shots end. Defaults to a
    // monotonic clock in seconds; a headless run sets its game clock.
    void setClock(Clock clock);
    double now() const;
    // How file names become paths. Defaults to the file utilities' lookup.
    void setPathResolver(PathResolver resolver);

protected:
    AudioEngine();

    // Backend hooks. Paths are already resolved and known to exist. Lengths
    // are in seconds, < 0 if unknown. A play that fails (a file that does
    // not decode) returns false after the backend's own log line, which it
    // writes once per path.
    virtual bool backendPlayMusic(const std::string& path, bool loop, double& length) = 0;
    virtual void backendStopMusic(bool releaseData) = 0;
    virtual void backendPauseMusic() = 0;
    virtual void backendResumeMusic() = 0;
    virtual void backendSetMusicVolume(float volume) = 0;
    // Whether the backend still hears the music (true when it cannot tell).
    virtual bool backendMusicActive() { return true; }

    virtual bool backendPlayEffect(unsigned id, const std::string& path, bool loop, float pitch, float pan,
                                   float gain, double& length) = 0;
    virtual void backendStopEffect(unsigned id) = 0;
    virtual void backendPauseEffects() = 0;
    virtual void backendResumeEffects() = 0;
    // Called with the new effects volume and every live effect's own gain.
    virtual void backendSetEffectsVolume(float volume, const std::map<unsigned, float>& gains) = 0;
    virtual void backendPreloadEffect(const std::string& path) = 0;
    // Whether the backend still hears the effect (true when it cannot tell).
    virtual bool backendEffectActive(unsigned id) { return (void)id, true; }
    virtual void backendEnd() = 0;

    // One line per name, however often it is asked for.
    void logMissingOnce(const std::string& file, const char* what);

private:
    struct Effect {
        std::string file;
        bool loop = false;
        float gain = 1.0f;
        double endsAt = 0.0;          // clock time; ignored when looping
        double remaining = 0.0;       // while paused
        bool audible = false;         // false for a missing file
        const void* owner = nullptr;  // loops only
    };
    enum class MusicState { Stopped, Playing, Paused };

    void record(AudioEventKind kind, const std::string& file, unsigned id, bool loop, float value);
    // Resolved path, or empty (after one log line) if the file is missing.
    std::string resolveExisting(const std::string& file, const char* what);
    void pruneFinishedEffects();
    bool musicStillPlaying();

    std::vector<AudioEvent> events_;
    std::map<unsigned, Effect> effects_;
    std::set<std::string> reportedMissing_;
    Clock clock_;
    PathResolver resolver_;
    double clockStart_ = 0.0;
    unsigned nextId_ = 1;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    bool effectsPaused_ = false;
    double effectsPausedAt_ = 0.0;
    std::string musicFile_;
    bool musicLoop_ = false;
    bool musicAudible_ = false;
    MusicState musicState_ = MusicState::Stopped;
    double musicEndsAt_ = 0.0;  // < 0: until stopped
    double musicRemaining_ = 0.0;
};

// Plays nothing; keeps the full bookkeeping. One-shot effects (and music
// that does not loop) last as long as the file's header says for RIFF/WAVE
// files; other effects count as one second, other music as until stopped.
class SilentAudioEngine : public AudioEngine {
public:
    SilentAudioEngine() = default;
    const char* backendName() const override { return "silent"; }
    size_t cachedSoundCount() const override { return lengths_.size(); }

    // The playing time a WAVE file's header promises, or < 0 if the file is
    // not a readable WAVE file.
    static double wavLengthSeconds(const std::string& path);
    static constexpr double kDefaultEffectLength = 1.0;

protected:
    bool backendPlayMusic(const std::string& path, bool loop, double& length) override;
    void backendStopMusic(bool) override {}
    void backendPauseMusic() override {}
    void backendResumeMusic() override {}
    void backendSetMusicVolume(float) override {}
    bool backendPlayEffect(unsigned id, const std::string& path, bool loop, float pitch, float pan,
                           float gain, double& length) override;
    void backendStopEffect(unsigned) override {}
    void backendPauseEffects() override {}
    void backendResumeEffects() override {}
    void backendSetEffectsVolume(float, const std::map<unsigned, float>&) override {}
    void backendPreloadEffect(const std::string& path) override;
    void backendEnd() override { lengths_.clear(); }

private:
    double cachedLength(const std::string& path);
    std::map<std::string, double> lengths_;
};

}  // namespace eng
