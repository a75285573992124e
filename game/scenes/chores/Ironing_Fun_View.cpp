/*
 * Takes eleven clothes one by one through a loop of drag to the board, iron, fold and drag to the
 * shelf, then replaces the scene. A cloth is a pair of sprites with the same number: the pile
 * sprite is dragged and later serves as the hidden ironing counter, while the board copy is what
 * gets ironed, folded and shelved. putOnBoard, finishIroning, foldStep and shelve are the
 * handovers between stages; they change the opacities, tags and foldMode_ that decide what the
 * next touch can take. A handover also clears the held state, so the touch end doesn't send the
 * item back.
 */
#include "game/scenes/chores/Ironing_Fun_View.h"

#include <cstdio>
#include <string>

#include "engine/action/Actions.h"
#include "engine/platform/Log.h"
#include "engine/run/Director.h"
#include "engine/scene/Sprite.h"
#include "game/helpers/Feedback.h"
#include "game/helpers/SceneFactory.h"
#include "game/helpers/SpriteHelpers.h"
#include "game/scenes/chores/Ironing_Fun_Third_View.h"
#include "game/scenes/kit/Kit.h"

using namespace eng;

namespace {

// ---- the frame ----
constexpr const char* kBackground = "Ironing_BG_iPad.png";

// ---- the pile: cloth k at (x(k) + kPileShiftX, kPileY) ----
constexpr float kPileOffsets[Ironing_Fun_View::kClothCount] = {146, 119, 114, 129, 144, 133,
                                                               135, 146, 119, 114, 129};
// Cloth 1 therefore lies at x = 146 + 70 = 216, y = 205.
constexpr float kPileShiftX = 70.0f;
constexpr float kPileY = 205.0f;
constexpr float kPileScale = 0.7f;
constexpr uint8_t kNextCloth = 255;
constexpr uint8_t kWaitingCloth = 150;
constexpr const char* kClothPicture = "IV_Before_Iron_%d.png";
// Cloth 1 lies on top: z-order kClothZTop - k.
constexpr int kClothZTop = 12;

// ---- the board ----
const Vec2 kBoardPlace(739.0f, 436.0f);
const Rect kBoardZone(742.0f, 412.0f, 100.0f, 50.0f);
constexpr uint8_t kCopyFixed = 254;  // on the board or shelved: not draggable
constexpr uint8_t kCopyDraggable = 255;
const Vec2 kOnBoardSparkleAt(766.0f, 434.0f);

// ---- the iron ----
constexpr const char* kIronPicture = "IV_Use_Iron.png";
const Vec2 kIronHome(928.0f, 221.0f);
// At rest the iron lies below clothes 1 to 6, whose z-orders are 11 to 6; held at 15 it is above
// the whole pile and the board copies.
constexpr int kIronRestZ = 5;
constexpr int kIronHeldZ = 15;
// A cloth at this opacity or above loses kIronStep a move; below it is ironed.
constexpr int kIronStep = 2;
// From 255 the count drops by 2 on each touching move: 103 moves bring it to 49, and the 104th
// finds it below 51 and finishes. The last subtraction starts at 51, so the unsigned value can't
// wrap.
constexpr int kIronFloor = 51;
const Vec2 kIronedSparkleAt(741.0f, 437.0f);
constexpr const char* kIronedPicture = "IV_Cloth%d_Part1.png";
constexpr float kIronedFrameSeconds = 0.1f;
constexpr int kIronedFrameTag = 0x4946;

// ---- folding: the picture after each fold, by the tag before it ----
constexpr const char* kFoldPicture = "IV_Cloth%d_Part%d.png";
constexpr const char* kFoldedPicture = "IV_Final_Cloth%d.png";
constexpr int kLastFoldTag = 5;
// finishIroning starts a copy at tag 2. A copy at tag 1 would pass foldUnder and be counted up,
// but foldStep would give it no new picture.
constexpr int kLowestFoldableTag = 1;
const Vec2 kFoldSparkleAt(740.0f, 434.0f);

// ---- the shelf: cloth k lands at (kShelfStepX * k + kShelfBaseX, kShelfY) ----
const Rect kShelfZone(217.0f, 619.0f, 50.0f, 50.0f);
// Places the folded clothes side by side with a small offset: cloth 1 at x = 180, cloth 11 at x =
// 280.
constexpr float kShelfStepX = 10.0f;
constexpr float kShelfBaseX = 170.0f;
constexpr float kShelfY = 619.0f;
constexpr int kShelvedZ = 0;

// ---- hint hands: slide from start to target in 1 s, jump back, forever ----
struct HintRow {
    Vec2 start;
    Vec2 target;
    Vec2 back;
    // Scale 1 shows the hand and 0 hides it; at the start just the pile hint is visible.
    float startScale;
};
const HintRow kHints[Ironing_Fun_View::kHintCount] = {
    {{82, 214}, {583, 508}, {112, 214}, 1.0f},   // pile to board
    {{852, 201}, {570, 505}, {852, 201}, 0.0f},  // iron to board
    {{737, 434}, {787, 404}, {737, 434}, 0.0f},  // fold
    {{568, 506}, {241, 601}, {568, 506}, 0.0f},  // board to shelf
};
constexpr int kHintZ = 10000;
// Hint numbers count from 1, which is why hands_ is indexed with the number minus one.
constexpr int kPileHint = 1;
constexpr int kIronHint = 2;
constexpr int kFoldHint = 3;
constexpr int kShelfHint = 4;

// ---- the way out ----
constexpr float kWardrobeDelay = 0.5f;

// Formats into a local buffer and returns a string of its own, so the result outlives the buffer.
// A format with a single %d ignores b.
std::string numbered(const char* format, int a, int b = 0) {
    char name[64];
    std::snprintf(name, sizeof name, format, a, b);
    return name;
}

bool inRange(int k) { return k >= 1 && k <= Ironing_Fun_View::kClothCount; }

void showHint(Sprite* hand, bool shown) { hand->setScale(shown ? 1.0f : 0.0f); }

}  // namespace

Ironing_Fun_View::Ironing_Fun_View() : LevelFrame(FrameScene::Ironing_Fun_View) {}

Scene* Ironing_Fun_View::createScene() { return game::createSceneWithLayer<Ironing_Fun_View>(); }

void Ironing_Fun_View::firstMembers() {
    draggedPile_ = kNoCloth;
    draggedCopy_ = kNoCloth;
    ironHeld_ = false;
    foldMode_ = false;
    // Holds the number of the cloth whose turn it is, not the number already shelved, so it starts
    // at 1.
    shelfCounter_ = 1;
}

bool Ironing_Fun_View::init() {
    if (!buildFrame(kBackground)) return false;
    Create_PlayArea();
    finishBuild();
    return true;
}

void Ironing_Fun_View::Create_PlayArea() {
    buildClothes();
    buildHintHands();
    iron_ = Sprite::create(kIronPicture);
    iron_->setPosition(kIronHome);
    // At 254 the iron looks solid but fails the test for 255 in onTouchesBegan; it can't be taken
    // until putOnBoard raises it.
    iron_->setOpacity(kIronWaiting);
    addChild(iron_, kIronRestZ);
}

// Makes both sprites of every cloth up front. The copy waits on the board at scale 0, and its
// opacity of 254 keeps pickUnder from taking it before the folding is done.
void Ironing_Fun_View::buildClothes() {
    for (int k = 1; k <= kClothCount; ++k) {
        const std::string picture = numbered(kClothPicture, k);
        Sprite* cloth = Sprite::create(picture);
        cloth->setPosition(pileHome(k));
        cloth->setScale(kPileScale);
        cloth->setOpacity(k == 1 ? kNextCloth : kWaitingCloth);
        addChild(cloth, kClothZTop - k);
        pile_[k - 1] = cloth;

        Sprite* copy = Sprite::create(picture);
        copy->setPosition(kBoardPlace);
        copy->setScale(0.0f);
        copy->setOpacity(kCopyFixed);
        addChild(copy, kClothZTop - k);
        copies_[k - 1] = copy;
    }
}

void Ironing_Fun_View::buildHintHands() {
    for (int i = 0; i < kHintCount; ++i) {
        const HintRow& row = kHints[i];
        hands_[i] = kit::makeSlidingHintHand(this, kHintZ, row.start, row.target, row.back);
        hands_[i]->setScale(row.startScale);
    }
}

// ---- accessors and fixed places ----

Sprite* Ironing_Fun_View::pileCloth(int k) const { return inRange(k) ? pile_[k - 1] : nullptr; }
Sprite* Ironing_Fun_View::boardCopy(int k) const { return inRange(k) ? copies_[k - 1] : nullptr; }
Sprite* Ironing_Fun_View::hintHand(int i) const {
    return i >= 1 && i <= kHintCount ? hands_[i - 1] : nullptr;
}

Vec2 Ironing_Fun_View::pileHome(int k) {
    if (!inRange(k)) {
        logMessage(LogLevel::Warn, "ironing", "no pile cloth %d; using cloth 1's place", k);
        k = 1;
    }
    return Vec2(kPileOffsets[k - 1] + kPileShiftX, kPileY);
}

Vec2 Ironing_Fun_View::shelfPlace(int k) { return Vec2(kShelfStepX * float(k) + kShelfBaseX, kShelfY); }
Vec2 Ironing_Fun_View::boardPlace() { return kBoardPlace; }
Vec2 Ironing_Fun_View::ironHome() { return kIronHome; }
Rect Ironing_Fun_View::boardZone() { return kBoardZone; }
Rect Ironing_Fun_View::shelfZone() { return kShelfZone; }

// ---- touches ----

std::string Ironing_Fun_View::heldForTouch() const {
    // At most one of the three is held at a time, because the sprites' marks allow a single kind
    // of pick in each stage.
    if (ironHeld_) return "the iron";
    if (draggedCopy_ != kNoCloth) return "a cloth from the board";
    if (draggedPile_ != kNoCloth) return "a cloth from the pile";
    return std::string();
}

bool Ironing_Fun_View::onTouchesBegan(Touch* touch, Event*) {
    if (!beginTouch(touch)) return true;
    const Vec2& p = touchPoint();
    // In fold mode a touch is a fold tap and can't start a drag; the last fold turns the mode off,
    // so the folded copy can be picked up by the next touch.
    if (foldMode_) {
        foldUnder(p);
    } else {
        pickUnder(p);
    }
    // Tested in both modes, yet the iron is at 255 only from putOnBoard to finishIroning. In that
    // span no cloth is draggable, so this never adds a second held item.
    if (iron_->getOpacity() == kIronUsable && kit::boxHolds(iron_, p)) {
        TapButton();
        ironHeld_ = true;
    }
    return true;
}

void Ironing_Fun_View::onTouchesMoved(Touch* touch, Event*) {
    moveTouch(touch);
    const Vec2& p = touchPoint();
    // A handover during a move clears the held state, and further moves of the same touch then do
    // nothing: after putOnBoard the finger must come down again on the iron.
    if (draggedPile_ != kNoCloth) {
        dragPileCloth(draggedPile_, p);
    } else if (ironHeld_) {
        ironUnder(p);
    } else if (draggedCopy_ != kNoCloth) {
        dragBoardCopy(draggedCopy_, p);
    }
}

// Sends back whatever is still held. The ironing count isn't reset here, so an iron let go halfway
// carries on from the same opacity at the next try.
void Ironing_Fun_View::onTouchesEnded(Touch* touch, Event*) {
    endTouch(touch);
    if (draggedCopy_ != kNoCloth) {
        copies_[draggedCopy_ - 1]->setPosition(kBoardPlace);
        draggedCopy_ = kNoCloth;
    } else if (ironHeld_) {
        iron_->setPosition(kIronHome);
        ironHeld_ = false;
    } else if (draggedPile_ != kNoCloth) {
        pile_[draggedPile_ - 1]->setPosition(pileHome(draggedPile_));
        draggedPile_ = kNoCloth;
    }
}

// ---- picking and folding ----

void Ironing_Fun_View::pickUnder(const Vec2& p) {
    for (int k = 1; k <= kClothCount; ++k) {
        Sprite* cloth = pile_[k - 1];
        // A cloth on the board keeps its opacity as the ironing count and
        // its one-point box at scale 0: it must not be taken up again.
        if (cloth->getOpacity() == kNextCloth && cloth->getTag() != kOnBoardTag && kit::boxHolds(cloth, p)) {
            TapButton();
            draggedPile_ = k;
            return;
        }
        Sprite* copy = copies_[k - 1];
        // A copy reaches 255 with its last fold and leaves it again when shelved, so neither an
        // unfolded nor a shelved copy can be dragged.
        if (copy->getOpacity() == kCopyDraggable && kit::boxHolds(copy, p)) {
            TapButton();
            draggedCopy_ = k;
            return;
        }
    }
}

void Ironing_Fun_View::foldUnder(const Vec2& p) {
    for (int k = 1; k <= kClothCount; ++k) {
        Sprite* copy = copies_[k - 1];
        const int tag = copy->getTag();
        if (tag >= kLowestFoldableTag && tag <= kLastFoldTag && kit::boxHolds(copy, p)) foldStep(k);
    }
}

// Advances the copy by one tap. Tags 2, 3 and 4 load Part2, Part3 and Part4; tag 5 loads the final
// picture, leaves the tag at 6 and makes the copy draggable. Cloth 3 at tag 2 gets
// IV_Cloth3_Part2.png. The old tag chooses the picture, so it is read before being raised.
void Ironing_Fun_View::foldStep(int k) {
    Sprite* copy = copies_[k - 1];
    const int tag = copy->getTag();
    // A fold right after the ironing comes before the ironed picture's
    // frame has shown; that frame must not land over the fold.
    copy->stopActionByTag(kIronedFrameTag);
    copy->setTag(tag + 1);
    if (tag >= kFirstFoldTag && tag < kLastFoldTag) {
        copy->setTexture(numbered(kFoldPicture, k, tag));
    } else if (tag == kLastFoldTag) {
        copy->setTexture(numbered(kFoldedPicture, k));
        copy->setOpacity(kCopyDraggable);
        showHint(hands_[kFoldHint - 1], false);
        showHint(hands_[kShelfHint - 1], true);
        foldMode_ = false;
    }
    setParticle(this, kFoldSparkleAt, false);
}

// ---- the pile cloth onto the board ----

void Ironing_Fun_View::dragPileCloth(int k, const Vec2& p) {
    Sprite* cloth = pile_[k - 1];
    cloth->setPosition(p);
    // Meeting the zone is enough; the cloth goes onto the board while the finger is still down.
    if (cloth->getBoundingBox().intersectsRect(kBoardZone)) putOnBoard(k);
}

// Swaps the dragged sprite for the copy lying on the board. The pile sprite stays alive at scale
// 0, and its opacity of 255 becomes the full ironing count.
void Ironing_Fun_View::putOnBoard(int k) {
    pile_[k - 1]->setTag(kOnBoardTag);
    pile_[k - 1]->setScale(0.0f);
    copies_[k - 1]->setScale(1.0f);
    showHint(hands_[kPileHint - 1], false);
    setParticle(this, kOnBoardSparkleAt, false);
    showHint(hands_[kIronHint - 1], true);
    draggedPile_ = kNoCloth;
    iron_->setOpacity(kIronUsable);
}

// ---- ironing ----

void Ironing_Fun_View::ironUnder(const Vec2& p) {
    iron_->setPosition(p);
    iron_->setLocalZOrder(kIronHeldZ);
    for (int k = 1; k <= kClothCount; ++k) {
        Sprite* copy = copies_[k - 1];
        Sprite* count = pile_[k - 1];
        // Skips copies not yet on the board and those already ironed. Shelved copies stay at scale
        // 1, so it is the zero count that keeps the iron from working on them again.
        if (copy->getScaleX() <= 0.0f || count->getOpacity() == 0 || !kit::boxesMeet(copy, iron_)) continue;
        if (count->getOpacity() >= kIronFloor) {
            count->setOpacity(uint8_t(count->getOpacity() - kIronStep));
        } else {
            finishIroning(k);
            return;
        }
    }
}

// Ends the ironing and opens fold mode. The iron has to be put home here, because with ironHeld_
// cleared the touch end no longer does it.
void Ironing_Fun_View::finishIroning(int k) {
    iron_->setLocalZOrder(kIronRestZ);
    ironHeld_ = false;
    iron_->setOpacity(kIronDone);
    // The count stopped at 49 or so; setting it to 0 is what marks this cloth as ironed for
    // ironUnder.
    pile_[k - 1]->setOpacity(0);
    Sprite* copy = copies_[k - 1];
    copy->setOpacity(kCopyFixed);
    copy->setTag(kFirstFoldTag);
    // A one-frame animation brings in the ironed picture. Its tag lets foldStep stop it if the
    // first fold tap comes sooner.
    Animation* ironed = Animation::createWithFiles({numbered(kIronedPicture, k)}, kIronedFrameSeconds);
    Action* frame = Animate::create(ironed);
    frame->setTag(kIronedFrameTag);
    copy->runAction(frame);
    setParticle(this, kIronedSparkleAt, false);
    iron_->setPosition(kIronHome);
    showHint(hands_[kIronHint - 1], false);
    showHint(hands_[kFoldHint - 1], true);
    foldMode_ = true;
}

// ---- the folded cloth onto the shelf ----

void Ironing_Fun_View::dragBoardCopy(int k, const Vec2& p) {
    Sprite* copy = copies_[k - 1];
    copy->setPosition(p);
    if (copy->getBoundingBox().intersectsRect(kShelfZone)) shelve(k);
}

void Ironing_Fun_View::shelve(int k) {
    // Raised before the test: after cloth 1 it is 2, and pile_[1], cloth 2, becomes the next one.
    // After cloth 11 it is 12, and the branch below returns before pile_[11] would be read past
    // the end.
    shelfCounter_ += 1;
    showHint(hands_[kShelfHint - 1], false);
    Sprite* copy = copies_[k - 1];
    copy->setLocalZOrder(kShelvedZ);
    copy->setTag(kShelvedTag);
    copy->setOpacity(kCopyFixed);
    copy->setPosition(shelfPlace(k));
    draggedCopy_ = kNoCloth;
    if (shelfCounter_ > kClothCount) {
        lockNavigation();
        setParticle(this, designCentre(), true);
        // The wait runs on the background if there is one, otherwise on this layer. The callback
        // uses this, so the layer must still exist when it fires.
        kit::afterCall(getBackground() ? static_cast<Node*>(getBackground()) : this, kWardrobeDelay,
                       [this] { goToWardrobe(); });
        return;
    }
    pile_[shelfCounter_ - 1]->setOpacity(kNextCloth);
    showHint(hands_[kPileHint - 1], true);
}

// If no scene could be made, the current one stays up with all its clothes shelved and nothing
// left to drag.
void Ironing_Fun_View::goToWardrobe() {
    Scene* wardrobe = Ironing_Fun_Third_View::createScene();
    if (!wardrobe) {
        logMessage(LogLevel::Error, "ironing", "the wardrobe stage could not be made; staying here");
        return;
    }
    Director::getInstance()->replaceScene(wardrobe);
}
