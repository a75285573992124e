// The pedicure that follows the fish spa (levels 5 and 7), for the girl's
// leg and for Daddy's: one program with a table of differences (pictures
// and toe points).
//
// Six steps in any order but one: clip the five cracked toenails (the
// clipper lets go after every cut), cream the five leg spots, wipe the five
// old polishes off, wax the five toes; once waxed, lay a sticker on each
// toe, one pick each, and then tap the five stickers to rip them off. Each
// step counts once; the sixth runs the finish and the trio leads on.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "game/scenes/kit/ToolStep.h"
#include "game/scenes/shell/LevelFrame.h"

namespace eng {
class Scene;
class Sprite;
}  // namespace eng

struct PedicureLook;

class Pedicure : public LevelFrame {
public:
    static constexpr int kToeCount = 5;
    static constexpr int kStepCount = 6;

    // The held-tool numbers; 12 to 16 hold the hand while a rip's finger is down.
    enum Tool {
        kNoTool = 0,
        kClipper = 1,
        kCream = 2,
        kRemover = 3,
        kWax = 10,
        kSticker = 11,
        kRipFirst = 12
    };

    bool init() override;
    void CreatePlayArea();
    void CreateLeftPanel();
    void LevelDoneCount();
    void particle_method();

    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;

    // For tests and tools; toes count from 1.
    int heldTool() const { return rack_.held(); }
    std::string heldForTouch() const override { return rack_.heldDescription(); }
    int stepCount() const { return stepCount_; }
    const kit::ToolStep* step(int tool) const { return rack_.step(tool); }
    bool ripped(int i) const { return i >= 1 && i <= kToeCount && ripped_[size_t(i - 1)]; }
    eng::Sprite* leg() const { return leg_; }
    eng::Sprite* crackedNail(int i) const;
    eng::Sprite* cutMarker(int i) const;
    eng::Sprite* oldPolish(int i) const;
    eng::Sprite* legSpot(int i) const;
    eng::Sprite* cream(int i) const;
    eng::Sprite* toeHair(int i) const;
    eng::Sprite* wax(int i) const;
    eng::Sprite* placedSticker(int i) const;
    // Panel sprites by tool: the picked icon (clipper icon, cream plate,
    // bottle, wax box, sticker panel), the use tool, the tick.
    eng::Sprite* panelIcon(int tool) const;
    eng::Sprite* useTool(int tool) const;
    eng::Sprite* tick(int tool) const;
    eng::Sprite* creamBrush() const { return creamBrush_; }
    eng::Sprite* openBottle() const { return openBottle_; }
    const PedicureLook& look() const { return look_; }

protected:
    explicit Pedicure(const PedicureLook& look);

private:
    void firstMembers() override;
    void addSteps();
    void stepDone();
    void clipToe(int i);
    bool ripSticker(int touchId, const eng::Vec2& p);
    int slot(int tool) const;

    const PedicureLook& look_;
    kit::ToolRack rack_;
    int stepCount_ = 0;
    bool ripCounted_ = false;
    std::array<bool, kToeCount> ripped_{};
    eng::Sprite* leg_ = nullptr;
    eng::Sprite* creamBrush_ = nullptr;
    eng::Sprite* waxPlate_ = nullptr;
    eng::Sprite* openBottle_ = nullptr;
    std::array<eng::Sprite*, kToeCount> cracked_{};
    std::array<eng::Sprite*, kToeCount> markers_{};
    std::array<eng::Sprite*, kToeCount> polish_{};
    std::array<eng::Sprite*, kToeCount> spots_{};
    std::array<eng::Sprite*, kToeCount> creams_{};
    std::array<eng::Sprite*, kToeCount> hairs_{};
    std::array<eng::Sprite*, kToeCount> wax_{};
    std::array<eng::Sprite*, kToeCount> stickers_{};
    // Clipper, cream, remover, wax, sticker.
    std::array<eng::Sprite*, 5> icons_{};
    std::array<eng::Sprite*, 5> tools_{};
    std::array<eng::Sprite*, 5> probes_{};
    std::array<eng::Sprite*, 5> ticks_{};
};

class Pedicure_Girl : public Pedicure {
public:
    Pedicure_Girl();
    static eng::Scene* createScene();
    // Every picture the build loads.
    static std::vector<std::string> pictures();
};

class Pedicure_Daddy : public Pedicure {
public:
    Pedicure_Daddy();
    static eng::Scene* createScene();
    // Every picture the build loads.
    static std::vector<std::string> pictures();
};
