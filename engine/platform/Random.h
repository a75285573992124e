// A seedable, deterministic random generator (PCG32: 64-bit state, 32-bit
// output). The same seed gives the same numbers on every platform, so a
// headless run with a seed can be repeated exactly.
#pragma once

#include <cstdint>

namespace eng {

class RandomGenerator {
public:
    explicit RandomGenerator(uint32_t seed = kDefaultSeed) { seed32(seed); }

    void seed32(uint32_t seed);
    uint32_t nextU32();
    // [0, 1), 24-bit resolution.
    float next0To1();
    // From a toward b: [a, b) when a < b, (b, a] when a > b, a when equal.
    float nextRange(float a, float b);
    // lo..hi inclusive, unbiased; the bounds may come in either order.
    int nextInt(int lo, int hi);

    static constexpr uint32_t kDefaultSeed = 0x5eed1e55u;

private:
    uint64_t state_ = 0;
    uint64_t increment_ = 0;
};

// The engine's one generator.
RandomGenerator& randomGenerator();
void setRandomSeed(uint32_t seed);
uint32_t randomU32();
float random0To1();
float randomRange(float a, float b);
int randomInt(int lo, int hi);

}  // namespace eng
