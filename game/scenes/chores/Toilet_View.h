// Level 3, the toilet, cleaned with four tools in a fixed order: the germ
// spray wipes out five germs, the toilet cleaner is poured into the bowl and
// it flushes, the spray bottle covers the bowl with nine drops, and the brush
// scrubs until ten foam spots are full. A timer clock runs for a moment, the
// foam is cleared and the level is done.
//
// Progress lives in opacity marks: germs fade out (255 to 0), drops show at
// once (0 to 255) and foam fills in (0 to 255). A panel icon is 255 when its
// tool can be taken, 100 while it waits and 150 once its step is done; while
// its tool is in hand the icon stands at scale 0.
#pragma once

#include <array>

#include "game/scenes/kit/Kit.h"
#include "game/scenes/shell/LevelFrame.h"

namespace eng {
class ParticleSystem;
class Scene;
class Sprite;
}  // namespace eng

class Toilet_View : public LevelFrame {
public:
    static constexpr int kGermCount = 5;
    static constexpr int kDropCount = 9;
    static constexpr int kFoamCount = 10;
    static constexpr int kToolCount = 4;

    // The tools, numbered as the held-tool value (0 is none).
    enum Tool { kNoTool = 0, kGermSpray = 1, kCleaner = 2, kBottle = 3, kBrush = 4 };

    Toilet_View();
    static eng::Scene* createScene();
    bool init() override;

    void Create_PlayArea();
    void Create_Tools();
    void First_tool_particle();
    void Clock_Method();
    void Clock_Sound();
    void Level_zoom();

    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;

    // For tests and tools: k counts from 1 like the level's own numbering.
    int heldTool() const { return heldTool_; }
    eng::Sprite* germ(int k) const;
    eng::Sprite* sprayDrop(int k) const;
    eng::Sprite* foamSpot(int k) const;
    eng::Sprite* panelIcon(int k) const;
    eng::Sprite* useTool(int k) const;
    eng::Sprite* topDirt() const { return topDirt_; }
    eng::Sprite* middleDirt() const { return middleDirt_; }
    eng::Sprite* bottomDirt() const { return bottomDirt_; }
    eng::Sprite* flush() const { return flush_; }
    eng::Sprite* toolPanel() const { return panel_; }
    eng::Sprite* tipProbe() const { return probe_; }
    eng::ParticleSystem* bubbles() const { return bubbles_; }
    const kit::LoopSound& brushSound() const { return brushSound_; }
    // The clock's face, null until the clock has started.
    eng::Sprite* clockFace() const { return clockFace_; }

private:
    void firstMembers() override;

    void pickTool(int k);
    void sprayGerms();
    void pourCleaner();
    void sprayDrops();
    void scrubFoam();
    // The step of the held tool is done: it flies to its rest point and
    // vanishes, its icon comes back dimmed and the next icon lights up.
    void finishStep(int k);
    void releaseTool(int k);
    void clearDirtLater(eng::Sprite* dirt);

    int heldTool_ = kNoTool;
    kit::LoopSound brushSound_;
    eng::Sprite* probe_ = nullptr;
    eng::Sprite* topDirt_ = nullptr;
    eng::Sprite* middleDirt_ = nullptr;
    eng::Sprite* bottomDirt_ = nullptr;
    eng::Sprite* flush_ = nullptr;
    eng::Sprite* panel_ = nullptr;
    eng::Sprite* clockFace_ = nullptr;
    eng::ParticleSystem* bubbles_ = nullptr;
    std::array<eng::Sprite*, kGermCount> germs_{};
    std::array<eng::Sprite*, kDropCount> drops_{};
    std::array<eng::Sprite*, kFoamCount> foam_{};
    std::array<eng::Sprite*, kToolCount> icons_{};
    std::array<eng::Sprite*, kToolCount> tools_{};
};
