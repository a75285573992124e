/*
 * Lets the player join two cables by dragging between loose ends. A press near an open end selects
 * it and starts the spark there, a drag moves the spark until it reaches the partner end, and
 * lifting the finger drops the selection. The selection and the joined marks link these steps, and
 * the pop-up finishes once no end is left open.
 */
#include "game/scenes/car/Engine_CableJoint.h"

#include <cmath>

#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/helpers/Feedback.h"
#include "game/helpers/SceneFactory.h"
#include "game/helpers/SpriteHelpers.h"
#include "game/scenes/car/EngineView.h"

using namespace eng;

namespace {

struct CableRow {
    const char* broken;
    const char* joined;
    Vec2 onCard;
    int z;
};
const CableRow kCables[2] = {{"EV_CV_Cable_1_0.png", "EV_CV_Cable_1_1.png", {396, 314}, 1},
                             {"EV_CV_Cable_2_0.png", "EV_CV_Cable_2_1.png", {405, 219}, 0}};
// Ends 0 and 1 belong to the first cable, 2 and 3 to the second.
const Vec2 kEnds[Engine_CableJoint::kEndCount] = {{455, 334}, {652, 421}, {463, 367}, {729, 291}};
constexpr const char* kSparkFile = "WireSpark.plist";
constexpr float kSparkScale = 0.5f;

// The arrow stands in the pop-up at z-order 5; the overlay fades out in 2 s
// and the card leaves at once.
const EnginePopup::Frame kFrame{false, 5, EngineView::kPipe, 2.0f, 0.0f};

float distance(const Vec2& a, const Vec2& b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

Engine_CableJoint::Engine_CableJoint() : EnginePopup(kFrame) {}

Engine_CableJoint* Engine_CableJoint::create() { return game::createLayer<Engine_CableJoint>(); }

Vec2 Engine_CableJoint::endPoint(int end) { return kEnds[end]; }

void Engine_CableJoint::buildTask() {
    for (int k = 0; k < 2; ++k) {
        cables_[size_t(k)] =
            createSprite(card(), kCables[k].broken, kCables[k].onCard, unsigned(kCables[k].z), 1.0f, 1.0f);
    }
    joined_.fill(false);
    // The spark is a child of the layer, not the card, because touches and kEnds are in layer
    // space. It stays stopped until a pick resets it.
    spark_ = ParticleSystemQuad::create(kSparkFile);
    spark_->setScale(kSparkScale);
    spark_->stopSystem();
    addChild(spark_);
}

void Engine_CableJoint::pick(const Vec2& point) {
    // The first open end in reach wins, not the nearest. Ends 0 and 2 are about 34 apart, so a
    // touch close to both takes end 0 until the first cable is joined.
    for (int end = 0; end < kEndCount; ++end) {
        if (joined_[size_t(end)] || distance(point, kEnds[end]) >= kReach) continue;
        TapItem();
        selection_ = end;
        spark_->setPosition(point);
        spark_->resetSystem();
        arrow()->setPosition(kEnds[partnerOf(end)]);
        return;
    }
}

void Engine_CableJoint::drag(const Vec2& point) {
    spark_->setPosition(point);
    // Needs a live selection, since the partner is used as an index. With end 3 held, the partner
    // is 3 ^ 1 = 2 and the cable is 3 / 2 = 1.
    const int partner = partnerOf(selection_);
    if (distance(point, kEnds[partner]) >= kReach) return;
    parkArrow();
    spark_->stopSystem();
    setParticle(this, designCentre(), false);
    const int pair = selection_ / 2;
    cables_[size_t(pair)]->setTexture(kCables[pair].joined);
    joined_[size_t(selection_)] = true;
    joined_[size_t(partner)] = true;
    selection_ = kNothing;
    for (bool joined : joined_) {
        if (!joined) return;
    }
    finish();
}

void Engine_CableJoint::release() {
    parkArrow();
    spark_->stopSystem();
    // An unfinished drag leaves joined_ alone, so that cable must be started again from either
    // end.
    selection_ = kNothing;
}
