/*
 * Turns a seed and a set of weights into a list of script commands. makeMonkeyScript() writes the
 * one-finger list directly, with a wait ahead of each event. With more fingers, severalFingers()
 * places presses, moves and releases on a timeline counted in frames, sorts it, and puts the waits
 * back in between. Both draw from one generator as they go, so an added or moved draw changes the
 * events that follow for the same seed.
 */
#include "desktop/Monkey.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Random.h"

namespace desk {
namespace {

ScriptCommand command(ScriptCommandKind kind) {
    ScriptCommand c;
    c.kind = kind;
    return c;
}

constexpr double kFrame = 1.0 / 60.0;

// A command due at a game time; `order` keeps the generated order among
// commands due in the same frame.
struct Timed {
    // A frame number, not seconds: frames() converts on the way in and kFrame on the way out.
    double at;
    long order;
    ScriptCommand command;
};

ScriptCommand touchCommand(ScriptCommandKind kind, const eng::Vec2& p, int finger) {
    ScriptCommand c = command(kind);
    c.from = p;
    c.finger = finger;
    return c;
}

// Times are whole frames, so that "the same frame" is exact.
double frames(double seconds) { return std::ceil(seconds / kFrame - 1e-6); }

std::vector<ScriptCommand> severalFingers(int events, eng::RandomGenerator& random, const MonkeyMix& mix,
                                          float maxX, float maxY) {
    const int total = mix.tap + mix.drag + mix.back + mix.backgroundPair;
    const int fingers = std::clamp(mix.fingers, 1, MonkeyMix::kMaxFingers);
    auto point = [&]() { return eng::Vec2(random.nextRange(0, maxX), random.nextRange(0, maxY)); };
    auto chance = [&](double p) { return random.nextRange(0.0f, 1.0f) < float(p); };

    std::vector<Timed> timed;
    long order = 0;
    auto at = [&](double frame, ScriptCommand c) { timed.push_back(Timed{frame, order++, std::move(c)}); };
    std::vector<double> freeFrom(size_t(fingers), 0.0);  // frame from which each finger may press again
    std::vector<double> upAt(size_t(fingers), -1.0);     // frame each finger lifts in, -1 when up
    double now = 0.0;                                    // the frame the last event started in

    for (int i = 0; i < events && total > 0; ++i) {
        // An event in the same frame leaves now where it was and draws no gap. Otherwise a gap of
        // 0.05 s becomes 3 frames; the 1e-6 in frames() keeps rounding noise from making that 4.
        if (!(i > 0 && chance(mix.sameFrame)))
            now += frames(random.nextRange(float(mix.minGap), float(mix.maxGap)));
        // The weights split the range in turn. With 50, 30, 8 and 4, a pick of 60 falls to 10
        // after taps and to -20 after drags, so it is a drag; the && stops further subtraction.
        int pick = random.nextInt(0, total - 1);
        const bool isTap = (pick -= mix.tap) < 0;
        const bool isDrag = !isTap && (pick -= mix.drag) < 0;
        const bool isBack = !isTap && !isDrag && (pick -= mix.back) < 0;
        if (!isTap && !isDrag) {
            if (isBack) {
                at(now, command(ScriptCommandKind::Back));
            } else {
                at(now, command(ScriptCommandKind::Background));
                at(now + frames(mix.backgroundSeconds), command(ScriptCommandKind::Foreground));
            }
            continue;
        }
        // A free finger, at random; with none, the event waits for the first.
        std::vector<int> free;
        for (int f = 0; f < fingers; ++f) {
            if (freeFrom[size_t(f)] <= now) free.push_back(f);
        }
        if (free.empty()) {
            // No finger is free at now, so the clock moves on to the earliest free frame, and
            // later events count from there.
            const auto first = std::min_element(freeFrom.begin(), freeFrom.end());
            now = *first;
            free.push_back(int(first - freeFrom.begin()));
        }
        const int finger = free[size_t(random.nextInt(0, int(free.size()) - 1))];
        const eng::Vec2 from = point();
        const eng::Vec2 to = isDrag ? point() : from;
        // At least one frame lies between press and release, which also keeps the division by up -
        // now below from being by zero.
        double up =
            now +
            (isDrag ? std::max(1.0, frames(random.nextRange(float(mix.minDrag), float(mix.maxDrag)))) : 1.0);
        if (chance(mix.sameFrame)) {
            // Lift with another finger that is down and lifts later.
            for (int f = 0; f < fingers; ++f) {
                if (f != finger && upAt[size_t(f)] > now && freeFrom[size_t(f)] > now) {
                    up = std::max(up, upAt[size_t(f)]);
                    break;
                }
            }
        }
        at(now, touchCommand(ScriptCommandKind::Press, from, finger));
        // A drag of 4 frames sends moves at 1/4, 1/2 and 3/4 of the way, and the end point comes
        // in the release frame. A tap held longer sends moves that stay on its point.
        for (double f = now + 1.0; f < up; f += 1.0) {
            const float t = float((f - now) / (up - now));
            at(f, touchCommand(ScriptCommandKind::Move, from + (to - from) * t, finger));
        }
        if (isDrag) at(up, touchCommand(ScriptCommandKind::Move, to, finger));
        at(up, touchCommand(ScriptCommandKind::Release, to, finger));
        upAt[size_t(finger)] = up;
        // The extra frame keeps a finger's release and its next press out of the same frame.
        freeFrom[size_t(finger)] = up + 1.0;
    }

    // Needed because a long drag queues moves past the start of events generated after it; order
    // keeps a last move ahead of its release in their shared frame.
    std::stable_sort(timed.begin(), timed.end(), [](const Timed& a, const Timed& b) {
        return a.at != b.at ? a.at < b.at : a.order < b.order;
    });
    std::vector<ScriptCommand> out;
    out.reserve(timed.size() * 2);
    double frame = 0.0;
    for (Timed& t : timed) {
        if (t.at > frame) {
            ScriptCommand wait = command(ScriptCommandKind::Wait);
            wait.seconds = (t.at - frame) * kFrame;
            out.push_back(wait);
            frame = t.at;
        }
        out.push_back(std::move(t.command));
    }
    return out;
}

}  // namespace

std::vector<ScriptCommand> makeMonkeyScript(int events, uint32_t seed, int windowWidth, int windowHeight,
                                            const MonkeyMix& mix) {
    // Its own generator: the game's random numbers stay those of a run
    // without the monkey.
    eng::RandomGenerator random(seed);
    const int total = mix.tap + mix.drag + mix.back + mix.backgroundPair;
    // The last pixel, so a width of 1024 gives 0 to 1023; a side of 1 or less gives 0.
    const float maxX = float(windowWidth > 1 ? windowWidth - 1 : 0);
    const float maxY = float(windowHeight > 1 ? windowHeight - 1 : 0);
    if (mix.fingers > 1) return severalFingers(events, random, mix, maxX, maxY);
    auto point = [&]() { return eng::Vec2(random.nextRange(0, maxX), random.nextRange(0, maxY)); };

    std::vector<ScriptCommand> out;
    // With no events, or with weights that sum to zero, the list stays empty.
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
