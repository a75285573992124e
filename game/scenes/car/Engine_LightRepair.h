// The light pop-up of the engine bench: six lamp pieces are dragged onto two
// lamp backs. The last piece hands the bench back to the bonnet, to be
// screwed on again.
#pragma once

#include <array>

#include "game/scenes/car/EnginePopup.h"

class Engine_LightRepair : public EngineDragPopup {
public:
    static constexpr int kPieceCount = 6;

    Engine_LightRepair();
    static Engine_LightRepair* create();

    eng::Sprite* lampBack(int k) const { return backs_[size_t(k)]; }
    eng::Sprite* target(int k) const { return targets_[size_t(k)]; }
    eng::Vec2 targetPoint(int k) const override;

protected:
    void buildTask() override;
    eng::Vec2 arrowPoint(int k) const override;
    eng::Vec2 placedPoint(int k) const override;
    void onPlaced(int) override {}
    void onAllPlaced() override;

private:
    std::array<eng::Sprite*, 2> backs_{};
    std::array<eng::Sprite*, kPieceCount> targets_{};
};
