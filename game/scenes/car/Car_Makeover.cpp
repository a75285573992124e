#include "game/scenes/car/Car_Makeover.h"

#include <cstdio>
#include <string>

#include "engine/action/Actions.h"
#include "engine/platform/Log.h"
#include "engine/scene/Sprite.h"
#include "game/app/Feedback.h"
#include "game/app/GameHandler.h"
#include "game/app/Globals.h"
#include "game/app/SceneFactory.h"
#include "game/app/SpriteHelpers.h"

using namespace eng;
using kit::CarPart;

namespace {

// ---- the showroom ----
constexpr const char* kBackground = "CM_BG.png";
constexpr const char* kLightPicture = "CW_light.png";
const Vec2 kLightAt[2] = {{512, 434}, {384, 562}};  // landscape, portrait
constexpr int kLightZ = 0;

// ---- the panels ----
constexpr const char* kPanelPicture = "Panel.png";
constexpr float kShownYLandscape = 598.0f;
constexpr float kShownYPortrait = 854.0f;
constexpr float kHiddenYLandscape = -232.0f;
constexpr float kHiddenYPortrait = 24.0f;
// The panels keep clear of the top row on a narrow screen by this share of
// the edge offset.
constexpr float kEdgeShare = 1.3f;
constexpr int kCategoryPanelZ = 0;
constexpr int kItemPanelZ = 5;
constexpr int kIconZ = 1;
const float kIconX[Car_Makeover::kCategoryCount] = {140, 300, 410, 535, 680};
constexpr float kIconLift = 10.0f;  // above the panel's middle
constexpr const char* kArrowPicture = "PanelNextPrev.png";
constexpr float kPreviousArrowRotation = 90.0f;
constexpr float kNextArrowRotation = -90.0f;
constexpr const char* kClosePicture = "setting_Close.png";
constexpr float kArrowPulseSeconds = 0.2f;

// ---- the items ----
constexpr float kItemFirstX = 105.0f;
constexpr float kItemStepX = 145.0f;
constexpr int kItemZ = 0;
const Color3B kOnTheCar(150, 150, 150);
const Color3B kFree(255, 255, 255);

struct CategoryRow {
    // The thumbnail's own picture (format with the item's place), or null
    // when the panel shows the car item's picture itself.
    const char* thumbnail;
    float itemScale;
    float badgeScale;
    // The item on the car at the start is tinted and cannot be chosen.
    bool firstOnTheCar;
    CarPart part;
    int* global;
};
const CategoryRow kCategories[Car_Makeover::kCategoryCount] = {
    {nullptr, 0.18f, 5.0f, true, CarPart::Body, &Car_Color},
    {"CV_PanelItem_2_%d.png", 1.0f, 1.0f, true, CarPart::Seat, &Car_Sit},
    {"CV_PanelItem_3_%d.png", 1.0f, 1.0f, true, CarPart::Glass, &Car_Glass},
    {nullptr, 0.5f, 1.2f, false, CarPart::Sticker, &Car_Stiker},
    {nullptr, 0.65f, 1.2f, false, CarPart::FirstTyre, &Car_Tyer},
};

// ---- the video lock: flags counted from 0, the badge on the item's
// middle, locked items not dimmed ----
const kit::VideoLockStyle kLockStyle{GameHandler::kCarDecoFormat, 0, 0, 0.0f, false};

std::string numbered(const char* format, int a) {
    char name[64];
    std::snprintf(name, sizeof name, format, a);
    return name;
}

std::string numbered(const char* format, int a, int b) {
    char name[64];
    std::snprintf(name, sizeof name, format, a, b);
    return name;
}

// Items of the other page stand at scale 0, and the box of a scale-0 node is
// the one point at its place, which is the middle of the item shown in its
// slot: such an item is not there to be taken.
bool holds(const Node* node, const Vec2& point) {
    return node && node->getScaleX() != 0.0f && node->getBoundingBox().containsPoint(point);
}

bool sameColour(const Color3B& a, const Color3B& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

}  // namespace

Car_Makeover::Car_Makeover() : LevelFrame(FrameScene::Car_Makeover), locks_(kLockStyle) {}

Scene* Car_Makeover::createScene() { return game::createSceneWithLayer<Car_Makeover>(); }

void Car_Makeover::firstMembers() {
    category_ = kColour;
    chosen_.fill(0);
    finished_ = false;
}

Vec2 Car_Makeover::panelShownPoint() {
    const Vec2 centre = designCentre();
    const float y = isLandscapeDesign() ? kShownYLandscape : kShownYPortrait;
    return Vec2(centre.x, y + phonePosChange / kEdgeShare);
}

Vec2 Car_Makeover::itemPanelHiddenPoint() {
    const Vec2 centre = designCentre();
    const float y = isLandscapeDesign() ? kHiddenYLandscape : kHiddenYPortrait;
    return Vec2(centre.x, y + phonePosChange / kEdgeShare);
}

bool Car_Makeover::init() {
    // Every visit starts from the plain car.
    for (const CategoryRow& row : kCategories) *row.global = 0;
    if (!buildFrame(kBackground)) return false;
    light_ = createSprite(this, kLightPicture, kLightAt[isLandscapeDesign() ? 0 : 1], kLightZ, 1.0f, 1.0f);
    car_ = kit::CarBuilder::build(this, kit::cars::makeoverCar());
    createPanel();
    createSubPanel();
    category_ = kColour;
    finishBuild();
    return true;
}

void Car_Makeover::createPanel() {
    categoryPanel_ = createSprite(this, kPanelPicture, panelShownPoint(), kCategoryPanelZ, 1.0f, 1.0f);
    const float y = categoryPanel_->getContentSize().height / 2 + kIconLift;
    for (int c = 0; c < kCategoryCount; ++c) {
        icons_[size_t(c)] = createSprite(categoryPanel_, numbered("CV_PanelTool%d.png", c + 1),
                                         Vec2(kIconX[c], y), kIconZ, 1.0f, 1.0f);
    }
}

void Car_Makeover::createSubPanel() {
    itemPanel_ = createSprite(this, kPanelPicture, itemPanelHiddenPoint(), kItemPanelZ, 1.0f, 1.0f);
    const Size panel = itemPanel_->getContentSize();
    previousArrow_ = createSprite(itemPanel_, kArrowPicture, Vec2(0, panel.height / 2), 0, 1.0f, 1.0f);
    previousArrow_->setRotation(kPreviousArrowRotation);
    nextArrow_ = createSprite(itemPanel_, kArrowPicture, Vec2(panel.width, panel.height / 2), 0, 1.0f, 1.0f);
    nextArrow_->setRotation(kNextArrowRotation);
    closeButton_ = createSprite(itemPanel_, kClosePicture, Vec2(panel.width, 0), 0, 1.0f, 1.0f);

    for (int c = 0; c < kCategoryCount; ++c) {
        const CategoryRow& row = kCategories[c];
        for (int j = 0; j < kItemCount; ++j) {
            const int k = j + 1;
            const std::string picture =
                row.thumbnail ? numbered(row.thumbnail, k) : numbered("CV_UseItem_%d_%d.png", c + 1, k);
            const Vec2 at(kItemFirstX + kItemStepX * float(j % kItemsPerPage), panel.height / 2);
            const float scale = j < kItemsPerPage ? row.itemScale : 0.0f;
            Sprite* thumb = createSprite(itemPanel_, picture, at, kItemZ, scale, scale);
            thumb->setColor(row.firstOnTheCar && j == 0 ? kOnTheCar : kFree);
            // Every category's items are built at full opacity: the panel
            // shows one category only once setPanel has hidden the others.
            items_[size_t(c)][size_t(j)] = thumb;
            // Items 2, 4, 6, 8 and 10 wait for a video until it has been watched once.
            locks_.addItem(c, j, thumb, row.badgeScale);
        }
    }
    chosen_.fill(0);
}

bool Car_Makeover::isChosen(int category) const {
    return category >= 0 && category < kCategoryCount && chosen_[size_t(category)] == 1;
}

bool Car_Makeover::isItemPanelUp() const {
    return itemPanel_ && itemPanel_->getPositionY() >= designCentre().y;
}

Sprite* Car_Makeover::categoryIcon(int category) const {
    return category >= 0 && category < kCategoryCount ? icons_[size_t(category)] : nullptr;
}

Sprite* Car_Makeover::item(int category, int j) const {
    if (category < 0 || category >= kCategoryCount || j < 0 || j >= kItemCount) return nullptr;
    return items_[size_t(category)][size_t(j)];
}

Sprite* Car_Makeover::badge(int category, int j) const { return locks_.badge(category, j); }

// The background carries the wait for a video's result.
bool Car_Makeover::isBusy() const {
    return locks_.isWaiting() || (background_ && background_->getNumberOfRunningActions() > 0);
}

Vec2 Car_Makeover::touchIn(const Node* node) const {
    return node->convertToNodeSpace(convertToWorldSpace(touchPoint()));
}

bool Car_Makeover::onTouchesBegan(Touch* touch, Event*) {
    if (!beginTouch(touch)) return true;
    if (isBusy()) return true;
    log("Sub Panel Pos = %f,%f", double(itemPanel_->getPositionY()), double(panelShownPoint().y));

    if (isItemPanelUp()) {
        const Vec2 p = touchIn(itemPanel_);
        if (holds(nextArrow_, p) || holds(previousArrow_, p)) {
            TapButton();
            Sprite* arrow = holds(nextArrow_, p) ? nextArrow_ : previousArrow_;
            arrow->runAction(Sequence::create(ScaleTo::create(kArrowPulseSeconds, 0.9f),
                                              ScaleTo::create(kArrowPulseSeconds, 1.0f), nullptr));
            flipPage();
        } else if (holds(closeButton_, p)) {
            TapButton();
            TapEffect(closeButton_);
            closeItemPanel();
        } else {
            const int j = itemUnder(p);
            if (j >= 0) {
                TapItem();
                if (locks_.isLocked(category_, j)) {
                    locks_.askForVideo(background_, category_, j);
                } else {
                    chooseItem(j);
                }
            }
        }
        return true;
    }

    const Vec2 p = touchIn(categoryPanel_);
    for (int c = 0; c < kCategoryCount; ++c) {
        if (holds(icons_[size_t(c)], p)) {
            TapItem();
            category_ = c;
            setPanel();
            break;
        }
    }
    return true;
}

void Car_Makeover::onTouchesMoved(Touch* touch, Event*) { moveTouch(touch); }

void Car_Makeover::onTouchesEnded(Touch* touch, Event*) { endTouch(touch); }

void Car_Makeover::movePanels(const Vec2& categoryTo, const Vec2& itemTo) {
    // A move still under way would go on fighting the new one.
    categoryPanel_->stopAllActions();
    itemPanel_->stopAllActions();
    categoryPanel_->runAction(MoveTo::create(kPanelMoveSeconds, categoryTo));
    itemPanel_->runAction(MoveTo::create(kPanelMoveSeconds, itemTo));
}

void Car_Makeover::setPanel() {
    const Vec2 shown = panelShownPoint();
    if (itemPanel_->getPositionY() != shown.y) movePanels(Vec2(shown.x, kCategoryPanelAwayY), shown);
    for (Sprite* icon : icons_) icon->setColor(kFree);
    for (int c = 0; c < kCategoryCount; ++c) {
        const uint8_t opacity = c == category_ ? 255 : 0;
        for (int j = 0; j < kItemCount; ++j) {
            items_[size_t(c)][size_t(j)]->setOpacity(opacity);
            if (Sprite* lock = locks_.badge(c, j)) lock->setOpacity(opacity);
        }
    }
}

void Car_Makeover::flipPage() {
    const float scale = kCategories[category_].itemScale;
    for (Sprite* thumb : items_[size_t(category_)])
        thumb->setScale(thumb->getScaleX() != 0.0f ? 0.0f : scale);
}

void Car_Makeover::closeItemPanel() { movePanels(panelShownPoint(), itemPanelHiddenPoint()); }

int Car_Makeover::itemUnder(const Vec2& point) const {
    for (int j = 0; j < kItemCount; ++j) {
        const Sprite* thumb = items_[size_t(category_)][size_t(j)];
        if (holds(thumb, point) && thumb->getOpacity() == 255 && sameColour(thumb->getColor(), kFree))
            return j;
    }
    return -1;
}

void Car_Makeover::chooseItem(int j) {
    const CategoryRow& row = kCategories[category_];
    const int k = j + 1;
    for (Sprite* thumb : items_[size_t(category_)]) thumb->setColor(kFree);
    items_[size_t(category_)][size_t(j)]->setColor(kOnTheCar);

    setParticle(this, car_.part(row.part)->getPosition(), false);
    if (row.part == CarPart::FirstTyre)
        setParticle(this, car_.part(CarPart::SecondTyre)->getPosition(), false);
    kit::CarBuilder::dress(car_, row.part, k);
    *row.global = k;

    chosen_[size_t(category_)] = 1;
    for (const int c : chosen_) {
        if (c != 1) return;
    }
    // The finish belongs to the moment the car is complete: choosing on
    // afterwards changes the car but neither celebrates again nor stacks
    // another pulse on Menu.
    if (finished_) return;
    finished_ = true;
    runFinishSequence();
}
