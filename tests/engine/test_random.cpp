/*
 * Pins the random generator down from raw 32-bit output to the integer and float ranges built on
 * it. Fixed seeds make every run draw the same numbers, so the statistical limits either hold each
 * time or fail each time. Exact sequences are compared first, then the global functions against a
 * local generator with the same seed. Parameterised suites check the bounds of integer and float
 * ranges, and the last test covers degenerate float bounds and their log lines.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/platform/Random.h"

namespace {

using eng::RandomGenerator;

// Advances the caller's generator, so a second call continues the sequence rather than repeating
// it.
std::vector<uint32_t> draw(RandomGenerator& g, int n) {
    std::vector<uint32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(g.nextU32());
    return out;
}

TEST(Random, MatchesThePcg32OutputsWorkedOutIndependently) {
    // Worked out with a separate implementation of the published algorithm
    // (which reproduces the reference demo's outputs for its own seed).
    RandomGenerator g(42);
    const std::vector<uint32_t> expected = {0x637fb995u, 0x71178965u, 0x1c8cd136u, 0xc72ddb41u, 0xd1d6988au};
    EXPECT_EQ(draw(g, 5), expected);
    RandomGenerator zero(0);
    // Seed 0 is an ordinary seed with a sequence of its own.
    EXPECT_EQ(draw(zero, 3), (std::vector<uint32_t>{0x7fa8e5d1u, 0x99fda600u, 0xed8b47b2u}));
}

TEST(Random, SameSeedRepeatsAndReseedingRestarts) {
    RandomGenerator a(1234);
    RandomGenerator b(1234);
    const std::vector<uint32_t> first = draw(a, 1000);
    EXPECT_EQ(first, draw(b, 1000));
    // By now a has moved on 1000 steps; reseeding must discard all of that state.
    a.seed32(1234);
    EXPECT_EQ(first, draw(a, 1000));
    RandomGenerator c(1235);
    EXPECT_NE(first, draw(c, 1000));
}

TEST(Random, GlobalFunctionsShareOneSeededGenerator) {
    eng::setRandomSeed(77);
    const uint32_t u = eng::randomU32();
    const float f = eng::random0To1();
    const int i = eng::randomInt(1, 6);
    const float r = eng::randomRange(10.0f, 20.0f);

    // The calls must be replayed in the same order, as every draw moves the shared state; exact
    // float equality holds because the same computation runs on the same state.
    RandomGenerator same(77);
    EXPECT_EQ(u, same.nextU32());
    EXPECT_EQ(f, same.next0To1());
    EXPECT_EQ(i, same.nextInt(1, 6));
    EXPECT_EQ(r, same.nextRange(10.0f, 20.0f));
    EXPECT_EQ(&eng::randomGenerator(), &eng::randomGenerator());
}

TEST(Random, ZeroToOneStaysBelowOneAndSpreadsEvenly) {
    RandomGenerator g(9);
    const int n = 200000;
    double sum = 0.0;
    float lo = 1.0f;
    float hi = 0.0f;
    int buckets[10] = {};
    for (int k = 0; k < n; ++k) {
        const float v = g.next0To1();
        ASSERT_GE(v, 0.0f);
        // ASSERT rather than EXPECT: a value of 1 would go on to index buckets[10], past the end.
        ASSERT_LT(v, 1.0f);
        sum += v;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        ++buckets[static_cast<int>(v * 10.0f)];
    }
    EXPECT_NEAR(sum / n, 0.5, 0.005);
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
    // Each tenth expects 20000 hits, give or take 2000.
    for (int count : buckets) EXPECT_NEAR(count, n / 10, n / 100);
}

struct IntCase {
    int lo;
    int hi;
};

// GoogleTest finds this by argument type and uses it to show the parameter in failure messages.
void PrintTo(const IntCase& c, std::ostream* os) { *os << c.lo << ".." << c.hi; }

class RandomIntRange : public ::testing::TestWithParam<IntCase> {};

TEST_P(RandomIntRange, StaysInsideInclusiveBounds) {
    const IntCase c = GetParam();
    // Bounds may come reversed, as in 6..1, and mean the same range.
    const int low = std::min(c.lo, c.hi);
    const int high = std::max(c.lo, c.hi);
    RandomGenerator g(5);
    bool sawLow = false;
    bool sawHigh = false;
    for (int k = 0; k < 20000; ++k) {
        const int v = g.nextInt(c.lo, c.hi);
        ASSERT_GE(v, low);
        ASSERT_LE(v, high);
        sawLow |= v == low;
        sawHigh |= v == high;
    }
    // Small ranges must reach both ends; the bounds are inclusive.
    if (static_cast<long long>(high) - low < 100) {
        // Wide ranges are exempt since 20000 draws would rarely hit an exact end. The width is
        // taken in long long because INT_MAX - INT_MIN overflows an int.
        EXPECT_TRUE(sawLow);
        EXPECT_TRUE(sawHigh);
    }
}

INSTANTIATE_TEST_SUITE_P(Bounds, RandomIntRange,
                         ::testing::Values(IntCase{0, 0}, IntCase{0, 1}, IntCase{1, 6}, IntCase{6, 1},
                                           IntCase{-3, 3}, IntCase{-10, -7}, IntCase{INT_MAX - 2, INT_MAX},
                                           IntCase{INT_MIN, INT_MIN + 2}, IntCase{INT_MIN, INT_MAX},
                                           IntCase{0, INT_MAX}),
                         [](const ::testing::TestParamInfo<IntCase>& info) {
                             // Test names allow no minus signs or dots, so the index stands in for
                             // the bounds.
                             return "Case" + std::to_string(info.index);
                         });

TEST(Random, IntCoversTheFullRangeWithoutFavouringOneSide) {
    RandomGenerator g(3);
    int negative = 0;
    const int n = 100000;
    // This range holds 2^32 values, a count that wraps to 0 in 32 bits. The comparison adds 1 per
    // negative draw, about 50000 in all.
    for (int k = 0; k < n; ++k) negative += g.nextInt(INT_MIN, INT_MAX) < 0;
    EXPECT_NEAR(negative, n / 2, n / 50);
}

TEST(Random, IntIsUniformOverASmallRange) {
    RandomGenerator g(11);
    std::map<int, int> counts;
    const int n = 70000;
    for (int k = 0; k < n; ++k) ++counts[g.nextInt(-3, 3)];
    // A value never drawn would have no map entry and so add nothing to chi2; the count of keys
    // catches that.
    ASSERT_EQ(counts.size(), 7u);
    double chi2 = 0.0;
    for (const auto& [value, count] : counts) {
        const double expected = n / 7.0;
        // With 10000 expected per value, a count of 10100 adds 100 * 100 / 10000 = 1.
        chi2 += (count - expected) * (count - expected) / expected;
    }
    // 6 degrees of freedom: 22.5 is beyond the 0.1 % tail.
    EXPECT_LT(chi2, 22.5);
}

struct RangeCase {
    float a;
    float b;
};

void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.a << " to " << c.b; }

class RandomFloatRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(RandomFloatRange, StartsAtAAndNeverReachesB) {
    const RangeCase c = GetParam();
    RandomGenerator g(21);
    for (int k = 0; k < 20000; ++k) {
        const float v = g.nextRange(c.a, c.b);
        if (c.a < c.b) {
            ASSERT_GE(v, c.a);
            ASSERT_LT(v, c.b);
        } else {
            // Reversed bounds are not swapped: 20 to 10 may give 20 but never 10.
            ASSERT_LE(v, c.a);
            ASSERT_GT(v, c.b);
        }
    }
}

// The narrow cases provoke rounding up to b. Between 1 and the next float only 1 itself is
// allowed; near 1e6 floats are 0.0625 apart, leaving two values below the end.
INSTANTIATE_TEST_SUITE_P(Bounds, RandomFloatRange,
                         ::testing::Values(RangeCase{0.0f, 1.0f}, RangeCase{-5.0f, 5.0f},
                                           RangeCase{20.0f, 10.0f},
                                           RangeCase{1.0f, std::nextafter(1.0f, 2.0f)},
                                           RangeCase{1e6f, 1e6f + 0.125f}, RangeCase{-1e30f, 1e30f}),
                         [](const ::testing::TestParamInfo<RangeCase>& info) {
                             return "Case" + std::to_string(info.index);
                         });

TEST(Random, RangeEdgeCases) {
    RandomGenerator g(8);
    // Equal bounds leave no value below b, so the bound itself comes back.
    EXPECT_EQ(g.nextRange(3.5f, 3.5f), 3.5f);

    std::vector<std::string> lines;
    const int sink = eng::addLogSink([&](eng::LogLevel, const std::string& tag, const std::string& line) {
        if (tag == "random") lines.push_back(line);
    });
    // An infinite end falls back to the start, a NaN start to 0, and each logs one line.
    EXPECT_EQ(g.nextRange(2.0f, INFINITY), 2.0f);
    EXPECT_EQ(g.nextRange(NAN, 1.0f), 0.0f);
    // The sink captures lines by reference and must go before that vector does.
    eng::removeLogSink(sink);
    EXPECT_EQ(lines.size(), 2u);
}

}  // namespace
