// The family car, put together from its six parts: the body, the seat, the
// glass, the sticker and the two tyres. Every screen that shows the whole
// car builds it here from a look: where each part stands and in what order
// it is added, whether the parts follow the car items chosen in the
// makeover, and whether the sticker shows before one is chosen.
//
// The car items are the makeover's place numbers k (1..10), drawn as
// "CV_UseItem_<category>_<k>.png"; 0 means nothing chosen, and the part
// keeps its plain picture (item 1, or the plain tyre "cv_useitem_5_0.png").
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "engine/base/Types.h"

namespace eng {
class Node;
class Sprite;
}  // namespace eng

namespace kit {

// The parts in the makeover's category order (body 0 .. tyres 4); the
// second tyre shows whatever the first one shows.
enum class CarPart { Body, Seat, Glass, Sticker, FirstTyre, SecondTyre };
constexpr size_t kCarPartCount = 6;

struct CarPartPlace {
    CarPart part;
    eng::Vec2 point;  // in the parent's space
    int z;
};

struct CarLook {
    const char* name;  // for log lines
    // In the order the parts are added (equal z-orders draw in this order).
    std::array<CarPartPlace, kCarPartCount> parts;
    // True: each part shows its chosen item. False: the plain car whatever
    // was chosen.
    bool followsChoices;
    // True: the sticker stays at opacity 0 until one is chosen.
    bool stickerWaitsForChoice;
};

struct BuiltCar {
    std::array<eng::Sprite*, kCarPartCount> parts{};  // indexed by CarPart
    eng::Sprite* part(CarPart which) const { return parts[size_t(which)]; }
};

class CarBuilder {
public:
    static constexpr int kHighestItem = 10;

    // Adds the six parts to the parent, as the look says.
    static BuiltCar build(eng::Node* parent, const CarLook& look);
    // The picture of a part for an item number (0: its plain picture). An
    // item out of range logs and gives the plain picture.
    static std::string picture(CarPart part, int item);
    // The item the globals hold for a part (out of range: 0).
    static int chosenItem(CarPart part);
    // Puts the item on the part (both tyres for a tyre), shown at 255.
    static void dress(const BuiltCar& car, CarPart part, int item);
};

// The looks of the screens that show the whole car.
namespace cars {
// The level map and the long drive: the seat behind the body, the chosen
// items on, in a car layer of its own that the screen mirrors and scales.
const CarLook& roadCar();
// The dent and scratch repair: the plain car, the glass in front.
const CarLook& workshopCar();
// The makeover: the chosen items on, the sticker only once chosen.
const CarLook& makeoverCar();
}  // namespace cars

}  // namespace kit
