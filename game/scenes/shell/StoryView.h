// The story overlay: a layer each level scene adds over itself when it is
// built. It darkens the scene, tells the chapter of whichLevel between the
// girl and Daddy, swallows every touch, offers Menu (to the level map) and,
// after 5 s, a close button.
#pragma once

#include "engine/run/EventListener.h"
#include "engine/scene/Layer.h"

namespace eng {
class Label;
class Sprite;
class Touch;
}  // namespace eng

class StoryView : public eng::Layer {
public:
    // Made the way a scene layer is made; null (logged) when its
    // initialisation fails, so a caller never adds a half-built overlay.
    static StoryView* create();
    bool init() override;

    static constexpr int kZOrder = 100000;
    static constexpr int kTag = 333;

    // The chapter text for a level, "" outside 1..18.
    static const char* chapterText(int level);

    void createGirl();
    void createDaddy();
    void registerTouch();

    bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    void onTouchMoved(eng::Touch* touch, eng::Event* event);
    void onTouchEnded(eng::Touch* touch, eng::Event* event);
    void onTouchCancelled(eng::Touch* touch, eng::Event* event);
    void onKeyReleased(eng::EventKeyboard::KeyCode code, eng::Event* event);

    eng::Label* getTextLabel() const { return textLabel_; }
    eng::Sprite* getMenuButton() const { return menuButton_; }
    eng::Sprite* getCloseButton() const { return closeButton_; }

private:
    eng::Sprite* background_ = nullptr;
    eng::Label* textLabel_ = nullptr;
    eng::Sprite* menuButton_ = nullptr;
    eng::Sprite* closeButton_ = nullptr;
    eng::Node* girl_ = nullptr;
    eng::Node* daddy_ = nullptr;
    eng::EventListenerTouchOneByOne* touchListener_ = nullptr;
    eng::EventListenerKeyboard* keyListener_ = nullptr;
    eng::Vec2 touchPoint_;
    eng::Node* unused_ = nullptr;  // stays null
};
