// Touches and keys: who is asked first, claiming and swallowing, which
// listeners hear nothing (disabled, off stage, covered, removed mid-touch),
// the whole-dispatcher switch and who owns it, a claimed touch's end heard
// through every switch, several fingers at once, and silence during fades.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/run/Director.h"
#include "engine/run/EventDispatcher.h"
#include "engine/run/GLView.h"
#include "engine/run/TransitionFade.h"
#include "engine/scene/Scene.h"

namespace eng {
namespace {

// Feeds fingers, in window pixels, and keys straight into the dispatcher and compares what the
// listeners logged with the exact order expected. A new touch is offered from the front to the
// back; the first listener to claim it, by returning true, gets its moves and its end. Whether a
// listener hears at all depends on its own flag, its node, the running scene, a fade and the
// dispatcher's switch, and several tests change one of these while a finger is down. Frames are
// run by hand where a scene change or an owed cancel needs one.
constexpr float kFrame = 1.0f / 60.0f;
using Log = std::vector<std::string>;

class Events : public ::testing::Test {
protected:
    void SetUp() override {
        Director::reset();
        // x and y stretch differently, so swapped axes show.
        view_ = GLView::create("events", 400, 300);
        view_->setDesignResolutionSize(200, 100, ResolutionPolicy::EXACT_FIT);
        Director::getInstance()->setOpenGLView(view_.get());
        scene_ = Scene::create();
        // From here the director keeps the scene alive; the bare scene_ pointer is good only until
        // another scene replaces it.
        Director::getInstance()->runWithScene(scene_);
    }
    void TearDown() override {
        // The director was given the bare view pointer, so it is reset before the fixture lets go
        // of the view.
        Director::reset();
        view_.reset();
    }
    static EventDispatcher* events() { return Director::getInstance()->getEventDispatcher(); }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) Director::getInstance()->mainLoop(kFrame);
    }
    // Siblings with the same z draw in the order added, so the later one is nearer the front and
    // is asked first.
    Node* nodeIn(Node* parent, int z = 0) {
        Node* n = Node::create();
        parent->addChild(n, z);
        return n;
    }
    // A touch listener that writes "<name>:<phase>" and claims when told to.
    EventListenerTouchOneByOne* touchProbe(const std::string& name, bool claim = false,
                                           bool swallow = false) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // name and claim are captured by copy, because the callbacks run after this helper has
        // returned. The returned value is the claim.
        l->onTouchBegan = [this, name, claim](Touch*, Event*) {
            log_.push_back(name + ":began");
            return claim;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { log_.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { log_.push_back(name + ":ended"); };
        l->onTouchCancelled = [this, name](Touch*, Event*) { log_.push_back(name + ":cancelled"); };
        return l;
    }
    EventListenerTouchOneByOne* touchOn(Node* node, const std::string& name, bool claim = false,
                                        bool swallow = false) {
        EventListenerTouchOneByOne* l = touchProbe(name, claim, swallow);
        events()->addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }
    EventListenerKeyboard* keysOn(Node* node, const std::string& name) {
        auto* l = EventListenerKeyboard::create();
        l->onKeyPressed = [this, name](EventKeyboard::KeyCode k, Event*) {
            // The key goes in as its number: KEY_BACK shows as 6 and KEY_MENU as 15.
            log_.push_back(name + ":down" + std::to_string(int(k)));
        };
        l->onKeyReleased = [this, name](EventKeyboard::KeyCode k, Event*) {
            log_.push_back(name + ":up" + std::to_string(int(k)));
        };
        events()->addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }
    // Down, across and up with one finger.
    void tap() {
        // Without a claim on this first call the other two reach nobody, so a probe that does not
        // claim logs just its began.
        events()->dispatchTouchBegan(0, Vec2(10, 10));
        events()->dispatchTouchMoved(0, Vec2(12, 10));
        events()->dispatchTouchEnded(0, Vec2(12, 10));
    }
    Log take() {
        Log out;
        out.swap(log_);
        return out;
    }

    RefPtr<GLView> view_;
    Scene* scene_ = nullptr;
    Log log_;
};

TEST_F(Events, TouchesArriveInDesignSpace) {
    Vec2 began, moved, start, previous;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch* t, Event*) {
        began = t->getLocation();
        return true;
    };
    l->onTouchMoved = [&](Touch* t, Event*) {
        moved = t->getLocation();
        start = t->getStartLocation();
        previous = t->getPreviousLocation();
    };
    events()->addEventListenerWithSceneGraphPriority(l, scene_);
    events()->dispatchTouchBegan(3, Vec2(100, 30));
    events()->dispatchTouchMoved(3, Vec2(200, 150));
    // x * 200 / 400, (300 - y) * 100 / 300
    EXPECT_EQ(began, Vec2(50, 90));
    EXPECT_EQ(moved, Vec2(100, 50));
    EXPECT_EQ(start, Vec2(50, 90));
    EXPECT_EQ(previous, Vec2(50, 90));
}

TEST_F(Events, TheFrontMostNodeIsAskedFirst) {
    // Drawn back to front, the tree is behindA, a, onA, b, since a child with negative z goes
    // under its parent. Touches ask in the reverse order.
    Node* a = nodeIn(scene_, 0);
    Node* b = nodeIn(scene_, 1);
    Node* behindA = nodeIn(a, -1);
    Node* onA = nodeIn(a, 1);
    // Registered in an order unrelated to the drawing.
    touchOn(a, "a");
    touchOn(behindA, "behindA");
    touchOn(b, "b");
    touchOn(onA, "onA");
    touchOn(onA, "onA2");  // same node: in the order added
    auto* early = touchProbe("fixed-1");
    auto* late = touchProbe("fixed+1");
    // Added before the early one, so the order seen below must come from the priorities: the
    // negative one before the scene's nodes, the positive one after them.
    events()->addEventListenerWithFixedPriority(late, 1);
    events()->addEventListenerWithFixedPriority(early, -1);
    // None of the probes claims, so the touch goes on through all the listeners and the log shows
    // the whole order.
    events()->dispatchTouchBegan(0, Vec2(1, 1));
    EXPECT_EQ(take(), (Log{"fixed-1:began", "b:began", "onA:began", "onA2:began", "a:began", "behindA:began",
                           "fixed+1:began"}));

    // Global z-order comes before the tree.
    behindA->setGlobalZOrder(2.0f);
    // behindA comes to the front with 2 and b goes to the back with -1, while the others keep 0
    // and their tree order among themselves. The fixed priorities keep their places at both ends.
    b->setGlobalZOrder(-1.0f);
    events()->dispatchTouchBegan(1, Vec2(1, 1));
    EXPECT_EQ(take(), (Log{"fixed-1:began", "behindA:began", "onA:began", "onA2:began", "a:began", "b:began",
                           "fixed+1:began"}));
}

TEST_F(Events, ClaimingAndSwallowing) {
    struct Case {
        const char* name;
        bool topClaims, topSwallows, lowerClaims;
        Log expected;
    };
    // Claiming decides who gets the moves and the end. Swallowing decides whether those behind are
    // asked at all, and counts only together with a claim. When both claim, the first one asked
    // keeps the touch.
    const Case cases[] = {
        {"claimed and swallowed", true, true, true, {"top:began", "top:moved", "top:ended"}},
        {"claimed, not swallowed: the lower one is asked but the touch stays with the top",
         true,
         false,
         true,
         {"top:began", "lower:began", "top:moved", "top:ended"}},
        {"not claimed: swallowing means nothing",
         false,
         true,
         true,
         {"top:began", "lower:began", "lower:moved", "lower:ended"}},
        {"nobody claims", false, false, false, {"top:began", "lower:began"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Nodes of earlier cases stay in the scene, but without their listeners they add nothing
        // to the log.
        events()->removeAllEventListeners();
        Node* lower = nodeIn(scene_, 0);
        Node* top = nodeIn(scene_, 1);
        touchOn(lower, "lower", c.lowerClaims, false);
        touchOn(top, "top", c.topClaims, c.topSwallows);
        tap();
        EXPECT_EQ(take(), c.expected);
    }
}

TEST_F(Events, OnlyTheOwnerHearsACancel) {
    touchOn(nodeIn(scene_, 1), "top", true);
    touchOn(nodeIn(scene_, 0), "lower", true);
    events()->dispatchTouchBegan(0, Vec2(1, 1));
    events()->dispatchTouchCancelled(0, Vec2(1, 1));
    events()->dispatchTouchEnded(0, Vec2(1, 1));  // already over
    EXPECT_EQ(take(), (Log{"top:began", "lower:began", "top:cancelled"}));

    // The same finger going down again without coming up ends the first touch.
    events()->dispatchTouchBegan(4, Vec2(1, 1));
    // The owner gets a cancel for the first touch before anyone is asked about the second.
    events()->dispatchTouchBegan(4, Vec2(1, 1));
    EXPECT_EQ(take(), (Log{"top:began", "lower:began", "top:cancelled", "top:began", "lower:began"}));
}

TEST_F(Events, ListenersThatHearNothing) {
    Node* node = nodeIn(scene_);
    EventListenerTouchOneByOne* l = touchOn(node, "n", true);
    l->setEnabled(false);
    tap();
    EXPECT_TRUE(take().empty()) << "disabled";
    l->setEnabled(true);

    // This reference carries the node from one parent to the next; the new parent's own takes over
    // before the release() below.
    node->retain();
    node->removeFromParentAndCleanup(false);
    tap();
    EXPECT_TRUE(take().empty()) << "off stage";

    Scene* elsewhere = Scene::create();
    elsewhere->addChild(node);
    node->release();
    // Called by hand, so the scene runs without the director having it on stage. Being on a
    // running scene is not enough to hear touches: it must be the director's.
    elsewhere->onEnter();  // running, but not the running scene
    tap();
    EXPECT_TRUE(take().empty()) << "on a scene that is not the one running";
    elsewhere->onExit();

    Node* paused = nodeIn(scene_);
    touchOn(paused, "p", true);
    paused->pause();
    tap();
    EXPECT_TRUE(take().empty()) << "paused";
    paused->resume();
    // The same listener is heard after resume(), so pausing silences it without removing it.
    tap();
    EXPECT_EQ(take(), (Log{"p:began", "p:moved", "p:ended"}));
}

TEST_F(Events, ACoveredSceneHearsNothingUntilItComesBack) {
    touchOn(nodeIn(scene_), "below", true);
    keysOn(nodeIn(scene_), "belowKeys");
    Scene* cover = Scene::create();
    touchOn(nodeIn(cover), "cover");
    Director::getInstance()->pushScene(cover);
    frames(1);
    tap();
    events()->dispatchKey(EventKeyboard::KeyCode::KEY_BACK, true);
    EXPECT_EQ(take(), (Log{"cover:began"}));
    Director::getInstance()->popScene();
    frames(1);
    tap();
    // The release is delivered although its press went unheard: keys, unlike touches, are not
    // matched up in pairs.
    events()->dispatchKey(EventKeyboard::KeyCode::KEY_BACK, false);
    EXPECT_EQ(take(), (Log{"below:began", "below:moved", "below:ended", "belowKeys:up6"}));
}

TEST_F(Events, AListenerRemovedMidTouchHearsNoMore) {
    EventListenerTouchOneByOne* l = touchOn(nodeIn(scene_), "gone", true);
    events()->dispatchTouchBegan(0, Vec2(1, 1));
    // The claim goes with the listener, so the finger that is still down belongs to nobody, and
    // its move and end are dropped.
    events()->removeEventListener(l);
    events()->dispatchTouchMoved(0, Vec2(2, 1));
    events()->dispatchTouchEnded(0, Vec2(2, 1));
    EXPECT_EQ(take(), (Log{"gone:began"}));

    // Its node freed mid-touch: nothing more and nothing touches freed memory.
    auto* doomed = new Node();
    scene_->addChild(doomed);
    // Gives back the reference from new, which leaves the scene as the only holder, so
    // removeFromParent() frees the node at once. A node from create() would also be held by the
    // pool until the frame ends, and the case would not be tested.
    doomed->release();
    touchOn(doomed, "doomed", true);
    events()->dispatchTouchBegan(1, Vec2(1, 1));
    doomed->removeFromParent();
    events()->dispatchTouchMoved(1, Vec2(2, 1));
    events()->dispatchTouchEnded(1, Vec2(2, 1));
    EXPECT_EQ(take(), (Log{"doomed:began"}));
    EXPECT_EQ(events()->listenerCount(), 0u);
}

TEST_F(Events, AListenerRemovedByAnEarlierOneIsNotAsked) {
    Node* lower = nodeIn(scene_, 0);
    Node* top = nodeIn(scene_, 1);
    EventListenerTouchOneByOne* victim = touchOn(lower, "victim");
    auto* killer = EventListenerTouchOneByOne::create();
    killer->onTouchBegan = [&](Touch*, Event*) {
        log_.push_back("killer:began");
        // Both removals happen while the touch is still being handed round. The next listener in
        // line is gone before its turn comes, so the dispatcher has to notice removals as it goes
        // and not only when it starts.
        events()->removeEventListener(victim);
        lower->removeFromParent();
        return false;
    };
    events()->addEventListenerWithSceneGraphPriority(killer, top);
    tap();
    EXPECT_EQ(take(), (Log{"killer:began"}));
    EXPECT_EQ(events()->listenerCount(), 1u);
}

TEST_F(Events, TheWholeSwitchAndTheSceneThatOwnsIt) {
    touchOn(nodeIn(scene_), "first", true);
    events()->setEnabled(false);
    // Owning the switch ties the lock to this scene: when the scene leaves, input is switched on
    // again and the owner is cleared.
    scene_->setOwnsInputSwitch(true);
    tap();
    events()->dispatchKey(EventKeyboard::KeyCode::KEY_BACK, true);
    EXPECT_TRUE(take().empty());

    // The owner leaves during its lock: the next scene is not deaf.
    Scene* next = Scene::create();
    touchOn(nodeIn(next), "next", true);
    Director::getInstance()->replaceScene(next);
    frames(1);
    EXPECT_TRUE(events()->isEnabled());
    EXPECT_EQ(events()->getInputSwitchOwner(), nullptr);
    tap();
    EXPECT_EQ(take(), (Log{"next:began", "next:moved", "next:ended"}));
}

TEST_F(Events, TheSwitchHasOneOwnerAndIsFreedWhenSwitchedOn) {
    Scene* other = Scene::create();
    scene_->setOwnsInputSwitch(true);
    other->setOwnsInputSwitch(true);
    EXPECT_FALSE(scene_->ownsInputSwitch()) << "taken by the new owner";
    EXPECT_TRUE(other->ownsInputSwitch());
    events()->setEnabled(false);
    // Switching on ends the lock and with it the ownership, whoever held it.
    events()->setEnabled(true);
    EXPECT_FALSE(other->ownsInputSwitch());

    // A scene whose lock already ended must not reopen a later lock on leaving.
    scene_->setOwnsInputSwitch(true);
    events()->setEnabled(true);   // its lock ends
    // Nobody owns this lock, so scene_ leaving must not lift it. Had the ownership survived the
    // call above, the scene change would switch input back on in the middle of the lock.
    events()->setEnabled(false);  // someone else's lock, not owned yet
    Director::getInstance()->replaceScene(other);
    frames(1);
    EXPECT_FALSE(events()->isEnabled());
}

// A finger that went down while its listener could hear keeps its end
// through any switch thrown meanwhile: it comes as a cancel once the
// listener can hear again (not before: a scene switches input off to finish
// an animation undisturbed). Moves in between are not heard, and a finger
// that went down while it could not hear stays nobody's.
TEST_F(Events, AClaimedTouchEndedUnheardIsCancelledOnceHeardAgain) {
    struct Case {
        const char* name;
        void (*off)(EventDispatcher*, EventListener*, Node*);
        void (*on)(EventDispatcher*, EventListener*, Node*);
    };
    const Case cases[] = {
        {"whole dispatcher", [](EventDispatcher* e, EventListener*, Node*) { e->setEnabled(false); },
         [](EventDispatcher* e, EventListener*, Node*) { e->setEnabled(true); }},
        {"listener flag", [](EventDispatcher*, EventListener* l, Node*) { l->setEnabled(false); },
         [](EventDispatcher*, EventListener* l, Node*) { l->setEnabled(true); }},
        {"paused node", [](EventDispatcher*, EventListener*, Node* n) { n->pause(); },
         [](EventDispatcher*, EventListener*, Node* n) { n->resume(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = nodeIn(scene_);
        EventListenerTouchOneByOne* l = touchOn(node, "n", true);
        // Fingers 0 and 1 are claimed while l can hear; finger 2 comes down later and is nobody's.
        // One of the claimed two is then lifted and the other cancelled, and both turn into a
        // cancel.
        events()->dispatchTouchBegan(0, Vec2(1, 1));
        events()->dispatchTouchBegan(1, Vec2(1, 1));
        c.off(events(), l, node);
        events()->dispatchTouchBegan(2, Vec2(1, 1));  // down while deaf
        events()->dispatchTouchMoved(0, Vec2(2, 1));
        events()->dispatchTouchEnded(0, Vec2(2, 1));
        events()->dispatchTouchCancelled(1, Vec2(2, 1));
        // Time alone must not deliver the owed ends, so frames pass while the listener still
        // cannot hear.
        frames(2);
        EXPECT_EQ(take(), (Log{"n:began", "n:began"})) << "nothing while it cannot hear";
        // A claim is counted until its end has been heard, not just until the finger is lifted: 2
        // here, 0 after the cancels.
        EXPECT_EQ(events()->claimedTouchCount(), 2u) << "the ends are still owed";
        c.on(events(), l, node);
        frames(1);
        // Finger 2 could be heard now, but it was not claimed when it came down, so neither call
        // logs anything.
        events()->dispatchTouchMoved(2, Vec2(2, 1));
        events()->dispatchTouchEnded(2, Vec2(2, 1));
        EXPECT_EQ(take(), (Log{"n:cancelled", "n:cancelled"}));
        EXPECT_EQ(events()->claimedTouchCount(), 0u);
        events()->removeEventListener(l);
        node->removeFromParent();
    }

    // Owed ends go with a scene change, and with their listener.
    EventListenerTouchOneByOne* l = touchOn(nodeIn(scene_), "gone", true);
    events()->dispatchTouchBegan(0, Vec2(1, 1));
    events()->dispatchTouchBegan(1, Vec2(1, 1));
    events()->setEnabled(false);
    events()->dispatchTouchEnded(0, Vec2(1, 1));
    events()->dispatchTouchEnded(1, Vec2(1, 1));
    // Removed while the cancels are still owed: switching on afterwards finds nobody to tell, and
    // the log keeps just the two begans.
    events()->removeEventListener(l);
    EXPECT_EQ(events()->claimedTouchCount(), 0u);
    events()->setEnabled(true);
    frames(1);
    EXPECT_EQ(take(), (Log{"gone:began", "gone:began"}));
}

// Two fingers on one listener are two touches: each move and end names its
// own, and lifting one leaves the other down.
TEST_F(Events, TwoFingersAreTwoTouches) {
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [this](Touch* t, Event*) {
        log_.push_back("began" + std::to_string(t->getID()));
        return true;
    };
    l->onTouchMoved = [this](Touch* t, Event*) { log_.push_back("moved" + std::to_string(t->getID())); };
    l->onTouchEnded = [this](Touch* t, Event*) { log_.push_back("ended" + std::to_string(t->getID())); };
    events()->addEventListenerWithSceneGraphPriority(l, nodeIn(scene_));
    events()->dispatchTouchBegan(0, Vec2(1, 1));
    events()->dispatchTouchBegan(3, Vec2(5, 5));
    EXPECT_EQ(events()->claimedTouchCount(), 2u);
    events()->dispatchTouchMoved(3, Vec2(6, 5));
    // Lifted between two moves of finger 3, which goes on being heard: claims are kept per finger,
    // and the count drops from 2 to 1.
    events()->dispatchTouchEnded(0, Vec2(1, 1));
    EXPECT_EQ(events()->claimedTouchCount(), 1u);
    events()->dispatchTouchMoved(3, Vec2(7, 5));
    events()->dispatchTouchEnded(3, Vec2(7, 5));
    EXPECT_EQ(take(), (Log{"began0", "began3", "moved3", "ended0", "moved3", "ended3"}));
    EXPECT_EQ(events()->claimedTouchCount(), 0u);
}

TEST_F(Events, NothingIsDeliveredWhileAFadeRuns) {
    Scene* next = Scene::create();
    touchOn(nodeIn(next), "next", true);
    keysOn(nodeIn(next), "keys");
    Director::getInstance()->replaceScene(TransitionFade::create(0.5f, next));
    frames(1);
    ASSERT_TRUE(Director::getInstance()->isInTransition());
    // next has already entered and its listener would claim, so the silence comes from the fade.
    events()->dispatchTouchBegan(0, Vec2(1, 1));
    events()->dispatchKey(EventKeyboard::KeyCode::KEY_BACK, true);
    // 0.5 s is 30 frames and the first has already run, so the fade ends within these.
    frames(30);
    ASSERT_FALSE(Director::getInstance()->isInTransition());
    events()->dispatchTouchEnded(0, Vec2(1, 1));  // began during the fade: belongs to nobody
    events()->dispatchKey(EventKeyboard::KeyCode::KEY_BACK, false);
    tap();
    EXPECT_EQ(take(), (Log{"keys:up6", "next:began", "next:moved", "next:ended"}));
}

TEST_F(Events, EveryKeyboardListenerOfTheRunningSceneGetsTheKey) {
    keysOn(nodeIn(scene_), "one");
    EventListenerKeyboard* two = keysOn(nodeIn(scene_), "two");
    // This node is in no scene, so its listener is registered but not asked.
    keysOn(Node::create(), "offStage");
    events()->dispatchKey(EventKeyboard::KeyCode::KEY_BACK, true);
    events()->dispatchKey(EventKeyboard::KeyCode::KEY_MENU, false);
    // two was added later and lies in front, so it comes first. Handling a key does not use it up:
    // one gets it as well.
    EXPECT_EQ(take(), (Log{"two:down6", "one:down6", "two:up15", "one:up15"}));
    two->setEnabled(false);
    events()->dispatchKey(EventKeyboard::KeyCode::KEY_BACK, true);
    EXPECT_EQ(take(), (Log{"one:down6"}));

    // A listener can keep a key to itself.
    auto* stopper = EventListenerKeyboard::create();
    stopper->onKeyPressed = [&](EventKeyboard::KeyCode, Event* e) {
        log_.push_back("stopper");
        e->stopPropagation();
    };
    // Priority -1 puts the stopper ahead of the scene's listeners; after them it would have
    // nothing left to stop.
    events()->addEventListenerWithFixedPriority(stopper, -1);
    events()->dispatchKey(EventKeyboard::KeyCode::KEY_BACK, true);
    EXPECT_EQ(take(), (Log{"stopper"}));
}

TEST_F(Events, DroppedTouchesEndNowhere) {
    touchOn(nodeIn(scene_), "n", true);
    events()->dispatchTouchBegan(0, Vec2(1, 1));
    // Unlike dispatchTouchCancelled, this drops the claim without telling its owner.
    events()->cancelAllTouches();
    events()->dispatchTouchMoved(0, Vec2(2, 2));
    events()->dispatchTouchEnded(0, Vec2(2, 2));
    EXPECT_EQ(take(), (Log{"n:began"}));
}

TEST_F(Events, BadRegistrationsAreIgnored) {
    EventListenerTouchOneByOne* l = touchProbe("l", true);
    events()->addEventListenerWithSceneGraphPriority(nullptr, scene_);
    events()->addEventListenerWithSceneGraphPriority(l, nullptr);
    EXPECT_EQ(events()->listenerCount(), 0u);
    events()->addEventListenerWithSceneGraphPriority(l, scene_);
    // A listener that is already registered stays as it was: neither the repeat nor the fixed
    // priority adds a second entry, so one tap is logged once.
    events()->addEventListenerWithSceneGraphPriority(l, scene_);
    events()->addEventListenerWithFixedPriority(l, 3);
    EXPECT_EQ(events()->listenerCount(), 1u);
    tap();
    EXPECT_EQ(take(), (Log{"l:began", "l:moved", "l:ended"}));
    // Removed and added again: counted once, heard once.
    events()->removeEventListener(l);
    events()->addEventListenerWithFixedPriority(l, 3);
    EXPECT_EQ(events()->listenerCount(), 1u);
    tap();
    EXPECT_EQ(take(), (Log{"l:began", "l:moved", "l:ended"}));
}

}  // namespace
}  // namespace eng
