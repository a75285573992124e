/*
 * Scrolls a road past a standing car and ends the run when the car's first tyre meets a barrier.
 * The first press of the accelerator calls startDriving, which sets two things going side by side:
 * moveCar, a delayed action on the home button that re-arms itself and moves the road, and update,
 * which adds up game time in clock_ and tests for a crash. The pedal actions change speed_, and
 * driveStep reads it at its next step. Tiles and barriers are fixed rings of sprites: one that
 * leaves on the left is put behind its predecessor in the ring.
 */
#include "game/scenes/car/LongDriveView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/action/Actions.h"
#include "engine/platform/Random.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/app/Feedback.h"
#include "game/app/Globals.h"
#include "game/app/Navigation.h"
#include "game/app/SceneFactory.h"
#include "game/app/SpriteHelpers.h"
#include "game/scenes/car/LongDriveDone.h"
#include "game/scenes/kit/CarBuilder.h"
#include "game/scenes/shell/CharacterRig.h"

using namespace eng;

namespace {

constexpr const char* kBackground = "LS_bg.png";
constexpr const char* kSkyFile = "SkyParticle.plist";
constexpr int kSkyZ = 50;
constexpr int kButtonZ = 100;
constexpr const char* kHomePicture = "setting_Home.png";
constexpr const char* kBoardPicture = "LD_Bord.png";
constexpr int kBoardZ = 10;
constexpr float kBoardYLandscape = 718.0f;
constexpr float kBoardYPortrait = 974.0f;
constexpr const char* kScoreFont = "arial.ttf";
constexpr float kScoreFontSize = 30.0f;
constexpr const char* kAcceleratorPicture = "LS_Next2.png";
constexpr float kAcceleratorXLandscape = 894.0f;  // plus the edge offset
constexpr float kAcceleratorXPortrait = 638.0f;
constexpr float kAcceleratorY = 100.0f;
constexpr const char* kLanePicture = "LD_UpDown.png";
constexpr float kLaneButtonX = 80.0f;  // minus the edge offset
constexpr float kUpY = 250.0f;
constexpr float kDownY = 120.0f;
constexpr float kTapPulse = 0.1f;
constexpr float kTapPulseScale = 0.9f;
// The accelerator's repeating speed change, told apart from its pulse.
constexpr int kPedalAction = 18;

// ---- parallax ----
constexpr const char* kRoadPicture = "LS_Road.png";
constexpr int kRoadZ = 2;

// ---- lanes: 0 upper, 1 lower ----
struct LaneRow {
    float barrierStartY;
    float barrierRecycledY;
    // The z-orders interleave: upper barrier 9, upper car 10, lower barrier 11, lower car 12. A
    // car in the upper lane is thus drawn over its own lane's barriers and behind those of the
    // lower lane.
    int barrierZ;
    Vec2 car;
    int carZ;
};
// A recycled barrier sits a little lower than one placed at the start.
const LaneRow kLanes[2] = {{262.8f, 255.0f, 9, {-263.66f, -14.4f}, 10},
                           {158.4f, 151.0f, 11, {-263.66f, -116.4f}, 12}};

// The negative x scale mirrors the whole car layer, so points on the car have to be converted
// through world space before they are compared with the road.
constexpr float kCarScaleX = -0.5f;
constexpr float kCarScaleY = 0.5f;

// ---- barriers ----
constexpr float kFirstBarrierBeyond = 200.0f;
constexpr float kGapMin = 400.0f;
constexpr float kGapSpan = 200.0f;
// Both limits are centre positions of a barrier: below 135 it scores, and below -150, less
// phonePosChange, it is recycled.
constexpr float kScoredBehindX = 135.0f;
constexpr float kRecycleBehindX = -150.0f;

// ---- the drive ----
constexpr float kLoopDelay = 0.01f;
constexpr float kSpeedUpEvery = 0.1f;
constexpr float kSlowDownEvery = 1.0f;
constexpr float kBounce = 2.0f;
constexpr int kTyreUp = 10;
constexpr int kTyreDown = 1;
// A long stall (a window dragged, a debugger) would otherwise jump the road
// ahead by seconds at once.
constexpr float kLongestStep = 0.05f;
// A frame of exactly the drive's pace at the top speed is one piece, though
// its game time comes out a hair over 1/60 s in float.
constexpr float kPieceSlack = 1.0e-3f;

std::string barrierPicture() { return "LD_Barrier_" + std::to_string(randomU32() % 3 + 1) + ".png"; }

// Scales a 32-bit draw to a distance from 400 to 600. A draw of 2147483648 is half the range and
// gives 400 + 0.5 * 200 = 500.
float gap() { return kGapMin + float(double(randomU32()) / 4294967296.0) * kGapSpan; }

int randomBit() { return int(randomU32() & 1u); }

bool holds(const Node* node, const Vec2& point) { return node->getBoundingBox().containsPoint(point); }

}  // namespace

LongDriveView::LongDriveView() : LevelFrame(FrameScene::LongDriveView) {}

Scene* LongDriveView::createScene() { return game::createSceneWithLayer<LongDriveView>(); }

bool LongDriveView::init() {
    if (!buildFrame(kBackground)) return false;
    const bool landscape = isLandscapeDesign();
    const float edge = edgeButtonOffset();
    ParticleSystem* sky = ParticleSystemQuad::create(kSkyFile);
    sky->setPosition(designCentre());
    addChild(sky, kSkyZ);
    home_ = createSprite(this, kHomePicture, Vec2(55.0f - edge, topButtonRowY()), kButtonZ, 1.0f, 1.0f);
    setLockNode(home_);
    createBG();
    // The car must come before its passengers: createDaddy and createGirl seat them on car_, which
    // is null until then.
    createCAR();
    createDaddy();
    createGirl();
    board_ = createSprite(this, kBoardPicture,
                          Vec2(designCentre().x, landscape ? kBoardYLandscape : kBoardYPortrait), kBoardZ,
                          1.0f, 1.0f);
    scoreLabel_ = Label::createWithTTF("Score:0", kScoreFont, kScoreFontSize, Size::ZERO,
                                       TextHAlignment::CENTER, TextVAlignment::CENTER);
    const Size board = board_->getContentSize();
    scoreLabel_->setPosition(board.width / 2, board.height / 2);
    // The label's tag is the score itself, not a copy; score() reads it back, so tag and text must
    // change together.
    scoreLabel_->setTag(0);
    board_->addChild(scoreLabel_);
    accelerator_ = createSprite(
        this, kAcceleratorPicture,
        Vec2(landscape ? kAcceleratorXLandscape + edge : kAcceleratorXPortrait + edge, kAcceleratorY),
        kButtonZ, 1.0f, 1.0f);
    accelerator_->setTag(kNeverPressed);
    up_ = createSprite(this, kLanePicture, Vec2(kLaneButtonX - edge, kUpY), kButtonZ, 1.0f, 1.0f);
    up_->setFlippedY(true);
    down_ = createSprite(this, kLanePicture, Vec2(kLaneButtonX - edge, kDownY), kButtonZ, 1.0f, 1.0f);
    speed_ = kMinSpeed;
    finishBuild();
    return true;
}

void LongDriveView::createBG() {
    const Vec2 centre = designCentre();
    for (int k = 0; k < kLayerCount; ++k) {
        const std::string picture = "LS_bg" + std::to_string(k + 1) + ".png";
        for (int t = 0; t < kTilesPerLayer; ++t) {
            Sprite* tile = Sprite::create(picture);
            float x = centre.x;
            if (t > 0) {
                const Sprite* before = tiles_[size_t(k)][size_t(t - 1)];
                // Positions are centres and the tiles of a layer share one picture, so one width
                // between centres joins them edge to edge.
                x = before->getPositionX() + before->getContentSize().width;
            }
            tile->setPosition(x, centre.y);
            // Mirroring every second tile makes equal picture edges meet. The tile count has to
            // stay even, or two tiles facing the same way would meet where the ring closes.
            tile->setFlippedX(t % 2 == 1);
            // Layer 0 gets z-order 5 and layer 4 gets 1, so the nearest and fastest layer is in
            // front.
            addChild(tile, kLayerCount + 1 - (k + 1));
            if (k == 0) {
                const Size size = tile->getContentSize();
                createSprite(tile, kRoadPicture, Vec2(size.width / 2, size.height / 2), kRoadZ, 1.0f, 1.0f);
            }
            tiles_[size_t(k)][size_t(t)] = tile;
        }
    }
    const float width = isLandscapeDesign() ? 1024.0f : 768.0f;
    float x = width + kFirstBarrierBeyond + phonePosChange;
    for (int i = 0; i < kBarrierCount; ++i) {
        Sprite* barrier = Sprite::create(barrierPicture());
        // The first barrier stands at the start distance itself and later ones a gap further on,
        // so array order is also left-to-right order. reSetBarrier relies on that.
        if (i > 0) x += gap();
        const LaneRow& lane = kLanes[randomBit()];
        barrier->setPosition(x, lane.barrierStartY);
        barrier->setTag(kPlacedAtStart);
        addChild(barrier, lane.barrierZ);
        barriers_[size_t(i)] = barrier;
    }
}

void LongDriveView::createCAR() {
    car_ = Layer::create();
    car_->setScale(kCarScaleX, kCarScaleY);
    addChild(car_);
    // Random bit 1 puts the car in the upper lane.
    setLane(randomBit() == 1 ? 0 : 1);
    const kit::BuiltCar car = kit::CarBuilder::build(car_, kit::cars::roadCar());
    firstTyre_ = car.part(kit::CarPart::FirstTyre);
    secondTyre_ = car.part(kit::CarPart::SecondTyre);
    firstTyre_->setTag(0);
}

void LongDriveView::createDaddy() { rigs::seatDaddy(car_); }

void LongDriveView::createGirl() { rigs::seatGirl(car_); }

// Any value but 0 means the lower lane. The car jumps there at once, and the z-order changes with
// the position so that it is drawn correctly between the barriers. Needs car_.
void LongDriveView::setLane(int lane) {
    lane_ = lane == 0 ? 0 : 1;
    car_->setLocalZOrder(kLanes[lane_].carZ);
    car_->setPosition(kLanes[lane_].car);
}

int LongDriveView::score() const { return scoreLabel_->getTag(); }

// ---- touches ----

void LongDriveView::press(Sprite* button) {
    button->runAction(Sequence::create(ScaleTo::create(kTapPulse, kTapPulseScale),
                                       ScaleTo::create(kTapPulse, 1.0f), nullptr));
}

bool LongDriveView::onTouchesBegan(Touch* touch, Event*) {
    if (!beginTouch(touch)) return true;
    const Vec2& p = touchPoint();
    if (holds(home_, p)) {
        TapButton();
        lockNavigation();
        pulseThen(home_, [] { routeTo(20, true); });
    } else if (holds(up_, p)) {
        TapItem();
        press(up_);
        setLane(0);
    } else if (holds(down_, p)) {
        TapItem();
        press(down_);
        setLane(1);
    } else if (holds(accelerator_, p)) {
        TapItem();
        // Clears a slow-down still running from the last release, and an unfinished pulse; the new
        // pulse below ends at scale 1.
        accelerator_->stopAllActions();
        accelerator_->setTag(kHeld);
        press(accelerator_);
        // While the drive runs, home_ has the pending moveCar action, so a later press does not
        // start a second loop. A pending return to the map also counts as a running action and
        // keeps the drive from starting.
        if (home_->getNumberOfRunningActions() == 0) startDriving();
        runPedal(kSpeedUpEvery, [this] { speedUp(); });
    }
    return true;
}

void LongDriveView::onTouchesEnded(Touch* touch, Event*) {
    endTouch(touch);
    // A touch that ends when the pedal is not held, such as a tap on a lane button before the
    // first press, must not start the slow-down.
    if (accelerator_->getTag() != kHeld) return;
    accelerator_->setTag(kReleased);
    accelerator_->stopActionByTag(kPedalAction);
    runPedal(kSlowDownEvery, [this] { slowDown(); });
}

// Speeding up and slowing down share one action tag, so callers stop the old change before they
// start the new one; with both running they would work against each other.
void LongDriveView::runPedal(float every, std::function<void()> step) {
    Action* pedal = RepeatForever::create(
        Sequence::create(DelayTime::create(every), CallFunc::create(std::move(step)), nullptr));
    pedal->setTag(kPedalAction);
    accelerator_->runAction(pedal);
}

// A release or the top speed stops only the speed change: stopping every
// action would also cut the button's own 0.1 s pulse and leave it shrunk.
void LongDriveView::speedUp() {
    if (speed_ >= kMaxSpeed) {
        speed_ = kMaxSpeed;
        accelerator_->stopActionByTag(kPedalAction);
        return;
    }
    // One point every 0.1 s takes the speed from 5 to 50 in 45 calls, about 4.5 s. The next call
    // finds the limit and stops the action.
    ++speed_;
}

// One point a second makes coasting from 50 down to 5 last about 45 s. The car does not stop,
// since the speed stays at kMinSpeed.
void LongDriveView::slowDown() {
    if (speed_ < kMinSpeed + 1) {
        speed_ = kMinSpeed;
        accelerator_->stopActionByTag(kPedalAction);
        return;
    }
    --speed_;
}

// ---- the drive ----

void LongDriveView::startDriving() {
    driving_ = true;
    // Starts the measurement here, so the first moveCar covers just the time since this press.
    lastStep_ = clock_;
    // The first step runs at once, one frame's worth.
    driveStep(kStepSeconds);
    home_->runAction(
        Sequence::create(DelayTime::create(kLoopDelay), CallFunc::create([this] { moveCar(); }), nullptr));
    scheduleUpdate();
}

void LongDriveView::moveCar() {
    // The distance follows the measured time and not kLoopDelay, which just sets the earliest next
    // call. Time beyond the limit is dropped for good, because lastStep_ moves on to the full
    // clock below.
    const float seconds = std::min(float(clock_ - lastStep_), kLongestStep);
    lastStep_ = clock_;
    driveStep(seconds);
    home_->runAction(
        Sequence::create(DelayTime::create(kLoopDelay), CallFunc::create([this] { moveCar(); }), nullptr));
}

void LongDriveView::driveStep(float seconds) {
    const float total = float(speed_) * seconds / kStepSeconds;
    // A longer frame than the drive's own pace could carry a barrier clean
    // over the tyre between two collision tests, so the barriers go in
    // pieces no longer than one step at the top speed, narrower than any
    // barrier box. A piece that meets the tyre ends the step there, and the
    // per-frame update ends the run as it would at 60 frames a second. A
    // step of that pace or less is one piece, as before.
    const int pieces = std::max(1, int(std::ceil(total / float(kMaxSpeed) - kPieceSlack)));
    // At speed 50 a step of 0.05 s covers 150 points, which makes three pieces of 50. At speed 5
    // and 1/60 s it covers 5 points in one piece. A step of zero seconds still counts as one
    // piece, so there is no division by zero.
    const float piece = total / float(pieces);
    float s = 0.0f;
    for (int n = 0; n < pieces; ++n) {
        moveBarriers(piece);
        s += piece;
        // The last piece needs no test here, as update makes it. s holds the distance really
        // covered, so after an early end the background and tyres stop with the barriers.
        if (n + 1 < pieces && collidingBarrier() >= 0) break;
    }
    for (int k = 0; k < kLayerCount; ++k) {
        // Layer k moves at 1/(k + 1) of the road's speed: for s = 30 the five layers move 30, 15,
        // 10, 7.5 and 6 points.
        for (Sprite* tile : tiles_[size_t(k)]) tile->setPositionX(tile->getPositionX() - s / float(k + 1));
    }
    for (int t = 0; t < kTilesPerLayer; ++t) {
        for (int k = 0; k < kLayerCount; ++k) {
            Sprite* tile = tiles_[size_t(k)][size_t(t)];
            if (tile->getPositionX() >= -0.5f * tile->getContentSize().width - 2.0f * phonePosChange)
                continue;
            // The predecessor of tile 0 is tile 3. Measuring from its present position, and not
            // from a fixed x, keeps the joint closed however far the tile has overshot the edge.
            const Sprite* before = tiles_[size_t(k)][size_t((t + kTilesPerLayer - 1) % kTilesPerLayer)];
            tile->setPositionX(before->getPositionX() + before->getContentSize().width);
        }
    }
    firstTyre_->setRotation(firstTyre_->getRotation() - s);
    secondTyre_->setRotation(firstTyre_->getRotation());
    // The tag flips at each step, so the tyre goes down by 2 and up by 2 in turn and its height
    // does not drift.
    if (firstTyre_->getTag() == kTyreUp) {
        firstTyre_->setTag(kTyreDown);
        firstTyre_->setPositionY(firstTyre_->getPositionY() + kBounce);
    } else {
        firstTyre_->setTag(kTyreUp);
        firstTyre_->setPositionY(firstTyre_->getPositionY() - kBounce);
    }
    secondTyre_->setPositionY(firstTyre_->getPositionY());
}

void LongDriveView::moveBarriers(float s) {
    // All barriers move before one is recycled; otherwise a barrier placed behind a predecessor
    // that had yet to move would end up closer to it than its gap.
    for (Sprite* barrier : barriers_) barrier->setPositionX(barrier->getPositionX() - s);
    for (int i = 0; i < kBarrierCount; ++i) {
        Sprite* barrier = barriers_[size_t(i)];
        // The tag makes a barrier count once: moving from 150 to 130 it scores, and further steps
        // find kScored until reSetBarrier changes the tag.
        if (barrier->getPositionX() < kScoredBehindX && barrier->getTag() != kScored) {
            barrier->setTag(kScored);
            const int points = scoreLabel_->getTag() + 1;
            scoreLabel_->setTag(points);
            scoreLabel_->setString("Score:" + std::to_string(points));
        }
        if (barrier->getPositionX() < kRecycleBehindX - phonePosChange) reSetBarrier(i);
    }
}

void LongDriveView::reSetBarrier(int index) {
    Sprite* barrier = barriers_[size_t(index)];
    // Index 0 goes behind barrier 9, the others behind index - 1. The barriers pass the left edge
    // in array order, so the predecessor is the last one in the row.
    const Sprite* before = barriers_[size_t((index + kBarrierCount - 1) % kBarrierCount)];
    const LaneRow& lane = kLanes[randomBit()];
    barrier->setPosition(before->getPositionX() + gap(), lane.barrierRecycledY);
    barrier->setLocalZOrder(lane.barrierZ);
    // Clears kScored, so the barrier can score again on its next pass.
    barrier->setTag(kRecycled);
    barrier->setTexture(barrierPicture());
    ++recycled_;
}

Vec2 LongDriveView::tyrePoint() const {
    return convertToNodeSpace(firstTyre_->getParent()->convertToWorldSpace(firstTyre_->getPosition()));
}

// A barrier in the other lane is missed simply because the tyre's height lies outside its box. The
// lowest matching index is returned.
int LongDriveView::collidingBarrier() const {
    const Vec2 tyre = tyrePoint();
    for (int i = 0; i < kBarrierCount; ++i) {
        if (holds(barriers_[size_t(i)], tyre)) return i;
    }
    return -1;
}

void LongDriveView::update(float dt) {
    clock_ += double(dt);
    if (collidingBarrier() >= 0) crash();
}

void LongDriveView::crash() {
    // The rest must run once, or a second score screen would be laid over the first.
    if (crashed_) return;
    crashed_ = true;
    driving_ = false;
    home_->setOpacity(kLocked);
    // The drive loop lives on home_, so this ends it.
    home_->stopAllActions();
    unscheduleUpdate();
    // create may return null; the run then stays stopped with no screen added.
    if (LongDriveDone* done = LongDriveDone::create(score())) addChild(done, kScoreScreenZ);
}
