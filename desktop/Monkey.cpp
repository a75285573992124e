#include "desktop/Monkey.h"

#include "engine/platform/Random.h"

namespace desk {
namespace {

ScriptCommand command(ScriptCommandKind kind) {
    ScriptCommand c;
    c.kind = kind;
    return c;
}

}  // namespace

std::vector<ScriptCommand> makeMonkeyScript(int events, uint32_t seed, int windowWidth, int windowHeight,
                                            const MonkeyMix& mix) {
    // Its own generator: the game's random numbers stay those of a run
    // without the monkey.
    eng::RandomGenerator random(seed);
    const int total = mix.tap + mix.drag + mix.back + mix.backgroundPair;
    const float maxX = float(windowWidth > 1 ? windowWidth - 1 : 0);
    const float maxY = float(windowHeight > 1 ? windowHeight - 1 : 0);
    auto point = [&]() { return eng::Vec2(random.nextRange(0, maxX), random.nextRange(0, maxY)); };

    std::vector<ScriptCommand> out;
    for (int i = 0; i < events && total > 0; ++i) {
        ScriptCommand wait = command(ScriptCommandKind::Wait);
        wait.seconds = random.nextRange(float(mix.minGap), float(mix.maxGap));
        out.push_back(wait);

        int pick = random.nextInt(0, total - 1);
        if ((pick -= mix.tap) < 0) {
            ScriptCommand tap = command(ScriptCommandKind::Tap);
            tap.from = point();
            out.push_back(tap);
        } else if ((pick -= mix.drag) < 0) {
            ScriptCommand drag = command(ScriptCommandKind::Drag);
            drag.from = point();
            drag.to = point();
            drag.seconds = random.nextRange(float(mix.minDrag), float(mix.maxDrag));
            out.push_back(drag);
        } else if ((pick -= mix.back) < 0) {
            out.push_back(command(ScriptCommandKind::Back));
        } else {
            out.push_back(command(ScriptCommandKind::Background));
            ScriptCommand away = command(ScriptCommandKind::Wait);
            away.seconds = mix.backgroundSeconds;
            out.push_back(away);
            out.push_back(command(ScriptCommandKind::Foreground));
        }
    }
    return out;
}

}  // namespace desk
