/*
 * Four patches are dragged onto the holes of a pipe shown on the pop-up's card. buildTask puts
 * down the pipe and the hole sprites, then passes the patches to addItems; targetPoint, arrowPoint
 * and placedPoint supply positions, and onPlaced closes one hole. An index k means the same hole
 * and patch in both tables and in holes_.
 */
#include "game/scenes/car/Engine_PipeRepair.h"

#include <string>

#include "engine/action/Actions.h"
#include "engine/scene/Sprite.h"
#include "game/helpers/SceneFactory.h"
#include "game/helpers/SpriteHelpers.h"
#include "game/scenes/car/EngineView.h"
#include "game/scenes/shell/LevelFrame.h"

using namespace eng;

namespace {

constexpr const char* kPipePicture = "EV_PR_Pipe.png";
constexpr float kPipeLeftOfCentre = 30.0f;
const Vec2 kHoleOnCard[Engine_PipeRepair::kHoleCount] = {{740, 288}, {384, 154}, {87, 333}, {80, 218}};
const Vec2 kPatchAt[Engine_PipeRepair::kHoleCount] = {
    {300.15f, 507.24f}, {500, 357.07f}, {670, 351.75f}, {550, 506.02f}};
constexpr float kHoleFadeSeconds = 0.5f;

// The arrow stands on the card at z-order 5; the overlay fades out in 3 s
// and the card leaves 1 s after the last patch.
const EnginePopup::Frame kFrame{true, 5, EngineView::kLights, 3.0f, 1.0f};

// Picture numbers start at 1 while k starts at 0: part(0, 1) is "EV_PR_Part_1_1.png". State 0 is
// the hole, state 1 its patch.
std::string part(int k, int state) {
    return "EV_PR_Part_" + std::to_string(k + 1) + "_" + std::to_string(state) + ".png";
}

}  // namespace

Engine_PipeRepair::Engine_PipeRepair() : EngineDragPopup(kFrame) {}

Engine_PipeRepair* Engine_PipeRepair::create() { return game::createLayer<Engine_PipeRepair>(); }

void Engine_PipeRepair::buildTask() {
    const Size size = card()->getContentSize();
    createSprite(card(), kPipePicture, Vec2(size.width * 0.5f - kPipeLeftOfCentre, size.height * 0.5f), 0,
                 1.0f, 1.0f);
    std::vector<std::pair<std::string, Vec2>> patches;
    for (int k = 0; k < kHoleCount; ++k) {
        holes_[size_t(k)] = createSprite(card(), part(k, 0), kHoleOnCard[k], 0, 1.0f, 1.0f);
        patches.emplace_back(part(k, 1), kPatchAt[k]);
    }
    addItems(patches);
}

// The hole is a child of the card, so its centre goes through world space into this pop-up's own
// space.
Vec2 Engine_PipeRepair::targetPoint(int k) const {
    const Sprite* hole = holes_[size_t(k)];
    const Size size = hole->getContentSize();
    return convertToNodeSpace(hole->convertToWorldSpace(Vec2(size.width / 2, size.height / 2)));
}

// Unlike targetPoint this stays in card space, because the arrow stands on the card.
Vec2 Engine_PipeRepair::arrowPoint(int k) const { return holes_[size_t(k)]->getPosition(); }

Vec2 Engine_PipeRepair::placedPoint(int) const { return LevelFrame::kParked; }

// The hole sprite itself takes on the patch picture and fades, which uncovers the pipe beneath;
// the dragged patch goes to placedPoint.
void Engine_PipeRepair::onPlaced(int k) {
    Sprite* hole = holes_[size_t(k)];
    hole->setTexture(part(k, 1));
    hole->runAction(FadeOut::create(kHoleFadeSeconds));
}

void Engine_PipeRepair::onAllPlaced() { finish(); }
