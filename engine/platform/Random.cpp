/*
 * Produces repeatable random numbers from a 64-bit state. Floats and integers are all derived from
 * nextU32, and the free functions share one generator, so each draw shifts the sequence for later
 * callers. The same seed followed by the same calls gives the same results.
 */
#include "engine/platform/Random.h"

#include <cmath>

#include "engine/platform/Log.h"

namespace eng {
namespace {

const uint64_t kMultiplier = 6364136223846793005ull;
// Any odd stream works; one fixed stream keeps seeds comparable across runs.
const uint64_t kStream = 0x9e3779b97f4a7c15ull;

}  // namespace

void RandomGenerator::seed32(uint32_t seed) {
    state_ = 0;
    // The increment must be odd for the state to run through its full period.
    increment_ = (kStream << 1u) | 1u;
    nextU32();
    state_ += seed;
    nextU32();
}

uint32_t RandomGenerator::nextU32() {
    const uint64_t old = state_;
    state_ = old * kMultiplier + increment_;
    const uint32_t xorShifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const uint32_t rot = static_cast<uint32_t>(old >> 59u);
    // The mask matters when rot is 0: a shift by 32 would be undefined, and 32 & 31 makes it 0.
    return (xorShifted >> rot) | (xorShifted << ((32u - rot) & 31u));
}

float RandomGenerator::next0To1() {
    // 24 bits fill a float's mantissa exactly, so 1.0 can never come out.
    return static_cast<float>(nextU32() >> 8) * (1.0f / 16777216.0f);
}

float RandomGenerator::nextRange(float a, float b) {
    if (!std::isfinite(a) || !std::isfinite(b)) {
        logMessage(LogLevel::Warn, "random", "random range with a non-finite bound (%g, %g): answered %g",
                   static_cast<double>(a), static_cast<double>(b),
                   static_cast<double>(std::isfinite(a) ? a : 0.0f));
        return std::isfinite(a) ? a : 0.0f;
    }
    // Drawn before the equality test, so an empty range uses up one number like any other finite
    // one.
    const float r = next0To1();
    if (a == b) return a;
    float v = a + (b - a) * r;
    // Rounding may land on b itself; b is outside the range.
    if ((a < b && v >= b) || (a > b && v <= b)) v = std::nextafter(b, a);
    return v;
}

// Both ends are included, and swapped bounds are put in order.
int RandomGenerator::nextInt(int lo, int hi) {
    if (lo > hi) {
        const int t = lo;
        lo = hi;
        hi = t;
    }
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - static_cast<int64_t>(lo)) + 1u;
    // Only the full int range gets here, with a span of 2^32 that would become 0 as a 32-bit
    // bound.
    if (span > 0xffffffffull) return static_cast<int>(static_cast<int64_t>(lo) + nextU32());
    // Multiply-and-shift with rejection of the few values that would bias low results.
    const uint32_t bound = static_cast<uint32_t>(span);
    uint64_t m = static_cast<uint64_t>(nextU32()) * bound;
    uint32_t low = static_cast<uint32_t>(m);
    if (low < bound) {
        // This is 2^32 mod bound. For 1 to 6 the bound is 6 and the threshold 4, so a low half of
        // 0 to 3 is drawn again, leaving each result equally likely.
        const uint32_t threshold = static_cast<uint32_t>(-bound) % bound;
        while (low < threshold) {
            m = static_cast<uint64_t>(nextU32()) * bound;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<int>(static_cast<int64_t>(lo) + static_cast<int64_t>(m >> 32));
}

RandomGenerator& randomGenerator() {
    static RandomGenerator generator;
    return generator;
}

void setRandomSeed(uint32_t seed) { randomGenerator().seed32(seed); }
uint32_t randomU32() { return randomGenerator().nextU32(); }
float random0To1() { return randomGenerator().next0To1(); }
float randomRange(float a, float b) { return randomGenerator().nextRange(a, b); }
int randomInt(int lo, int hi) { return randomGenerator().nextInt(lo, hi); }

}  // namespace eng
