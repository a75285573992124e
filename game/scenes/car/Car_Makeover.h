// Level 17, the car makeover: the family car is decorated in five categories
// (body colour, seat, glass, sticker, tyres) of ten items each. The category
// panel at the top lists the categories; choosing one brings up the item
// panel with two pages of five items. A free item goes on the car at once; a
// locked one (every second item until its video has been watched) asks for
// a rewarded video first. Once every category has had a choice the level is
// done; choosing goes on after that.
//
// The choices live in the car globals (Car_Color, Car_Sit, Car_Glass,
// Car_Stiker, Car_Tyer: the item's place 1..10, 0 for nothing chosen on this
// visit), which the level map and the long drive read to dress their car.
//
// Marks in node properties: an item tinted (150, 150, 150) is the one on the
// car and cannot be chosen; a white one can. Items of the categories not
// shown stand at opacity 0, items of the other page at scale 0. While the
// background runs an action (the wait after a rewarded video), every touch
// is ignored.
#pragma once

#include <array>

#include "game/scenes/kit/VideoLock.h"
#include "game/scenes/shell/CarBuilder.h"
#include "game/scenes/shell/LevelFrame.h"

namespace eng {
class Scene;
class Sprite;
}  // namespace eng

class Car_Makeover : public LevelFrame {
public:
    static constexpr int kCategoryCount = 5;
    static constexpr int kItemCount = 10;
    static constexpr int kItemsPerPage = 5;
    // The decoration categories, numbered as the stored unlock flags count them.
    enum Category { kColour = 0, kSeat = 1, kGlass = 2, kSticker = 3, kTyres = 4 };

    Car_Makeover();
    static eng::Scene* createScene();
    bool init() override;

    void createPanel();
    void createSubPanel();
    // Shows the current category's items in the item panel, bringing the
    // panel up when it is not already.
    void setPanel();

    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;

    // For tests and tools; j counts items from 0 like the unlock flags.
    int currentCategory() const { return category_; }
    bool isChosen(int category) const;
    bool isFinished() const { return finished_; }
    bool isItemPanelUp() const;
    eng::Sprite* categoryPanel() const { return categoryPanel_; }
    eng::Sprite* itemPanel() const { return itemPanel_; }
    eng::Sprite* categoryIcon(int category) const;
    eng::Sprite* item(int category, int j) const;
    eng::Sprite* badge(int category, int j) const;
    const kit::VideoLocks& videoLocks() const { return locks_; }
    eng::Sprite* previousArrow() const { return previousArrow_; }
    eng::Sprite* nextArrow() const { return nextArrow_; }
    eng::Sprite* closeButton() const { return closeButton_; }
    eng::Sprite* light() const { return light_; }
    eng::Sprite* carPart(kit::CarPart part) const { return car_.part(part); }

    // Where the panels stand: the item panel is up at the category panel's
    // place; when it is down the category panel is.
    static eng::Vec2 panelShownPoint();
    static eng::Vec2 itemPanelHiddenPoint();
    static constexpr float kCategoryPanelAwayY = 1000.0f;
    static constexpr float kPanelMoveSeconds = 0.2f;
    static constexpr float kVideoResultWait = 0.1f;

private:
    void firstMembers() override;

    bool isBusy() const;
    void flipPage();
    void closeItemPanel();
    void movePanels(const eng::Vec2& categoryTo, const eng::Vec2& itemTo);
    // The point of the touch in a child of this layer.
    eng::Vec2 touchIn(const eng::Node* node) const;
    // The item of the current category under the point (in the item panel's
    // space) that can be taken, or -1.
    int itemUnder(const eng::Vec2& point) const;
    void chooseItem(int j);

    int category_ = kColour;
    std::array<int, kCategoryCount> chosen_{};
    bool finished_ = false;
    kit::BuiltCar car_;
    eng::Sprite* light_ = nullptr;
    eng::Sprite* categoryPanel_ = nullptr;
    eng::Sprite* itemPanel_ = nullptr;
    eng::Sprite* previousArrow_ = nullptr;
    eng::Sprite* nextArrow_ = nullptr;
    eng::Sprite* closeButton_ = nullptr;
    std::array<eng::Sprite*, kCategoryCount> icons_{};
    std::array<std::array<eng::Sprite*, kItemCount>, kCategoryCount> items_{};
    kit::VideoLocks locks_;
};
