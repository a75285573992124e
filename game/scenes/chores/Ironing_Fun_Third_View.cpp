/*
 * Lets the player drag four folded clothes, in a fixed order, to their places in the wardrobe. A
 * touch picks up the cloth whose opacity is 255; moving drags it and fills its place as soon as
 * the two boxes meet, without waiting for the finger to lift, and that makes the next cloth ready.
 * Lifting earlier sends the cloth back. held_ ties the three touch handlers together: pick sets
 * it, and either place or the touch end clears it. Cloth numbers run from 1, array slots from 0.
 */
#include "game/scenes/chores/Ironing_Fun_Third_View.h"

#include <cstdio>
#include <string>

#include "engine/platform/Log.h"
#include "engine/scene/Sprite.h"
#include "game/helpers/Feedback.h"
#include "game/helpers/SceneFactory.h"
#include "game/scenes/kit/Kit.h"

using namespace eng;

namespace {

// ---- the frame ----
constexpr const char* kBackground = "Ironing_BG_third.png";

// ---- the folded clothes and their wardrobe places ----
constexpr const char* kClothPicture = "IV_Clothes_On_Panel_0%d.png";
struct ClothRow {
    Vec2 home;
    Vec2 place;
};
const ClothRow kClothes[Ironing_Fun_Third_View::kClothCount] = {
    {{249, 416}, {679, 409}},
    {{139, 338}, {846, 407}},
    {{181, 416}, {679, 542}},
    {{76, 336}, {846, 542}},
};
// Cloth 1 lies on top: z-order kClothZTop - k.
constexpr int kClothZTop = 12;
// Lifts the held cloth over the pile, whose z-orders run from 11 for cloth 1 down to 8 for cloth
// 4.
constexpr int kHeldZ = 20;
constexpr float kLiftY = 30.0f;
constexpr int kPlaceZ = 0;

constexpr uint8_t kNextCloth = 255;
constexpr uint8_t kWaitingCloth = 150;
constexpr uint8_t kPlacedCloth = 0;
constexpr uint8_t kPlaceEmpty = 0;
// The blink peaks at 150, so a blinking place is never taken for a filled one, which is tested as
// exactly 255.
constexpr uint8_t kPlaceBlinkHigh = 150;
constexpr float kPlaceBlinkSeconds = 1.0f;
constexpr uint8_t kPlaceFilled = 255;

bool inRange(int k) { return k >= 1 && k <= Ironing_Fun_Third_View::kClothCount; }

}  // namespace

Ironing_Fun_Third_View::Ironing_Fun_Third_View() : LevelFrame(FrameScene::Ironing_Fun_Third_View) {}

Scene* Ironing_Fun_Third_View::createScene() { return game::createSceneWithLayer<Ironing_Fun_Third_View>(); }

// placed_ and done_ have to be cleared together: with done_ left at 1, the sum in
// finishWhenAllPlaced would reach four after the third cloth.
void Ironing_Fun_Third_View::firstMembers() {
    held_ = kNothingHeld;
    placed_.fill(0);
    done_ = 0;
    finishes_ = 0;
}

bool Ironing_Fun_Third_View::init() {
    if (!buildFrame(kBackground)) return false;
    Create_PlayArea();
    finishBuild();
    return true;
}

void Ironing_Fun_Third_View::Create_PlayArea() {
    for (int k = 1; k <= kClothCount; ++k) {
        char picture[64];
        std::snprintf(picture, sizeof picture, kClothPicture, k);

        Sprite* cloth = Sprite::create(picture);
        cloth->setPosition(kClothes[k - 1].home);
        cloth->setOpacity(k == 1 ? kNextCloth : kWaitingCloth);
        addChild(cloth, kClothZTop - k);
        clothes_[k - 1] = cloth;

        Sprite* spot = Sprite::create(picture);
        spot->setPosition(kClothes[k - 1].place);
        spot->setOpacity(kPlaceEmpty);
        addChild(spot, kPlaceZ);
        places_[k - 1] = spot;
    }
}

// ---- accessors ----

Sprite* Ironing_Fun_Third_View::foldedCloth(int k) const { return inRange(k) ? clothes_[k - 1] : nullptr; }
Sprite* Ironing_Fun_Third_View::wardrobePlace(int k) const { return inRange(k) ? places_[k - 1] : nullptr; }
bool Ironing_Fun_Third_View::isPlaced(int k) const { return inRange(k) && placed_[k - 1] != 0; }

// An unknown number is logged and answered with cloth 1's home, so home(9) gives (249, 416)
// instead of reading past the table.
Vec2 Ironing_Fun_Third_View::home(int k) {
    if (!inRange(k)) {
        logMessage(LogLevel::Warn, "wardrobe", "no folded cloth %d; using cloth 1's home", k);
        k = 1;
    }
    return kClothes[k - 1].home;
}

float Ironing_Fun_Third_View::liftY() { return kLiftY; }

// ---- touches ----

bool Ironing_Fun_Third_View::onTouchesBegan(Touch* touch, Event*) {
    if (!beginTouch(touch)) return true;
    // The held cloth still has opacity 255, so without this test another touch on it would run
    // pick again and restart the blink.
    if (held_ != kNothingHeld) return true;
    const Vec2& p = touchPoint();
    for (int k = 1; k <= kClothCount; ++k) {
        Sprite* cloth = clothes_[k - 1];
        if (cloth->getOpacity() == kNextCloth && kit::boxHolds(cloth, p)) {
            pick(k);
            return true;
        }
    }
    return true;
}

void Ironing_Fun_Third_View::onTouchesMoved(Touch* touch, Event*) {
    moveTouch(touch);
    if (held_ == kNothingHeld) return;
    const int k = held_;
    Sprite* cloth = clothes_[k - 1];
    cloth->setLocalZOrder(kHeldZ);
    cloth->setPosition(touchPoint().x, touchPoint().y + kLiftY);
    Sprite* spot = places_[k - 1];
    if (spot->getOpacity() != kPlaceFilled && kit::boxesMeet(cloth, spot)) place(k);
}

void Ironing_Fun_Third_View::onTouchesEnded(Touch* touch, Event*) {
    endTouch(touch);
    // After a successful placing held_ is already clear, and this return keeps the reset below
    // from emptying the filled place.
    if (held_ == kNothingHeld) return;
    const int k = held_;
    Sprite* spot = places_[k - 1];
    spot->stopAllActions();
    spot->setOpacity(kPlaceEmpty);
    clothes_[k - 1]->setLocalZOrder(kClothZTop - k);
    clothes_[k - 1]->setPosition(kClothes[k - 1].home);
    held_ = kNothingHeld;
}

// ---- picking and placing ----

void Ironing_Fun_Third_View::pick(int k) {
    TapButton();
    held_ = k;
    Sprite* spot = places_[k - 1];
    // Drops any earlier blink first, so that two loops never drive the same opacity.
    spot->stopAllActions();
    kit::blinkForever(spot, kPlaceBlinkHigh, kPlaceBlinkSeconds, kPlaceEmpty, kPlaceBlinkSeconds);
}

void Ironing_Fun_Third_View::place(int k) {
    Sprite* spot = places_[k - 1];
    // The blink must stop before the opacity is set, or its next step would overwrite the 255 that
    // marks the place as filled.
    spot->stopAllActions();
    spot->setOpacity(kPlaceFilled);
    clothes_[k - 1]->setOpacity(kPlacedCloth);
    clothes_[k - 1]->setPosition(kParked);
    placed_[k - 1] = 1;
    // k counts from 1, so clothes_[k] is the cloth after k: placing cloth 2 readies cloth 3 in
    // slot 2. Cloth 4 has no successor, and the test keeps the index inside the array.
    if (k < kClothCount) clothes_[k]->setOpacity(kNextCloth);
    setParticle(this, spot->getPosition(), false);
    // Has to follow the write to placed_, since the sum must include the cloth just placed.
    finishWhenAllPlaced();
    held_ = kNothingHeld;
}

void Ironing_Fun_Third_View::finishWhenAllPlaced() {
    // The done flag counts with the placed ones: once it is set the sum is
    // five, so the finish can never run a second time.
    int set = done_;
    for (const int flag : placed_) set += flag;
    if (set != kClothCount) return;
    done_ = 1;
    finishes_ += 1;
    runFinishSequence();
}
