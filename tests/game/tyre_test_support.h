// The tyre with both holes glued and plugged and the paint offered, as if
// the steps before it were played.
#pragma once

#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "game/scenes/car/TyreRepair.h"

inline void plugBothHoles(TyreRepair* tyre) {
    for (int k = 0; k < 2; ++k) {
        tyre->getScrew(k)->setTag(TyreRepair::kScrewPulled);
        tyre->getWaterBar(k)->setPercentage(100);
        tyre->getWaterBar(k)->setOpacity(0);
        tyre->getHole(k)->setOpacity(0);
        tyre->getCream(k)->setScale(1.0f);
        tyre->getPlug(k)->setOpacity(255);
    }
    tyre->icon(TyreRepair::Pliers)->setPositionX(-1000);
    tyre->icon(TyreRepair::Paint)->setPosition(tyre->iconHome(TyreRepair::Paint));
}
