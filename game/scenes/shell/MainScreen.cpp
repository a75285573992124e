/*
 * Builds the opening screen as sprites that animate themselves with endless actions, then answers
 * each touch with at most one reaction. init creates the nodes first, since the lips loops, the
 * lock and the touch tests all use the stored pointers. Opacity doubles as state: the play
 * button's guards navigation, while the sound button and the title each use their own to ignore
 * taps during their fade. The global Music outlives the screen, so the sound button is drawn from
 * it at build time and toggleSound keeps it, the picture and both volumes in step.
 */
#include "game/scenes/shell/MainScreen.h"

#include <cstdio>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/platform/Audio.h"
#include "engine/platform/Random.h"
#include "engine/run/Touch.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/helpers/BridgeClass.h"
#include "game/helpers/Feedback.h"
#include "game/helpers/Globals.h"
#include "game/helpers/SceneFactory.h"
#include "game/helpers/SpriteHelpers.h"
#include "game/scenes/shell/Navigation.h"

using namespace eng;

namespace {

constexpr float kMutedVolume = 1.17549435e-38f;  // smallest positive normal float: muted, never 0
// Music and effects volumes for sound on. AppDelegate restores the same 0.1 and 1.0 when the game
// returns to the foreground, so a change here has to be made there too.
constexpr float kMusicVolume = 0.1f;
constexpr float kEffectsVolume = 1.0f;
// The largest 32-bit unsigned value: at one jump a second the count lasts about 136 years, so the
// title never stops hopping in practice.
constexpr unsigned kTitleJumps = 4294967295u;

struct TitlePart {
    Vec2 point;
    Vec2 anchor;
};
// Entry i belongs to MS_TitlePart(i+1).png, so the order matters. Points are in the title's own
// coordinates because the parts are its children, and the anchor is the pivot of each rotation:
// the third part turns about a spot a tenth of the way up from its lower edge.
const TitlePart kTitleParts[6] = {
    {{301, 272}, {0.5f, 0.5f}}, {{232, 255}, {0.5f, 0.5f}}, {{275, 269}, {0.5f, 0.1f}},
    {{253, 395}, {0.5f, 0.5f}}, {{284, 286}, {0.5f, 0.5f}}, {{288, 163}, {0.5f, 0.5f}},
};

struct SmallButton {
    const char* picture;
    float x;
    float spread;  // of the wobble, in degrees
};
const SmallButton kMoreApps{"setting_MoreApps.png", 468, 39};
const SmallButton kRate{"setting_Rate.png", 573, 39};
const SmallButton kShare{"setting_Share.png", 683, 29};
const SmallButton kSound{"setting_SoundON.png", 788, 39};
constexpr const char* kSoundOff = "setting_SoundOFF.png";

// Control points in the screen's coordinates, since each trail is added to the screen and not to
// the title.
const std::vector<Vec2> kTitleTrail = {{248, 280}, {44, 495}, {200, 691}, {436, 482}};

float smallButtonRowY() { return isLandscapeDesign() ? 708.0f : 964.0f; }

// Rotate to -15/13/0 (or the given angles), 1.5 s each, forever.
ActionInterval* rock(float a, float b) {
    // Returns a single finite round of 4.5 s; the caller adds the repetition. It has to stay
    // finite because rockAndPop puts further steps after it.
    return Sequence::create(RotateTo::create(1.5f, a), RotateTo::create(1.5f, b),
                            RotateTo::create(1.5f, 0.0f), nullptr);
}

// One cycle lasts 5.2 s: 4.5 s of rocking, 0.5 s of rest and 0.2 s of popping. It ends at angle 0
// and scale 1, so the next cycle starts without a visible jump.
Action* rockAndPop(float a, float b) {
    return RepeatForever::create(Sequence::create(rock(a, b), DelayTime::create(0.5f),
                                                  ScaleTo::create(0.1f, 1.1f), ScaleTo::create(0.1f, 1.0f),
                                                  nullptr));
}

void wobble(Node* button, float spread) {
    const float d1 = 0.2f + 0.8f * random0To1();
    const float d2 = 0.2f + 0.8f * random0To1();
    const float a1 = 1.0f + spread * random0To1();
    const float a2 = 1.0f + spread * random0To1();
    button->runAction(RepeatForever::create(Sequence::create(
        RotateTo::create(d1, a1), RotateTo::create(d2, -a2), RotateTo::create(1.0f, 0.0f), nullptr)));
}

// The two-frame mouth animation after a wait of 2..5 s, forever; the lips
// stay on the last frame between runs.
void loopLips(Sprite* lips, const char* open, const char* rest) {
    Animation* animation = Animation::createWithFiles({open, rest}, 1.0f);
    animation->setRestoreOriginalFrame(false);
    // Drawn once per call and reused in each round, so the two mouths usually run at different
    // rhythms.
    const float wait = 2.0f + 3.0f * random0To1();
    lips->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(wait), Animate::create(animation), nullptr)));
}

}  // namespace

MainScreen::MainScreen() : LevelFrame(FrameScene::MainScreen) {}

Scene* MainScreen::createScene() { return game::createSceneWithLayer<MainScreen>(); }

// With -1, nativeBackKey ends the game instead of routing to another scene.
void MainScreen::firstMembers() { keyBackPopupAction = -1; }

bool MainScreen::init() {
    // Without the frame nothing else is built, and the failure goes back to whoever creates the
    // screen.
    if (!buildFrame("MS_background.png")) return false;
    girlLips_ = createSprite(this, "MS_Girl_Lips1.png", Vec2(661, 436), 0, 1.0f, 1.0f);
    boyLips_ = createSprite(this, "MS_Boy_Lips1.png", Vec2(886, 640), 0, 1.0f, 1.0f);
    buildTitle();
    buildPlayButton();
    buildSmallButtons();
    startLipsLoops();
    setLockNode(playButton_);
    finishBuild();
    return true;
}

void MainScreen::buildTitle() {
    // The start height is 1000 above the resting place: the title's top edge drops from 1718 to
    // 718 in the landscape design, or from 1974 to 974 in the portrait one.
    const float startY = isLandscapeDesign() ? 1718.0f : 1974.0f;
    title_ = createSprite(this, "MS_Title1.png", Vec2(180, startY), 0, 1.0f, 1.0f);
    title_->setAnchorPoint(Vec2(0.4f, 1.0f));
    title_->runAction(MoveBy::create(1.0f, Vec2(0, -1000)));
    title_->runAction(Repeat::create(JumpBy::create(1.0f, Vec2::ZERO, 30.0f, 1), kTitleJumps));

    Sprite* parts[6];
    for (int i = 0; i < 6; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "MS_TitlePart%d.png", i + 1);
        parts[i] = createSprite(title_, name, kTitleParts[i].point, 0, 1.0f, 1.0f);
        parts[i]->setAnchorPoint(kTitleParts[i].anchor);
    }
    // The second part, parts[1], gets no action and moves only with the title.
    parts[0]->runAction(RepeatForever::create(rock(-15.0f, 13.0f)));
    parts[2]->runAction(RepeatForever::create(RotateBy::create(6.0f, 360.0f)));
    parts[3]->runAction(rockAndPop(-15.0f, 15.0f));
    // Swings opposite to its neighbours parts[3] and parts[5]; all three share the 5.2 s cycle and
    // so stay mirrored.
    parts[4]->runAction(rockAndPop(15.0f, -15.0f));
    parts[5]->runAction(rockAndPop(-15.0f, 15.0f));
}

void MainScreen::buildPlayButton() {
    // phonePosChange shifts only the starting height; the jump below ends at the fixed point (563,
    // 350) on every window.
    playButton_ = createSprite(this, "MS_play-button.png", Vec2(60, 1190 + phonePosChange), 1, 1.0f, 1.0f);
    // The pivot is the middle of the top edge, so the button swings as if hung from there.
    playButton_->setAnchorPoint(Vec2(0.5f, 1.0f));
    playButton_->runAction(EaseElasticOut::create(JumpTo::create(0.8f, Vec2(563, 350), 50.0f, 1), 0.8f));
    playButton_->runAction(RepeatForever::create(
        Sequence::create(RotateTo::create(1.0f, -10.0f), RotateTo::create(1.0f, 10.0f), nullptr)));
    // The 2.6 s pulse runs beside the 2 s swing, so the combined motion repeats only every 26 s.
    playButton_->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(1.3f, 0.9f), ScaleTo::create(1.3f, 1.0f), nullptr)));

    const Size playSize = playButton_->getContentSize();
    // Placed at the centre in the button's coordinates, so it follows the swing and pulse. The z
    // order wraps to 4294967289, the 32-bit pattern of -7; a negative z order draws a child behind
    // its parent.
    Sprite* ray = createSprite(playButton_, "MS_ray.png", Vec2(playSize.width / 2, playSize.height / 2),
                               unsigned(-7), 1.0f, 1.0f);
    ray->runAction(RepeatForever::create(RotateBy::create(6.0f, 360.0f)));
}

void MainScreen::buildSmallButtons() {
    const float y = smallButtonRowY();
    // The picture is passed apart from the button's data so that the sound button can start with
    // its "off" picture.
    auto make = [this, y](const SmallButton& b, const char* picture) {
        Sprite* button = createSprite(this, picture, Vec2(b.x, y), 1, 1.0f, 1.0f);
        wobble(button, b.spread);
        return button;
    };
    moreAppsButton_ = make(kMoreApps, kMoreApps.picture);
    rateButton_ = make(kRate, kRate.picture);
    shareButton_ = make(kShare, kShare.picture);
    soundButton_ = make(kSound, Music == 0 ? kSoundOff : kSound.picture);
}

void MainScreen::startLipsLoops() {
    loopLips(girlLips_, "MS_Girl_Lips2.png", "MS_Girl_Lips1.png");
    // The boy's mouth moves with his own second picture.
    loopLips(boyLips_, "MS_Boy_Lips2.png", "MS_Boy_Lips1.png");
}

// The fade itself ends the lock, so there is no flag or timer to reset.
void MainScreen::lockPlayFor(float seconds) {
    playButton_->setOpacity(kLocked);
    playButton_->runAction(FadeTo::create(seconds, 255));
}

bool MainScreen::onTouchesBegan(Touch* touch, Event* event) {
    moveTouch(touch);
    if (isNavigationLocked()) return true;
    const Vec2 p = touchPoint();
    // The bounding box follows the current rotation and scale and includes transparent corners, so
    // the touch area changes a little as a button wobbles.
    auto hit = [&p](const Node* n) { return n->getBoundingBox().containsPoint(p); };

    if (hit(playButton_)) {
        playSound("sparkle.mp3");
        // No fade follows here, unlike in lockPlayFor: the lock has to hold through the 0.5 s
        // pulse until routeTo replaces the scene, or a second tap would route twice.
        playButton_->setOpacity(kLocked);
        setParticle(this, p, false);
        playButton_->runAction(Sequence::create(ScaleTo::create(0.1f, 0.5f), ScaleTo::create(0.3f, 1.1f),
                                                ScaleTo::create(0.1f, 1.0f),
                                                CallFunc::create([] { routeTo(20, true); }), nullptr));
        return true;
    }
    if (hit(moreAppsButton_) || hit(rateButton_)) {
        // More apps wins if both wobbling boxes contain the point.
        Sprite* button = hit(moreAppsButton_) ? moreAppsButton_ : rateButton_;
        TapItem();
        TapEffect(button);
        lockPlayFor(1.0f);
        if (button == moreAppsButton_) {
            BridgeClass::moreApps();
        } else {
            BridgeClass::rateUs();
        }
        return true;
    }
    if (hit(shareButton_)) {
        TapItem();
        TapEffect(shareButton_);
        lockPlayFor(1.0f);
        shareScreenshot();
        return true;
    }
    // While the button is still fading back, the tap falls through to the title test below.
    if (soundButton_->getOpacity() == 255 && hit(soundButton_)) {
        toggleSound();
        return true;
    }
    // Tested last, so a button overlapping the title's large box wins. The title ignores taps for
    // 3 s (2 s wait, 1 s fade), but navigation stays open.
    if (title_->getOpacity() == 255 && hit(title_)) {
        title_->setOpacity(kLocked);
        ParticlePos();
        TapEffect(title_);
        ParticlePos();
        title_->runAction(Sequence::create(DelayTime::create(2.0f), FadeTo::create(1.0f, 255), nullptr));
    }
    (void)event;
    return true;
}

void MainScreen::toggleSound() {
    soundButton_->setOpacity(kLocked);
    soundButton_->runAction(FadeTo::create(0.5f, 255));
    TapItem();
    TapEffect(soundButton_);
    AudioEngine* audio = AudioEngine::getInstance();
    if (Music == 1) {
        Music = 0;
        soundButton_->setTexture(kSoundOff);
        // The music is turned down, not stopped, so switching the sound on again picks it up
        // wherever it has got to.
        audio->setBackgroundMusicVolume(kMutedVolume);
        audio->setEffectsVolume(kMutedVolume);
    } else {
        Music = 1;
        soundButton_->setTexture(kSound.picture);
        audio->setBackgroundMusicVolume(kMusicVolume);
        audio->setEffectsVolume(kEffectsVolume);
    }
}

void MainScreen::shareScreenshot() {
    Sprite* small[] = {moreAppsButton_, rateButton_, shareButton_, soundButton_};
    for (Sprite* b : small) b->setVisible(false);
    // The shared picture shows the screen without the narrow-screen squeeze.
    const float sx = getScaleX();
    // Both axes are saved because setScale(1.0f) overwrites the two together.
    const float sy = getScaleY();
    setScale(1.0f);
    BridgeClass::shareImage();
    setScale(sx, sy);
    for (Sprite* b : small) b->setVisible(true);
}

void MainScreen::ParticlePos() {
    playSound("TitleTap.mp3");
    ParticleSystem* trail = ParticleSystemQuad::create("ToolCompletion.plist");
    trail->setPosition(designCentre());
    addChild(trail, 100);
    // A duration of -1 means emit without end, so only the stopSystem at the end of the flight
    // stops the trail, whatever the plist says.
    trail->setDuration(-1.0f);
    trail->setScale(0.3f);
    const Color4F white(1, 1, 1, 1);
    trail->setStartColor(white);
    // A variance of 1 in each channel spreads the particles' colours and alpha widely around
    // white.
    trail->setStartColorVar(white);
    trail->setEndColor(white);
    trail->setEndColorVar(white);
    trail->setTotalParticles(150);
    // Holds emission back until the sequence below starts it.
    trail->stopSystem();
    // Each title tap adds two trails; once a trail has flown and its last
    // particle is gone it leaves the tree, so taps never pile up nodes.
    trail->runAction(Sequence::create(CallFunc::create([trail] { trail->resetSystem(); }),
                                      CardinalSplineTo::create(2.0f, kTitleTrail, 1.0f),
                                      CallFunc::create([trail] {
                                          trail->stopSystem();
                                          // Set only now: before the flight the system is stopped
                                          // and has no particles, which is the very state that
                                          // triggers removal.
                                          trail->setAutoRemoveOnFinish(true);
                                      }),
                                      nullptr));
}

void MainScreen::onKeyReleased(EventKeyboard::KeyCode code, Event*) {
    if (code != EventKeyboard::KeyCode::KEY_BACK || isNavigationLocked()) return;
    // Locks for a second first, so repeated key presses cannot stack popups.
    lockPlayFor(1.0f);
    BridgeClass::exitGameAdPopup();
}
