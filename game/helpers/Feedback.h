// Sound, sparkle and pulse feedback that every scene gives. None of these
// looks at the sound switch: muting works through the audio volumes.
#pragma once

#include <string>

#include "engine/base/Types.h"

namespace eng {
class Node;
}

// The pick-up sound of tools, items and thumbnails.
void TapItem();
// The sound of menu, next, retry, home, arrow and close buttons.
void TapButton();
// Plays the effect once; its id is not kept.
void playSound(std::string file);
// Stops the last effect started here (its id is in SFX), plays this one and
// keeps its id, so at most one such effect sounds at a time. An empty name
// only stops the last one.
void playSFX(std::string file);
// With stageDone: "ViewDone.mp3" and the falling completion particles above
// the top edge (position unused). Without: a random sparkle sound 2..4 and a
// burst at the position. Bursts remove themselves once they have finished.
void setParticle(eng::Node* parent, const eng::Vec2& position, bool stageDone);
// Scales the node up by 0.1 in 0.2 s and back in 0.2 s; both targets are
// fixed at the call.
void TapEffect(eng::Node* node);
