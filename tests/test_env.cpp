// Every test program runs headless: SDL's offscreen video, no audio device,
// and the generated assets. Set before main so SDL and the tests see them;
// a value already in the environment wins.
#include <cstdlib>

namespace {

struct HeadlessEnvironment {
    HeadlessEnvironment() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("WR_ASSET_DIR", WR_TEST_ASSET_DIR, 0);
    }
};

const HeadlessEnvironment kHeadless;

}  // namespace
