/*
 * Runs tools that are picked from an icon, follow a touch, change the marks they meet and fly home
 * on release. A CounterRule reads and writes a mark's opacity or scale as progress; a ToolStep
 * applies it to its targets on each tested move and finishes when its condition holds. ToolRack
 * owns the steps and keeps one held number with one owning touch. The order is pick, move, end,
 * and end stops the loop sounds before releasing the tool. Flights and delayed icon changes share
 * one tag, so the next pick can cancel them together.
 */
#include "game/scenes/kit/ToolStep.h"

#include <algorithm>
#include <cmath>

#include "engine/action/ActionManager.h"
#include "engine/action/Actions.h"
#include "engine/run/Director.h"
#include "engine/scene/Sprite.h"

using namespace eng;

namespace kit {

namespace {

float markOf(const Node* node, Mark mark) {
    return mark == Mark::Opacity ? float(node->getOpacity()) : node->getScale();
}

void setMark(Node* node, Mark mark, float value) {
    if (mark == Mark::Opacity) {
        // Rounding and clamping come before narrowing: a wipe from 5 by 10 ends at 0 and does not
        // wrap to 251.
        node->setOpacity(uint8_t(std::clamp(std::lround(value), 0L, 255L)));
    } else {
        node->setScale(value);
    }
}

bool same(float a, float b) { return std::fabs(a - b) < 1e-4f; }

}  // namespace

// ---- counter rules ----

CounterRule CounterRule::set(float from, float to, Mark mark) {
    CounterRule r;
    r.kind = Kind::Set;
    r.mark = mark;
    r.from = from;
    r.to = to;
    return r;
}

CounterRule CounterRule::wipe(int step, int edge, bool clearScale) {
    CounterRule r;
    r.kind = Kind::Wipe;
    r.to = 0.0f;
    r.step = step;
    r.edge = edge;
    r.clearScale = clearScale;
    return r;
}

CounterRule CounterRule::touch() {
    CounterRule r;
    r.kind = Kind::Touch;
    return r;
}

CounterRule CounterRule::fill(int step, int edge) {
    CounterRule r;
    r.kind = Kind::Fill;
    r.to = 255.0f;
    r.step = step;
    r.edge = edge;
    return r;
}

// A touch target can be hit again and again. A set target opens only at its starting value, while
// wipe and fill stay open until they reach their end value. A set mark at neither value is
// therefore neither open nor done.
bool CounterRule::open(const Node* target) const {
    if (kind == Kind::Touch) return true;
    const float v = markOf(target, mark);
    if (kind == Kind::Set) return same(v, from);
    return !same(v, to);
}

bool CounterRule::done(const Node* target) const {
    // A touch rule is never done, so a step with touch targets can end in test() only through
    // Finish::OnHit.
    return kind != Kind::Touch && same(markOf(target, mark), to);
}

bool CounterRule::apply(Node* target) const {
    if (!open(target)) return false;
    const float v = markOf(target, mark);
    switch (kind) {
        case Kind::Touch:
            return true;
        case Kind::Set:
            setMark(target, mark, to);
            return true;
        case Kind::Wipe:
            // With step 50 and edge 60 a mark goes 255, 205, 155, 105, 55, each call returning
            // false; the fifth call finds 55 below the edge, clears it and returns true.
            if (v >= float(edge)) {
                setMark(target, mark, v - float(step));
                return false;
            }
            setMark(target, mark, to);
            if (clearScale) target->setScale(0.0f);
            return true;
        case Kind::Fill:
            // The mirror of the wipe: with step 100 and edge 200 a mark goes 0, 100, 200, and the
            // third call sets 255 and returns true.
            if (v < float(edge)) {
                setMark(target, mark, std::min(255.0f, v + float(step)));
                return false;
            }
            setMark(target, mark, to);
            return true;
    }
    return false;
}

// ---- trips ----

void runTrip(Node* node, FiniteTimeAction* action) {
    action->setTag(kToolTripTag);
    node->runAction(action);
}

void tripAfter(Node* node, float seconds, FiniteTimeAction* action) {
    runTrip(node, Sequence::create(DelayTime::create(seconds), action, nullptr));
}

void stopTrips(Node* node) {
    // A node can carry several trips at once, such as a flight and a delayed scale, so all with
    // the tag must go, not just the first.
    if (node) Director::getInstance()->getActionManager()->removeAllActionsByTag(kToolTripTag, node);
}

// ---- one step ----

ToolStep::ToolStep(Setup setup) : setup_(std::move(setup)) {
    // The rest point is taken where the tool stands now, so place the tool before making its step.
    if (setup_.tool) rest_ = setup_.tool->getPosition();
}

bool ToolStep::canPick(const Vec2& point) const {
    const Sprite* icon = setup_.icon;
    // Only full opacity counts as pickable: an icon at 254 looks the same but is refused.
    if ((done_ && setup_.again == Again::Never) || !icon || icon->getOpacity() != 255) return false;
    // A hidden icon keeps a one-point box; it must not hand its tool out twice.
    if (icon->getScale() == 0.0f) return false;
    if (setup_.pickable && !setup_.pickable()) return false;
    return boxHolds(icon, point);
}

bool ToolStep::allTargetsDone() const {
    // Without targets the answer is true.
    for (const Target& t : setup_.targets) {
        if (!setup_.rule.done(t.markNode())) return false;
    }
    return true;
}

int ToolStep::doneTargets() const {
    int n = 0;
    for (const Target& t : setup_.targets) n += setup_.rule.done(t.markNode()) ? 1 : 0;
    return n;
}

bool ToolStep::enoughDone() const {
    // With five targets and finishAt 3 the step may end after any three; at 0 or less it needs all
    // of them.
    return setup_.finishAt > 0 ? doneTargets() >= setup_.finishAt : allTargetsDone();
}

void ToolStep::hideIcon() {
    Node* node = setup_.hides ? setup_.hides : setup_.icon;
    // A tool that is its own icon must stay visible in the finger.
    if (!node || node == setup_.tool) return;
    switch (setup_.iconHide) {
        case IconHide::Scale:
            node->setScale(0.0f);
            break;
        case IconHide::Opacity:
            node->setOpacity(0);
            break;
        case IconHide::None:
            break;
    }
}

void ToolStep::pick(const Vec2& point) {
    // A tap step never becomes held, which is how ToolRack::pick knows to leave the hand empty.
    if (setup_.tap) {
        if (setup_.onPick) setup_.onPick();
        return;
    }
    // A tool caught on its way home still has a flight and perhaps an icon show pending. They stop
    // first, or they would pull the tool off the finger and bring the icon back while it is held.
    stopTrips(setup_.tool);
    stopTrips(setup_.icon);
    if (setup_.hides) stopTrips(setup_.hides);
    hideIcon();
    if (setup_.tool) {
        if (setup_.tool != setup_.icon) setup_.tool->setScale(setup_.toolScale);
        setup_.tool->setLocalZOrder(setup_.heldZ);
        setup_.tool->setPosition(point + setup_.grip);
    }
    held_ = true;
    if (setup_.again == Again::Anew) done_ = false;
    if (setup_.onPick) setup_.onPick();
    if (setup_.loopFrom == LoopFrom::Pick && !setup_.loopSound.empty()) loop().start(setup_.loopSound);
}

bool ToolStep::move(const Vec2& point) {
    if (!held_) return false;
    if (setup_.tool) setup_.tool->setPosition(point + setup_.moveGrip.value_or(setup_.grip));
    if (setup_.probe) setup_.probe->setPosition(point + setup_.probeOffset);
    if (setup_.onMove) setup_.onMove(point);
    if (setup_.loopFrom == LoopFrom::FirstMove && !setup_.loopSound.empty()) loop().start(setup_.loopSound);
    // A spent tool, or one kept in the finger after its finish, only moves.
    if (done_) return held_;
    // This check comes before the targets are tested, so the move that completes the last mark
    // does not finish the step; the following one does.
    if (setup_.finish == Finish::NextMove && enoughDone() && mayFinish()) {
        finishNow();
        return held_;
    }
    test();
    return held_;
}

void ToolStep::test() {
    const Node* probe = setup_.probe ? setup_.probe : setup_.tool;
    if (!probe) return;
    bool finishedOne = false;
    for (size_t i = 0; i < setup_.targets.size(); ++i) {
        const Target& t = setup_.targets[i];
        Node* mark = t.markNode();
        // Targets that are no longer open are passed over, so a completed mark gives no further
        // hits.
        if (!setup_.rule.open(mark) || !boxesMeet(probe, t.hit)) continue;
        const bool finished = setup_.rule.apply(mark);
        finishedOne = finishedOne || finished;
        if (setup_.onHit) setup_.onHit(int(i), finished);
        // Under Hits::First one move works on a single target, the earliest open one in the list
        // that the probe meets. Otherwise every overlapping target advances.
        if (setup_.hits == Hits::First) break;
    }
    // OnHit needs one target finished by this very move, SameMove needs enough done in total, and
    // NextMove is left to move().
    const bool ends =
        setup_.finish == Finish::OnHit ? finishedOne : setup_.finish == Finish::SameMove && enoughDone();
    if (ends && mayFinish()) finishNow();
}

void ToolStep::finishNow() {
    if (done_) return;
    // Set before the callback runs, so a callback that leads back here returns at once.
    done_ = true;
    // The loop sound plays on: it stops when the finger lifts (the rack's
    // end) or when the scene leaves, never while the finger is still down.
    if (!setup_.keepsTool) held_ = false;
    if (setup_.onFinish) setup_.onFinish();
}

void ToolStep::release() {
    // Stopped before the held check, because a step that finished and let go of its tool may still
    // be sounding.
    loop().stop();
    if (!held_) return;
    held_ = false;
    // This has to come before the trip home starts, since it would stop that as well.
    if (setup_.stopToolOnRelease && setup_.tool) setup_.tool->stopAllActions();
    const bool hides = setup_.rest == Rest::Hidden && setup_.tool != setup_.icon;
    // A negative time means no hiding. A tool that is its own icon is not hidden, as canPick
    // refuses an icon at scale 0.
    tripHome(setup_.home, setup_.tripSeconds, hides ? setup_.tripSeconds : -1.0f);
    iconBack(setup_.iconBackAfter >= 0.0f ? setup_.iconBackAfter : setup_.tripSeconds);
    if (setup_.onRelease) setup_.onRelease();
}

void ToolStep::stopSound() { loop().stop(); }

void ToolStep::tripHome(const Vec2& to, float seconds, float hideAfter) {
    if (setup_.tool) setup_.tool->setLocalZOrder(setup_.restZ);
    flyHome(to, seconds, hideAfter);
}

void ToolStep::flyHome(const Vec2& to, float seconds, float hideAfter) {
    Sprite* tool = setup_.tool;
    if (!tool) return;
    // The rest point changes at once, not when the flight lands, and a parked tool keeps it
    // although it then jumps to parkAt.
    rest_ = to;
    ActionInterval* move = MoveTo::create(seconds, to);
    ActionInterval* eased = move;
    if (setup_.ease == Ease::BackOut) eased = EaseBackOut::create(move);
    if (setup_.ease == Ease::BackIn) eased = EaseBackIn::create(move);
    if (setup_.rest == Rest::Parked) {
        runTrip(tool, Sequence::create(eased, Place::create(setup_.parkAt), nullptr));
    } else {
        runTrip(tool, eased);
    }
    if (hideAfter >= 0.0f) tripAfter(tool, hideAfter, ScaleTo::create(0.0f, 0.0f));
}

void ToolStep::iconBack(float showAfter, float dimAfter, uint8_t dimmed) {
    Node* node = setup_.hides ? setup_.hides : setup_.icon;
    if (node && node != setup_.tool && setup_.iconHide != IconHide::None) {
        const bool byScale = setup_.iconHide == IconHide::Scale;
        const float scale = setup_.iconBackScale;
        if (setup_.iconShows) {
            // The condition is asked when the wait is over, not now. The lambda holds copies of
            // what it needs and does not reach back into the step.
            tripAfter(node, showAfter, CallFunc::create([node, byScale, scale, shows = setup_.iconShows] {
                          if (!shows()) return;
                          if (byScale) {
                              node->setScale(scale);
                          } else {
                              node->setOpacity(255);
                          }
                      }));
        } else if (byScale) {
            tripAfter(node, showAfter, ScaleTo::create(0.0f, scale));
        } else {
            tripAfter(node, showAfter, FadeTo::create(0.0f, 255));
        }
    }
    // Dimming goes to the icon itself, even when another node was hidden for it, and any value
    // below 255 makes it unpickable. For an icon hidden by opacity, dim after the show, or the
    // show restores 255.
    if (dimAfter >= 0.0f && setup_.icon) tripAfter(setup_.icon, dimAfter, FadeTo::create(0.0f, dimmed));
}

// ---- the rack ----

ToolStep& ToolRack::add(ToolStep::Setup setup) {
    // Each step is allocated on its own, so the returned reference stays valid when the vector
    // grows.
    steps_.push_back(std::make_unique<ToolStep>(std::move(setup)));
    return *steps_.back();
}

ToolStep* ToolRack::step(int number) const {
    for (const auto& s : steps_) {
        if (s->number() == number) return s.get();
    }
    return nullptr;
}

ToolStep* ToolRack::heldStep() const {
    // Number 0 stands for an empty hand, so no step may use it.
    ToolStep* s = held_ != 0 ? step(held_) : nullptr;
    return s && s->isHeld() ? s : nullptr;
}

bool ToolRack::pick(int touchId, const Vec2& point) {
    if (held_ != 0) return false;
    // Where icons overlap, the step added first wins.
    for (const auto& s : steps_) {
        if (!s->canPick(point)) continue;
        s->pick(point);
        if (!s->isHeld()) return true;  // a tap
        held_ = s->number();
        owner_ = touchId;
        return true;
    }
    return false;
}

void ToolRack::hold(int number, int touchId) {
    // Claims the hand without picking anything up. A number that belongs to no step blocks other
    // picks until its touch ends; a real step must already be held, or the next move empties the
    // hand.
    held_ = number;
    owner_ = touchId;
}

void ToolRack::move(int touchId, const Vec2& point) {
    if (!ownedBy(touchId)) return;
    ToolStep* s = heldStep();
    if (!s) {
        // A number that is no step holds until its touch ends; a step that
        // let go of its tool empties the hand.
        if (ToolStep* let = step(held_)) {
            ringing_.push_back({let, touchId});
            clear();
        }
        return;
    }
    if (s->move(point)) return;
    // Out of the hand, but its loop still sounds until this finger lifts.
    ringing_.push_back({s, touchId});
    clear();
}

std::string ToolRack::heldDescription() const {
    if (held_ == 0) return std::string();
    return "tool " + std::to_string(held_) + " for touch " + std::to_string(owner_);
}

bool ToolRack::end(int touchId) {
    for (auto it = ringing_.begin(); it != ringing_.end();) {
        if (it->touchId != touchId) {
            ++it;
            continue;
        }
        it->step->stopSound();
        it = ringing_.erase(it);
    }
    // While touch 1 holds a tool, lifting touch 2 ends only the loops noted for touch 2 and
    // returns false. With an empty hand, any lift goes on to silence every step.
    if (held_ != 0 && owner_ != touchId) return false;
    for (const auto& s : steps_) s->stopSound();
    ringing_.clear();
    releaseHeld();
    return true;
}

bool ToolRack::releaseHeld() {
    if (held_ == 0) return false;
    // Release comes before clear, because heldStep() looks the step up by the held number. A step
    // that already let go gets no release, but the hand is emptied all the same.
    if (ToolStep* s = heldStep()) s->release();
    clear();
    return true;
}

void ToolRack::clear() {
    held_ = 0;
    owner_ = kNoTouch;
}

}  // namespace kit
