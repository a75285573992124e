/*
 * Runs a nail care level on one of two hands, whose pictures and coordinates come from a
 * ManicureLook table while the rest is shared. init builds the sprites first, then addSteps copies
 * their pointers into the tool steps held by rack_. The touch handlers pass fingers on to the
 * rack, and the callbacks of each step do the visible work. Progress is kept in the sprites
 * themselves, as opacity or scale. Finishing the shower brings in the dryer, finishing the dryer
 * brings in the other four tools, and every finish is counted by stepDone until the closing
 * sequence runs.
 */
#include "game/scenes/care/Manicure.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/platform/Log.h"
#include "engine/run/Touch.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/app/Feedback.h"
#include "game/app/SceneFactory.h"
#include "game/app/SpriteHelpers.h"

using namespace eng;

// What the girl's hand and Daddy's differ in; everything else is the scene's.
struct ManicureLook {
    // Row i belongs to the pictures numbered i + 1. The four points are kept apart because nail,
    // broken tip, old polish and file marker are separate sprites with slightly different centres.
    struct Nail {
        Vec2 nail, broken, polish, marker;
        float turn;        // nail, broken nail and old polish
        float polishTurn;  // the old polish alone, added to turn
        bool polishFlipped;
    };
    const char* hand;
    Vec2 handAt;
    const char* nailPicture;    // %d: 1..5
    const char* brokenPicture;  // %d: 1..5
    Nail nails[Manicure::kNailCount];
    Vec2 dirt[Manicure::kDirtCount];
    // Places for the first three creams; CreatePlayArea parks the others, and the mask step has
    // just these three as targets.
    Vec2 creams[3];
    Vec2 drops[Manicure::kDropCount];
    // Used instead of the cutter row's tickAt, since the tick stands at x 183 for one hand and x
    // 193 for the other.
    Vec2 cutterTick;
    float fileWiggleLift;  // the file's wiggle runs this far above the nail
};

namespace {

// Plain aggregate initialisation, so the values must keep the field order of ManicureLook;
// inserting a field there means editing both tables.
const ManicureLook kGirl = {
    "Manicure_Girl_Hand.png",
    {511, 305},
    "MV_GirlNail%d.png",
    "Girl_Broken_Nail_%d.png",
    {{{316, 388}, {312, 398}, {320, 377}, {320, 377}, 0, 0, false},
     {{379, 524}, {377, 541}, {380, 513}, {380, 513}, 0, 0, false},
     {{444, 574}, {443, 594}, {450, 558}, {450, 558}, 0, 0, false},
     {{536, 560}, {533, 574}, {539, 548}, {539, 548}, 0, 0, false},
     {{682, 342}, {680, 363}, {687, 326}, {690, 330}, 0, 0, false}},
    {{417, 289}, {546, 294}, {472, 180}, {628, 162}},
    {{499, 304}, {455, 168}, {560, 159}},
    {{335, 346}, {682, 273}, {358, 263}, {673, 188}, {398, 157}, {643, 131}, {449, 54},
     {487, 38},  {387, 470}, {397, 415}, {411, 347}, {423, 290}, {436, 242}, {443, 171},
     {496, 106}, {516, 46},  {447, 523}, {469, 451}, {478, 384}, {505, 317}, {524, 230},
     {551, 155}, {566, 60},  {556, 499}, {566, 408}, {576, 281}, {589, 165}},
    {183, 640},
    30.0f,
};

// The first nail is turned by -20 and its old polish turns with it (-20 + 0). The last nail stays
// straight while its polish is mirrored and turned by 0 + 30 = 30.
const ManicureLook kDaddy = {
    "Manicure_Daddy_Hand.png",
    {549, 333},
    "MV_BoyNail%d.png",
    "Daddy_Broken_Nail_%d.png",
    {{{363, 574}, {356, 589}, {362, 568}, {362, 568}, -20, 0, false},
     {{482, 651}, {482, 671}, {481, 651}, {481, 651}, 0, 0, false},
     {{551, 668}, {549, 691}, {551, 662}, {551, 662}, 0, 0, false},
     {{617, 628}, {618, 646}, {618, 631}, {618, 631}, 0, 0, false},
     {{765, 343}, {782, 353}, {757, 340}, {755, 341}, 0, 30, true}},
    {{437, 389}, {566, 404}, {492, 280}, {628, 262}},
    {{499, 404}, {455, 268}, {560, 259}},
    {{372, 530}, {389, 482}, {414, 425}, {479, 604}, {477, 550}, {485, 451}, {549, 614},
     {539, 552}, {534, 462}, {618, 584}, {606, 523}, {595, 440}, {424, 373}, {472, 378},
     {517, 389}, {606, 385}, {417, 318}, {485, 319}, {555, 331}, {624, 326}, {407, 261},
     {471, 264}, {548, 259}, {607, 267}, {724, 324}, {670, 279}, {627, 225}},
    {193, 640},
    10.0f,
};

// ---- the frame ----
constexpr const char* kBackground = "Manicure_BG.png";
constexpr const char* kVoice = "itsmenicuretime.mp3";

// ---- play area ----
constexpr const char* kMarkerPicture = "Daddy_Nail_Color_%d.png";  // old polish and file markers
// The opacity the remover starts from. Changing it changes how many moves a nail takes to wipe
// clean.
constexpr uint8_t kPolishStart = 150;
constexpr const char* kDirtPicture = "Manicure_Dirt_1.png";  // one picture for all four
constexpr const char* kCreamPicture = "Manicure_Cream_%d.png";
constexpr int kCreamZ = 5;
constexpr const char* kDropPicture = "Water_Drop.png";
constexpr int kDropZ = 10;
constexpr float kTrickleSeconds = 3.0f;
// Distance below and above a drop's listed place, so a full run covers twice this much.
constexpr float kTrickle = 20.0f;
constexpr int kHintZ = 10000;
const Vec2 kHintTarget(633, 296);
const Vec2 kHintBack(941, 565);
constexpr float kHintShowDelay = 1.0f;
constexpr const char* kProbePicture = "CloseNormal.png";
constexpr int kProbeZ = 1000;
// Doubles the dryer's probe, the sprite that stands for the tool's tip when targets are met.
constexpr float kDryerProbeScale = 2.0f;
constexpr const char* kShowerSprayFile = "Shower_Particle.plist";
constexpr int kShowerSprayZ = 1001;
constexpr float kShowerSprayTurn = 100.0f;
constexpr const char* kDryerAirFile = "drier.plist";
constexpr float kDryerAirTurn = -100.0f;

// ---- tools ----
constexpr int kToolZ = 100;
constexpr int kHeldZ = 1000;
constexpr int kTickZ = 101;
constexpr const char* kTickPicture = "Tick.png";
constexpr uint8_t kDone = 150;
constexpr uint8_t kLeftScreen = 254;  // the shower and the dryer once done

const Vec2 kShowerHome(866, 614);
const Vec2 kOffRight(1500, 614);
constexpr float kShowerEntryDelay = 1.0f;
constexpr float kEntrySeconds = 0.8f;
constexpr float kLeaveSeconds = 5.0f;
constexpr float kDryerEntryDelay = 1.0f;
const Vec2 kShowerProbe(-50, 0);
const Vec2 kShowerSprayAt(-70, 50);
const Vec2 kDryerProbe(-60, -10);
const Vec2 kDryerAirAt(-50, 50);

// One row per tool of the second phase. The icon slides from start to home after entryDelay; the
// held picture, and the open bottle if there is one, wait at home with scale 0.
struct LaterTool {
    const char* icon;
    Vec2 start;
    float scale;
    float entryDelay;
    Vec2 home;
    const char* use;
    const char* openBottle;  // null: none
    Vec2 probe;
    // One-based slot in ticks_, which differs from the row order: cutter 1, file 4, remover 2,
    // mask 3. The finish handlers use the matching zero-based slots, so the file shows ticks_[3].
    int tick;  // 1..4
    Vec2 tickAt;
};
// Cutter, file, remover, mask brush (held tools 3 to 6).
const LaterTool kLater[] = {
    {"Nail_Cutter_Panel.png",
     {-500, 654},
     0.9f,
     1.5f,
     {253, 640},
     "Cutter_Use_1.png",
     nullptr,
     {-50, -50},
     1,
     {183, 640}},
    {"Manicure_File_Panel.png",
     {1500, 507},
     0.7f,
     1.6f,
     {888, 255},
     "Manicure_File_Panel.png",
     nullptr,
     {-20, 30},
     4,
     {888, 255}},
    {"Panel_Bottle.png",
     {-500, 370},
     1.0f,
     1.7f,
     {147, 230},
     "Color_Remove_Use.png",
     "Panel_Bottle_Use.png",
     {55, 70},
     2,
     {147, 230}},
    {"Pink_Bottle_Panel.png",
     {1500, 204},
     1.0f,
     1.8f,
     {848, 612},
     "Pink_Mask_Use.png",
     "Pink_Bottle_Use.png",
     {-35, 0},
     3,
     {848, 612}},
};
// Also the length of the file's ride home in fileNail, so the file's delays below depend on it.
constexpr float kLaterEntrySeconds = 0.5f;
// Takes kCutter to kMask and nothing else: the index is relative to the cutter and is not checked,
// so the shower or the dryer would read before the table.
const LaterTool& later(int tool) { return kLater[tool - Manicure::kCutter]; }

// The cutter.
constexpr const char* kCutterClosed = "Cutter_Use_2.png";
constexpr const char* kCutterOpen = "Cutter_Use_1.png";
constexpr float kCutterOpenDelay = 0.1f;
// Marks a broken nail as cut while leaving it practically opaque, 250 against 255, so it can still
// be seen flying off. The cutter's rule starts from 255, so a nail at 250 no longer matches.
constexpr uint8_t kCut = 250;
constexpr float kCutJumpSeconds = 0.5f;
// A small hop on the spot before the fall. Hop and fall together last 0.5 + 1.0 = 1.5 seconds,
// with two full turns on the way down.
constexpr float kCutJumpHeight = 10.0f;
constexpr float kCutFlySeconds = 1.0f;
constexpr float kCutSpin = 720.0f;
constexpr float kCutFallY = -200.0f;
const Vec2 kCutterSparkleAt(501, 298);
constexpr float kCutterHomeSeconds = 1.0f;
constexpr float kCutterDimDelay = 1.1f;

// The file.
constexpr float kFileTurn = -30.0f;
constexpr float kFileWiggleX = 30.0f;
// Time of one stroke. fileNail makes four, 4 x 0.3 = 1.2 seconds, and the file's other delays are
// set around that sum.
constexpr float kFileWiggleSeconds = 0.3f;
// Timeline after a nail is filed: strokes end at 1.2, the ride home runs from 1.3 to 1.8, the icon
// returns at 1.8 and dims at 1.9. Changing one of these means moving the others.
constexpr float kFileHomeDelay = 1.3f;
constexpr float kFileBackDelay = 1.8f;
constexpr float kFileDimDelay = 1.9f;
constexpr float kFileBurstDelay = 1.2f;

// The remover and the mask.
constexpr int kWipeStep = 7;
// Starting at 150 and losing 7 a move, a polish stands at 17 after 19 moves and at 10 after 20,
// the first value below this edge.
constexpr int kWipeEdge = 11;
constexpr int kFillStep = 2;
// From opacity 0 at 2 a move, a cream needs about 125 moves to get here.
constexpr int kFillEdge = 250;
constexpr float kBottleHomeSeconds = 0.5f;
constexpr float kBottleDimDelay = 0.7f;
constexpr float kRemoverBurstDelay = 0.5f;
constexpr float kSpotsGoSeconds = 2.0f;
constexpr float kMaskBurstDelay = 2.0f;

constexpr const char* kShowerLoop = "Shower Effect.mp3";
constexpr const char* kDryerLoop = "Vacum Cleaner.mp3";
constexpr const char* kMaskLoop = "Mask Apply.mp3";

// ---- sparkles ----
const Vec2 kBurstAt(589, 386);
constexpr float kCreamBurstScale = 0.5f;

}  // namespace

// ---- the two hands ----

Manicure_Girl::Manicure_Girl() : Manicure(kGirl) {}
Scene* Manicure_Girl::createScene() { return game::createSceneWithLayer<Manicure_Girl>(); }
Manicure_Daddy::Manicure_Daddy() : Manicure(kDaddy) {}
Scene* Manicure_Daddy::createScene() { return game::createSceneWithLayer<Manicure_Daddy>(); }

// look_ refers to one of the two constant tables above and copies nothing, so a look passed here
// must outlive the scene.
Manicure::Manicure(const ManicureLook& look) : LevelFrame(FrameScene::Manicure), look_(look) {}

// LevelDoneCount compares for equality, so the count has to start from 0 for the last step to hit
// kStepCount exactly.
void Manicure::firstMembers() { stepCount_ = 0; }

std::string Manicure::openingVoiceFile() const { return kVoice; }

// The order matters: addSteps copies the pointers in icons_, tools_ and probes_, which the two
// Create methods fill. If the frame cannot be built, nothing is added and the scene reports
// failure.
bool Manicure::init() {
    if (!buildFrame(kBackground)) return false;
    CreatePlayArea();
    CreateLeftPanel();
    addSteps();
    finishBuild();
    return true;
}

void Manicure::CreatePlayArea() {
    hand_ = kit::addSprite(this, look_.hand, look_.handAt, 0);
    for (int i = 0; i < kNailCount; ++i) {
        markers_[i] = kit::addSprite(this, kit::numbered(kMarkerPicture, i + 1), look_.nails[i].marker, 0);
        // The markers are invisible from the start. They serve as places for the file's sparkle
        // and as the second node of its targets, not as something to look at.
        markers_[i]->setOpacity(0);
    }
    for (int i = 0; i < kNailCount; ++i) {
        const ManicureLook::Nail& n = look_.nails[i];
        nails_[i] = kit::addSprite(this, kit::numbered(look_.nailPicture, i + 1), n.nail, 0);
        broken_[i] = kit::addSprite(this, kit::numbered(look_.brokenPicture, i + 1), n.broken, 0);
        polish_[i] = kit::addSprite(this, kit::numbered(kMarkerPicture, i + 1), n.polish, 0);
        polish_[i]->setOpacity(kPolishStart);
        nails_[i]->setRotation(n.turn);
        broken_[i]->setRotation(n.turn);
        // The polish takes the nail's turn plus its own, so it follows if only the nail's angle is
        // changed in the table.
        polish_[i]->setRotation(n.turn + n.polishTurn);
        polish_[i]->setFlippedX(n.polishFlipped);
    }
    for (int i = 0; i < kDirtCount; ++i) dirt_[i] = kit::addSprite(this, kDirtPicture, look_.dirt[i], 0);
    // The table has three places, so index 3 and up go to kParked instead of reading past its end.
    // All creams start transparent; the mask brush makes them appear.
    for (int i = 0; i < kCreamCount; ++i) {
        creams_[i] = kit::addSprite(this, kit::numbered(kCreamPicture, i + 1),
                                    i < 3 ? look_.creams[i] : kParked, kCreamZ);
        creams_[i]->setOpacity(0);
    }
    for (int k = 0; k < kDropCount; ++k) {
        const Vec2 at = look_.drops[k];
        drops_[k] = kit::addSprite(this, kDropPicture, at, kDropZ);
        drops_[k]->setOpacity(0);
        // The first run goes from the listed place down 20; after that each loop jumps to 20 above
        // and slides 40 in the same 3 seconds. A drop listed at y 346 slides to 326, jumps to 366
        // and slides to 326 again. It runs while the drop is still transparent, so the targets of
        // shower and dryer are moving ones.
        drops_[k]->runAction(RepeatForever::create(
            Sequence::create(MoveTo::create(kTrickleSeconds, Vec2(at.x, at.y - kTrickle)),
                             Place::create(Vec2(at.x, at.y + kTrickle)), nullptr)));
    }
    // Two hands with the same path: the first belongs to the shower, the second to the dryer. Both
    // start at scale 0 and only the first is scheduled here; the shower's finish schedules the
    // second.
    hint1_ = kit::makeSlidingHintHand(this, kHintZ, kParked, kHintTarget, kHintBack);
    hint2_ = kit::makeSlidingHintHand(this, kHintZ, kParked, kHintTarget, kHintBack);
    hint1_->setScale(0.0f);
    hint2_->setScale(0.0f);
    kit::showHandAfter(hint1_, kHintShowDelay);
    // One hidden probe per step, stored at tool number minus 1, hence the t + 1 in the comparison
    // with kDryer.
    for (int t = 0; t < kStepCount; ++t) {
        probes_[t] = kit::addSprite(this, kProbePicture, kParked, kProbeZ);
        probes_[t]->setVisible(false);
        if (t + 1 == kDryer) probes_[t]->setScale(kDryerProbeScale);
    }
    addShowerAndDryer();
}

// The shower has two sprites, an icon that slides in and a flipped one for the hand that waits at
// home with scale 0. The dryer is a single sprite entered in both icons_ and tools_, so whatever
// is done to its icon is done to the held tool too.
void Manicure::addShowerAndDryer() {
    Sprite* showerIcon = kit::addSprite(this, "MV_Shower_Panel.png", kOffRight, 0);
    Sprite* shower = kit::addSprite(this, "MV_Shower_Panel.png", kShowerHome, kToolZ);
    shower->setFlippedX(true);
    shower->setScale(0.0f);
    showerIcon->runAction(Sequence::create(DelayTime::create(kShowerEntryDelay),
                                           kit::backOutMove(kEntrySeconds, kShowerHome), nullptr));
    // Stays beyond the right edge with no action of its own until the shower's finish sends it in.
    Sprite* dryer = kit::addSprite(this, "Manicure_Dryer.png", kOffRight, kToolZ);
    icons_[kShower - 1] = showerIcon;
    tools_[kShower - 1] = shower;
    icons_[kDryer - 1] = dryer;
    tools_[kDryer - 1] = dryer;

    // Spray and air are shown and hidden by position: they are created parked, onMove carries them
    // along with the tool, and the finish or the end of the touch parks them again.
    showerSpray_ = ParticleSystemQuad::create(kShowerSprayFile);
    showerSpray_->setPosition(kParked);
    showerSpray_->setRotation(kShowerSprayTurn);
    addChild(showerSpray_, kShowerSprayZ);
    dryerAir_ = ParticleSystemQuad::create(kDryerAirFile);
    dryerAir_->setPosition(kParked);
    dryerAir_->setRotation(kDryerAirTurn);
    addChild(dryerAir_, 0);
}

// Needs look_ for the cutter's tick; everything else comes from kLater. The icons are placed
// outside the picture and stay there until bringLaterIcons.
void Manicure::CreateLeftPanel() {
    for (int tool = kCutter; tool <= kMask; ++tool) {
        const LaterTool& row = later(tool);
        Sprite* icon = kit::addSprite(this, row.icon, row.start, kToolZ);
        icon->setScale(row.scale);
        Sprite* use = kit::addSprite(this, row.use, row.home, kToolZ);
        use->setScale(0.0f);
        icons_[tool - 1] = icon;
        tools_[tool - 1] = use;
        // Remover and mask have an open bottle that stands at home while their brush is in the
        // hand. Their onPick shows it and their onRelease hides it half a second later.
        if (row.openBottle) {
            Sprite* bottle = kit::addSprite(this, row.openBottle, row.home, kToolZ);
            bottle->setScale(0.0f);
            (tool == kRemover ? removerBottle_ : maskBottle_) = bottle;
        }
        Sprite* tick =
            kit::addSprite(this, kTickPicture, tool == kCutter ? look_.cutterTick : row.tickAt, kTickZ);
        tick->setScale(0.0f);
        ticks_[row.tick - 1] = tick;
    }
}

// Called by the dryer's finish. The entry delays of 1.5 to 1.8 seconds make the icons arrive one
// after another, from 2.0 to 2.3 seconds. Until then the four tools are out of reach simply
// because their icons are off the screen.
void Manicure::bringLaterIcons() {
    for (int tool = kCutter; tool <= kMask; ++tool) {
        const LaterTool& row = later(tool);
        icons_[tool - 1]->runAction(Sequence::create(
            DelayTime::create(row.entryDelay), kit::backOutMove(kLaterEntrySeconds, row.home), nullptr));
    }
}

// ---- the six steps ----

void Manicure::addSteps() {
    // Fills in what the steps have in common and leaves rule, targets and callbacks to the caller.
    // Tool numbers start at 1 and the arrays at 0, hence tool - 1.
    auto base = [this](int tool, const Vec2& home) {
        kit::ToolStep::Setup s;
        s.number = tool;
        s.icon = icons_[tool - 1];
        s.tool = tools_[tool - 1];
        s.probe = probes_[tool - 1];
        s.home = home;
        s.heldZ = kHeldZ;
        s.restZ = kToolZ;
        return s;
    };
    // Shower and dryer work on the same list, so it is copied into each setup and not moved. The
    // second node of a target stays null where the sprite itself carries the progress.
    std::vector<kit::Target> drops;
    for (Sprite* d : drops_) drops.push_back({d, nullptr});

    // The shower wets every drop it meets.
    kit::ToolStep::Setup shower = base(kShower, kShowerHome);
    shower.probeOffset = kShowerProbe;
    shower.targets = drops;
    // Opacity 0 means dry and 255 means wet. The dryer's rule is the exact reverse, so the end
    // state of this step is the start state of the next; change the two together.
    shower.rule = kit::CounterRule::set(0, 255);
    shower.loopSound = kShowerLoop;
    shower.onPick = [this] { kit::hideHand(hint1_); };
    shower.onMove = [this](const Vec2& p) { showerSpray_->setPosition(p + kShowerSprayAt); };
    // The hint comes back when the shower is put down early; onFinish hides it again once the work
    // is done.
    shower.onRelease = [this] { kit::showHandAfter(hint1_, 0.5f); };
    // Both shower sprites are sent off, since either may be the one on the screen. The held one
    // also gets its resting z order back, so it does not slide out above everything else.
    shower.onFinish = [this] {
        stepDone();
        particle_method();
        kit::hideHand(hint1_);
        Sprite* use = tools_[kShower - 1];
        use->setOpacity(kLeftScreen);
        use->setLocalZOrder(kToolZ);
        showerSpray_->setPosition(kParked);
        kit::runTrip(icons_[kShower - 1], kit::backOutMove(kLeaveSeconds, kOffRight));
        kit::runTrip(use, kit::backOutMove(kLeaveSeconds, kOffRight));
        // The dryer is its own icon: a pick during its slide in stops the
        // slide, so the dryer does not lag behind the finger.
        kit::tripAfter(icons_[kDryer - 1], kDryerEntryDelay, kit::backOutMove(kEntrySeconds, kShowerHome));
        kit::showHandAfter(hint2_, kDryerEntryDelay);
    };
    rack_.add(std::move(shower));

    // The dryer dries every wet drop it meets; it is its own icon.
    kit::ToolStep::Setup dryer = base(kDryer, kShowerHome);
    dryer.probeOffset = kDryerProbe;
    dryer.targets = drops;
    dryer.rule = kit::CounterRule::set(255, 0);
    dryer.loopSound = kDryerLoop;
    // Dry drops before the shower are no drying: the dryer waits for it.
    dryer.pickable = [this] { return rack_.step(kShower)->isDone(); };
    dryer.onPick = [this] { kit::hideHand(hint2_); };
    dryer.onMove = [this](const Vec2& p) { dryerAir_->setPosition(p + kDryerAirAt); };
    dryer.onRelease = [this] { kit::showHandAfter(hint2_, 0.5f); };
    dryer.onFinish = [this] {
        stepDone();
        kit::hideHand(hint2_);
        particle_method();
        // One trip is enough here, because icon and held tool are the same sprite.
        Sprite* d = icons_[kDryer - 1];
        d->setOpacity(kLeftScreen);
        d->setLocalZOrder(kToolZ);
        dryerAir_->setPosition(kParked);
        kit::runTrip(d, kit::backOutMove(kLeaveSeconds, kOffRight));
        bringLaterIcons();
    };
    rack_.add(std::move(dryer));

    std::vector<kit::Target> brokenNails, filed, polish, creams;
    for (int i = 0; i < kNailCount; ++i) {
        brokenNails.push_back({broken_[i], nullptr});
        // Polish and marker are paired so that filing has its own mark: the remover changes the
        // opacity of the same polish, and the two steps must not disturb each other's progress.
        filed.push_back({polish_[i], markers_[i]});
        polish.push_back({polish_[i], nullptr});
    }
    for (int i = 0; i < 3; ++i) creams.push_back({creams_[i], nullptr});

    // The cutter cuts every broken nail it meets.
    kit::ToolStep::Setup cutter = base(kCutter, later(kCutter).home);
    cutter.probeOffset = later(kCutter).probe;
    cutter.targets = brokenNails;
    cutter.rule = kit::CounterRule::set(255, kCut);
    cutter.onHit = [this](int i, bool) { cutNail(i); };
    // The tool goes home first, then the icon returns at 1.0 second; at 1.1 it dims and the tick
    // appears at the same moment. Remover and mask follow the same pattern with 0.5 and 0.7.
    cutter.onFinish = [this] {
        stepDone();
        setParticle(this, kCutterSparkleAt, false);
        kit::ToolStep* s = rack_.step(kCutter);
        s->tripHome(later(kCutter).home, kCutterHomeSeconds, kCutterHomeSeconds);
        s->iconBack(kCutterHomeSeconds, kCutterDimDelay, kDone);
        kit::scaleAfter(ticks_[0], kCutterDimDelay, 1.0f);
    };
    rack_.add(std::move(cutter));

    // The file files every nail whose old polish it meets, and lets go.
    kit::ToolStep::Setup file = base(kFile, later(kFile).home);
    file.probeOffset = later(kFile).probe;
    file.targets = filed;
    // Progress is kept as a scale of 1 or 0 here, because the marker's opacity is already 0 and
    // could not tell a filed nail from an unfiled one.
    file.rule = kit::CounterRule::set(1, 0, kit::Mark::Scale);
    // fileNail leaves the file tilted by -30, so the next drag has to set it straight.
    file.onMove = [this](const Vec2&) { tools_[kFile - 1]->setRotation(0.0f); };
    file.onHit = [this](int i, bool) { fileNail(i); };
    // There is no tripHome as in the other steps: fileNail already drives the file home after
    // every nail, the last one included. The delays here only wait for that ride, so burst, swap
    // and tick come at 1.2, 1.8 and 1.9 seconds.
    file.onFinish = [this] {
        stepDone();
        kit::afterCall(this, kFileBurstDelay, [this] { particle_method(); });
        Sprite* use = tools_[kFile - 1];
        use->setLocalZOrder(kToolZ);
        kit::tripAfter(use, kFileBackDelay, ScaleTo::create(0.0f, 0.0f));
        rack_.step(kFile)->iconBack(kFileBackDelay, kFileDimDelay, kDone);
        kit::scaleAfter(ticks_[3], kFileDimDelay, 1.0f);
    };
    rack_.add(std::move(file));

    // The remover wipes the first old polish it meets, 7 a move.
    kit::ToolStep::Setup remover = base(kRemover, later(kRemover).home);
    remover.probeOffset = later(kRemover).probe;
    remover.targets = polish;
    remover.rule = kit::CounterRule::wipe(kWipeStep, kWipeEdge, true);
    remover.hits = kit::ToolStep::Hits::First;
    remover.onPick = [this] { removerBottle_->setScale(1.0f); };
    // Called with wiped false while the polish is still fading, so the sparkle is held back until
    // the nail is done.
    remover.onHit = [this](int i, bool wiped) {
        if (wiped) setParticle(this, polish_[i]->getPosition(), false);
    };
    remover.onRelease = [this] { kit::scaleAfter(removerBottle_, 0.5f, 0.0f); };
    remover.onFinish = [this] {
        stepDone();
        kit::afterCall(this, kRemoverBurstDelay, [this] { particle_method(); });
        kit::ToolStep* s = rack_.step(kRemover);
        s->tripHome(later(kRemover).home, kBottleHomeSeconds, kBottleHomeSeconds);
        kit::scaleAfter(removerBottle_, kBottleHomeSeconds, 0.0f);
        s->iconBack(kBottleHomeSeconds, kBottleDimDelay, kDone);
        kit::scaleAfter(ticks_[1], kBottleDimDelay, 1.0f);
    };
    rack_.add(std::move(remover));

    // The mask brush fills the first open cream it meets, 2 a move.
    kit::ToolStep::Setup mask = base(kMask, later(kMask).home);
    mask.probeOffset = later(kMask).probe;
    mask.targets = creams;
    mask.rule = kit::CounterRule::fill(kFillStep, kFillEdge);
    mask.hits = kit::ToolStep::Hits::First;
    mask.loopSound = kMaskLoop;
    mask.onPick = [this] { maskBottle_->setScale(1.0f); };
    // As with the remover, the flag tells a finished cream from one that has just gained a little
    // more.
    mask.onHit = [this](int i, bool full) {
        if (full) creamSparkle(i);
    };
    mask.onRelease = [this] { kit::scaleAfter(maskBottle_, 0.5f, 0.0f); };
    mask.onFinish = [this] {
        stepDone();
        kit::ToolStep* s = rack_.step(kMask);
        s->tripHome(later(kMask).home, kBottleHomeSeconds, kBottleHomeSeconds);
        kit::scaleAfter(maskBottle_, kBottleHomeSeconds, 0.0f);
        s->iconBack(kBottleHomeSeconds, kBottleDimDelay, kDone);
        kit::scaleAfter(ticks_[2], kBottleDimDelay, 1.0f);
        // Dirt and creams shrink together over 2 seconds, and the burst is delayed by the same 2
        // seconds to come as they vanish.
        for (Sprite* d : dirt_) d->runAction(ScaleTo::create(kSpotsGoSeconds, 0.0f));
        for (Sprite* c : creams_) c->runAction(ScaleTo::create(kSpotsGoSeconds, 0.0f));
        kit::afterCall(this, kMaskBurstDelay, [this] { particle_method(); });
    };
    rack_.add(std::move(mask));
}

// Shows the closed cutter for 0.1 seconds and throws the tip off. The tip's state was already set
// by the rule, so the animation is only for show and may run on while further nails are cut.
void Manicure::cutNail(int i) {
    TapButton();
    Sprite* cutter = tools_[kCutter - 1];
    cutter->setTexture(kCutterClosed);
    scheduleOnce([this](float) { EyeClipper_Texture(); }, kCutterOpenDelay, "EyeClipper_Texture");
    Sprite* nail = broken_[i];
    // Read once at the moment of the cut: the tip falls to the x where the finger was then, and
    // later moves do not bend its path.
    const float fallX = touchPoint().x;
    nail->runAction(
        Sequence::create(JumpBy::create(kCutJumpSeconds, Vec2::ZERO, kCutJumpHeight, 1),
                         Spawn::create(RotateBy::create(kCutFlySeconds, kCutSpin),
                                       MoveTo::create(kCutFlySeconds, Vec2(fallX, kCutFallY)), nullptr),
                         nullptr));
}

// Takes the file out of the hand and plays the filing by itself; the player has to pick the file
// up again for the next nail.
void Manicure::fileNail(int i) {
    setParticle(this, markers_[i]->getPosition(), false);
    // The finger's hold ends before the scripted motion begins. Otherwise the next move of the
    // finger would pull the file away from the nail.
    rack_.step(kFile)->letGo();
    Sprite* use = tools_[kFile - 1];
    const Vec2 q = polish_[i]->getPosition();
    const float y = q.y + look_.fileWiggleLift;
    // Clears a ride still running from an earlier nail; it must come before the new trips below,
    // or it would stop those as well.
    kit::stopTrips(use);
    use->setPosition(q);
    use->setRotation(kFileTurn);
    use->setLocalZOrder(kToolZ);
    // With the polish at (320, 377) and a lift of 30, the file starts there and then sweeps
    // between x 290 and 350 at y 407. The first stroke also does the climb, and the last one ends
    // on the right.
    kit::runTrip(use,
                 Sequence::create(MoveTo::create(kFileWiggleSeconds, Vec2(q.x - kFileWiggleX, y)),
                                  MoveTo::create(kFileWiggleSeconds, Vec2(q.x + kFileWiggleX, y)),
                                  MoveTo::create(kFileWiggleSeconds, Vec2(q.x - kFileWiggleX, y)),
                                  MoveTo::create(kFileWiggleSeconds, Vec2(q.x + kFileWiggleX, y)), nullptr));
    // Starts 0.1 seconds after the last stroke. On arrival the held sprite jumps to kParked,
    // leaving the place at home to the icon.
    kit::tripAfter(use, kFileHomeDelay,
                   Sequence::create(kit::backOutMove(kLaterEntrySeconds, later(kFile).home),
                                    Place::create(kParked), nullptr));
    kit::tripAfter(icons_[kFile - 1], kFileBackDelay, ScaleTo::create(0.0f, 1.0f));
}

void Manicure::creamSparkle(int i) { kit::burst(this, creams_[i]->getPosition(), kCreamBurstScale); }

// The timer started by cutNail calls this to open the blades again.
void Manicure::EyeClipper_Texture() { tools_[kCutter - 1]->setTexture(kCutterOpen); }

void Manicure::particle_method() { kit::burst(this, kBurstAt, 1.0f); }

// Each step's onFinish calls this once. It counts finishes without noting which step they came
// from, so the later tools may be finished in any order.
void Manicure::stepDone() {
    stepCount_ += 1;
    LevelDoneCount();
}

void Manicure::LevelDoneCount() {
    if (stepCount_ != kStepCount) return;
    // Moving past the target makes the equality test above fail from now on, so the closing
    // sequence cannot be started a second time.
    stepCount_ = kStepCount + 1;
    runFinishSequence();
}

// ---- touches ----

bool Manicure::onTouchesBegan(Touch* touch, Event*) {
    // A touch refused by the frame never reaches the rack, though it still counts as handled. The
    // tap sound or effect of TapItem is tied to a successful pick, not to every touch.
    if (!beginTouch(touch)) return true;
    if (rack_.pick(touch->getID(), touchPoint())) TapItem();
    return true;
}

void Manicure::onTouchesMoved(Touch* touch, Event*) {
    // Has to come first, because the rack is given touchPoint(), which should already be the new
    // position.
    moveTouch(touch);
    rack_.move(touch->getID(), touchPoint());
}

void Manicure::onTouchesEnded(Touch* touch, Event*) {
    endTouch(touch);
    // Prints the touch in the form of a placing line, handy for reading off coordinates. Only the
    // two numbers vary, and no drop is moved by it.
    eng::log("Water_Drops[1]->setPosition(Vec2(%3.0f,%3.0f));", double(touchPoint().x),
             double(touchPoint().y));
    // Another finger's end leaves the tool in the hand that holds it.
    if (!rack_.end(touch->getID())) return;
    // Parks both emitters and all probes whichever tool was released, so none of them stays behind
    // over the hand.
    showerSpray_->setPosition(kParked);
    dryerAir_->setPosition(kParked);
    for (Sprite* probe : probes_) probe->setPosition(kParked);
}

// ---- accessors ----

Sprite* Manicure::waterDrop(int k) const { return kit::nth(drops_, k); }
Sprite* Manicure::brokenNail(int i) const { return kit::nth(broken_, i); }
Sprite* Manicure::fileMarker(int i) const { return kit::nth(markers_, i); }
Sprite* Manicure::oldPolish(int i) const { return kit::nth(polish_, i); }
Sprite* Manicure::cream(int i) const { return kit::nth(creams_, i); }
Sprite* Manicure::dirtSpot(int i) const { return kit::nth(dirt_, i); }
Sprite* Manicure::tick(int k) const { return kit::nth(ticks_, k); }
// The number is handed to kit::nth as it comes, whereas the code above subtracts 1 itself before
// indexing these arrays.
Sprite* Manicure::panelIcon(int tool) const { return kit::nth(icons_, tool); }
Sprite* Manicure::useTool(int tool) const { return kit::nth(tools_, tool); }
Sprite* Manicure::tipProbe(int tool) const { return kit::nth(probes_, tool); }
