/*
 * Builds a looping picture of four swimming fish from a table, then hands the running scene over
 * to another one. init() adds the sprites and starts their endless actions; after that nothing
 * moves on until View_change() sets its latch and queues the voice, the sparkle and the switch.
 * The two character classes differ only in the FishSpaLook they pass down, which supplies the next
 * scene's factory, its picture list and two path end points.
 */
#include "game/scenes/care/Pedicure_Leg_Part.h"

#include <string>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/platform/Random.h"
#include "engine/run/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "game/helpers/Feedback.h"
#include "game/helpers/SceneFactory.h"
#include "game/scenes/care/Pedicure.h"
#include "game/scenes/kit/Kit.h"

using namespace eng;

// One leg of a fish's path: a move to a point, or a flip of its picture.
struct FishLeg {
    // The flip kinds carry no data of their own: CreatePlayArea() reads seconds and to for Move
    // alone, so flip rows fill them with 0 and {}.
    enum Kind { Move, FlipOn, FlipOff } kind;
    float seconds;
    Vec2 to;
};

// Plain function pointers let the shared base class preload and create its follow-up scene without
// knowing which character it serves.
struct FishSpaLook {
    Scene* (*pedicure)();
    std::vector<std::string> (*pedicurePictures)();
    Vec2 fish1End;  // where fish 1's loop ends
    Vec2 fish3End;  // where fish 3's loop ends
};

namespace {

// Both stages start fish 1 at (739, 361) and fish 3 at (766, 316). The girl's loops end on those
// points; Daddy's end 30 and 60 points further left, so from the second round on his two fish set
// out from (709, 361) and (706, 316).
const FishSpaLook kGirl = {&Pedicure_Girl::createScene, &Pedicure_Girl::pictures, {739, 361}, {766, 316}};
const FishSpaLook kDaddy = {&Pedicure_Daddy::createScene, &Pedicure_Daddy::pictures, {709, 361}, {706, 316}};

constexpr const char* kBackground = "Pedicure_BG.png";
constexpr const char* kVoice = "itspedicuretime.mp3";
constexpr const char* kBowlPicture = "Pedicure_Bowl.png";
const Vec2 kBowlAt(512, 355);
// Both stages show this leg.
constexpr const char* kLegPicture = "Pedicure_Leg_Girl.png";
const Vec2 kLegAt(479, 242);
constexpr const char* kWaterPicture = "Fish_water.png";
const Vec2 kWaterAt(523, 324);
constexpr uint8_t kOverlayOpacity = 150;
constexpr float kPulseScale = 1.1f;
constexpr float kPulseMin = 3.0f;
constexpr float kPulseSpread = 2.0f;
constexpr const char* kFishPicture = "PV_Fish_1.png";
const Vec2 kFishAnchor(0.0f, 0.4f);
constexpr float kBreathSeconds = 1.0f;

const Vec2 kBurstAt(479, 384);

constexpr const char* kVoiceKey = "Start_Vocal";
constexpr const char* kSparkleKey = "particle_method";

// breathX must keep the sign of scaleX. Fish 2 is mirrored with -0.8 and breathes to -0.85; a
// positive value would drive its scale through zero and turn it round with every breath.
struct FishRow {
    Vec2 start;
    float scaleX, scaleY;
    float breathX, breathY;
    std::vector<FishLeg> path;
};

// The flips take no time, so one round lasts 12, 21, 13 and 16 s and the fish drift out of step.
// Every path ends with FlipOff, because the repeat starts over with the picture unflipped.
std::vector<FishRow> fishRows(const FishSpaLook& look) {
    using L = FishLeg;
    return {
        {{739, 361},
         1.0f,
         1.0f,
         1.05f,
         1.05f,
         {{L::Move, 3, {492, 546}},
          {L::Move, 3, {323, 365}},
          {L::FlipOn, 0, {}},
          {L::Move, 3, {512, 223}},
          {L::Move, 3, look.fish1End},
          {L::FlipOff, 0, {}}}},
        {{315, 172},
         -0.8f,
         0.8f,
         -0.85f,
         0.85f,
         {{L::Move, 5, {661, 522}},
          {L::Move, 7, {673, 172}},
          {L::FlipOn, 0, {}},
          {L::Move, 5, {507, 384}},
          {L::Move, 4, {315, 172}},
          {L::FlipOff, 0, {}}}},
        {{766, 316},
         0.9f,
         0.9f,
         0.95f,
         0.95f,
         {{L::Move, 7, {286, 334}},
          {L::FlipOn, 0, {}},
          {L::Move, 3, {504, 116}},
          {L::Move, 3, look.fish3End},
          {L::FlipOff, 0, {}}}},
        {{700, 461},
         1.0f,
         1.0f,
         1.05f,
         1.05f,
         {{L::Move, 5, {351, 137}},
          {L::FlipOn, 0, {}},
          {L::Move, 3, {650, 188}},
          {L::FlipOff, 0, {}},
          {L::Move, 5, {346, 497}},
          {L::FlipOn, 0, {}},
          {L::Move, 3, {650, 461}},
          {L::FlipOff, 0, {}}}},
    };
}

// 3 + 2 r / 2^32: in [3, 5).
float drawPulseSeconds() { return kPulseMin + kPulseSpread * float(double(randomU32()) / 4294967296.0); }

}  // namespace

Pedicure_Leg_Part_Girl::Pedicure_Leg_Part_Girl() : Pedicure_Leg_Part(kGirl) {}
Scene* Pedicure_Leg_Part_Girl::createScene() { return game::createSceneWithLayer<Pedicure_Leg_Part_Girl>(); }
Pedicure_Leg_Part_Daddy::Pedicure_Leg_Part_Daddy() : Pedicure_Leg_Part(kDaddy) {}
Scene* Pedicure_Leg_Part_Daddy::createScene() {
    return game::createSceneWithLayer<Pedicure_Leg_Part_Daddy>();
}

Pedicure_Leg_Part::Pedicure_Leg_Part(const FishSpaLook& look)
    : LevelFrame(FrameScene::Pedicure_Leg_Part), look_(look) {}

std::string Pedicure_Leg_Part::openingVoiceFile() const { return kVoice; }

bool Pedicure_Leg_Part::init() {
    if (!buildFrame(kBackground)) return false;
    CreatePlayArea();
    finishBuild();
    return true;
}

void Pedicure_Leg_Part::CreatePlayArea() {
    kit::addSprite(this, kBowlPicture, kBowlAt);
    leg_ = kit::addSprite(this, kLegPicture, kLegAt);
    kit::addSprite(this, kWaterPicture, kWaterAt);
    const std::vector<FishRow> rows = fishRows(look_);
    for (size_t k = 0; k < rows.size(); ++k) {
        const FishRow& row = rows[k];
        Sprite* f = kit::addSprite(this, kFishPicture, row.start);
        f->setAnchorPoint(kFishAnchor);
        f->setScaleX(row.scaleX);
        f->setScaleY(row.scaleY);
        // Breathing changes the scale and swimming the position and flip, so the two endless
        // actions can run on one sprite side by side.
        f->runAction(RepeatForever::create(
            Sequence::create(ScaleTo::create(kBreathSeconds, row.breathX, row.breathY),
                             ScaleTo::create(kBreathSeconds, row.scaleX, row.scaleY), nullptr)));
        std::vector<FiniteTimeAction*> legs;
        for (const FishLeg& leg : row.path) {
            if (leg.kind == FishLeg::Move) {
                legs.push_back(MoveTo::create(leg.seconds, leg.to));
            } else {
                legs.push_back(FlipX::create(leg.kind == FishLeg::FlipOn));
            }
        }
        f->runAction(RepeatForever::create(Sequence::create(legs)));
        // fish_ holds kFishCount entries and k is not checked against it, so a row added to
        // fishRows() needs that constant raised too.
        fish_[k] = f;
    }
    overlay_ = kit::addSprite(this, kWaterPicture, kWaterAt);
    overlay_->setOpacity(kOverlayOpacity);
    // Drawn once and built into the repeated action, so the rhythm stays the same for the whole
    // visit. A random value of 2^31 gives 3 + 2 * 0.5 = 4 s.
    pulseUp_ = drawPulseSeconds();
    pulseDown_ = drawPulseSeconds();
    overlay_->runAction(RepeatForever::create(Sequence::create(ScaleTo::create(pulseUp_, kPulseScale),
                                                               ScaleTo::create(pulseDown_, 1.0f), nullptr)));
}

void Pedicure_Leg_Part::View_change() {
    // The latch is set before anything is queued, so a repeated call cannot add a second voice,
    // sparkle or scene switch.
    if (switchStarted_) return;
    switchStarted_ = true;
    // The pedicure comes without a loading screen, so its pictures are
    // decoded while the fish swim; the switch frame then only uploads them.
    Director::getInstance()->getTextureCache()->preloadImages(look_.pedicurePictures());
    scheduleOnce([this](float) { Start_Vocal(); }, kVoiceSeconds, kVoiceKey);
    scheduleOnce([this](float) { particle_method(); }, kSparkleSeconds, kSparkleKey);
    runAction(Sequence::create(DelayTime::create(kSwitchSeconds),
                               CallFunc::create([this] { switchToPedicure(); }), nullptr));
}

void Pedicure_Leg_Part::particle_method() { sparkle_ = kit::burst(this, kBurstAt); }

void Pedicure_Leg_Part::switchToPedicure() {
    Director* director = Director::getInstance();
    // A layer outside any scene gives null here; without the first test that null would match a
    // null running scene and the replacement would go ahead.
    if (!getScene() || director->getRunningScene() != getScene()) return;
    director->replaceScene(look_.pedicure());
}
