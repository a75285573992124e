// What every autoplay route draws: for each tests/routes/*.txt there when
// the benchmarks start, one run with culling and one drawing every quad,
// each reporting the quads a frame and the pixels covered a frame in window
// areas (median and worst), the frame times and the run's wall time.
//
// A route plays with the window and options its wr_add_route line in
// tests/routes*.cmake gives it (1024x768 and no options when it has none),
// so routes added later are measured without touching this file.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "desktop/FrameHarness.h"
#include "desktop/Options.h"

namespace {

namespace fs = std::filesystem;

struct RouteRun {
    std::string script;  // file name in tests/routes/
    std::string name;    // the route's test name
    std::string window = "1024x768";
    std::vector<std::string> args;
};

// Words of a cmake argument list: blanks separate, double quotes group.
std::vector<std::string> cmakeWords(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false, inWord = false;
    for (const char c : text) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && std::isspace(static_cast<unsigned char>(c))) {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

// The wr_add_route lines of every tests/routes*.cmake: name, script, window,
// then the game's options up to EXPECT or EXIT.
std::vector<RouteRun> registeredRoutes(const fs::path& testsDir) {
    std::vector<RouteRun> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(testsDir, ec)) {
        const std::string file = entry.path().filename().string();
        if (file.rfind("routes", 0) != 0 || entry.path().extension() != ".cmake") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string all = text.str();
        const std::string call = "wr_add_route(";
        for (size_t at = all.find(call); at != std::string::npos; at = all.find(call, at + 1)) {
            // Skip the definition (function(wr_add_route ...) and comments.
            const size_t lineStart = all.rfind('\n', at);
            const std::string before = all.substr(lineStart == std::string::npos ? 0 : lineStart + 1,
                                                  at - (lineStart == std::string::npos ? 0 : lineStart + 1));
            if (before.find('#') != std::string::npos || before.find("function") != std::string::npos)
                continue;
            const size_t close = all.find(')', at);
            if (close == std::string::npos) break;
            const std::vector<std::string> words =
                cmakeWords(all.substr(at + call.size(), close - at - call.size()));
            if (words.size() < 3) continue;
            RouteRun r;
            r.name = words[0];
            r.script = words[1];
            r.window = words[2];
            for (size_t i = 3; i < words.size(); ++i) {
                if (words[i] == "EXPECT" || words[i] == "EXIT") break;
                if (words[i] == "ARGS") continue;
                if (words[i].find("${") != std::string::npos) {
                    // A value only cmake knows (the routes' output folder):
                    // its option goes with it, and the run keeps its own
                    // fresh data directory.
                    if (!r.args.empty() && r.args.back().rfind("--", 0) == 0) r.args.pop_back();
                    continue;
                }
                r.args.push_back(words[i]);
            }
            found.push_back(r);
        }
    }
    return found;
}

void runRoute(benchmark::State& state, const RouteRun& route, bool culling) {
    std::vector<std::string> argv = {"--headless", "--window", route.window};
    argv.insert(argv.end(), route.args.begin(), route.args.end());
    const desk::OptionsParseResult parsed = desk::parseCommandLine(argv);
    if (!parsed.ok()) {
        state.SkipWithError(parsed.error.c_str());
        return;
    }
    desk::DriverOptions options = desk::frameRunOptions(
        benchsupport::routePath(route.script), parsed.options.windowWidth, parsed.options.windowHeight);
    const std::string dataDir = options.dataDir;
    options = parsed.options;
    options.scriptPath = benchsupport::routePath(route.script);
    options.dataDir = dataDir;
    options.reportPath.clear();
    options.culling = culling;
    if (!options.hasSeed) {
        options.hasSeed = true;
        options.seed = 1;
    }
    desk::FrameRun last;
    double wallSeconds = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        last = desk::runFramesHeadless(options);
        wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (!last.ok) {
            state.SkipWithError(last.error.c_str());
            return;
        }
    }
    benchsupport::setFrameCounters(state, last.frames);
    state.counters["quadsMedian"] = last.frames.medianQuads;
    state.counters["quadsWorst"] = last.frames.worstQuads;
    state.counters["coverageMedian"] = last.frames.medianCoverage;
    state.counters["coverageWorst"] = last.frames.worstCoverage;
    state.counters["wallS"] = wallSeconds;
    state.counters["gameSeconds"] = last.gameSeconds;
    state.SetLabel(route.window + " " + last.lastScene);
}

// Registered before main() runs the benchmarks, from the files there now.
const bool registered = [] {
    const fs::path routesDir = fs::path(benchsupport::routePath(""));
    const std::vector<RouteRun> known = registeredRoutes(routesDir.parent_path().parent_path());
    std::vector<std::string> scripts;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(routesDir, ec))
        if (entry.path().extension() == ".txt") scripts.push_back(entry.path().filename().string());
    std::sort(scripts.begin(), scripts.end());
    for (const std::string& script : scripts) {
        std::vector<RouteRun> runs;
        for (const RouteRun& r : known)
            if (r.script == script) runs.push_back(r);
        if (runs.empty()) {
            RouteRun bare;
            bare.script = script;
            bare.name = fs::path(script).stem().string();
            runs.push_back(bare);
        }
        for (const RouteRun& r : runs) {
            for (const bool culling : {true, false}) {
                const std::string name = "BM_RouteDrawn/" + r.name + (culling ? "/culled" : "/everything");
                benchmark::RegisterBenchmark(name.c_str(),
                                             [r, culling](benchmark::State& s) { runRoute(s, r, culling); })
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(1);
            }
        }
    }
    return true;
}();

}  // namespace
