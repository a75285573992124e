/*
 * Builds characters from tables of picture rows, one sprite for each row, and starts their
 * blinking and lip movement. pictureFor chooses a row's file from its global and its rule for an
 * unchosen item; buildOn creates the sprites in table order and remembers those with the blink and
 * lips roles. build does this on a new layer, which place then adds to a parent and moves as one
 * piece. The globals are read during the build, so a rig does not follow later choices. A seated
 * rider is such a rig plus two body pictures added straight to the car.
 */
#include "game/scenes/shell/CharacterRig.h"

#include <cstdio>

#include "engine/action/Actions.h"
#include "engine/platform/Log.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/helpers/Globals.h"
#include "game/helpers/SpriteHelpers.h"

using namespace eng;

namespace {

constexpr const char* kLogTag = "rig";

using U = Unchosen;
using R = RigRole;

// Once running, both characters show the happy lips for 3 s and the normal
// ones for 1.5 s; they only start at different points of that cycle.
const LipsLoop kGirlLips{1.5f, "SV_Girl_Lips_Happy.png", 3.0f, "SV_Girl_Lips_normal.png"};
// The first change comes after 3 s and sets the normal lips, the happy ones follow at 4.5 s and
// the normal ones again at 7.5 s. What shows during the first 3 s is the picture in the table's
// lips row.
const LipsLoop kDaddyLips{3.0f, "SV_Daddy_Lips_normal.png", 1.5f, "SV_Daddy_Lips_Happy.png"};

// picture, chosen, when unchosen, point, z, scale x, scale y, rotation, role, unchosen picture
const RigPicture kStoryGirl[] = {
    {"SV_Girl_eyewhitepart.png", nullptr, U::Fixed, {504, 636}, 0, 0.33f, 0.33f, 0, R::None, nullptr},
    {"SV_Girl_EyeBall.png", nullptr, U::Fixed, {504, 636}, 0, 0.33f, 0.33f, 0, R::None, nullptr},
    {"DV_hand.png", nullptr, U::Fixed, {506, 446}, 0, 1, 1, 0, R::None, nullptr},
    {"SV_Girl_Face.png", nullptr, U::Fixed, {504, 630}, 0, 0.33f, 0.33f, 0, R::None, nullptr},
    {"SV_Girl_ear.png", nullptr, U::Fixed, {500, 623}, 0, 0.34f, 0.34f, 0, R::None, nullptr},
    {"SV_Girl_eyelash.png", nullptr, U::Fixed, {504, 636}, 0, 0.33f, 0.33f, 0, R::None, nullptr},
    {"DV_Hair.png", nullptr, U::Fixed, {498, 648}, 3, 1, 1, 0, R::None, nullptr},
    {"SV_Girl_Lips_Happy.png", nullptr, U::Fixed, {504, 593}, 3, 0.32f, 0.32f, 0, R::Lips, nullptr},
    // The bracelet has no global of its own: always picture 1.
    {"DV_Bracelet%d.png", nullptr, U::PictureOne, {598, 384}, 4, 1, 1, 0, R::None, nullptr},
    {"DV_Girl_Use_HairBand_%d.png", &Girl_HairBand, U::Hidden, {465, 722}, 5, 1, 1, 0, R::None, nullptr},
    {"DV_Girl_Use_Dress_%d.png", &Girl_Dress, U::PictureOne, {518, 333}, 2, 1, 1, 0, R::None, nullptr},
    {"DV_Girl_Use_EarRing_%d.png", &Girl_EarRing, U::Hidden, {502, 592}, 5, 1, 1, 0, R::None, nullptr},
    {"DV_Girl_Use_Necklace_%d.png", &Girl_Necklace, U::Hidden, {504, 541}, 5, 1, 1, 0, R::None, nullptr},
    {"DV_Girl_Use_Shoes_%d.png", &Girl_Shoes, U::PictureOne, {502, 104}, 0, 1, 1, 0, R::None, nullptr},
    {"DV_Gogals%d.png", &Girl_Glass, U::Hidden, {504, 642}, 4, 1, 1, 0, R::None, nullptr},
    {"SV_Girl_eyeclose.png", nullptr, U::Fixed, {505, 637}, 0, 0.35f, 0.35f, 0, R::Blink, nullptr},
    {"DV_hand1.png", nullptr, U::Fixed, {506, 388}, 3, 1, 1, 0, R::None, nullptr},
};

// Rows of equal z are drawn in table order, so moving a row can change what covers what. The eye
// whites and eyeballs come before the body and the face, all at z 1, and the closed eyes come
// after every other row at z 1 so that a blink covers the open eyes.
const RigPicture kStoryDaddy[] = {
    {"SV_Daddy_eyewhitepart.png", nullptr, U::Fixed, {471, 681}, 1, 0.33f, 0.33f, 0, R::None, nullptr},
    {"SV_Daddy_EyeBall.png", nullptr, U::Fixed, {471, 681}, 1, 0.33f, 0.33f, 0, R::None, nullptr},
    {"DV_Character_Daddy_Body.png", nullptr, U::Fixed, {469, 367}, 1, 1, 1, 0, R::None, nullptr},
    {"DV_face.png", nullptr, U::Fixed, {469, 367}, 1, 1, 1, 0, R::None, nullptr},
    {"SV_Daddy_Lips_normal.png", nullptr, U::Fixed, {467, 642}, 1, 0.32f, 0.32f, 0, R::Lips, nullptr},
    {"DV_Daddy_Use_Hair_%d.png", &Daddy_Hair, U::PictureOne, {458, 708}, 3, 1, 1, 0, R::None, nullptr},
    {"DV_Daddy_Use_Dress_%d.png", &Daddy_Dress, U::PictureOne, {475, 253}, 1, 1, 1, 0, R::None, nullptr},
    {"DV_Daddy_Use_Shoes_%d.png", &Daddy_Shoes, U::Hidden, {475, 41}, 1, 1, 1, 0, R::None, nullptr},
    {"DV_Daddy_Use_Glasses_%d.png", &Daddy_Glass, U::Hidden, {469, 682}, 5, 1, 1, 0, R::None, nullptr},
    {"DV_Daddy_Use_Shirt_%d.png", &Daddy_Shirt, U::NumberAsIs, {470, 466}, 5, 1, 1, 0, R::None, nullptr},
    {"SV_Daddy_EyeClose.png", nullptr, U::Fixed, {469, 683}, 1, 0.35f, 0.35f, 0, R::Blink, nullptr},
};

// The riders in the car: only what shows above the car door, the closed
// eyes drawn before the hair, the dress leaning with the seat.
const RigPicture kMapGirl[] = {
    {"SV_Girl_eyewhitepart.png", nullptr, U::Fixed, {504, 636}, 0, 0.33f, 0.33f, 0, R::None, nullptr},
    {"SV_Girl_EyeBall.png", nullptr, U::Fixed, {504, 636}, 0, 0.33f, 0.33f, 0, R::None, nullptr},
    {"SV_Girl_Face.png", nullptr, U::Fixed, {504, 630}, 0, 0.33f, 0.33f, 0, R::None, nullptr},
    {"SV_Girl_ear.png", nullptr, U::Fixed, {500, 623}, 0, 0.34f, 0.34f, 0, R::None, nullptr},
    {"SV_Girl_eyelash.png", nullptr, U::Fixed, {504, 636}, 0, 0.33f, 0.33f, 0, R::None, nullptr},
    {"SV_Girl_eyeclose.png", nullptr, U::Fixed, {505, 637}, 0, 0.35f, 0.35f, 0, R::Blink, nullptr},
    {"DV_Hair.png", nullptr, U::Fixed, {498, 648}, 3, 1, 1, 0, R::None, nullptr},
    {"SV_Girl_Lips_Happy.png", nullptr, U::Fixed, {504, 593}, 3, 0.32f, 0.32f, 0, R::Lips, nullptr},
    {"DV_Girl_Use_HairBand_%d.png", &Girl_HairBand, U::Hidden, {465, 722}, 5, 1, 1, 0, R::None, nullptr},
    {"DV_Girl_Use_Dress_%d.png",
     &Girl_Dress,
     U::PictureOne,
     {505.04f, 332.14f},
     2,
     1,
     1,
     5,
     R::None,
     nullptr},
    {"DV_Girl_Use_EarRing_%d.png", &Girl_EarRing, U::Hidden, {502, 592}, 5, 1, 1, 0, R::None, nullptr},
    {"DV_Girl_Use_Necklace_%d.png", &Girl_Necklace, U::Hidden, {504, 541}, 5, 1, 1, 0, R::None, nullptr},
    {"DV_Gogals%d.png", &Girl_Glass, U::Hidden, {504, 642}, 4, 1, 1, 0, R::None, nullptr},
};

// The shirt is the last row but has z 0, so it is drawn behind the face and the other rows at z 1.
// It is also narrowed to 0.8 and turned by 7, unlike the story table's shirt.
const RigPicture kMapDaddy[] = {
    {"SV_Daddy_eyewhitepart.png", nullptr, U::Fixed, {471, 681}, 1, 0.35f, 0.35f, 0, R::None, nullptr},
    {"SV_Daddy_EyeBall.png", nullptr, U::Fixed, {471, 681}, 1, 0.35f, 0.35f, 0, R::None, nullptr},
    {"DV_face.png", nullptr, U::Fixed, {469, 367}, 1, 1, 1, 0, R::None, nullptr},
    {"SV_Daddy_Lips_Happy.png", nullptr, U::Fixed, {468.05f, 641.25f}, 1, 0.35f, 0.35f, 0, R::Lips, nullptr},
    {"SV_Daddy_EyeClose.png", nullptr, U::Fixed, {469, 683}, 1, 0.35f, 0.35f, 0, R::Blink, nullptr},
    {"DV_Daddy_Use_Hair_%d.png", &Daddy_Hair, U::PictureOne, {458, 708}, 3, 1, 1, 0, R::None, nullptr},
    {"DV_Daddy_Use_Glasses_%d.png", &Daddy_Glass, U::Hidden, {469, 682}, 5, 1, 1, 0, R::None, nullptr},
    {"DV_Daddy_Use_Shirt_%d.png",
     &Daddy_Shirt,
     U::NumberAsIs,
     {449.78f, 459.39f},
     0,
     0.8f,
     1,
     7,
     R::None,
     nullptr},
};

// N is taken from the array, so a row added to a table is counted without another edit. The layout
// refers to the rows and the loop and does not own them; both have to outlive it, as the constants
// above do.
template <size_t N>
RigLayout layoutOf(const char* name, const RigPicture (&rows)[N], const LipsLoop* lips) {
    return RigLayout{name, rows, N, lips};
}

// The format must have exactly one %d. A name longer than 127 characters would be cut short.
std::string numbered(const char* format, int number) {
    char name[128];
    std::snprintf(name, sizeof name, format, number);
    return name;
}

void startBlinking(Sprite* eyesClosed) {
    // The loop begins with a wait, so without this the eyes would stay shut until the first blink
    // had ended.
    eyesClosed->setVisible(false);
    eyesClosed->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(CharacterRig::kBlinkEvery), Show::create(),
                         DelayTime::create(CharacterRig::kBlinkShut), Hide::create(), nullptr)));
}

// Each wait comes before its change, so from the second round on firstWait is how long the second
// picture shows, and secondWait how long the first one does. For the girl that is happy from 1.5 s
// to 4.5 s, then normal until 6 s. The names are copied into the callbacks, which run long after
// this function has returned; the sprite they change is the node that runs the action.
void startLips(Sprite* lips, const LipsLoop& loop) {
    const std::string first = loop.firstPicture;
    const std::string second = loop.secondPicture;
    lips->runAction(RepeatForever::create(Sequence::create(
        DelayTime::create(loop.firstWait), CallFunc::create([lips, first] { lips->setTexture(first); }),
        DelayTime::create(loop.secondWait), CallFunc::create([lips, second] { lips->setTexture(second); }),
        nullptr)));
}

}  // namespace

std::string CharacterRig::pictureFor(const RigPicture& row, bool* hidden) {
    // Set before any return, so the caller's flag is valid on every path; a caller that does not
    // need it may pass null.
    if (hidden) *hidden = false;
    if (row.whenUnchosen == Unchosen::Fixed) return row.picture;
    // A row without a global counts as unchosen, which is how the bracelet ends up as
    // DV_Bracelet1.png.
    int number = row.chosen ? *row.chosen : 0;
    if (number < 0 || number > kHighestItem) {
        logMessage(LogLevel::Warn, kLogTag, "chosen item %d for \"%s\" is out of range; showing the default",
                   number, row.picture);
        number = 0;
    }
    // For NumberAsIs, 0 is a picture of its own: Daddy_Shirt 0 gives DV_Daddy_Use_Shirt_0.png,
    // while Daddy_Dress 0 goes on to the default below. A number out of range has become 0 by now
    // and takes the same path.
    if (row.whenUnchosen == Unchosen::NumberAsIs || number != 0) return numbered(row.picture, number);
    if (hidden) *hidden = row.whenUnchosen == Unchosen::Hidden;
    // A hidden row still gets a file name, so its sprite can be created: Girl_HairBand 0 gives
    // DV_Girl_Use_HairBand_1.png with the flag set. The row's own unchosen picture would come
    // first, but the tables above leave it null and get picture 1.
    return row.unchosenPicture ? std::string(row.unchosenPicture) : numbered(row.picture, 1);
}

// The layer has no parent yet; place gives it one.
BuiltRig CharacterRig::build(const RigLayout& layout) {
    Layer* layer = Layer::create();
    BuiltRig rig = buildOn(layer, layout);
    rig.layer = layer;
    return rig;
}

// Adds the rows straight to the given node and leaves rig.layer unset, so place has nothing to
// move for such a rig. Without a parent the result holds no sprites and no loop is started.
BuiltRig CharacterRig::buildOn(Node* parent, const RigLayout& layout) {
    BuiltRig rig;
    if (!parent) {
        logMessage(LogLevel::Warn, kLogTag, "%s built without a parent is not shown", layout.name);
        return rig;
    }
    rig.sprites.reserve(layout.count);
    for (size_t i = 0; i < layout.count; ++i) {
        const RigPicture& row = layout.pictures[i];
        bool hidden = false;
        const std::string file = pictureFor(row, &hidden);
        Sprite* sprite =
            createSprite(parent, file, row.point, static_cast<unsigned>(row.z), row.scaleX, row.scaleY);
        sprite->setRotation(row.rotation);
        // Scaled to nothing, not left out, so that sprites[i] stays the sprite of row i. Showing
        // it later means setting the row's scale again.
        if (hidden) sprite->setScale(0.0f);
        // If two rows had the same role the later one would win; each table above has one blink
        // row and one lips row.
        if (row.role == RigRole::Blink) rig.eyesClosed = sprite;
        if (row.role == RigRole::Lips) rig.lips = sprite;
        rig.sprites.push_back(sprite);
    }
    // Blinking needs only its row, while moving lips need both a lips row and a loop in the
    // layout; a layout without a loop keeps the lips still.
    if (rig.eyesClosed) startBlinking(rig.eyesClosed);
    if (layout.lips) {
        if (rig.lips) {
            startLips(rig.lips, *layout.lips);
        } else {
            logMessage(LogLevel::Warn, kLogTag, "%s has a lips loop but no lips picture", layout.name);
        }
    }
    return rig;
}

// Moves, scales and turns the layer, so the rows keep the coordinates of their table whatever the
// size of the character. The values are set even when there is no parent to add the layer to.
void CharacterRig::place(Node* parent, const BuiltRig& rig, const RigPlacement& placement) {
    if (!rig.layer) return;
    if (parent) {
        parent->addChild(rig.layer, placement.z);
    } else {
        logMessage(LogLevel::Warn, kLogTag, "a rig placed without a parent is not shown");
    }
    rig.layer->setPosition(placement.position);
    rig.layer->setScale(placement.scale);
    rig.layer->setRotation(placement.rotation);
}

namespace rigs {

const RigLayout& storyGirl() {
    static const RigLayout layout = layoutOf("story girl", kStoryGirl, &kGirlLips);
    return layout;
}

const RigLayout& storyDaddy() {
    static const RigLayout layout = layoutOf("story Daddy", kStoryDaddy, &kDaddyLips);
    return layout;
}

const RigLayout& mapGirl() {
    static const RigLayout layout = layoutOf("map girl", kMapGirl, &kGirlLips);
    return layout;
}

// Uses the story Daddy's loop, but this table starts with the happy lips: they show for 3 s, then
// the normal ones for 1.5 s, so the rhythm is even from the start. The story Daddy begins with the
// normal lips and keeps them for the first 4.5 s.
const RigLayout& mapDaddy() {
    static const RigLayout layout = layoutOf("map Daddy", kMapDaddy, &kDaddyLips);
    return layout;
}

namespace {

// The point is in the car's space, not in that of the rig's layer, so changing the head's
// placement does not move the bodies.
struct RiderBody {
    const char* picture;
    Vec2 point;
    int z;
};
// The z values wrap the bodies around the head: the first picture at 1 is behind the head's layer
// at 2, the second at 10 is in front of it. On a car built from roadCar, the first picture and the
// head also fall between the seat at 0 and the body at 5, and the second is in front of the whole
// car.
struct RiderSeat {
    RigPlacement head;
    RiderBody bodies[2];
};
const RiderSeat kGirlSeat{{{154.37f, -127.2f}, 2, 0.35f, 3.0f},
                          {{"LS_Girl_1.png", {670.0f, 308.4f}, 1}, {"LS_Girl_2.png", {662.99f, 280.8f}, 10}}};
const RiderSeat kDaddySeat{
    {{39.44f, -182.4f}, 2, 0.55f, 3.0f},
    {{"LS_Daddy_1.png", {552.56f, 317.33f}, 1}, {"LS_Daddy_2.png", {515.38f, 306.67f}, 10}}};

// Only the layer and the two bodies are handed back; the blinking and the lips go on without the
// rest of the rig record.
SeatedRider seat(Node* car, const RigLayout& look, const RiderSeat& where) {
    const BuiltRig rig = CharacterRig::build(look);
    CharacterRig::place(car, rig, where.head);
    SeatedRider rider;
    rider.rig = rig.layer;
    for (size_t i = 0; i < 2; ++i) {
        const RiderBody& b = where.bodies[i];
        rider.bodies[i] = createSprite(car, b.picture, b.point, unsigned(b.z), 1.0f, 1.0f);
    }
    return rider;
}

}  // namespace

// Both riders use the same z values, so where they overlap, the one seated later is drawn on top
// at each level.
SeatedRider seatDaddy(Node* car) { return seat(car, mapDaddy(), kDaddySeat); }

SeatedRider seatGirl(Node* car) { return seat(car, mapGirl(), kGirlSeat); }

}  // namespace rigs
