// The root of a tree the director runs. Its content size is the design size.
#pragma once

#include "engine/scene/Node.h"

namespace eng {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

    // Switched off the whole event dispatcher while it was running: the
    // director gives input back when this scene leaves the stage.
    void setOwnsInputSwitch(bool owns) { ownsInputSwitch_ = owns; }
    bool ownsInputSwitch() const { return ownsInputSwitch_; }

    void onExit() override;

private:
    bool ownsInputSwitch_ = false;
};

}  // namespace eng
