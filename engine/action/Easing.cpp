/*
 * Maps progress to eased progress with plain functions that keep no state between calls. Each
 * public curve evaluates its formula first and then hands the result and the original t to
 * pinEnds, which overrides it at exactly 0 and 1. The bounce keeps its piecewise formula in a
 * helper so that its several returns are pinned in one place. Input outside 0..1 is not clamped.
 */
#include "engine/action/Easing.h"

#include <cmath>

namespace eng {
namespace easing {

namespace {

constexpr float kPi = 3.14159265358979f;
// The classic back overshoot: about 10% past the ends.
constexpr float kBackOvershoot = 1.70158f;

// Rounding inside a curve must never keep an action off its exact end values.
float pinEnds(float t, float value) {
    // Exact comparison is intended. Some formulas miss the ends by more than rounding:
    // exponentialIn gives 2^-10, about 0.001, at t = 0.
    if (t == 0.0f) return 0.0f;
    if (t == 1.0f) return 1.0f;
    return value;
}

// Four parabolas that meet at height 1. For t = 0.5 the second applies: t becomes -0.0455, giving
// 0.0156 + 0.75, about 0.766.
float bounceOutRaw(float t) {
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

}  // namespace

float rateIn(float t, float rate) { return pinEnds(t, std::pow(t, rate)); }

// The inverse of rateIn, not its mirror image: with rate 2, 0.25 becomes 0.5.
float rateOut(float t, float rate) { return pinEnds(t, std::pow(t, 1.0f / rate)); }

float rateInOut(float t, float rate) {
    const float u = t * 2.0f;
    const float v = u < 1.0f ? 0.5f * std::pow(u, rate) : 1.0f - 0.5f * std::pow(2.0f - u, rate);
    return pinEnds(t, v);
}

float sineIn(float t) { return pinEnds(t, 1.0f - std::cos(t * kPi * 0.5f)); }

float sineOut(float t) { return pinEnds(t, std::sin(t * kPi * 0.5f)); }

float sineInOut(float t) { return pinEnds(t, -0.5f * (std::cos(kPi * t) - 1.0f)); }

float exponentialIn(float t) { return pinEnds(t, std::pow(2.0f, 10.0f * (t - 1.0f))); }

float exponentialOut(float t) { return pinEnds(t, 1.0f - std::pow(2.0f, -10.0f * t)); }

float backIn(float t) {
    const float s = kBackOvershoot;
    // Negative while t < s / (s + 1), about 0.63; t = 0.5 gives about -0.088.
    return pinEnds(t, t * t * ((s + 1.0f) * t - s));
}

float backOut(float t) {
    const float s = kBackOvershoot;
    const float u = t - 1.0f;
    return pinEnds(t, u * u * ((s + 1.0f) * u + s) + 1.0f);
}

float backInOut(float t) {
    const float s = kBackOvershoot * 1.525f;
    float u = t * 2.0f;
    if (u < 1.0f) return pinEnds(t, 0.5f * u * u * ((s + 1.0f) * u - s));
    u -= 2.0f;
    return pinEnds(t, 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f));
}

float elasticIn(float t, float period) {
    // A quarter-period shift puts the sine at -1 when u is 0, so the curve arrives at 1. The
    // period is a divisor and must not be 0.
    const float shift = period / 4.0f;
    const float u = t - 1.0f;
    return pinEnds(t, -std::pow(2.0f, 10.0f * u) * std::sin((u - shift) * 2.0f * kPi / period));
}

float elasticOut(float t, float period) {
    const float shift = period / 4.0f;
    return pinEnds(t, std::pow(2.0f, -10.0f * t) * std::sin((t - shift) * 2.0f * kPi / period) + 1.0f);
}

float elasticInOut(float t, float period) {
    const float shift = period / 4.0f;
    const float u = t * 2.0f - 1.0f;
    // Both halves share this wave; at u = 0 it is -1 and each gives 0.5, so they join without a
    // jump.
    const float wave = std::sin((u - shift) * 2.0f * kPi / period);
    if (u < 0.0f) return pinEnds(t, -0.5f * std::pow(2.0f, 10.0f * u) * wave);
    return pinEnds(t, 0.5f * std::pow(2.0f, -10.0f * u) * wave + 1.0f);
}

float bounceOut(float t) { return pinEnds(t, bounceOutRaw(t)); }

}  // namespace easing
}  // namespace eng
