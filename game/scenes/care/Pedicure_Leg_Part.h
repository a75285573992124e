// The fish spa that opens levels 5 and 7: a leg rests in a bowl while four
// fish swim about it. Nothing here is played; closing the story overlay
// starts the timed run (voice, sparkle) and 8 s later the stage replaces
// itself, without a transition, by the pedicure of the same character.
//
// The girl's and Daddy's stages are one program with a table of
// differences: the pedicure that follows and where two fish paths end.
// Daddy's stage shows the girl's leg too, as it always has.
#pragma once

#include <array>

#include "game/scenes/shell/LevelFrame.h"
#include "game/scenes/shell/StoryView.h"

namespace eng {
class ParticleSystem;
class Scene;
class Sprite;
}  // namespace eng

struct FishSpaLook;

class Pedicure_Leg_Part : public LevelFrame, public StoryStartedStage {
public:
    static constexpr int kFishCount = 4;
    static constexpr float kSwitchSeconds = 8.0f;
    static constexpr float kVoiceSeconds = 0.5f;
    static constexpr float kSparkleSeconds = 6.5f;

    bool init() override;
    void CreatePlayArea();
    // The overlay's close: voice after 0.5 s, sparkle after 6.5 s, the
    // pedicure after 8 s. A second call changes nothing.
    void View_change() override;
    void particle_method();

    eng::Sprite* fish(int k) const { return k >= 1 && k <= kFishCount ? fish_[size_t(k - 1)] : nullptr; }
    eng::Sprite* leg() const { return leg_; }
    eng::Sprite* waterOverlay() const { return overlay_; }
    eng::ParticleSystem* sparkle() const { return sparkle_; }
    // The two durations of the water's pulse, drawn once per visit.
    float pulseUpSeconds() const { return pulseUp_; }
    float pulseDownSeconds() const { return pulseDown_; }
    bool switchStarted() const { return switchStarted_; }

protected:
    explicit Pedicure_Leg_Part(const FishSpaLook& look);

private:
    std::string openingVoiceFile() const override;
    // Replaces the running scene by the pedicure, but only while this stage
    // is still the running scene: a stage left for the map must not pull
    // the player back.
    void switchToPedicure();

    const FishSpaLook& look_;
    eng::Sprite* leg_ = nullptr;
    eng::Sprite* overlay_ = nullptr;
    eng::ParticleSystem* sparkle_ = nullptr;
    std::array<eng::Sprite*, kFishCount> fish_{};
    float pulseUp_ = 0.0f;
    float pulseDown_ = 0.0f;
    bool switchStarted_ = false;
};

class Pedicure_Leg_Part_Girl : public Pedicure_Leg_Part {
public:
    Pedicure_Leg_Part_Girl();
    static eng::Scene* createScene();
};

class Pedicure_Leg_Part_Daddy : public Pedicure_Leg_Part {
public:
    Pedicure_Leg_Part_Daddy();
    static eng::Scene* createScene();
};
