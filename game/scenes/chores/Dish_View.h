// Level 2, first stage: dishes at the sink. The player opens the tap, puts
// the three dirty dishes from the stack into the sink, then for each dish in
// turn taps it to bring it to the washing spot and rubs it with the sponge
// until its five foam spots are full; the washed dish is rinsed and set
// aside by a timed animation. Closing the tap after the third dish hands
// over to the dish rack.
//
// Progress lives in the sprites' opacity marks (a dish: 150 waiting, 255
// can be dragged, 254 just picked, 253 in the sink or at the washing spot,
// 252 washed; a foam spot's opacity is its wash progress) and in the step
// below. A hint hand's scale is also the gate of the step it points at.
#pragma once

#include <array>

#include "game/scenes/kit/Kit.h"
#include "game/scenes/shell/LevelFrame.h"

namespace eng {
class ParticleSystem;
class Scene;
class Sprite;
}  // namespace eng

class Dish_View : public LevelFrame {
public:
    static constexpr int kDishCount = 3;
    static constexpr int kFoamPerDish = 5;
    static constexpr int kHintHandCount = 19;

    // What the touch is doing. The "just" steps (tap opened, dish sent, tap
    // closed) last only until the touch ends.
    enum Step {
        kIdle = 0,
        kTapOpened = 2,
        kDishInHand = 3,    // + dish index: 3, 4, 5
        kDishSent = 8,      // + 2 * dish index: 8, 10, 12
        kSpongeOnDish = 9,  // + 2 * dish index: 9, 11, 13
        kSpongeSpent = 15,  // kSpongeOnDish + 2 * kDishCount: after the last wash, cleans nothing
        kTapClosed = 18,
    };

    // The hands that are ever shown, by what they point at.
    enum Hand {
        kTapHand,
        kStackHand,
        kDish1Hand,
        kSpongeHand,
        kDish2Hand,
        kDish3Hand,
        kTapOffHand,
        kHandsInUse
    };

    Dish_View();
    static eng::Scene* createScene();
    bool init() override;

    void Create_PlayArea();
    void first_particle();
    void Dish_particle();
    // Hands over to the dish rack, without a transition.
    void Dish_Second_Class();

    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;

    int step() const { return step_; }
    eng::Sprite* dish(int i) const { return dishes_[size_t(i)]; }
    eng::Sprite* dishDirt(int i) const { return dirt_[size_t(i)]; }
    eng::Sprite* outline(int i) const { return outlines_[size_t(i)]; }
    eng::Sprite* foam(int dishIndex, int spot) const { return foam_[size_t(dishIndex)][size_t(spot)]; }
    eng::Sprite* sponge() const { return sponge_; }
    eng::Sprite* probe() const { return probe_; }
    eng::Sprite* sinkZone() const { return sinkZone_; }
    eng::Sprite* tapOff() const { return tapOff_; }
    eng::Sprite* tapOn() const { return tapOn_; }
    eng::ParticleSystem* water() const { return water_; }
    eng::ParticleSystem* bubbles() const { return bubbles_; }
    eng::Sprite* hand(Hand h) const { return hands_[size_t(h)]; }
    const kit::LoopSound& rubSound() const { return rub_; }

private:
    void firstMembers() override;

    // The touch-began cases, each true when it took the touch.
    bool openTap(const eng::Vec2& p);
    bool pickDish(const eng::Vec2& p);
    bool sendDishToWash(int i, const eng::Vec2& p);
    bool takeSpongeFor(int i, const eng::Vec2& p);
    bool takeSpentSponge(const eng::Vec2& p);
    bool closeTap(const eng::Vec2& p);
    void liftSponge(const eng::Vec2& p);

    void dragDish(int i, const eng::Vec2& p);
    void scrub(int i, const eng::Vec2& p);
    void dishWashed(int i);

    static bool isHandUp(const eng::Sprite* hand);
    bool isSpongeInHand() const;

    int step_ = kIdle;
    kit::LoopSound rub_;

    eng::Sprite* probe_ = nullptr;
    eng::Sprite* sinkZone_ = nullptr;
    eng::Sprite* tapOff_ = nullptr;
    eng::Sprite* tapOn_ = nullptr;
    eng::ParticleSystem* water_ = nullptr;
    eng::ParticleSystem* bubbles_ = nullptr;
    eng::Sprite* spongeBox_ = nullptr;
    eng::Sprite* sponge_ = nullptr;
    std::array<eng::Sprite*, kDishCount> dishes_{};
    std::array<eng::Sprite*, kDishCount> dirt_{};
    std::array<eng::Sprite*, kDishCount> outlines_{};
    std::array<std::array<eng::Sprite*, kFoamPerDish>, kDishCount> foam_{};
    std::array<eng::Sprite*, kHintHandCount> hands_{};
};
