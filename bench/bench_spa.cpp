// The facial spa: frame cost of each twin while its route plays from the
// level map to Next (median and worst, counted over the spa's own frames),
// and the cost of one stroke move of 100 design units on the reveal canvas,
// with the one stamp sprite moved and drawn again against a new sprite made
// for every stamp, in the same run.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/bench_support.h"
#include "desktop/Driver.h"
#include "engine/run/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "game/scenes/care/SpaRevealCanvas.h"

namespace {

void BM_Frames_SpaGirlRoute(benchmark::State& state) {
    benchsupport::runSceneRoute(state, "level8_spa_girl.txt", "Spa_Girl", 8);
}
void BM_Frames_SpaDaddyRoute(benchmark::State& state) {
    benchsupport::runSceneRoute(state, "level9_spa_daddy.txt", "Spa_Daddy", 9);
}

// A canvas holding a photograph, as an armed soap leaves it, on a headless
// driver at 1024x768.
struct StrokeStage {
    std::unique_ptr<desk::Driver> driver;
    SpaRevealCanvas canvas;
    bool ok = false;

    StrokeStage() {
        desk::DriverOptions o = desk::frameRunOptions(std::string(), 1024, 768, 1.0);
        driver = std::make_unique<desk::Driver>(o);
        if (!driver->start()) return;
        eng::Scene* scene = eng::Scene::create();
        eng::Layer* layer = eng::Layer::create();
        scene->addChild(layer);
        eng::Director::getInstance()->replaceScene(scene);
        driver->stepFrames(2);
        eng::LayerColor* photo = eng::LayerColor::create(eng::Color4B(230, 190, 160, 255), 1024, 768);
        layer->addChild(photo, -10);
        canvas.buildCanvas(layer);
        canvas.photograph(photo);
        ok = true;
    }
    ~StrokeStage() {
        if (driver) driver->shutdown();
    }
};

// One move of 100 units across the face and back on the next iteration.
void strokeBenchmark(benchmark::State& state, bool reuse) {
    StrokeStage stage;
    if (!stage.ok) {
        state.SkipWithError("the driver did not start");
        return;
    }
    const eng::Vec2 a(450, 520), b(550, 520), offset(-20, -20);
    bool forth = true;
    int stamps = 0;
    for (auto _ : state) {
        const eng::Vec2& from = forth ? a : b;
        const eng::Vec2& to = forth ? b : a;
        stamps = reuse ? stage.canvas.stroke(from, to, offset)
                       : stage.canvas.strokeWithNewSprites(from, to, offset);
        forth = !forth;
    }
    // The pictures must really be drawn: reading the canvas waits for them.
    benchmark::DoNotOptimize(stage.canvas.canvas()->readPixels());
    state.counters["stampsPerMove"] = stamps;
}

void BM_SpaStroke100_ReusedStamp(benchmark::State& state) { strokeBenchmark(state, true); }
void BM_SpaStroke100_SpritePerStamp(benchmark::State& state) { strokeBenchmark(state, false); }

}  // namespace

BENCHMARK(BM_Frames_SpaGirlRoute)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Frames_SpaDaddyRoute)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SpaStroke100_ReusedStamp)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpaStroke100_SpritePerStamp)->Unit(benchmark::kMicrosecond);
