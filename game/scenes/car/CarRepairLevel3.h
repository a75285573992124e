// Level 14: the car is serviced with six tools used strictly in order: the
// pump brings both tyres to pressure while a gauge counts up, the hammer
// beats out three dents, the oil can pours oil through a funnel under the
// open bonnet, the spray covers two paint damages, the torch removes three
// scratches, and the towel polishes the body until the level is done.
//
// Targets carry their state in their opacity (255 untreated, 254 being
// treated, 0 done); the tyre targets stay at 254 once pumped, the funnel
// target's tag is 2 once oil was poured, and the pump's tag 2 marks the
// polish done.
#pragma once

#include <array>

#include "game/scenes/car/CarToolFrame.h"
#include "game/scenes/kit/CarBuilder.h"

namespace eng {
class Label;
class Layer;
class ProgressTimer;
class Scene;
}  // namespace eng

class CarRepairLevel3 : public CarToolFrame {
public:
    enum Tool { Pump, Hammer, OilCan, Spray, Torch, Towel, ToolCount };
    static constexpr int kDents = 3;
    static constexpr int kScratches = 3;
    static constexpr int kDamages = 2;
    static constexpr float kHold = 5.0f;
    static constexpr float kOilHold = 4.5f;
    static constexpr float kGaugeEvery = 0.3f;
    static constexpr int kFullPressure = 15;
    static constexpr float kPolishSeconds = 2.0f;
    static constexpr float kRubEvery = 0.8f;

    CarRepairLevel3();
    static eng::Scene* createScene();
    bool init() override;

    void createAll();
    void createPanel();
    void showIndication();
    void TyrePressureIncrease();

    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;

    int pressure() const { return pressure_; }
    // For tests: the gauge's start value, shown at once.
    void setPressure(int value);
    const kit::BuiltCar& getCar() const { return car_; }
    eng::Sprite* getTyreTarget(int i) const { return tyreTargets_[size_t(i)]; }
    eng::Sprite* getProbe() const { return probe_; }
    eng::Sprite* getDent(int i) const { return dents_[size_t(i)]; }
    eng::Sprite* getScratch(int i) const { return scratches_[size_t(i)]; }
    eng::Sprite* getDamage(int i) const { return damages_[size_t(i)]; }
    eng::Sprite* getArrow(int i) const { return arrows_[size_t(i)]; }
    eng::Sprite* getBonnet() const { return bonnet_; }
    eng::Sprite* getFunnel() const { return funnel_; }
    eng::ProgressTimer* getOilBar() const { return oilBar_; }
    eng::Layer* getGauge() const { return gauge_; }
    eng::Label* getPressureLabel() const { return pressureLabel_; }
    eng::Layer* getPanel() const { return panel_; }
    bool polishDone() const;

private:
    void hideIndication() override;
    void toolMoved(int held) override;
    void pumpTyre(int i);
    void tyreFull();
    void hammerDent(int i);
    void dentDone(int i);
    // The end of a target's sub-step: the tool home, a sparkle at the
    // target, and once every target of the tool is at 0 the next tool (true
    // then).
    bool targetDone(int tool, const eng::Sprite* target, eng::Sprite* const* all, size_t count);
    void pourOil();
    void sprayDamage(int i);
    void torchScratch(int i);
    void polish();
    void finish();
    void showPressure();
    void parkArrows();

    int pressure_ = 7;
    int pumped_ = 0;
    kit::BuiltCar car_;
    std::array<eng::Sprite*, 2> tyreTargets_{};
    eng::Sprite* probe_ = nullptr;
    std::array<eng::Sprite*, kDents> dents_{};
    std::array<eng::Sprite*, kScratches> scratches_{};
    std::array<eng::Sprite*, kDamages> damages_{};
    std::array<eng::Sprite*, 3> arrows_{};
    eng::Layer* gauge_ = nullptr;
    eng::Sprite* needle_ = nullptr;
    eng::Label* pressureLabel_ = nullptr;
    eng::Layer* panel_ = nullptr;
    eng::Sprite* panelPicture_ = nullptr;
    eng::Sprite* bonnet_ = nullptr;
    eng::Sprite* funnel_ = nullptr;
    eng::Sprite* oilMap_ = nullptr;
    eng::ProgressTimer* oilBar_ = nullptr;
    eng::Sprite* oilStream_ = nullptr;
    eng::Sprite* canFunnel_ = nullptr;
};
