/*
 * Builds two mirrored lamps with three loose pieces each, tells the drag base where the pieces
 * belong, and swaps in the complete lamps at the end. Pieces 0 to 2 belong to the first lamp and 3
 * to 5 to the second, and this split decides position, picture and orientation throughout.
 */
#include "game/scenes/car/Engine_LightRepair.h"

#include <string>

#include "engine/action/Actions.h"
#include "engine/scene/Sprite.h"
#include "game/helpers/SceneFactory.h"
#include "game/helpers/SpriteHelpers.h"
#include "game/scenes/car/EngineView.h"

using namespace eng;

namespace {

constexpr const char* kBackPicture = "EV_LR_Back.png";
constexpr const char* kFullPicture = "EV_LR_Full.png";
const Vec2 kBackOnCard(270.65f, 406.7f);
const Vec2 kPieceAt[Engine_LightRepair::kPieceCount] = {{193, 310}, {386, 254}, {541, 320},
                                                        {649, 214}, {740, 413}, {783, 231}};
// Fixed points of the pop-up layer, whatever the card's size.
const Vec2 kDropAt[Engine_LightRepair::kPieceCount] = {{644, 507}, {645, 506}, {645, 506},
                                                       {379, 508}, {378, 507}, {378, 508}};
constexpr float kSecondLampTurn = 120.0f;
constexpr float kFadeSeconds = 0.5f;

// The arrow stands in the pop-up at z-order 7; the overlay fades out in 3 s
// and the card leaves 1 s after the last piece.
const EnginePopup::Frame kFrame{false, 7, EngineView::kScrews, 3.0f, 1.0f};

// Both lamps share three pictures, so the index wraps: k = 4 gives 4 % 3 + 1 = 2, the same picture
// as k = 1.
std::string numbered(const char* stem, int k) { return stem + std::to_string(k % 3 + 1) + ".png"; }

}  // namespace

Engine_LightRepair::Engine_LightRepair() : EngineDragPopup(kFrame) {}

Engine_LightRepair* Engine_LightRepair::create() { return game::createLayer<Engine_LightRepair>(); }

void Engine_LightRepair::buildTask() {
    const float w = card()->getContentSize().width;
    // The second back is placed by mirroring the first across the card's width: on a card 1000
    // wide, x would be 1000 - 270.65 = 729.35.
    const Vec2 backAt[2] = {kBackOnCard, Vec2(w - kBackOnCard.x, kBackOnCard.y)};
    for (int i = 0; i < 2; ++i)
        backs_[size_t(i)] = createSprite(card(), kBackPicture, backAt[i], 0, 1.0f, 1.0f);
    backs_[1]->setFlippedX(true);
    std::vector<std::pair<std::string, Vec2>> pieces;
    for (int k = 0; k < kPieceCount; ++k) {
        targets_[size_t(k)] =
            createSprite(card(), numbered("EV_LR_Back_", k), backAt[k < 3 ? 0 : 1], 0, 1.0f, 1.0f);
        pieces.emplace_back(numbered("EV_LR_Move_", k), kPieceAt[k]);
    }
    addItems(pieces);
    // Turns target and loose piece alike, so that they match when the piece is dropped. This has
    // to follow addItems, because it reads items_.
    for (int k = 3; k < kPieceCount; ++k) {
        for (Sprite* s : {targets_[size_t(k)], items_[size_t(k)]}) {
            s->setFlippedY(true);
            s->setRotation(kSecondLampTurn);
        }
    }
}

Vec2 Engine_LightRepair::targetPoint(int k) const { return kDropAt[k]; }

Vec2 Engine_LightRepair::arrowPoint(int k) const { return kDropAt[k]; }

// Arrow, target and resting place share one table, so a changed drop point moves all three
// together.
Vec2 Engine_LightRepair::placedPoint(int k) const { return kDropAt[k]; }

void Engine_LightRepair::onAllPlaced() {
    // The backs change at once while the pieces fade over them. The 0.5 s fade fits within the 1 s
    // before the card leaves.
    for (Sprite* back : backs_) back->setTexture(kFullPicture);
    for (int k = 0; k < kPieceCount; ++k) {
        targets_[size_t(k)]->runAction(FadeOut::create(kFadeSeconds));
        items_[size_t(k)]->runAction(FadeOut::create(kFadeSeconds));
    }
    finish();
}
