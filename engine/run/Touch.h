// One finger. Locations are in design space unless they say "InView"
// (window pixels, origin top left).
#pragma once

#include "engine/base/Types.h"

namespace eng {

// Keeps a finger's start, previous and current points side by side in both spaces. The constructor
// sets all of them to the first position, so the delta is zero until moveTo runs.
class Touch {
public:
    Touch(int id, const Vec2& design, const Vec2& view) : id_(id), start_(design), prev_(design), cur_(design),
                                                          startView_(view), prevView_(view), curView_(view) {}

    int getID() const { return id_; }
    Vec2 getLocation() const { return cur_; }
    Vec2 getPreviousLocation() const { return prev_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return cur_ - prev_; }
    Vec2 getLocationInView() const { return curView_; }
    Vec2 getPreviousLocationInView() const { return prevView_; }
    Vec2 getStartLocationInView() const { return startView_; }

    // The current points must be saved before they are overwritten. From (10, 10) a move to (14,
    // 9) gives a delta of (4, -1).
    void moveTo(const Vec2& design, const Vec2& view) {
        prev_ = cur_;
        prevView_ = curView_;
        cur_ = design;
        curView_ = view;
    }

private:
    int id_;
    Vec2 start_, prev_, cur_;
    Vec2 startView_, prevView_, curView_;
};

}  // namespace eng
