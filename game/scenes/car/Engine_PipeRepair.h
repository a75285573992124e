// The pipe pop-up of the engine bench: four patches are dragged onto the
// four holes of a pipe. The last patch hands the bench its light stage.
#pragma once

#include <array>

#include "game/scenes/car/EnginePopup.h"

class Engine_PipeRepair : public EngineDragPopup {
public:
    static constexpr int kHoleCount = 4;

    Engine_PipeRepair();
    static Engine_PipeRepair* create();

    eng::Sprite* hole(int k) const { return holes_[size_t(k)]; }
    eng::Vec2 targetPoint(int k) const override;

protected:
    void buildTask() override;
    eng::Vec2 arrowPoint(int k) const override;
    eng::Vec2 placedPoint(int k) const override;
    void onPlaced(int k) override;
    void onAllPlaced() override;

private:
    std::array<eng::Sprite*, kHoleCount> holes_{};
};
