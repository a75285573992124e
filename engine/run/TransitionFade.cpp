#include "engine/run/TransitionFade.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/platform/Log.h"
#include "engine/run/Director.h"
#include "engine/scene/RenderQueue.h"

namespace eng {

namespace {

const char* const kTag = "transition";

// The same slack the scheduler gives due times: float frames of 1/60 s add
// up to the length of the fade.
constexpr double kEndSlack = 1e-6;

}  // namespace

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    auto* t = new TransitionFade();
    t->init();
    if (!std::isfinite(duration) || duration < 0.0f) {
        logMessage(LogLevel::Warn, kTag, "fade length %g is not valid; using 0", double(duration));
        duration = 0.0f;
    }
    if (!scene) {
        logMessage(LogLevel::Warn, kTag, "fade into no scene; fading into an empty one");
        scene = Scene::create();
    }
    scene->retain();
    t->in_ = scene;
    t->duration_ = duration;
    t->color_ = color;
    t->autorelease();
    return t;
}

TransitionFade::~TransitionFade() {
    if (in_) in_->release();
    if (out_) out_->release();
}

void TransitionFade::onEnter() {
    Scene::onEnter();
    // Entered at once, so the new scene's timers count from the fade's start.
    if (in_ && !in_->isRunning()) in_->onEnter();
}

void TransitionFade::onExit() {
    Scene::onExit();
    if (out_) {
        if (!outCovered_) {
            if (out_->isRunning()) out_->onExit();
            out_->cleanup();
        }
        out_->release();
        out_ = nullptr;
    }
    if (!in_) return;
    if (finished_) {
        in_->onEnterTransitionDidFinish();
    } else if (in_->isRunning()) {
        // Torn down mid-fade: the new scene leaves with us.
        in_->onExitTransitionDidStart();
        in_->onExit();
        in_->cleanup();
    }
}

void TransitionFade::step(float dt) {
    if (finished_) return;
    elapsed_ += double(dt);
    if (elapsed_ + kEndSlack >= double(duration_)) finished_ = true;
}

void TransitionFade::visit(VisitContext& ctx, const AffineTransform& parentToWorld, uint8_t parentOpacity) {
    const double t = duration_ > 0.0f ? std::min(1.0, std::max(0.0, elapsed_ / double(duration_))) : 1.0;
    const bool firstHalf = t < 0.5 && !finished_;
    Scene* shown = firstHalf ? out_ : in_;
    if (shown) shown->visit(ctx, parentToWorld, parentOpacity);
    if (!ctx.queue) return;

    // Dark at the middle: the old scene goes into the colour, the new one
    // comes out of it.
    const double cover = finished_ ? 0.0 : (firstHalf ? t * 2.0 : (1.0 - t) * 2.0);
    const uint8_t alpha = uint8_t(std::lround(std::min(1.0, std::max(0.0, cover)) * 255.0));
    if (alpha == 0) return;
    const Size win = Director::getInstance()->getWinSize();
    const Vec2 corners[4] = {{0, 0}, {win.width, 0}, {win.width, win.height}, {0, win.height}};
    QueueVertex quad[4];
    for (int i = 0; i < 4; ++i) {
        quad[i].pos = parentToWorld.apply(corners[i]);
        quad[i].color = Color4B(color_.r, color_.g, color_.b, alpha);
    }
    // Over everything either scene draws, whatever its global z-order.
    ctx.queue->addQuad(nullptr, BlendMode::Alpha, quad, std::numeric_limits<float>::max());
}

}  // namespace eng
