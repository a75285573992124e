// What every screen and mini-game repeats, written once: the build steps
// (texture purge, narrow-screen correction, story overlay, background, the
// button trio), the start lock and the two kinds of touch switch, touch
// registration, the touch-point conversion, the navigation lock with the
// button pulse, the touch-ended log line and the finish sequence.
//
// A scene derives from LevelFrame, names its row of the variant table, and
// calls buildFrame() first and finishBuild() last in its init(). Its touch
// handlers start with beginTouch()/moveTouch()/endTouch() and then do their
// own tests on touchPoint().
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/run/EventListener.h"
#include "engine/scene/Layer.h"

namespace eng {
class Sprite;
class Touch;
}  // namespace eng

// One row per scene class.
enum class FrameScene {
    MainScreen,
    LevelScreen,
    Leaving_Room_View,
    Dish_View,
    Dish_Second_View,
    Toilet_View,
    Ironing_Fun_View,
    Ironing_Fun_Third_View,
    Manicure,
    Pedicure_Leg_Part,
    Pedicure,
    Spa,
    DressUpView_Girl,
    DressUpView_Daddy,
    TyreRepair,
    CarRepairLevel3,
    EngineView,
    CarWashLevel2,
    Car_Makeover,
    LongDriveView,
};

struct FrameVariant {
    enum class Buttons { Own, Trio, MenuOnly, None };
    enum class TouchSwitch { None, Dispatcher, OwnListener };
    enum class NextRoute { None, NextLevel, DriveOn };
    // Which of the two registration steps the scene schedules; both register
    // the same listeners.
    enum class Registration { SetTouchRegister, RegisterTouch };

    FrameScene scene;
    const char* className;
    bool texturePurge;  // P
    bool storyOverlay;  // S
    Buttons buttons;    // B
    int buttonZ;
    bool startLock;           // L
    TouchSwitch touchSwitch;  // T
    float registerDelay;      // R
    bool openingVoice;        // V
    NextRoute next;
    bool logTouchEnd;  // "Vec2(x,y)" on every touch end
    bool menuPulsesAtFinish;
    Registration registration = Registration::SetTouchRegister;
};

const FrameVariant& frameVariant(FrameScene scene);

// Where the trio stands; defaults are the usual top row.
struct TrioLayout {
    float menuX = 55.0f;   // minus the edge offset
    float nextX = 160.0f;  // minus the edge offset
    // ReTry from the right edge (edge offset + 969 | 713) unless retryX is
    // set, which then counts like Menu's (value minus the edge offset).
    float retryX = -1.0f;
    // ReTry's y when it does not stand in the top row (the toilet's under
    // Menu); used as it is, like the row's y.
    float retryY = -1.0f;
};

class LevelFrame : public eng::Layer {
public:
    static constexpr float kStartLockSeconds = 2.0f;
    static constexpr float kVoiceDelay = 0.5f;
    static constexpr float kPulseSeconds = 0.2f;
    static constexpr uint8_t kLocked = 254;
    static const eng::Vec2 kParked;

    // The four handlers the registered listener calls.
    virtual bool onTouchesBegan(eng::Touch* touch, eng::Event* event);
    virtual void onTouchesMoved(eng::Touch* touch, eng::Event* event);
    virtual void onTouchesEnded(eng::Touch* touch, eng::Event* event);
    virtual void onTouchesCancelled(eng::Touch* touch, eng::Event* event);
    virtual void onKeyReleased(eng::EventKeyboard::KeyCode code, eng::Event* event);

    // Switches input back on (the whole dispatcher, or the scene's own
    // listener in the own-listener scenes).
    void EnableTouch();
    // Own-listener scenes: the listener off for that long.
    void HoldTouchOFF(float seconds);
    // Dispatcher scenes: everything off, EnableTouch once after the delay.
    void switchInputOff(float seconds);
    void setTouchRegister();
    // The same registration under the name the car games, the overlays and
    // the pop-ups schedule. Registering twice keeps the first listeners.
    void registerTouch();
    virtual void Start_Vocal();

    // The level is done: the completion particles and sound, ReTry and Next
    // shown (and in the car games the Menu button keeps pulsing).
    void runFinishSequence();

    // Runs the button pulse on the node and then the route (overlays that
    // are not scenes use it too).
    static void pulseThen(eng::Node* button, const std::function<void()>& route);

    // The button pictures buildFrame loads for the scene, for a scene that
    // has another's pictures decoded before it hands over.
    static std::vector<std::string> buttonPictures(FrameScene scene);

    bool isNavigationLocked() const;
    void lockNavigation();

    // What the scene still keeps for a finger (a tool in the hand, a drag
    // under way), in a few words; empty when nothing. Read-only, for the
    // host's check that no held state outlives its touch.
    virtual std::string heldForTouch() const { return std::string(); }

    const eng::Vec2& touchPoint() const { return touchPoint_; }
    eng::Sprite* getMenuButton() const { return menuButton_; }
    eng::Sprite* getNextButton() const { return nextButton_; }
    eng::Sprite* getRetryButton() const { return retryButton_; }
    eng::Sprite* getBackground() const { return background_; }
    eng::EventListenerTouchOneByOne* getTouchListener() const { return touchListener_; }
    const FrameVariant& variant() const { return variant_; }

    void onEnter() override;

protected:
    explicit LevelFrame(FrameScene scene);

    // Steps up to the buttons: engine layer init, texture purge, the
    // scene's firstMembers() hook, narrow-screen correction, story overlay,
    // background (skipped for an empty name), buttons. False when the
    // engine layer cannot initialise.
    bool buildFrame(const std::string& backgroundFile, const TrioLayout& layout = TrioLayout());
    // Start lock, opening voice, touch registration.
    void finishBuild();

    // The scene's own start values, set before the narrow-screen correction.
    virtual void firstMembers() {}
    // The opening voice file; the scene's.
    virtual std::string openingVoiceFile() const { return std::string(); }

    // The frame's part of a touch: the point in this layer's space, then,
    // unless the navigation lock is set, the trio buttons. Returns false
    // while the lock is set: the scene must then do nothing.
    bool beginTouch(eng::Touch* touch);
    void moveTouch(eng::Touch* touch);
    void endTouch(eng::Touch* touch);
    // Presses the trio buttons under the point (first hit only); true if one
    // was pressed.
    bool pressTrioButton();

    // The node whose opacity is the navigation lock (Menu by default).
    void setLockNode(eng::Node* node) { lockNode_ = node; }

    eng::Sprite* background_ = nullptr;
    eng::Sprite* menuButton_ = nullptr;
    eng::Sprite* nextButton_ = nullptr;
    eng::Sprite* retryButton_ = nullptr;
    eng::EventListenerTouchOneByOne* touchListener_ = nullptr;
    eng::EventListenerKeyboard* keyListener_ = nullptr;

private:
    void buildButtons(const TrioLayout& layout);
    void registerListeners();
    void updateTouchPoint(eng::Touch* touch);

    const FrameVariant& variant_;
    eng::Node* lockNode_ = nullptr;
    eng::Vec2 touchPoint_;
    bool inputOffByThisScene_ = false;
};

// The x offset of buttons at the left and right design edges. In landscape
// it keeps them near the window's edges on a narrow screen; in portrait the
// correction shrinks the height, not the width, so the offset would only
// push them off the 768-wide design: there they keep their design x.
float edgeButtonOffset();
// The top button row: 713 | 969.
float topButtonRowY();
