// Level 15, the engine on a bench, repaired in nine stages. Stages 1 to 5
// are played with the tool panel (unscrew the bonnet, beat out the dents,
// weld, brush, fill the water); stages 6 to 8 each open a repair pop-up over
// the bench (cables, pipe, lights); stage 1 comes back to screw the bonnet
// on again, and stage 9 is the finish.
//
// The stage is the tool panel's tag. Busy states live in running actions and
// opacity marks, never in a touch switch: while the panel runs an action (its
// drop, a move, or the short delay after a hit or an unfinished drag) no
// touch picks anything. A target is 255 to do, 254 once hit, then 127 and 0
// for the two-hit targets; an icon is 150 waiting or done, 255 ready to be
// picked and 0 while its tool is in hand.
#pragma once

#include <array>

#include "game/scenes/kit/Kit.h"
#include "game/scenes/shell/LevelFrame.h"

namespace eng {
class Scene;
class Sprite;
}  // namespace eng

// What a repair pop-up may ask of the bench under it.
class EngineBench {
public:
    virtual ~EngineBench() = default;
    virtual void setPanel(int stage) = 0;
};

class EngineView : public LevelFrame, public EngineBench {
public:
    static constexpr int kScrewCount = 6;
    static constexpr int kDentCount = 9;
    static constexpr int kWeldCount = 3;
    static constexpr int kBrushSpotCount = 3;
    static constexpr int kToolCount = 5;
    static constexpr int kArrowCount = 10;
    static constexpr int kPopupZ = 150;
    // The first icon's tag while the bonnet is screwed on again.
    static constexpr int kRefitTag = 10;

    enum Stage {
        kDropping = 0,
        kScrews = 1,
        kDents = 2,
        kWelds = 3,
        kBrushSpots = 4,
        kWater = 5,
        kCables = 6,
        kPipe = 7,
        kLights = 8,
        kFinished = 9
    };
    static constexpr int kNoTool = -1;

    EngineView();
    static eng::Scene* createScene();
    // The layer alone, as the bench's own create operation.
    static EngineView* create();
    bool init() override;

    void createPanel();
    void registerTouch() { setTouchRegister(); }
    void setPanel(int stage) override;
    void showIndication();
    void hideIndication();

    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;

    // For tests and tools.
    int stage() const;
    bool isRefit() const;
    int heldTool() const { return heldTool_; }
    const kit::LoopSound& toolLoop() const { return toolLoop_; }
    eng::Sprite* panel() const { return panel_; }
    eng::Sprite* bonnet() const { return bonnet_; }
    eng::Sprite* waterCap() const { return waterCap_; }
    eng::Sprite* screw(int i) const { return screws_[size_t(i)]; }
    eng::Sprite* dent(int i) const { return dents_[size_t(i)]; }
    eng::Sprite* weldSpot(int i) const { return welds_[size_t(i)]; }
    eng::Sprite* brushSpot(int i) const { return brushSpots_[size_t(i)]; }
    eng::Sprite* wire(int i) const { return wires_[size_t(i)]; }
    eng::Sprite* pipeCrack(int i) const { return cracks_[size_t(i)]; }
    eng::Sprite* light(int i) const { return lights_[size_t(i)]; }
    eng::Sprite* icon(int i) const { return icons_[size_t(i)]; }
    eng::Sprite* useTool(int i) const { return tools_[size_t(i)]; }
    eng::Sprite* arrow(int i) const { return arrows_[size_t(i)]; }
    // A screw's centre in this layer's space.
    eng::Vec2 screwPoint(int i) const;
    // An icon's centre in this layer's space (where a tool flies home to).
    eng::Vec2 iconPoint(int i) const;
    // Where the finger must be for the held tool to sit at `toolAt`.
    static eng::Vec2 fingerFor(int tool, const eng::Vec2& toolAt);
    // The point of a target that the tool's hit test looks at, from the
    // tool's position.
    static eng::Vec2 probeOf(int tool, const eng::Vec2& toolAt);

private:
    void createBench();
    void pickTool(int tool);
    void dragTool();
    bool tryHit(int tool);
    // The shared part of every hit: the tool is let go, the panel is busy,
    // the arrows go, the target is marked and the tool works, flies home and
    // its icon comes back.
    void startHit(int tool, eng::Sprite* target, const eng::Vec2& snap, eng::FiniteTimeAction* work);
    // One blow of the hammer, torch or brush on a two-hit target.
    void hitEffect(eng::Sprite* target, bool stopsLoop);
    void screwStep(eng::Sprite* screw, bool refit);
    void pourWater();
    void checkStageDone(int tool);
    void sendToolHome(int tool);
    // Opens the pop-up for stages 6 to 8 when a wire, crack or light is hit.
    bool openPopupAt(const eng::Vec2& point);

    int heldTool_ = kNoTool;
    kit::LoopSound toolLoop_;
    eng::Sprite* panel_ = nullptr;
    eng::Sprite* bonnet_ = nullptr;
    eng::Sprite* waterCap_ = nullptr;
    std::array<eng::Sprite*, kScrewCount> screws_{};
    std::array<eng::Sprite*, kDentCount> dents_{};
    std::array<eng::Sprite*, kWeldCount> welds_{};
    std::array<eng::Sprite*, kBrushSpotCount> brushSpots_{};
    std::array<eng::Sprite*, 2> wires_{};
    std::array<eng::Sprite*, 2> cracks_{};
    std::array<eng::Sprite*, 2> lights_{};
    std::array<eng::Sprite*, kToolCount> icons_{};
    std::array<eng::Sprite*, kToolCount> tools_{};
    std::array<eng::Sprite*, kArrowCount> arrows_{};
};
