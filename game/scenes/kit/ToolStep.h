// One tool step of a tool game, and the rack that hands the tools out.
//
// A step is a panel icon, the use tool that follows the finger (held at a
// grip offset from it), a tip probe (at its own offset), a home the tool
// flies back to, and a list of targets whose marks follow one counter rule.
// The step counts once: a done flag, not the icon's looks, says it is over,
// so an icon that shows again for a moment before it is dimmed cannot hand
// out a finished step a second time. Steps that repeat (a page reset undoes
// them) are told so, and then the icon's looks decide.
//
// The rack holds the steps of a scene and the one tool in the hand. A held
// tool belongs to the touch that picked it: moves and the end of any other
// touch leave it alone.
//
// What differs between scenes is a switch on the step (how the icon hides,
// which targets a move changes, when the step finishes) or a hook the scene
// fills (a cut's little jump, a sparkle, a tick). Hooks run on the engine's
// thread inside the touch handlers.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "game/scenes/kit/Kit.h"

namespace eng {
class FiniteTimeAction;
class Node;
class Sprite;
}  // namespace eng

namespace kit {

// Which value of a target's node is its mark.
enum class Mark { Opacity, Scale };

// How one hit changes a target's mark.
struct CounterRule {
    enum class Kind {
        Set,    // a mark at `from` becomes `to` at once
        Wipe,   // at `edge` or above it loses `step`; below, it is cleared to `to` (0)
        Fill,   // below `edge` it gains `step`; at `edge` or above it becomes `to` (255)
        Touch,  // meeting the target is the hit: nothing is marked, it is never done
    };
    Kind kind = Kind::Set;
    Mark mark = Mark::Opacity;
    float from = 0.0f;
    float to = 255.0f;
    int step = 0;
    int edge = 0;
    // A wiped target also goes to scale 0 (its box shrinks to a point).
    bool clearScale = false;

    static CounterRule set(float from, float to, Mark mark = Mark::Opacity);
    static CounterRule wipe(int step, int edge, bool clearScale = false);
    static CounterRule fill(int step, int edge);
    static CounterRule touch();

    // A target the rule can still change.
    bool open(const eng::Node* target) const;
    bool done(const eng::Node* target) const;
    // One hit on an open target; true when this hit finished it.
    bool apply(eng::Node* target) const;
};

struct Target {
    eng::Node* hit = nullptr;   // whose box the probe must meet
    eng::Node* mark = nullptr;  // whose mark the rule changes (null: hit)
    eng::Node* markNode() const { return mark ? mark : hit; }
};

// Actions that move or hide a use tool or an icon carry this tag, so that
// picking the tool again stops them instead of letting them fight the finger.
constexpr int kToolTripTag = 0x5453;
// Runs the action on the node under kToolTripTag.
void runTrip(eng::Node* node, eng::FiniteTimeAction* action);
// Wait, then the action, under kToolTripTag.
void tripAfter(eng::Node* node, float seconds, eng::FiniteTimeAction* action);
void stopTrips(eng::Node* node);

class ToolStep {
public:
    // How the panel icon hides while its tool is in the hand.
    enum class IconHide { Scale, Opacity, None };
    // Which open targets under the probe a move changes.
    enum class Hits { First, Every };
    // When the step ends: once enough targets are done, in the move that did
    // the last one or in the move after it; or in a move whose hit finished
    // a target (a target already done when the tool comes ends nothing).
    // ByScene: the targets never end it; the scene's own timed sub-steps end
    // each use (a tool that is used again and again).
    enum class Finish { SameMove, NextMove, OnHit, ByScene };
    // Whether a finished step's icon hands its tool out again: never (it
    // counts once); anew, counting again (the icon's looks alone decide);
    // or spent, a tool that only moves (it counted once, for good).
    enum class Again { Never, Anew, Spent };
    // When the tool's loop sound starts.
    enum class LoopFrom { Pick, FirstMove };
    // The easing of the trip home.
    enum class Ease { BackOut, BackIn, None };
    // Where a released tool ends after its trip home: hidden at scale 0 in
    // its home, or jumped on to a parking point.
    enum class Rest { Hidden, Parked };

    struct Setup {
        int number = 0;               // the scene's held-tool number
        eng::Sprite* icon = nullptr;  // tested for the pick
        eng::Node* hides = nullptr;   // hidden at the pick (null: the icon)
        eng::Sprite* tool = nullptr;  // follows the finger (may be the icon)
        eng::Node* probe = nullptr;   // null: the tool's own box meets targets
        eng::Vec2 grip;               // the tool at the touch + grip
        eng::Vec2 probeOffset;        // the probe at the touch + probeOffset
        float toolScale = 1.0f;       // the tool's scale in the hand
        eng::Vec2 home;               // where a released tool flies
        float iconBackScale = 1.0f;   // the icon's scale when it shows again
        IconHide iconHide = IconHide::Scale;
        Hits hits = Hits::Every;
        Finish finish = Finish::SameMove;
        // How many done targets are enough (0: all of them).
        int finishAt = 0;
        Again again = Again::Never;
        // The tool stays in the finger when its step ends and goes home
        // when the finger lifts.
        bool keepsTool = false;
        LoopFrom loopFrom = LoopFrom::Pick;
        Ease ease = Ease::BackOut;
        std::string loopSound;  // empty: none
        // One loop the scene's steps share (null: the step's own): a loop
        // still running starts no other, and it runs until the touch ends,
        // whatever the step does meanwhile.
        LoopSound* sharedLoop = nullptr;
        std::vector<Target> targets;
        CounterRule rule;
        int heldZ = 1000;
        int restZ = 100;
        float tripSeconds = 0.5f;
        // While dragged, the tool at the touch + moveGrip (unset: grip).
        std::optional<eng::Vec2> moveGrip;
        // The icon shows again this long after a release (negative: the
        // trip time).
        float iconBackAfter = -1.0f;
        // A release first stops the tool's own actions (a snap's turns and
        // shakes), so they do not ride along on the trip home.
        bool stopToolOnRelease = false;
        Rest rest = Rest::Hidden;
        eng::Vec2 parkAt;  // Rest::Parked
        // Tapped, not dragged: the pick only runs onPick and the hand stays
        // empty.
        bool tap = false;

        // An extra condition for the pick (a lock another step opens).
        std::function<bool()> pickable;
        // An extra condition for the finish (a mark outside the targets).
        std::function<bool()> finishable;
        // Whether the icon may show again when its time comes (its panel
        // page may have gone meanwhile); null: always.
        std::function<bool()> iconShows;
        // After the pick.
        std::function<void()> onPick;
        // After the tool and the probe have followed the finger, before the
        // targets are tested (particles that ride along, a turn of the tool).
        std::function<void(const eng::Vec2& point)> onMove;
        // After each hit, with the target's index and whether it is done.
        std::function<void(int index, bool finished)> onHit;
        // The step is over: the scene's sparkles, trips and ticks. The
        // tool is already out of the hand (unless it keeps it); its loop
        // sound plays on until the finger lifts.
        std::function<void()> onFinish;
        // A tool released before its step is done, after the trip home.
        std::function<void()> onRelease;
    };

    explicit ToolStep(Setup setup);

    int number() const { return setup_.number; }
    bool isDone() const { return done_; }
    const Setup& setup() const { return setup_; }
    eng::Sprite* icon() const { return setup_.icon; }
    eng::Sprite* tool() const { return setup_.tool; }
    eng::Node* probe() const { return setup_.probe; }

    bool canPick(const eng::Vec2& point) const;
    bool allTargetsDone() const;
    int doneTargets() const;
    // Where the tool rests: where its last trip home goes (before any, where
    // it was built).
    const eng::Vec2& restsAt() const { return rest_; }

    // The rack's part; a scene calls them through the rack.
    void pick(const eng::Vec2& point);
    // Follows the finger and applies the rule. False once the tool is out
    // of the hand (finished, or let go by a hook).
    bool move(const eng::Vec2& point);
    // The finger is lifted with the tool still in the hand.
    void release();

    // A hook lets the tool go: no trip home, the scene flies it itself.
    void letGo() { held_ = false; }
    bool isHeld() const { return held_; }
    // Stops the loop sound (every touch end does, held or not).
    void stopSound();

    // The tool at its rest z-order, home in the trip time with the step's
    // easing (then on to the parking point when it rests parked), and at
    // scale 0 after `hideAfter` (negative: not hidden).
    void tripHome(const eng::Vec2& to, float seconds, float hideAfter);
    // The same trip at the z-order the tool has.
    void flyHome(const eng::Vec2& to, float seconds, float hideAfter);
    // The icon back to its scale after `showAfter` and dimmed after `dimAfter`.
    void iconBack(float showAfter, float dimAfter = -1.0f, uint8_t dimmed = 150);

    // Ends the step at once (a scene's own completion, or a test); the
    // loop sound is left to the release.
    void finishNow();

private:
    void hideIcon();
    void test();
    bool enoughDone() const;
    bool mayFinish() const { return !setup_.finishable || setup_.finishable(); }
    LoopSound& loop() { return setup_.sharedLoop ? *setup_.sharedLoop : loop_; }

    Setup setup_;
    bool done_ = false;
    bool held_ = false;
    LoopSound loop_;
    eng::Vec2 rest_;
};

// The steps of a scene and the tool in the hand, owned by one touch. A
// number held without a step (a tap that holds the hand until its finger
// lifts) blocks the picks the same way.
class ToolRack {
public:
    static constexpr int kNoTouch = -1;

    ToolStep& add(ToolStep::Setup setup);
    // The step with the held-tool number, or null.
    ToolStep* step(int number) const;

    // The held number, 0 for none.
    int held() const { return held_; }
    ToolStep* heldStep() const;
    bool ownedBy(int touchId) const { return held_ != 0 && owner_ == touchId; }
    // "tool N for touch T" while a tool is held, else empty.
    std::string heldDescription() const;

    // Tries the steps in the order they were added; true when one is picked.
    // Nothing happens while a tool is held.
    bool pick(int touchId, const eng::Vec2& point);
    // Holds a number that is no step until the touch ends.
    void hold(int number, int touchId);
    // The held tool follows its own touch only.
    void move(int touchId, const eng::Vec2& point);
    // True when this touch held the hand (or nothing was held): the scene's
    // release work belongs to it. A held tool still out goes home.
    bool end(int touchId);
    // The scene ends the use itself (a timed sub-step's completion): the
    // held tool goes home as on a release, whichever touch holds it. False
    // when the hand was empty.
    bool releaseHeld();
    // The hand is empty, without a release (a step let go of its tool).
    void clear();
    int count() const { return int(steps_.size()); }

private:
    // A step whose tool left the hand while its finger stays down: its loop
    // is that finger's to stop.
    struct Ringing {
        ToolStep* step;
        int touchId;
    };

    std::vector<std::unique_ptr<ToolStep>> steps_;
    std::vector<Ringing> ringing_;
    int held_ = 0;
    int owner_ = kNoTouch;
};

}  // namespace kit
