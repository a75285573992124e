// Level 10, the ironing: eleven crumpled clothes lie in a pile. One at a
// time the player drags the next cloth onto the board, rubs the iron over it,
// folds it with four taps and drags the folded cloth onto the shelf. After
// the eleventh the scene gives way to the wardrobe stage.
//
// Progress lives in the sprites' marks. A pile cloth at opacity 255 is the
// next cloth and 150 is waiting; once on the board it is at scale 0 with
// tag 2 and its opacity counts the ironing down to 0. A board copy at scale 1
// is on the board; its tag 2..5 counts the folds, 6 is folded (and then at
// opacity 255, draggable) and 10 is shelved. The iron is 254 while it waits
// for a cloth, 255 usable and 150 once the cloth under it is ironed.
#pragma once

#include <array>

#include "engine/base/Types.h"
#include "game/scenes/shell/LevelFrame.h"

namespace eng {
class Scene;
class Sprite;
}  // namespace eng

class Ironing_Fun_View : public LevelFrame {
public:
    static constexpr int kClothCount = 11;
    static constexpr int kHintCount = 4;
    static constexpr int kNoCloth = -1;

    // Tags: a pile cloth put on the board, and the board copy's fold count.
    static constexpr int kOnBoardTag = 2;
    static constexpr int kFirstFoldTag = 2;
    static constexpr int kFoldedTag = 6;
    static constexpr int kShelvedTag = 10;

    // The iron's marks.
    static constexpr uint8_t kIronWaiting = 254;
    static constexpr uint8_t kIronUsable = 255;
    static constexpr uint8_t kIronDone = 150;

    Ironing_Fun_View();
    static eng::Scene* createScene();
    bool init() override;

    void Create_PlayArea();

    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;

    // For tests and tools: k counts clothes from 1, i hint hands from 1.
    eng::Sprite* pileCloth(int k) const;
    eng::Sprite* boardCopy(int k) const;
    eng::Sprite* hintHand(int i) const;
    eng::Sprite* iron() const { return iron_; }
    int draggedPileCloth() const { return draggedPile_; }
    int draggedBoardCopy() const { return draggedCopy_; }
    bool isIronHeld() const { return ironHeld_; }
    std::string heldForTouch() const override;
    bool isFoldMode() const { return foldMode_; }
    int shelfCounter() const { return shelfCounter_; }

    static eng::Vec2 pileHome(int k);
    static eng::Vec2 shelfPlace(int k);
    static eng::Vec2 boardPlace();
    static eng::Vec2 ironHome();
    static eng::Rect boardZone();
    static eng::Rect shelfZone();

private:
    void firstMembers() override;
    void buildClothes();
    void buildHintHands();

    void foldUnder(const eng::Vec2& p);
    void foldStep(int k);
    void pickUnder(const eng::Vec2& p);

    void dragPileCloth(int k, const eng::Vec2& p);
    void putOnBoard(int k);
    void ironUnder(const eng::Vec2& p);
    void finishIroning(int k);
    void dragBoardCopy(int k, const eng::Vec2& p);
    void shelve(int k);
    void goToWardrobe();

    int draggedPile_ = kNoCloth;
    int draggedCopy_ = kNoCloth;
    bool ironHeld_ = false;
    bool foldMode_ = false;
    int shelfCounter_ = 1;

    eng::Sprite* iron_ = nullptr;
    std::array<eng::Sprite*, kClothCount> pile_{};
    std::array<eng::Sprite*, kClothCount> copies_{};
    std::array<eng::Sprite*, kHintCount> hands_{};
};
