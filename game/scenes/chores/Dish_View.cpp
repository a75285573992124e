/*
 * Drives the sink stage as a chain: open the tap, drag three dishes into the sink, scrub and rinse
 * them one by one, close the tap, change to the rack scene. A touch tries the possible actions in
 * turn, and the one that fits sets step_, which tells the move and release handlers what the
 * finger is doing; the release puts it back to kIdle. Progress that outlives a touch is kept in
 * the sprites: the opacity of dishes and sponge, and the scale of the hint hands. Finished actions
 * open later ones through delayed opacity changes and delayed hands, so these values are game
 * state and not just looks.
 */
#include "game/scenes/chores/Dish_View.h"

#include <cstdio>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/run/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/app/Feedback.h"
#include "game/app/Globals.h"
#include "game/app/SceneFactory.h"
#include "game/app/SpriteHelpers.h"
#include "game/scenes/chores/Dish_Second_View.h"

using namespace eng;
using kit::boxesMeet;
using kit::boxHolds;

namespace {

// ---- pictures ----
constexpr const char* kBackground = "Dish_View_BG_iPad.png";
constexpr const char* kProbePicture = "CloseNormal.png";
constexpr const char* kTapOffPicture = "DV_Tap_Off.png";
constexpr const char* kTapOnPicture = "DV_Tap_On.png";
constexpr const char* kSpongeBoxPicture = "DV_Sponge_box.png";
constexpr const char* kSpongePicture = "DV_Sponge_Panel.png";
constexpr const char* kFoamPicture = "DV_Sponge_Foam.png";
constexpr const char* kWaterParticle = "bluePouring.plist";
constexpr const char* kBubblesParticle = "soapBubbles.plist";

// ---- one row per dish ----
struct DishRow {
    const char* picture;  // the dish, and its blinking outline in the sink
    const char* dirt;     // a child of the dish, scaled away once washed
    float stackX;         // from the left edge (minus the edge offset)
    float stackY;
    int stackZ;
    Vec2 sinkPlace;
    float dryX;  // from the right edge (plus the edge offset)
    float dryY;
    const char* rubSound;  // the sponge's loop while this dish is rubbed
};
const DishRow kDishes[Dish_View::kDishCount] = {
    {"DV_Dish_Array_01.png",
     "DV_Dish_Dirt_Array_01.png",
     125,
     158,
     104,
     {624, 165},
     913,
     260,
     "soap rub.mp3"},
    {"DV_Dish_Array_02.png",
     "DV_Dish_Dirt_Array_02.png",
     125,
     169,
     103,
     {419, 161},
     913,
     240,
     "Soap Rub.mp3"},
    {"DV_Dish_Array_03.png",
     "DV_Dish_Dirt_Array_03.png",
     125,
     180,
     102,
     {503, 200},
     913,
     220,
     "Soap Rub.mp3"},
};
// A dish back on the stack after an undropped drag.
constexpr int kStackReturnZ = 104;

// ---- foam: every dish's set stands at the same five spots ----
const Vec2 kFoamSpots[Dish_View::kFoamPerDish] = {{63, 156}, {111, 180}, {183, 156}, {120, 134}, {89, 150}};
// Where each spot goes while its dish is rinsed under the tap.
const Vec2 kRinsePoints[Dish_View::kFoamPerDish] = {
    {546, 235}, {566, 235}, {576, 235}, {533, 235}, {469, 230}};
// Opacity step for each touch move that meets a foam spot: from 0 to 255 in steps of 5 is 51
// moves.
constexpr int kFoamStep = 5;

// ---- fixed points ----
const Vec2 kSinkZone{542, 190};
const Vec2 kTapOffAt{585, 376};
const Vec2 kTapOnAt{585, 336};
const Vec2 kWaterAt{572, 470};
constexpr float kWaterRotation = -15.0f;
constexpr float kSpongeBoxX = 116, kSpongeBoxY = 327;  // from the left edge
constexpr float kSpongeHomeX = 117, kSpongeHomeY = 348;
const Vec2 kWashingSpot{120, 146};
const Vec2 kRinseDish{546, 235};
const Vec2 kFirstParticleAt{515, 186};
const Vec2 kDishParticleAt{492, 151};
constexpr float kProbeScale = 1.8f;
// A held piece sits this far above the finger; the probe and the bubbles
// are offsets from the sponge.
constexpr float kHeldLift = 30.0f;
// With the finger at (100, 120) the sponge is at (100, 150), the probe at (140, 160) and the
// bubbles at (100, 180).
const Vec2 kProbeOffset{40, 10};
const Vec2 kBubblesOffset{0, 30};

// ---- z-orders ----
constexpr int kProbeZ = -5;
constexpr int kSinkZoneZ = 5000;
constexpr int kTapZ = 500;
constexpr int kOpenTapZ = 1000;
constexpr int kHeldZ = 1000;
constexpr int kSpongeZ = 100;
constexpr int kFoamZ = 500;
constexpr int kBubblesZ = 10000;
constexpr int kHandZ = 10000;

// ---- opacity marks ----
constexpr uint8_t kWaiting = 150;
// These values are compared exactly, so nothing else may fade a dish or the sponge. A dish
// normally runs 150 (waiting), 255 (free), 254 (just picked), 255 (lock over), 253 (in the sink),
// 252 (washed). The last four values look alike on screen.
constexpr uint8_t kReady = 255;
constexpr uint8_t kPicked = 254;
constexpr uint8_t kInSink = 253;  // also at the washing spot
constexpr uint8_t kWashed = 252;

// ---- hands: where each one stands (x from the left edge where marked) ----
struct HandRow {
    Vec2 at;
    bool fromLeftEdge;
};
// Row h places hands_[h], so the rows must stay in the order of the Hand constants used as indexes
// elsewhere.
const HandRow kHands[Dish_View::kHandsInUse] = {
    {{654, 380}, false},  // tap
    {{134, 149}, true},   // stack
    {{623, 112}, false},  // dish 1 in the sink
    {{163, 330}, true},   // sponge
    {{495, 145}, false},  // dish 2 in the sink
    // Dish 3 lies at (503, 200) under dish 2's right rim; the fingertip (the
    // picture's top middle) points at the part of it that dish 2 leaves free.
    {{560, 180}, false},
    {{654, 300}, false},  // open tap
};

// ---- timings (seconds) ----
constexpr float kDish1ReadyAfterTap = 1.5f;  // also the stack hand
constexpr float kPickLock = 1.0f;
constexpr float kStackHandBack = 0.5f;
constexpr float kFirstParticleDelay = 0.1f;
constexpr float kNextDishReady = 1.0f;   // after a dish landed in the sink
constexpr float kDish1HandDelay = 1.0f;  // after the third landed
constexpr float kToWashingSpot = 2.0f;
constexpr float kSpongeReady = 1.0f;
constexpr float kSpongeHandDelay = 2.0f;
constexpr float kHomeSeconds = 0.5f;
constexpr float kSpongeRestDelay = 1.0f;
// The delays from here to kNextHandDelay count from the moment a dish is washed: it moves to the
// tap from 1 s to 3 s, the foam fades from 3.5 s to 4.5 s, the dish leaves for the drying place
// from 4.5 s to 6.5 s, and the next hand appears at 5 s. The rinse move has to end before the
// drying move starts, because both act on the same dish.
constexpr float kRinseDelay = 1.0f;
constexpr float kRinseMove = 2.0f;
constexpr float kFoamFadeDelay = 3.5f;
constexpr float kFoamFade = 1.0f;
constexpr float kDishParticleDelay = 4.5f;
constexpr float kDryDelay = 4.5f;
constexpr float kDryMove = 2.0f;
constexpr float kNextHandDelay = 5.0f;
constexpr float kRackDelay = 2.0f;
// Outlines blink while their dish is in hand; foam spots breathe.
constexpr float kOutlineBlink = 0.5f;
constexpr uint8_t kOutlineHigh = 150;
constexpr float kFoamPulse = 0.3f;
constexpr float kFoamPulseScale = 0.95f;

// After dish i is washed, this hand comes up.
const Dish_View::Hand kHandAfterWash[Dish_View::kDishCount] = {Dish_View::kDish2Hand, Dish_View::kDish3Hand,
                                                               Dish_View::kTapOffHand};
// Entry i is the hand that must be up before dish i can be sent to the washing spot.
// kHandAfterWash[i] names entry i + 1 of this table, which links the dishes in order, and after
// the last one it names the tap's hand.
const Dish_View::Hand kSendHand[Dish_View::kDishCount] = {Dish_View::kDish1Hand, Dish_View::kDish2Hand,
                                                          Dish_View::kDish3Hand};

// These two push side pieces outwards by the edge offset, while the sink and tap keep fixed
// coordinates. With an offset of 40, x = 125 on the left becomes 85 and x = 913 on the right
// becomes 953.
float fromLeft(float x) { return x - phonePosChange; }
float fromRight(float x) { return x + phonePosChange; }
Vec2 stackPlace(int i) { return Vec2(fromLeft(kDishes[i].stackX), kDishes[i].stackY); }
Vec2 dryPlace(int i) { return Vec2(fromRight(kDishes[i].dryX), kDishes[i].dryY); }
Vec2 spongeHome() { return Vec2(fromLeft(kSpongeHomeX), kSpongeHomeY); }

ParticleSystem* addParticles(Node* parent, const char* file, const Vec2& at, int z) {
    ParticleSystem* p = ParticleSystemQuad::create(file);
    p->setPosition(at);
    parent->addChild(p, z);
    return p;
}

}  // namespace

Dish_View::Dish_View() : LevelFrame(FrameScene::Dish_View) {}

Scene* Dish_View::createScene() { return game::createSceneWithLayer<Dish_View>(); }

void Dish_View::firstMembers() {
    step_ = kIdle;
    rub_ = kit::LoopSound();
}

bool Dish_View::init() {
    if (!buildFrame(kBackground)) return false;
    Create_PlayArea();
    finishBuild();
    return true;
}

void Dish_View::Create_PlayArea() {
    probe_ = createSprite(this, kProbePicture, kParked, unsigned(kProbeZ), kProbeScale, kProbeScale);
    probe_->setVisible(false);
    // Never shown: its box is the target that dragDish() tests a held dish against.
    sinkZone_ = createSprite(this, kProbePicture, kSinkZone, kSinkZoneZ, 1.0f, 1.0f);
    sinkZone_->setVisible(false);

    tapOff_ = createSprite(this, kTapOffPicture, kTapOffAt, kTapZ, 1.0f, 1.0f);
    tapOn_ = createSprite(this, kTapOnPicture, kTapOnAt, kTapZ, 1.0f, 1.0f);
    tapOn_->setScale(0.0f);
    water_ = addParticles(this, kWaterParticle, kWaterAt, 0);
    water_->setScaleX(-1.0f);
    water_->setRotation(kWaterRotation);
    // Emission stays off until openTap() resets the system.
    water_->stopSystem();

    for (int i = 0; i < kDishCount; ++i) {
        const DishRow& row = kDishes[i];
        Sprite* dish = createSprite(this, row.picture, stackPlace(i), unsigned(row.stackZ), 1.0f, 1.0f);
        dish->setOpacity(kWaiting);
        const Size size = dish->getContentSize();
        // As a child placed at the middle of the dish's content size, the dirt follows the dish on
        // every move without code of its own.
        dirt_[size_t(i)] = createSprite(dish, row.dirt, Vec2(size.width / 2, size.height / 2), 0, 1.0f, 1.0f);
        dishes_[size_t(i)] = dish;

        Sprite* outline = createSprite(this, row.picture, row.sinkPlace, 0, 1.0f, 1.0f);
        outline->setVisible(false);
        // The blink runs from the start and is merely uncovered: picking a dish makes its outline
        // visible, landing or releasing hides it.
        kit::blinkForever(outline, kOutlineHigh, kOutlineBlink, 0, kOutlineBlink);
        outlines_[size_t(i)] = outline;
    }

    spongeBox_ =
        createSprite(this, kSpongeBoxPicture, Vec2(fromLeft(kSpongeBoxX), kSpongeBoxY), kSpongeZ, 1.0f, 1.0f);
    sponge_ = createSprite(this, kSpongePicture, spongeHome(), kSpongeZ, 1.0f, 1.0f);
    sponge_->setOpacity(kWaiting);

    for (int i = 0; i < kDishCount; ++i) {
        for (int s = 0; s < kFoamPerDish; ++s) {
            // The spots belong to the layer and not to the dish, and stand around the washing
            // spot, where the dish comes to them. Each dish has a set of its own, so the foam of
            // one can still be fading while the next is handled.
            Sprite* spot = createSprite(this, kFoamPicture, kFoamSpots[s], kFoamZ, 1.0f, 1.0f);
            spot->setOpacity(0);
            kit::pulseForever(spot, 0.0f, kFoamPulseScale, kFoamPulse, 1.0f, kFoamPulse);
            foam_[size_t(i)][size_t(s)] = spot;
        }
    }

    bubbles_ = addParticles(this, kBubblesParticle, kParked, kBubblesZ);

    for (int h = 0; h < kHintHandCount; ++h) hands_[size_t(h)] = kit::makeHintHand(this, kHandZ);
    for (int h = 0; h < kHandsInUse; ++h) {
        const HandRow& row = kHands[h];
        hands_[size_t(h)]->setPosition(row.fromLeftEdge ? Vec2(fromLeft(row.at.x), row.at.y) : row.at);
    }
    hands_[kTapHand]->setScale(1.0f);
}

// A hand at any scale other than exactly 1 counts as down. The hands on the tap, on the dishes in
// the sink and on the open tap are gates for their actions; those at the stack and the sponge are
// hints that no action checks.
bool Dish_View::isHandUp(const Sprite* hand) { return hand->getScale() == 1.0f; }

// The steps come in pairs two apart, so the remainder leaves out the values in between: 11 gives 2
// % 2 = 0 and counts, 10 gives 1 and does not.
bool Dish_View::isSpongeInHand() const {
    // 9, 11, 13 on a dish, 15 after the last one.
    return step_ >= kSpongeOnDish && step_ <= kSpongeSpent && (step_ - kSpongeOnDish) % 2 == 0;
}

// ---- touch began ----

bool Dish_View::onTouchesBegan(Touch* touch, Event*) {
    if (!beginTouch(touch)) return true;
    // One action per touch: until the release or a finished drag resets step_, another finger
    // starts nothing.
    if (step_ != kIdle) return true;
    const Vec2 p = touchPoint();
    // Each of these attempts returns false before it changes anything, so a failed one leaves the
    // state clean for the next. The order decides which action wins where boxes overlap.
    if (openTap(p) || pickDish(p)) return true;
    for (int i = 0; i < kDishCount; ++i) {
        if (sendDishToWash(i, p) || takeSpongeFor(i, p)) return true;
    }
    if (takeSpentSponge(p)) return true;
    closeTap(p);
    return true;
}

bool Dish_View::openTap(const Vec2& p) {
    if (!boxHolds(tapOff_, p) || !isHandUp(hands_[kTapHand])) return false;
    TapButton();
    kit::hideHand(hands_[kTapHand]);
    tapOff_->setScale(0.0f);
    tapOn_->setScale(1.0f);
    tapOn_->setLocalZOrder(kOpenTapZ);
    water_->resetSystem();
    kit::showHandAfter(hands_[kStackHand], kDish1ReadyAfterTap);
    // The dishes were built at kWaiting, so none can be picked before this first unlock.
    kit::opacityAfter(dishes_[0], kDish1ReadyAfterTap, kReady);
    step_ = kTapOpened;
    return true;
}

bool Dish_View::pickDish(const Vec2& p) {
    for (int i = 0; i < kDishCount; ++i) {
        Sprite* dish = dishes_[size_t(i)];
        // A dish that is not free is passed over rather than ending the search, so a free one
        // whose box lies under it can still be found.
        if (!boxHolds(dish, p) || dish->getOpacity() != kReady) continue;
        dish->setOpacity(kPicked);
        // The lock delays the drop as well as a new pick, since dragDish() also asks for kReady.
        kit::opacityAfter(dish, kPickLock, kReady);
        TapButton();
        if (i == 0) kit::hideHand(hands_[kStackHand]);
        kit::stopSendingHome(dish);
        dish->setLocalZOrder(kHeldZ);
        dish->setPosition(p);
        outlines_[size_t(i)]->setVisible(true);
        step_ = kDishInHand + i;
        return true;
    }
    return false;
}

bool Dish_View::sendDishToWash(int i, const Vec2& p) {
    Sprite* dish = dishes_[size_t(i)];
    Sprite* hand = hands_[kSendHand[i]];
    if (!boxHolds(dish, p) || !isHandUp(hand)) return false;
    TapButton();
    kit::hideHand(hand);
    dish->setOpacity(kInSink);
    dish->runAction(MoveTo::create(kToWashingSpot, kWashingSpot));
    // The sponge wakes 1 s after the dish is sent. Its hand, shown for the first dish only, comes
    // after 2 s, when the dish has finished its 2 s trip.
    kit::opacityAfter(sponge_, kSpongeReady, kReady);
    if (i == 0) kit::showHandAfter(hands_[kSpongeHand], kSpongeHandDelay);
    step_ = kDishSent + 2 * i;
    return true;
}

// The dishes' opacities decide which dish the sponge is for. With dish 1 at 252 and dish 2 at 253,
// index 0 fails because its dish is already washed, index 1 fits, and index 2 fails because dish 2
// is not washed yet.
bool Dish_View::takeSpongeFor(int i, const Vec2& p) {
    if (!boxHolds(sponge_, p) || sponge_->getOpacity() != kReady) return false;
    if (dishes_[size_t(i)]->getOpacity() != kInSink) return false;
    if (i > 0 && dishes_[size_t(i - 1)]->getOpacity() != kWashed) return false;
    liftSponge(p);
    if (i == 0) kit::hideHand(hands_[kSpongeHand]);
    step_ = kSpongeOnDish + 2 * i;
    return true;
}

bool Dish_View::takeSpentSponge(const Vec2& p) {
    if (!boxHolds(sponge_, p) || sponge_->getOpacity() != kReady) return false;
    if (dishes_[kDishCount - 1]->getOpacity() != kWashed) return false;
    liftSponge(p);
    // This step lets isSpongeInHand() recognise the sponge on release and send it home, though
    // there is no dish left to scrub.
    step_ = kSpongeSpent;
    return true;
}

void Dish_View::liftSponge(const Vec2& p) {
    sponge_->setOpacity(kPicked);
    kit::opacityAfter(sponge_, kPickLock, kReady);
    TapButton();
    // A sponge still gliding home would otherwise be drawn away from the finger.
    kit::stopSendingHome(sponge_);
    sponge_->setLocalZOrder(kHeldZ);
    sponge_->setPosition(p);
}

bool Dish_View::closeTap(const Vec2& p) {
    if (!boxHolds(tapOn_, p) || !isHandUp(hands_[kTapOffHand])) return false;
    TapButton();
    kit::hideHand(hands_[kTapOffHand]);
    tapOn_->setScale(0.0f);
    tapOff_->setScale(1.0f);
    water_->stopSystem();
    step_ = kTapClosed;
    // The rack follows in 2 s: Menu and the back key must not race it.
    lockNavigation();
    scheduleOnce([this](float) { Dish_Second_Class(); }, kRackDelay, "Dish_Second_Class");
    return true;
}

// ---- touch moved ----

void Dish_View::onTouchesMoved(Touch* touch, Event*) {
    moveTouch(touch);
    const Vec2 p = touchPoint();
    if (step_ >= kDishInHand && step_ < kDishInHand + kDishCount) {
        dragDish(step_ - kDishInHand, p);
        return;
    }
    for (int i = 0; i < kDishCount; ++i) {
        // The spacing of 2 matches the step set in takeSpongeFor(), so i also selects the foam set
        // and the sound in scrub().
        if (step_ == kSpongeOnDish + 2 * i) {
            scrub(i, p);
            return;
        }
    }
}

void Dish_View::dragDish(int i, const Vec2& p) {
    Sprite* dish = dishes_[size_t(i)];
    dish->setPosition(p.x, p.y + kHeldLift);
    // Waiting for kReady also protects the mark set next: if the dish landed at 254, the delayed
    // unlock from pickDish() would still be pending and would turn 253 into 255, making a landed
    // dish free to pick. A dish that arrives early lands on the first move after the lock ends.
    if (!boxesMeet(dish, sinkZone_) || dish->getOpacity() != kReady) return;
    dish->setOpacity(kInSink);
    // With step_ idle, further moves of the same finger no longer drag the dish and the release
    // does not send it back to the stack.
    step_ = kIdle;
    dish->setLocalZOrder(kDishes[i].stackZ);
    dish->setPosition(kDishes[i].sinkPlace);
    if (i == 0) kit::hideHand(hands_[kStackHand]);
    scheduleOnce([this](float) { first_particle(); }, kFirstParticleDelay, "first_particle");
    outlines_[size_t(i)]->setVisible(false);
    // Dishes are freed one at a time, each 1 s after the one before has landed. After the third
    // the first sink hand is called instead, so washing starts with all three in the sink.
    if (i + 1 < kDishCount) {
        kit::opacityAfter(dishes_[size_t(i + 1)], kNextDishReady, kReady);
    } else {
        kit::showHandAfter(hands_[kDish1Hand], kDish1HandDelay);
    }
}

void Dish_View::scrub(int i, const Vec2& p) {
    rub_.start(kDishes[i].rubSound);
    sponge_->setPosition(p.x, p.y + kHeldLift);
    const Vec2 at = sponge_->getPosition();
    probe_->setPosition(at + kProbeOffset);
    bubbles_->setPosition(at + kBubblesOffset);

    std::vector<Node*> set;
    for (Sprite* spot : foam_[size_t(i)]) {
        // Contact is measured with the enlarged probe beside the sponge, not with the sponge
        // itself. Full spots are skipped but still enter the set, because the dish is done when
        // all five stand at 255.
        if (spot->getOpacity() != 255 && boxesMeet(spot, probe_)) kit::fillStep(spot, kFoamStep);
        set.push_back(spot);
    }
    if (kit::allAtOpacity(set, 255)) dishWashed(i);
}

void Dish_View::dishWashed(int i) {
    // The rub plays on until the finger lifts, as every loop does.
    step_ = kIdle;
    Sprite* dish = dishes_[size_t(i)];
    dirt_[size_t(i)]->setScale(0.0f);
    dish->setOpacity(kWashed);
    // The sponge has to be sent home here: step_ is already idle, so the release will not see it
    // as being in hand.
    kit::sendHome(sponge_, spongeHome(), kSpongeZ, kHomeSeconds);
    kit::opacityAfter(sponge_, kSpongeRestDelay, kWaiting);
    kit::moveAfter(dish, kRinseDelay, kRinseMove, kRinseDish);
    for (int s = 0; s < kFoamPerDish; ++s) {
        Sprite* spot = foam_[size_t(i)][size_t(s)];
        // Same delay and duration as the dish's own move, so that foam and dish arrive under the
        // tap together.
        kit::moveAfter(spot, kRinseDelay, kRinseMove, kRinsePoints[s]);
        kit::fadeAfter(spot, kFoamFadeDelay, kFoamFade, 0);
    }
    scheduleOnce([this](float) { Dish_particle(); }, kDishParticleDelay, "Dish_particle");
    kit::moveAfter(dish, kDryDelay, kDryMove, dryPlace(i));
    kit::showHandAfter(hands_[kHandAfterWash[i]], kNextHandDelay);
}

// ---- touch ended ----

void Dish_View::onTouchesEnded(Touch* touch, Event*) {
    endTouch(touch);
    rub_.stop();
    probe_->setPosition(kParked);
    bubbles_->setPosition(kParked);

    if (step_ >= kDishInHand && step_ < kDishInHand + kDishCount) {
        const int i = step_ - kDishInHand;
        Sprite* dish = dishes_[size_t(i)];
        // Only once the pick-up lock has run out: a quick release does not
        // bring the hand back.
        if (i == 0 && dish->getOpacity() == kReady) kit::showHandAfter(hands_[kStackHand], kStackHandBack);
        kit::sendHome(dish, stackPlace(i), kStackReturnZ, kHomeSeconds);
        outlines_[size_t(i)]->setVisible(false);
    } else if (isSpongeInHand()) {
        kit::sendHome(sponge_, spongeHome(), kSpongeZ, kHomeSeconds);
    }
    // Must stay last, as the branches above read step_ to learn what was being held.
    step_ = kIdle;
}

// ---- timed steps ----

void Dish_View::first_particle() { setParticle(this, kFirstParticleAt, false); }

void Dish_View::Dish_particle() { setParticle(this, kDishParticleAt, false); }

void Dish_View::Dish_Second_Class() {
    // Drops the callbacks still pending on this layer, so that none of them fires during the
    // change of scene.
    unscheduleAllCallbacks();
    Director::getInstance()->replaceScene(Dish_Second_View::createScene());
}
