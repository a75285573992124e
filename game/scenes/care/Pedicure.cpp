/*
 * Builds a foot-care level as a layer of sprites and runs it by touch, with a PedicureLook table
 * supplying the pictures and points in which the two legs differ. init() places the sprites, then
 * gives them to a tool rack as five steps, each with its targets, a counter rule and callbacks.
 * The touch handlers pass each finger's point to the rack, and the callbacks animate the result
 * and call stepDone(). Much of the progress is read back from sprite opacity and scale, so a
 * change that looks purely visual can alter the rules. Ripping the placed stickers is a sixth
 * step, handled here by direct taps.
 */
#include "game/scenes/care/Pedicure.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/run/Touch.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/helpers/Feedback.h"
#include "game/helpers/Globals.h"
#include "game/helpers/SceneFactory.h"
#include "game/helpers/SpriteHelpers.h"

using namespace eng;

// What the girl's leg and Daddy's differ in.
struct PedicureLook {
    // An index does not mark the same spot across these fields. In both tables x falls from first
    // to last for cracked and polish but rises for the others: on the girl's leg cracked runs 570
    // to 363 while spot runs 373 to 574. Pair cracked with polish, as clipToe() does, and hair,
    // sticker and ripSparkle with each other, as ripSticker() does.
    struct Toe {
        Vec2 cracked, polish, spot, cream, hair, sticker, ripSparkle;
    };
    const char* leg;
    float legXLandscape, legXPortrait, legY;
    const char* nails;
    Vec2 nailsAt;
    const char* crackedPicture;  // %d: 1..5
    const char* colourPicture;   // cut markers and old polish, %d: 1..5
    Toe toes[Pedicure::kToeCount];
};

namespace {

const PedicureLook kGirl = {
    "Pedicure_Leg_Girl.png",
    479,
    479,
    243,
    "Pedicure_Girl_Nail.png",
    {473, 413},
    "Girl_CrackNail%d.png",
    "PV_Girl_Nail_Color_%d.png",
    {{{570, 431}, {570, 428}, {373, 339}, {368, 340}, {370, 324}, {390, 324}, {363, 368}},
     {{502, 444}, {503, 443}, {411, 361}, {407, 357}, {408, 349}, {428, 349}, {403, 401}},
     {{448, 429}, {452, 431}, {455, 387}, {454, 373}, {455, 363}, {475, 363}, {450, 425}},
     {{401, 404}, {401, 400}, {509, 393}, {505, 387}, {510, 377}, {530, 377}, {500, 440}},
     {{363, 374}, {363, 374}, {574, 385}, {572, 363}, {574, 362}, {594, 362}, {574, 430}}},
};

const PedicureLook kDaddy = {
    "Pedicure_Leg_Daddy.png",
    512,
    384,
    285,
    "Pedicure_Daddy_Nail.png",
    {517, 537},
    "Daddy_CrackNail%d.png",
    "PV_Daddy_Nail_Color_%d.png",
    {{{629, 567}, {635, 563}, {392, 449}, {391, 447}, {454, 438}, {404, 418}, {496, 387}},
     {{550, 578}, {550, 574}, {438, 477}, {434, 474}, {504, 477}, {454, 457}, {532, 411}},
     {{486, 559}, {485, 554}, {493, 502}, {489, 504}, {552, 504}, {502, 484}, {575, 440}},
     {{431, 524}, {431, 518}, {555, 515}, {552, 519}, {620, 523}, {570, 503}, {628, 457}},
     {{386, 481}, {386, 479}, {632, 500}, {630, 496}, {697, 504}, {647, 484}, {701, 467}}},
};

// Both legs put the unseen cut markers here.
const Vec2 kCutMarkerAt[] = {{452, 486}, {495, 519}, {551, 554}, {616, 578}, {699, 566}};

constexpr const char* kBackground = "Pedicure_BG.png";
constexpr const char* kSpotPictures = "Pedicure_Leg_Spot_%d.png";  // 1..5
constexpr const char* kCreamPictures = "Pedicure_Leg_Cream_%d.png";
constexpr const char* kHairPictures = "Pedicure_Finger_Hair_%d.png";
constexpr const char* kWaxPictures = "Pedicure_Wax_Applied_%d.png";
constexpr const char* kWaxPlatePicture = "PV_Wax_Panel.png";
constexpr const char* kCreamBrushPicture = "PV_cream_Brush.png";
constexpr const char* kOpenBottlePicture = "Panel_Bottle_Use.png";
// The play area stacks by these numbers: spots 4, cracked nails 9, polish and hair 10, cream 20,
// wax 100, stickers 500. A held tool at kHeldZ, 1000, passes over them all.
constexpr int kCrackedZ = 9;
constexpr int kPolishZ = 10;
constexpr int kSpotZ = 4;
constexpr int kCreamZ = 20;
constexpr int kHairZ = 10;
constexpr int kWaxZ = 100;
constexpr int kStickerZ = 500;
constexpr const char* kStickerPicture = "PV_Sticker0.png";
constexpr float kStickerScale = 0.8f;
constexpr float kStickerTurn = -10.0f;
constexpr const char* kRipFrames = "PV_Sticker%d.png";  // 1..4
constexpr float kRipFrameSeconds = 0.5f;
// Three frames of 0.5 s fill these 1.5 s, so the fourth starts just as the ripped sticker is
// scaled to nothing. The toe's hair and wax go at the same moment.
constexpr float kRipGoneDelay = 1.5f;

constexpr int kPanelZ = 100;
constexpr int kHeldZ = 1000;
constexpr int kTickZ = 101;
constexpr int kProbeZ = 100000;
// Far outside the play area, so a probe that is not in use overlaps no target.
const Vec2 kProbeStart(10000, 10000);
constexpr const char* kProbePicture = "CloseNormal.png";
constexpr const char* kTickPicture = "Tick.png";
constexpr float kSlideSeconds = 0.8f;
// Opacity of a finished panel icon, and also a state that the code tests: the sticker can be
// picked only while the wax icon has exactly this value, and stickers can be ripped only while the
// sticker icon has it. Giving either icon another dimmed value would lock those steps.
constexpr uint8_t kDone = 150;
constexpr const char* kLoop = "Mask Apply.mp3";

constexpr int kFillStep = 2;
// Cream and wax start at opacity 0, so at 2 a move a spot takes about 125 moves to reach this
// edge, a little short of the full 255.
constexpr int kFillEdge = 250;
constexpr int kWipeStep = 2;
constexpr int kWipeEdge = 11;

const Vec2 kBurstAt(593, 380);
constexpr float kSmallBurst = 0.5f;

// The clipper's cut.
constexpr float kCrackFadeSeconds = 1.0f;
constexpr float kWiggle = 20.0f;
constexpr float kWiggleSeconds = 0.2f;
// These delays fit together. Four wiggles of 0.2 s end at 0.8 s, the trip home starts at 1.3 s and
// takes 0.5 s, and at 1.8 s, kClipBackDelay, the tool picture vanishes while the icon returns. A
// longer wiggle or trip needs later delays here.
constexpr float kClipHomeDelay = 1.3f;
constexpr float kClipBackDelay = 1.8f;
constexpr float kClipDimDelay = 1.9f;
constexpr float kClipBurstDelay = 1.2f;

// Reads the orientation at each call, so the value must not be stored in a file-level constant,
// which would be set before the design is chosen.
float byOrientation(float landscape, float portrait) { return isLandscapeDesign() ? landscape : portrait; }

// The tool panel: where each panel sprite starts and slides to.
struct PanelRow {
    int tool;
    const char* icon;
    float delay;
    float probeScale;
    Vec2 probe;
    const char* use;
};
// The rows must stand in the order of slot(): CreateLeftPanel() looks the slot up by tool number,
// but addSteps() reads kPanel[slot(tool)] directly. A row out of place would give a tool another
// tool's probe offset.
const PanelRow kPanel[] = {
    {Pedicure::kClipper, "PV_Cutter.png", 0.7f, 1.0f, {-20, 30}, "PV_Cutter.png"},
    {Pedicure::kCream, "PV_cream_1_Panel.png", 0.9f, 2.0f, {-5, 90}, "PV_cream_use.png"},
    {Pedicure::kRemover, "Panel_Bottle.png", 1.1f, 1.0f, {50, 80}, "Color_Remove_Use.png"},
    {Pedicure::kWax, "PV_Wax_box.png", 1.1f, 1.0f, {70, 60}, "PV_Wax_box.png"},
    {Pedicure::kSticker, "PV_Sticker_Panel.png", 1.1f, 1.0f, {0, 0}, "PV_Sticker_Panel.png"},
};

// Places that depend on the orientation, read when the scene is built.
Vec2 clipperPlace() { return {byOrientation(874, 618), 659}; }
Vec2 bottlePlace() { return {byOrientation(924, 668), 308}; }
const Vec2 kCreamPlatePlace(100, 350);
const Vec2 kCreamBrushPlace(130, 350);
const Vec2 kWaxPlace(100, 635);
const Vec2 kStickerPanelPlace(100, 100);
const Vec2 kStickerUseStart(67, 150);
constexpr float kStickerUseTurn = -5.0f;
const Vec2 kCreamReturn(130, 509);
const Vec2 kRemoverDone(92, 368);
const Vec2 kWaxReturn(90, 655);
const Vec2 kStickerReturn(67, 489);

// Lists the picture names for one leg without needing a built layer. Names can occur twice, since
// the clipper, wax and sticker rows use one picture for both icon and tool.
std::vector<std::string> picturesOf(const PedicureLook& look) {
    std::vector<std::string> names = LevelFrame::buttonPictures(FrameScene::Pedicure);
    names.insert(names.end(), {kBackground, look.leg, look.nails, kStickerPicture, kWaxPlatePicture,
                               kCreamBrushPicture, kOpenBottlePicture, kProbePicture, kTickPicture});
    for (const char* numbered : {look.crackedPicture, look.colourPicture, kSpotPictures, kCreamPictures,
                                 kHairPictures, kWaxPictures}) {
        for (int i = 1; i <= Pedicure::kToeCount; ++i) names.push_back(kit::numbered(numbered, i));
    }
    for (const PanelRow& row : kPanel) names.insert(names.end(), {row.icon, row.use});
    return names;
}

}  // namespace

Pedicure_Girl::Pedicure_Girl() : Pedicure(kGirl) {}
Scene* Pedicure_Girl::createScene() { return game::createSceneWithLayer<Pedicure_Girl>(); }
std::vector<std::string> Pedicure_Girl::pictures() { return picturesOf(kGirl); }
Pedicure_Daddy::Pedicure_Daddy() : Pedicure(kDaddy) {}
Scene* Pedicure_Daddy::createScene() { return game::createSceneWithLayer<Pedicure_Daddy>(); }
std::vector<std::string> Pedicure_Daddy::pictures() { return picturesOf(kDaddy); }

Pedicure::Pedicure(const PedicureLook& look) : LevelFrame(FrameScene::Pedicure), look_(look) {}

// The two rip members must be reset together. A full ripped_ beside a cleared ripCounted_ would
// make the next free touch count the rip step at once.
void Pedicure::firstMembers() {
    stepCount_ = 0;
    ripCounted_ = false;
    ripped_.fill(false);
}

// Maps a tool number to its index in icons_, tools_, probes_ and ticks_. Anything else, such as
// kNoTool or a rip's number, gives -1, so code that indexes without a check must pass one of the
// five tools.
int Pedicure::slot(int tool) const {
    switch (tool) {
        case kClipper:
            return 0;
        case kCream:
            return 1;
        case kRemover:
            return 2;
        case kWax:
            return 3;
        case kSticker:
            return 4;
        default:
            return -1;
    }
}

// The order matters: addSteps() copies the sprite pointers made by CreatePlayArea() and
// CreateLeftPanel() into the steps, so run earlier it would hand over sprites that do not exist
// yet. If the frame cannot be built, nothing else is touched.
bool Pedicure::init() {
    if (!buildFrame(kBackground)) return false;
    // The trio stands at the right edge, Next left of Menu and ReTry below it.
    const float pc = phonePosChange;
    const bool landscape = isLandscapeDesign();
    const float row = topButtonRowY();
    menuButton_->setPosition(landscape ? pc + 969.0f : 713.0f, row);
    nextButton_->setPosition(landscape ? pc + 864.0f : 608.0f, row);
    retryButton_->setPosition(landscape ? pc + 969.0f : 713.0f, landscape ? 608.0f : 864.0f);
    CreatePlayArea();
    CreateLeftPanel();
    addSteps();
    finishBuild();
    return true;
}

// Sets the starting marks along with the pictures. Creams, wax and stickers begin at opacity 0,
// which the steps read as not yet filled or placed, while polish, spots and hair begin visible.
void Pedicure::CreatePlayArea() {
    leg_ = kit::addSprite(this, look_.leg,
                          Vec2(byOrientation(look_.legXLandscape, look_.legXPortrait), look_.legY), 0);
    kit::addSprite(this, look_.nails, look_.nailsAt, 0);
    for (int i = 0; i < kToeCount; ++i) {
        cracked_[i] = kit::addSprite(this, kit::numbered(look_.crackedPicture, i + 1), look_.toes[i].cracked,
                                     kCrackedZ);
    }
    for (int i = 0; i < kToeCount; ++i) {
        // The marker stays invisible but keeps scale 1, the value the clipper's rule starts from.
        // Setting its scale to 0 here would make the toe count as already cut.
        markers_[i] = kit::addSprite(this, kit::numbered(look_.colourPicture, i + 1), kCutMarkerAt[i], 0);
        markers_[i]->setOpacity(0);
    }
    for (int i = 0; i < kToeCount; ++i) {
        polish_[i] =
            kit::addSprite(this, kit::numbered(look_.colourPicture, i + 1), look_.toes[i].polish, kPolishZ);
    }
    for (int i = 0; i < kToeCount; ++i) {
        spots_[i] = kit::addSprite(this, kit::numbered(kSpotPictures, i + 1), look_.toes[i].spot, kSpotZ);
    }
    for (int i = 0; i < kToeCount; ++i) {
        creams_[i] = kit::addSprite(this, kit::numbered(kCreamPictures, i + 1), look_.toes[i].cream, kCreamZ);
        creams_[i]->setOpacity(0);
    }
    for (int i = 0; i < kToeCount; ++i) {
        hairs_[i] = kit::addSprite(this, kit::numbered(kHairPictures, i + 1), look_.toes[i].hair, kHairZ);
    }
    for (int i = 0; i < kToeCount; ++i) {
        // Wax uses the cream's point, as the table has none of its own for it. Moving a cream
        // moves the wax with it.
        wax_[i] = kit::addSprite(this, kit::numbered(kWaxPictures, i + 1), look_.toes[i].cream, kWaxZ);
        wax_[i]->setOpacity(0);
    }
    for (int i = 0; i < kToeCount; ++i) {
        stickers_[i] = kit::addSprite(this, kStickerPicture, look_.toes[i].sticker, kStickerZ);
        stickers_[i]->setOpacity(0);
        stickers_[i]->setScale(kStickerScale);
        stickers_[i]->setRotation(kStickerTurn);
    }
}

// Creates each tool's icon off to the side and slides it in after its row's delay; the clipper,
// for example, arrives at 0.7 + 0.8 = 1.5 s. The tool picture waits at scale 0, the probe is
// invisible and the tick has opacity 0, so only icons and their plates are seen at first.
void Pedicure::CreateLeftPanel() {
    const float pc = phonePosChange;
    auto slideIn = [](Node* node, float delay, const Vec2& to) {
        node->runAction(
            Sequence::create(DelayTime::create(delay), kit::backOutMove(kSlideSeconds, to), nullptr));
    };
    for (const PanelRow& row : kPanel) {
        const int k = slot(row.tool);
        Vec2 start, place, useAt, tickAt;
        switch (row.tool) {
            case kClipper:
                start = Vec2(1500, 659), place = clipperPlace(), useAt = place, tickAt = place;
                break;
            case kCream:
                start = Vec2(-500 - pc, 460), place = kCreamPlatePlace, useAt = place,
                tickAt = kCreamBrushPlace;
                break;
            case kRemover:
                start = Vec2(1500 + pc, 308), place = bottlePlace(), useAt = place, tickAt = place;
                break;
            case kWax:
                start = Vec2(-400 - pc, 635), place = kWaxPlace, useAt = place, tickAt = place;
                break;
            default:
                start = Vec2(-400 - pc, 70), place = kStickerPanelPlace, useAt = kStickerUseStart,
                tickAt = place;
                break;
        }
        if (row.tool == kWax) {
            waxPlate_ = kit::addSprite(this, kWaxPlatePicture, start, kPanelZ);
            slideIn(waxPlate_, row.delay, place);
        }
        icons_[k] = kit::addSprite(this, row.icon, start, kPanelZ);
        slideIn(icons_[k], row.delay, place);
        if (row.tool == kCream) {
            creamBrush_ = kit::addSprite(this, kCreamBrushPicture, start, kPanelZ);
            slideIn(creamBrush_, row.delay, kCreamBrushPlace);
        }
        // Starts dimmed because stickers come after the wax; the wax step's finish raises it to
        // 255.
        if (row.tool == kSticker) icons_[k]->setOpacity(kDone);
        tools_[k] = kit::addSprite(this, row.use, useAt, kPanelZ);
        tools_[k]->setScale(0.0f);
        if (row.tool == kSticker) tools_[k]->setRotation(kStickerUseTurn);
        if (row.tool == kRemover) {
            openBottle_ = kit::addSprite(this, kOpenBottlePicture, useAt, kPanelZ);
            openBottle_->setScale(0.0f);
        }
        probes_[k] = kit::addSprite(this, kProbePicture, kProbeStart, kProbeZ);
        probes_[k]->setVisible(false);
        probes_[k]->setScale(row.probeScale);
        ticks_[k] = kit::addSprite(this, kTickPicture, tickAt, kTickZ);
        ticks_[k]->setOpacity(0);
    }
}

// ---- the steps ----

void Pedicure::addSteps() {
    // Fills in what the five steps share. The sprites are taken from the slot arrays by value, so
    // the panel must exist by now.
    auto base = [this](int tool, const Vec2& home) {
        const int k = slot(tool);
        kit::ToolStep::Setup s;
        s.number = tool;
        s.icon = icons_[k];
        s.tool = tools_[k];
        s.probe = probes_[k];
        s.probeOffset = kPanel[k].probe;
        s.home = home;
        s.heldZ = kHeldZ;
        s.restZ = kPanelZ;
        return s;
    };
    std::vector<kit::Target> toes, polish, creams, waxes, stickers;
    for (int i = 0; i < kToeCount; ++i) {
        // Only the clipper pairs two sprites, the polish and the unseen marker. The polish keeps
        // its own state for the remover, so cutting a toe does not wipe it.
        toes.push_back({polish_[i], markers_[i]});
        polish.push_back({polish_[i], nullptr});
        creams.push_back({creams_[i], nullptr});
        waxes.push_back({wax_[i], nullptr});
        stickers.push_back({stickers_[i], nullptr});
    }

    // The clipper cuts every toe it meets and lets go after each cut.
    kit::ToolStep::Setup clipper = base(kClipper, clipperPlace());
    clipper.targets = toes;
    clipper.rule = kit::CounterRule::set(1, 0, kit::Mark::Scale);
    clipper.onHit = [this](int i, bool) { clipToe(i); };
    clipper.onFinish = [this] {
        stepDone();
        kit::afterCall(this, kClipBurstDelay, [this] { particle_method(); });
        // The last cut has just started its wiggle and trip home through clipToe(), so the tool is
        // hidden only at 1.8 s, after it has arrived. The icon dims and its tick shows 0.1 s
        // later.
        Sprite* use = tools_[slot(kClipper)];
        use->setLocalZOrder(kPanelZ);
        kit::tripAfter(use, kClipBackDelay, ScaleTo::create(0.0f, 0.0f));
        rack_.step(kClipper)->iconBack(kClipBackDelay, kClipDimDelay, kDone);
        kit::opacityAfter(ticks_[slot(kClipper)], kClipDimDelay, 255);
    };
    rack_.add(std::move(clipper));

    // The cream brush fills the first open cream it meets, 2 a move; the
    // plate is picked, the brush on it hides.
    kit::ToolStep::Setup cream = base(kCream, kCreamReturn);
    cream.hides = creamBrush_;
    cream.targets = creams;
    cream.rule = kit::CounterRule::fill(kFillStep, kFillEdge);
    cream.hits = kit::ToolStep::Hits::First;
    cream.loopSound = kLoop;
    cream.onHit = [this](int i, bool full) {
        if (full) kit::burst(this, creams_[i]->getPosition(), kSmallBurst);
    };
    cream.onFinish = [this] {
        stepDone();
        kit::ToolStep* s = rack_.step(kCream);
        s->tripHome(kCreamReturn, 0.5f, 0.5f);
        s->iconBack(0.5f);
        for (Sprite* c : creams_) kit::after(c, 0.5f, ScaleTo::create(1.0f, 0.0f));
        // The spots go at once, unseen, because the filled creams lie over them. The creams then
        // shrink from 0.5 s to 1.5 s, the moment the big burst plays, and leave clean skin.
        for (Sprite* spot : spots_) spot->setScale(0.0f);
        kit::opacityAfter(creamBrush_, 0.5f, kDone);
        kit::opacityAfter(icons_[slot(kCream)], 0.5f, kDone);
        kit::opacityAfter(ticks_[slot(kCream)], 0.7f, 255);
        kit::afterCall(this, 1.5f, [this] { particle_method(); });
    };
    rack_.add(std::move(cream));

    // The remover pad rides 30 above the finger at 0.8 and wipes the first
    // old polish it meets, 2 a move.
    kit::ToolStep::Setup remover = base(kRemover, bottlePlace());
    remover.grip = Vec2(0, 30);
    // This is the stickers' constant, so resizing the stickers also resizes the remover pad.
    remover.toolScale = kStickerScale;
    remover.targets = polish;
    remover.rule = kit::CounterRule::wipe(kWipeStep, kWipeEdge, true);
    remover.hits = kit::ToolStep::Hits::First;
    remover.onPick = [this] { openBottle_->setScale(1.0f); };
    remover.onHit = [this](int i, bool wiped) {
        if (wiped) kit::burst(this, polish_[i]->getPosition(), kSmallBurst);
    };
    remover.onRelease = [this] { kit::scaleAfter(openBottle_, 0.5f, 0.0f); };
    remover.onFinish = [this] {
        stepDone();
        kit::afterCall(this, 0.5f, [this] { particle_method(); });
        kit::ToolStep* s = rack_.step(kRemover);
        s->tripHome(kRemoverDone, 0.5f, 0.5f);
        kit::scaleAfter(openBottle_, 0.5f, 0.0f);
        s->iconBack(0.5f, 0.7f, kDone);
        kit::opacityAfter(ticks_[slot(kRemover)], 0.7f, 255);
    };
    rack_.add(std::move(remover));

    // The wax fills the first open wax it meets, as the cream does.
    kit::ToolStep::Setup wax = base(kWax, kWaxReturn);
    wax.targets = waxes;
    wax.rule = kit::CounterRule::fill(kFillStep, kFillEdge);
    wax.hits = kit::ToolStep::Hits::First;
    wax.loopSound = kLoop;
    wax.onHit = [this](int i, bool full) {
        if (full) kit::burst(this, wax_[i]->getPosition(), kSmallBurst);
    };
    wax.onFinish = [this] {
        stepDone();
        kit::ToolStep* s = rack_.step(kWax);
        s->tripHome(kWaxReturn, 0.5f, 0.5f);
        s->iconBack(0.5f, 0.5f, kDone);
        // Brightens the sticker icon right away, but a pick must wait until the wax icon has
        // dimmed to kDone, about half a second later.
        icons_[slot(kSticker)]->setOpacity(255);
        kit::opacityAfter(ticks_[slot(kWax)], 0.7f, 255);
        kit::afterCall(this, 0.7f, [this] { particle_method(); });
    };
    rack_.add(std::move(wax));

    // Each sticker takes one pick: the first empty place it meets gets it.
    kit::ToolStep::Setup sticker = base(kSticker, kStickerReturn);
    // The icon stays on the panel during a pick, since it stands for a supply of stickers and is
    // needed again for the next toe.
    sticker.iconHide = kit::ToolStep::IconHide::None;
    sticker.targets = stickers;
    sticker.rule = kit::CounterRule::set(0, 255);
    sticker.hits = kit::ToolStep::Hits::First;
    // Wax must be finished first. The test reads the wax icon's opacity, so that icon must not be
    // dimmed to kDone for another reason.
    sticker.pickable = [this] { return icons_[slot(kWax)]->getOpacity() == kDone; };
    sticker.onHit = [this](int, bool) {
        // Hides the carried sticker, as the one on the toe has just become visible, and ends the
        // hold. The finger has to pick again for the next place, so five toes take five picks.
        tools_[slot(kSticker)]->setScale(0.0f);
        rack_.step(kSticker)->letGo();
    };
    // From now on taps on the toes rip the stickers.
    sticker.onFinish = [this] {
        stepDone();
        // Dimming the icon opens ripSticker(). The sticker tick is not shown here, because it
        // stands for the ripping and comes in onTouchesEnded().
        icons_[slot(kSticker)]->setOpacity(kDone);
    };
    rack_.add(std::move(sticker));
}

// Lets go of the clipper first, so that the finger no longer steers it while it wiggles, and then
// plays the cut on its own. The wiggle swings 20 to each side and 20 below the polish: for the
// girl's first toe at (570, 428), between (550, 408) and (590, 408).
void Pedicure::clipToe(int i) {
    rack_.step(kClipper)->letGo();
    Sprite* nail = cracked_[i];
    nail->runAction(FadeTo::create(kCrackFadeSeconds, 0));
    kit::scaleAfter(nail, kCrackFadeSeconds, 0.0f);
    Sprite* use = tools_[slot(kClipper)];
    const Vec2 q = polish_[i]->getPosition();
    const Vec2 left(q.x - kWiggle, q.y - kWiggle), right(q.x + kWiggle, q.y - kWiggle);
    // An earlier cut may still have its trip home or its vanishing pending, for up to 1.8 s.
    // Without this stop they would pull the tool away or hide it in the middle of the new wiggle.
    kit::stopTrips(use);
    use->setLocalZOrder(kPanelZ);
    kit::runTrip(use,
                 Sequence::create(MoveTo::create(kWiggleSeconds, left), MoveTo::create(kWiggleSeconds, right),
                                  MoveTo::create(kWiggleSeconds, left), MoveTo::create(kWiggleSeconds, right),
                                  nullptr));
    kit::tripAfter(use, kClipHomeDelay, kit::backOutMove(0.5f, clipperPlace()));
    kit::tripAfter(use, kClipBackDelay, ScaleTo::create(0.0f, 0.0f));
    // Each toe keeps its own sparkle, also when one stroke cuts two.
    kit::afterCall(this, kClipBackDelay, [this, q] { setParticle(this, q, false); });
    kit::tripAfter(icons_[slot(kClipper)], kClipBackDelay, ScaleTo::create(0.0f, 1.0f));
}

// Rips the first placed sticker whose box holds the point and returns true, or returns false and
// changes nothing. At most one sticker goes per touch.
bool Pedicure::ripSticker(int touchId, const Vec2& p) {
    // The icon has this opacity before the wax is done too; then the stickers' own opacity of 0
    // keeps them from being ripped. While stickers are being placed the icon is at 255, so none
    // can be ripped until all five are on.
    if (icons_[slot(kSticker)]->getOpacity() != kDone) return false;
    for (int i = 0; i < kToeCount; ++i) {
        Sprite* placed = stickers_[i];
        if (placed->getOpacity() != 255 || !kit::boxHolds(placed, p)) continue;
        Sprite* rip = kit::addSprite(this, kStickerPicture, placed->getPosition(), kHeldZ);
        rip->setScale(kStickerScale);
        // Moves the real sticker out of reach so a second tap cannot rip it again; its opacity
        // stays 255. The copy made above plays the animation in its place.
        placed->setPosition(kParked);
        std::vector<std::string> frames;
        for (int f = 1; f <= 4; ++f) frames.push_back(kit::numbered(kRipFrames, f));
        rip->runAction(Animate::create(Animation::createWithFiles(frames, kRipFrameSeconds)));
        for (Node* gone :
             {static_cast<Node*>(rip), static_cast<Node*>(hairs_[i]), static_cast<Node*>(wax_[i])}) {
            kit::scaleAfter(gone, kRipGoneDelay, 0.0f);
        }
        const Vec2 at = look_.toes[i].ripSparkle;
        kit::afterCall(this, kRipGoneDelay, [this, at] { kit::burst(this, at, kSmallBurst); });
        ripped_[size_t(i)] = true;
        // Holds a number of its own for the finger, as if the rip were a tool. No tool can be
        // picked until this finger lifts, and its lift then gets past the rack's test in
        // onTouchesEnded().
        rack_.hold(kRipFirst + i, touchId);
        return true;
    }
    return false;
}

void Pedicure::particle_method() { kit::burst(this, kBurstAt, 1.0f); }

// Called once for each of the five finished tools and once for the ripping; each caller has to
// make sure it does not count twice.
void Pedicure::stepDone() {
    stepCount_ += 1;
    LevelDoneCount();
}

void Pedicure::LevelDoneCount() {
    if (stepCount_ != kStepCount) return;
    // Moves the count past the target, so a later call finds it unequal and the finish cannot run
    // again.
    stepCount_ = kStepCount + 1;
    runFinishSequence();
}

// ---- touches ----

bool Pedicure::onTouchesBegan(Touch* touch, Event*) {
    if (!beginTouch(touch)) return true;
    // While a tool or a rip is held, a second finger can neither pick nor rip.
    if (rack_.held() != kNoTool) return true;
    const int id = touch->getID();
    if (rack_.pick(id, touchPoint())) {
        TapItem();
    } else {
        ripSticker(id, touchPoint());
    }
    // Checked after the rip attempt, so the touch that takes the last sticker also counts the
    // step. ripCounted_ keeps later touches, which still find every toe ripped, from counting it
    // again.
    bool allRipped = true;
    for (bool r : ripped_) allRipped = allRipped && r;
    if (allRipped && !ripCounted_) {
        ripCounted_ = true;
        stepDone();
    }
    return true;
}

void Pedicure::onTouchesMoved(Touch* touch, Event*) {
    moveTouch(touch);
    rack_.move(touch->getID(), touchPoint());
}

void Pedicure::onTouchesEnded(Touch* touch, Event*) {
    endTouch(touch);
    // Another finger's end leaves the tool in the hand that holds it.
    if (!rack_.end(touch->getID())) return;
    // Takes the probes off the toes, so none is left lying on a target after the tool is released.
    for (Sprite* probe : probes_) probe->setPosition(kParked);
    Sprite* ripTick = ticks_[slot(kSticker)];
    // The step itself was counted when the last rip began; only its burst and tick wait for the
    // finger to lift, and then 1.5 s more so the sticker is gone. A tick already showing keeps
    // later releases from repeating them.
    if (ripCounted_ && ripTick->getOpacity() == 0) {
        kit::afterCall(this, kRipGoneDelay, [this] { particle_method(); });
        kit::opacityAfter(ripTick, kRipGoneDelay, 255);
    }
}

// ---- accessors ----

Sprite* Pedicure::crackedNail(int i) const { return kit::nth(cracked_, i); }
Sprite* Pedicure::cutMarker(int i) const { return kit::nth(markers_, i); }
Sprite* Pedicure::oldPolish(int i) const { return kit::nth(polish_, i); }
Sprite* Pedicure::legSpot(int i) const { return kit::nth(spots_, i); }
Sprite* Pedicure::cream(int i) const { return kit::nth(creams_, i); }
Sprite* Pedicure::toeHair(int i) const { return kit::nth(hairs_, i); }
Sprite* Pedicure::wax(int i) const { return kit::nth(wax_, i); }
Sprite* Pedicure::placedSticker(int i) const { return kit::nth(stickers_, i); }
// Unknown tool numbers give null here and in the next two, because slot() returns -1 and must not
// be used as an index.
Sprite* Pedicure::panelIcon(int tool) const { return slot(tool) < 0 ? nullptr : icons_[size_t(slot(tool))]; }
Sprite* Pedicure::useTool(int tool) const { return slot(tool) < 0 ? nullptr : tools_[size_t(slot(tool))]; }
Sprite* Pedicure::tick(int tool) const { return slot(tool) < 0 ? nullptr : ticks_[size_t(slot(tool))]; }
