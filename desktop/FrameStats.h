// Per-frame cost of the game (update plus draw) and what each frame drew,
// for the report and the frame benchmarks.
#pragma once

#include <vector>

#include "desktop/Report.h"

namespace desk {

class FrameStats {
public:
    void add(double milliseconds) { samples_.push_back(milliseconds); }
    // Quads drawn in a frame and the pixels they covered, in window areas.
    void addDrawn(double quads, double coverage) {
        quads_.push_back(quads);
        coverage_.push_back(coverage);
    }
    void clear() {
        samples_.clear();
        quads_.clear();
        coverage_.clear();
    }
    size_t count() const { return samples_.size(); }
    // Median of an even count is the mean of the two middle samples.
    FrameStatistics summary() const;
    const std::vector<double>& samples() const { return samples_; }
    const std::vector<double>& quads() const { return quads_; }
    const std::vector<double>& coverage() const { return coverage_; }

private:
    std::vector<double> samples_;
    std::vector<double> quads_;
    std::vector<double> coverage_;
};

}  // namespace desk
