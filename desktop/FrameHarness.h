// Frame cost of a whole headless run, for benchmarks: play a script (or
// just run for a while) and summarise the update + draw time of every frame.
//
//   desk::FrameRun run = desk::runFramesHeadless(desk::frameRunOptions("tests/routes/x.txt", 1024, 768));
//   state.counters["medianMs"] = run.frames.medianMs;
//
// bench/bench_frames.cpp shows the use with Google Benchmark
// (WR_FRAME_BENCHMARK).
#pragma once

#include <string>

#include "desktop/Options.h"
#include "desktop/Report.h"

namespace desk {

struct FrameRun {
    bool ok = false;
    std::string error;
    FrameStatistics frames;
    double gameSeconds = 0.0;
    std::string lastScene;
};

// Headless options for a benchmark run in a fresh temporary data directory.
// An empty script runs for `seconds` (or the default run length).
DriverOptions frameRunOptions(const std::string& scriptPath, int windowWidth, int windowHeight,
                              double seconds = -1.0);

FrameRun runFramesHeadless(const DriverOptions& options);

}  // namespace desk
