// Level 2, second stage: the dish rack. The three washed dishes stand on
// the right; the player drags them one by one into their slots in the rack
// on the left. The third one in finishes the level.
//
// Marks: dishes 2 and 3 are at 254 while waiting or just picked and at 255
// when they can be taken; a placed dish is at scale 0; a rack slot is at
// opacity 0 while empty, blinks while its dish is in hand and is at 255
// once filled. Dish 1's gate is the sliding hint hand's scale.
#pragma once

#include <array>

#include "game/scenes/shell/LevelFrame.h"

namespace eng {
class Scene;
class Sprite;
}  // namespace eng

class Dish_Second_View : public LevelFrame {
public:
    static constexpr int kDishCount = 3;
    static constexpr int kHintHandCount = 9;

    Dish_Second_View();
    // Made only by the sink stage when its tap is closed.
    static eng::Scene* createScene();
    bool init() override;

    void Create_PlayArea();
    void Dish_Stand_Particle();
    void Dish_Second_Particle();
    // Nothing zooms in this stage.
    void Level_zoom() {}

    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;

    // 0 none, 1..3 the dish in hand.
    int heldDish() const { return held_; }
    eng::Sprite* dish(int i) const { return dishes_[size_t(i)]; }
    eng::Sprite* slot(int i) const { return slots_[size_t(i)]; }
    eng::Sprite* rackLayer(int i) const { return layers_[size_t(i)]; }
    eng::Sprite* stand() const { return stand_; }
    eng::Sprite* hintHand() const { return hands_[0]; }

private:
    void firstMembers() override;
    void pick(int i, const eng::Vec2& p);
    void place(int i);

    int held_ = 0;
    eng::Sprite* stand_ = nullptr;
    std::array<eng::Sprite*, kDishCount> dishes_{};
    std::array<eng::Sprite*, kDishCount> layers_{};
    std::array<eng::Sprite*, kDishCount> slots_{};
    std::array<eng::Sprite*, kHintHandCount> hands_{};
};
