// Resident memory over game time for a long seeded run, in the host
// program's own set-up. It plays the host program's command line through the
// driver in slices of game time and samples the process's resident size
// after each slice, so a run of hours can be read against game time rather
// than wall time. A measurement to read, not a test: nothing here passes or
// fails.
//
//   rss_monkey [--setup host|default] [--every S] [--out FILE] HOST-OPTIONS...
//
// --setup host (the default) sets up as the host program does (allocator,
// driver options); default leaves glibc's settings and the options as given. Each sample is a CSV row: game
// seconds, VmRSS and VmHWM in kB, the heap's size and its bytes in use in
// kB. The summary compares the peak of the first game hour with the peak of
// the last.
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "desktop/Driver.h"
#include "desktop/HostStartup.h"
#include "desktop/Options.h"
#include "desktop/Report.h"

namespace {

struct Sample {
    double gameSeconds = 0;
    long rssKb = 0;
    long hwmKb = 0;
    long heapKb = 0;
    long inUseKb = 0;
};

long statusKb(const std::string& status, const char* key) {
    const size_t at = status.find(key);
    if (at == std::string::npos) return -1;
    return std::strtol(status.c_str() + at + std::char_traits<char>::length(key), nullptr, 10);
}

Sample sample(double gameSeconds) {
    std::ifstream in("/proc/self/status");
    const std::string status((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Sample s;
    s.gameSeconds = gameSeconds;
    s.rssKb = statusKb(status, "VmRSS:");
    s.hwmKb = statusKb(status, "VmHWM:");
    const struct mallinfo2 mi = mallinfo2();
    s.heapKb = long(mi.arena / 1024);
    s.inUseKb = long((mi.uordblks + mi.hblkhd) / 1024);
    return s;
}

long peakBetween(const std::vector<Sample>& samples, double from, double to) {
    long peak = 0;
    for (const Sample& s : samples)
        if (s.gameSeconds >= from && s.gameSeconds <= to) peak = std::max(peak, s.rssKb);
    return peak;
}

}  // namespace

int main(int argc, char** argv) {
    std::string setup = "host";
    double every = 60.0;
    std::string outPath;
    std::vector<std::string> hostArgs;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if ((a == "--setup" || a == "--every" || a == "--out") && i + 1 < argc) {
            const std::string v = argv[++i];
            if (a == "--setup") setup = v;
            if (a == "--every") every = std::atof(v.c_str());
            if (a == "--out") outPath = v;
        } else {
            hostArgs.push_back(a);
        }
    }
    if ((setup != "host" && setup != "default") || every <= 0) {
        std::fprintf(stderr, "rss_monkey: --setup host|default, --every > 0\n");
        return 2;
    }
    if (setup == "host" && !desk::fixHostAllocator()) {
        std::fprintf(stderr, "rss_monkey: the host's allocator settings were refused\n");
        return 1;
    }
    const desk::OptionsParseResult parsed = desk::parseCommandLine(hostArgs);
    if (!parsed.ok()) {
        std::fprintf(stderr, "rss_monkey: %s\n", parsed.error.c_str());
        return 2;
    }

    desk::Driver driver(setup == "host" ? desk::hostProgramOptions(parsed.options) : parsed.options);
    if (!driver.start()) {
        std::fprintf(stderr, "rss_monkey: %s\n", driver.error().c_str());
        return driver.shutdown();
    }
    std::FILE* out = outPath.empty() ? stderr : std::fopen(outPath.c_str(), "w");
    if (!out) {
        std::fprintf(stderr, "rss_monkey: cannot write %s\n", outPath.c_str());
        return 1;
    }
    std::fprintf(out, "game_s,rss_kb,hwm_kb,heap_kb,in_use_kb\n");
    std::vector<Sample> samples;
    const auto record = [&]() {
        samples.push_back(sample(driver.gameTime()));
        const Sample& s = samples.back();
        std::fprintf(out, "%.0f,%ld,%ld,%ld,%ld\n", s.gameSeconds, s.rssKb, s.hwmKb, s.heapKb, s.inUseKb);
        std::fflush(out);
    };
    record();
    while (!driver.isEnded()) {
        const double planned = driver.plannedSeconds();
        if (planned >= 0 && driver.gameTime() >= planned) break;
        const double left = planned >= 0 ? planned - driver.gameTime() : every;
        driver.step(std::min(every, left));
        record();
    }
    // The run's records (kept for a report) are live memory that grows with
    // play by design; their sizes say how much of the growth they are.
    const desk::RunReport records = driver.buildReport();
    std::fprintf(out, "# records: %zu frames, %zu log lines, %zu audio events, %zu host calls, %zu scenes\n",
                 driver.frameStats().count(), records.logs.size(), records.audioEvents.size(),
                 records.hostCalls.size(), records.scenes.size());
    const int status = driver.shutdown();

    const double end = samples.back().gameSeconds;
    const long first = peakBetween(samples, 0, 3600);
    const long last = peakBetween(samples, std::max(0.0, end - 3600), end);
    std::fprintf(out, "# setup %s, %.0f game s, peak RSS first hour %ld kB, last hour %ld kB (%+.1f%%)\n",
                 setup.c_str(), end, first, last, first > 0 ? 100.0 * (last - first) / first : 0.0);
    if (out != stderr) std::fclose(out);
    return status;
}
