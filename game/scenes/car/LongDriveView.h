// Level 18, the long drive: an endless run on a two-lane road. The family
// car stays on the left while five parallax layers and ten recycled barriers
// scroll from right to left. Holding the accelerator raises the drive speed,
// the two lane buttons move the car between the lanes, and every barrier that
// passes the car scores a point. When the car's first tyre touches a barrier
// the run ends and the score screen is laid over the scene.
//
// The drive step moves everything by the drive speed (points per step at 60
// frames a second) scaled by the game time the step covers, so the road runs
// as fast at any frame rate; a long step moves the barriers in pieces, so
// that none can jump over the tyre between two collision tests. The home
// button carries both the navigation lock and the drive loop: a crash that
// stops the loop also cancels a pending return to the map.
#pragma once

#include <array>
#include <functional>

#include "game/scenes/shell/LevelFrame.h"

namespace eng {
class Label;
class Layer;
class Scene;
class Sprite;
}  // namespace eng

class LongDriveView : public LevelFrame {
public:
    static constexpr int kLayerCount = 5;
    static constexpr int kTilesPerLayer = 4;
    static constexpr int kBarrierCount = 10;
    static constexpr int kMinSpeed = 5;
    static constexpr int kMaxSpeed = 50;
    static constexpr int kScoreScreenZ = 1000;
    // Accelerator tags.
    static constexpr int kNeverPressed = 0;
    static constexpr int kReleased = 1;
    static constexpr int kHeld = 10;
    // Barrier tags.
    static constexpr int kPlacedAtStart = 0;
    static constexpr int kRecycled = 1;
    static constexpr int kScored = 10;
    // One drive step covers this much game time at the Part's pace.
    static constexpr float kStepSeconds = 1.0f / 60.0f;

    LongDriveView();
    static eng::Scene* createScene();
    bool init() override;

    void createBG();
    void createCAR();
    void createDaddy();
    void createGirl();
    void moveCar();
    void reSetBarrier(int index);
    void update(float dt) override;

    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;

    // For tests, tools and benchmarks.
    int score() const;
    int driveSpeed() const { return speed_; }
    void setDriveSpeed(int speed) { speed_ = speed; }
    bool isDriving() const { return driving_; }
    bool hasCrashed() const { return crashed_; }
    int lane() const { return lane_; }
    void setLane(int lane);
    eng::Sprite* homeButton() const { return home_; }
    eng::Sprite* accelerator() const { return accelerator_; }
    eng::Sprite* upButton() const { return up_; }
    eng::Sprite* downButton() const { return down_; }
    eng::Label* scoreLabel() const { return scoreLabel_; }
    eng::Layer* carLayer() const { return car_; }
    eng::Sprite* firstTyre() const { return firstTyre_; }
    eng::Sprite* secondTyre() const { return secondTyre_; }
    eng::Sprite* barrier(int i) const { return barriers_[size_t(i)]; }
    eng::Sprite* tile(int layer, int t) const { return tiles_[size_t(layer)][size_t(t)]; }
    // The first tyre's point in this layer's space (what the collision tests).
    eng::Vec2 tyrePoint() const;
    // The barrier the tyre's point is in, or -1.
    int collidingBarrier() const;
    // The drive step for `seconds` of game time: what moveCar does before it
    // re-arms itself (benchmarks time it alone).
    void driveStep(float seconds);
    // How many barriers have been recycled (a benchmark's count).
    long recycledCount() const { return recycled_; }

private:
    void press(eng::Sprite* button);
    void startDriving();
    // Moves the barriers left by `s`, scoring those that pass the car and
    // recycling those behind it.
    void moveBarriers(float s);
    void crash();
    // The repeating speed change on the accelerator: `step` every `every` s.
    void runPedal(float every, std::function<void()> step);
    void speedUp();
    void slowDown();

    eng::Sprite* home_ = nullptr;
    eng::Sprite* accelerator_ = nullptr;
    eng::Sprite* up_ = nullptr;
    eng::Sprite* down_ = nullptr;
    eng::Sprite* board_ = nullptr;
    eng::Label* scoreLabel_ = nullptr;
    eng::Layer* car_ = nullptr;
    eng::Sprite* firstTyre_ = nullptr;
    eng::Sprite* secondTyre_ = nullptr;
    std::array<std::array<eng::Sprite*, kTilesPerLayer>, kLayerCount> tiles_{};
    std::array<eng::Sprite*, kBarrierCount> barriers_{};
    int speed_ = kMinSpeed;
    int lane_ = 0;
    bool driving_ = false;
    bool crashed_ = false;
    // Game time the per-frame update has seen, and where the last step was.
    double clock_ = 0.0;
    double lastStep_ = 0.0;
    long recycled_ = 0;
};
