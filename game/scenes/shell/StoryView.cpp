/*
 * Covers a level with its chapter: init builds the background, text, characters and buttons,
 * starts their delayed entrances and only then registers for touches. The chapter is picked once
 * from the global whichLevel, so later changes to it do not alter an open overlay. The menu
 * button's opacity is the lock for both buttons, so the first accepted tap decides between leaving
 * for the level map and closing. On closing, the parent is told at once, while the overlay removes
 * itself after the button's pulse.
 */
#include "game/scenes/shell/StoryView.h"

#include "engine/action/Actions.h"
#include "engine/platform/Log.h"
#include "engine/run/Director.h"
#include "engine/run/EventDispatcher.h"
#include "engine/run/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/SceneTable.h"
#include "game/helpers/Feedback.h"
#include "game/helpers/Globals.h"
#include "game/helpers/SceneFactory.h"
#include "game/helpers/SpriteHelpers.h"
#include "game/scenes/shell/CharacterRig.h"
#include "game/scenes/shell/LevelFrame.h"
#include "game/scenes/shell/Navigation.h"

using namespace eng;

namespace {

constexpr const char* kLogTag = "story";

// Ordered by level: level 1 reads index 0 and level 18 reads index 17. Neighbouring literals join
// into one string and only a comma ends a chapter, so a lost comma would merge two chapters and
// shift all later ones.
const char* const kChapterTexts[] = {
    "Ohh! The living room is so dirty! Let's help us to clean it.",
    "In the kitchen, plates are dirty! Let's wash it.",
    "Aww! Toilet is so dirty with germs! Let's wash and clean it.",
    "After the house cleaning, I need a manicure. Let's do it.",
    "After the house clean up, my legs are tired. I need some foot massage and a pedicure. Let's do it.",
    "After the house cleaning, daddy needs a manicure. Let's help me to do it.",
    "After the house clean up, daddy needs some foot massage and a pedicure. Let's help me to do it.",
    "For more fun, we have decided to go for the long drive. So I need to get ready for it. A refreshing "
    "facial "
    "spa makes me glowing. Let's help me with it.",
    "Daddy also needs to get ready for the long drive. A refreshing facial spa makes them glowing. Let's "
    "help them.",
    "Ohh! There are a lot of wrinkles in the clothes. Let's iron it.",
    "Aww! Dress up! I love getting ready to go out. So let's get prepared with stunning outfits, glowing "
    "jewelry, "
    "sparkling goggles.",
    "Daddy needs to dress up! Let them help to get ready to go out.",
    "Oh! A broken house came along the way, and the car tire was puncture due to the surrounding debris. So "
    "let's "
    "help to repair it.",
    "The car has been damaged and scratched by iron rods lying on both sides of the road. Let's help us fix "
    "it.",
    "The car engine was damage due to rocks falling from the mountain on the road. Help us repair it.",
    "The car has become dirty due to more mudslides on the road near the mud mountain. Let's help clean it "
    "up.",
    "Aha! There is the car makeover showroom on the road. Let's paint and design a car with lots of colors.",
    "Wow! We are finally in a long way for a long drive. Let's count how many obstacles we can overcome and "
    "enjoy "
    "the long drive.",
};
// Taken from the array, so an added text widens the range accepted by chapterText and init.
constexpr int kChapterCount = int(sizeof kChapterTexts / sizeof kChapterTexts[0]);

constexpr int kButtonZ = 100;
constexpr float kElasticPeriod = 0.3f;

// The girl slides in from the left, Daddy from the right.
struct StoryEntrance {
    RigPlacement start;
    Vec2 end;
};
// Each character travels exactly 1000 units sideways (-1375.68 to -375.68, and 1468 to 468) at
// constant height.
const StoryEntrance kGirlEntrance{{{-1375.68f, -147.6f}, 0, 0.75f, 0.0f}, {-375.68f, -147.6f}};
const StoryEntrance kDaddyEntrance{{{1468.0f, -100.0f}, 0, 1.0f, 0.0f}, {468.0f, -100.0f}};

// The elastic ease overshoots its target before settling, so sliding characters swing past their
// place and growing items briefly exceed full size.
ActionInterval* elasticIn(ActionInterval* action) { return EaseElasticOut::create(action, kElasticPeriod); }

// Puts the rig at its start at once and lets it wait there, so nothing shows at the end position
// before the slide. The returned layer is the node that moves.
Node* addCharacter(StoryView* overlay, const RigLayout& layout, const StoryEntrance& entrance) {
    const BuiltRig rig = CharacterRig::build(layout);
    CharacterRig::place(overlay, rig, entrance.start);
    rig.layer->runAction(Sequence::create(DelayTime::create(StoryView::kEntranceDelay),
                                          elasticIn(MoveTo::create(StoryView::kSlideSeconds, entrance.end)),
                                          nullptr));
    return rig.layer;
}

// The box is in the parent's coordinates, so the node must be a direct child of the overlay and
// the point in the overlay's space.
bool contains(const Node* node, const Vec2& point) { return node->getBoundingBox().containsPoint(point); }

}  // namespace

const char* StoryView::chapterText(int level) {
    // Outside the range the result is an empty string and not null, so the label can take it
    // unchecked.
    if (level < 1 || level > kChapterCount) return "";
    return kChapterTexts[level - 1];
}

StoryView* StoryView::create() { return game::createLayer<StoryView>(); }

bool StoryView::init() {
    if (!Layer::init()) return false;
    const Vec2 centre = designCentre();
    background_ = createSpriteBG(this, "BlackBg.png", centre, 0, 1.0f, 1.0f);

    // A bad level is only logged; the overlay is still built, so the player can leave or close it.
    if (whichLevel < 1 || whichLevel > kChapterCount) {
        logMessage(LogLevel::Warn, kLogTag, "no chapter for level %d; the story stays empty", whichLevel);
    }
    textLabel_ = Label::createWithTTF(chapterText(whichLevel), "storyFont.ttf", kTextFontSize,
                                      Size(kTextBoxWidth, kTextBoxHeight), TextHAlignment::CENTER,
                                      TextVAlignment::CENTER);
    // Shrinks a long chapter to fit the 600 by 500 box instead of cutting it off.
    textLabel_->setOverflow(Label::Overflow::SHRINK);
    textLabel_->setPosition(centre);
    textLabel_->setScale(0.0f);
    addChild(textLabel_, 0);
    textLabel_->runAction(Sequence::create(DelayTime::create(kEntranceDelay),
                                           elasticIn(ScaleTo::create(kSlideSeconds, 1.0f)), nullptr));

    createDaddy();
    createGirl();

    const float edge = edgeButtonOffset();
    const float row = topButtonRowY();
    menuButton_ = createSprite(this, "setting_Menu.png", Vec2(55.0f - edge, row), kButtonZ, 1.0f, 1.0f);
    // Mirrors the menu button's 55 units from the edge: 1024 - 55 = 969 in landscape and 768 - 55
    // = 713 in portrait, where edge is not added.
    const float closeX = isLandscapeDesign() ? edge + 969.0f : 713.0f;
    closeButton_ = createSprite(this, "setting_Close.png", Vec2(closeX, row), kButtonZ, 1.0f, 1.0f);
    // Zero scale is also the "not yet there" state that onTouchBegan tests, so the button must
    // start at exactly 0.
    closeButton_->setScale(0.0f);
    closeButton_->runAction(Sequence::create(DelayTime::create(kCloseDelay),
                                             elasticIn(ScaleTo::create(kSlideSeconds, 1.0f)), nullptr));

    // Comes last because the touch handlers use both buttons without a null check.
    registerTouch();
    return true;
}

void StoryView::createGirl() { girl_ = addCharacter(this, rigs::storyGirl(), kGirlEntrance); }

void StoryView::createDaddy() { daddy_ = addCharacter(this, rigs::storyDaddy(), kDaddyEntrance); }

void StoryView::registerTouch() {
    // The method is public and init already calls it; a second call would otherwise add a second
    // pair of listeners.
    if (touchListener_) return;
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    touchListener_ = EventListenerTouchOneByOne::create();
    touchListener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    touchListener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    touchListener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    touchListener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    // Tied to this node, so the listeners go when the overlay does and their captured this does
    // not outlive it.
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener_, this);
    // Together with onTouchBegan returning true on every path, this keeps touches from the level
    // underneath.
    touchListener_->setSwallowTouches(true);
    keyListener_ = EventListenerKeyboard::create();
    keyListener_->onKeyReleased = [this](EventKeyboard::KeyCode code, Event* e) { onKeyReleased(code, e); };
    dispatcher->addEventListenerWithSceneGraphPriority(keyListener_, this);
}

bool StoryView::onTouchBegan(Touch* touch, Event*) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
    // Anything but 255 means that a tap was already accepted; the touch is still claimed, but does
    // nothing.
    if (menuButton_->getOpacity() != 255) return true;
    if (contains(menuButton_, touchPoint_)) {
        TapButton();
        menuButton_->setOpacity(LevelFrame::kLocked);
        LevelFrame::pulseThen(menuButton_, [] { routeTo(kSceneIdLevelMap, true); });
        return true;
    }
    // Until it has grown in, the close button is not there to be tapped.
    if (closeButton_->getScale() != 0.0f && contains(closeButton_, touchPoint_)) {
        TapButton();
        menuButton_->setOpacity(LevelFrame::kLocked);
        // Runs at the tap, before the pulse ends. For a parent that is not a StoryStartedStage the
        // cast gives null and the call is skipped.
        if (auto* stage = dynamic_cast<StoryStartedStage*>(getParent())) stage->View_change();
        LevelFrame::pulseThen(closeButton_, [this] {
            // Kept alive to the end of the frame: this runs inside a step of
            // the close button's own action.
            retain();
            // From here on the level receives touches again, since the swallowing listener leaves
            // with its node.
            removeFromParent();
            autorelease();
        });
    }
    return true;
}

// Moves and releases only refresh touchPoint_; the buttons react when a touch begins.
void StoryView::onTouchMoved(Touch* touch, Event*) { touchPoint_ = convertToNodeSpace(touch->getLocation()); }

void StoryView::onTouchEnded(Touch* touch, Event*) { touchPoint_ = convertToNodeSpace(touch->getLocation()); }

void StoryView::onTouchCancelled(Touch* touch, Event* event) { onTouchEnded(touch, event); }

void StoryView::onKeyReleased(EventKeyboard::KeyCode, Event*) {}
