// Per-frame cost of the game (update plus draw), for the report and the
// frame benchmarks.
#pragma once

#include <vector>

#include "desktop/Report.h"

namespace desk {

class FrameStats {
public:
    void add(double milliseconds) { samples_.push_back(milliseconds); }
    void clear() { samples_.clear(); }
    size_t count() const { return samples_.size(); }
    // Median of an even count is the mean of the two middle samples.
    FrameStatistics summary() const;
    const std::vector<double>& samples() const { return samples_; }

private:
    std::vector<double> samples_;
};

}  // namespace desk
