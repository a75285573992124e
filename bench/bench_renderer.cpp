// Frame cost of the headless GL path: many rotated, textured quads through
// the render queue and the SDL device, read back once per frame so the GPU
// work is really done inside the measured time.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/scene/RenderQueue.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kQuadSize = 64;

eng::Image checkerImage(int size) {
    eng::Image img;
    img.width = size;
    img.height = size;
    img.rgba.resize(size_t(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            uint8_t* p = &img.rgba[(size_t(y) * size + x) * 4];
            const bool on = ((x / 8) + (y / 8)) % 2 == 0;
            p[0] = on ? 240 : 40;
            p[1] = on ? 180 : 90;
            p[2] = 60;
            p[3] = uint8_t(128 + (x + y) % 128);
        }
    return img;
}

void BM_RotatedQuadsFrame(benchmark::State& state) {
    eng::SdlPlatform platform;
    eng::WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.headless = true;
    if (!platform.init(options)) {
        state.SkipWithError("headless SDL platform did not start");
        return;
    }
    eng::GraphicsDevice& device = *platform.device();
    eng::Texture* tex = device.createTexture(checkerImage(kQuadSize));
    if (!tex) {
        state.SkipWithError("texture upload failed");
        return;
    }
    const int quads = int(state.range(0));
    eng::RenderQueue queue;
    float spin = 0.0f;
    for (auto _ : state) {
        spin += 0.01f;
        device.setTarget(nullptr);
        device.clear(eng::Color4B(20, 30, 40, 255));
        for (int i = 0; i < quads; ++i) {
            const float cx = float((i * 37) % kWidth);
            const float cy = float((i * 53) % kHeight);
            const float angle = spin + float(i) * 0.1f;
            const float c = std::cos(angle) * kQuadSize * 0.5f;
            const float s = std::sin(angle) * kQuadSize * 0.5f;
            const eng::QueueVertex corners[4] = {
                {eng::Vec2(cx - c + s, cy - s - c), eng::Color4B::WHITE, 0, 1},
                {eng::Vec2(cx + c + s, cy + s - c), eng::Color4B::WHITE, 1, 1},
                {eng::Vec2(cx + c - s, cy + s + c), eng::Color4B::WHITE, 1, 0},
                {eng::Vec2(cx - c - s, cy - s + c), eng::Color4B::WHITE, 0, 0},
            };
            queue.addQuad(tex, eng::BlendMode::Alpha, corners, 0.0f);
        }
        queue.flush(device, float(kWidth), float(kHeight), kWidth, kHeight);
        device.present();
        // One pixel read forces the frame to finish before the clock stops.
        uint32_t pixel = 0;
        const SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(platform.renderer(), &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
        benchmark::DoNotOptimize(pixel);
    }
    state.counters["quads"] = quads;
    state.SetLabel(platform.name());
    tex->release();
}
BENCHMARK(BM_RotatedQuadsFrame)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
