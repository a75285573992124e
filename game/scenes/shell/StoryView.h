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

// A level scene whose play starts only when the player closes its story
// (the pedicure fish-spa stages): the overlay calls View_change on its
// parent at the close tap.
class StoryStartedStage {
public:
    virtual ~StoryStartedStage() = default;
    virtual void View_change() = 0;
};

class StoryView : public eng::Layer {
public:
    // Made the way a scene layer is made; null (logged) when its
    // initialisation fails, so a caller never adds a half-built overlay.
    static StoryView* create();
    bool init() override;

    static constexpr int kZOrder = 100000;
    static constexpr int kTag = 333;

    static constexpr float kTextBoxWidth = 600.0f;
    static constexpr float kTextBoxHeight = 500.0f;
    static constexpr float kTextFontSize = 50.0f;
    // The characters and the text come in after this long, in kSlideSeconds.
    static constexpr float kEntranceDelay = 1.0f;
    static constexpr float kSlideSeconds = 1.0f;
    // The close button grows in after this long.
    static constexpr float kCloseDelay = 5.0f;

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
    eng::Sprite* getBackground() const { return background_; }
    eng::Node* getGirl() const { return girl_; }
    eng::Node* getDaddy() const { return daddy_; }
    eng::EventListenerTouchOneByOne* getTouchListener() const { return touchListener_; }
    const eng::Vec2& touchPoint() const { return touchPoint_; }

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
