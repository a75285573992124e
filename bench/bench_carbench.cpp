// The engine bench and the long drive.
//
// Frame cost while each scene's route plays from the level map, headless at
// 1024x768: median and worst update + draw of the frames in which the scene
// runs (the scene's first frame, where its pictures are loaded, is counted
// apart; so are the frames over 16 ms).
//
// The long drive's own work per frame, the drive step (barriers, score,
// parallax tiles, recycling) and the collision test, timed alone over ten
// game minutes at the top speed: it must stay flat, so the first and the
// last minute are reported side by side.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "desktop/Driver.h"
#include "engine/run/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/app/Globals.h"
#include "game/app/SceneFactory.h"
#include "game/scenes/car/LongDriveView.h"

namespace {

void BM_Frames_EngineRoute(benchmark::State& state) {
    benchsupport::runSceneRoute(state, "level15_engine.txt", "EngineView", 15);
}
void BM_Frames_LongDriveRoute(benchmark::State& state) {
    benchsupport::runSceneRoute(state, "level18_long_drive.txt", "LongDriveView", 18);
}

constexpr int kFramesPerMinute = 60 * 60;
constexpr int kMinutes = 10;

desk::DriverOptions driveOptions() {
    desk::DriverOptions o;
    o.headless = true;
    o.hasSeed = true;
    o.seed = 18;
    return o;
}

// The long drive built on a started driver, at the top speed and not yet
// driving; null, with the benchmark skipped, when it cannot be.
LongDriveView* startDrive(desk::Driver& driver, benchmark::State& state) {
    if (!driver.start()) {
        state.SkipWithError(driver.error().c_str());
        return nullptr;
    }
    whichLevel = 18;
    LongDriveView* drive = nullptr;
    eng::Director::getInstance()->replaceScene(game::createSceneWithLayer<LongDriveView>(&drive));
    driver.stepFrames(2);
    if (!drive) {
        state.SkipWithError("the long drive did not build");
        return nullptr;
    }
    drive->setDriveSpeed(LongDriveView::kMaxSpeed);
    return drive;
}

void BM_LongDrive_StepAndCollisionPerFrame(benchmark::State& state) {
    std::vector<double> early, late;
    long recycled = 0;
    int hits = 0;
    for (auto _ : state) {
        desk::Driver driver(driveOptions());
        LongDriveView* drive = startDrive(driver, state);
        if (!drive) return;
        early.clear();
        late.clear();
        hits = 0;
        for (int frame = 0; frame < kMinutes * kFramesPerMinute; ++frame) {
            const auto start = std::chrono::steady_clock::now();
            drive->driveStep(LongDriveView::kStepSeconds);
            // The test alone: a hit is counted, the run is not ended, so the
            // road keeps its full load for the whole ten minutes.
            hits += drive->collidingBarrier() >= 0 ? 1 : 0;
            const double us =
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
            if (frame < kFramesPerMinute) early.push_back(us);
            if (frame >= (kMinutes - 1) * kFramesPerMinute) late.push_back(us);
        }
        recycled = drive->recycledCount();
        driver.shutdown();
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    auto worst = [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); };
    state.counters["firstMinuteMedianUs"] = median(early);
    state.counters["firstMinuteWorstUs"] = worst(early);
    state.counters["lastMinuteMedianUs"] = median(late);
    state.counters["lastMinuteWorstUs"] = worst(late);
    state.counters["barriersRecycled"] = double(recycled);
    state.counters["framesTouching"] = hits;
    state.SetLabel("10 game minutes at speed 50");
}

// The collision at any frame length: the share of barriers that end the
// run at the top speed, for a barrier in the car's own lane and for one in
// the other lane. Each trial puts one barrier ahead of the tyre, at a seeded
// random distance so that the frames meet it at every phase, and drives
// frames as the scene does: the drive step for the frame's game time
// (capped as the scene caps it), then the per-frame collision test. A trial
// ends at the first hit or once the barrier is behind the car. Nothing here
// is timed.
constexpr int kTrials = 2000;
constexpr float kCap = 0.05f;
// Barrier heights of each lane: where the road places them, then where it
// recycles them.
constexpr float kLaneHeights[2][2] = {{262.8f, 255.0f}, {158.4f, 151.0f}};

struct FramePlan {
    float every;  // the frame length
    float late;   // one frame of this length as the barrier comes near; 0: none
};

// One barrier against the tyre: true when it ends the run.
bool trial(LongDriveView* drive, std::mt19937& random, const FramePlan& plan, bool ownLane) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int i = 0; i < LongDriveView::kBarrierCount; ++i)
        drive->barrier(i)->setPositionX(1.0e6f + 1000.0f * float(i));
    const int lane = int(random() & 1u);
    drive->setLane(lane);
    const int barrierLane = ownLane ? lane : 1 - lane;
    eng::Sprite* barrier = drive->barrier(0);
    barrier->setTag(LongDriveView::kPlacedAtStart);
    const float tyreX = drive->tyrePoint().x;
    barrier->setPosition(tyreX + 300.0f + 200.0f * unit(random), kLaneHeights[barrierLane][random() & 1u]);
    // The late frame comes at a random moment while it can carry the
    // barrier's far edge past the tyre.
    const float lateMove = float(LongDriveView::kMaxSpeed) * std::min(plan.late, kCap) * 60.0f;
    const float lateAt = tyreX + 45.0f + lateMove * unit(random);
    bool lateDone = plan.late <= 0.0f;
    for (int frame = 0; frame < 1000; ++frame) {
        float dt = plan.every;
        if (!lateDone && barrier->getPositionX() < lateAt) {
            dt = plan.late;
            lateDone = true;
        }
        drive->driveStep(std::min(dt, kCap));
        if (drive->collidingBarrier() == 0) return true;
        if (barrier->getPositionX() < tyreX - 150.0f || barrier->getTag() == LongDriveView::kRecycled)
            return false;
    }
    return false;
}

void shareOfHits(benchmark::State& state, const FramePlan& plan, const char* label) {
    double own = 0.0, other = 0.0;
    for (auto _ : state) {
        desk::Driver driver(driveOptions());
        LongDriveView* drive = startDrive(driver, state);
        if (!drive) return;
        std::mt19937 random(1805);
        int ownHits = 0, otherHits = 0;
        for (int t = 0; t < kTrials; ++t) {
            ownHits += trial(drive, random, plan, true) ? 1 : 0;
            otherHits += trial(drive, random, plan, false) ? 1 : 0;
        }
        own = double(ownHits) / kTrials;
        other = double(otherHits) / kTrials;
        driver.shutdown();
    }
    state.counters["ownLaneEndsRun"] = own;
    state.counters["otherLaneEndsRun"] = other;
    state.counters["trials"] = kTrials;
    state.SetLabel(std::string(label) + ", speed 50");
}

void BM_LongDrive_Hits_60fps(benchmark::State& s) { shareOfHits(s, {1.0f / 60.0f, 0.0f}, "60 fps"); }
void BM_LongDrive_Hits_60fpsOneLate33ms(benchmark::State& s) {
    shareOfHits(s, {1.0f / 60.0f, 1.0f / 30.0f}, "60 fps, one 33 ms frame");
}
void BM_LongDrive_Hits_60fpsOneLate50ms(benchmark::State& s) {
    shareOfHits(s, {1.0f / 60.0f, 0.05f}, "60 fps, one 50 ms frame");
}
void BM_LongDrive_Hits_30fps(benchmark::State& s) { shareOfHits(s, {1.0f / 30.0f, 0.0f}, "30 fps"); }
void BM_LongDrive_Hits_20fps(benchmark::State& s) { shareOfHits(s, {0.05f, 0.0f}, "20 fps"); }
void BM_LongDrive_Hits_10fps(benchmark::State& s) { shareOfHits(s, {0.1f, 0.0f}, "10 fps, capped"); }

}  // namespace

BENCHMARK(BM_Frames_EngineRoute)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Frames_LongDriveRoute)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LongDrive_StepAndCollisionPerFrame)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LongDrive_Hits_60fps)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LongDrive_Hits_60fpsOneLate33ms)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LongDrive_Hits_60fpsOneLate50ms)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LongDrive_Hits_30fps)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LongDrive_Hits_20fps)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LongDrive_Hits_10fps)->Unit(benchmark::kMillisecond)->Iterations(1);
