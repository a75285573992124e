// The shared tool step and its rack on the headless driver: the counter
// rules' exact move counts, first hit or every hit, finishing in the same
// move, the next or the one whose hit finished a target, N of the targets
// and a condition, the step that counts once, again or is spent, the tool
// kept in the finger, a loop shared by a scene's steps, the icon that may
// not show again, the tool that belongs to the touch that picked it, and a
// pick that stops the trip still moving it.
#include <gtest/gtest.h>

#include <memory>

#include "engine/action/Actions.h"
#include "engine/run/Director.h"
#include "engine/run/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/scenes/kit/ToolStep.h"
#include "stage_test_support.h"

using eng::Vec2;
using kit::CounterRule;
using kit::ToolRack;
using kit::ToolStep;

namespace {

// "CloseNormal.png" is 40x40: a sprite's box reaches 20 from its point.
class ToolStepTest : public StageTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(startDriver(5, "tool_step_data"));
        eng::Scene* scene = eng::Scene::create();
        layer_ = eng::Layer::create();
        scene->addChild(layer_);
        eng::Director::getInstance()->replaceScene(scene);
        driver_->stepFrames(2);
    }

    eng::Sprite* sprite(const Vec2& at) {
        eng::Sprite* s = eng::Sprite::create("CloseNormal.png");
        s->setPosition(at);
        layer_->addChild(s);
        return s;
    }

    // A step with the icon at (100, 100), the tool riding at the finger,
    // the probe 200 right of it, targets at the given points.
    ToolStep::Setup setup(const std::vector<Vec2>& targets, const CounterRule& rule, uint8_t targetOpacity) {
        ToolStep::Setup s;
        s.number = 3;
        s.icon = sprite({100, 100});
        s.tool = sprite({100, 100});
        s.tool->setScale(0.0f);
        s.probe = sprite(kParkedProbe);
        s.probeOffset = Vec2(200, 0);
        s.home = Vec2(100, 100);
        s.rule = rule;
        for (const Vec2& p : targets) {
            eng::Sprite* t = sprite(p);
            t->setOpacity(targetOpacity);
            s.targets.push_back({t, nullptr});
        }
        return s;
    }

    eng::Node* target(const ToolStep& step, int i) const { return step.setup().targets[size_t(i)].hit; }

    static constexpr Vec2 kParkedProbe{5000, 5000};
    eng::Layer* layer_ = nullptr;
};

struct RuleCase {
    const char* name;
    CounterRule rule;
    uint8_t start;
    int movesBeforeLast;  // moves that leave it open
    uint8_t beforeLast;
};

// The scenes' rules: wipe 7 at 11 or more (from 150, 20 moves to 10, the 21st
// wipes), wipe 2 at 11 or more (from 255, 123 moves to 9), fill 2 below 250
// (from 0, 125 moves to 250, the 126th fills), rinse 5 at 11 or more.
const RuleCase kRules[] = {
    {"wipe7", CounterRule::wipe(7, 11, true), 150, 20, 10},
    {"wipe2", CounterRule::wipe(2, 11, true), 255, 123, 9},
    {"fill2", CounterRule::fill(2, 250), 0, 125, 250},
    {"rinse5", CounterRule::wipe(5, 11), 254, 49, 9},
};

TEST_F(ToolStepTest, CounterRulesTakeTheirExactMoveCounts) {
    for (const RuleCase& c : kRules) {
        ToolStep step(setup({{400, 100}}, c.rule, c.start));
        step.pick({200, 100});
        for (int i = 0; i < c.movesBeforeLast; ++i) step.move({200, 100});
        eng::Node* t = target(step, 0);
        EXPECT_EQ(t->getOpacity(), c.beforeLast) << c.name;
        EXPECT_FALSE(step.isDone()) << c.name;
        step.move({200, 100});
        EXPECT_EQ(t->getOpacity(), c.rule.to) << c.name;
        EXPECT_TRUE(step.isDone()) << c.name;
        EXPECT_EQ(t->getScale(), c.rule.clearScale ? 0.0f : 1.0f) << c.name;
    }
}

TEST_F(ToolStepTest, AMoveChangesTheFirstOpenTargetOrEveryTargetItMeets) {
    for (ToolStep::Hits hits : {ToolStep::Hits::First, ToolStep::Hits::Every}) {
        ToolStep::Setup s = setup({{400, 100}, {410, 100}, {420, 100}}, CounterRule::fill(2, 250), 0);
        s.hits = hits;
        ToolStep step(std::move(s));
        target(step, 0)->setOpacity(255);  // done: the first open one is the second
        step.pick({200, 100});
        step.move({210, 100});
        EXPECT_EQ(target(step, 1)->getOpacity(), 2);
        EXPECT_EQ(target(step, 2)->getOpacity(), hits == ToolStep::Hits::Every ? 2 : 0);
    }
}

TEST_F(ToolStepTest, AStepFinishesInTheSameMoveOrTheNext) {
    for (ToolStep::Finish finish : {ToolStep::Finish::SameMove, ToolStep::Finish::NextMove}) {
        ToolStep::Setup s = setup({{400, 100}}, CounterRule::set(0, 255), 0);
        s.finish = finish;
        int finishes = 0;
        s.onFinish = [&finishes] { ++finishes; };
        ToolStep step(std::move(s));
        step.pick({200, 100});
        const bool stillHeld = step.move({200, 100});
        EXPECT_EQ(target(step, 0)->getOpacity(), 255);
        const bool next = finish == ToolStep::Finish::NextMove;
        EXPECT_EQ(stillHeld, next);
        EXPECT_EQ(finishes, next ? 0 : 1);
        step.move({600, 600});
        EXPECT_EQ(finishes, 1);
        EXPECT_FALSE(step.isHeld());
    }
}

// The icon shows again at scale 1 before it is dimmed: in that window its
// opacity is still 255, and the step must not be handed out again.
TEST_F(ToolStepTest, AFinishedStepIsNotPickedAgainWhileItsIconIsStillBright) {
    ToolRack rack;
    int finishes = 0;
    ToolStep::Setup s = setup({{400, 100}}, CounterRule::set(0, 255), 0);
    s.onFinish = [&finishes] { ++finishes; };
    ToolStep& step = rack.add(std::move(s));
    ASSERT_TRUE(rack.pick(1, {100, 100}));
    rack.move(1, {200, 100});
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(rack.held(), 0);
    step.iconBack(1.0f, 1.1f);
    driver_->step(1.05);
    EXPECT_EQ(step.icon()->getScale(), 1.0f);
    EXPECT_EQ(step.icon()->getOpacity(), 255);
    EXPECT_FALSE(rack.pick(1, {100, 100}));
    target(step, 0)->setOpacity(0);
    rack.move(1, {200, 100});
    EXPECT_EQ(finishes, 1);
    driver_->step(0.1);
    EXPECT_EQ(step.icon()->getOpacity(), 150);
}

TEST_F(ToolStepTest, AHeldToolBelongsToTheTouchThatPickedIt) {
    ToolRack rack;
    ToolStep& step = rack.add(setup({{400, 100}}, CounterRule::wipe(5, 11), 255));
    ASSERT_TRUE(rack.pick(7, {100, 100}));
    EXPECT_EQ(step.icon()->getScale(), 0.0f);
    EXPECT_EQ(step.tool()->getScale(), 1.0f);
    // A second finger picks nothing, moves nothing and releases nothing.
    EXPECT_FALSE(rack.pick(8, {100, 100}));
    rack.move(8, {600, 600});
    EXPECT_EQ(step.tool()->getPosition(), Vec2(100, 100));
    EXPECT_FALSE(rack.end(8));
    EXPECT_EQ(rack.held(), 3);
    EXPECT_TRUE(step.isHeld());
    rack.move(7, {200, 100});
    EXPECT_EQ(target(step, 0)->getOpacity(), 250);
    EXPECT_TRUE(rack.end(7));
    EXPECT_EQ(rack.held(), 0);
    driver_->step(0.6);
    EXPECT_EQ(step.icon()->getScale(), 1.0f);
    EXPECT_EQ(step.tool()->getScale(), 0.0f);
    EXPECT_EQ(step.tool()->getPosition(), Vec2(100, 100));
    // Progress survives the release.
    EXPECT_EQ(target(step, 0)->getOpacity(), 250);
}

TEST_F(ToolStepTest, PickingAToolStopsTheTripStillMovingIt) {
    ToolRack rack;
    ToolStep& step = rack.add(setup({{400, 100}}, CounterRule::set(0, 255), 0));
    ASSERT_TRUE(rack.pick(1, {100, 100}));
    rack.move(1, {150, 300});
    rack.end(1);
    // The icon is back; the tool's own trip and its hide are not over yet.
    step.icon()->setScale(1.0f);
    step.tripHome({100, 100}, 2.0f, 2.0f);
    driver_->step(0.2);
    ASSERT_TRUE(rack.pick(1, {100, 100}));
    rack.move(1, {120, 500});
    driver_->step(2.5);
    EXPECT_EQ(step.tool()->getPosition(), Vec2(120, 500));
    EXPECT_EQ(step.tool()->getScale(), 1.0f);
}

TEST_F(ToolStepTest, TheIconHidesByScaleOrByOpacityAndComesBack) {
    for (ToolStep::IconHide hide : {ToolStep::IconHide::Scale, ToolStep::IconHide::Opacity}) {
        ToolRack rack;
        ToolStep::Setup s = setup({{400, 100}}, CounterRule::set(0, 255), 0);
        s.iconHide = hide;
        ToolStep& step = rack.add(std::move(s));
        ASSERT_TRUE(rack.pick(1, {100, 100}));
        const bool byScale = hide == ToolStep::IconHide::Scale;
        EXPECT_EQ(step.icon()->getScale(), byScale ? 0.0f : 1.0f);
        EXPECT_EQ(step.icon()->getOpacity(), byScale ? 255 : 0);
        EXPECT_FALSE(step.canPick({100, 100}));
        rack.end(1);
        driver_->step(0.6);
        EXPECT_EQ(step.icon()->getScale(), 1.0f);
        EXPECT_EQ(step.icon()->getOpacity(), 255);
    }
}

TEST_F(ToolStepTest, TheLoopSoundRunsFromThePickOrTheFirstMoveUntilTheTouchEnds) {
    for (ToolStep::LoopFrom from : {ToolStep::LoopFrom::Pick, ToolStep::LoopFrom::FirstMove}) {
        ToolRack rack;
        ToolStep::Setup s = setup({{400, 100}}, CounterRule::fill(2, 250), 0);
        s.loopSound = "Particle_Sound.mp3";
        s.loopFrom = from;
        rack.add(std::move(s));
        const int before = effectsStarted("Particle_Sound.mp3");
        ASSERT_TRUE(rack.pick(1, {100, 100}));
        EXPECT_EQ(effectsStarted("Particle_Sound.mp3") - before, from == ToolStep::LoopFrom::Pick ? 1 : 0);
        rack.move(1, {200, 100});
        rack.move(1, {200, 100});
        EXPECT_EQ(effectsStarted("Particle_Sound.mp3") - before, 1);
        rack.end(1);
        unsigned lastId = 0;
        for (const eng::AudioEvent& e : eng::AudioEngine::getInstance()->events()) {
            if (e.kind == eng::AudioEventKind::EffectStart && e.file == "Particle_Sound.mp3") lastId = e.id;
        }
        EXPECT_TRUE(effectStopped(lastId));
    }
}

// The car games' tools: no targets (the scene's own timed sub-steps end
// each use), a grip at the pick other than the one while dragged, the
// tool's own animations stopped at the release, a straight trip home that
// ends at the parking point, and an icon that shows again before the trip
// is over.
TEST_F(ToolStepTest, AToolOfTheScenesOwnSubStepsGoesHomeStraightAndParks) {
    ToolRack rack;
    ToolStep::Setup s = setup({}, CounterRule::set(0, 255), 0);
    s.grip = Vec2(0, 100);
    s.moveGrip = Vec2(0, 0);
    s.finish = ToolStep::Finish::ByScene;
    s.iconHide = ToolStep::IconHide::Opacity;
    s.ease = ToolStep::Ease::None;
    s.rest = ToolStep::Rest::Parked;
    s.parkAt = Vec2(9000, 9000);
    s.stopToolOnRelease = true;
    s.tripSeconds = 0.5f;
    s.iconBackAfter = 0.3f;
    ToolStep& step = rack.add(std::move(s));
    ASSERT_TRUE(rack.pick(1, {100, 100}));
    EXPECT_EQ(step.tool()->getPosition(), Vec2(100, 200));
    rack.move(1, {500, 300});
    EXPECT_EQ(step.tool()->getPosition(), Vec2(500, 300));
    rack.move(1, {500, 300});
    EXPECT_TRUE(step.isHeld());
    EXPECT_FALSE(step.isDone());

    step.tool()->runAction(eng::RepeatForever::create(eng::RotateBy::create(0.1f, 30.0f)));
    EXPECT_TRUE(rack.end(1));
    EXPECT_EQ(step.tool()->getNumberOfRunningActions(), 1) << "only the trip home runs";
    // Half way in time is half way on the road (an eased trip would be
    // past its home by then).
    driver_->step(0.25);
    EXPECT_NEAR(step.tool()->getPositionX(), 300.0f, 20.0f);
    EXPECT_NEAR(step.tool()->getPositionY(), 200.0f, 10.0f);
    EXPECT_EQ(step.icon()->getOpacity(), 0);
    driver_->step(0.1);
    EXPECT_EQ(step.icon()->getOpacity(), 255);
    driver_->step(0.25);
    EXPECT_EQ(step.tool()->getPosition(), Vec2(9000, 9000));
    EXPECT_EQ(step.tool()->getScale(), 1.0f) << "a parked tool is not hidden";
    EXPECT_FALSE(step.isDone());
    EXPECT_TRUE(rack.pick(1, {100, 100})) << "the tool is used again";
}

TEST_F(ToolStepTest, ATappedToolLeavesTheHandEmpty) {
    ToolRack rack;
    int taps = 0;
    ToolStep::Setup tapped = setup({}, CounterRule::set(0, 255), 0);
    tapped.number = 4;
    tapped.icon->setPosition(Vec2(300, 100));
    tapped.tap = true;
    tapped.onPick = [&taps] { ++taps; };
    ToolStep& machine = rack.add(std::move(tapped));
    ToolStep& dragged = rack.add(setup({{400, 100}}, CounterRule::set(0, 255), 0));

    EXPECT_TRUE(rack.pick(1, {300, 100}));
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(rack.held(), 0);
    EXPECT_FALSE(machine.isHeld());
    EXPECT_EQ(machine.icon()->getScale(), 1.0f);
    EXPECT_EQ(machine.tool()->getPosition(), Vec2(100, 100));
    EXPECT_TRUE(rack.pick(2, {100, 100}));
    EXPECT_EQ(rack.held(), dragged.number());
    EXPECT_TRUE(rack.ownedBy(2));
}

TEST_F(ToolStepTest, TheSceneSendsTheHeldToolHomeWhicheverTouchHoldsIt) {
    ToolRack rack;
    ToolStep& step = rack.add(setup({{400, 100}}, CounterRule::set(0, 255), 0));
    EXPECT_FALSE(rack.releaseHeld());
    ASSERT_TRUE(rack.pick(7, {100, 100}));
    rack.move(7, {150, 300});
    EXPECT_TRUE(rack.releaseHeld());
    EXPECT_EQ(rack.held(), 0);
    EXPECT_FALSE(step.isHeld());
    driver_->step(0.6);
    EXPECT_EQ(step.tool()->getPosition(), Vec2(100, 100));
    EXPECT_EQ(step.icon()->getScale(), 1.0f);
    EXPECT_TRUE(rack.pick(8, {100, 100}));
}

// A rinse must not end over a face that has nothing left to rinse: only a
// hit that finishes a target ends an OnHit step.
TEST_F(ToolStepTest, AnOnHitStepEndsOnlyInTheMoveWhoseHitFinishedATarget) {
    for (ToolStep::Finish finish : {ToolStep::Finish::SameMove, ToolStep::Finish::OnHit}) {
        const bool onHit = finish == ToolStep::Finish::OnHit;
        ToolStep::Setup s = setup({{400, 100}}, CounterRule::wipe(5, 11), 0);
        s.finish = finish;
        int finishes = 0;
        s.onFinish = [&finishes] { ++finishes; };
        ToolStep step(std::move(s));
        step.pick({200, 100});
        step.move({200, 100});
        EXPECT_EQ(finishes, onHit ? 0 : 1) << "already clean";
        if (!onHit) continue;
        EXPECT_TRUE(step.isHeld());
        target(step, 0)->setOpacity(12);
        step.move({200, 100});
        EXPECT_EQ(target(step, 0)->getOpacity(), 7);
        EXPECT_EQ(finishes, 0);
        step.move({200, 100});
        EXPECT_EQ(finishes, 1);
        EXPECT_FALSE(step.isHeld());
    }
}

// The mask is rubbed in at 87 of its 97 markers, and only while its overlay
// is the one being rubbed in.
TEST_F(ToolStepTest, AStepEndsAtNOfItsTargetsOnceItsConditionHolds) {
    ToolStep::Setup s =
        setup({{400, 100}, {500, 100}, {600, 100}, {700, 100}}, CounterRule::set(255, 150), 255);
    s.finishAt = 3;
    bool condition = false;
    s.finishable = [&condition] { return condition; };
    int finishes = 0;
    s.onFinish = [&finishes] { ++finishes; };
    ToolStep step(std::move(s));
    step.pick({200, 100});
    for (float x : {200.0f, 300.0f}) step.move({x, 100});
    EXPECT_EQ(step.doneTargets(), 2);
    step.move({400, 100});
    EXPECT_EQ(step.doneTargets(), 3);
    EXPECT_EQ(finishes, 0) << "held off by the condition";
    condition = true;
    step.move({900, 900});
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(target(step, 3)->getOpacity(), 255);
    EXPECT_FALSE(step.isHeld());
}

// Never: the step counts once. Anew: the icon hands the tool out again and
// it counts again on targets made open again. Spent: it is handed out again
// but only moves, marking nothing.
TEST_F(ToolStepTest, AFinishedStepIsPickedNeverAgainAnewOrSpent) {
    for (ToolStep::Again again : {ToolStep::Again::Never, ToolStep::Again::Anew, ToolStep::Again::Spent}) {
        ToolRack rack;
        ToolStep::Setup s = setup({{400, 100}}, CounterRule::set(0, 255), 0);
        s.finish = ToolStep::Finish::OnHit;
        s.again = again;
        int finishes = 0;
        s.onFinish = [&finishes] { ++finishes; };
        ToolStep& step = rack.add(std::move(s));
        ASSERT_TRUE(rack.pick(1, {100, 100}));
        rack.move(1, {200, 100});
        EXPECT_EQ(finishes, 1);
        rack.end(1);
        step.iconBack(0.0f);
        driver_->stepFrames(2);
        target(step, 0)->setOpacity(0);
        const bool picked = rack.pick(1, {100, 100});
        EXPECT_EQ(picked, again != ToolStep::Again::Never);
        if (!picked) continue;
        rack.move(1, {200, 100});
        const bool anew = again == ToolStep::Again::Anew;
        EXPECT_EQ(finishes, anew ? 2 : 1);
        EXPECT_EQ(target(step, 0)->getOpacity(), anew ? 255 : 0);
        EXPECT_EQ(step.tool()->getPosition(), Vec2(200, 100));
        EXPECT_TRUE(step.isDone());
        EXPECT_EQ(rack.held(), anew ? 0 : 3);
    }
}

// The steamer counts on the face and stays in the finger, its sound on,
// until the finger lifts; only then does it fly home.
TEST_F(ToolStepTest, AToolKeptAtItsFinishFollowsTheFingerUntilTheTouchEnds) {
    for (bool keeps : {false, true}) {
        ToolRack rack;
        ToolStep::Setup s = setup({{400, 100}}, CounterRule::touch(), 0);
        s.finish = ToolStep::Finish::OnHit;
        s.keepsTool = keeps;
        s.loopSound = "Particle_Sound.mp3";
        int finishes = 0;
        s.onFinish = [&finishes] { ++finishes; };
        ToolStep& step = rack.add(std::move(s));
        ASSERT_TRUE(rack.pick(1, {100, 100}));
        rack.move(1, {200, 100});
        EXPECT_EQ(finishes, 1) << keeps;
        EXPECT_EQ(rack.held(), keeps ? 3 : 0);
        rack.move(1, {250, 300});
        EXPECT_EQ(finishes, 1) << keeps;
        EXPECT_EQ(step.tool()->getPosition(), keeps ? Vec2(250, 300) : Vec2(200, 100));
        unsigned lastId = 0;
        for (const eng::AudioEvent& e : eng::AudioEngine::getInstance()->events()) {
            if (e.kind == eng::AudioEventKind::EffectStart && e.file == "Particle_Sound.mp3") lastId = e.id;
        }
        EXPECT_FALSE(effectStopped(lastId)) << "the loop plays on until the finger lifts";
        rack.end(1);
        EXPECT_TRUE(effectStopped(lastId));
        driver_->step(0.6);
        EXPECT_EQ(step.tool()->getPosition(), keeps ? Vec2(100, 100) : Vec2(200, 100));
    }
}

// One loop flag for the scene: a tool taken while another's loop still runs
// starts none, a finish leaves it running, the touch end stops it. The loop
// starts after the pick's own work (a tap sound comes first).
TEST_F(ToolStepTest, StepsSharingALoopStartOneThatRunsToTheTouchEnd) {
    ToolRack rack;
    kit::LoopSound shared;
    ToolStep::Setup a = setup({{400, 100}}, CounterRule::set(0, 255), 0);
    a.loopSound = "Particle_Sound.mp3";
    a.sharedLoop = &shared;
    a.onPick = [] { eng::AudioEngine::getInstance()->playEffect("TapButton.mp3", false, 1.0f, 0.0f, 1.0f); };
    ToolStep::Setup b = setup({{400, 400}}, CounterRule::set(0, 255), 0);
    b.number = 4;
    b.icon->setPosition({100, 300});
    b.loopSound = "Mask Apply.mp3";
    b.sharedLoop = &shared;
    rack.add(std::move(a));
    rack.add(std::move(b));
    const size_t before = eng::AudioEngine::getInstance()->events().size();
    const int masks = effectsStarted("Mask Apply.mp3");
    ASSERT_TRUE(rack.pick(1, {100, 100}));
    const auto& events = eng::AudioEngine::getInstance()->events();
    ASSERT_EQ(events.size(), before + 2);
    EXPECT_EQ(events[before].file, "TapButton.mp3");
    EXPECT_EQ(events[before + 1].file, "Particle_Sound.mp3");
    rack.move(1, {200, 100});
    EXPECT_EQ(rack.held(), 0);
    EXPECT_TRUE(shared.isPlaying()) << "the finish leaves the shared loop on";
    ASSERT_TRUE(rack.pick(2, {100, 300}));
    EXPECT_EQ(effectsStarted("Mask Apply.mp3"), masks);
    const unsigned id = shared.id();
    EXPECT_TRUE(rack.end(2));
    EXPECT_FALSE(shared.isPlaying());
    EXPECT_TRUE(effectStopped(id));
}

// A step that ends while its finger is down keeps its own loop on until
// that finger lifts: not a moment sooner, and not held up by another finger
// that picks the next tool meanwhile.
TEST_F(ToolStepTest, AFinishedStepsLoopStopsWhenItsOwnFingerLifts) {
    ToolRack rack;
    ToolStep::Setup a = setup({{400, 100}}, CounterRule::set(0, 255), 0);
    a.loopSound = "Particle_Sound.mp3";
    ToolStep::Setup b = setup({{400, 400}}, CounterRule::set(0, 255), 0);
    b.number = 4;
    b.icon->setPosition({100, 300});
    b.loopSound = "Mask Apply.mp3";
    ToolStep& first = rack.add(std::move(a));
    rack.add(std::move(b));
    auto lastStartOf = [](const char* file) {
        unsigned id = 0;
        for (const eng::AudioEvent& e : eng::AudioEngine::getInstance()->events()) {
            if (e.kind == eng::AudioEventKind::EffectStart && e.file == file) id = e.id;
        }
        return id;
    };
    ASSERT_TRUE(rack.pick(1, {100, 100}));
    const unsigned rub = lastStartOf("Particle_Sound.mp3");
    rack.move(1, {200, 100});
    ASSERT_TRUE(first.isDone());
    EXPECT_EQ(rack.held(), 0);
    EXPECT_FALSE(effectStopped(rub)) << "the finger is still down";
    ASSERT_TRUE(rack.pick(2, {100, 300}));
    const unsigned mask = lastStartOf("Mask Apply.mp3");
    ASSERT_NE(mask, 0u);
    EXPECT_FALSE(rack.end(1)) << "the hand is the second finger's";
    EXPECT_TRUE(effectStopped(rub));
    EXPECT_FALSE(effectStopped(mask));
    EXPECT_TRUE(rack.end(2));
    EXPECT_TRUE(effectStopped(mask));
}

// An icon due back after a panel page has gone stays away; a trip home is
// where the tool rests, and a fly home keeps the z-order it had in the hand.
TEST_F(ToolStepTest, AnIconComesBackOnlyWhenItMayShowAndATripSetsWhereTheToolRests) {
    for (bool shows : {false, true}) {
        ToolRack rack;
        ToolStep::Setup s = setup({{400, 100}}, CounterRule::set(0, 255), 0);
        s.iconShows = [&shows] { return shows; };
        ToolStep& step = rack.add(std::move(s));
        EXPECT_EQ(step.restsAt(), Vec2(100, 100));
        ASSERT_TRUE(rack.pick(1, {100, 100}));
        step.flyHome({300, 300}, 0.5f, -1.0f);
        EXPECT_EQ(step.tool()->getLocalZOrder(), 1000);
        EXPECT_EQ(step.restsAt(), Vec2(300, 300));
        rack.move(1, {150, 150});
        rack.end(1);
        EXPECT_EQ(step.tool()->getLocalZOrder(), 100);
        EXPECT_EQ(step.restsAt(), Vec2(100, 100));
        driver_->step(0.6);
        EXPECT_EQ(step.icon()->getScale(), shows ? 1.0f : 0.0f);
    }
}

}  // namespace
