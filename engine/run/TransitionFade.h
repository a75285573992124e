// Replaces one scene by another through a colour: the old scene fades out to
// the colour in the first half, the new one fades in during the second. The
// new scene is entered when the transition starts, so its timers count from
// then. No touch or key reaches either scene meanwhile.
#pragma once

#include "engine/scene/Scene.h"

namespace eng {

class TransitionFade : public Scene {
public:
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color = Color3B::BLACK);
    ~TransitionFade() override;

    Scene* getInScene() const { return in_; }
    Scene* getOutScene() const { return out_; }
    float getDuration() const { return duration_; }
    bool isFinished() const { return finished_; }

    void onEnter() override;
    void onExit() override;
    void visit(VisitContext& ctx, const AffineTransform& parentToWorld, uint8_t parentOpacity) override;
    void step(float dt);

private:
    TransitionFade() = default;
    Scene* in_ = nullptr;   // retained
    Scene* out_ = nullptr;  // retained
    float duration_ = 0;
    double elapsed_ = 0;
    Color3B color_;
    bool finished_ = false;
    // The out-scene was pushed over, not replaced: it stays on the stack and
    // is neither exited nor cleaned up when the fade ends.
    bool outCovered_ = false;
    friend class Director;
};

}  // namespace eng
