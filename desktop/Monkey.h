// Random play for robustness runs: a seeded list of taps, drags, back keys
// and background/foreground pairs across the whole window, played like a
// script. The same seed and window give the same events on every machine.
#pragma once

#include <cstdint>
#include <vector>

#include "desktop/Script.h"

namespace desk {

struct MonkeyMix {
    // Relative weights of the event kinds.
    int tap = 50;
    int drag = 30;
    int back = 8;
    int backgroundPair = 4;
    // Pause before each event, in seconds.
    double minGap = 0.05;
    double maxGap = 0.6;
    double minDrag = 0.1;
    double maxDrag = 1.2;
    double backgroundSeconds = 0.3;
};

// `events` events, each one command (a background/foreground pair is two
// with a wait between), each after a random wait.
std::vector<ScriptCommand> makeMonkeyScript(int events, uint32_t seed, int windowWidth, int windowHeight,
                                            const MonkeyMix& mix = MonkeyMix());

}  // namespace desk
