// The cable pop-up of the engine bench: two broken cables are joined by
// dragging a spark from one loose end to its partner. Ends that are joined
// cannot be picked again; the last joint hands the bench its pipe stage.
#pragma once

#include <array>

#include "game/scenes/car/EnginePopup.h"

namespace eng {
class ParticleSystem;
}

class Engine_CableJoint : public EnginePopup {
public:
    static constexpr int kEndCount = 4;
    static constexpr float kReach = 50.0f;

    Engine_CableJoint();
    // Made the same way as the other two pop-ups; null when it cannot build.
    static Engine_CableJoint* create();

    // The fixed layer point of an end, and the end it joins.
    static eng::Vec2 endPoint(int end);
    static int partnerOf(int end) { return end ^ 1; }
    bool isJoined(int end) const { return joined_[size_t(end)]; }
    eng::Sprite* cable(int k) const { return cables_[size_t(k)]; }
    eng::ParticleSystem* spark() const { return spark_; }

protected:
    void buildTask() override;
    void pick(const eng::Vec2& point) override;
    void drag(const eng::Vec2& point) override;
    void release() override;

private:
    std::array<eng::Sprite*, 2> cables_{};
    std::array<bool, kEndCount> joined_{};
    eng::ParticleSystem* spark_ = nullptr;
};
