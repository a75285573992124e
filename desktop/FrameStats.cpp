#include "desktop/FrameStats.h"

#include <algorithm>

namespace desk {

namespace {

// Median of an even count is the mean of the two middle samples.
void medianAndWorst(std::vector<double> samples, double& median, double& worst) {
    if (samples.empty()) return;
    std::sort(samples.begin(), samples.end());
    const size_t n = samples.size();
    median = n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) * 0.5;
    worst = samples.back();
}

}  // namespace

FrameStatistics FrameStats::summary() const {
    FrameStatistics s;
    s.count = int(samples_.size());
    medianAndWorst(samples_, s.medianMs, s.worstMs);
    medianAndWorst(quads_, s.medianQuads, s.worstQuads);
    medianAndWorst(coverage_, s.medianCoverage, s.worstCoverage);
    return s;
}

}  // namespace desk
