// The machinery the three car tool games share, written once: the panel of
// tool icons whose opacity is their state, the use tool dragged by the
// finger, the snap to a target with input held off for the animation, the
// completion step that sparkles, sends the tool home and offers the next
// tool, the jumping indication arrows and the tool's loop sound.
//
// Each scene names its row of the value table (how a tool is offered and
// retired, where the tool stands from the finger, how fast it goes home)
// and fills the tool lists; its own targets and sub-steps stay in the
// scene.
#pragma once

#include <string>
#include <vector>

#include "game/scenes/kit/Kit.h"
#include "game/scenes/shell/LevelFrame.h"

namespace eng {
class Layer;
class Sprite;
}  // namespace eng

struct CarToolValues {
    enum class Offer { SlideIn, Light };
    FrameScene scene;
    const char* background;
    Offer offer;  // SlideIn: icons wait off the screen and slide in
    eng::Vec2 pickOffset;
    float iconBackDelay;  // after a release, the icon shows again
    float homeSeconds;    // the use tool flies back to its icon home
    float releaseHold;    // input off on a release; 0: none
    uint8_t retiredMark;  // the icon's final opacity (Light scenes)
    int parkedZ;          // the use tools' z-order while parked
    bool soundOffFirstOnRelease;
};

const CarToolValues& carToolValues(FrameScene scene);

class CarToolFrame : public LevelFrame {
public:
    static constexpr uint8_t kOffered = 255;
    static constexpr uint8_t kWaiting = 150;
    static constexpr uint8_t kInHand = 0;
    static constexpr int kHeldZ = 10;
    static constexpr float kSlide = 1000.0f;
    static constexpr float kPanelLeaves = 1500.0f;
    static const eng::Vec2 kLightPoint[2];

    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;

    // Ends the current tool use: the loop and the last one-shot stop, the
    // arrows go, and a held tool flies home while its icon shows again.
    void toolTouchEnd();

    int heldTool() const { return heldTool_; }
    eng::Sprite* icon(int i) const { return icons_[size_t(i)]; }
    eng::Sprite* useTool(int i) const { return useTools_[size_t(i)]; }
    const eng::Vec2& iconHome(int i) const { return iconHomes_[size_t(i)]; }
    int toolCount() const { return int(icons_.size()); }
    const kit::LoopSound& toolLoop() const { return toolLoop_; }
    const CarToolValues& toolValues() const { return values_; }

    // An "ArrowIndication.png" at the parking point, jumping in place
    // forever.
    static eng::Sprite* makeArrow(eng::Node* parent, int z);

protected:
    explicit CarToolFrame(FrameScene scene);

    // The level frame's build up to the buttons, the background, the light
    // and held tool -1.
    bool buildToolFrame();

    // Adds a tool: its icon on the panel parent, its use tool parked in
    // this layer. Icons of a SlideIn scene start 1000 left of their home.
    void addTool(eng::Node* iconParent, const std::string& iconFile, const std::string& useFile,
                 const eng::Vec2& home, int iconZ);

    // The first icon at 255 under the touch point; -1 when there is none
    // or a tool is already held.
    int offeredIconUnderTouch() const;
    // That icon taken into the finger (its use tool at the touch point plus
    // the scene's pick offset); -1 when nothing is picked.
    int pickTool();
    // The held use tool follows the finger at the offset.
    void dragHeldTool(const eng::Vec2& offset);
    // Offers the tool: slides its icon in over `seconds`, or lights it.
    void offerTool(int i, float seconds = 0.2f);
    // Retires a tool whose targets are all done.
    void retireTool(int i, float seconds = 0.2f);
    // The last tool's completion in the dent and wash games.
    void endLevelWithPanel(eng::Node* panel);

    // Hides the scene's arrows and stops its tool effects (toolTouchEnd's
    // second step).
    virtual void hideIndication() {}

    std::vector<eng::Sprite*> icons_;
    std::vector<eng::Sprite*> useTools_;
    std::vector<eng::Vec2> iconHomes_;
    int heldTool_ = -1;
    kit::LoopSound toolLoop_;

private:
    const CarToolValues& values_;
};
