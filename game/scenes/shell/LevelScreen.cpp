/*
 * Slides a row of background tiles under a car that stays put, which makes the car seem to drive
 * between levels. The shared whichLevel picks the centred tile, badge, name and arrow pictures, so
 * it must be set before moveCar or openLevel runs. init builds the nodes and ends in setLevel,
 * which either opens the level after a delay or, with isDriveOn set, starts a drive. moveCar
 * reschedules itself through an action on home_ until the target tile is near the centre, then
 * hands over to openLevel. Arrow taps go through browse into the same loop.
 */
#include "game/scenes/shell/LevelScreen.h"

#include <cmath>
#include <cstdio>

#include "engine/action/Actions.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/run/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/SceneTable.h"
#include "game/helpers/BridgeClass.h"
#include "game/helpers/Feedback.h"
#include "game/helpers/Globals.h"
#include "game/helpers/SceneFactory.h"
#include "game/helpers/SpriteHelpers.h"
#include "game/scenes/shell/CarBuilder.h"
#include "game/scenes/shell/Navigation.h"

using namespace eng;

namespace {

constexpr const char* kLogTag = "levelmap";

// A point written landscape | portrait.
struct DesignPoint {
    Vec2 landscape;
    Vec2 portrait;
    Vec2 get() const { return isLandscapeDesign() ? landscape : portrait; }
};

const DesignPoint kBadgePoint{{512, 484}, {384, 612}};
const DesignPoint kNamePoint{{512, 230}, {384, 230}};
constexpr float kArrowY[2] = {384, 512};  // landscape, portrait
constexpr float kPrevArrowX = 115;
constexpr float kNextArrowX[2] = {909, 653};  // landscape (plus the edge offset), portrait
constexpr float kHomeX = 55;

// The black overlay and the badge group at 55 cover the tiles, the car and the sky, while the
// arrows at 95 stay above them. The curtain at 99 covers all of these and leaves only the home
// button at 100 in front.
constexpr int kSkyZ = 50;
constexpr int kBadgeZ = 55;
constexpr int kArrowZ = 95;
constexpr int kCurtainZ = 99;
constexpr int kHomeZ = 100;
constexpr int kTileZ = 0;
constexpr int kRoadZ = 2;

// The curtain: two big brush strokes that fly apart and spin away.
const DesignPoint kCurtainPoints[2] = {{{250, 384}, {250, 512}}, {{774, 384}, {518, 512}}};
constexpr float kCurtainScale = 25.0f;
// Both strokes wait 1 s and then fly for 1.2 s plus up to 0.8 s, so the last one is gone about 3 s
// after the start.
constexpr float kCurtainDelay = 1.0f;
constexpr float kCurtainShortest = 1.2f;
constexpr float kCurtainSpread = 0.8f;
constexpr float kCurtainTravel = 1000.0f;
constexpr float kCurtainTurn = 760.0f;

// Timings of the map.
constexpr float kOpenAfterLayout = 1.5f;
// Has to stay longer than kHideSeconds: moveCar shrinks the badge, ring and name for 0.1 s, and
// openLevel makes the same nodes grow again at 0.2 s. If the two overlapped, two scale actions
// would pull at one node.
constexpr float kOpenAfterArrival = 0.2f;
// Outlasts the rest of the opening: the name waits 1 s and pops for 0.8 + 0.2 s, so it is finished
// at 2.0 s, before this fade ends at 2.2 s.
constexpr float kHomeFadeIn = 2.2f;
constexpr float kBlackFadeIn = 1.0f;
constexpr float kHideSeconds = 0.1f;
constexpr float kPopGrow = 0.8f;
constexpr float kPopSettle = 0.2f;
constexpr float kPopBig = 0.9f;
constexpr float kPopRest = 0.8f;
constexpr float kNameDelay = 1.0f;
constexpr float kRingTurnPerSecond = 90.0f;
constexpr float kTapPulse = 0.2f;
constexpr float kNamePressed = 0.75f;

// The tile where the long-drive showroom stands shows the car in front of
// its iron rods only once the car stands there.
constexpr int kRodsLevel = 14;
// From this level on the girl and Daddy ride in the car.
constexpr int kFirstRiderLevel = 13;

// Decorations stand at the centre of their tile.
struct TileDecoration {
    int tile;
    const char* picture;
    int z;
    bool rods;  // drawn above every other node of the map
};
// The even tiles are the stops that tileOfLevel can return; the odd tiles between them carry no
// decoration. A tile may appear twice, once for a picture under the road (z 0) and once for one
// above it (z 3), as the road lies at z 2.
const TileDecoration kDecorations[] = {
    {0, "LS_House.png", 3, false}, {2, "LS_DHouse.png", 3, false},     {4, "LS_Rods_1.png", 0, false},
    {4, "LS_Rods_2.png", 3, true}, {6, "LS_Rock_1.png", 0, false},     {6, "LS_Rock_2.png", 3, false},
    {8, "LS_Mud.png", 3, false},   {10, "LS_Cardesign.png", 0, false}, {12, "LS_longDrive.png", 0, false},
};

// The car faces the other way; the riders sit in it.
constexpr int kCarZ = 10;
// The negative sign mirrors the whole car layer, so everything inside it, the tyres' rotation
// included, appears reversed on the screen.
constexpr float kCarScaleX = -0.7f;
constexpr float kCarScaleY = 0.7f;
const Vec2 kCarPosition{0.0f, -20.0f};
// The bounce of the car as it drives: the first tyre's tag says which way it
// went last.
constexpr int kTyreUp = 10;
constexpr int kTyreDown = 1;
constexpr float kBounce = 2.0f;

// The name pictures of the chapters: the first level of each name.
struct LevelName {
    int fromLevel;
    int picture;
};
// Keep the rows in ascending order of level: levelNamePicture goes through all of them and lets
// the last match win.
const LevelName kLevelNames[] = {{1, 1},  {8, 2},  {10, 3}, {11, 4}, {12, 5},
                                 {13, 6}, {15, 7}, {16, 8}, {17, 9}, {18, 10}};

// A node scaled to zero counts as hidden here. Arrows and badge parts are hidden by scale and not
// by visibility, so this test is what keeps them from taking taps.
bool tappable(const Node* node, const Vec2& point) {
    return node && node->getScaleX() != 0.0f && node->getScaleY() != 0.0f &&
           node->getBoundingBox().containsPoint(point);
}

// Grows to 0.9 and settles back to 0.8, one second in all. Each call makes a fresh action, since
// openLevel runs one on several nodes at once.
ActionInterval* pop() {
    return Sequence::create(ScaleTo::create(kPopGrow, kPopBig), ScaleTo::create(kPopSettle, kPopRest),
                            nullptr);
}

// The format must hold exactly one int conversion. A result longer than 63 characters is cut off,
// not overrun.
std::string numbered(const char* format, int number) {
    char name[64];
    std::snprintf(name, sizeof name, format, number);
    return name;
}

int clampLevel(int level) {
    if (level < LevelScreen::kFirstLevel) return LevelScreen::kFirstLevel;
    if (level > LevelScreen::kLastLevel) return LevelScreen::kLastLevel;
    return level;
}

}  // namespace

LevelScreen::LevelScreen() : LevelFrame(FrameScene::LevelScreen) {}

Scene* LevelScreen::createScene() { return game::createSceneWithLayer<LevelScreen>(); }

// Levels 13 to 18 stop at every second tile: 13 gives 2, 14 gives 4 and 18 gives 12, the last of
// the 13 tiles. Lower levels and numbers past the end share tile 0, so browsing from 3 to 4 moves
// no road. A new level above 18 would need more tiles as well.
int LevelScreen::tileOfLevel(int level) {
    if (level >= kFirstRiderLevel && level <= kLastLevel) return 2 * level - 24;
    return 0;
}

// Level 9 passes the rows starting at 1 and 8 and stops matching at 10, which leaves picture 2;
// level 14 ends on picture 6.
std::string LevelScreen::levelNamePicture(int level) {
    const int clamped = clampLevel(level);
    int picture = 1;
    for (const LevelName& name : kLevelNames) {
        if (clamped >= name.fromLevel) picture = name.picture;
    }
    return numbered("LevelName_%d.png", picture);
}

std::string LevelScreen::badgePicture(int level) { return numbered("Level%d.png", clampLevel(level)); }

// Level 12 is the last one before kFirstRiderLevel, so it mixes the two sets: the first previous
// arrow with the second next arrow.
LevelScreen::ArrowPictures LevelScreen::arrowPictures(int level) {
    if (level < 12) return {"LS_Prev.png", "LS_Next.png"};
    if (level == 12) return {"LS_Prev.png", "LS_Next2.png"};
    return {"LS_Prev2.png", "LS_Next2.png"};
}

int LevelScreen::getCurBgNo() const { return tileOfLevel(whichLevel); }

void LevelScreen::firstMembers() {
    keyBackPopupAction = 0;
    if (whichLevel != clampLevel(whichLevel)) {
        // Logged before whichLevel is overwritten, so the message still reports the number that
        // came in.
        logMessage(LogLevel::Warn, kLogTag, "level %d is not on the map; showing level %d", whichLevel,
                   clampLevel(whichLevel));
        whichLevel = clampLevel(whichLevel);
    }
}

bool LevelScreen::init() {
    if (!buildFrame(std::string())) return false;

    ParticleSystem* sky = ParticleSystemQuad::create("SkyParticle.plist");
    sky->setPosition(designCentre());
    addChild(sky, kSkyZ);

    home_ = createSprite(this, "setting_Home.png", Vec2(kHomeX - edgeButtonOffset(), topButtonRowY()), kHomeZ,
                         1.0f, 1.0f);
    // home_ must exist and be registered here before setLevel below, which locks the navigation
    // and runs its timers on this node.
    setLockNode(home_);
    createBG();
    // The car comes before its riders, because both are seated in car_. setLevel must follow all
    // the create calls: it touches tiles, arrows, riders and rods without null checks.
    createCar();
    createDaddy();
    createGirl();
    createArrows();
    createBadge();
    openCurtain();
    setLevel();
    finishBuild();
    return true;
}

void LevelScreen::createBG() {
    const Vec2 centre = designCentre();
    for (int i = 0; i < kTileCount; ++i) {
        Sprite* tile = createSprite(this, "LS_bg.png", centre, kTileZ, 1.0f, 1.0f);
        // Every second tile is mirrored so that neighbours meet at matching edges. The end tiles,
        // 0 and 12, are both unmirrored, which is why the mirrored copies added below fit them.
        if (i % 2 == 1) tile->setFlippedX(true);
        const Size size = tile->getContentSize();
        // The road is a child of its tile, as are the decorations, so moving a tile carries them
        // along.
        Sprite* road =
            createSprite(tile, "LS_Road.png", Vec2(size.width / 2, size.height / 2), kRoadZ, 1.0f, 1.0f);
        tiles_[size_t(i)] = tile;
        roads_[size_t(i)] = road;
    }
    // Mirrored copies past both ends, so the road never stops at the
    // window's edge when the first or last tile is centred.
    auto extend = [](Sprite* piece, const char* picture, bool leftEnd) {
        const Size size = piece->getContentSize();
        Sprite* copy =
            createSprite(piece, picture, Vec2(leftEnd ? 0.0f : size.width, size.height / 2), 0, -1.0f, 1.0f);
        // With x scale -1 the copy unfolds away from its anchor. For a piece 1000 wide, the left
        // copy is anchored at 0 and covers -1000 to 0, and the right one is anchored at 1000 and
        // covers 1000 to 2000.
        copy->setAnchorPoint(Vec2(leftEnd ? 0.0f : 1.0f, 0.5f));
    };
    extend(tiles_.front(), "LS_bg.png", true);
    extend(tiles_.back(), "LS_bg.png", false);
    extend(roads_.front(), "LS_Road.png", true);
    extend(roads_.back(), "LS_Road.png", false);

    for (const TileDecoration& d : kDecorations) {
        Sprite* tile = tiles_[size_t(d.tile)];
        const Size size = tile->getContentSize();
        Sprite* decoration =
            createSprite(tile, d.picture, Vec2(size.width / 2, size.height / 2), unsigned(d.z), 1.0f, 1.0f);
        if (d.rods) {
            // The global order lifts the rods over the car, although they are children of a tile
            // far below it. openLevel sets it back to 0 on level 14, and moveCar raises it again
            // when the car leaves.
            decoration->setGlobalZOrder(1.0f);
            rods_ = decoration;
        }
    }
}

void LevelScreen::createCar() {
    car_ = Layer::create();
    addChild(car_, kCarZ);
    car_->setScale(kCarScaleX, kCarScaleY);
    car_->setPosition(kCarPosition);
    // The parts are kept because moveCar turns and bounces the two tyres at every step.
    carParts_ = kit::CarBuilder::build(car_, kit::cars::roadCar());
}

// Daddy's two body sprites take slots 2 and 3 and the girl's take 0 and 1. They are kept apart
// from the rigs because setRidersVisible has to switch them one by one.
void LevelScreen::createDaddy() {
    const rigs::SeatedRider rider = rigs::seatDaddy(car_);
    daddy_ = rider.rig;
    riderBodies_[2] = rider.bodies[0];
    riderBodies_[3] = rider.bodies[1];
}

void LevelScreen::createGirl() {
    const rigs::SeatedRider rider = rigs::seatGirl(car_);
    girl_ = rider.rig;
    riderBodies_[0] = rider.bodies[0];
    riderBodies_[1] = rider.bodies[1];
}

void LevelScreen::createArrows() {
    const bool landscape = isLandscapeDesign();
    const float y = kArrowY[landscape ? 0 : 1];
    const float edge = edgeButtonOffset();
    prevArrow_ = createSprite(this, "LS_Prev.png", Vec2(kPrevArrowX - edge, y), kArrowZ, 1.0f, 1.0f);
    const float nextX = landscape ? edge + kNextArrowX[0] : kNextArrowX[1];
    nextArrow_ = createSprite(this, "LS_Next.png", Vec2(nextX, y), kArrowZ, 1.0f, 1.0f);
}

void LevelScreen::createBadge() {
    // The overlay is added before the badge, ring and name at the same z, so those three are drawn
    // over it.
    black_ = createSpriteBG(this, "BlackBg.png", designCentre(), kBadgeZ, 1.0f, 1.0f);
    black_->setOpacity(0);
    // The overlay's child copies get their opacity separately here and in setBlackOpacityAction;
    // all of them have to change together or parts of the screen would stay uncovered.
    for (Node* copy : black_->getChildren()) copy->setOpacity(0);

    badge_ = createSprite(this, "Level1.png", kBadgePoint.get(), kBadgeZ, 0.0f, 0.0f);
    ring_ = createSprite(this, "LevelRound.png", kBadgePoint.get(), kBadgeZ, 0.0f, 0.0f);
    // One turn takes 4 s. As this action never ends, the ring always has a running action, unlike
    // the name and arrows, whose action count gates their taps.
    ring_->runAction(RepeatForever::create(RotateBy::create(1.0f, kRingTurnPerSecond)));
    levelName_ = createSprite(this, "LevelName_1.png", kNamePoint.get(), kBadgeZ, 0.0f, 0.0f);
}

void LevelScreen::openCurtain() {
    const float centreX = designCentre().x;
    for (const DesignPoint& point : kCurtainPoints) {
        const Vec2 at = point.get();
        Sprite* brush = createSprite(this, "brush.png", at, kCurtainZ, kCurtainScale, kCurtainScale);
        const float seconds = kCurtainShortest + kCurtainSpread * random0To1();
        // The side of the centre decides the direction: in landscape the stroke at x 250 flies to
        // -750 and the one at 774 to 1774.
        const float outwards = at.x < centreX ? -kCurtainTravel : kCurtainTravel;
        const float turn = randomInt(0, 1) == 0 ? kCurtainTurn : -kCurtainTurn;
        brush->runAction(Sequence::create(
            DelayTime::create(kCurtainDelay),
            Spawn::create(MoveBy::create(seconds, Vec2(outwards, 0.0f)), RotateBy::create(seconds, turn),
                          FadeOut::create(seconds), nullptr),
            RemoveSelf::create(), nullptr));
    }
}

void LevelScreen::setArrowPictures() {
    const ArrowPictures pictures = arrowPictures(whichLevel);
    prevArrow_->setTexture(pictures.previous);
    nextArrow_->setTexture(pictures.next);
}

void LevelScreen::setRidersVisible(bool visible) {
    girl_->setVisible(visible);
    daddy_->setVisible(visible);
    for (Sprite* body : riderBodies_) body->setVisible(visible);
}

bool LevelScreen::ridersVisible() const { return girl_->isVisible(); }

// Opacity 255 on black_ doubles as the sign that a level is open, which moveCar checks before it
// hides anything.
void LevelScreen::setBlackOpacityAction(uint8_t opacity, float seconds) {
    black_->runAction(FadeTo::create(seconds, opacity));
    for (Node* copy : black_->getChildren()) copy->runAction(FadeTo::create(seconds, opacity));
}

void LevelScreen::setLevel() {
    if (whichLevel == kFirstLevel) prevArrow_->setScale(0.0f);
    if (whichLevel == kLastLevel) nextArrow_->setScale(0.0f);
    setArrowPictures();

    // The tile of the level in the middle, the others lined up on both sides
    // by their own widths.
    const int current = getCurBgNo();
    const Vec2 centre = designCentre();
    tiles_[size_t(current)]->setPosition(centre);
    // Works outwards from the centred tile, since each position is taken from the neighbour placed
    // just before. With tiles 1000 wide, tile 2 current and the centre at 512, tile 1 lands at
    // -488 and tile 0 at -1488.
    for (int i = current - 1; i >= 0; --i) {
        Sprite* tile = tiles_[size_t(i)];
        tile->setPosition(
            Vec2(tiles_[size_t(i + 1)]->getPositionX() - tile->getContentSize().width, centre.y));
    }
    for (int i = current + 1; i < kTileCount; ++i) {
        Sprite* tile = tiles_[size_t(i)];
        tile->setPosition(
            Vec2(tiles_[size_t(i - 1)]->getPositionX() + tile->getContentSize().width, centre.y));
    }

    // The road has been laid out for the level just finished, and only now does whichLevel move
    // on. After level 13, tile 2 is in the middle and the drive heads for tile 4. The flag is
    // cleared first so that the next visit opens normally.
    if (isDriveOn) {
        isDriveOn = false;
        whichLevel = clampLevel(whichLevel + 1);
        moveCar(1);
        return;
    }
    if (whichLevel < kFirstRiderLevel) setRidersVisible(false);
    lockNavigation();
    home_->runAction(Sequence::create(DelayTime::create(kOpenAfterLayout),
                                      CallFunc::create([this] { openLevel(); }), nullptr));
}

// whichLevel must already name the destination, and direction must point towards its tile; with
// the wrong sign the tile would move away and the loop would not end.
void LevelScreen::moveCar(int direction) {
    lockNavigation();
    // True only on the first step away from an open level. Later steps find the overlay already
    // fading or clear and don't restart the hiding.
    if (black_->getOpacity() == 255) {
        setBlackOpacityAction(0, kHideSeconds);
        badge_->runAction(ScaleTo::create(kHideSeconds, 0.0f));
        ring_->runAction(ScaleTo::create(kHideSeconds, 0.0f));
        levelName_->runAction(ScaleTo::create(kHideSeconds, 0.0f));
    }

    const float step = -kDriveStep * float(direction);
    const Vec2 target = tiles_[size_t(getCurBgNo())]->getPosition();
    // The window reaches almost 20 units to both sides and a step is 20, so an approaching tile
    // can't jump over it. A tile 2048 away needs 102 steps, about 5 s, and stops 8 short. The rest
    // is not corrected, as the next drive measures from the real positions.
    if (target.distance(designCentre()) < std::fabs(step)) {
        // Leaves the delayed opening as the one action on the home button, so no older drive step
        // can fire after the arrival.
        home_->stopAllActions();
        home_->runAction(Sequence::create(DelayTime::create(kOpenAfterArrival),
                                          CallFunc::create([this] { openLevel(); }), nullptr));
        return;
    }

    // Riders appear as soon as the car really moves, so they are there on the way from 12 to 13.
    // On the way back they stay until openLevel hides them.
    if (!ridersVisible()) setRidersVisible(true);
    if (whichLevel != kRodsLevel) rods_->setGlobalZOrder(1.0f);
    home_->runAction(Sequence::create(DelayTime::create(kDriveInterval),
                                      CallFunc::create([this, direction] { moveCar(direction); }), nullptr));
    for (Sprite* tile : tiles_) tile->setPositionX(tile->getPositionX() + step);

    Sprite* first = getFirstTyre();
    Sprite* second = getSecondTyre();
    // A forward drive gives a negative angle, which the mirrored car layer shows as a forward
    // roll. The second tyre copies the first, so the two can't drift apart.
    first->setRotation(first->getRotation() + step);
    second->setRotation(first->getRotation());
    // The branches undo each other: one step adds 2 and the next takes 2 away, so the height
    // doesn't wander however long the drive is. A tag other than kTyreUp starts with the downward
    // step.
    if (first->getTag() == kTyreUp) {
        first->setTag(kTyreDown);
        first->setPositionY(first->getPositionY() + kBounce);
    } else {
        first->setTag(kTyreUp);
        first->setPositionY(first->getPositionY() - kBounce);
    }
    second->setPositionY(first->getPositionY());
}

// Runs after the layout delay or on arrival. The pictures are changed while badge and name are
// scaled to zero, so the swap is not seen.
void LevelScreen::openLevel() {
    home_->runAction(FadeTo::create(kHomeFadeIn, 255));
    setBlackOpacityAction(255, kBlackFadeIn);

    badge_->setTexture(badgePicture(whichLevel));
    badge_->runAction(pop());
    ring_->runAction(pop());

    if (whichLevel < kFirstRiderLevel) setRidersVisible(false);
    setArrowPictures();
    if (whichLevel == kRodsLevel) rods_->setGlobalZOrder(0.0f);

    levelName_->setTexture(levelNamePicture(whichLevel));
    levelName_->runAction(Sequence::create(DelayTime::create(kNameDelay), pop(), nullptr));
}

bool LevelScreen::onTouchesBegan(Touch* touch, Event*) {
    if (!beginTouch(touch)) return true;
    const Vec2 p = touchPoint();

    if (tappable(home_, p)) {
        TapButton();
        lockNavigation();
        pulseThen(home_, [] { routeTo(kSceneIdMainScreen, false); });
        return true;
    }
    // An action still running means the name is popping or pulsing, and taps on it are ignored
    // until it rests.
    if (levelName_->getNumberOfRunningActions() == 0 && tappable(levelName_, p)) {
        TapButton();
        setParticle(this, designCentre(), false);
        lockNavigation();
        keyBackPopupAction = 10;
        // The route starts after both halves of the pulse, 0.4 s later. whichLevel is read at that
        // moment, so the lock set above matters: browsing in between would start another level.
        levelName_->runAction(Sequence::create(ScaleTo::create(kTapPulse, kNamePressed),
                                               ScaleTo::create(kTapPulse, kPopRest), CallFunc::create([] {
                                                   BridgeClass::hideBannerAd();
                                                   routeTo(whichLevel, false);
                                               }),
                                               nullptr));
        return true;
    }
    if (prevArrow_->getNumberOfRunningActions() == 0 && tappable(prevArrow_, p)) {
        browse(-1);
        return true;
    }
    if (nextArrow_->getNumberOfRunningActions() == 0 && tappable(nextArrow_, p)) browse(1);
    return true;
}

void LevelScreen::browse(int direction) {
    Sprite* arrow = direction < 0 ? prevArrow_ : nextArrow_;
    Sprite* other = direction < 0 ? nextArrow_ : prevArrow_;
    TapButton();
    lockNavigation();
    const int was = whichLevel;
    whichLevel += direction;
    // The arrow that reaches the end of the road pulses and then goes.
    const bool reachesEnd = direction < 0 ? was <= kFirstLevel + 1 : was >= kLastLevel - 1;
    if (reachesEnd) {
        whichLevel = direction < 0 ? kFirstLevel : kLastLevel;
        arrow->runAction(Sequence::create(ScaleTo::create(kTapPulse, 0.9f), ScaleTo::create(kTapPulse, 1.0f),
                                          ScaleTo::create(kTapPulse, 0.0f), nullptr));
    } else {
        arrow->runAction(
            Sequence::create(ScaleTo::create(kTapPulse, 0.9f), ScaleTo::create(kTapPulse, 1.0f), nullptr));
    }
    moveCar(direction);
    // The opposite arrow may have been scaled to zero at its own end of the road; one step away
    // from there makes it usable again.
    other->runAction(ScaleTo::create(kTapPulse, 1.0f));
}
