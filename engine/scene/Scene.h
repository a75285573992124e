// The root of a tree the director runs. Its content size is the design size.
#pragma once

#include "engine/scene/Node.h"

namespace eng {

class Scene : public Node {
public:
    static Scene* create();
    ~Scene() override;
    bool init() override;

    // Switched off the whole event dispatcher while it was running: input
    // comes back on when this scene leaves the stage (onExit). One scene
    // owns the switch at a time: claiming it takes it from the previous
    // owner, and switching the dispatcher back on frees it.
    void setOwnsInputSwitch(bool owns);
    bool ownsInputSwitch() const { return ownsInputSwitch_; }

    // Leaving the stage (the start of a fade out, or the exit itself) stops
    // the loop sounds that began while this scene was on stage.
    void onExitTransitionDidStart() override;
    void onExit() override;

private:
    friend class EventDispatcher;
    bool ownsInputSwitch_ = false;
};

}  // namespace eng
