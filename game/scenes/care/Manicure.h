// Levels 4 and 6, the manicure, for the girl's hand and for Daddy's: one
// program with a table of differences (pictures, points, the file's wiggle).
//
// The hand is washed with a shower (27 drops go wet), dried with a dryer
// (they go dry again), and then, in any order, five broken nails are cut,
// five nails filed, the old polish wiped off and three cream spots filled
// with the mask brush. Each of the six steps counts once; the sixth runs the
// finish and the button trio leads on.
//
// Progress lives in marks: drop opacity (0 dry, 255 wet), broken nails (255
// uncut, 250 cut), file markers (scale 1 to file, 0 filed), old polish (the
// remover's scrub counter, 0 with scale 0 wiped) and creams (the brush's
// fill counter, 255 full).
#pragma once

#include <array>

#include "game/scenes/kit/ToolStep.h"
#include "game/scenes/shell/LevelFrame.h"

namespace eng {
class ParticleSystem;
class Scene;
class Sprite;
}  // namespace eng

struct ManicureLook;

class Manicure : public LevelFrame {
public:
    static constexpr int kNailCount = 5;
    static constexpr int kDropCount = 27;
    static constexpr int kDirtCount = 4;
    static constexpr int kCreamCount = 4;  // cream 4 waits parked, never a target
    static constexpr int kStepCount = 6;

    // The held-tool numbers.
    enum Tool { kNoTool = 0, kShower = 1, kDryer = 2, kCutter = 3, kFile = 4, kRemover = 5, kMask = 6 };

    bool init() override;

    void CreatePlayArea();
    void CreateLeftPanel();
    void particle_method();
    void EyeClipper_Texture();
    // The finish test: at six steps the finish runs, once.
    void LevelDoneCount();

    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;

    // For tests and tools; numbers count from 1 like the level's own.
    int heldTool() const { return rack_.held(); }
    std::string heldForTouch() const override { return rack_.heldDescription(); }
    int stepCount() const { return stepCount_; }
    const kit::ToolStep* step(int tool) const { return rack_.step(tool); }
    eng::Sprite* hand() const { return hand_; }
    eng::Sprite* waterDrop(int k) const;
    eng::Sprite* brokenNail(int i) const;
    eng::Sprite* fileMarker(int i) const;
    eng::Sprite* oldPolish(int i) const;
    eng::Sprite* cream(int i) const;
    eng::Sprite* dirtSpot(int i) const;
    eng::Sprite* tick(int k) const;  // 1 cutter, 2 remover, 3 mask, 4 file
    eng::Sprite* panelIcon(int tool) const;
    eng::Sprite* useTool(int tool) const;
    eng::Sprite* tipProbe(int tool) const;
    eng::Sprite* hintHand(int k) const { return k == 1 ? hint1_ : (k == 2 ? hint2_ : nullptr); }
    const ManicureLook& look() const { return look_; }

protected:
    explicit Manicure(const ManicureLook& look);

private:
    void firstMembers() override;
    std::string openingVoiceFile() const override;

    void addShowerAndDryer();
    void addSteps();
    void stepDone();
    void bringLaterIcons();
    void cutNail(int i);
    void fileNail(int i);
    void creamSparkle(int i);

    const ManicureLook& look_;
    kit::ToolRack rack_;
    int stepCount_ = 0;
    eng::Sprite* hand_ = nullptr;
    eng::Sprite* hint1_ = nullptr;
    eng::Sprite* hint2_ = nullptr;
    eng::ParticleSystem* showerSpray_ = nullptr;
    eng::ParticleSystem* dryerAir_ = nullptr;
    eng::Sprite* removerBottle_ = nullptr;
    eng::Sprite* maskBottle_ = nullptr;
    std::array<eng::Sprite*, kDropCount> drops_{};
    std::array<eng::Sprite*, kNailCount> markers_{};
    std::array<eng::Sprite*, kNailCount> nails_{};
    std::array<eng::Sprite*, kNailCount> broken_{};
    std::array<eng::Sprite*, kNailCount> polish_{};
    std::array<eng::Sprite*, kDirtCount> dirt_{};
    std::array<eng::Sprite*, kCreamCount> creams_{};
    std::array<eng::Sprite*, kStepCount> icons_{};
    std::array<eng::Sprite*, kStepCount> tools_{};
    std::array<eng::Sprite*, kStepCount> probes_{};
    std::array<eng::Sprite*, 4> ticks_{};
};

class Manicure_Girl : public Manicure {
public:
    Manicure_Girl();
    static eng::Scene* createScene();
};

class Manicure_Daddy : public Manicure {
public:
    Manicure_Daddy();
    static eng::Scene* createScene();
    // Daddy's scene names its finish test so; it is the same test.
    void LevelDoneCheck() { LevelDoneCount(); }
};
