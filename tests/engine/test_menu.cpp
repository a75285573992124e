// Menus of picture buttons: which item a touch hits, what pressing and
// releasing do, and the items that must never be hit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/platform/NullGraphicsDevice.h"
#include "engine/platform/sdl/SdlImageCodec.h"
#include "engine/run/Director.h"
#include "engine/run/EventDispatcher.h"
#include "engine/run/EventListener.h"
#include "engine/run/GLView.h"
#include "engine/run/Touch.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace eng;

namespace {

// Gives each test a node to hang menus on and a taps_ list in which the buttons record their
// names. Most tests call the menu's touch methods directly, without a running scene or the
// dispatcher.
class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        // WR_TEST_DATA_DIR has to be defined by the build; the button pictures are read from its
        // menu folder.
        FileUtils::getInstance()->setSearchPaths({std::string(WR_TEST_DATA_DIR) + "/menu"});
        Director::getInstance()->setGraphics(&device_, &codec_, nullptr);
        root_ = Node::create();
        // The fixture holds its own reference, so root_ stays valid whatever happens to the pool
        // during a test. TearDown's release is its counterpart.
        root_->retain();
    }
    void TearDown() override {
        // The reference is given up before the drain, and both happen while device_ and codec_
        // still exist, since the fixture's members die only after TearDown.
        root_->release();
        Director::getInstance()->setGraphics(nullptr, nullptr, nullptr);
        AutoreleasePool::get().drain();
    }

    // A 100 x 50 button centred at the given design point.
    MenuItemImage* button(const Vec2& at, const std::string& name) {
        // The name is captured by value, because the callback outlives this call.
        MenuItemImage* item = MenuItemImage::create("button_normal.png", "button_pressed.png",
                                                    [this, name](Ref*) { taps_.push_back(name); });
        item->setPosition(at);
        return item;
    }

    NullGraphicsDevice device_{1024, 768};
    SdlImageCodec codec_;
    Node* root_ = nullptr;
    std::vector<std::string> taps_;
};

// The button covers x 150 to 250 and y 75 to 125. A tap counts only if it both begins and ends
// inside: (300, 100) is 50 past the right edge, and (200, 130) is 5 above the top.
TEST_F(MenuTest, ATapInsideAnItemFiresItsCallbackOnRelease) {
    MenuItemImage* play = button(Vec2(200, 100), "play");
    Menu* menu = Menu::create(play, nullptr);
    root_->addChild(menu);
    EXPECT_EQ(play->getContentSize(), Size(100, 50));

    struct Case {
        Vec2 down;
        Vec2 up;
        bool claimed;
        bool fired;
    };
    const Case cases[] = {
        {{200, 100}, {200, 100}, true, true},    // centre
        {{151, 76}, {249, 124}, true, true},     // just inside the corners
        {{200, 100}, {300, 100}, true, false},   // slid off before lifting
        {{140, 100}, {200, 100}, false, false},  // began outside: not ours
        {{200, 130}, {200, 100}, false, false},
    };
    for (const Case& c : cases) {
        taps_.clear();
        EXPECT_EQ(menu->handleTouchBegan(c.down), c.claimed) << c.down.x << "," << c.down.y;
        // Only a claimed touch gets an end, as a refused one doesn't belong to the menu.
        if (c.claimed) menu->handleTouchEnded(c.up);
        EXPECT_EQ(taps_.size(), c.fired ? 1u : 0u) << c.down.x << "," << c.down.y;
    }
}

// Follows one touch on, off and back onto the item. It is cancelled while the item is selected, so
// the empty taps_ shows that a cancel resets the picture without firing.
TEST_F(MenuTest, ThePressedPictureShowsWhileTheFingerIsOnTheItem) {
    MenuItemImage* item = button(Vec2(200, 100), "play");
    Menu* menu = Menu::create(item, nullptr);
    root_->addChild(menu);
    EXPECT_TRUE(item->getNormalImage()->isVisible());
    EXPECT_FALSE(item->getSelectedImage()->isVisible());
    ASSERT_TRUE(menu->handleTouchBegan(Vec2(200, 100)));
    EXPECT_TRUE(item->isSelected());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    EXPECT_TRUE(item->getSelectedImage()->isVisible());
    menu->handleTouchMoved(Vec2(500, 500));  // off the item
    EXPECT_FALSE(item->isSelected());
    EXPECT_TRUE(item->getNormalImage()->isVisible());
    menu->handleTouchMoved(Vec2(210, 90));  // back on
    EXPECT_TRUE(item->isSelected());
    menu->handleTouchCancelled();
    EXPECT_FALSE(item->isSelected());
    EXPECT_TRUE(taps_.empty());
}

TEST_F(MenuTest, HiddenScaledToZeroAndDisabledItemsAreNotHit) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        void (*setUp)(MenuItem*, Menu*);
    };
    const Case cases[] = {
        {"scale 0", [](MenuItem* i, Menu*) { i->setScale(0.0f); }},
        {"x scale 0", [](MenuItem* i, Menu*) { i->setScaleX(0.0f); }},
        {"invisible", [](MenuItem* i, Menu*) { i->setVisible(false); }},
        {"disabled", [](MenuItem* i, Menu*) { i->setEnabled(false); }},
        {"menu disabled", [](MenuItem*, Menu* m) { m->setEnabled(false); }},
        {"menu hidden", [](MenuItem*, Menu* m) { m->setVisible(false); }},
    };
    for (const Case& c : cases) {
        taps_.clear();
        MenuItemImage* item = button(Vec2(300, 300), c.what);
        Menu* menu = Menu::create(item, nullptr);
        root_->addChild(menu);
        c.setUp(item, menu);
        // Exactly on the item's position: a scale-0 item's one-point box.
        EXPECT_FALSE(menu->handleTouchBegan(Vec2(300, 300))) << c.what;
        // The lookup itself must find nothing, so a disabled or hidden menu is ruled out here too
        // and not only when a touch begins.
        EXPECT_EQ(menu->itemForWorldPoint(Vec2(300, 300)), nullptr) << c.what;
        // Takes the menu out again, so that each case has the tree to itself.
        root_->removeChild(menu);
    }
    // A hidden ancestor hides the menu too.
    MenuItemImage* item = button(Vec2(300, 300), "under hidden parent");
    Menu* menu = Menu::create(item, nullptr);
    Node* holder = Node::create();
    holder->addChild(menu);
    root_->addChild(holder);
    // This hit proves that the menu works under holder, so the miss below can only come from
    // hiding it. The cancel ends the first touch before the second begins.
    EXPECT_TRUE(menu->handleTouchBegan(Vec2(300, 300)));
    menu->handleTouchCancelled();
    holder->setVisible(false);
    EXPECT_FALSE(menu->handleTouchBegan(Vec2(300, 300)));
}

// The back item covers x 150 to 250 and the front one 190 to 290. Both contain 220, while 160 lies
// in the back one alone. At equal z order the item added later wins; raising the z order of the
// other reverses that.
TEST_F(MenuTest, TheFrontMostOfOverlappingItemsWins) {
    MenuItemImage* back = button(Vec2(200, 100), "back");
    MenuItemImage* front = button(Vec2(240, 100), "front");
    Menu* menu = Menu::create(back, front, nullptr);
    root_->addChild(menu);
    EXPECT_EQ(menu->itemForWorldPoint(Vec2(220, 100)), front);
    EXPECT_EQ(menu->itemForWorldPoint(Vec2(160, 100)), back);
    back->setLocalZOrder(5);
    EXPECT_EQ(menu->itemForWorldPoint(Vec2(220, 100)), back);
}

// The scaled item is centred on (500, 400) and covers x 400 to 600 and y 350 to 450, so 590 hits
// and 610 misses. Moving the root by -100 shifts the range to 300 to 500, where 490 hits.
TEST_F(MenuTest, HitsFollowTheMenuAndItemTransforms) {
    MenuItemImage* item = button(Vec2(0, 0), "moved");
    item->setScale(2.0f);  // 200 x 100 about its centre
    Menu* menu = Menu::create(item, nullptr);
    menu->setPosition(500, 400);
    root_->addChild(menu);
    EXPECT_EQ(menu->itemForWorldPoint(Vec2(590, 440)), item);
    EXPECT_EQ(menu->itemForWorldPoint(Vec2(610, 400)), nullptr);
    root_->setPosition(-100, 0);
    EXPECT_EQ(menu->itemForWorldPoint(Vec2(490, 440)), item);
}

TEST_F(MenuTest, ACallbackMayRemoveTheMenuFromTheTree) {
    Menu* menu = nullptr;
    // The callback needs the menu, which can be created only after its item. Capturing by
    // reference lets it see the pointer assigned below, before any touch arrives.
    MenuItemImage* item = MenuItemImage::create("button_normal.png", "", [&](Ref* sender) {
        EXPECT_NE(sender, nullptr);
        menu->removeFromParent();
        taps_.push_back("removed");
    });
    item->setPosition(100, 100);
    menu = Menu::create(item, nullptr);
    root_->addChild(menu);
    ASSERT_TRUE(menu->handleTouchBegan(Vec2(100, 100)));
    // No selected picture: the normal one stays up while pressed.
    EXPECT_TRUE(item->getNormalImage()->isVisible());
    EXPECT_EQ(item->getSelectedImage(), nullptr);
    // The menu leaves its parent while its own handleTouchEnded is still running. The pool isn't
    // drained until TearDown.
    menu->handleTouchEnded(Vec2(100, 100));
    EXPECT_EQ(taps_.size(), 1u);
    EXPECT_EQ(root_->getChildrenCount(), 0u);
}

TEST_F(MenuTest, MissingPicturesStillGiveAnItemThatCanBeTapped) {
    bool tapped = false;
    MenuItemImage* item =
        MenuItemImage::create("no_such_button.png", "no_such_pressed.png", [&](Ref*) { tapped = true; });
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->getNormalImage(), nullptr);
    // Without a size there would be no area to hit, and the tap below could not work.
    ASSERT_GT(item->getContentSize().width, 0.0f) << "the placeholder gives the item a size";
    Menu* menu = Menu::createWithArray({item});
    root_->addChild(menu);
    item->setPosition(50, 50);
    ASSERT_TRUE(menu->handleTouchBegan(Vec2(50, 50)));
    menu->handleTouchEnded(Vec2(50, 50));
    EXPECT_TRUE(tapped);
}

// Sends touches through the dispatcher, with the background at z order 0 and the menu above it at
// 1. The background's counter shows which touches got past the menu.
TEST_F(MenuTest, OnTheStageAHitIsSwallowedAndAMissGoesToTheListenersBelow) {
    Director* director = Director::getInstance();
    GLView* view = GLView::create("test", 1024, 768);
    // Design and window sizes are equal, so the scale is 1 and only y is flipped: 768 - 100 = 668.
    view->setDesignResolutionSize(1024, 768, ResolutionPolicy::EXACT_FIT);
    director->setOpenGLView(view);
    Scene* scene = Scene::create();
    Node* background = Node::create();
    scene->addChild(background, 0);
    int backgroundTouches = 0;
    EventListenerTouchOneByOne* below = EventListenerTouchOneByOne::create();
    below->onTouchBegan = [&](Touch*, Event*) {
        ++backgroundTouches;
        return true;
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(below, background);
    MenuItemImage* item = button(Vec2(200, 100), "stage");
    Menu* menu = Menu::create(item, nullptr);
    scene->addChild(menu, 1);
    director->runWithScene(scene);
    // Frames are run first, so that the scene is on stage before a touch is sent.
    director->mainLoop(1.0f / 60.0f);
    director->mainLoop(1.0f / 60.0f);

    EventDispatcher* dispatcher = director->getEventDispatcher();
    // Design (200, 100) is window pixel (200, 668).
    dispatcher->dispatchTouchBegan(1, Vec2(200, 668));
    EXPECT_TRUE(item->isSelected());
    dispatcher->dispatchTouchEnded(1, Vec2(200, 668));
    EXPECT_EQ(taps_.size(), 1u);
    EXPECT_EQ(backgroundTouches, 0);

    // This is design point (600, 468), well outside the button, so the menu lets it through.
    dispatcher->dispatchTouchBegan(2, Vec2(600, 300));
    dispatcher->dispatchTouchEnded(2, Vec2(600, 300));
    EXPECT_EQ(taps_.size(), 1u);
    EXPECT_EQ(backgroundTouches, 1);

    // The same point that hit the button before now falls through, which brings the background's
    // count to 2.
    item->setScale(0.0f);
    dispatcher->dispatchTouchBegan(3, Vec2(200, 668));
    dispatcher->dispatchTouchEnded(3, Vec2(200, 668));
    EXPECT_EQ(taps_.size(), 1u);
    EXPECT_EQ(backgroundTouches, 2);
    // The listener refers to the local counter, so the Director is reset while that still exists.
    // TearDown then works with whatever instance getInstance returns.
    Director::reset();
}

// Across, 100 + 20 + 100 = 220 runs from -110 to 110, so the centres are at -60 and 60. Down, 50 +
// 10 + 50 = 110 runs from 55 to -55, so they are at 30 and -30, with the first item on top.
TEST_F(MenuTest, AlignmentLaysItemsOutAboutTheOrigin) {
    MenuItemImage* a = button(Vec2(), "a");
    MenuItemImage* b = button(Vec2(), "b");
    Menu* menu = Menu::create(a, b, nullptr);
    menu->alignItemsHorizontallyWithPadding(20);
    EXPECT_EQ(a->getPosition(), Vec2(-60, 0));
    EXPECT_EQ(b->getPosition(), Vec2(60, 0));
    menu->alignItemsVerticallyWithPadding(10);
    EXPECT_EQ(a->getPosition(), Vec2(0, 30));
    EXPECT_EQ(b->getPosition(), Vec2(0, -30));
}

}  // namespace
