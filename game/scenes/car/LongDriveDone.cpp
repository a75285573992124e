/*
 * Builds the score screen over a finished run and leads on to one of three places. create
 * allocates and calls init, which lays out the labels, updates the stored best score and schedules
 * registerTouch. Until that delay has passed there is no listener, so the buttons do not react.
 * From then on onTouchBegan does all the input work, with the menu button's opacity as the lock
 * shared by the three buttons.
 */
#include "game/scenes/car/LongDriveDone.h"

#include <cstring>
#include <new>
#include <string>

#include "engine/action/Actions.h"
#include "engine/platform/Log.h"
#include "engine/platform/UserDefault.h"
#include "engine/run/Director.h"
#include "engine/run/EventDispatcher.h"
#include "engine/run/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/helpers/Feedback.h"
#include "game/helpers/Globals.h"
#include "game/helpers/SpriteHelpers.h"
#include "game/scenes/shell/LevelFrame.h"
#include "game/scenes/shell/Navigation.h"

using namespace eng;

namespace {

constexpr const char* kDarkPicture = "BlackBg.png";
constexpr float kDarkFadeSeconds = 1.0f;
constexpr const char* kFont = "scoreFont.ttf";
constexpr float kTitleSize = 100.0f;
constexpr float kScoreSize = 80.0f;
constexpr int kButtonZ = 100;

// One set of positions for each orientation. The x values differ by 128, half the difference
// between the widths 1024 and 768, so the column stays centred.
struct Layout {
    Vec2 title, score, highScore, home, menu, retry;
};
const Layout kLandscape{{512, 634}, {512, 434}, {512, 284}, {512, 105}, {362, 150}, {662, 150}};
const Layout kPortrait{{384, 762}, {384, 562}, {384, 412}, {384, 105}, {234, 150}, {534, 150}};

Label* addLabel(Node* parent, const std::string& text, float size, const Vec2& at) {
    Label* label =
        Label::createWithTTF(text, kFont, size, Size::ZERO, TextHAlignment::CENTER, TextVAlignment::CENTER);
    label->setPosition(at);
    parent->addChild(label, 0);
    return label;
}

// The box is in the parent's space, so the point must be in the space of the node that holds the
// button.
bool hits(const Node* node, const Vec2& point) { return node->getBoundingBox().containsPoint(point); }

}  // namespace

LongDriveDone* LongDriveDone::create(int score) {
    void* memory = ::operator new(sizeof(LongDriveDone), std::nothrow);
    if (!memory) {
        logMessage(LogLevel::Error, "scene", "out of memory for the score screen; it is left out");
        return nullptr;
    }
    std::memset(memory, 0, sizeof(LongDriveDone));
    LongDriveDone* done = new (memory) LongDriveDone();
    if (!done->init(score)) {
        logMessage(LogLevel::Error, "scene", "the score screen failed to initialise; it is left out");
        delete done;
        return nullptr;
    }
    // The caller must add the screen to a parent, or the autorelease pool will free it.
    done->autorelease();
    return done;
}

bool LongDriveDone::init(int score) {
    if (!Layer::init()) return false;
    const Layout& at = isLandscapeDesign() ? kLandscape : kPortrait;
    // Two dark sprites lie on top of each other and fade in together, which darkens the scene more
    // than one would.
    for (Sprite*& dark : darkBack_) {
        dark = createSpriteBG(this, kDarkPicture, designCentre(), 0, 1.0f, 1.0f);
        dark->setOpacity(0);
        dark->runAction(FadeIn::create(kDarkFadeSeconds));
    }
    Label* title = addLabel(this, "WELL DONE!!!", kTitleSize, at.title);
    title->setTextColor(Color4B(255, 255, 0, 255));
    scoreLabel_ = addLabel(this, "Your Score : " + std::to_string(score), kScoreSize, at.score);

    UserDefault* settings = UserDefault::getInstance();
    const int best = settings->getIntegerForKey(kScoreKey, 0);
    std::string text = "HighScore:" + std::to_string(best);
    // With 40 stored, a score of 41 shows "New HighScore:41" and is saved, while 40 shows
    // "HighScore:40" and writes nothing. A missing key reads as 0, so a first run of 0 points is
    // no record.
    if (best < score) {
        text = "New HighScore:" + std::to_string(score);
        settings->setIntegerForKey(kScoreKey, score);
        settings->flush();
    }
    highScoreLabel_ = addLabel(this, text, kScoreSize, at.highScore);

    home_ = createSprite(this, "setting_Home.png", at.home, kButtonZ, 1.0f, 1.0f);
    menu_ = createSprite(this, "setting_Menu.png", at.menu, kButtonZ, 1.0f, 1.0f);
    retry_ = createSprite(this, "setting_ReTry.png", at.retry, kButtonZ, 1.0f, 1.0f);
    scheduleOnce([this](float) { registerTouch(); }, kRegisterDelay, "registerTouch");
    return true;
}

void LongDriveDone::registerTouch() {
    // A second call would add another pair of listeners, and one tap would then be handled twice.
    if (touchListener_) return;
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    touchListener_ = EventListenerTouchOneByOne::create();
    // Together with the constant true from onTouchBegan this keeps touches from reaching listeners
    // of the scene below.
    touchListener_->setSwallowTouches(true);
    touchListener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    touchListener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    touchListener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    touchListener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener_, this);
    keyListener_ = EventListenerKeyboard::create();
    keyListener_->onKeyReleased = [this](EventKeyboard::KeyCode code, Event* e) { onKeyReleased(code, e); };
    dispatcher->addEventListenerWithSceneGraphPriority(keyListener_, this);
}

bool LongDriveDone::onTouchBegan(Touch* touch, Event*) {
    const Vec2 p = convertToNodeSpace(touch->getLocation());
    // A locked screen still claims the touch but starts nothing.
    if (menu_->getOpacity() != 255) return true;
    if (hits(menu_, p)) {
        TapButton();
        menu_->setOpacity(LevelFrame::kLocked);
        LevelFrame::pulseThen(menu_, [] { routeTo(20, true); });
    } else if (hits(home_, p)) {
        TapButton();
        // The lock goes on menu_ although home_ was pressed, because the test above reads menu_
        // alone.
        menu_->setOpacity(LevelFrame::kLocked);
        LevelFrame::pulseThen(home_, [] { routeTo(0, true); });
    } else if (hits(retry_, p)) {
        TapButton();
        menu_->setOpacity(LevelFrame::kLocked);
        LevelFrame::pulseThen(retry_, [] { routeThroughVideo(whichLevel, true); });
    }
    return true;
}
