// Actions run by the director's own action manager through Node::runAction:
// the cases where an action's step reaches back into the tree or the
// director (removing its node with cleanup, stopping its node's actions,
// replacing the scene).
#include <gtest/gtest.h>

#include "engine/action/Actions.h"
#include "engine/base/Ref.h"
#include "engine/run/Director.h"
#include "engine/scene/Scene.h"

namespace eng {
namespace {

// Runs actions through the director's main loop, so that removal, scene changes and the release of
// objects happen in the order a running game sees. The fixture starts one scene and steps it once
// before each test; frames() then advances the loop by whole frames. Tests add nodes to that
// scene, let an action's callback disturb the tree or the director, and count actions in the
// director's manager afterwards.
constexpr float kFrame = 1.0f / 60.0f;

// Sets the caller's flag when it is destroyed. The flag must outlive the node, since the
// destructor writes through the pointer.
class WatchedNode : public Node {
public:
    explicit WatchedNode(bool* freed) : freed_(freed) {}
    ~WatchedNode() override { *freed_ = true; }

private:
    bool* freed_;
};

class DirectorActions : public ::testing::Test {
protected:
    void SetUp() override {
        Director::reset();
        scene_ = Scene::create();
        Director::getInstance()->runWithScene(scene_);
        // One frame lets the scene become the running one, so nodes a test adds to it start out
        // live.
        frames(1);
    }
    void TearDown() override {
        Director::reset();
        AutoreleasePool::get().drain();
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) Director::getInstance()->mainLoop(kFrame);
    }
    static ActionManager* actions() { return Director::getInstance()->getActionManager(); }

    Scene* scene_ = nullptr;
};

TEST_F(DirectorActions, RemoveSelfWithCleanupStopsTheNodesOtherActionsAndFreesIt) {
    bool freed = false;
    auto* child = new WatchedNode(&freed);
    scene_->addChild(child);
    // Gives up the reference from new, so that the scene and the action manager alone keep the
    // child alive.
    child->release();
    child->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(), nullptr));
    child->runAction(RotateBy::create(1.0f, 60.0f));
    // The delay of 0.1 s is six frames: after five both actions still run, and the sixth removes
    // the node. From then on child is a dangling pointer, so the checks read only the scene, the
    // flag and the manager.
    frames(5);
    EXPECT_EQ(scene_->getChildrenCount(), 1u);
    EXPECT_EQ(child->getNumberOfRunningActions(), 2u);
    frames(1);
    // Gone from the tree, its actions stopped, and freed at the end of that
    // frame; later frames must not step anything of it.
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
    EXPECT_TRUE(freed);
    EXPECT_EQ(actions()->getNumberOfRunningActions(), 0u);
    frames(3);
}

TEST_F(DirectorActions, CallbackThatStopsAllActionsOfItsNodeAndStartsAnother) {
    Node* node = Node::create();
    scene_->addChild(node);
    int later = 0;
    node->runAction(Sequence::create(DelayTime::create(0.5f), CallFuncN::create([](Node* n) {
                                         n->stopAllActions();
                                         n->runAction(FadeOut::create(0.0f));
                                     }),
                                     CallFunc::create([&] { ++later; }), nullptr));
    node->runAction(RepeatForever::create(RotateBy::create(1.0f, 60.0f)));
    frames(30);
    EXPECT_EQ(later, 0);
    // The callback fires in frame 30, before the rotation added after it gets its turn. At one
    // degree a frame that leaves 29 steps.
    EXPECT_NEAR(node->getRotation(), 29.0f, 1e-3f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(node->getOpacity(), 255) << "the new fade takes its step in the next frame";
    frames(1);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_NEAR(node->getRotation(), 29.0f, 1e-3f);
}

TEST_F(DirectorActions, CallbackThatReplacesTheScene) {
    Scene* next = nullptr;
    bool afterReplace = false;
    Node* node = Node::create();
    scene_->addChild(node);
    // The trailing 5 s delay keeps this sequence unfinished at frame 20, and the rotation never
    // ends by itself. A count of zero therefore shows that the scene change stopped them. The
    // callback fires at frame 15.
    node->runAction(Sequence::create(DelayTime::create(0.25f), CallFunc::create([&next] {
                                         next = Scene::create();
                                         Director::getInstance()->replaceScene(next);
                                     }),
                                     CallFunc::create([&] { afterReplace = true; }), DelayTime::create(5.0f),
                                     nullptr));
    node->runAction(RepeatForever::create(RotateBy::create(1.0f, 60.0f)));
    frames(20);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), next);
    // The old scene was cleaned up when it left: none of its actions runs.
    EXPECT_EQ(actions()->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(afterReplace) << "the rest of the step still ran before the switch";
    frames(5);
}

TEST_F(DirectorActions, ActionsOfANodeOffTheRunningSceneWaitUntilItEnters) {
    Node* node = Node::create();
    node->setPosition(0, 0);
    node->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    // The node has no parent yet, and the manager's reference keeps it alive while the frames
    // drain the pool.
    frames(10);
    EXPECT_EQ(node->getPositionX(), 0.0f);
    scene_->addChild(node);
    frames(10);
    // 10 and not 20: the ten frames spent outside the scene did not count towards the move.
    EXPECT_NEAR(node->getPositionX(), 10.0f, 1e-3f);
}

}  // namespace
}  // namespace eng
