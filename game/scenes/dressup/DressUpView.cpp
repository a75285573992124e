/*
 * Runs both dress-up scenes from one class, with a DressUpCharacter row supplying the pictures,
 * places and timings. init builds the buttons, the two panels and the character; after that a
 * touch goes to an arrow, a category icon or a thumbnail, and from there to a page change, an
 * unlock request or putOn. Scale 0 means hidden or not worn, and opacity 255 means a control may
 * answer, so animations and touch tests share that state. Done moves the panels away and brings in
 * the camera, whose photo is drawn, saved and shown in a frame until Close puts the buttons back.
 */
#include "game/scenes/dressup/DressUpView.h"

#include <cstdio>

#include "engine/action/Actions.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/run/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "game/helpers/Feedback.h"
#include "game/helpers/Globals.h"
#include "game/helpers/SceneFactory.h"
#include "game/helpers/SpriteHelpers.h"
#include "game/scenes/kit/Kit.h"

using namespace eng;

namespace {

constexpr const char* kLogTag = "dress-up";
constexpr const char* kVoice = "It'sDressupTime.mp3";
constexpr const char* kCameraSound = "camera.mp3";

constexpr int kPanelZ = 5000;
constexpr int kBackingZ = 10;
constexpr const char* kPanelBacking = "DV_panel.png";
constexpr const char* kArrowPicture = "PanelNextPrev.png";
constexpr float kArrowBounce = 0.2f;
constexpr float kPopSeconds = 0.3f;
constexpr float kWobbleDegrees = 5.0f;
constexpr float kWobbleSeconds = 1.0f;
// The share of the finger's distance from the screen centre that the eyeballs move: a touch 500
// points to the right shifts them 3.5 points.
constexpr float kEyeFollow = 0.007f;
constexpr float kEyeHomeSeconds = 0.2f;
constexpr float kBounceSeconds = 0.2f;
constexpr float kSparklePause = 0.1f;
constexpr float kFlightSeconds = 0.5f;

// Done, camera, Close, the photo frame and its backdrop.
constexpr const char* kDonePicture = "setting_Done.png";
constexpr const char* kCameraPicture = "setting_Camera.png";
constexpr const char* kClosePicture = "setting_Close.png";
constexpr const char* kBackdropPicture = "BlackBg.png";
constexpr const char* kFramePicture = "DV_Frame.png";
constexpr float kDoneX[2] = {784, 528};  // from the right edge: landscape, portrait
constexpr float kCameraX = 160;          // from the left edge
constexpr float kMenuAtFinishX = 55;
// Close must stay above the frame (5000), and the frame above the backdrop (4900), or the photo
// could not be seen or closed.
constexpr int kCloseZ = 5100;
constexpr int kBackdropZ = 4900;
constexpr int kFrameZ = 5000;
const Vec2 kCloseAt(882, 702);
const Vec2 kFrameAt(512, 434);
const Vec2 kBackdropAt(512, 384);
constexpr float kBackdropScale = 1.5f;
constexpr float kFrameScale = 0.7f;
constexpr float kSpinSeconds = 1.0f;
// Two whole turns, so the frame and the backdrop come to rest upright.
constexpr float kSpinDegrees = 720.0f;
// Longer than the one-second spin, so Close starts to grow 0.2 seconds after the frame has
// settled.
constexpr float kCloseWait = 1.2f;
constexpr float kCloseGrow = 0.2f;
// Looks the same as 255 to the eye, but photoAction asks for exactly 255. The camera can therefore
// be on screen before it answers.
constexpr uint8_t kCameraInert = 254;
constexpr const char* kPhotoFrameKey = "photoFrame";

// A point hits only what can be seen at a size: a hidden thumbnail waits
// at scale 0, where the engine's box shrinks to one point that a tap on
// exactly that point would still meet.
bool hits(const Node* node, const Vec2& point) {
    return node && node->getScaleX() != 0.0f && node->getScaleY() != 0.0f && kit::boxHolds(node, point);
}

// The format must hold exactly one %d. A name longer than 127 characters would be cut, and the
// picture would then be looked up under the wrong name.
std::string numbered(const char* format, int number) {
    char name[128];
    std::snprintf(name, sizeof name, format, number);
    return name;
}

Sprite* addSprite(Node* parent, const std::string& picture, const Vec2& at, int z, float scale = 1.0f) {
    Sprite* sprite = Sprite::create(picture);
    sprite->setPosition(at);
    sprite->setScale(scale);
    parent->addChild(sprite, z);
    return sprite;
}

// The item sits at the menu's origin, so a button is moved through its menu and hidden or dimmed
// through its item. That is why callers keep both: DoneAction moves cameraMenu_, while photoAction
// scales cameraItem_.
MenuItemImage* addMenuButton(Node* parent, const char* picture, const Vec2& at, int z, Menu** menuOut,
                             const MenuItem::Callback& callback) {
    MenuItemImage* item = MenuItemImage::create(picture, picture, callback);
    item->setPosition(Vec2::ZERO);
    Menu* menu = Menu::create(item, nullptr);
    menu->setPosition(at);
    parent->addChild(menu, z);
    *menuOut = menu;
    return item;
}

// Items and pages count from 1. Taking 1 off first keeps the last item of a page on it: item
// kPerPage gives page 1, the next one page 2. pageOf(kItems) is the last page.
int pageOf(int item) { return (item - 1) / DressUpView::kPerPage + 1; }

}  // namespace

const Vec2 DressUpView::kFarAway{1000000.0f, 1000000.0f};

DressUpView::DressUpView(FrameScene scene, const DressUpCharacter& character)
    : LevelFrame(scene), character_(character), locks_({character.flagFormat, 1, 1, 30.0f, true}) {}

DressUpView_Girl::DressUpView_Girl() : DressUpView(FrameScene::DressUpView_Girl, girlDressUp()) {}
Scene* DressUpView_Girl::createScene() { return game::createSceneWithLayer<DressUpView_Girl>(); }

DressUpView_Daddy::DressUpView_Daddy() : DressUpView(FrameScene::DressUpView_Daddy, daddyDressUp()) {}
Scene* DressUpView_Daddy::createScene() { return game::createSceneWithLayer<DressUpView_Daddy>(); }

// The chosen values are globals and outlive the scene, so without this a second visit would begin
// with the choices of the first.
void DressUpView::firstMembers() {
    // Before the story overlay is built, so that it dresses the characters
    // as this visit starts: with nothing chosen yet.
    for (int c = 1; c <= character_.categoryCount; ++c) *category(c).chosen = 0;
    selected_ = 1;
    page_ = 1;
    photoSaved_ = false;
}

std::string DressUpView::openingVoiceFile() const { return kVoice; }

bool DressUpView::init() {
    // When the frame cannot be built, nothing else is created and the scene reports failure.
    if (!buildFrame(character_.background, TrioLayout{240.0f, 265.0f, -1.0f, -1.0f})) return false;
    createButtons();
    CreateMainPanel();
    CreateSubPanel();
    CreateCharacter_For_DressUp();
    finishBuild();
    return true;
}

// Everything the photo needs is made here but kept out of view: camera, backdrop and frame are
// parked, and Close stands at its real place at scale 0. Later steps only move or scale these
// nodes.
void DressUpView::createButtons() {
    const bool landscape = isLandscapeDesign();
    const float edge = edgeButtonOffset();
    const float y = topButtonRowY();
    doneItem_ = addMenuButton(this, kDonePicture, Vec2(edge + kDoneX[landscape ? 0 : 1], y), kPanelZ,
                              &doneMenu_, [this](Ref* sender) { DoneAction(sender); });
    cameraItem_ = addMenuButton(this, kCameraPicture, kParked, character_.cameraZ, &cameraMenu_,
                                [this](Ref* sender) { photoAction(sender); });
    closeItem_ = addMenuButton(this, kClosePicture, kCloseAt, kCloseZ, &closeMenu_,
                               [this](Ref* sender) { imgCloseAction(sender); });
    closeItem_->setScale(0.0f);
    backdrop_ = addSprite(this, kBackdropPicture, kParked, kBackdropZ, kBackdropScale);
    frame_ = addSprite(this, kFramePicture, kParked, kFrameZ);
}

void DressUpView::CreateMainPanel() {
    const bool landscape = isLandscapeDesign();
    // On this side the offset is added, and for the item panel and the camera it is subtracted, so
    // both sides move outward by the same amount to follow the window edges.
    const float edge = edgeButtonOffset();
    if (character_.iconBacking) {
        iconBacking_ =
            addSprite(this, character_.iconBacking,
                      Vec2(edge + character_.iconBackingX[landscape ? 0 : 1], designCentre().y), kBackingZ);
    }
    icons_.clear();
    for (int c = 1; c <= character_.categoryCount; ++c) {
        icons_.push_back(addSprite(this, numbered(character_.iconPicture, c),
                                   Vec2(edge + character_.iconX, character_.iconY[c - 1]), kPanelZ,
                                   character_.iconScale));
    }
    // Matches selected_ = 1 from firstMembers. An icon answers a tap only at opacity 255, so the
    // selected mark also separates it from the icons that can be picked.
    icons_[0]->setOpacity(kSelected);
    icons_[0]->runAction(
        RepeatForever::create(Sequence::create(RotateTo::create(kWobbleSeconds, -kWobbleDegrees),
                                               RotateTo::create(kWobbleSeconds, kWobbleDegrees), nullptr)));
}

void DressUpView::CreateSubPanel() {
    const float edge = edgeButtonOffset();
    itemBacking_ = addSprite(this, kPanelBacking, Vec2(86.0f - edge, designCentre().y), kBackingZ);
    itemBacking_->setFlippedX(character_.itemBackingFlipped);
    upArrow_ =
        addSprite(this, kArrowPicture, Vec2(character_.upArrow.x - edge, character_.upArrow.y), kPanelZ);
    upArrow_->setFlippedY(true);
    upArrow_->setOpacity(kDim);
    downArrow_ =
        addSprite(this, kArrowPicture, Vec2(character_.downArrow.x - edge, character_.downArrow.y), kPanelZ);

    const int count = character_.categoryCount;
    // Sized before the loops, which write by index: category c, item k is stored at [c - 1][k -
    // 1].
    thumbs_.assign(size_t(count), {});
    for (int k = 1; k <= kItems; ++k) {
        for (int c = 1; c <= count; ++c) {
            thumbs_[size_t(c - 1)][size_t(k - 1)] =
                addSprite(this, numbered(category(c).thumbPicture, k), kParked, kPanelZ, 0.0f);
        }
    }
    for (int k = 1; k <= kItems; ++k) {
        for (int c = 1; c <= count; ++c) setVideoBtn(c, k, thumbnail(c, k));
    }
    for (int k = 1; k <= kPerPage; ++k)
        popIn(thumbnail(1, k), character_.firstPop[size_t(k - 1)], category(1).thumbScale);
    // Every item stands in its slot from the start, whatever its category.
    for (int k = 1; k <= kItems; ++k) {
        // Items of different pages and categories share slots: item 1 and item kPerPage + 1 both
        // stand at slotY[0], 631 for the girl. Only scale keeps them apart, so at most one page of
        // one category may be above 0.
        const Vec2 slot(character_.slotX - edge, character_.slotY[size_t((k - 1) % kPerPage)]);
        for (int c = 1; c <= count; ++c) thumbnail(c, k)->setPosition(slot);
    }
}

void DressUpView::setVideoBtn(int c, int k, Sprite* thumb) {
    locks_.addItem(c, k, thumb, category(c).badgeScale);
}

void DressUpView::CreateCharacter_For_DressUp() {
    // The build order is body, clothes, default picture, front pieces. The eyeballs are found by
    // row index, and a row outside the rig leaves eyeballs_ null, which the eye methods accept.
    // Their built position is kept as the rest point for all later movement.
    const BuiltRig behind = CharacterRig::buildOn(this, character_.rigBehind);
    if (character_.eyeballRow < behind.sprites.size()) {
        eyeballs_ = behind.sprites[character_.eyeballRow];
        eyeRest_ = eyeballs_->getPosition();
    }
    // Every item of every category gets its own sprite now, at scale 0. That scale is the record
    // of what is worn: onTouchesBegan reads it to skip an item that is already on.
    worn_.assign(size_t(character_.categoryCount), {});
    for (int c = 1; c <= character_.categoryCount; ++c) {
        for (int k = 1; k <= kItems; ++k) {
            worn_[size_t(c - 1)][size_t(k - 1)] =
                addSprite(this, numbered(category(c).wornPicture, k), kParked, category(c).wornZ, 0.0f);
        }
    }
    // Defaults are placed at full size without the flight and without setting the category's
    // chosen value, which stays 0.
    for (int i = 0; i < character_.defaultCount; ++i) {
        const WornDefault& d = character_.defaults[i];
        Sprite* sprite = worn(d.category, d.item);
        sprite->setPosition(category(d.category).body);
        sprite->setScale(category(d.category).wornScale);
    }
    if (character_.defaultPicture)
        defaultWorn_ = addSprite(this, character_.defaultPicture, character_.defaultAt, character_.defaultZ);
    CharacterRig::buildOn(this, character_.rigFront);
}

// ---- accessors ----

Sprite* DressUpView::categoryIcon(int c) const {
    // c counts from 1; any other number, or a call before the panel is built, gives null.
    return c >= 1 && c <= int(icons_.size()) ? icons_[size_t(c - 1)] : nullptr;
}

Sprite* DressUpView::thumbnail(int c, int k) const {
    if (c < 1 || c > int(thumbs_.size()) || k < 1 || k > kItems) return nullptr;
    return thumbs_[size_t(c - 1)][size_t(k - 1)];
}

Sprite* DressUpView::worn(int c, int k) const {
    if (c < 1 || c > int(worn_.size()) || k < 1 || k > kItems) return nullptr;
    return worn_[size_t(c - 1)][size_t(k - 1)];
}

// Each photo uses the same file name, so a new one overwrites the last. photoAction empties the
// texture cache for this reason.
std::string DressUpView::photoPath() const {
    return FileUtils::getInstance()->getWritablePath() + kPhotoFile;
}

// ---- touches ----

bool DressUpView::onTouchesBegan(Touch* touch, Event*) {
    const bool free = beginTouch(touch);
    // The eyes follow the finger even while the touch is not free to press anything, so this comes
    // before the check.
    Eye_Rotate(touchPoint());
    if (!free) return true;
    const Vec2& p = touchPoint();
    if (hits(upArrow_, p)) {
        Sub_UpAction();
    } else if (hits(downArrow_, p)) {
        Sub_DownAction();
    } else {
        for (int c = 1; c <= character_.categoryCount; ++c) {
            // The selected icon carries kSelected instead of 255, so tapping it does not restart
            // its own page.
            if (hits(icons_[size_t(c - 1)], p) && icons_[size_t(c - 1)]->getOpacity() == 255) {
                selectCategory(c);
                break;
            }
        }
    }
    // The put-on test, on the category selected now.
    for (int k = 1; k <= kItems; ++k) {
        // A tap that has just changed the category or page also gets here, but all thumbnails are
        // then at scale 0, so it cannot put anything on as well. An item whose worn sprite is
        // above scale 0 is skipped: it is already on, or still on its way in or out.
        if (!hits(thumbnail(selected_, k), p) || worn(selected_, k)->getScaleX() != 0.0f) continue;
        const bool locked = locks_.isLocked(selected_, k);
        // One unlock waits at a time: other locked items do not answer.
        if (locked && locks_.isWaiting()) return true;
        TapItem();
        if (locked) {
            locks_.askForVideo(background_, selected_, k);
        } else {
            putOn(selected_, k);
        }
        return true;
    }
    return true;
}

void DressUpView::onTouchesMoved(Touch* touch, Event*) {
    moveTouch(touch);
    Eye_Rotate(touchPoint());
}

void DressUpView::onTouchesEnded(Touch* touch, Event*) {
    endTouch(touch);
    eyesHome();
}

// The offset is always taken from the rest point, not from the current position, so repeated moves
// do not add up. The stop is needed because a running return from eyesHome would pull against the
// new position.
void DressUpView::Eye_Rotate(const Vec2& point) {
    if (!eyeballs_) return;
    eyeballs_->stopAllActions();
    eyeballs_->setPosition(eyeRest_ + (point - designCentre()) * kEyeFollow);
}

void DressUpView::eyesHome() {
    if (!eyeballs_) return;
    eyeballs_->stopAllActions();
    eyeballs_->runAction(MoveTo::create(kEyeHomeSeconds, eyeRest_));
}

// ---- categories and pages ----

void DressUpView::popIn(Sprite* thumb, float delay, float scale) {
    // An earlier pop-in or the bounce from putOn would fight over the same scale. Setting 0 at
    // once also keeps the thumbnail from being tapped during its delay, since hits refuses scale
    // 0.
    thumb->stopAllActions();
    thumb->setScale(0.0f);
    thumb->runAction(Sequence::create(DelayTime::create(delay),
                                      EaseBackOut::create(ScaleTo::create(kPopSeconds, scale)), nullptr));
}

void DressUpView::hideThumbnails(int c, int first, int last) {
    for (int k = first; k <= last; ++k) {
        Sprite* thumb = thumbnail(c, k);
        // A pop-in still waiting must not bring back a thumbnail of a page
        // that is no longer shown.
        thumb->stopAllActions();
        thumb->setScale(0.0f);
    }
}

void DressUpView::selectCategory(int c) {
    TapButton();
    switchInputOff(kPanelLock);
    eyesHome();
    page_ = 1;
    downArrow_->setOpacity(255);
    upArrow_->setOpacity(kDim);
    for (int i = 1; i <= character_.categoryCount; ++i) {
        Sprite* icon = icons_[size_t(i - 1)];
        // Stopping the wobble leaves the icon at whatever angle it had reached, so the rotation is
        // reset as well.
        icon->stopAllActions();
        icon->setRotation(0.0f);
        icon->setOpacity(i == c ? kSelected : 255);
    }
    icons_[size_t(c - 1)]->runAction(
        RepeatForever::create(Sequence::create(RotateTo::create(kWobbleSeconds, -kWobbleDegrees),
                                               RotateTo::create(kWobbleSeconds, kWobbleDegrees), nullptr)));
    // All categories are cleared, not just the old one, and this must come before the pop-ins
    // below, whose actions it would otherwise stop.
    for (int i = 1; i <= character_.categoryCount; ++i) hideThumbnails(i, 1, kItems);
    selected_ = c;
    // The four thumbnails pop in together, later for categories further down: the girl's glasses,
    // category 7 at step 0.1, wait 0.7 seconds; Daddy's shirts, category 5 at step 0.05, wait
    // 0.25.
    const float delay = character_.categoryDelayStep * float(c);
    for (int k = 1; k <= kPerPage; ++k) popIn(thumbnail(c, k), delay, category(c).thumbScale);
}

void DressUpView::Sub_DownAction() {
    // Opacity and page number both guard the step, so the page stays within 1 and pageOf(kItems)
    // even if one of them is changed alone.
    if (downArrow_->getOpacity() != 255 || page_ >= pageOf(kItems)) return;
    showPage(page_ + 1, true);
}

void DressUpView::Sub_UpAction() {
    if (upArrow_->getOpacity() != 255 || page_ <= 1) return;
    showPage(page_ - 1, false);
}

void DressUpView::showPage(int page, bool down) {
    Sprite* arrow = down ? downArrow_ : upArrow_;
    arrow->runAction(
        Sequence::create(ScaleTo::create(kArrowBounce, 0.0f), ScaleTo::create(kArrowBounce, 1.0f), nullptr));
    TapButton();
    switchInputOff(kPanelLock);
    page_ = page;
    const int c = selected_;
    const DressUpCategory& row = category(c);
    // The delays depend on direction and target page. Only pages 1 to 3 are told apart: going
    // down, any page but 3 uses the page 2 row, so a fourth page would need its own case.
    const PopDelays& delays = down ? (page == 3 ? *row.downToPage3 : *row.downToPage2)
                                   : (page == 2 ? *row.upToPage2 : *row.upToPage1);
    // The last page may be partly filled, so its end is cut at kItems. With four items to a page,
    // page 2 runs from 5 to 8.
    const int first = (page - 1) * kPerPage + 1;
    const int last = page * kPerPage < kItems ? page * kPerPage : kItems;
    for (int k = 1; k <= kItems; ++k) {
        if (k < first || k > last) hideThumbnails(c, k, k);
    }
    for (int k = first; k <= last; ++k) popIn(thumbnail(c, k), delays[size_t(k - first)], row.thumbScale);
    // Each arrow is dimmed at its own end of the list, which also turns it off, because the two
    // actions accept only 255.
    downArrow_->setOpacity(page == pageOf(kItems) ? kDim : 255);
    upArrow_->setOpacity(page == 1 ? kDim : 255);
}

// ---- putting on ----

void DressUpView::putOn(int c, int k) {
    eyesHome();
    switchInputOff(kPutOnLock);
    const DressUpCategory& row = category(c);
    *row.chosen = k;

    Sprite* thumb = thumbnail(c, k);
    const Vec2 body = row.body;
    // The bounce and pause take 0.2 + 0.2 + 0.1 = 0.5 seconds, the same as the flight, so the
    // sparkle appears on the body as the item arrives. It belongs to the thumbnail's actions: a
    // category change before then stops it.
    thumb->runAction(
        Sequence::create(ScaleTo::create(kBounceSeconds, row.bounceScale),
                         ScaleTo::create(kBounceSeconds, row.thumbScale), DelayTime::create(kSparklePause),
                         CallFunc::create([this, body] { setParticle(this, body, false); }), nullptr));

    Sprite* item = worn(c, k);
    // Each earlier choice in this category also queued a shrink on this sprite, even though it was
    // hidden. Left running, that shrink could hide the item again after it is put on.
    item->stopAllActions();
    item->setPosition(thumb->getPosition());
    item->runAction(Spawn::create(ScaleTo::create(kFlightSeconds, row.wornScale),
                                  MoveTo::create(kFlightSeconds, body), nullptr));
    // The old item keeps its size until the new one lands, so the body is not bare during the
    // flight.
    for (int other = 1; other <= kItems; ++other) {
        if (other != k) kit::scaleAfter(worn(c, other), kFlightSeconds, 0.0f);
    }
    // The default picture is not among the numbered items, so the loop above misses it. Once it is
    // at scale 0 the check skips it.
    if (defaultWorn_ && c == character_.defaultCategory && defaultWorn_->getScaleX() != 0.0f)
        kit::scaleAfter(defaultWorn_, kFlightSeconds, 0.0f);
}

// ---- Done, camera, photo ----

void DressUpView::DoneAction(Ref*) {
    if (isNavigationLocked()) return;
    TapButton();
    const float edge = edgeButtonOffset();
    const float y = topButtonRowY();
    // Moved out of reach at once, so Done cannot be tapped again during the wait for the finish.
    doneMenu_->setPosition(kFarAway);
    cameraMenu_->setPosition(Vec2(kCameraX - edge, y));
    menuButton_->setPosition(Vec2(kMenuAtFinishX - edge, y));
    const Vec2 away = character_.panelsAway;
    // The panels are moved rather than scaled to 0: a pop-in still waiting changes only scale, so
    // it cannot bring a thumbnail back into view.
    for (Sprite* icon : icons_) icon->setPosition(away);
    if (iconBacking_) iconBacking_->setPosition(away);
    itemBacking_->setPosition(away);
    upArrow_->setPosition(away);
    downArrow_->setPosition(away);
    for (auto& items : thumbs_) {
        for (Sprite* thumb : items) thumb->setPosition(away);
    }
    // The camera is visible from now on but inert. After kFinishDelay a fade of no length sets it
    // to 255, and finishOutfit follows in the same sequence.
    cameraItem_->setOpacity(kCameraInert);
    cameraItem_->runAction(Sequence::create(DelayTime::create(kFinishDelay), FadeTo::create(0.0f, 255),
                                            CallFunc::create([this] { finishOutfit(); }), nullptr));
}

void DressUpView::finishOutfit() { runFinishSequence(); }

void DressUpView::photoAction(Ref*) {
    if (cameraItem_->getOpacity() != 255 || isNavigationLocked()) return;
    // Both buttons are children drawn with this layer, so they go to scale 0 to stay out of the
    // picture. Only imgCloseAction brings them back.
    retryButton_->setScale(0.0f);
    menuButton_->setScale(0.0f);
    // The menu keeps its size; its one button goes, so it can neither be
    // seen in the photo nor be tapped.
    cameraItem_->setScale(0.0f);
    playSound(kCameraSound);
    // The frame loads the new file by the old name: nothing may come from
    // the cache.
    Director::getInstance()->getTextureCache()->removeAllTextures();

    const bool landscape = isLandscapeDesign();
    const int width = landscape ? 1024 : 768;
    const int height = landscape ? 768 : 1024;
    RenderTexture* picture = RenderTexture::create(width, height);
    picture->setPosition(designCentre());
    // At scale 1 the narrow-screen correction does not shrink the picture.
    const float scaleX = getScaleX();
    const float scaleY = getScaleY();
    setScaleX(1.0f);
    setScaleY(1.0f);
    picture->begin();
    picture->drawNode(this);
    picture->end();
    // The old scale is restored as soon as the drawing is done, so the screen keeps its own
    // correction.
    setScaleX(scaleX);
    setScaleY(scaleY);

    const std::string path = photoPath();
    photoSaved_ = picture->saveToFile(path);
    if (!photoSaved_) logMessage(LogLevel::Error, kLogTag, "photo: could not save %s", path.c_str());
    // Scheduled even when saving failed: the other buttons are hidden by now, and Close, which
    // restores them, is brought up only by photoFrame.
    scheduleOnce([this](float) { photoFrame(); }, kPhotoFrameDelay, kPhotoFrameKey);
}

void DressUpView::photoFrame() {
    const std::string path = photoPath();
    log("picpath : %s", path.c_str());
    // One photo in the frame: the new one replaces the last.
    if (photo_) {
        photo_->removeFromParent();
        photo_ = nullptr;
    }
    if (!photoSaved_) {
        logMessage(LogLevel::Warn, kLogTag, "photo: nothing saved, the frame stays empty");
    } else if (!FileUtils::getInstance()->isFileExist(path)) {
        logMessage(LogLevel::Warn, kLogTag, "photo: %s is gone, the frame stays empty", path.c_str());
    } else {
        const Size size = frame_->getContentSize();
        // A child of the frame, so the photo spins and shrinks to 0.7 with it; z -1 puts it behind
        // the frame's own picture, and half the content size centres it.
        photo_ = addSprite(frame_, path, Vec2(size.width * 0.5f, size.height * 0.5f), -1);
    }
    // Position, scale and actions are all reset first, since this runs again for each photo and
    // the frame still has its final size from the last one.
    frame_->stopAllActions();
    frame_->setPosition(kFrameAt);
    frame_->setScale(0.0f);
    frame_->runAction(Spawn::create(ScaleTo::create(kSpinSeconds, kFrameScale),
                                    RotateBy::create(kSpinSeconds, kSpinDegrees), nullptr));
    backdrop_->stopAllActions();
    backdrop_->setPosition(kBackdropAt);
    backdrop_->setScale(0.0f);
    backdrop_->runAction(Spawn::create(ScaleTo::create(kSpinSeconds, kBackdropScale),
                                       RotateBy::create(kSpinSeconds, kSpinDegrees), nullptr));
    closeItem_->stopAllActions();
    closeItem_->runAction(
        Sequence::create(DelayTime::create(kCloseWait), ScaleTo::create(kCloseGrow, 1.0f), nullptr));
}

// Undoes photoAction, so another photo can be taken. The old photo stays in the frame, which is
// only moved away, until photoFrame replaces it.
void DressUpView::imgCloseAction(Ref*) {
    retryButton_->setScale(1.0f);
    menuButton_->setScale(1.0f);
    cameraItem_->setScale(1.0f);
    TapButton();
    // Close can be tapped while it is still growing; without the stop it would grow back after
    // being hidden.
    closeItem_->stopAllActions();
    closeItem_->setScale(0.0f);
    frame_->setPosition(character_.frameAway);
    backdrop_->setPosition(character_.frameAway);
}
