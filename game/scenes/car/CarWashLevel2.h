// Level 16: a dirty car goes through the car wash in six steps, one tool
// each: shower, soap, a first wipe, the wash machine (tapped, it drives
// over the car), a second wipe and the dryer. Progress over the car lives
// in 34 coverage markers whose tag is 10 once treated in the current step.
#pragma once

#include <array>

#include "game/scenes/car/CarToolFrame.h"

namespace eng {
class Layer;
class ParticleSystem;
class Scene;
}  // namespace eng

class CarWashLevel2 : public CarToolFrame {
public:
    enum Tool { Shower, Soap, FirstWipe, Machine, SecondWipe, Dryer, ToolCount };
    static constexpr int kMarkers = 34;
    static constexpr int kTreated = 10;
    static constexpr float kDryerSeconds = 4.0f;
    static constexpr float kRubEvery = 0.6f;
    static const eng::Vec2 kMachineWaits;

    CarWashLevel2();
    static eng::Scene* createScene();
    bool init() override;

    void createAll();
    void createPanel();

    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;

    eng::Sprite* getMarker(int i) const { return markers_[size_t(i)]; }
    const eng::Vec2& markerPoint(int i) const;
    eng::Sprite* getDirt(int layer) const { return dirt_[size_t(layer - 1)]; }
    eng::Sprite* getBody() const { return body_; }
    eng::Sprite* getFoam() const { return foam_; }
    eng::Sprite* getMudCover() const { return mud_; }
    eng::Layer* getPanel() const { return panel_; }
    eng::ParticleSystem* getShowerParticles() const { return shower_; }
    eng::ParticleSystem* getSteam() const { return steam_; }
    eng::ParticleSystem* getSoapParticles() const { return soap_; }
    // The tool's hit rectangle: lower-left corner at the use tool.
    eng::Rect hitRect() const;

private:
    void hideIndication() override;
    void toolMoved(int held) override;
    void treatMarkers();
    void treat(eng::Sprite* marker);
    void endMarkerStep();
    void runMachine();
    void dryerContact();
    void finish();

    eng::Sprite* body_ = nullptr;
    std::array<eng::Sprite*, 2> tyres_{};
    std::array<eng::Sprite*, 4> dirt_{};
    eng::Sprite* mud_ = nullptr;
    eng::Sprite* foam_ = nullptr;
    std::array<eng::Sprite*, kMarkers> markers_{};
    eng::ParticleSystem* soap_ = nullptr;
    eng::ParticleSystem* steam_ = nullptr;
    eng::ParticleSystem* shower_ = nullptr;
    eng::Layer* panel_ = nullptr;
    eng::Sprite* panelPicture_ = nullptr;
    eng::Sprite* curtain_ = nullptr;
};
