// Frame cost of the headless GL path: many rotated, textured quads through
// the render queue and the SDL device, read back once per frame so the GPU
// work is really done inside the measured time; and the engine's own cost
// over plain SDL calls for the same picture.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/base/Ref.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/run/Director.h"
#include "engine/run/GLView.h"
#include "engine/scene/RenderQueue.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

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

// The benchmark is skipped when no headless surface can be made.
bool startHeadless(eng::SdlPlatform& platform, benchmark::State& state) {
    eng::WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.headless = true;
    if (platform.init(options)) return true;
    state.SkipWithError("headless SDL platform did not start");
    return false;
}

void BM_RotatedQuadsFrame(benchmark::State& state) {
    eng::SdlPlatform platform;
    if (!startHeadless(platform, state)) return;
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

// The engine against SDL itself: 2,000 sprites, each turning under its own
// action, updated and drawn by the director, against a plain loop of
// SDL_RenderGeometry calls that draws the same quads. Both run in the same
// benchmark, a frame of each in turn, so the machine's load falls on both
// alike; the counters give each one's median frame and their ratio.
constexpr int kSprites = 2000;
constexpr int kSide = 64;
constexpr float kDegreesPerSecond = 90.0f;
constexpr float kFrame = 1.0f / 60.0f;

// Where sprite i stands, in window pixels from the bottom left (design
// space is the window here).
eng::Vec2 placeOf(int i) { return eng::Vec2(float((i * 37) % kWidth), float((i * 53) % kHeight)); }

double medianOf(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) * 0.5;
}

void BM_SpritesEngineOverPlainGeometry(benchmark::State& state) {
    eng::Director::reset();
    eng::SdlPlatform platform;
    if (!startHeadless(platform, state)) return;
    eng::Director* director = eng::Director::getInstance();
    eng::RefPtr<eng::GLView> view = eng::GLView::create("bench", kWidth, kHeight);
    view->setDesignResolutionSize(float(kWidth), float(kHeight), eng::ResolutionPolicy::EXACT_FIT);
    director->setOpenGLView(view.get());
    director->setGraphics(platform.device(), platform.codec(), platform.fonts());
    eng::GraphicsDevice& device = *platform.device();
    eng::Texture* tex = device.createTexture(checkerImage(kSide));
    if (!tex) {
        state.SkipWithError("texture upload failed");
        return;
    }

    eng::Scene* scene = eng::Scene::create();
    for (int i = 0; i < kSprites; ++i) {
        eng::Sprite* s = eng::Sprite::createWithTexture(tex);
        s->setPosition(placeOf(i));
        s->setRotation(float(i % 360));
        s->runAction(eng::RepeatForever::create(eng::RotateBy::create(4.0f, 4.0f * kDegreesPerSecond)));
        scene->addChild(s);
    }
    director->runWithScene(scene);
    director->mainLoop(kFrame);  // the scene enters; its actions start next frame

    // The plain loop's own copy of the turning: the same quads, by hand.
    SDL_Renderer* renderer = platform.renderer();
    SDL_Texture* handle = static_cast<SDL_Texture*>(tex->getHandle());
    SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
    std::vector<float> angles(kSprites);
    for (int i = 0; i < kSprites; ++i) angles[size_t(i)] = float(i % 360);
    const int quadIndices[6] = {0, 1, 2, 0, 2, 3};
    auto plainFrame = [&]() {
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (int i = 0; i < kSprites; ++i) {
            float& a = angles[size_t(i)];
            a += kDegreesPerSecond * kFrame;
            const float r = -a * float(M_PI) / 180.0f;  // clockwise on screen
            const float c = std::cos(r), s = std::sin(r), h = kSide * 0.5f;
            const eng::Vec2 p = placeOf(i);
            const float cx = p.x, cy = float(kHeight) - p.y;
            const float lx[4] = {-h, h, h, -h}, ly[4] = {-h, -h, h, h};
            const float us[4] = {0, 1, 1, 0}, vs[4] = {1, 1, 0, 0};
            SDL_Vertex v[4];
            for (int k = 0; k < 4; ++k) {
                // y up in the quad, y down on screen.
                v[k].position.x = cx + lx[k] * c - ly[k] * s;
                v[k].position.y = cy - (lx[k] * s + ly[k] * c);
                v[k].color = SDL_Color{255, 255, 255, 255};
                v[k].tex_coord.x = us[k];
                v[k].tex_coord.y = vs[k];
            }
            SDL_RenderGeometry(renderer, handle, v, 4, quadIndices, 6);
        }
        device.present();
    };
    auto engineFrame = [&]() {
        director->mainLoop(kFrame);
        device.present();
    };

    using Clock = std::chrono::steady_clock;
    std::vector<double> engineMs, plainMs;
    // One of each first, so neither pays for first-use costs in the figures.
    engineFrame();
    plainFrame();
    for (auto _ : state) {
        auto t0 = Clock::now();
        engineFrame();
        auto t1 = Clock::now();
        plainFrame();
        auto t2 = Clock::now();
        engineMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        plainMs.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
    }
    const double engineMedian = medianOf(engineMs), plainMedian = medianOf(plainMs);
    state.counters["engineMedianMs"] = engineMedian;
    state.counters["plainMedianMs"] = plainMedian;
    state.counters["ratio"] = plainMedian > 0 ? engineMedian / plainMedian : 0.0;
    state.counters["sprites"] = kSprites;
    state.SetLabel(platform.name());

    tex->release();
    eng::Director::reset();
    view.reset();
    platform.shutdown();
}
BENCHMARK(BM_SpritesEngineOverPlainGeometry)->Unit(benchmark::kMillisecond)->Iterations(120)->UseRealTime();

}  // namespace
