// The machinery the three car tool games share, written once: the panel of
// tool icons whose opacity is their state, the use tool dragged by the
// finger, the snap to a target with input held off for the animation, the
// completion step that sparkles, sends the tool home and offers the next
// tool, the jumping indication arrows and the tool's loop sound.
//
// The tools are the kit's tool steps in a rack: the rack knows which touch
// holds which tool, picks an icon at 255 under the finger, holds the use
// tool at its grip, sends it home and shows its icon again. What stays here
// is the car games' own: the panel's offer and retire marks (an icon that
// slides in and out, or lights and dims), the arrows, and the end of a use
// that a timed sub-step calls itself.
//
// Each scene names its row of the value table (how a tool is offered and
// retired, where the tool stands from the finger, how fast it goes home)
// and adds its tools; its own targets and sub-steps stay in the scene,
// which hears of every move of the held tool through toolMoved().
#pragma once

#include <functional>
#include <string>

#include "game/scenes/kit/Kit.h"
#include "game/scenes/kit/ToolStep.h"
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
    static constexpr int kHeldZ = 10;
    static constexpr float kSlide = 1000.0f;
    static constexpr float kPanelLeaves = 1500.0f;
    static const eng::Vec2 kLightPoint[2];

    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;

    // Ends the current tool use: the loop and the last one-shot stop, the
    // arrows go, and a held tool flies home while its icon shows again.
    void toolTouchEnd();

    // The tool in the finger, -1 when none; tools count from 0 in panel
    // order.
    int heldTool() const { return rack_.held() - 1; }
    std::string heldForTouch() const override { return rack_.heldDescription(); }
    eng::Sprite* icon(int i) const { return step(i).icon(); }
    eng::Sprite* useTool(int i) const { return step(i).tool(); }
    const eng::Vec2& iconHome(int i) const { return step(i).setup().home; }
    int toolCount() const { return rack_.count(); }
    const kit::LoopSound& toolLoop() const { return toolLoop_; }
    const CarToolValues& toolValues() const { return values_; }

    // An "ArrowIndication.png" at the parking point, jumping in place
    // forever.
    static eng::Sprite* makeArrow(eng::Node* parent, int z);

protected:
    explicit CarToolFrame(FrameScene scene);

    // The level frame's build up to the buttons, the background and the
    // light; the hand starts empty.
    bool buildToolFrame();

    // Adds a tool: its icon on the panel parent, its use tool parked in
    // this layer, held at the touch + `dragGrip` while dragged. Icons of a
    // SlideIn scene start 1000 left of their home.
    void addTool(eng::Node* iconParent, const std::string& iconFile, const std::string& useFile,
                 const eng::Vec2& home, int iconZ, const eng::Vec2& dragGrip);
    // A tool that is tapped, not dragged: picking its icon runs `onTap`.
    void addTapTool(eng::Node* iconParent, const std::string& iconFile, const std::string& useFile,
                    const eng::Vec2& home, int iconZ, std::function<void()> onTap);

    // The first icon at 255 under the touch point taken into the finger of
    // this touch (its use tool at the touch point plus the scene's pick
    // offset), or tapped; the held tool, -1 when nothing is held.
    int pickTool(eng::Touch* touch);
    // The held tool's move, after it has followed the finger: the scene's
    // hit test for it.
    virtual void toolMoved(int tool) { (void)tool; }
    // A sub-step keeps the held tool where it is and empties the hand
    // without sending it home (a plug that stays in its hole).
    void letGoOfTool();
    // Offers the tool: slides its icon in over `seconds`, or lights it.
    void offerTool(int i, float seconds = 0.2f);
    // Retires a tool whose targets are all done.
    void retireTool(int i, float seconds = 0.2f);
    // The last tool's completion in the dent and wash games.
    void endLevelWithPanel(eng::Node* panel);

    // Hides the scene's arrows and stops its tool effects (toolTouchEnd's
    // second step).
    virtual void hideIndication() {}

    kit::LoopSound toolLoop_;

private:
    kit::ToolStep::Setup toolSetup(eng::Node* iconParent, const std::string& iconFile,
                                   const std::string& useFile, const eng::Vec2& home, int iconZ);
    const kit::ToolStep& step(int i) const { return *rack_.step(i + 1); }

    kit::ToolRack rack_;
    const CarToolValues& values_;
};
