// The ironing's second stage: four folded clothes go, one at a time and in a
// fixed order, into their places in the wardrobe. The ironing stage replaces
// itself by this scene; after the fourth cloth the finish sequence runs once
// and the button trio leads on.
//
// A folded cloth at opacity 255 is the next one, 150 is waiting and 0 is
// placed (then parked). A wardrobe place is 0 while empty, blinks between 0
// and 150 while its cloth is held, and is 255 once filled.
#pragma once

#include <array>

#include "engine/base/Types.h"
#include "game/scenes/shell/LevelFrame.h"

namespace eng {
class Scene;
class Sprite;
}  // namespace eng

class Ironing_Fun_Third_View : public LevelFrame {
public:
    static constexpr int kClothCount = 4;
    static constexpr int kNothingHeld = 0;

    Ironing_Fun_Third_View();
    static eng::Scene* createScene();
    bool init() override;

    void Create_PlayArea();

    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;

    // For tests and tools: k counts from 1.
    eng::Sprite* foldedCloth(int k) const;
    eng::Sprite* wardrobePlace(int k) const;
    int heldCloth() const { return held_; }
    bool isPlaced(int k) const;
    bool isDone() const { return done_ != 0; }
    // How many times the finish sequence has run.
    int finishCount() const { return finishes_; }

    static eng::Vec2 home(int k);
    // The finger lifts a held cloth this far above itself.
    static float liftY();

private:
    void firstMembers() override;
    void pick(int k);
    void place(int k);
    void finishWhenAllPlaced();

    int held_ = kNothingHeld;
    std::array<int, kClothCount> placed_{};
    int done_ = 0;
    int finishes_ = 0;

    std::array<eng::Sprite*, kClothCount> clothes_{};
    std::array<eng::Sprite*, kClothCount> places_{};
};
