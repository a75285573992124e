// The score screen that ends a long drive: laid over the run when the car
// hits a barrier. It darkens the scene, shows the run's score and the best
// one, keeps the best in the stored "Score" (only a strictly higher score
// replaces it), and offers menu (level map), home (main screen) and retry
// (the long drive again, after a rewarded video). The menu button carries
// the navigation lock: once a button is pressed the others do nothing.
#pragma once

#include "engine/run/EventListener.h"
#include "engine/scene/Layer.h"

namespace eng {
class Label;
class Sprite;
class Touch;
}  // namespace eng

class LongDriveDone : public eng::Layer {
public:
    static constexpr const char* kScoreKey = "Score";
    static constexpr float kRegisterDelay = 2.0f;

    // Null when it cannot build.
    static LongDriveDone* create(int score);
    virtual bool init(int score);

    void registerTouch();
    bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    void onTouchMoved(eng::Touch*, eng::Event*) {}
    void onTouchEnded(eng::Touch*, eng::Event*) {}
    void onTouchCancelled(eng::Touch* touch, eng::Event* event) { onTouchEnded(touch, event); }
    void onKeyReleased(eng::EventKeyboard::KeyCode, eng::Event*) {}

    eng::Sprite* menuButton() const { return menu_; }
    eng::Sprite* homeButton() const { return home_; }
    eng::Sprite* retryButton() const { return retry_; }
    eng::Label* scoreLabel() const { return scoreLabel_; }
    eng::Label* highScoreLabel() const { return highScoreLabel_; }
    bool isRegistered() const { return touchListener_ != nullptr; }

private:
    eng::Sprite* menu_ = nullptr;
    eng::Sprite* home_ = nullptr;
    eng::Sprite* retry_ = nullptr;
    eng::Sprite* darkBack_[2] = {nullptr, nullptr};
    eng::Label* scoreLabel_ = nullptr;
    eng::Label* highScoreLabel_ = nullptr;
    eng::EventListenerTouchOneByOne* touchListener_ = nullptr;
    eng::EventListenerKeyboard* keyListener_ = nullptr;
};
