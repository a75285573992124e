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
    // Fingers that may be down at once (1 to kMaxFingers). With more than
    // one, taps and drags overlap: each event starts its pause after the
    // last one started, not after it ended, and a touch takes a free finger.
    int fingers = 1;
    // With several fingers, the chance that an event starts in the same
    // frame as the one before, and that a touch ends in the same frame as
    // another finger's.
    double sameFrame = 0.15;
    static constexpr int kMaxFingers = 5;
};

// `events` events, each after a random wait. With one finger each is one
// command (a background/foreground pair is two with a wait between); with
// several, the touches become presses, moves every frame and releases, each
// naming its finger, merged in time order.
std::vector<ScriptCommand> makeMonkeyScript(int events, uint32_t seed, int windowWidth, int windowHeight,
                                            const MonkeyMix& mix = MonkeyMix());

}  // namespace desk
