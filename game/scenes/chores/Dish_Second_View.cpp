/*
 * Runs the drag puzzle in which the three dishes go from a pile into their own rack slots. There
 * is no separate record of progress: the scale and opacity of the sprites built in Create_PlayArea
 * tell what is placed, locked or free, and held_ tells what the finger carries. A touch goes
 * through pick(), which sets held_; moves drag that dish and call place() when it meets its slot;
 * a release that finds held_ still set sends the dish home. place() unlocks the next dish after a
 * delay, or ends the level after the third, which forces the order 1, 2, 3.
 */
#include "game/scenes/chores/Dish_Second_View.h"

#include "engine/action/Actions.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/helpers/Feedback.h"
#include "game/helpers/SceneFactory.h"
#include "game/helpers/SpriteHelpers.h"
#include "game/scenes/kit/Kit.h"

using namespace eng;
using kit::boxesMeet;
using kit::boxHolds;

namespace {

constexpr const char* kBackground = "Dish_View_BG_iPad.png";
constexpr const char* kStandPicture = "DV_Dish_Stand.png";
constexpr const char* kHandPicture = "hand_indication.png";
const Vec2 kStandAt{108, 340};

// One row per dish: the dish itself, and its slot in the rack.
struct RackRow {
    const char* dish;
    Vec2 home;
    int homeZ;
    uint8_t startOpacity;
    const char* slot;
    Vec2 slotAt;
    int slotZ;
};
// The homes lie 20 units apart while z falls from 104 to 102, so dish 1 is drawn in front of the
// pile. Dishes 2 and 3 start one below kReady and stay locked until place() raises them.
const RackRow kDishes[Dish_Second_View::kDishCount] = {
    {"DV_Dish_Array_01.png", {913, 260}, 104, 255, "DV_DishStand_Array_01.png", {65, 349}, 2},
    {"DV_Dish_Array_02.png", {913, 240}, 103, 254, "DV_DishStand_Array_02.png", {113, 350}, 4},
    {"DV_Dish_Array_03.png", {913, 220}, 102, 254, "DV_DishStand_Array_03.png", {82, 320}, 6},
};

// The rack's bars, interleaved with the slots by z-order (slot 1 at 2, layer
// 3 at 3, slot 2 at 4, layer 2 at 5, slot 3 at 6, layer 1 at 7), so that a
// placed dish stands inside the rack.
struct LayerRow {
    const char* picture;
    int z;
};
const LayerRow kRackLayers[Dish_Second_View::kDishCount] = {
    {"DV_Stand1.png", 7}, {"DV_Stand2.png", 5}, {"DV_Stand3.png", 3}};
const Vec2 kRackLayersAt{107, 340};

// The hand slides from dish 1 to its slot and jumps back, forever.
const Vec2 kHandStart{886, 241};
const Vec2 kHandTarget{135, 324};

constexpr int kHeldZ = 1000;
constexpr int kHandZ = 10000;
constexpr float kHeldLift = 30.0f;

constexpr uint8_t kReady = 255;
// One step below kReady: the eye cannot tell 254 from 255, but the exact comparison in
// onTouchesBegan can.
constexpr uint8_t kPicked = 254;
constexpr uint8_t kFilled = 255;

constexpr float kPickLock = 1.0f;
constexpr float kNextDishReady = 1.0f;
constexpr float kParticleDelay = 0.1f;
constexpr float kHandBack = 0.5f;
constexpr float kHomeSeconds = 0.5f;
constexpr float kSlotBlink = 1.0f;
constexpr uint8_t kSlotBlinkHigh = 150;

// The exact comparison holds because place() assigns 0.0f itself. Opacity could not serve as this
// mark: the delayed unlock started in pick() may still raise a dish to 255 when it already stands
// in the rack.
bool isPlaced(const Sprite* dish) { return dish->getScale() == 0.0f; }

}  // namespace

Dish_Second_View::Dish_Second_View() : LevelFrame(FrameScene::Dish_Second_View) {}

Scene* Dish_Second_View::createScene() { return game::createSceneWithLayer<Dish_Second_View>(); }

void Dish_Second_View::firstMembers() { held_ = 0; }

bool Dish_Second_View::init() {
    if (!buildFrame(kBackground)) return false;
    Create_PlayArea();
    finishBuild();
    return true;
}

void Dish_Second_View::Create_PlayArea() {
    stand_ = createSprite(this, kStandPicture, kStandAt, 0, 1.0f, 1.0f);
    for (int i = 0; i < kDishCount; ++i) {
        const RackRow& row = kDishes[i];
        Sprite* dish = createSprite(this, row.dish, row.home, unsigned(row.homeZ), 1.0f, 1.0f);
        dish->setOpacity(row.startOpacity);
        dishes_[size_t(i)] = dish;
    }
    for (int i = 0; i < kDishCount; ++i) {
        layers_[size_t(i)] =
            createSprite(this, kRackLayers[i].picture, kRackLayersAt, unsigned(kRackLayers[i].z), 1.0f, 1.0f);
    }
    for (int i = 0; i < kDishCount; ++i) {
        const RackRow& row = kDishes[i];
        Sprite* slot = createSprite(this, row.slot, row.slotAt, unsigned(row.slotZ), 1.0f, 1.0f);
        slot->setOpacity(0);
        slots_[size_t(i)] = slot;
    }
    hands_[0] = kit::makeSlidingHintHand(this, kHandZ, kHandStart, kHandTarget, kHandStart);
    for (int h = 1; h < kHintHandCount; ++h) {
        hands_[size_t(h)] = createSprite(this, kHandPicture, kParked, kHandZ, 0.0f, 0.0f);
    }
}

bool Dish_Second_View::onTouchesBegan(Touch* touch, Event*) {
    if (!beginTouch(touch)) return true;
    // A second finger must not take another dish while one is in hand, since held_ has room for
    // one.
    if (held_ != 0) return true;
    const Vec2 p = touchPoint();
    // A placed dish keeps a one-point box at its last place: it is never
    // taken again through it.
    Sprite* first = dishes_[0];
    if (boxHolds(first, p) && !isPlaced(first) && hintHand()->getScale() == 1.0f) {
        pick(0, p);
        // It keeps sliding, unseen, until a release brings it back.
        kit::hideHand(hintHand());
        return true;
    }
    for (int i = 1; i < kDishCount; ++i) {
        Sprite* dish = dishes_[size_t(i)];
        if (boxHolds(dish, p) && !isPlaced(dish) && dish->getOpacity() == kReady) {
            pick(i, p);
            return true;
        }
    }
    return true;
}

void Dish_Second_View::pick(int i, const Vec2& p) {
    Sprite* dish = dishes_[size_t(i)];
    dish->setOpacity(kPicked);
    kit::opacityAfter(dish, kPickLock, kReady);
    kit::blinkForever(slots_[size_t(i)], kSlotBlinkHigh, kSlotBlink, 0, kSlotBlink);
    TapButton();
    // A dish caught on its way home must lose that movement first, or it would be pulled away from
    // the finger.
    kit::stopSendingHome(dish);
    dish->setLocalZOrder(kHeldZ);
    dish->setPosition(p);
    held_ = i + 1;
}

void Dish_Second_View::onTouchesMoved(Touch* touch, Event*) {
    moveTouch(touch);
    if (held_ == 0) return;
    const int i = held_ - 1;
    Sprite* dish = dishes_[size_t(i)];
    const Vec2 p = touchPoint();
    dish->setPosition(p.x, p.y + kHeldLift);
    // No pick-up lock here: the dish goes in as soon as it meets its slot.
    if (boxesMeet(dish, slots_[size_t(i)]) && dish->getScale() == 1.0f) place(i);
}

void Dish_Second_View::place(int i) {
    // Clearing held_ first makes the later moves of the same finger return early, and lets the
    // release pass without sending the placed dish home.
    held_ = 0;
    dishes_[size_t(i)]->setScale(0.0f);
    Sprite* slot = slots_[size_t(i)];
    // The endless blink from pick() has to stop before the opacity is set, or it would go on
    // changing the filled slot.
    slot->stopAllActions();
    slot->setOpacity(kFilled);
    slot->setScale(1.0f);
    if (i == 0) {
        scheduleOnce([this](float) { Dish_Stand_Particle(); }, kParticleDelay, "Dish_Stand_Particle");
        kit::opacityAfter(dishes_[1], kNextDishReady, kReady);
    } else if (i == 1) {
        scheduleOnce([this](float) { Dish_Second_Particle(); }, kParticleDelay, "Dish_Second_Particle");
        kit::opacityAfter(dishes_[2], kNextDishReady, kReady);
    } else {
        runFinishSequence();
    }
}

void Dish_Second_View::onTouchesEnded(Touch* touch, Event*) {
    endTouch(touch);
    if (held_ != 0) {
        const int i = held_ - 1;
        Sprite* dish = dishes_[size_t(i)];
        // Dish 1 can be taken again when this hand is back at scale 1, 0.5 s after the release,
        // which is also the length of its trip home. Dishes 2 and 3 depend on the 1 s pick lock
        // instead: picked at 0 and released at 0.3 s, dish 2 is free again at 1 s.
        if (i == 0 && dish->getScale() == 1.0f) kit::showHandAfter(hintHand(), kHandBack);
        Sprite* slot = slots_[size_t(i)];
        slot->stopAllActions();
        slot->setOpacity(0);
        kit::sendHome(dish, kDishes[i].home, kDishes[i].homeZ, kHomeSeconds);
    }
    held_ = 0;
}

void Dish_Second_View::Dish_Stand_Particle() { setParticle(this, stand_->getPosition(), false); }

void Dish_Second_View::Dish_Second_Particle() { setParticle(this, stand_->getPosition(), false); }
