/*
 * Runs a five-page spa stage whose tools are steps in one rack, each set up from its row of
 * kToolRows plus a few callbacks. init() creates the panel and the character first, because
 * addSteps() hands their sprites to the steps. A touch goes to a page arrow or to the rack, and
 * the callbacks then change opacities and scales; those values are the game state that decides
 * what can be taken or finished next. Finished work sets numbered flags, and particle_method()
 * starts the ending when enough are set. A page change wipes work in progress but leaves the
 * flags.
 */
#include "game/scenes/care/Spa.h"

#include <cmath>

#include "engine/action/Actions.h"
#include "engine/platform/Audio.h"
#include "engine/run/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/app/Feedback.h"
#include "game/app/SceneFactory.h"
#include "game/app/SpriteHelpers.h"
#include "game/scenes/kit/ToolStep.h"

using namespace eng;

namespace {

// ---- the frame ----
constexpr const char* kBackground = "Spa_BG_iPad.png";
constexpr const char* kOpeningVoice = "LetsDotheSpa.mp3";
constexpr const char* kCoolVoice = "Cool.mp3";
constexpr const char* kWipeVoice = "Wipeitplease.mp3";
constexpr float kCoolVoiceDelay = 0.2f;
constexpr float kWipeVoiceDelay = 0.3f;

// ---- panel and arrows ----
constexpr const char* kPanelPicture = "SV_Main_Panel.png";
const Vec2 kPanelAt(512, 99);
constexpr int kPanelZ = 50;
constexpr const char* kArrowPicture = "setting_Next.png";
constexpr float kLeftArrowX = 55.0f;    // minus the edge offset
constexpr float kRightArrowX = 967.0f;  // plus the edge offset
constexpr float kArrowY = 163.0f;
constexpr int kArrowZ = 5000;
// The arrow's opacity is also its state: changePage() acts only on exactly 255, so fading an arrow
// for looks would switch it off.
constexpr uint8_t kArrowLive = 255;
constexpr uint8_t kArrowDead = 150;
constexpr float kArrowPulseSeconds = 0.2f;
constexpr float kPageInputOff = 1.0f;
constexpr float kPageShowSeconds = 0.3f;

constexpr int kPanelSpriteZ = 100;
constexpr int kHeldZ = 1000;
constexpr int kRestZ = 100;
// A towel's icon stands at 150 until its shower has rinsed the face, goes to 255 while the face is
// wet, and drops to 150 again once dried or when ResetAll() runs.
constexpr uint8_t kPickable = 255;
constexpr uint8_t kNothingToDry = 150;

// ---- hidden helpers ----
constexpr const char* kProbePicture = "CloseNormal.png";
const Vec2 kProbeAway(10000, 10000);
constexpr int kProbeZ = -5;
constexpr float kProbeScale = 1.8f;
const Vec2 kFaceZoneAt(526, 527);
const Vec2 kEyeZoneAt[2] = {{424, 466}, {602, 466}};
constexpr int kZoneZ = 1000;
constexpr float kEyeZoneScale = 0.5f;
constexpr const char* kShowerParticleFile = "Shower_Particle.plist";
constexpr int kShowerParticleZ = 1020;
constexpr float kShowerParticleRotation = 100.0f;
const Vec2 kShowerParticleFromTouch(-50, 50);
const Vec2 kShowerTipFromTool(-100, -20);

// ---- decorations of the pages ----
constexpr const char* kSoapBasePicture = "SV_Soap_Base.png";
const Vec2 kSoapBaseAt(252, 181);
constexpr const char* kMaskBottlePicture = "SV_Mask_Bottle.png";
const Vec2 kMaskBottleAt(252, 214);
constexpr const char* kCucumberPlatePicture = "SV_Cuc_Plate.png";
const Vec2 kCucumberPlateAt(332, 148);
constexpr const char* kPatchPlatePicture = "SV_Under_Eye_Plate.png";
constexpr float kPatchPlateXLandscape = 512.0f;
constexpr float kPatchPlateXPortrait = 384.0f;
constexpr float kPatchPlateY = 145.0f;
constexpr const char* kPowderBottlePicture = "SV_Powder_Bottle.png";
const Vec2 kPowderBottleAt(639, 191);
constexpr float kPlateItemScale = 0.7f;
constexpr float kSteamerScale = 0.5f;

// ---- eye cucumbers, patches ----
constexpr const char* kCucumberPicture = "SV_Girl_Use_Cuc.png";
const Vec2 kRightEyeCucumberAt(595, 572);
const Vec2 kCucumberGoneTo[2] = {{480, -300}, {595, -300}};
// The trip ends 0.5 + 2.0 = 2.5 s after the wash, so hiding at 2.6 s comes when the cucumber has
// already reached y = -300 and nothing is seen to vanish.
constexpr float kCucumberWashWait = 0.5f;
constexpr float kCucumberWashMove = 2.0f;
constexpr float kCucumberGoneAfter = 2.6f;
constexpr float kSlicesBackAfter = 2.5f;
constexpr const char* kPutSound = "Cucumber put.mp3";
constexpr const char* kPatchLPicture = "SV_Under_Eye_left.png";
constexpr const char* kPatchRPicture = "SV_Under_Eye_right.png";
constexpr int kPlacedPatchZ = 101;
constexpr float kPatchesInputOff = 1.5f;
constexpr float kPatchesSparkleAfter = 1.5f;

// ---- character ----
constexpr const char* kEarPicture = "SV_Girl_ear.png";
const Vec2 kEarAt(514, 527);
constexpr const char* kCapPicture = "SV_Girl_cap.png";
const Vec2 kCapAt(521, 689);
constexpr const char* kMaskDirtPicture = "SV_Daddy_Mask_Durt.png";
constexpr const char* kSoapDirtPicture = "SV_Daddy_Soap_Dirt.png";
constexpr const char* kDarkCircleLPicture = "SV_Daddy_Dirt_L.png";
constexpr const char* kDarkCircleRPicture = "SV_Daddy_Dirt_R.png";
constexpr const char* kEyelashPicture = "SV_Girl_eyelash.png";
const Vec2 kEyelashAt(515, 572);
constexpr int kCharacterZ = 1;
constexpr int kOverlayZ = 0;
constexpr const char* kSteamFile = "steamParticle.plist";
constexpr const char* kGlowFile = "Z_doorGlow.plist";
constexpr float kBlinkEvery = 3.0f;
constexpr float kBlinkShut = 0.3f;

// ---- overlays and steps ----
constexpr uint8_t kOverlayOn = 255;
// The overlay's opacity tells its stage. At 255 it is being rubbed on and may finish; at 254 it is
// rubbed in, so it can neither finish again nor be armed anew; at 253 or less it is off or being
// rinsed, and the next pick starts a fresh one.
constexpr uint8_t kOverlayRubbedIn = 254;
constexpr uint8_t kArmsUpTo = 253;
constexpr int kScrubStep = 5;
constexpr int kScrubFloor = 11;  // below it the next move finishes
const Vec2 kSoapStampOffset(-20, -20);
const Vec2 kMaskStampOffset(-40, 30);

constexpr const char* kRubSound = "Mask Apply.mp3";
constexpr const char* kTowelSound = "Use_Towel.mp3";
constexpr const char* kShowerSound = "Shower Effect.mp3";
constexpr const char* kSteamSound = "steam machine.mp3";
constexpr const char* kPowderSound = "Powder Sound.mp3";

constexpr const char* kSparkleSound = "Particle_Sound.mp3";
constexpr const char* kSparkleFile = "eventPartical1.plist";
const Vec2 kSparkleAt(513, 436);
constexpr int kSparkleZ = 2000;
constexpr float kSparkleAfterPass = 1.0f;

constexpr float kTripSeconds = 0.5f;
constexpr float kBackAfter = 0.5f;

constexpr const char* kCoolKey = "cool_vocal";
constexpr const char* kWipeKey = "wipe_vocal";
constexpr const char* kLayerScaleKey = "Layer_Scale";
constexpr const char* kSparkleKey = "particle_method";
constexpr const char* kPatchesOffKey = "patches_off";

// An early release leaves the mask's icon 20 above its home, until the
// mask's next finish.
const Vec2 kMaskIconEarly(252, 164);

// How a release treats the eyes.
enum class Eyes { Reopen, UnlessCucumber, UnlessPatch };

// One row feeds buildTool(), baseStep(), settlePage() and showPage(). The tool number also indexes
// icons_ and uses_, so it must fit those arrays and appear in one row only, as rowOf() returns the
// first match.
struct ToolRow {
    int tool;
    int page;
    const char* picture;
    Vec2 iconAt;
    int iconZ;
    float pageScale;  // the icon's scale while its page shows
    uint8_t iconOpacity;
    const char* usePicture;  // null: the icon is its own use tool
    // Only the place where the sprite is created. Trips end at home, which for slices and patches
    // is the plate and not this point.
    Vec2 useAt;              // the use tool's first point
    int useZ;
    Vec2 home;         // where a finished step or a release sends the use tool
    const char* loop;  // tool loop sound, or null
    bool loopFromPick;
    Eyes eyes;
    int releaseZ;
};

// Slices and patches hold their use sprite at the look's points; those rows
// carry the girl's and are replaced from the look when built.
// clang-format off
const ToolRow kToolRows[] = {
    {SpaScene::kSoap, 1, "SV_Soap_Panel.png", {252, 181}, 100, 1, 255, "SV_Soap_Use.png", {248, 185}, 100,
     {248, 185}, kRubSound, false, Eyes::Reopen, 100},
    {SpaScene::kTowel, 1, "SV_Towel_Panel.png", {562, 155}, 100, 1, 150, "SV_Towel_Use.png", {562, 155}, 100,
     {562, 155}, kTowelSound, true, Eyes::Reopen, 100},
    {SpaScene::kShower, 1, "SV_Shower_Panel.png", {797, 200}, 100, 1, 255, "SV_Shower_Use.png", {797, 200}, 100,
     {797, 200}, kShowerSound, true, Eyes::Reopen, 100},
    {SpaScene::kMask, 2, "SV_Mask_Panel.png", {252, 144}, 100, 1, 255, "SV_Mask_Use.png", {248, 185}, 100,
     {248, 185}, kRubSound, false, Eyes::Reopen, 100},
    {SpaScene::kTowel2, 2, "SV_Towel_Panel.png", {562, 155}, 100, 1, 150, "SV_Towel_Use.png", {562, 155}, 100,
     {562, 155}, kTowelSound, true, Eyes::Reopen, 100},
    {SpaScene::kShower2, 2, "SV_Shower_Panel.png", {797, 200}, 100, 1, 255, "SV_Shower_Use.png", {797, 200}, 100,
     {797, 200}, kShowerSound, true, Eyes::Reopen, 100},
    {SpaScene::kSlice1, 3, kCucumberPicture, {298, 147}, 100, 0.7f, 255, kCucumberPicture, {436, 570}, 100,
     {298, 147}, nullptr, false, Eyes::UnlessCucumber, 100},
    {SpaScene::kSlice2, 3, kCucumberPicture, {358, 150}, 101, 0.7f, 255, kCucumberPicture, {595, 572}, 100,
     {358, 150}, nullptr, false, Eyes::UnlessCucumber, 101},
    {SpaScene::kShower3, 3, "SV_Shower_Panel.png", {697, 200}, 100, 1, 255, "SV_Shower_Use.png", {697, 200}, 100,
     {697, 200}, kShowerSound, true, Eyes::UnlessCucumber, 100},
    {SpaScene::kPatchL, 4, kPatchLPicture, {482, 151}, 100, 0.7f, 255, kPatchLPicture, {668, 151}, 100,
     {482, 151}, nullptr, false, Eyes::UnlessPatch, 100},
    {SpaScene::kPatchR, 4, kPatchRPicture, {532, 141}, 101, 0.7f, 255, kPatchRPicture, {751, 141}, 100,
     {532, 141}, nullptr, false, Eyes::UnlessPatch, 100},
    {SpaScene::kSteamer, 5, "SV_Steamer_Panel.png", {285, 201}, 100, 0.5f, 255, nullptr, {285, 201}, 100,
     {285, 201}, kSteamSound, true, Eyes::Reopen, 100},
    {SpaScene::kPowder, 5, "SV_Powder_Use.png", {699, 181}, 100, 1, 255, nullptr, {699, 181}, 100,
     {699, 181}, kPowderSound, true, Eyes::Reopen, 100},
};
// clang-format on

const ToolRow* rowOf(int tool) {
    for (const ToolRow& row : kToolRows) {
        if (row.tool == tool) return &row;
    }
    // The callers here dereference the result at once, so they may pass only numbers that have a
    // row in the table.
    return nullptr;
}

Sprite* addSprite(Node* parent, const char* picture, const Vec2& at, int z, float scale = 1.0f) {
    return createSprite(parent, picture, at, unsigned(z), scale, scale);
}

// An invisible sprite still has a position and a size, which is what a probe or a touch zone
// needs; the scale sets how large an area it covers.
Sprite* addHidden(Node* parent, const Vec2& at, int z, float scale) {
    Sprite* s = addSprite(parent, kProbePicture, at, z, scale);
    s->setVisible(false);
    return s;
}

ParticleSystem* addParticles(Node* parent, const char* file, const Vec2& at, int z) {
    ParticleSystem* p = ParticleSystemQuad::create(file);
    p->setPosition(at);
    parent->addChild(p, z);
    return p;
}

void playOnce(const char* file) { AudioEngine::getInstance()->playEffect(file, false, 1.0f, 0.0f, 1.0f); }

// Wait, show, wait, hide (or the mirror), forever.
void blinkLoop(Node* node, bool showFirst) {
    // Show and Hide are different classes, so one arm of each conditional is cast to the common
    // base to give the expression a type.
    FiniteTimeAction* first = showFirst ? static_cast<FiniteTimeAction*>(Show::create()) : Hide::create();
    FiniteTimeAction* second = showFirst ? static_cast<FiniteTimeAction*>(Hide::create()) : Show::create();
    node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(kBlinkEvery), first,
                                                           DelayTime::create(kBlinkShut), second, nullptr)));
}

// A scrubbed mark loses 5 a move from 11 up; below, the move finishes it.
const kit::CounterRule kScrub = kit::CounterRule::wipe(kScrubStep, kScrubFloor);
// A coverage marker is struck once until the next rearm.
const kit::CounterRule kStrike =
    kit::CounterRule::set(SpaRevealCanvas::kMarkerFresh, SpaRevealCanvas::kMarkerStruck);

}  // namespace

// ---- the two looks ----

namespace {

// clang-format off
const SpaLook kGirlLook = {
    "girl",
    "SV_Girl_eyewhitepart.png", {513, 571},
    "SV_Girl_EyeBall.png", {513, 570},
    "SV_Girl_Body.png", {518, 313},
    "SV_Girl_Face.png", {511, 555},
    {521, 563}, {512, 520}, {430, 539}, {593, 546},
    "SV_Girl_Lips_normal.png", {512, 442},
    "SV_Girl_Mask_Soap.png", {511, 547},
    "SV_Girl_Blue_Mask.png", {511, 536},
    "SV_Girl_Water_Spray.png", {506, 542},
    true, true,
    "SV_Girl_eyeclose.png", {516, 581},
    {436, 570}, {438, 565}, {422, 542}, {610, 540},
    1.0f, 0.99f, 1.5f,
    0.65f, 0.65f,
};
// Both switches are off for Daddy: he gets no eyelashes, ear or cap, which is why the eye methods
// test eyelashes_ before they use it.
const SpaLook kDaddyLook = {
    "daddy",
    "SV_Daddy_eyewhitepart.png", {534, 561},
    "SV_Daddy_EyeBall.png", {534, 564},
    "SV_Daddy_Body.png", {519, 263},
    "SV_Daddy_Face.png", {528, 580},
    {531, 570}, {521, 529}, {463, 546}, {593, 543},
    "SV_Daddy_Lips_normal.png", {526, 450},
    "SV_Daddy_Mask_Soap.png", {524, 539},
    "SV_Daddy_Blue_Mask.png", {529, 529},
    "SV_Daddy_Water_Spray.png", {524, 539},
    false, false,
    "SV_Daddy_EyeClose.png", {526, 568},
    {472, 569}, {480, 572}, {463, 542}, {594, 543},
    0.8f, 0.7f, 1.0f,
    0.63f, 1.0f,
};
// clang-format on

}  // namespace

Spa_Girl::Spa_Girl() : SpaScene(kGirlLook) {}
Scene* Spa_Girl::createScene() { return game::createSceneWithLayer<Spa_Girl>(); }
Spa_Girl* Spa_Girl::create() { return game::createLayer<Spa_Girl>(); }

Spa_Daddy::Spa_Daddy() : SpaScene(kDaddyLook) {}
Scene* Spa_Daddy::createScene() { return game::createSceneWithLayer<Spa_Daddy>(); }
Spa_Daddy* Spa_Daddy::create() { return game::createLayer<Spa_Daddy>(); }

// ---- build ----

SpaScene::SpaScene(const SpaLook& look) : LevelFrame(FrameScene::Spa), look_(look) {}

// Has to run before addSteps(), since clearing the rack afterwards would throw the steps away.
void SpaScene::firstMembers() {
    page_ = 1;
    rack_.clear();
    flags_.fill(false);
    washCounted_ = false;
    patchFinishPending_ = false;
    toolSound_ = kit::LoopSound();
}

std::string SpaScene::openingVoiceFile() const { return kOpeningVoice; }

// The order is fixed by the pointers: addSteps() copies sprites such as the icons, lather_, steam_
// and the eye zones into the steps, so a step added before its sprite exists would keep a wrong
// pointer for good.
bool SpaScene::init() {
    if (!buildFrame(kBackground)) return false;
    CreateMainPanel();
    CreateCharacter();
    addSteps();
    finishBuild();
    return true;
}

void SpaScene::CreateMainPanel() {
    createSpriteBG(this, kPanelPicture, kPanelAt, unsigned(kPanelZ), 1, 1);
    // The offset pushes both arrows outwards: with 40 the left one stands at x = 15 and the right
    // one at 1007.
    const float edge = edgeButtonOffset();
    leftArrow_ = addSprite(this, kArrowPicture, Vec2(kLeftArrowX - edge, kArrowY), kArrowZ);
    leftArrow_->setFlippedX(true);
    leftArrow_->setOpacity(kArrowDead);
    rightArrow_ = addSprite(this, kArrowPicture, Vec2(edge + kRightArrowX, kArrowY), kArrowZ);
    rightArrow_->setOpacity(kArrowLive);

    // Icons of pages 2 to 5 start at scale 0 and wait for showPage(). A separate use sprite also
    // starts at 0; without one, uses_ points at the icon itself, and code handling both must
    // expect the same sprite twice.
    auto buildTool = [this](int tool) {
        const ToolRow& row = *rowOf(tool);
        Sprite* icon =
            addSprite(this, row.picture, row.iconAt, row.iconZ, row.page == 1 ? row.pageScale : 0.0f);
        icon->setOpacity(row.iconOpacity);
        icons_[size_t(tool)] = icon;
        uses_[size_t(tool)] = icon;
        if (row.usePicture) {
            Vec2 at = row.useAt;
            if (tool == kSlice1) at = look_.heldSlice1At;
            uses_[size_t(tool)] = addSprite(this, row.usePicture, at, row.useZ, 0.0f);
        }
    };
    maskIconRest_ = rowOf(kMask)->iconAt;

    soapBase_ = addSprite(this, kSoapBasePicture, kSoapBaseAt, kPanelSpriteZ);
    buildTool(kSoap);
    // Fills facePoints_, which buildMarkers() on the next line places its markers from.
    Hidden_PointGet();
    canvas_.buildMarkers(this, facePoints_);
    canvas_.buildCanvas(this);

    const float rig = look_.rigPartScale;
    if (look_.eyelashes) eyelashes_ = addSprite(this, kEyelashPicture, kEyelashAt, kCharacterZ, rig);
    closedEyes_ = addSprite(this, look_.closedEyes, look_.closedEyesAt, kCharacterZ, rig);
    closedEyes_->setVisible(false);
    EyeBlink();

    // One probe serves the soap, mask, towel and shower steps. While no tool uses it, it is put
    // far off the screen so that it overlaps no zone.
    probe_ = addHidden(this, kProbeAway, kProbeZ, kProbeScale);
    faceZone_ = addHidden(this, kFaceZoneAt, kZoneZ, 1.0f);
    for (int side = 0; side < 2; ++side)
        eyeZones_[size_t(side)] = addHidden(this, kEyeZoneAt[side], kZoneZ, kEyeZoneScale);

    buildTool(kTowel);
    buildTool(kShower);
    // All three showers share this emitter. It is never stopped, only parked, and a shower's moves
    // bring it to the finger.
    showerParticle_ = addParticles(this, kShowerParticleFile, kParked, kShowerParticleZ);
    showerParticle_->setRotation(kShowerParticleRotation);

    maskBottle_ = addSprite(this, kMaskBottlePicture, kMaskBottleAt, kPanelSpriteZ, 0.0f);
    buildTool(kMask);
    buildTool(kTowel2);
    buildTool(kShower2);

    cucumberPlate_ = addSprite(this, kCucumberPlatePicture, kCucumberPlateAt, kPanelSpriteZ, 0.0f);
    buildTool(kSlice1);
    buildTool(kSlice2);
    eyeCucumbers_[0] = addSprite(this, kCucumberPicture, look_.leftEyeCucumberAt, kPanelSpriteZ, 0.0f);
    eyeCucumbers_[1] = addSprite(this, kCucumberPicture, kRightEyeCucumberAt, kPanelSpriteZ, 0.0f);
    buildTool(kShower3);

    patchPlate_ =
        addSprite(this, kPatchPlatePicture,
                  Vec2(isLandscapeDesign() ? kPatchPlateXLandscape : kPatchPlateXPortrait, kPatchPlateY),
                  kPanelSpriteZ, 0.0f);
    buildTool(kPatchL);
    buildTool(kPatchR);
    placedPatches_[0] = addSprite(this, kPatchLPicture, look_.placedPatchLAt, kPlacedPatchZ, 0.0f);
    placedPatches_[1] = addSprite(this, kPatchRPicture, look_.placedPatchRAt, kPlacedPatchZ, 0.0f);

    buildTool(kSteamer);
    powderBottle_ = addSprite(this, kPowderBottlePicture, kPowderBottleAt, kPanelSpriteZ, 0.0f);
    buildTool(kPowder);
}

void SpaScene::CreateCharacter() {
    // What hangs on character_ is what reSetDraw() photographs and what hides while the soap or
    // mask is armed. Lips, ear, cap and the three overlays are children of this instead: they stay
    // out of the photograph and keep showing meanwhile.
    character_ = Layer::create();
    addChild(character_, 0);
    auto part = [this](const char* picture, const Vec2& at, float scale = 1.0f) {
        return addSprite(character_, picture, at, kCharacterZ, scale);
    };
    const float rig = look_.rigPartScale;
    part(look_.eyeWhites, look_.eyeWhitesAt, rig);
    part(look_.eyeballs, look_.eyeballsAt, rig);
    part(look_.body, look_.bodyAt);
    part(look_.face, look_.faceAt, look_.faceScale);
    if (look_.earAndCap) ear_ = addSprite(this, kEarPicture, kEarAt, kCharacterZ, rig);
    maskDirt_ = part(kMaskDirtPicture, look_.maskDirtAt);
    soapDirt_ = part(kSoapDirtPicture, look_.soapDirtAt);
    darkCircles_[0] = part(kDarkCircleLPicture, look_.darkCircleLAt);
    darkCircles_[1] = part(kDarkCircleRPicture, look_.darkCircleRAt);
    addSprite(this, look_.lips, look_.lipsAt, kCharacterZ, rig);
    if (look_.earAndCap) cap_ = addSprite(this, kCapPicture, kCapAt, kCharacterZ);

    // Opacity 0 lies below kArmsUpTo, so the very first pick of the soap arms it; the same holds
    // for the blue mask.
    lather_ = addSprite(this, look_.lather, look_.latherAt, kOverlayZ);
    lather_->setOpacity(0);
    lather_->setVisible(false);
    blueMask_ = addSprite(this, look_.blueMask, look_.blueMaskAt, kOverlayZ);
    blueMask_->setOpacity(0);
    blueMask_->setVisible(false);
    wetFace_ = addSprite(this, look_.wetFace, look_.wetFaceAt, kOverlayZ);
    wetFace_->setOpacity(0);

    steam_ = addParticles(this, kSteamFile, kParked, 0);
    glow_ = addParticles(this, kGlowFile, kParked, 0);
}

// ---- accessors ----

Sprite* SpaScene::panelIcon(int tool) const {
    const kit::ToolStep* s = rack_.step(tool);
    return s ? s->icon() : nullptr;
}
Sprite* SpaScene::useTool(int tool) const {
    const kit::ToolStep* s = rack_.step(tool);
    return s ? s->tool() : nullptr;
}

// Counts flags and not events: repeating a step sets a flag that is already set and leaves the sum
// unchanged.
int SpaScene::flagSum() const {
    int sum = 0;
    for (bool f : flags_) sum += f ? 1 : 0;
    return sum;
}

// ---- eyes ----

void SpaScene::EyeBlink() {
    // The old loop is stopped first, or two loops would blink against each other. Visibility is
    // not touched here, so eyes shut by EyeBlink_Close() stay shut through the first wait of 3 s
    // and the 0.3 s after it; reopenEyes() opens them at once.
    closedEyes_->stopAllActions();
    blinkLoop(closedEyes_, true);
    if (eyelashes_) {
        eyelashes_->stopAllActions();
        blinkLoop(eyelashes_, false);
    }
}

void SpaScene::EyeBlink_Close() {
    closedEyes_->stopAllActions();
    closedEyes_->setVisible(true);
    if (eyelashes_) {
        eyelashes_->stopAllActions();
        eyelashes_->setVisible(false);
    }
}

void SpaScene::reopenEyes() {
    closedEyes_->stopAllActions();
    closedEyes_->setVisible(false);
    if (eyelashes_) {
        eyelashes_->stopAllActions();
        eyelashes_->setVisible(true);
    }
    EyeBlink();
}

// One covered eye is enough. A washed cucumber still counts until its scale drops to 0, 2.6 s
// after the wash.
bool SpaScene::cucumberOn() const {
    return eyeCucumbers_[0]->getScale() != 0.0f || eyeCucumbers_[1]->getScale() != 0.0f;
}

bool SpaScene::patchOn() const {
    return placedPatches_[0]->getScale() != 0.0f || placedPatches_[1]->getScale() != 0.0f;
}

// ---- the reveal canvas ----

void SpaScene::Hidden_PointGet() { facePoints_ = SpaRevealCanvas::facePoints(); }

void SpaScene::reSetDraw() { canvas_.photograph(character_); }

// Ends the short hiding that addRub() starts when it arms an overlay; addRub() schedules it for
// right after the photograph is asked for.
void SpaScene::Layer_Scale() {
    character_->setVisible(true);
    character_->setScaleX(1.0f);
}

void SpaScene::drawTexture(Touch* touch, const Vec2& offset) {
    // Strokes run from the touch's previous point to its present one, so a fast finger draws a
    // line and not separate dots. Both points are converted to this layer's space before the
    // tool's offset is applied.
    canvas_.stroke(convertToNodeSpace(touch->getPreviousLocation()), convertToNodeSpace(touch->getLocation()),
                   offset);
}

// ---- pages ----

void SpaScene::ResetAll() {
    // Runs on a page change and when the soap or mask is armed, so starting the mask also discards
    // any lather, wetness, cucumbers and patches. The flags stay set and dirt already rinsed away
    // stays hidden: only work in progress is lost.
    canvas_.clear();
    lather_->setOpacity(0);
    lather_->setVisible(false);
    wetFace_->setOpacity(0);
    panelIcon(kTowel)->setOpacity(kNothingToDry);
    blueMask_->setOpacity(0);
    blueMask_->setVisible(false);
    panelIcon(kTowel2)->setOpacity(kNothingToDry);
    canvas_.rearm();
    // A washed-off cucumber may still be on its way off the screen: it comes
    // back to its eye at once, so the next one put on shows there.
    const Vec2 eyeAt[2] = {look_.leftEyeCucumberAt, kRightEyeCucumberAt};
    for (int side = 0; side < 2; ++side) {
        // Stopped before it is placed, because a trip still running would carry the cucumber off
        // again from its eye.
        eyeCucumbers_[size_t(side)]->stopAllActions();
        eyeCucumbers_[size_t(side)]->setPosition(eyeAt[side]);
        eyeCucumbers_[size_t(side)]->setScale(0.0f);
    }
    washCounted_ = false;
    reopenEyes();
    for (Sprite* patch : placedPatches_) patch->setScale(0.0f);
    reopenEyes();
}

void SpaScene::PrevAction() { changePage(-1); }
void SpaScene::NextAction() { changePage(+1); }

void SpaScene::changePage(int step) {
    Sprite* arrow = step < 0 ? leftArrow_ : rightArrow_;
    // This test also keeps page_ in range: showPage() leaves the left arrow dead on page 1 and the
    // right one dead on the last page.
    if (arrow->getOpacity() != kArrowLive) return;
    ResetAll();
    arrow->runAction(Sequence::create(ScaleTo::create(kArrowPulseSeconds, 0.0f),
                                      ScaleTo::create(kArrowPulseSeconds, 1.0f), nullptr));
    TapButton();
    // Input stays off for 1 s, longer than the 0.3 s in which the new page's pictures grow, so no
    // touch meets a half-grown icon.
    switchInputOff(kPageInputOff);
    // Must come before showPage(), as it stops the actions of the panel's pictures and would stop
    // the new page's growing too.
    settlePage();

    // Going back leaves page 1's towel and shower icons as they are.
    Sprite* keep[2] = {nullptr, nullptr};
    // On a step back these two are already at scale 0 from the step that left page 1, and
    // showPage(1) grows them along with the rest. On a step forward both entries stay null and
    // match no icon.
    if (step < 0) {
        keep[0] = panelIcon(kTowel);
        keep[1] = panelIcon(kShower);
    }
    for (Node* n :
         {static_cast<Node*>(soapBase_), static_cast<Node*>(maskBottle_), static_cast<Node*>(cucumberPlate_),
          static_cast<Node*>(patchPlate_), static_cast<Node*>(powderBottle_)}) {
        n->setScale(0.0f);
    }
    for (const ToolRow& row : kToolRows) {
        Sprite* icon = panelIcon(row.tool);
        if (icon == keep[0] || icon == keep[1]) continue;
        icon->setScale(0.0f);
    }
    page_ += step;
    showPage(page_);
}

// Every trip and delayed scale of the panel's pictures stops: a trip home
// ends at its point at once and a use tool not in the finger is put away, so
// nothing of the old page comes back on the new one.
void SpaScene::settlePage() {
    for (Node* n :
         {static_cast<Node*>(soapBase_), static_cast<Node*>(maskBottle_), static_cast<Node*>(cucumberPlate_),
          static_cast<Node*>(patchPlate_), static_cast<Node*>(powderBottle_)}) {
        n->stopAllActions();
    }
    for (const ToolRow& row : kToolRows) {
        // The held tool belongs to a finger that is still down; the touch end sends it home, so it
        // is left alone here.
        if (row.tool == rack_.held()) continue;
        const kit::ToolStep& s = *rack_.step(row.tool);
        Sprite* icon = s.icon();
        Sprite* use = s.tool();
        icon->stopAllActions();
        // The mask's icon has two resting places, its home and a point 20 higher after an early
        // release, so the last one chosen is used and not the table's.
        icon->setPosition(row.tool == kMask ? maskIconRest_ : row.iconAt);
        // The steamer and the powder are their own use tools; putting the tool away would undo
        // what was just done to the icon.
        if (use != icon) {
            use->stopAllActions();
            use->setPosition(s.restsAt());
            use->setScale(0.0f);
            use->setLocalZOrder(row.useZ);
        }
    }
}

void SpaScene::showPage(int page) {
    auto show = [](Node* n, float scale) { n->runAction(ScaleTo::create(kPageShowSeconds, scale)); };
    switch (page) {
        case 1:
            show(soapBase_, 1);
            break;
        case 2:
            show(maskBottle_, 1);
            break;
        case 3:
            show(cucumberPlate_, 1);
            break;
        case 4:
            show(patchPlate_, 1);
            break;
        case 5:
            show(powderBottle_, 1);
            break;
        default:
            break;
    }
    for (const ToolRow& row : kToolRows) {
        if (row.page == page) show(panelIcon(row.tool), row.pageScale);
    }
    // These opacities are what changePage() checks at the next tap, so they have to follow page_
    // at every change.
    leftArrow_->setOpacity(page > 1 ? kArrowLive : kArrowDead);
    rightArrow_->setOpacity(page < kPages ? kArrowLive : kArrowDead);
}

// ---- sparkle and finish ----

void SpaScene::particle_method() {
    // The towels set flags 1 to 6, the cucumber wash 7 and 8, the patches 9 and 10, the steamer 11
    // and the powder 12. Setting kFinishFlag as well moves the sum past the number compared here,
    // so later sparkles do not start the ending again.
    if (flagSum() == kFlagsToFinish) {
        setFlag(kFinishFlag);
        runFinishSequence();
    }
    playOnce(kSparkleSound);
    latestSparkle_ = addParticles(this, kSparkleFile, kSparkleAt, kSparkleZ);
}

void SpaScene::cool_vocal() { playOnce(kCoolVoice); }
void SpaScene::wipe_vocal() { playOnce(kWipeVoice); }

// ---- the tool steps ----

// Each tool: its icon and use tool, home, loop sound and release. The steps
// repeat: the icon's looks alone say when a tool can be taken again.
kit::ToolStep::Setup SpaScene::baseStep(int tool) {
    const ToolRow& row = *rowOf(tool);
    kit::ToolStep::Setup s;
    s.number = tool;
    s.icon = icons_[size_t(tool)];
    s.tool = uses_[size_t(tool)];
    s.home = row.home;
    s.iconBackScale = row.pageScale;
    s.heldZ = kHeldZ;
    s.restZ = row.releaseZ;
    s.tripSeconds = kTripSeconds;
    s.again = kit::ToolStep::Again::Anew;
    s.finish = kit::ToolStep::Finish::OnHit;
    if (row.loop) s.loopSound = row.loop;
    s.loopFrom = row.loopFromPick ? kit::ToolStep::LoopFrom::Pick : kit::ToolStep::LoopFrom::FirstMove;
    // Every step gets the address of the same member, so the loop sound belongs to the scene and
    // not to a single tool.
    s.sharedLoop = &toolSound_;
    // An icon comes back only on its own page: a page change meanwhile
    // leaves it to that page's showing.
    const int page = row.page;
    // The page number is copied and compared when the icon is due. A shower finished on page 1
    // brings its icon back after 0.5 s; if page 2 is up by then, the answer is false and the icon
    // stays away.
    s.iconShows = [this, page] { return page_ == page; };
    s.onPick = [this] {
        TapItem();
        EyeBlink_Close();
    };
    const Eyes eyes = row.eyes;
    // Runs the check at the release, not at the setup. Letting go of a slice while a cucumber lies
    // on either eye leaves the eyes shut; with both eyes bare they start blinking again.
    s.onRelease = [this, eyes] {
        const bool keepClosed =
            (eyes == Eyes::UnlessCucumber && cucumberOn()) || (eyes == Eyes::UnlessPatch && patchOn());
        if (!keepClosed) EyeBlink();
    };
    return s;
}

void SpaScene::addSteps() {
    addRub(kSoap);
    addTowel(kTowel);
    addRinse(kShower);
    addRub(kMask);
    addTowel(kTowel2);
    addRinse(kShower2);
    addSlice(kSlice1);
    addSlice(kSlice2);
    addCucumberWash();
    addPatch(kPatchL);
    addPatch(kPatchR);
    addFacePass(kSteamer);
    addFacePass(kPowder);
}

// Trip and delay are both 0.5 s, so the icon returns as the use tool lands. The number must have a
// row and a step already in the rack.
void SpaScene::stepHome(int tool) {
    kit::ToolStep* s = rack_.step(tool);
    s->tripHome(rowOf(tool)->home, kTripSeconds, kBackAfter);
    s->iconBack(kBackAfter);
}

// Only the icon moves: a trip already set on it (its way back) goes on.
void SpaScene::moveMaskIcon(const Vec2& to) {
    // Recorded before the trip starts, so a page change in the middle of it can place the icon at
    // the trip's end point.
    maskIconRest_ = to;
    kit::runTrip(panelIcon(kMask), EaseBackOut::create(MoveTo::create(kTripSeconds, to)));
}

// The soap and the mask strike the coverage markers under the probe while
// the stroke uncovers their overlay; picked while the overlay is off or being
// rinsed, they arm it on a fresh photograph.
void SpaScene::addRub(int tool) {
    const bool soap = tool == kSoap;
    Sprite* overlay = soap ? lather_ : blueMask_;
    kit::ToolStep::Setup s = baseStep(tool);
    s.probe = probe_;
    // The markers carry no sprite to change; striking one only marks it as covered, and
    // canvas_.rearm() in ResetAll() makes them all fresh for the next overlay.
    for (int k = 0; k < SpaRevealCanvas::kMarkerCount; ++k) s.targets.push_back({canvas_.marker(k), nullptr});
    s.rule = kStrike;
    s.finish = kit::ToolStep::Finish::SameMove;
    s.finishAt = soap ? kSoapThreshold : kMaskThreshold;
    // With an overlay already rubbed in (254) the tool can still be picked and moved, but this
    // keeps it from finishing a second time.
    s.finishable = [overlay] { return overlay->getOpacity() == kOverlayOn; };
    auto pick = s.onPick;
    s.onPick = [this, pick, overlay] {
        pick();
        probe_->setPosition(touchPoint());
        // From here the order matters. ResetAll() zeroes both overlays, so it has to run before
        // this one is set to 255. The photograph is taken of character_, which does not contain
        // the overlay, so it shows the bare face and the strokes through it bring the overlay into
        // view.
        if (overlay->getOpacity() > kArmsUpTo) return;
        ResetAll();
        overlay->setVisible(true);
        overlay->setOpacity(kOverlayOn);
        reSetDraw();
        character_->setVisible(false);
        scheduleOnce([this](float) { Layer_Scale(); }, 0.000001f, kLayerScaleKey);
    };
    const Vec2 offset = soap ? kSoapStampOffset : kMaskStampOffset;
    // The step passes only a point, but a stroke needs the touch's previous location as well.
    // onTouchesMoved() therefore lends the touch through movingTouch_ while the rack handles the
    // move; with no touch lent, nothing is drawn.
    s.onMove = [this, offset](const Vec2&) {
        if (movingTouch_) drawTexture(movingTouch_, offset);
    };
    s.onFinish = [this, tool, soap, overlay] {
        // Leaving 255 closes finishable, and clearing the canvas below removes the rest of the
        // photograph, so the whole overlay shows even where the finger never went.
        overlay->setOpacity(kOverlayRubbedIn);
        EyeBlink();
        particle_method();
        canvas_.clear();
        probe_->setPosition(soap ? kProbeAway : kParked);
        kit::ToolStep* step = rack_.step(tool);
        // The soap flies home at the z-order it had in the finger.
        if (soap) {
            step->flyHome(rowOf(tool)->home, kTripSeconds, kBackAfter);
            step->iconBack(kBackAfter);
        } else {
            stepHome(tool);
            moveMaskIcon(rowOf(tool)->iconAt);
        }
    };
    if (!soap)
        s.onRelease = [this, release = s.onRelease] {
            // The captured release is a copy of the earlier handler, taken before the assignment
            // replaces it; it keeps the eyes' handling, and the icon's move is added to it.
            release();
            moveMaskIcon(kMaskIconEarly);
        };
    rack_.add(std::move(s));
}

// A shower rinses its overlay off the face, 5 a move; the rinsed face is wet
// and its towel can be taken.
void SpaScene::addRinse(int tool) {
    const bool first = tool == kShower;
    Sprite* overlay = first ? lather_ : blueMask_;
    kit::ToolStep::Setup s = baseStep(tool);
    s.probe = probe_;
    s.probeOffset = kShowerTipFromTool;
    // The probe has to meet the face, and each such move lowers the overlay's opacity. From 254,
    // 49 moves bring it to 9, which is below the floor of 11, so the 50th finishes. The first move
    // already takes it to 249, from where a new pick of the soap or mask would start over.
    s.targets = {{faceZone_, overlay}};
    s.rule = kScrub;
    s.onMove = [this](const Vec2& p) { showerParticle_->setPosition(p + kShowerParticleFromTouch); };
    s.onFinish = [this, tool, first, overlay] {
        EyeBlink();
        (first ? soapDirt_ : maskDirt_)->setVisible(false);
        overlay->setVisible(false);
        // What is left of the photograph would keep the old face over the
        // rinsed one.
        canvas_.clear();
        // Full opacity is the amount the towel will wear down, and the line below opens that
        // towel. Both are set together, so a towel at 255 goes with a wet face.
        wetFace_->setOpacity(255);
        panelIcon(first ? kTowel : kTowel2)->setOpacity(kPickable);
        scheduleOnce([this](float) { wipe_vocal(); }, kWipeVoiceDelay, kWipeKey);
        showerParticle_->setPosition(kParked);
        particle_method();
        stepHome(tool);
    };
    rack_.add(std::move(s));
}

// A towel dries the wet face, 5 a move, and sets its page's three flags.
void SpaScene::addTowel(int tool) {
    kit::ToolStep::Setup s = baseStep(tool);
    s.probe = probe_;
    s.targets = {{faceZone_, wetFace_}};
    s.rule = kScrub;
    s.onPick = [this, pick = s.onPick] {
        pick();
        // Puts the shared probe under the finger at the pick, so it does not stay where the last
        // release parked it until the first move.
        probe_->setPosition(touchPoint());
    };
    s.onFinish = [this, tool] {
        EyeBlink();
        scheduleOnce([this](float) { cool_vocal(); }, kCoolVoiceDelay, kCoolKey);
        // Shuts the towel until the next rinse opens it again, so a dry face cannot be wiped for
        // another finish.
        panelIcon(tool)->setOpacity(kNothingToDry);
        // The first towel sets flags 1, 2 and 3 and the second 4, 5 and 6. They are set before
        // particle_method(), which reads the sum and would otherwise miss them.
        const int firstFlag = tool == kTowel ? 1 : 4;
        for (int k = firstFlag; k < firstFlag + 3; ++k) setFlag(k);
        particle_method();
        stepHome(tool);
    };
    rack_.add(std::move(s));
}

// A slice goes on the first eye without one, left before right.
void SpaScene::addSlice(int tool) {
    kit::ToolStep::Setup s = baseStep(tool);
    for (int side = 0; side < 2; ++side)
        s.targets.push_back({eyeZones_[size_t(side)], eyeCucumbers_[size_t(side)]});
    // The scale doubles as the sign that an eye is taken: the step turns a 0 into a 1 and passes
    // over an eye already at 1. cucumberOn() and the wash read the same value.
    s.rule = kit::CounterRule::set(0.0f, 1.0f, kit::Mark::Scale);
    s.hits = kit::ToolStep::Hits::First;
    s.onFinish = [this, tool] {
        Sprite* slice = useTool(tool);
        slice->setLocalZOrder(kRestZ);
        // The slice in the finger vanishes while the cucumber on the eye appears. Its plate icon
        // stays away until the wash or a page change brings it back.
        slice->setScale(0.0f);
        playOnce(kPutSound);
        washCounted_ = false;
    };
    rack_.add(std::move(s));
}

// The third shower washes both cucumbers off together, over either eye.
void SpaScene::addCucumberWash() {
    kit::ToolStep::Setup s = baseStep(kShower3);
    s.probe = probe_;
    s.probeOffset = kShowerTipFromTool;
    for (Sprite* zone : eyeZones_) s.targets.push_back({zone, nullptr});
    s.rule = kit::CounterRule::touch();
    s.hits = kit::ToolStep::Hits::First;
    // Washed cucumbers stay on the eyes for 2.6 s on their way off, and the
    // shower is back within reach after 0.5 s. A second wash in that window
    // would start a second trip that outlives the first: the next slice put
    // on would be carried off and hidden with it, and the eyes left shut
    // over nothing. So a wash needs a slice put on since the last one.
    s.finishable = [this] {
        // Comparing with exactly 1.0 works because the slice step assigns that value outright and
        // no action scales these sprites gradually. With just one eye covered the shower cannot
        // finish.
        return eyeCucumbers_[0]->getScale() == 1.0f && eyeCucumbers_[1]->getScale() == 1.0f && !washCounted_;
    };
    s.onMove = [this](const Vec2& p) { showerParticle_->setPosition(p + kShowerParticleFromTouch); };
    s.onFinish = [this] {
        washCounted_ = true;
        setFlag(7);
        setFlag(8);
        const Vec2 eyeAt[2] = {look_.leftEyeCucumberAt, kRightEyeCucumberAt};
        for (int side = 0; side < 2; ++side) {
            Sprite* cucumber = eyeCucumbers_[size_t(side)];
            // Each cucumber drops straight down from about its own eye: the left goes to (480,
            // -300), the right to (595, -300).
            kit::moveAfter(cucumber, kCucumberWashWait, kCucumberWashMove, kCucumberGoneTo[side]);
            // Gone, it waits on its eye for the next one put on.
            const Vec2 home = eyeAt[side];
            kit::afterCall(cucumber, kCucumberGoneAfter, [cucumber, home] {
                cucumber->setScale(0.0f);
                cucumber->setPosition(home);
            });
        }
        particle_method();
        EyeBlink();
        // The icons are due at 2.5 s, when both cucumbers have left the screen, and only if page 3
        // is still showing.
        rack_.step(kSlice1)->iconBack(kSlicesBackAfter);
        rack_.step(kSlice2)->iconBack(kSlicesBackAfter);
        stepHome(kShower3);
    };
    rack_.add(std::move(s));
}

// A patch goes on under its own eye; both on finish at the touch end.
void SpaScene::addPatch(int tool) {
    const bool left = tool == kPatchL;
    kit::ToolStep::Setup s = baseStep(tool);
    // The target is the placed patch itself, so the left patch can land only under the left eye
    // and the right one only under the right; neither can fill the other's place.
    s.targets = {{placedPatches_[left ? 0 : 1], nullptr}};
    s.rule = kit::CounterRule::set(0.0f, look_.placedPatchScale, kit::Mark::Scale);
    s.onFinish = [this, tool, left] {
        Sprite* held = useTool(tool);
        held->setLocalZOrder(kRestZ);
        held->setScale(0.0f);
        playOnce(kPutSound);
        // Set as soon as this patch is on, before its partner. The sparkle that reads the sum
        // comes later, from finishPatches().
        setFlag(left ? 9 : 10);
    };
    rack_.add(std::move(s));
}

// The steamer and the powder count the first time they reach the face, once
// in the scene; they stay in the finger until it lifts and can be taken
// again, to no further count.
void SpaScene::addFacePass(int tool) {
    const bool steamer = tool == kSteamer;
    ParticleSystem* rides = steamer ? steam_ : glow_;
    kit::ToolStep::Setup s = baseStep(tool);
    s.targets = {{faceZone_, nullptr}};
    s.rule = kit::CounterRule::touch();
    // Together with keepsTool this lets the particles go on following the finger after the finish,
    // which is counted at the first contact with the face.
    s.again = kit::ToolStep::Again::Spent;
    s.keepsTool = true;
    s.onMove = [rides](const Vec2& p) { rides->setPosition(p); };
    s.onFinish = [this, steamer] {
        // The flag is set in this same call, so it is already in the sum when the sparkle runs 1 s
        // later and checks for the ending.
        scheduleOnce([this](float) { particle_method(); }, kSparkleAfterPass, kSparkleKey);
        setFlag(steamer ? 11 : 12);
    };
    rack_.add(std::move(s));
}

// ---- touches ----

bool SpaScene::onTouchesBegan(Touch* touch, Event*) {
    if (!beginTouch(touch)) return true;
    const Vec2& p = touchPoint();
    // Arrows are tested before the tools and use up the touch even when dead, so a tap on a dimmed
    // arrow never picks an icon lying beneath it.
    if (kit::boxHolds(leftArrow_, p)) {
        PrevAction();
        return true;
    }
    if (kit::boxHolds(rightArrow_, p)) {
        NextAction();
        return true;
    }
    rack_.pick(touch->getID(), p);
    return true;
}

void SpaScene::onTouchesMoved(Touch* touch, Event*) {
    if (!rack_.ownedBy(touch->getID())) return;
    moveTouch(touch);
    movingTouch_ = touch;
    rack_.move(touch->getID(), touchPoint());
    // The touch is lent for this one call only; no callback can find it after the event is over.
    movingTouch_ = nullptr;
}

void SpaScene::onTouchesEnded(Touch* touch, Event*) {
    // Called for every finger, before the rack decides whether that finger held a tool.
    endTouch(touch);
    // A held tool is the finger's that picked it; another finger's lift
    // changes nothing. The touch end stops the loop and sends an unfinished
    // tool home.
    if (!rack_.end(touch->getID())) return;
    // Parks all the helpers without asking which tool was held; those the tool did not use are
    // simply parked again.
    showerParticle_->setPosition(kParked);
    probe_->setPosition(kParked);
    steam_->setPosition(kParked);
    glow_->setPosition(kParked);
    // The comparison is strict, so a look's patchesOnAbove has to be lower than its
    // placedPatchScale, or the patches would never count as on.
    const bool bothOn = placedPatches_[0]->getScale() > look_.patchesOnAbove &&
                        placedPatches_[1]->getScale() > look_.patchesOnAbove;
    // Without the pending test, every tool released before the patches come off would schedule the
    // finish once more.
    if (bothOn && !patchFinishPending_) finishPatches();
}

void SpaScene::finishPatches() {
    patchFinishPending_ = true;
    switchInputOff(kPatchesInputOff);
    scheduleOnce(
        [this](float) {
            // If the player has left the patch page by now, its icons must not appear on another
            // one; showPage() will grow them on return.
            if (page_ == rowOf(kPatchL)->page) {
                panelIcon(kPatchL)->setScale(kPlateItemScale);
                panelIcon(kPatchR)->setScale(kPlateItemScale);
            }
            // Nothing in this scene's page handling scales the dark circles up again, so once
            // treated they stay gone, whatever page is opened next.
            for (Sprite* s : darkCircles_) s->setScale(0.0f);
            for (Sprite* s : placedPatches_) s->setScale(0.0f);
            // Released only after the patches are back at scale 0, when the test in
            // onTouchesEnded() can no longer succeed by itself; a new pair can then finish in its
            // turn.
            patchFinishPending_ = false;
        },
        look_.patchesOffAfter, kPatchesOffKey);
    scheduleOnce([this](float) { particle_method(); }, kPatchesSparkleAfter, kSparkleKey);
    // Releasing a patch tool leaves the eyes shut while a patch is on, so the blinking has to be
    // started here.
    EyeBlink();
}
