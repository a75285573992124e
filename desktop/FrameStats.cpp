#include "desktop/FrameStats.h"

#include <algorithm>

namespace desk {

FrameStatistics FrameStats::summary() const {
    FrameStatistics s;
    s.count = int(samples_.size());
    if (samples_.empty()) return s;
    std::vector<double> sorted = samples_;
    std::sort(sorted.begin(), sorted.end());
    const size_t n = sorted.size();
    s.medianMs = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) * 0.5;
    s.worstMs = sorted.back();
    return s;
}

}  // namespace desk
