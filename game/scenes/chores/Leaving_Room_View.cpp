/*
 * Runs a living-room clean-up in three stages: trash into the dustbin, stray objects to their
 * places, then five tools that each wipe their own dirt marks. The touch handlers share heldTool_,
 * one number whose range tells a trash piece, a stray object and a tool apart. No stage variable
 * exists; the stage is read from the sprites' scales and opacities, so these values are state and
 * not just looks. Touch ends move the first two stages on, while the tool stage advances from
 * scrubWithTool when a tool's marks are all gone.
 */
#include "game/scenes/chores/Leaving_Room_View.h"

#include "engine/action/Actions.h"
#include "engine/scene/Sprite.h"
#include "game/helpers/Feedback.h"
#include "game/helpers/SceneFactory.h"
#include "game/helpers/SpriteHelpers.h"
#include "game/scenes/kit/Kit.h"

using namespace eng;

namespace {

// ---- the frame ----
constexpr const char* kBackground = "Livingroom_BG_iPad.png";
constexpr float kRetryX = 265.0f;  // beside Next, counted like Menu's x

// ---- probe, drop zone, dustbin ----
constexpr const char* kProbePicture = "CloseNormal.png";
constexpr int kProbeZ = 5;
// The piece is tested against this enlarged, fully transparent sprite and not against the dustbin
// picture.
constexpr float kDropZoneX = 124.0f;  // from the left edge
constexpr float kDropZoneY = 192.0f;
constexpr float kDropZoneScale = 2.5f;
constexpr int kDropZoneZ = 10000;
constexpr const char* kDustbinPicture = "LR_Dustbin.png";
constexpr const char* kDustbinFrontPicture = "LR_Dustbin_Front.png";
constexpr float kDustbinX = 126.0f;  // from the left edge
constexpr float kDustbinY = 154.0f;
// Resting trash at 50 lies behind the bin, whose back and front parts are at 100 and 110; a held
// piece at 1000 passes over both.
constexpr int kDustbinZ = 100;
constexpr int kDustbinFrontZ = 110;
constexpr float kDustbinShrinkSeconds = 1.0f;
const Vec2 kDustbinSparkleAt(90.0f, 146.0f);
constexpr float kDustbinSparkleDelay = 0.1f;
constexpr float kTrashHandY = 182.0f;

// ---- trash ----
constexpr const char* kTrashPictures[] = {"LR_dustbin_obj_01.png", "LR_dustbin_obj_02.png",
                                          "LR_dustbin_obj_03.png", "LR_dustbin_obj_04.png",
                                          "LR_dustbin_obj_05.png"};
// Matches kTrashPictures by index and is also where releaseTrash sends a dropped piece back to.
const Vec2 kTrashAt[] = {{291, 229}, {995, 111}, {325, 68}, {200, 257}, {597, 59}};
constexpr int kTrashZ = 50;
constexpr int kHeldZ = 1000;
constexpr float kTrashPulseWait = 0.3f;
constexpr float kTrashPulseScale = 1.1f;
constexpr float kTrashPulseSeconds = 0.5f;
// For this long after the pick-up the bin refuses the piece.
constexpr float kPickUpLockSeconds = 1.0f;
constexpr float kTrashLift = 30.0f;  // the piece rides above the finger

// ---- stray objects and their places ----
constexpr const char* kStrayPictures[] = {"LR_Object_Array_01.png", "LR_Object_Array_02.png",
                                          "LR_Object_Array_03.png"};
// Shares its index with the pictures, the places in kHomeCopyAt and the hint hands.
const Vec2 kStrayAt[] = {{833, 74}, {479, 126}, {810, 402}};
const Vec2 kHomeCopyAt[] = {{94, 661}, {7, 127}, {324, 566}};  // x from the left edge
constexpr int kStrayZ = 100;

// ---- dirt marks, grouped by the tool that cleans them, in test order ----
struct DirtRow {
    const char* picture;
    Vec2 at;
    // Counts from 1, so tool k uses row k - 1 of kTools.
    int tool;
};
const DirtRow kDirt[] = {
    {"LR_Water_Dirt_Array_01.png", {665, 98}, 1},
    {"LR_Water_Dirt_Array_01.png", {411, 71}, 1},
    {"LR_Water_Dirt_Array_01.png", {787, 73}, 1},
    {"LR_Wall_Dirt.png", {183, 561}, 2},
    {"LR_Wall_Dirt.png", {589, 525}, 2},
    {"LR_Floor_Dirt.png", {228, 128}, 3},
    {"LR_Floor_Dirt.png", {541, 114}, 3},
    {"LR_Floor_Dirt.png", {741, 84}, 3},
    {"LR_TV_Dirt.png", {342, 326}, 4},
    {"LR_Sofa_Dirt.png", {212, 311}, 5},
};
constexpr int kDirtZ = 0;
// A mark at this opacity or above loses kScrubStep a move; below it clears.
constexpr int kScrubStep = 2;
// A mark starting at 255 needs 103 touching moves to fall to 49 and one more to clear.
constexpr int kScrubFloor = 51;

// ---- the tool panel and the five tools ----
constexpr const char* kPanelPicture = "Panel.png";
constexpr float kPanelXLandscape = 924.0f;  // from the right edge
constexpr float kPanelXPortrait = 668.0f;
constexpr float kPanelYLandscape = 384.0f;
constexpr float kPanelYPortrait = 512.0f;
constexpr float kPanelRotation = 90.0f;
constexpr float kPanelOpenDelay = 0.5f;
constexpr float kIconOpenScale = 0.5f;
constexpr int kIconZ = 100;
constexpr int kToolRestZ = 101;

// The opacity of an icon is its state: 255 can be picked, 150 is waiting its turn or already
// finished, and 0 means its tool is in use or on its way back.
constexpr uint8_t kIconPickable = 255;
constexpr uint8_t kIconWaiting = 150;
constexpr uint8_t kIconInHand = 0;

struct ToolRow {
    const char* picture;
    Vec2 iconAt;  // x from the right edge
    uint8_t iconOpacity;
    float iconRotation;
    float useScale;
    const char* altFrame;  // the other frame of a two-frame loop, or null
    Vec2 grip;             // use tool at touch + grip
    Vec2 probe;            // tip probe at use tool + probe
    bool spray;            // carries the blinking spray
};
// Row order is the order of use. Just the first icon starts at 255; finishTool raises the
// following one when a tool is done.
const ToolRow kTools[] = {
    {"LR_First_tool_Use.png", {934, 670}, 255, 45, 1.0f, nullptr, {20, -30}, {50, -120}, false},
    {"LR_Second_tool_Use.png", {954, 533}, 150, 0, 1.0f, nullptr, {0, 30}, {0, 50}, false},
    {"LR_Third_tool_Use.png",
     {954, 456},
     150,
     45,
     0.9f,
     "LR_Third_tool_Use1.png",
     {-60, -30},
     {0, -160},
     false},
    {"LR_Fourth_tool_01.png", {954, 269}, 150, 0, 1.0f, "LR_Fourth_tool_02.png", {0, 30}, {-90, 130}, true},
    {"LR_Fifth_tool_Use.png", {954, 102}, 150, 0, 1.0f, nullptr, {0, 30}, {0, 40}, false},
};
constexpr float kToolFrameSeconds = 0.3f;
constexpr const char* kSprayPicture = "LR_Spray.png";
// Relative to the tool, since the spray is its child and moves along with it.
const Vec2 kSprayAt(-25.0f, 296.0f);
constexpr float kSprayRotation = -20.0f;
constexpr int kSprayZ = -1;
constexpr float kSprayBlinkSeconds = 0.3f;
constexpr float kToolReturnDelay = 0.5f;
constexpr float kFinishDelay = 0.5f;

// ---- hint hands ----
constexpr int kHintHandZ = 1001;
constexpr float kHintShownScale = 0.8f;
// Which of the hands serve which target.
constexpr int kTrashHandIndex = 0;
// Hand 0 serves the trash, hands 1 to 3 the stray objects and hands 4 to 13 the ten dirt marks, so
// kHintHandCount has to be at least 14.
constexpr int kFirstStrayHandIndex = 1;
constexpr int kFirstDirtHandIndex = 4;

constexpr const char* kDustbinSparkleKey = "Dustbin_Particle";
constexpr const char* kFinishKey = "Level_zoom";
// The trip home of a released piece: stopped if the piece is picked again
// on its way.
constexpr int kHomeTripTag = 0x4c52;
constexpr float kHomeTripSeconds = 0.5f;

// The edge offset pushes things outward, to the left here and to the right in fromRightEdge. With
// an offset of 40 the dustbin's x of 126 becomes 86 and the landscape panel's 924 becomes 964.
Vec2 fromLeftEdge(float x, float y) { return Vec2(x - edgeButtonOffset(), y); }
Vec2 fromRightEdge(float x, float y) { return Vec2(x + edgeButtonOffset(), y); }
Vec2 fromLeftEdge(const Vec2& p) { return fromLeftEdge(p.x, p.y); }
Vec2 fromRightEdge(const Vec2& p) { return fromRightEdge(p.x, p.y); }

Sprite* addSprite(Node* parent, const char* picture, const Vec2& at, int z) {
    Sprite* sprite = Sprite::create(picture);
    sprite->setPosition(at);
    parent->addChild(sprite, z);
    return sprite;
}

// Trash uses the plain numbers from 1 up, while tools and stray objects add a base. The base has
// to be taken off again before a tool number is used as k.
bool isTrash(int held) { return held >= 1 && held <= Leaving_Room_View::kTrashCount; }
bool isTool(int held) {
    return held > Leaving_Room_View::kToolHeldBase &&
           held <= Leaving_Room_View::kToolHeldBase + Leaving_Room_View::kToolCount;
}

}  // namespace

Leaving_Room_View::Leaving_Room_View() : LevelFrame(FrameScene::Leaving_Room_View) {}

Scene* Leaving_Room_View::createScene() { return game::createSceneWithLayer<Leaving_Room_View>(); }

void Leaving_Room_View::firstMembers() { heldTool_ = kNothingHeld; }

bool Leaving_Room_View::init() {
    TrioLayout layout;
    layout.retryX = kRetryX;
    if (!buildFrame(kBackground, layout)) return false;
    Create_PlayArea();
    finishBuild();
    return true;
}

void Leaving_Room_View::Create_PlayArea() {
    // Serves as the working tip of the tool in hand: it isn't drawn, and only its box is compared
    // with the dirt marks.
    probe_ = addSprite(this, kProbePicture, kParked, kProbeZ);
    probe_->setVisible(false);

    dropZone_ = addSprite(this, kProbePicture, fromLeftEdge(kDropZoneX, kDropZoneY), kDropZoneZ);
    dropZone_->setScale(kDropZoneScale);
    dropZone_->setOpacity(0);

    buildTrash();
    dustbin_ = addSprite(this, kDustbinPicture, fromLeftEdge(kDustbinX, kDustbinY), kDustbinZ);
    dustbinFront_ = addSprite(this, kDustbinFrontPicture, fromLeftEdge(kDustbinX, kDustbinY), kDustbinFrontZ);
    buildStrayObjects();
    buildDirt();
    buildTools();
    buildHintHands();
}

void Leaving_Room_View::buildTrash() {
    for (int i = 0; i < kTrashCount; ++i) {
        trash_[i] = addSprite(this, kTrashPictures[i], kTrashAt[i], kTrashZ);
        // The scale of a trash piece keeps changing between 1.0 and 1.1, so the code reads a
        // piece's state from its opacity and never from its scale.
        kit::pulseForever(trash_[i], kTrashPulseWait, kTrashPulseScale, kTrashPulseSeconds, 1.0f,
                          kTrashPulseSeconds);
    }
}

void Leaving_Room_View::buildStrayObjects() {
    for (int i = 0; i < kStrayCount; ++i)
        stray_[i] = addSprite(this, kStrayPictures[i], kStrayAt[i], kStrayZ);
    // A tidied object doesn't travel: the copy waits at its proper place at scale 0 and is shown
    // when the stray one is hidden.
    for (int i = 0; i < kStrayCount; ++i) {
        homeCopies_[i] = addSprite(this, kStrayPictures[i], fromLeftEdge(kHomeCopyAt[i]), kStrayZ);
        homeCopies_[i]->setScale(0.0f);
    }
}

void Leaving_Room_View::buildDirt() {
    for (int i = 0; i < kDirtCount; ++i) dirt_[i] = addSprite(this, kDirt[i].picture, kDirt[i].at, kDirtZ);
}

void Leaving_Room_View::buildTools() {
    const bool landscape = isLandscapeDesign();
    const Vec2 panelAt = fromRightEdge(landscape ? kPanelXLandscape : kPanelXPortrait,
                                       landscape ? kPanelYLandscape : kPanelYPortrait);
    panel_ = createSprite(this, kPanelPicture, panelAt, 0, 0.0f, 0.0f);
    panel_->setRotation(kPanelRotation);

    for (int i = 0; i < kToolCount; ++i) {
        const ToolRow& row = kTools[i];
        // The icon comes first because the tool takes its start position from it. Both stay at
        // scale 0, the icon until the panel opens and the tool until it is picked.
        icons_[i] = addSprite(this, row.picture, fromRightEdge(row.iconAt), kIconZ);
        icons_[i]->setScale(0.0f);
        icons_[i]->setOpacity(row.iconOpacity);
        icons_[i]->setRotation(row.iconRotation);

        tools_[i] = addSprite(this, row.picture, icons_[i]->getPosition(), kToolRestZ);
        tools_[i]->setScale(0.0f);
        // The frame loop is started once here and keeps running while the tool is hidden, so
        // picking the tool needs no animation work.
        if (row.altFrame) kit::animateForever(tools_[i], {row.altFrame, row.picture}, kToolFrameSeconds);
        if (row.spray) {
            Sprite* spray = Sprite::create(kSprayPicture);
            // A negative x scale mirrors the spray picture.
            spray->setScale(-1.0f, 1.0f);
            spray->setRotation(kSprayRotation);
            spray->setPosition(kSprayAt);
            tools_[i]->addChild(spray, kSprayZ);
            kit::blinkVisibilityForever(spray, kSprayBlinkSeconds);
        }
    }
}

void Leaving_Room_View::buildHintHands() {
    for (int i = 0; i < kHintHandCount; ++i) hands_[i] = kit::makeHintHand(this, kHintHandZ);
    // The trash hand gets no position here, as pickTrash places it over the bin; the other hands
    // stand at their targets from the start.
    trashHand_ = hands_[kTrashHandIndex];
    for (int i = 0; i < kStrayCount; ++i) {
        strayHands_[i] = hands_[kFirstStrayHandIndex + i];
        strayHands_[i]->setPosition(kStrayAt[i]);
    }
    for (int i = 0; i < kDirtCount; ++i) {
        dirtHands_[i] = hands_[kFirstDirtHandIndex + i];
        dirtHands_[i]->setPosition(kDirt[i].at);
    }
}

// ---- accessors ----

Sprite* Leaving_Room_View::trashPiece(int k) const {
    return k >= 1 && k <= kTrashCount ? trash_[k - 1] : nullptr;
}
Sprite* Leaving_Room_View::strayObject(int k) const {
    return k >= 1 && k <= kStrayCount ? stray_[k - 1] : nullptr;
}
Sprite* Leaving_Room_View::homeCopy(int k) const {
    return k >= 1 && k <= kStrayCount ? homeCopies_[k - 1] : nullptr;
}
Sprite* Leaving_Room_View::strayHintHand(int k) const {
    return k >= 1 && k <= kStrayCount ? strayHands_[k - 1] : nullptr;
}
Sprite* Leaving_Room_View::panelIcon(int k) const {
    return k >= 1 && k <= kToolCount ? icons_[k - 1] : nullptr;
}
Sprite* Leaving_Room_View::useTool(int k) const {
    return k >= 1 && k <= kToolCount ? tools_[k - 1] : nullptr;
}

// Counts table rows, so marks that are already clean are included.
int Leaving_Room_View::dirtMarkCount(int tool) const {
    int count = 0;
    for (const DirtRow& row : kDirt) count += row.tool == tool ? 1 : 0;
    return count;
}

// Finds the i-th mark of a tool, counting from 1 in table order: tool 2, i = 2 passes index 3 and
// returns dirt_[4]. seen grows on matching rows alone, and an i of 0 or one too large gives null.
Sprite* Leaving_Room_View::dirtMark(int tool, int i) const {
    int seen = 0;
    for (int d = 0; d < kDirtCount; ++d) {
        if (kDirt[d].tool == tool && ++seen == i) return dirt_[d];
    }
    return nullptr;
}

Sprite* Leaving_Room_View::dirtHintHand(int tool, int i) const {
    int seen = 0;
    for (int d = 0; d < kDirtCount; ++d) {
        if (kDirt[d].tool == tool && ++seen == i) return dirtHands_[d];
    }
    return nullptr;
}

// ---- touches ----

bool Leaving_Room_View::onTouchesBegan(Touch* touch, Event*) {
    if (!beginTouch(touch)) return true;
    // Only one thing can be held, and a tidied stray object counts as held until the finger lifts.
    if (heldTool_ != kNothingHeld) return true;
    const Vec2& p = touchPoint();
    for (int k = 1; k <= kTrashCount; ++k) {
        Sprite* piece = trash_[k - 1];
        // Opacity 255 leaves out binned pieces at 0 and a piece whose pick-up lock is still
        // running.
        if (piece->getOpacity() == 255 && kit::boxHolds(piece, p)) {
            pickTrash(k);
            return true;
        }
    }
    // The stray objects wait until the dustbin has gone completely.
    if (dustbin_->getScale() == 0.0f) {
        for (int k = 1; k <= kStrayCount; ++k) {
            Sprite* object = stray_[k - 1];
            // A tidied object is at scale 0 and can't be taken a second time.
            if (object->getScale() == 1.0f && kit::boxHolds(object, p)) {
                tidyStrayObject(k);
                return true;
            }
        }
    }
    for (int k = 1; k <= kToolCount; ++k) {
        Sprite* icon = icons_[k - 1];
        // A closed panel's icons are at scale 0: their one-point boxes must
        // not hand out a tool before the panel opens.
        if (icon->getOpacity() == kIconPickable && icon->getScale() != 0.0f && kit::boxHolds(icon, p)) {
            pickTool(k);
            return true;
        }
    }
    return true;
}

void Leaving_Room_View::onTouchesMoved(Touch* touch, Event*) {
    moveTouch(touch);
    if (isTrash(heldTool_)) {
        dragTrash(heldTool_);
    } else if (isTool(heldTool_)) {
        scrubWithTool(heldTool_ - kToolHeldBase);
    }
}

// Checks the stage conditions first, then returns whatever is still in hand. A binned piece or a
// finished tool has already cleared heldTool_, so neither is handled as dropped.
void Leaving_Room_View::onTouchesEnded(Touch* touch, Event*) {
    endTouch(touch);
    probe_->setPosition(kParked);
    // Needs the bin at scale 0, which the shrink started by the next call reaches a second later.
    // The panel therefore opens from a later touch end, normally the one that tidied the last
    // object.
    openToolPanelWhenTidy();
    emptyDustbinWhenFull();
    if (isTrash(heldTool_)) {
        releaseTrash(heldTool_);
    } else if (isTool(heldTool_)) {
        releaseTool(heldTool_ - kToolHeldBase);
    }
    heldTool_ = kNothingHeld;
}

// ---- trash ----

void Leaving_Room_View::pickTrash(int k) {
    Sprite* piece = trash_[k - 1];
    // Without this, a trip home still under way would go on pulling the piece from the finger.
    piece->stopActionByTag(kHomeTripTag);
    piece->setOpacity(LevelFrame::kLocked);
    // The pick-up lock: the bin takes the piece only once this has run out.
    kit::opacityAfter(piece, kPickUpLockSeconds, 255);
    trashHand_->setScale(kHintShownScale);
    trashHand_->setPosition(fromLeftEdge(kDustbinX, kTrashHandY));
    TapButton();
    piece->setLocalZOrder(kHeldZ);
    piece->setPosition(touchPoint());
    heldTool_ = k;
}

void Leaving_Room_View::dragTrash(int k) {
    Sprite* piece = trash_[k - 1];
    piece->setPosition(touchPoint().x, touchPoint().y + kTrashLift);
    // A piece that reaches the bin 0.4 s after the pick-up is refused; held there, it is taken on
    // the first move after the second is over.
    if (piece->getOpacity() != 255 || !kit::boxesMeet(piece, dropZone_)) return;
    // Cleared here so the touch end doesn't send the binned piece home. The opacity of 0 set next
    // is what emptyDustbinWhenFull looks for.
    heldTool_ = kNothingHeld;
    piece->setOpacity(0);
    trashHand_->setScale(0.0f);
    scheduleOnce([this](float) { Dustbin_Particle(); }, kDustbinSparkleDelay, kDustbinSparkleKey);
}

// Reached just for a piece the bin hasn't taken. A lock still running is left alone and brings the
// piece back to 255, ready for another pick.
void Leaving_Room_View::releaseTrash(int k) {
    Sprite* piece = trash_[k - 1];
    trashHand_->setScale(0.0f);
    piece->setLocalZOrder(kTrashZ);
    Action* trip = EaseBackIn::create(MoveTo::create(kHomeTripSeconds, kTrashAt[k - 1]));
    trip->setTag(kHomeTripTag);
    piece->runAction(trip);
}

void Leaving_Room_View::Dustbin_Particle() { setParticle(this, kDustbinSparkleAt, false); }

void Leaving_Room_View::emptyDustbinWhenFull() {
    // The exact test for 1 keeps later touch ends from starting the shrink again once the scale
    // has begun to fall.
    if (dustbin_->getScale() != 1.0f) return;
    for (const Sprite* piece : trash_) {
        if (piece->getOpacity() != 0) return;
    }
    dustbin_->runAction(ScaleTo::create(kDustbinShrinkSeconds, 0.0f));
    dustbinFront_->runAction(ScaleTo::create(kDustbinShrinkSeconds, 0.0f));
    // The hands show right away, but the objects under them answer a touch only when the shrink
    // has reached 0.
    for (Sprite* hand : strayHands_) hand->setScale(kHintShownScale);
}

// ---- stray objects ----

void Leaving_Room_View::tidyStrayObject(int k) {
    stray_[k - 1]->setScale(0.0f);
    strayHands_[k - 1]->setScale(0.0f);
    homeCopies_[k - 1]->setScale(1.0f);
    setParticle(this, homeCopies_[k - 1]->getPosition(), false);
    // This value is neither trash nor tool, so moves do nothing with it; it blocks further picks,
    // which limits a touch to one object.
    heldTool_ = kStrayHeldBase + k;
}

// Opens the panel once the bin is gone and all copies are in place. Both conditions stay true
// afterwards, so later touch ends request the same scales again and the panel stays as it is.
void Leaving_Room_View::openToolPanelWhenTidy() {
    if (dustbin_->getScale() != 0.0f) return;
    for (const Sprite* copy : homeCopies_) {
        if (copy->getScale() != 1.0f) return;
    }
    kit::scaleAfter(panel_, kPanelOpenDelay, 1.0f);
    for (Sprite* icon : icons_) kit::scaleAfter(icon, kPanelOpenDelay, kIconOpenScale);
}

// ---- tools ----

void Leaving_Room_View::pickTool(int k) {
    Sprite* tool = tools_[k - 1];
    icons_[k - 1]->setOpacity(kIconInHand);
    tool->setScale(kTools[k - 1].useScale);
    TapButton();
    tool->setLocalZOrder(kHeldZ);
    tool->setPosition(touchPoint());
    // The probe gets its position on the first move, not here, so a touch that never moves cleans
    // nothing.
    probe_->setScale(1.0f);
    setDirtHandsScale(k, kHintShownScale);
    heldTool_ = kToolHeldBase + k;
}

void Leaving_Room_View::scrubWithTool(int k) {
    const ToolRow& row = kTools[k - 1];
    Sprite* tool = tools_[k - 1];
    // For tool 1 and a touch at (700, 200) the tool goes to (720, 170) and the probe to (770, 50):
    // the grip is added to the touch, the probe offset to the tool.
    tool->setPosition(touchPoint() + row.grip);
    probe_->setPosition(tool->getPosition() + row.probe);

    for (int d = 0; d < kDirtCount; ++d) {
        // Marks of other tools are passed over, so a tool can't wipe what isn't its own.
        if (kDirt[d].tool != k) continue;
        Sprite* mark = dirt_[d];
        if (mark->getOpacity() == 0 || !kit::boxesMeet(mark, probe_)) continue;
        // Only the first mark under the probe changes in one move.
        if (kit::wipeStep(mark, kScrubStep, kScrubFloor)) {
            setParticle(this, mark->getPosition(), false);
            // Parked and not just scaled down, because pickTool scales up all hands of its tool
            // again; the hands of cleaned marks must stay out of view.
            dirtHands_[d]->setPosition(kParked);
        }
        return;
    }
    // Checked only on a move that touched nothing, so the tool leaves on
    // the move after its last mark cleared.
    if (allDirtOfToolClean(k)) finishTool(k);
}

// Reads the marks themselves and keeps no counter, so progress survives letting the tool go and
// picking it up again.
bool Leaving_Room_View::allDirtOfToolClean(int tool) const {
    for (int d = 0; d < kDirtCount; ++d) {
        if (kDirt[d].tool == tool && dirt_[d]->getOpacity() != 0) return false;
    }
    return true;
}

void Leaving_Room_View::finishTool(int k) {
    // Has to be cleared, or the touch end would call releaseTool and make the finished tool's icon
    // pickable again.
    heldTool_ = kNothingHeld;
    Sprite* tool = tools_[k - 1];
    kit::scaleAfter(tool, kToolReturnDelay, 0.0f);
    kit::sendHome(tool, icons_[k - 1]->getPosition(), kToolRestZ);
    // Waiting opacity also serves for finished tools: at 150 the icon is visible again but fails
    // the test for 255.
    kit::opacityAfter(icons_[k - 1], kToolReturnDelay, kIconWaiting);
    if (k < kToolCount) {
        // icons_[k] is the icon after tool k, as k counts from 1: finishing tool 2 readies tool 3
        // in slot 2. The fifth tool has no successor and schedules the finish instead.
        kit::opacityAfter(icons_[k], kToolReturnDelay, kIconPickable);
    } else {
        scheduleOnce([this](float) { Level_zoom(); }, kFinishDelay, kFinishKey);
    }
}

// Puts an unfinished tool away. Its marks keep the opacity they have reached, and its icon becomes
// pickable after the same delay that hides the tool.
void Leaving_Room_View::releaseTool(int k) {
    setDirtHandsScale(k, 0.0f);
    Sprite* tool = tools_[k - 1];
    kit::scaleAfter(tool, kToolReturnDelay, 0.0f);
    kit::opacityAfter(icons_[k - 1], kToolReturnDelay, kIconPickable);
    kit::sendHome(tool, icons_[k - 1]->getPosition(), kToolRestZ);
}

// Shows or hides the hands of one tool's marks together, including those already parked.
void Leaving_Room_View::setDirtHandsScale(int tool, float scale) {
    for (int d = 0; d < kDirtCount; ++d) {
        if (kDirt[d].tool == tool) dirtHands_[d]->setScale(scale);
    }
}

void Leaving_Room_View::Level_zoom() { runFinishSequence(); }
