// Every test program runs headless: SDL's offscreen video, no audio device,
// and the generated assets. Set before main so SDL and the tests see them;
// a value already in the environment wins.
//
// CTest runs every test case as its own process, many at once, and other
// build trees run the same programs at the same time. Tests keep their files
// under testing::TempDir() with fixed names, so each process gets a private
// temporary directory (through TEST_TMPDIR, which TempDir() reads) that is
// removed again when the process ends.
#include <errno.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

std::string temporaryBase() {
    for (const char* name : {"TEST_TMPDIR", "TMPDIR"}) {
        const char* value = getenv(name);
        if (value && value[0] != '\0') return value;
    }
    return "/tmp";
}

class HeadlessEnvironment {
public:
    HeadlessEnvironment() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("WR_ASSET_DIR", WR_TEST_ASSET_DIR, 0);
        // CTest already runs one test per core; llvmpipe's own rasteriser
        // threads on top of that only make the tests fight for the cores.
        setenv("LP_NUM_THREADS", "0", 0);
        makePrivateTempDir();
    }

    ~HeadlessEnvironment() {
        if (privateDir_.empty()) return;
        std::error_code ignored;
        std::filesystem::remove_all(privateDir_, ignored);
    }

    HeadlessEnvironment(const HeadlessEnvironment&) = delete;
    HeadlessEnvironment& operator=(const HeadlessEnvironment&) = delete;

private:
    void makePrivateTempDir() {
        std::string pattern = temporaryBase() + "/wr-test-" + program_invocation_short_name + "-XXXXXX";
        if (!mkdtemp(pattern.data())) {
            // Tests still run, on the shared directory, and may then collide.
            std::fprintf(stderr, "test_env: cannot make a private temporary directory from '%s': %s\n",
                         pattern.c_str(), std::strerror(errno));
            return;
        }
        privateDir_ = pattern;
        setenv("TEST_TMPDIR", privateDir_.c_str(), 1);
    }

    std::string privateDir_;
};

const HeadlessEnvironment kHeadless;

}  // namespace
