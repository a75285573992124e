// A rig is a plain layer of separate pictures (eye whites, eyeballs, face,
// lips, closed eyes, worn items...) built from a table, so the girl and Daddy
// are data and one builder puts either of them together (the family car
// has a builder of its own beside this one, CarBuilder).
// Each screen that shows a character builds its own copy from its own table;
// the copies of the story overlay and the level map stand at the bottom of
// this header, and later screens (long drive, dress-up, spa) add theirs.
//
// A rig is built once, from the chosen-item globals as they are then; it
// does not follow later changes. Its loops run until the screen goes.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace eng {
class Layer;
class Node;
class Sprite;
}  // namespace eng

// What a worn item shows while its global is 0 (nothing chosen yet).
enum class Unchosen {
    Fixed,       // not an item: `picture` is a plain file name
    PictureOne,  // picture 1 of the format: a default that is always worn
    Hidden,      // picture 1 at scale 0: not worn until chosen
    NumberAsIs,  // the global's number is the picture, 0 included
};

// A picture with a job beyond standing there.
enum class RigRole {
    None,
    Blink,  // the closed eyes: hidden, shown for a moment every few seconds
    Lips,   // swaps between the normal and the happy lips
};

struct RigPicture {
    // A file name, or a format with one %d for a worn item.
    const char* picture;
    // The chosen-item global whose number replaces picture 1 (null: always
    // the default).
    const int* chosen;
    Unchosen whenUnchosen;
    eng::Vec2 point;
    int z;
    float scaleX;
    float scaleY;
    float rotation;  // degrees, clockwise
    RigRole role;
    // When set, the picture shown while nothing is chosen, instead of the
    // format's picture 1 (the car's plain tyres have a file of their own).
    const char* unchosenPicture;
};

// The lips swap: wait, show one picture, wait, show the other, forever.
struct LipsLoop {
    float firstWait;
    const char* firstPicture;
    float secondWait;
    const char* secondPicture;
};

struct RigLayout {
    const char* name;  // for log lines
    const RigPicture* pictures;
    size_t count;
    const LipsLoop* lips;  // null: no lips loop
};

// Where an owner puts a rig.
struct RigPlacement {
    eng::Vec2 position;
    int z;
    float scale;
    float rotation;
};

// What the builder made. The layer is autoreleased; its parent keeps it.
struct BuiltRig {
    eng::Layer* layer = nullptr;
    std::vector<eng::Sprite*> sprites;  // in table order
    eng::Sprite* eyesClosed = nullptr;
    eng::Sprite* lips = nullptr;
};

class CharacterRig {
public:
    static constexpr float kBlinkEvery = 3.0f;
    static constexpr float kBlinkShut = 0.3f;
    // Chosen-item numbers run 0..10; anything else is treated as 0.
    static constexpr int kHighestItem = 10;

    // Builds the layer with every picture of the table, starts the blink
    // loop on the Blink picture and the lips loop when the layout has one.
    static BuiltRig build(const RigLayout& layout);
    // The same pictures and loops added straight to a parent, for a screen
    // whose own sprites must interleave with the rig's by z-order (the
    // dress-up's worn items). The result has no layer of its own.
    static BuiltRig buildOn(eng::Node* parent, const RigLayout& layout);
    // Adds a built rig to a parent at its placement.
    static void place(eng::Node* parent, const BuiltRig& rig, const RigPlacement& placement);

    // The file a table row shows for the globals as they are now, and
    // whether the row starts hidden (scale 0).
    static std::string pictureFor(const RigPicture& row, bool* hidden = nullptr);
};

// The copies of the story overlay and the level map.
namespace rigs {
const RigLayout& storyGirl();
const RigLayout& storyDaddy();
const RigLayout& mapGirl();
const RigLayout& mapDaddy();
// A rider of the family car (the level map's and the long drive's copy): the
// head on its rig at its seat in the car layer, and two body pictures, the
// torso behind the car body and the arms in front of it.
struct SeatedRider {
    eng::Layer* rig = nullptr;
    std::array<eng::Sprite*, 2> bodies{};
};
SeatedRider seatDaddy(eng::Node* car);
SeatedRider seatGirl(eng::Node* car);
}  // namespace rigs
