// Level 1, the living room, cleaned in three stages: five pieces of trash
// dragged into the dustbin, three stray objects tapped back to their places,
// then five cleaning tools, one after the other, rubbed over their own dirt
// marks until the marks are gone.
//
// The stages follow from the sprites' marks, not from a stage variable:
// trash at opacity 255 is in play and 0 in the bin, the dustbin is at scale 1
// while trash remains, a home copy is at scale 1 once tidied, a panel icon's
// opacity is 255 pickable, 150 waiting or done and 0 while in hand, and a
// dirt mark's opacity is its scrub counter. The held tool is the only state.
#pragma once

#include <array>

#include "game/scenes/shell/LevelFrame.h"

namespace eng {
class Scene;
class Sprite;
}  // namespace eng

class Leaving_Room_View : public LevelFrame {
public:
    static constexpr int kTrashCount = 5;
    static constexpr int kStrayCount = 3;
    static constexpr int kToolCount = 5;
    static constexpr int kDirtCount = 10;
    static constexpr int kHintHandCount = 19;

    // Held-tool values: trash piece k is k, stray object k (just tapped) is
    // kStrayHeldBase + k, tool k is kToolHeldBase + k.
    static constexpr int kNothingHeld = 0;
    static constexpr int kStrayHeldBase = 7;
    static constexpr int kToolHeldBase = 12;

    Leaving_Room_View();
    static eng::Scene* createScene();
    bool init() override;

    void Create_PlayArea();
    void Dustbin_Particle();
    void Level_zoom();

    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;

    // For tests and tools: k counts from 1 like the level's own numbering.
    int heldTool() const { return heldTool_; }
    eng::Sprite* trashPiece(int k) const;
    eng::Sprite* strayObject(int k) const;
    eng::Sprite* homeCopy(int k) const;
    eng::Sprite* panelIcon(int k) const;
    eng::Sprite* useTool(int k) const;
    // The dirt marks of tool k, i = 1.. in test order; null past the last.
    eng::Sprite* dirtMark(int tool, int i) const;
    int dirtMarkCount(int tool) const;
    eng::Sprite* dirtHintHand(int tool, int i) const;
    eng::Sprite* strayHintHand(int k) const;
    eng::Sprite* trashHintHand() const { return trashHand_; }
    eng::Sprite* dustbin() const { return dustbin_; }
    eng::Sprite* dustbinFront() const { return dustbinFront_; }
    eng::Sprite* dropZone() const { return dropZone_; }
    eng::Sprite* toolPanel() const { return panel_; }
    eng::Sprite* tipProbe() const { return probe_; }

private:
    void firstMembers() override;
    void buildTrash();
    void buildStrayObjects();
    void buildDirt();
    void buildTools();
    void buildHintHands();

    void pickTrash(int k);
    void tidyStrayObject(int k);
    void pickTool(int k);
    void dragTrash(int k);
    void scrubWithTool(int k);
    void finishTool(int k);
    void releaseTrash(int k);
    void releaseTool(int k);
    void openToolPanelWhenTidy();
    void emptyDustbinWhenFull();
    void setDirtHandsScale(int tool, float scale);
    bool allDirtOfToolClean(int tool) const;

    int heldTool_ = kNothingHeld;
    eng::Sprite* probe_ = nullptr;
    eng::Sprite* dropZone_ = nullptr;
    eng::Sprite* dustbin_ = nullptr;
    eng::Sprite* dustbinFront_ = nullptr;
    eng::Sprite* panel_ = nullptr;
    eng::Sprite* trashHand_ = nullptr;
    std::array<eng::Sprite*, kTrashCount> trash_{};
    std::array<eng::Sprite*, kStrayCount> stray_{};
    std::array<eng::Sprite*, kStrayCount> homeCopies_{};
    std::array<eng::Sprite*, kStrayCount> strayHands_{};
    std::array<eng::Sprite*, kDirtCount> dirt_{};
    std::array<eng::Sprite*, kDirtCount> dirtHands_{};
    std::array<eng::Sprite*, kToolCount> icons_{};
    std::array<eng::Sprite*, kToolCount> tools_{};
    std::array<eng::Sprite*, kHintHandCount> hands_{};
};
