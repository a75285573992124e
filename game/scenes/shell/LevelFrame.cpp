/*
 * Builds the frame a screen stands in, steering each step by the scene's row in kVariants.
 * buildFrame() makes the background, the story overlay and the buttons; finishBuild() then
 * schedules the start lock, the opening voice and the listener registration. Once registered,
 * touches go through the virtual handlers to beginTouch(), which records the point and, unless
 * navigation is locked, tries the buttons. A pressed button sets the lock, pulses, and only then
 * routes, using the globals whichLevel and isDriveOn. The lock is no flag of its own but the
 * opacity of one node, so that node's opacity must not be changed lightly.
 */
#include "game/scenes/shell/LevelFrame.h"

#include "engine/action/Actions.h"
#include "engine/platform/Audio.h"
#include "engine/platform/Log.h"
#include "engine/run/Director.h"
#include "engine/run/EventDispatcher.h"
#include "engine/run/Touch.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "game/helpers/Feedback.h"
#include "game/helpers/Globals.h"
#include "game/helpers/SpriteHelpers.h"
#include "game/scenes/shell/Navigation.h"
#include "game/scenes/shell/StoryView.h"

using namespace eng;

namespace {

using B = FrameVariant::Buttons;
using T = FrameVariant::TouchSwitch;
using N = FrameVariant::NextRoute;
// Rows that leave out the last column get the struct's default, SetTouchRegister; rows that end
// with this constant schedule registerTouch() instead.
constexpr FrameVariant::Registration kRegisterTouch = FrameVariant::Registration::RegisterTouch;

// scene, class, P, S, buttons, z, L, T, R, V, Next, log touch end, Menu pulses at the finish,
// registration step
const FrameVariant kVariants[] = {
    {FrameScene::MainScreen, "MainScreen", false, false, B::Own, 1, false, T::None, 2, false, N::None, false,
     false},
    {FrameScene::LevelScreen, "LevelScreen", false, false, B::Own, 100, false, T::None, 3, false, N::None,
     false, false},
    {FrameScene::Leaving_Room_View, "Leaving_Room_View", true, true, B::Trio, 5000, true, T::Dispatcher, 2,
     false, N::NextLevel, true, false},
    {FrameScene::Dish_View, "Dish_View", true, true, B::MenuOnly, 5000, true, T::Dispatcher, 2, false,
     N::None, true, false},
    {FrameScene::Dish_Second_View, "Dish_Second_View", false, false, B::Trio, 5000, true, T::Dispatcher, 2,
     false, N::NextLevel, true, false},
    {FrameScene::Toilet_View, "Toilet_View", true, true, B::Trio, 5000, true, T::Dispatcher, 2, false,
     N::NextLevel, true, false},
    {FrameScene::Ironing_Fun_View, "Ironing_Fun_View", true, true, B::MenuOnly, 5000, true, T::Dispatcher, 2,
     false, N::None, true, false},
    {FrameScene::Ironing_Fun_Third_View, "Ironing_Fun_Third_View", true, false, B::Trio, 5000, true,
     T::Dispatcher, 2, false, N::NextLevel, true, false},
    {FrameScene::Manicure, "Manicure", true, true, B::Trio, 5000, true, T::Dispatcher, 2, true, N::NextLevel,
     false, false},
    {FrameScene::Pedicure_Leg_Part, "Pedicure_Leg_Part", true, true, B::None, 5000, false, T::None, 2, false,
     N::None, true, false},
    {FrameScene::Pedicure, "Pedicure", true, false, B::Trio, 5000, true, T::Dispatcher, 2, false,
     N::NextLevel, true, false},
    {FrameScene::Spa, "Spa", true, true, B::Trio, 5000, true, T::Dispatcher, 2, true, N::NextLevel, false,
     false},
    {FrameScene::DressUpView_Girl, "DressUpView_Girl", true, true, B::Trio, 5000, true, T::Dispatcher, 2,
     true, N::NextLevel, true, false},
    {FrameScene::DressUpView_Daddy, "DressUpView_Daddy", false, true, B::Trio, 5000, true, T::Dispatcher, 2,
     true, N::DriveOn, true, false},
    {FrameScene::TyreRepair, "TyreRepair", false, true, B::Trio, 100, false, T::OwnListener, 2, false,
     N::DriveOn, false, true, kRegisterTouch},
    {FrameScene::CarRepairLevel3, "CarRepairLevel3", false, true, B::Trio, 100, false, T::OwnListener, 2,
     false, N::DriveOn, false, true, kRegisterTouch},
    {FrameScene::EngineView, "EngineView", false, true, B::Trio, 100, false, T::None, 2, false, N::DriveOn,
     false, true, kRegisterTouch},
    {FrameScene::CarWashLevel2, "CarWashLevel2", false, true, B::Trio, 100, false, T::OwnListener, 2, false,
     N::DriveOn, false, true, kRegisterTouch},
    {FrameScene::Car_Makeover, "Car_Makeover", false, true, B::Trio, 100, false, T::None, 2, false,
     N::DriveOn, false, true, kRegisterTouch},
    {FrameScene::LongDriveView, "LongDriveView", false, true, B::Own, 100, false, T::None, 3, false, N::None,
     false, false},
};

// Shared by switchInputOff() and HoldTouchOFF(), so a hold can drop a switch-on that is still
// waiting.
constexpr const char* kEnableTouchKey = "EnableTouch";
constexpr const char* kRegisterKey = "setTouchRegister";
constexpr const char* kRegisterTouchKey = "registerTouch";
constexpr const char* kVoiceKey = "Start_Vocal";
constexpr float kFinishPulseSeconds = 0.3f;

EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }

// A hidden Next waits at scale 0, where the engine's box shrinks to the one
// point at its position and still contains it: a tap on exactly that point
// must not press a button the player cannot see.
bool hits(const Node* node, const Vec2& point) {
    if (!node || !node->isVisible() || node->getScaleX() == 0.0f || node->getScaleY() == 0.0f) return false;
    // The box is in the space of the node's parent, so the test is right only for direct children
    // of the layer whose space the point is in.
    return node->getBoundingBox().containsPoint(point);
}

}  // namespace

const Vec2 LevelFrame::kParked{100000.0f, 100000.0f};

// Finds the row by its scene field, so the order of the rows does not matter here. The result
// refers to the static table itself, which is why a LevelFrame can keep it as a reference.
const FrameVariant& frameVariant(FrameScene scene) {
    for (const FrameVariant& v : kVariants) {
        if (v.scene == scene) return v;
    }
    logMessage(LogLevel::Error, "frame", "no frame variant for scene %d; using the living room's",
               int(scene));
    // Index 2 is the Leaving_Room_View row. This is the one place that depends on row order: a row
    // inserted above it changes the fallback.
    return kVariants[2];
}

float edgeButtonOffset() { return isLandscapeDesign() ? phonePosChange : 0.0f; }

float topButtonRowY() { return isLandscapeDesign() ? 713.0f : 969.0f; }

// buttonPictures() and buildButtons() both use these names, so what a caller decodes ahead is what
// the frame later shows.
constexpr const char* kMenuPicture = "setting_Menu.png";
constexpr const char* kNextPicture = "setting_Next.png";
constexpr const char* kRetryPicture = "setting_ReTry.png";

LevelFrame::LevelFrame(FrameScene scene) : variant_(frameVariant(scene)) {}

// Must follow the same cases as buildButtons(). Own and None give an empty list, because the frame
// makes no buttons for them.
std::vector<std::string> LevelFrame::buttonPictures(FrameScene scene) {
    switch (frameVariant(scene).buttons) {
        case FrameVariant::Buttons::Trio:
            return {kMenuPicture, kNextPicture, kRetryPicture};
        case FrameVariant::Buttons::MenuOnly:
            return {kMenuPicture};
        default:
            return {};
    }
}

// The order matters: the purge runs before this frame makes any sprite, and firstMembers() runs
// before the correction so that the scene's start values are already in place. On false nothing
// has been built, and the scene's init() should stop there.
bool LevelFrame::buildFrame(const std::string& backgroundFile, const TrioLayout& layout) {
    if (!Layer::init()) return false;
    if (variant_.texturePurge) {
        TextureCache* cache = Director::getInstance()->getTextureCache();
        cache->removeAllTextures();
        cache->removeUnusedTextures();
    }
    firstMembers();
    applyNarrowScreenCorrection(this);
    if (variant_.storyOverlay) {
        if (StoryView* story = StoryView::create()) addChild(story, StoryView::kZOrder, StoryView::kTag);
    }
    if (!backgroundFile.empty())
        background_ = createSpriteBG(this, backgroundFile, designCentre(), 0, 1.0f, 1.0f);
    buildButtons(layout);
    return true;
}

// For Own and None all three button pointers stay null, and so does the lock node unless the scene
// sets one. MenuOnly leaves Next and ReTry null, so code that uses them has to test first.
void LevelFrame::buildButtons(const TrioLayout& layout) {
    if (variant_.buttons != FrameVariant::Buttons::Trio &&
        variant_.buttons != FrameVariant::Buttons::MenuOnly)
        return;
    const float y = topButtonRowY();
    const float edge = edgeButtonOffset();
    const unsigned z = unsigned(variant_.buttonZ);
    menuButton_ = createSprite(this, kMenuPicture, Vec2(layout.menuX - edge, y), z, 1.0f, 1.0f);
    // This overwrites an earlier setLockNode(), so a scene that wants another lock node must set
    // it after buildFrame().
    lockNode_ = menuButton_;
    if (variant_.buttons == FrameVariant::Buttons::MenuOnly) return;
    nextButton_ = createSprite(this, kNextPicture, Vec2(layout.nextX - edge, y), z, 1.0f, 1.0f);
    // Scale 0 both hides Next and makes hits() refuse it until runFinishSequence() sets 1.
    nextButton_->setScale(0.0f);
    // A negative value means "not set". With an edge offset of 40 in landscape, Menu stands at 55
    // - 40 = 15, Next at 120 and ReTry at 969 + 40 = 1009; a layout with retryX 55 puts ReTry at
    // 15 instead.
    const float retryX =
        layout.retryX >= 0.0f ? layout.retryX - edge : (isLandscapeDesign() ? edge + 969.0f : 713.0f);
    const float retryY = layout.retryY >= 0.0f ? layout.retryY : y;
    retryButton_ = createSprite(this, kRetryPicture, Vec2(retryX, retryY), z, 1.0f, 1.0f);
    retryButton_->setOpacity(0);
}

// The delays all count from this call. Manicure, for example, has input off for 2 seconds, its
// voice at 0.5 seconds and its listeners registered after 2 seconds.
void LevelFrame::finishBuild() {
    if (variant_.startLock) switchInputOff(kStartLockSeconds);
    if (variant_.openingVoice) scheduleOnce([this](float) { Start_Vocal(); }, kVoiceDelay, kVoiceKey);
    if (variant_.registration == FrameVariant::Registration::RegisterTouch) {
        scheduleOnce([this](float) { registerTouch(); }, variant_.registerDelay, kRegisterTouchKey);
    } else {
        scheduleOnce([this](float) { setTouchRegister(); }, variant_.registerDelay, kRegisterKey);
    }
}

// Not for OwnListener scenes: EnableTouch() switches only their listener there and would leave the
// dispatcher off.
void LevelFrame::switchInputOff(float seconds) {
    dispatcher()->setEnabled(false);
    inputOffByThisScene_ = true;
    // Input comes back when this scene leaves the stage, so leaving during a
    // lock (the back key can do it) never leaves the next scene deaf.
    if (Scene* scene = getScene()) scene->setOwnsInputSwitch(true);
    scheduleOnce([this](float) { EnableTouch(); }, seconds, kEnableTouchKey);
}

void LevelFrame::onEnter() {
    Layer::onEnter();
    // The start lock is switched off while the layer is built, before it has
    // a scene to own the switch.
    if (inputOffByThisScene_) {
        if (Scene* scene = getScene()) scene->setOwnsInputSwitch(true);
    }
}

// Rows with TouchSwitch None take the dispatcher branch too. In an OwnListener scene a call before
// registration does nothing, as there is no listener yet.
void LevelFrame::EnableTouch() {
    if (variant_.touchSwitch == FrameVariant::TouchSwitch::OwnListener) {
        if (touchListener_) touchListener_->setEnabled(true);
        return;
    }
    dispatcher()->setEnabled(true);
}

void LevelFrame::HoldTouchOFF(float seconds) {
    if (touchListener_) touchListener_->setEnabled(false);
    // Dropping the waiting timer lets the newest hold decide. A hold of 1 second followed half a
    // second later by one of 2 seconds ends 2.5 seconds after the first began.
    unschedule(kEnableTouchKey);
    scheduleOnce([this](float) { EnableTouch(); }, seconds, kEnableTouchKey);
}

void LevelFrame::setTouchRegister() { registerListeners(); }

void LevelFrame::registerTouch() { registerListeners(); }

void LevelFrame::registerListeners() {
    // A second set of listeners would handle each touch twice.
    if (touchListener_) return;
    touchListener_ = EventListenerTouchOneByOne::create();
    // The lambdas call the virtual handlers, so a scene's overrides receive the touches without
    // registering anything themselves.
    touchListener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchesBegan(t, e); };
    touchListener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchesMoved(t, e); };
    touchListener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchesEnded(t, e); };
    touchListener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchesCancelled(t, e); };
    dispatcher()->addEventListenerWithSceneGraphPriority(touchListener_, this);
    keyListener_ = EventListenerKeyboard::create();
    keyListener_->onKeyReleased = [this](EventKeyboard::KeyCode code, Event* e) { onKeyReleased(code, e); };
    dispatcher()->addEventListenerWithSceneGraphPriority(keyListener_, this);
}

void LevelFrame::Start_Vocal() {
    const std::string voice = openingVoiceFile();
    if (!voice.empty()) AudioEngine::getInstance()->playEffect(voice, false, 1.0f, 0.0f, 1.0f);
}

// Any opacity but 255 counts as locked, so fading the lock node locks navigation as well. Without
// a lock node the answer is always false.
bool LevelFrame::isNavigationLocked() const { return lockNode_ && lockNode_->getOpacity() != 255; }

// 254 looks the same as 255 to the player, yet isNavigationLocked() sees it. LevelFrame itself
// never lifts the lock; setting the node's opacity back to 255 does.
void LevelFrame::lockNavigation() {
    if (lockNode_) lockNode_->setOpacity(kLocked);
}

// The layer's own space is also the one its buttons' boxes are in, whatever shift or scale the
// layer has.
void LevelFrame::updateTouchPoint(Touch* touch) { touchPoint_ = convertToNodeSpace(touch->getLocation()); }

// The point is updated even while locked. True also comes back when this very touch pressed a
// button; a scene can tell by the lock that is now set.
bool LevelFrame::beginTouch(Touch* touch) {
    updateTouchPoint(touch);
    if (isNavigationLocked()) return false;
    pressTrioButton();
    return true;
}

void LevelFrame::moveTouch(Touch* touch) { updateTouchPoint(touch); }

void LevelFrame::endTouch(Touch* touch) {
    updateTouchPoint(touch);
    if (variant_.logTouchEnd) log("Vec2(%3.0f,%3.0f)", double(touchPoint_.x), double(touchPoint_.y));
}

// The route runs after both halves, 0.2 + 0.2 = 0.4 seconds. The scales are absolute, so a button
// that stood at another scale ends at 1.0.
void LevelFrame::pulseThen(Node* button, const std::function<void()>& route) {
    button->runAction(Sequence::create(ScaleTo::create(kPulseSeconds, 0.9f),
                                       ScaleTo::create(kPulseSeconds, 1.0f), CallFunc::create(route),
                                       nullptr));
}

// Does not test the lock itself; beginTouch() does. Each branch locks before it pulses, so a
// second tap within the 0.4 seconds cannot start another route.
bool LevelFrame::pressTrioButton() {
    const Vec2 p = touchPoint_;
    if (hits(menuButton_, p)) {
        TapButton();
        lockNavigation();
        pulseThen(menuButton_, [] { routeTo(20, true); });
        return true;
    }
    if (hits(nextButton_, p)) {
        TapButton();
        lockNavigation();
        if (variant_.next == FrameVariant::NextRoute::DriveOn) {
            isDriveOn = true;
            pulseThen(nextButton_, [] { routeTo(20, true); });
        } else {
            // The number goes up at once, but the lambda reads the global when the pulse ends.
            // From level 4, the tap makes it 5 and routeTo(5) follows 0.4 seconds later.
            whichLevel += 1;
            pulseThen(nextButton_, [] { routeTo(whichLevel, true); });
        }
        return true;
    }
    // hits() looks at visibility and scale, not opacity, so the still transparent ReTry needs this
    // test of its own.
    if (retryButton_ && retryButton_->getOpacity() == 255 && hits(retryButton_, p)) {
        TapButton();
        lockNavigation();
        pulseThen(retryButton_, [] { routeThroughVideo(whichLevel, true); });
        return true;
    }
    return false;
}

void LevelFrame::runFinishSequence() {
    setParticle(this, designCentre(), true);
    // Full opacity is exactly what pressTrioButton() asks for, so this shows ReTry and makes it
    // pressable in one step.
    if (retryButton_) retryButton_->setOpacity(255);
    if (nextButton_) nextButton_->setScale(1.0f);
    if (variant_.menuPulsesAtFinish && menuButton_) {
        menuButton_->runAction(
            RepeatForever::create(Sequence::create(ScaleTo::create(kFinishPulseSeconds, 0.9f),
                                                   ScaleTo::create(kFinishPulseSeconds, 1.0f), nullptr)));
    }
}

// True even when beginTouch() refuses, because a one-by-one listener gets no move or end for a
// touch it did not claim.
bool LevelFrame::onTouchesBegan(Touch* touch, Event*) {
    beginTouch(touch);
    return true;
}

void LevelFrame::onTouchesMoved(Touch* touch, Event*) { moveTouch(touch); }

void LevelFrame::onTouchesEnded(Touch* touch, Event*) { endTouch(touch); }

// Goes through the virtual onTouchesEnded(), so a scene that lets go of a held tool there does so
// for a cancelled touch as well.
void LevelFrame::onTouchesCancelled(Touch* touch, Event* event) { onTouchesEnded(touch, event); }

// Empty on purpose of the default: the key listener always has something to call, and a scene that
// reacts to keys overrides it.
void LevelFrame::onKeyReleased(EventKeyboard::KeyCode, Event*) {}
