// Sprite making and the narrow-screen fitting that every scene layer uses.
#pragma once

#include <string>

#include "engine/base/Types.h"

namespace eng {
class Node;
class Sprite;
}  // namespace eng

// Makes a sprite from the picture (an empty name gives an empty sprite with no
// picture), adds it to the parent at the z-order, places and scales it. The
// z-order is unsigned like the callers' literals, but callers pass -1, -7 and
// the like: the parent receives them as negative z-orders. The parent keeps
// the sprite alive. A null parent logs and gives a sprite nobody holds (it is
// autoreleased at the end of the frame).
eng::Sprite* createSprite(eng::Node* parent, std::string imageFile, const eng::Vec2& position,
                          unsigned int zOrder, float scaleX, float scaleY);

// createSprite plus two mirrored copies of the same picture as children beyond
// its two far edges (left and right when the design is wider than tall, below
// and above otherwise), so the background also fills the strips the
// narrow-screen correction leaves at the window's edges.
eng::Sprite* createSpriteBG(eng::Node* parent, std::string imageFile, const eng::Vec2& position,
                            unsigned int zOrder, float scaleX, float scaleY);

// The narrow-screen correction a scene layer applies to itself while it is
// built: on a narrow screen its x scale (landscape design) or y scale
// (portrait design) becomes phoneScale. The layer shrinks about its centre.
void applyNarrowScreenCorrection(eng::Node* layer);

// True when the design resolution is wider than tall.
bool isLandscapeDesign();

// The design centre: (512, 384) in landscape, (384, 512) in portrait.
eng::Vec2 designCentre();
