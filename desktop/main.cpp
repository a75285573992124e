// wimbleroost: the game on a desktop, in a window or headless.
#include <cstdio>
#include <string>

#include "desktop/Driver.h"
#include "desktop/HostStartup.h"
#include "desktop/Options.h"

int main(int argc, char** argv) {
    const std::string program = argc > 0 && argv[0] ? argv[0] : "wimbleroost";
    // Before the first picture is decoded, so that no large buffer ever
    // raises the threshold (see HostStartup.h). Without it the game still
    // runs; only a long session's memory climbs.
    if (!desk::fixHostAllocator()) {
        std::fprintf(stderr, "%s: the allocator kept its own mmap threshold\n", program.c_str());
    }
    const desk::OptionsParseResult parsed = desk::parseCommandLine(argc, argv);
    if (!parsed.ok()) {
        std::fprintf(stderr, "%s: %s\n", program.c_str(), parsed.error.c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(desk::usageText(program).c_str(), stdout);
        return 0;
    }

    desk::Driver driver(desk::hostProgramOptions(parsed.options));
    if (!driver.start()) {
        std::fprintf(stderr, "%s: %s\n", program.c_str(), driver.error().c_str());
        return driver.shutdown();
    }
    driver.run();
    return driver.shutdown();
}
