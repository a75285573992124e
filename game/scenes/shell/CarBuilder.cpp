/*
 * Turns a look into six sprites on a parent and changes their pictures later. build walks the
 * look's places in order, takes each item number from the makeover's globals or uses 0, and lets
 * picture turn it into a file name; dress asks the same function, so both share one range and one
 * set of defaults. The part is the common key: it selects the category, the global and the slot in
 * BuiltCar. The globals are only read here, at build time, so a later choice reaches a built car
 * through dress.
 */
#include "game/scenes/shell/CarBuilder.h"

#include <cstdio>

#include "engine/platform/Log.h"
#include "engine/scene/Sprite.h"
#include "game/helpers/Globals.h"
#include "game/helpers/SpriteHelpers.h"

using namespace eng;

namespace kit {

namespace {

constexpr const char* kLogTag = "car";
constexpr const char* kPlainTyre = "cv_useitem_5_0.png";

// The makeover's category of each part, which is also the picture's first
// number minus one.
int categoryOf(CarPart part) {
    switch (part) {
        case CarPart::Body:
            return 1;
        case CarPart::Seat:
            return 2;
        case CarPart::Glass:
            return 3;
        case CarPart::Sticker:
            return 4;
        case CarPart::FirstTyre:
        case CarPart::SecondTyre:
            return 5;
    }
    return 1;
}

// Both tyres read one global, which keeps the pair alike when a car is built.
const int* globalOf(CarPart part) {
    switch (part) {
        case CarPart::Body:
            return &Car_Color;
        case CarPart::Seat:
            return &Car_Sit;
        case CarPart::Glass:
            return &Car_Glass;
        case CarPart::Sticker:
            return &Car_Stiker;
        case CarPart::FirstTyre:
        case CarPart::SecondTyre:
            return &Car_Tyer;
    }
    return &Car_Color;
}

bool isTyre(CarPart part) { return part == CarPart::FirstTyre || part == CarPart::SecondTyre; }

// Points shared by every look.
const Vec2 kBody{525.0f, 230.0f};
const Vec2 kGlass{368.0f, 316.0f};
const Vec2 kSticker{519.0f, 183.0f};
const Vec2 kFirstTyre{285.52f, 138.67f};
const Vec2 kSecondTyre{738.48f, 138.67f};

}  // namespace

std::string CarBuilder::picture(CarPart part, int item) {
    if (item < 0 || item > kHighestItem) {
        logMessage(LogLevel::Warn, kLogTag, "car item %d is out of range; showing the plain part", item);
        item = 0;
    }
    // Has to come before the formatting, where 0 turns into 1 and would give a tyre the picture of
    // item 1.
    if (item == 0 && isTyre(part)) return kPlainTyre;
    char name[64];
    // Glass with item 7 gives CV_UseItem_3_7.png; with item 0 it gives CV_UseItem_3_1.png, the
    // same file as item 1. The range check keeps the longest name at 19 characters, well within
    // the buffer.
    std::snprintf(name, sizeof name, "CV_UseItem_%d_%d.png", categoryOf(part), item == 0 ? 1 : item);
    return name;
}

// Applies the same range as picture, but turns a bad value into 0 without a log line.
int CarBuilder::chosenItem(CarPart part) {
    const int item = *globalOf(part);
    return item < 0 || item > kHighestItem ? 0 : item;
}

BuiltCar CarBuilder::build(Node* parent, const CarLook& look) {
    BuiltCar car;
    if (!parent) logMessage(LogLevel::Warn, kLogTag, "%s built without a parent is not shown", look.name);
    for (const CarPartPlace& place : look.parts) {
        // The raw global, not chosenItem, so that picture logs a bad value.
        const int item = look.followsChoices ? *globalOf(place.part) : 0;
        Sprite* sprite =
            createSprite(parent, picture(place.part, item), place.point, unsigned(place.z), 1.0f, 1.0f);
        // By now an unchosen sticker has the picture of item 1 and would pass for a choice. Items
        // 0 and 11 are made transparent, 10 is not; dress shows the sticker again by setting 255.
        if (place.part == CarPart::Sticker && look.stickerWaitsForChoice &&
            (item <= 0 || item > kHighestItem)) {
            sprite->setOpacity(0);
        }
        // Stored by enum value, not by place in the look: the road car adds its seat first, yet
        // the seat is in slot 1.
        car.parts[size_t(place.part)] = sprite;
    }
    return car;
}

// Either tyre changes both. For other parts the two entries are equal and the second round repeats
// the first; a slot without a sprite is skipped.
void CarBuilder::dress(const BuiltCar& car, CarPart part, int item) {
    const std::string file = picture(part, item);
    // A tyre is always the pair.
    const CarPart both[2] = {isTyre(part) ? CarPart::FirstTyre : part,
                             isTyre(part) ? CarPart::SecondTyre : part};
    for (const CarPart each : both) {
        if (Sprite* sprite = car.part(each)) {
            sprite->setTexture(file);
            sprite->setOpacity(255);
        }
    }
}

namespace cars {

const CarLook& roadCar() {
    static const CarLook look{"road car",
                              {{{CarPart::Seat, {642.0f, 326.0f}, 0},
                                {CarPart::Body, kBody, 5},
                                {CarPart::Glass, kGlass, 5},
                                {CarPart::Sticker, kSticker, 5},
                                {CarPart::FirstTyre, kFirstTyre, 5},
                                {CarPart::SecondTyre, kSecondTyre, 5}}},
                              true,
                              false};
    return look;
}

const CarLook& workshopCar() {
    static const CarLook look{"workshop car",
                              {{{CarPart::Body, kBody, 2},
                                {CarPart::Seat, {638.0f, 326.0f}, 2},
                                {CarPart::Glass, kGlass, 4},
                                {CarPart::Sticker, kSticker, 2},
                                {CarPart::FirstTyre, kFirstTyre, 2},
                                {CarPart::SecondTyre, kSecondTyre, 2}}},
                              false,
                              false};
    return look;
}

// Every part has z 2, so the list order alone decides what covers what.
const CarLook& makeoverCar() {
    static const CarLook look{"makeover car",
                              {{{CarPart::Body, kBody, 2},
                                {CarPart::Seat, {638.0f, 326.0f}, 2},
                                {CarPart::Glass, kGlass, 2},
                                {CarPart::Sticker, kSticker, 2},
                                {CarPart::FirstTyre, kFirstTyre, 2},
                                {CarPart::SecondTyre, kSecondTyre, 2}}},
                              true,
                              true};
    return look;
}

}  // namespace cars

}  // namespace kit
