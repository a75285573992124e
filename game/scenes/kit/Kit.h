// What every scene group that plays with tools shares beyond the level
// frame: timed marks on nodes ("on the node, wait t then ..."), the forever
// pulses and blinks, hint hands, frame loops, sending a piece home, the
// scrub rules that turn a mark's opacity into progress, and the looping
// tool sound.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace eng {
class ActionInterval;
class FiniteTimeAction;
class Node;
class ParticleSystem;
class Sprite;
}  // namespace eng

namespace kit {

// ---- making ----
// The format with the number in it ("Nail_%d.png", 3).
std::string numbered(const char* format, int number);
// A sprite of the picture at the point, added to the parent at the z-order.
eng::Sprite* addSprite(eng::Node* parent, const std::string& picture, const eng::Vec2& at, int zOrder = 0);
// A move to the point with back-out easing.
eng::ActionInterval* backOutMove(float seconds, const eng::Vec2& to);
// The sparkle of a finished piece: "Particle_Sound.mp3" once and an
// "eventPartical1.plist" burst at the point, z-order 2000, never removed.
eng::ParticleSystem* burst(eng::Node* parent, const eng::Vec2& at, float scale = 1.0f);
// The k-th of an array of sprites, counting from 1; null out of range.
template <typename Array>
auto nth(const Array& items, int k) -> typename Array::value_type {
    return k >= 1 && k <= int(items.size()) ? items[size_t(k - 1)] : nullptr;
}

// ---- "on the node, wait t then ..." ----
void after(eng::Node* node, float seconds, eng::FiniteTimeAction* action);
void afterCall(eng::Node* node, float seconds, std::function<void()> call);
// Wait, then opacity at once (a fade in 0 s).
void opacityAfter(eng::Node* node, float seconds, uint8_t opacity);
// Wait, then scale at once.
void scaleAfter(eng::Node* node, float seconds, float scale);
// Wait, then fade to the opacity over `fade` seconds.
void fadeAfter(eng::Node* node, float seconds, float fade, uint8_t opacity);
// Wait, then move to the point over `move` seconds.
void moveAfter(eng::Node* node, float seconds, float move, const eng::Vec2& to);

// ---- forever ----
// Wait, scale to `up` in upTime, to `down` in downTime, forever.
void pulseForever(eng::Node* node, float wait, float up, float upTime, float down, float downTime);
// Fade to a in ta, to b in tb, forever.
void blinkForever(eng::Node* node, uint8_t a, float ta, uint8_t b, float tb);
// Wait, hide, wait, show, forever (the spray of a spraying tool).
void blinkVisibilityForever(eng::Node* node, float seconds);
// The frames in turn, `delay` each, forever.
void animateForever(eng::Sprite* sprite, const std::vector<std::string>& frames, float delay);

// A hint hand: "hand_indication.png" at the parking point, scale 0,
// blinking forever (fade to 0 in 0.1 s, to 255 in 0.5 s).
eng::Sprite* makeHintHand(eng::Node* parent, int zOrder);
// A hint hand that slides from a start to a target in 1 s and jumps to its
// return point, forever.
eng::Sprite* makeSlidingHintHand(eng::Node* parent, int zOrder, const eng::Vec2& start,
                                 const eng::Vec2& target, const eng::Vec2& back);

// A hint hand's delayed show, tagged so that hiding the hand cancels it: a
// hand hidden before its show runs stays hidden. Its blinking keeps running.
constexpr int kHandShowTag = 0x4853;
void showHandAfter(eng::Node* hand, float seconds);
void hideHand(eng::Node* hand);

// The piece goes to the z-order and back to its home in `seconds` with
// back-in easing. The move carries kSendHomeTag, so a piece taken up again
// on its way home can stop it (stopSendingHome) instead of fighting the finger.
constexpr int kSendHomeTag = 0x484D;
void sendHome(eng::Node* piece, const eng::Vec2& home, int zOrder, float seconds = 0.5f);
void stopSendingHome(eng::Node* piece);

// ---- scrub rules: a mark's opacity is its progress ----
// Wipes a mark away: at `floor` or above it loses `step`, below it is
// cleared to 0. True when this call cleared it.
bool wipeStep(eng::Node* mark, int step, int floor);
// Fills a spot in: above 252 it becomes 255, else it gains `step`.
void fillStep(eng::Node* spot, int step);
bool allAtOpacity(const std::vector<eng::Node*>& marks, uint8_t opacity);
bool boxesMeet(const eng::Node* a, const eng::Node* b);
bool boxHolds(const eng::Node* node, const eng::Vec2& point);

// ---- the looping tool sound ----
// Started by a tool's pick or first move and stopped when its finger
// lifts. The audio engine stops it too when its scene leaves the stage, so
// it asks the engine whether its effect still plays; ids are never reused,
// so a stale one cannot stop another sound.
class LoopSound {
public:
    void start(const std::string& file);
    void stop();
    bool isPlaying() const;
    unsigned id() const { return id_; }

private:
    unsigned id_ = 0;
    bool playing_ = false;
};

}  // namespace kit
