// Level 13: the family car stands with two punctured tyres. Tapping a car
// tyre opens its close-up, where two holes are repaired with eleven tools
// in a fixed order: the pliers pull the screws, the spray wets the holes,
// the towel dries them, the glue tube fills them, two of six plugs go in
// and the paint covers them. Both car tyres done: the level is finished.
//
// State lives in the nodes: a screw's tag (2 pulled), a water bar's
// percentage and opacity, a hole's opacity, a cream's scale, a plug's
// opacity; the number of repaired car tyres is this layer's own tag.
#pragma once

#include <array>

#include "game/scenes/car/CarToolFrame.h"

namespace eng {
class Layer;
class ProgressTimer;
class Scene;
}  // namespace eng

class TyreRepair : public CarToolFrame {
public:
    enum Tool { Pliers, Spray, Towel, Glue, FirstPlug, LastPlug = 9, Paint, ToolCount };
    static constexpr int kHoles = 2;
    static constexpr int kScrewPulled = 2;
    // Input held while each tool's animation runs.
    static constexpr float kPliersHold = 2.1f;
    static constexpr float kSprayHold = 2.3f;
    static constexpr float kTowelHold = 2.1f;
    static constexpr float kGlueHold = 2.3f;
    static constexpr float kPaintHold = 3.5f;
    // The paint's completion comes after the brush's last move.
    static constexpr float kPaintDone = 3.6f;

    TyreRepair();
    static eng::Scene* createScene();
    bool init() override;

    void createCar();
    void CreateTyreScroll();
    void showIndicationOnBegin();
    void ResetTyreLayer();

    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;

    int tyresDone() const { return getTag(); }
    int whichTyre() const { return whichTyre_; }
    eng::Layer* getTyreLayer() const { return tyreLayer_; }
    eng::Sprite* getCarTyre(int i) const { return carTyres_[size_t(i)]; }
    eng::Sprite* getCarTyreArrow(int i) const { return carTyreArrows_[size_t(i)]; }
    eng::Sprite* getTray(int i) const { return trays_[size_t(i)]; }
    eng::Sprite* getHole(int k) const { return holes_[size_t(k)]; }
    eng::Sprite* getScrew(int k) const { return screws_[size_t(k)]; }
    eng::ProgressTimer* getWaterBar(int k) const { return bars_[size_t(k)]; }
    eng::Sprite* getCream(int k) const { return creams_[size_t(k)]; }
    eng::Sprite* getPlug(int k) const { return plugs_[size_t(k)]; }
    eng::Sprite* getHoleArrow(int k) const { return holeArrows_[size_t(k)]; }
    // Where the tool must stand to treat hole k (the centre of its part, in
    // this layer's space).
    eng::Vec2 targetOf(int tool, int k) const;
    // Whether hole k still needs the tool.
    bool needs(int tool, int k) const;

private:
    void hideIndication() override;
    void toolMoved(int held) override;
    void openTyre(int k);
    void treat(int tool, int k);
    void pullScrew(int k);
    void sprayHole(int k);
    void dryHole(int k);
    void glueHole(int k);
    void plugHole(int k);
    void paintHole(int k);
    void paintDone(int k);
    // The end of a sub-step: a sparkle, the tool home, and once both holes
    // are done with the tool, the tool out and the next one in (true then).
    bool handOver(int tool, const eng::Vec2& sparkleAt, bool (TyreRepair::*done)(int) const);
    void trayIn(int tray, float seconds);
    void trayOut(int tray, float seconds);
    eng::Node* targetNode(int tool, int k) const;
    bool bothHoles(bool (TyreRepair::*done)(int) const) const;
    bool screwOut(int k) const;
    bool wet(int k) const;
    bool dry(int k) const;
    bool glued(int k) const;
    bool plugged(int k) const;
    bool painted(int k) const;

    int whichTyre_ = 1;
    eng::Sprite* body_ = nullptr;
    std::array<eng::Sprite*, 2> carTyres_{};
    std::array<eng::Sprite*, 2> carTyreArrows_{};
    std::array<eng::Sprite*, 2> trays_{};
    std::array<eng::Vec2, 2> trayHomes_{};
    eng::Layer* tyreLayer_ = nullptr;
    eng::Sprite* tyre_ = nullptr;
    std::array<eng::Sprite*, kHoles> holes_{};
    std::array<eng::Sprite*, kHoles> screws_{};
    std::array<eng::ProgressTimer*, kHoles> bars_{};
    std::array<eng::Sprite*, kHoles> creams_{};
    std::array<eng::Sprite*, kHoles> plugs_{};
    std::array<eng::Sprite*, kHoles> holeArrows_{};
    eng::Sprite* blueTube_ = nullptr;
    eng::Sprite* cap_ = nullptr;
};
