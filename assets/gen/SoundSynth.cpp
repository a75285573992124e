/*
 * Turns one manifest entry into mono float samples and stores such samples as a WAV or MP3 file.
 * Synthesis checks the whole entry first, then lets the branch for its kind fill a zeroed buffer
 * from oscillators, decaying notes or filtered noise. The branches share one ending that scales
 * the buffer to the wanted gain and fades the edges of sounds that don't loop. Phases, noise state
 * and encoder handles live in locals, so two calls share nothing here.
 */
#include "assets/gen/SoundSynth.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <random>

namespace gen {

namespace {

constexpr float kTwoPi = 6.2831853f;

// Options of one entry. Numbers go into the map, where a repeated key keeps its last value; wave
// stands apart because its value is a word.
struct Params {
    std::map<std::string, float> values;
    float get(const std::string& key, float fallback) const {
        auto it = values.find(key);
        return it == values.end() ? fallback : it->second;
    }
    std::string wave = "sine";
};

// Phase counts whole cycles, not radians, and only its fraction matters, so callers may let it
// grow. The triangle starts at its top: phase 0 gives 1, 0.25 gives 0 and 0.5 gives -1.
float oscillator(const std::string& wave, float phase) {
    const float p = phase - std::floor(phase);
    if (wave == "square") return p < 0.5f ? 0.6f : -0.6f;
    if (wave == "triangle") return 4.0f * std::fabs(p - 0.5f) - 1.0f;
    return std::sin(kTwoPi * p);
}

// Attack-decay envelope: quick rise, exponential fall.
float envelope(float t, float attack, float decay) {
    if (t < 0) return 0;
    // Both pieces give 1 at t == attack, so the level doesn't jump there. With attack 0 this
    // branch is never taken, which avoids dividing by zero.
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

// Fades the first and last few milliseconds so no sound starts or ends with
// a click.
void softenEdges(std::vector<float>& s, float seconds) {
    // Limited to half the samples so the two fades never overlap. 4 ms is 176 samples; an empty
    // buffer gives n = 0 and the loop is skipped.
    const size_t n = std::min(s.size() / 2, static_cast<size_t>(seconds * kSampleRate));
    for (size_t i = 0; i < n; ++i) {
        const float g = static_cast<float>(i) / n;
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
}

// A one-pole low-pass over white noise, the base of the watery sounds.
class Noise {
public:
    // All the draws below share one generator, so adding, dropping or reordering a call changes
    // every random value after it.
    explicit Noise(uint32_t seed) : rng_(seed), dist_(-1.0f, 1.0f) {}
    float white() { return dist_(rng_); }
    float low(float cutoff) {
        // Share of the distance to the new value covered per sample. 2500 Hz gives about 0.36;
        // from about 7019 Hz up it is held at 1, which passes the white noise unfiltered instead
        // of overshooting.
        const float k = std::min(1.0f, kTwoPi * cutoff / kSampleRate);
        state_ += k * (white() - state_);
        return state_;
    }
    float uniform() { return (dist_(rng_) + 1.0f) * 0.5f; }

private:
    std::mt19937 rng_;
    std::uniform_real_distribution<float> dist_;
    // Kept between calls, so the cutoff can change on every sample without a jump in the output.
    float state_ = 0;
};

// wrap: a note that rings past the end carries on from the start (loops).
void addNote(std::vector<float>& s, float start, float freq, float length, float gain,
             const std::string& wave, bool wrap = false) {
    const size_t from = static_cast<size_t>(start * kSampleRate);
    const size_t count = static_cast<size_t>(length * kSampleRate);
    // Without wrap the note is cut at the end of the buffer. With wrap the index runs on modulo
    // the size, so the buffer must not be empty.
    for (size_t i = 0; i < count && (wrap || from + i < s.size()); ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        // The decay follows the length: at its end a note has fallen to about 6% (exp(-1 / 0.35)),
        // so stopping there is hardly heard.
        const float env = envelope(t, 0.005f, length * 0.35f);
        // A soft overtone makes the notes ring like little bells.
        s[(from + i) % s.size()] +=
            gain * env * (oscillator(wave, freq * t) + 0.3f * oscillator("sine", 2.0f * freq * t));
    }
}

}  // namespace

// A bad head or option returns before s is touched; an unknown kind is noticed only after s has
// been resized and zeroed.
bool synthesizeSound(const ManifestEntry& entry, std::vector<float>& s, std::string& error) {
    const std::string where = entry.where() + ": " + (entry.head.empty() ? "" : entry.head[0].text) + ": ";
    if (entry.head.size() < 3) {
        error = where + "a sound is NAME KIND SECONDS key=value...";
        return false;
    }
    const std::string kind = entry.head[1].text;
    char* end = nullptr;
    const float seconds = std::strtof(entry.head[2].text.c_str(), &end);
    // The number must use up the whole token: "1.5s" stops at the s and is refused. Empty text
    // reads as 0 and fails the range test.
    if (!end || *end || seconds <= 0.0f || seconds > 30.0f) {
        error = where + "bad length '" + entry.head[2].text + "' (seconds, up to 30)";
        return false;
    }
    Params p;
    for (size_t i = 3; i < entry.head.size(); ++i) {
        const std::string& t = entry.head[i].text;
        const size_t eq = t.find('=');
        if (eq == std::string::npos) {
            error = where + "option '" + t + "' is not key=value";
            return false;
        }
        const std::string key = t.substr(0, eq), value = t.substr(eq + 1);
        if (key == "wave") {
            if (value != "sine" && value != "square" && value != "triangle") {
                error = where + "wave is sine, square or triangle";
                return false;
            }
            p.wave = value;
            continue;
        }
        char* e = nullptr;
        const float v = std::strtof(value.c_str(), &e);
        // The test for an empty value is needed because strtof reads "" as 0 and stops at the
        // terminator, which would look like success.
        if (!e || *e || value.empty()) {
            error = where + "option '" + t + "' needs a number";
            return false;
        }
        p.values[key] = v;
    }
    // The zeros matter: notes and drops are added onto the buffer, not stored over it.
    s.assign(static_cast<size_t>(seconds * kSampleRate), 0.0f);
    // Only the name seeds the noise, so renaming a sound changes its random part, while editing
    // its options keeps the seed.
    Noise noise(static_cast<uint32_t>(std::hash<std::string>{}(entry.head[0].text)));
    const size_t n = s.size();
    const float freq = p.get("freq", 660.0f);

    if (kind == "tone") {
        const float to = p.get("to", freq);
        float phase = 0;
        for (size_t i = 0; i < n; ++i) {
            const float t = static_cast<float>(i) / kSampleRate;
            const float f = freq + (to - freq) * (t / seconds);
            // The phase is summed step by step because the pitch moves. For 400 to 800 Hz in one
            // second this ends at 800 Hz, while oscillator(f * t) would end up sounding at 1200
            // Hz.
            phase += f / kSampleRate;
            s[i] = envelope(t, 0.004f, seconds * 0.4f) * oscillator(p.wave, phase);
        }
    } else if (kind == "sparkle") {
        const int notes = std::max(1, static_cast<int>(p.get("notes", 5)));
        // One step more than there are notes leaves room for the last to ring. Five notes in 1.2 s
        // start 0.2 s apart, the last at 0.8 s; each lasts 0.5 s, so neighbours overlap.
        const float step = seconds / (notes + 1);
        for (int k = 0; k < notes; ++k) {
            // Notes lie 4 semitones apart plus a random extra smaller than that, so each is higher
            // than the one before.
            const float f = freq * std::pow(2.0f, (k * 4 + static_cast<int>(noise.uniform() * 3)) / 12.0f);
            addNote(s, k * step, f, step * 2.5f, 0.45f, "sine");
        }
    } else if (kind == "fanfare") {
        // Semitones above freq: a major chord climbing past the octave.
        const float steps[] = {0, 4, 7, 12, 16};
        // Seven steps: the notes start at steps 0 to 4 and the last holds for three, ending with
        // the buffer.
        const float step = seconds / 7;
        for (int k = 0; k < 5; ++k)
            addNote(s, k * step, freq * std::pow(2.0f, steps[k] / 12.0f), k == 4 ? step * 3 : step * 1.6f,
                    0.4f, "triangle");
        addNote(s, 4 * step, freq * 2, step * 3, 0.25f, "sine");
    } else if (kind == "swoosh") {
        const float to = p.get("to", freq * 4);
        for (size_t i = 0; i < n; ++i) {
            // Here t is the fraction of the length, not seconds, so the sine below rises from 0 to
            // its top halfway and falls back.
            const float t = static_cast<float>(i) / n;
            const float cutoff = freq + (to - freq) * t;
            s[i] = 2.5f * noise.low(cutoff) * std::sin(3.14159f * t);
        }
    } else if (kind == "water") {
        // Running water: low noise with slow swells, repeating exactly after
        // the length so it loops.
        for (size_t i = 0; i < n; ++i) {
            const float t = static_cast<float>(i) / n;
            // Three whole swells fit the length whatever it is, so the loudness at the end meets
            // that at the start.
            const float swell = 0.7f + 0.3f * std::sin(kTwoPi * 3 * t);
            s[i] = 2.2f * swell * noise.low(freq > 0 ? freq : 1800.0f);
        }
    } else if (kind == "rub") {
        const float rate = p.get("rate", 6.0f);
        for (size_t i = 0; i < n; ++i) {
            const float t = static_cast<float>(i) / kSampleRate;
            // Squared below, which shortens the loud part of each stroke. For the strokes to meet
            // at the loop point, rate times the length must be a whole number, such as 6 * 0.5 =
            // 3.
            const float stroke = 0.5f + 0.5f * std::sin(kTwoPi * rate * t);
            s[i] = 2.0f * stroke * stroke * noise.low(2500.0f);
        }
    } else if (kind == "pour" || kind == "pop") {
        const int drops = kind == "pop" ? 1 : std::max(2, static_cast<int>(seconds * 9));
        for (int k = 0; k < drops; ++k) {
            // Each drop has its own slot and starts at random within the first 30% of it. One
            // second holds 9 drops in slots of 0.11 s.
            const float start = kind == "pop" ? 0.0f : (k + 0.3f * noise.uniform()) * seconds / drops;
            const float f0 = freq * (0.8f + 0.5f * noise.uniform());
            const size_t from = static_cast<size_t>(start * kSampleRate);
            const size_t len = static_cast<size_t>(0.09f * kSampleRate);
            float phase = 0;
            for (size_t i = 0; i < len && from + i < n; ++i) {
                const float t = static_cast<float>(i) / kSampleRate;
                phase += f0 * (1.0f + 6.0f * t) / kSampleRate;  // a bubble rises in pitch
                s[from + i] += 0.6f * envelope(t, 0.003f, 0.025f) * std::sin(kTwoPi * phase);
            }
        }
    } else if (kind == "tick") {
        const float rate = p.get("rate", 4.0f);
        // The last beat is left for the bell: 3 s at rate 4 gives 11 ticks, the last at 2.5 s, and
        // the bell from 2.75 s to the end. The length must hold at least one beat.
        const int ticks = static_cast<int>(seconds * rate) - 1;
        for (int k = 0; k < ticks; ++k)
            addNote(s, k / rate, k % 2 ? 2200.0f : 1800.0f, 0.05f, 0.5f, "square");
        addNote(s, ticks / rate, 1320.0f, seconds - ticks / rate, 0.5f, "sine");
    } else if (kind == "tune") {
        // A cheerful eight-bar tune in C, melody over a bouncing bass; its
        // length is whole bars so the loop closes on the beat.
        const float beat = 60.0f / p.get("tempo", 120.0f);
        // Semitones above c, one per half beat. The 32 notes last 16 beats and the bass line below
        // lasts 32, so the melody plays twice per bass round; at tempo 120 both close after 16 s.
        const int melody[] = {0, 4, 7, 4, 5, 9, 7, 5, 4, 7, 12, 7, 5, 4, 2, 0,
                              0, 4, 7, 9, 7, 5, 4, 2, 4, 5, 7,  9, 7, 4, 2, 0};
        const int bass[] = {0, 0, 5, 5, 0, 0, 7, 7, 0, 0, 5, 5, 7, 7, 0, 0};
        const float c = 523.25f;
        const int beats = static_cast<int>(seconds / beat);
        for (int b = 0; b < beats * 2; ++b) {
            const int m = melody[b % 32];
            addNote(s, b * beat / 2, c * std::pow(2.0f, m / 12.0f), beat * 0.45f, 0.22f, "triangle", true);
        }
        for (int b = 0; b < beats; ++b) {
            // The integer division plays each bass entry on two beats in a row.
            const int m = bass[(b / 2) % 16];
            addNote(s, b * beat, c / 4 * std::pow(2.0f, m / 12.0f), beat * 0.8f, 0.3f, "sine", true);
        }
    } else {
        error = where + "unknown kind '" + kind +
                "' (tone, sparkle, fanfare, swoosh, water, rub, pour, pop, tick, tune)";
        return false;
    }

    // Scaling by the peak means the factors used above set only the balance inside a sound; gain
    // alone sets its final peak. A silent buffer is left alone, since its peak of 0 can't be
    // divided by.
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    const float gain = std::min(1.0f, std::max(0.0f, p.get("gain", 0.8f)));
    if (peak > 0)
        for (float& v : s) v = v / peak * gain;
    // The looping kinds are not faded, as that would leave a dip at every repeat.
    if (kind != "tune" && kind != "water" && kind != "rub") softenEdges(s, 0.004f);
    return true;
}

bool writeSound(const std::vector<float>& samples, const std::string& path, std::string& error) {
    std::vector<int16_t> pcm(samples.size());
    // Clamping before scaling keeps the result inside 16 bits: 1.0 becomes 32000 and 1.7 does too.
    for (size_t i = 0; i < samples.size(); ++i)
        pcm[i] = static_cast<int16_t>(std::lround(std::max(-1.0f, std::min(1.0f, samples[i])) * 32000.0f));
    std::ofstream out(path, std::ios::binary);
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    // The match is case-sensitive and needs a character before the ending; any other name gets WAV
    // data.
    const bool mp3 = path.size() > 4 && path.compare(path.size() - 4, 4, ".mp3") == 0;
    if (!mp3) {
        // These copy the integer's bytes as they lie in memory, which matches WAV's low-byte-first
        // order on little-endian machines.
        auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        const uint32_t bytes = static_cast<uint32_t>(pcm.size() * 2);
        out.write("RIFF", 4);
        // The RIFF size leaves out its own first 8 bytes: 36 remaining header bytes plus the data.
        // One second gives 36 + 88200.
        u32(36 + bytes);
        out.write("WAVEfmt ", 8);
        u32(16);
        u16(1);  // PCM
        u16(1);  // mono
        u32(kSampleRate);
        u32(kSampleRate * 2);
        u16(2);
        u16(16);
        out.write("data", 4);
        u32(bytes);
        out.write(reinterpret_cast<const char*>(pcm.data()), bytes);
        return static_cast<bool>(out);
    }
    // From here every return has to close the encoder handle.
    lame_global_flags* lame = lame_init();
    if (!lame) {
        error = "cannot start the MP3 encoder";
        return false;
    }
    lame_set_in_samplerate(lame, kSampleRate);
    // Set explicitly so that the encoder doesn't pick a lower output rate to suit the bitrate.
    lame_set_out_samplerate(lame, kSampleRate);
    lame_set_num_channels(lame, 1);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, 64);
    lame_set_quality(lame, 5);
    lame_set_bWriteVbrTag(lame, 0);
    // Applies the settings above, so it must follow all of them and come before encoding.
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        error = "the MP3 encoder refused its settings";
        return false;
    }
    // The worst-case size LAME gives for one call: 1.25 times the samples plus 7200 bytes.
    std::vector<unsigned char> buffer(pcm.size() * 5 / 4 + 7200);
    int size = lame_encode_buffer(lame, pcm.data(), pcm.data(), static_cast<int>(pcm.size()), buffer.data(),
                                  static_cast<int>(buffer.size()));
    if (size < 0) {
        lame_close(lame);
        error = "MP3 encoding failed for " + path;
        return false;
    }
    out.write(reinterpret_cast<const char*>(buffer.data()), size);
    // Fetches the samples the encoder still holds; without it the end of the sound would be lost.
    // It reuses the buffer, so the first part must be written out before.
    size = lame_encode_flush(lame, buffer.data(), static_cast<int>(buffer.size()));
    if (size > 0) out.write(reinterpret_cast<const char*>(buffer.data()), size);
    lame_close(lame);
    return static_cast<bool>(out);
}

}  // namespace gen
