// Levels 11 and 12, the dress-up: the girl (seven item categories) and
// Daddy (five) are one scene run by a table of what differs between them.
// A category panel on the right picks a category, an item panel on the left
// shows its ten items four at a time, and a tap on a thumbnail flies the
// worn item from the thumbnail onto its body point. Every second item waits
// behind a rewarded video. Done closes the panels and finishes the chapter;
// then the camera saves the dressed scene as "saveImage.png" and shows it in
// a spinning photo frame.
//
// The choices live in the chosen-item globals, which the level map, the story
// overlay and the long drive dress their characters from. They are set back
// to 0 before anything of the scene is built, the story overlay included.
//
// Marks: a selected category icon is at 254, a selectable one at 255; a page
// arrow at 150 is dim; a thumbnail is shown at its category's scale and
// hidden at 0; a worn item is on at its worn scale and off at 0; the camera
// is inert at 254 and usable at 255.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "game/scenes/kit/VideoLock.h"
#include "game/scenes/shell/CharacterRig.h"
#include "game/scenes/shell/LevelFrame.h"

namespace eng {
class Menu;
class MenuItemImage;
class Ref;
class Scene;
class Sprite;
}  // namespace eng

// Start delays of the four (or two) items that pop in on a page change.
using PopDelays = std::array<float, 4>;

struct DressUpCategory {
    const char* thumbPicture;  // "%d" = item 1..10
    float thumbScale;
    const char* wornPicture;
    int wornZ;
    eng::Vec2 body;  // where the worn item lands and its sparkle plays
    float wornScale;
    int* chosen;  // the chosen-item global
    float badgeScale;
    float bounceScale;  // the thumbnail's bounce when its item is put on
    const PopDelays* upToPage2;
    const PopDelays* upToPage1;
    const PopDelays* downToPage2;
    const PopDelays* downToPage3;  // the first two
};

struct WornDefault {
    int category;
    int item;
};

struct DressUpCharacter {
    const char* name;
    const char* background;
    const DressUpCategory* categories;
    int categoryCount;

    // Category icons: x counts from the right edge (plus the edge offset).
    const char* iconPicture;  // "%d" = category
    float iconScale;
    float iconX;
    const float* iconY;
    // A backing behind the icons (x from the right edge), or none.
    const char* iconBacking;
    float iconBackingX[2];  // landscape, portrait

    // The item panel: x counts from the left edge (minus the edge offset).
    bool itemBackingFlipped;
    eng::Vec2 upArrow;
    eng::Vec2 downArrow;
    float slotX;
    std::array<float, 4> slotY;
    PopDelays firstPop;       // category 1's items 1-4 when the scene is built
    float categoryDelayStep;  // on a category change: this times the category

    // The rig: what lies behind the worn items, and what lies in front.
    RigLayout rigBehind;
    RigLayout rigFront;
    size_t eyeballRow;  // in rigBehind

    const WornDefault* defaults;
    int defaultCount;
    // A default worn sprite of its own (Daddy's shirt 0), hidden by the
    // first put-on of its category; null when there is none.
    const char* defaultPicture;
    eng::Vec2 defaultAt;
    int defaultZ;
    int defaultCategory;

    eng::Vec2 panelsAway;  // where the panels go at Done
    eng::Vec2 frameAway;   // where the photo frame goes when closed
    int cameraZ;
    const char* flagFormat;
};

const DressUpCharacter& girlDressUp();
const DressUpCharacter& daddyDressUp();

class DressUpView : public LevelFrame {
public:
    static constexpr int kItems = 10;
    static constexpr int kPerPage = 4;
    static constexpr int kMaxCategories = 7;
    static constexpr uint8_t kSelected = 254;
    static constexpr uint8_t kDim = 150;
    static constexpr float kPutOnLock = 0.5f;
    static constexpr float kPanelLock = 1.0f;
    static constexpr float kFinishDelay = 3.5f;
    static constexpr float kPhotoFrameDelay = 1.0f;
    static constexpr const char* kPhotoFile = "saveImage.png";
    static const eng::Vec2 kFarAway;

    bool init() override;

    void CreateMainPanel();
    void CreateSubPanel();
    void CreateCharacter_For_DressUp();
    void Sub_UpAction();
    void Sub_DownAction();
    void Eye_Rotate(const eng::Vec2& point);
    void setVideoBtn(int category, int item, eng::Sprite* thumbnail);
    void DoneAction(eng::Ref* sender);
    void photoAction(eng::Ref* sender);
    void photoFrame();
    void imgCloseAction(eng::Ref* sender);

    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;

    // For tests and tools: categories and items count from 1.
    const DressUpCharacter& character() const { return character_; }
    int selectedCategory() const { return selected_; }
    int page() const { return page_; }
    eng::Sprite* categoryIcon(int c) const;
    eng::Sprite* thumbnail(int c, int k) const;
    eng::Sprite* worn(int c, int k) const;
    eng::Sprite* defaultWorn() const { return defaultWorn_; }
    eng::Sprite* upArrow() const { return upArrow_; }
    eng::Sprite* downArrow() const { return downArrow_; }
    eng::Sprite* eyeballs() const { return eyeballs_; }
    const eng::Vec2& eyeRest() const { return eyeRest_; }
    eng::MenuItemImage* doneButton() const { return doneItem_; }
    eng::MenuItemImage* cameraButton() const { return cameraItem_; }
    eng::MenuItemImage* closeButton() const { return closeItem_; }
    eng::Menu* doneMenu() const { return doneMenu_; }
    eng::Menu* cameraMenu() const { return cameraMenu_; }
    eng::Sprite* frame() const { return frame_; }
    eng::Sprite* backdrop() const { return backdrop_; }
    // The picture in the frame, null until a photo was shown.
    eng::Sprite* photo() const { return photo_; }
    bool lastPhotoSaved() const { return photoSaved_; }
    std::string photoPath() const;
    kit::VideoLocks& locks() { return locks_; }

protected:
    explicit DressUpView(FrameScene scene, const DressUpCharacter& character);

private:
    void firstMembers() override;
    std::string openingVoiceFile() const override;

    void createButtons();
    void selectCategory(int c);
    void showPage(int page, bool down);
    void popIn(eng::Sprite* thumb, float delay, float scale);
    void hideThumbnails(int c, int first, int last);
    void putOn(int c, int k);
    void eyesHome();
    void finishOutfit();
    const DressUpCategory& category(int c) const { return character_.categories[c - 1]; }

    const DressUpCharacter& character_;
    kit::VideoLocks locks_;
    int selected_ = 1;
    int page_ = 1;
    bool photoSaved_ = false;
    std::vector<eng::Sprite*> icons_;
    std::vector<std::array<eng::Sprite*, kItems>> thumbs_;
    std::vector<std::array<eng::Sprite*, kItems>> worn_;
    eng::Sprite* iconBacking_ = nullptr;
    eng::Sprite* itemBacking_ = nullptr;
    eng::Sprite* upArrow_ = nullptr;
    eng::Sprite* downArrow_ = nullptr;
    eng::Sprite* eyeballs_ = nullptr;
    eng::Vec2 eyeRest_;
    eng::Sprite* defaultWorn_ = nullptr;
    eng::Menu* doneMenu_ = nullptr;
    eng::Menu* cameraMenu_ = nullptr;
    eng::Menu* closeMenu_ = nullptr;
    eng::MenuItemImage* doneItem_ = nullptr;
    eng::MenuItemImage* cameraItem_ = nullptr;
    eng::MenuItemImage* closeItem_ = nullptr;
    eng::Sprite* frame_ = nullptr;
    eng::Sprite* backdrop_ = nullptr;
    eng::Sprite* photo_ = nullptr;
};

class DressUpView_Girl : public DressUpView {
public:
    DressUpView_Girl();
    static eng::Scene* createScene();
};

class DressUpView_Daddy : public DressUpView {
public:
    DressUpView_Daddy();
    static eng::Scene* createScene();
};
