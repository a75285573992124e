// The girl's and Daddy's rows: everything that tells the two dress-ups
// apart. Positions are design points; x values of the panels count from
// the window edge they stand at.
#include "game/helpers/GameHandler.h"
#include "game/helpers/Globals.h"
#include "game/scenes/dressup/DressUpView.h"

using eng::Vec2;

namespace {

using U = Unchosen;
using R = RigRole;

// ---- page change delays ----
const PopDelays kQuarterOn{0.25f, 0.3f, 0.35f, 0.4f};
// Entry i is the wait in seconds of the thumbnail in slot i of the new page, counted from the top.
// With this row the four slots pop in at 0.05, 0.1, 0.15 and 0.2 seconds, one after another.
const PopDelays kTwentieths{0.05f, 0.1f, 0.15f, 0.2f};
const PopDelays kTenths{0.0f, 0.1f, 0.2f, 0.3f};
// Meant for page 3, where only the first two slots wait: 0.45 and 0.5 seconds. A third or fourth
// item on that page would pop in with no wait at all, so these zeros matter once the page grows.
const PopDelays kLastPageLate{0.45f, 0.5f, 0.0f, 0.0f};

// ---- the girl ----
// thumb, scale, worn, z, body, worn scale, global, badge, bounce, up to 2, up to 1, down to 2, down to 3
const DressUpCategory kGirlCategories[] = {
    {"DV_Girl_Use_Dress_%d.png",
     0.3f,
     "DV_Girl_Use_Dress_%d.png",
     2,
     {518, 333},
     1.0f,
     &Girl_Dress,
     2.5f,
     0.35f,
     &kQuarterOn,
     &kTwentieths,
     &kQuarterOn,
     &kLastPageLate},
    {"DV_Girl_EarRing_%d.png",
     1.0f,
     "DV_Girl_Use_EarRing_%d.png",
     5,
     {505, 584},
     1.0f,
     &Girl_EarRing,
     0.7f,
     0.5f,
     &kQuarterOn,
     &kTwentieths,
     &kQuarterOn,
     &kLastPageLate},
    {"DV_Girl_Bracelet_%d.png",
     1.0f,
     "DV_Bracelet%d.png",
     4,
     {598, 384},
     1.0f,
     &Girl_Bracelet,
     0.7f,
     0.5f,
     &kQuarterOn,
     &kTwentieths,
     &kQuarterOn,
     &kLastPageLate},
    {"DV_Girl_Necklace_%d.png",
     1.0f,
     "DV_Girl_Use_Necklace_%d.png",
     5,
     {504, 541},
     1.0f,
     &Girl_Necklace,
     0.7f,
     0.5f,
     &kQuarterOn,
     &kTwentieths,
     &kTenths,
     &kTenths},
    {"DV_Girl_Use_Shoes_%d.png",
     1.0f,
     "DV_Girl_Use_Shoes_%d.png",
     0,
     {502, 104},
     1.0f,
     &Girl_Shoes,
     0.7f,
     0.5f,
     &kQuarterOn,
     &kTenths,
     &kTenths,
     &kTenths},
    {"DV_Girl_HairBand_%d.png",
     1.0f,
     "DV_Girl_Use_HairBand_%d.png",
     5,
     {465, 722},
     1.0f,
     &Girl_HairBand,
     0.7f,
     0.5f,
     &kQuarterOn,
     &kTwentieths,
     &kTenths,
     &kTenths},
    {"DV_Gogals%d.png",
     1.0f,
     "DV_Gogals%d.png",
     4,
     {504, 642},
     0.9f,
     &Girl_Glass,
     0.7f,
     0.5f,
     &kQuarterOn,
     &kTwentieths,
     &kTenths,
     &kTenths},
};
// One y per category, read as entry c - 1, so the list must be at least as long as the category
// count. The icons stand 107 points apart: 699 for the dress, 592 for the earrings, down to 57 for
// the glasses.
const float kGirlIconY[] = {699, 592, 485, 378, 271, 164, 57};

// picture, chosen, when unchosen, point, z, scale x, scale y, rotation, role, unchosen picture
const RigPicture kGirlBehind[] = {
    {"SV_Girl_eyewhitepart.png", nullptr, U::Fixed, {504, 636}, 0, 0.33f, 0.33f, 0, R::None, nullptr},
    {"SV_Girl_EyeBall.png", nullptr, U::Fixed, {504, 636}, 0, 0.33f, 0.33f, 0, R::None, nullptr},
    {"DV_hand.png", nullptr, U::Fixed, {506, 446}, 0, 1, 1, 0, R::None, nullptr},
    {"SV_Girl_Face.png", nullptr, U::Fixed, {504, 630}, 0, 0.33f, 0.33f, 0, R::None, nullptr},
    {"SV_Girl_ear.png", nullptr, U::Fixed, {500, 623}, 0, 0.34f, 0.34f, 0, R::None, nullptr},
    {"SV_Girl_eyelash.png", nullptr, U::Fixed, {504, 636}, 0, 0.33f, 0.33f, 0, R::None, nullptr},
    {"DV_Hair.png", nullptr, U::Fixed, {498, 648}, 3, 1, 1, 0, R::None, nullptr},
    {"SV_Girl_Lips_Happy.png", nullptr, U::Fixed, {504, 593}, 3, 0.32f, 0.32f, 0, R::None, nullptr},
};
// Built after the clothes. The hand at z 3 lies over the dress (z 2) but under the bracelets (z
// 4), so a bracelet shows on the wrist while the dress stays behind the hand.
const RigPicture kGirlFront[] = {
    {"SV_Girl_eyeclose.png", nullptr, U::Fixed, {505, 637}, 0, 0.35f, 0.35f, 0, R::Blink, nullptr},
    {"DV_hand1.png", nullptr, U::Fixed, {506, 388}, 3, 1, 1, 0, R::None, nullptr},
};
// Category and item, both counted from 1: dress 1 and shoes 1 are on her when the scene opens.
// They are only shown. The chosen values stay 0 until the player puts something on.
const WornDefault kGirlDefaults[] = {{1, 1}, {5, 1}};

// ---- Daddy ----
const DressUpCategory kDaddyCategories[] = {
    {"DV_Daddy_Use_Hair_%d.png",
     1.0f,
     "DV_Daddy_Use_Hair_%d.png",
     3,
     {458, 708},
     1.0f,
     &Daddy_Hair,
     0.7f,
     0.5f,
     &kTenths,
     &kTenths,
     &kTenths,
     &kTenths},
    {"DV_Daddy_Use_Dress_%d.png",
     0.3f,
     "DV_Daddy_Use_Dress_%d.png",
     1,
     {475, 253},
     1.0f,
     &Daddy_Dress,
     2.5f,
     0.5f,
     &kTenths,
     &kTenths,
     &kTenths,
     &kTenths},
    {"DV_Daddy_Shoes_%d.png",
     0.9f,
     "DV_Daddy_Use_Shoes_%d.png",
     1,
     {475, 41},
     1.0f,
     &Daddy_Shoes,
     0.7f,
     0.5f,
     &kTenths,
     &kTenths,
     &kTenths,
     &kTenths},
    {"DV_Daddy_Glasses_%d.png",
     1.0f,
     "DV_Daddy_Use_Glasses_%d.png",
     5,
     {469, 682},
     1.0f,
     &Daddy_Glass,
     0.7f,
     0.5f,
     &kTenths,
     &kTenths,
     &kTenths,
     &kTenths},
    {"DV_Daddy_Use_Shirt_%d.png",
     0.4f,
     "DV_Daddy_Use_Shirt_%d.png",
     5,
     {470, 466},
     1.0f,
     &Daddy_Shirt,
     2.5f,
     0.5f,
     &kTenths,
     &kTenths,
     &kTenths,
     &kTenths},
};
// Five icons, 150 points apart, again one for each category.
const float kDaddyIconY[] = {677, 527, 377, 227, 77};

// The row order counts: the character names its eyeballs by their index in this list, 1 here as
// for the girl. A row added above the eyeballs needs that index raised too, or another picture
// would follow the finger.
const RigPicture kDaddyBehind[] = {
    {"SV_Daddy_eyewhitepart.png", nullptr, U::Fixed, {471, 681}, 1, 0.33f, 0.33f, 0, R::None, nullptr},
    {"SV_Daddy_EyeBall.png", nullptr, U::Fixed, {471, 681}, 1, 0.33f, 0.33f, 0, R::None, nullptr},
    {"DV_Character_Daddy_Body.png", nullptr, U::Fixed, {469, 367}, 1, 1, 1, 0, R::None, nullptr},
    {"DV_face.png", nullptr, U::Fixed, {469, 367}, 1, 1, 1, 0, R::None, nullptr},
    {"SV_Daddy_Lips_normal.png", nullptr, U::Fixed, {467, 642}, 1, 0.32f, 0.32f, 0, R::None, nullptr},
};
const RigPicture kDaddyFront[] = {
    {"SV_Daddy_EyeClose.png", nullptr, U::Fixed, {469, 683}, 1, 0.35f, 0.35f, 0, R::Blink, nullptr},
};
// Hair 1 and dress 1. The starting shirt is not listed, because it is picture 0 and the numbered
// items begin at 1; it comes in as the separate default picture of daddyDressUp.
const WornDefault kDaddyDefaults[] = {{1, 1}, {2, 1}};

// The row count is taken from the array itself, so a table can grow without a number to update.
// The layout is handed the array, not a list built here, so pass tables that live as long as the
// program.
template <size_t N>
RigLayout rigOf(const char* name, const RigPicture (&rows)[N]) {
    // The dress-up keeps one mouth: no lips loop.
    return RigLayout{name, rows, N, nullptr};
}

}  // namespace

// Built on the first call and shared from then on. Waiting for that call also keeps the row
// independent of the order in which source files set up their constants, such as kFarAway. The
// counts 7 and 2 are written by hand and must match the category and default tables, since the
// view loops up to them without another check.
const DressUpCharacter& girlDressUp() {
    static const DressUpCharacter girl{
        "girl",
        "Dressup_BG_iPad.png",
        kGirlCategories,
        7,
        "DV_Girl_Panel_%d.png",
        0.95f,
        963,
        kGirlIconY,
        nullptr,
        {0, 0},
        false,
        {93, 730},
        {93, 35},
        100,
        {631, 471, 311, 151},
        {0.05f, 0.1f, 0.15f, 0.2f},
        0.1f,
        rigOf("dress-up girl", kGirlBehind),
        rigOf("dress-up girl, front", kGirlFront),
        1,
        kGirlDefaults,
        2,
        nullptr,
        {0, 0},
        0,
        0,
        DressUpView::kFarAway,
        DressUpView::kFarAway,
        5000,
        GameHandler::kGirlDressUpFormat,
    };
    return girl;
}

// Unlike the girl, Daddy has a backing picture behind his icons and a default shirt. That shirt
// uses the same point (470, 466) and z 5 as the shirts of category 5, so a chosen one lands
// exactly where it was, and it disappears when an item of that category is put on.
const DressUpCharacter& daddyDressUp() {
    static const DressUpCharacter daddy{
        "Daddy",
        "DV_Daddy_BG_iPad.png",
        kDaddyCategories,
        5,
        "DV_Daddy_Panel_%d.png",
        1.0f,
        932,
        kDaddyIconY,
        "DV_panel.png",
        {924, 668},
        true,
        {83, 733},
        {83, 65},
        75,
        {640, 490, 340, 190},
        {0.0f, 0.1f, 0.2f, 0.3f},
        0.05f,
        rigOf("dress-up Daddy", kDaddyBehind),
        rigOf("dress-up Daddy, front", kDaddyFront),
        1,
        kDaddyDefaults,
        2,
        "DV_Daddy_Use_Shirt_0.png",
        {470, 466},
        5,
        5,
        LevelFrame::kParked,
        LevelFrame::kParked,
        100,
        GameHandler::kDaddyDressUpFormat,
    };
    return daddy;
}
