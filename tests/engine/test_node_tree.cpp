// The node tree: child order, ownership, lifecycle calls when nodes join or
// leave a running tree, cleanup, lookups, and refusals of bad additions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/base/Ref.h"
#include "engine/platform/Log.h"
#include "engine/run/Director.h"
#include "engine/run/EventDispatcher.h"
#include "engine/run/Scheduler.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace eng {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Records its lifecycle calls as "<name>:<call>".
class Recorder : public Node {
public:
    // The log is borrowed and must outlive the recorder.
    Recorder(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}
    static Recorder* make(const std::string& name, std::vector<std::string>* log) {
        // The new object starts with one reference, which autorelease hands to the pool. Callers
        // therefore do not release it; adding it to a parent is what keeps it.
        auto* r = new Recorder(name, log);
        r->autorelease();
        return r;
    }
    // The base call comes first and passes the event to the children, so a child's entry precedes
    // its parent's in the log. The other three overrides keep the same order.
    void onEnter() override {
        Node::onEnter();
        log_->push_back(name_ + ":enter");
    }
    void onEnterTransitionDidFinish() override {
        Node::onEnterTransitionDidFinish();
        log_->push_back(name_ + ":entered");
    }
    void onExitTransitionDidStart() override {
        Node::onExitTransitionDidStart();
        log_->push_back(name_ + ":leaving");
    }
    void onExit() override {
        Node::onExit();
        log_->push_back(name_ + ":exit");
    }

private:
    std::string name_;
    std::vector<std::string>* log_;
};

class NodeTree : public ::testing::Test {
protected:
    void SetUp() override { Director::reset(); }
    void TearDown() override {
        // Zero means the test did not call captureLog, so there is nothing to remove.
        if (sink_) removeLogSink(sink_);
        Director::reset();
    }
    // Takes lines of every tag and level, so a test that counts them must cause no other logging.
    void captureLog() {
        sink_ = addLogSink(
            [this](LogLevel, const std::string&, const std::string& line) { lines_.push_back(line); });
    }
    // Steps the whole engine by a fixed time, so results do not depend on the speed of the
    // machine.
    static void frames(int n) {
        for (int i = 0; i < n; ++i) Director::getInstance()->mainLoop(kFrame);
    }
    static std::vector<int> tagsOf(const Node* parent) {
        std::vector<int> tags;
        for (const Node* c : parent->getChildren()) tags.push_back(c->getTag());
        return tags;
    }

    int sink_ = 0;
    std::vector<std::string> lines_;
};

TEST_F(NodeTree, ChildrenAreOrderedByLocalZThenArrival) {
    struct Add {
        int z;
        int tag;
    };
    // Sorted by z this gives tag 6 at -10, then 2 and 5 at -2, then 1, 4 and 8 at 0, then 3 and 7
    // at 5. Tags rise with arrival, so within a level they must come out ascending.
    const Add adds[] = {{0, 1}, {-2, 2}, {5, 3}, {0, 4}, {-2, 5}, {-10, 6}, {5, 7}, {0, 8}};
    Node* parent = Node::create();
    for (const Add& a : adds) {
        Node* n = Node::create();
        parent->addChild(n, a.z, a.tag);
    }
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{6, 2, 5, 1, 4, 8, 3, 7}));
}

TEST_F(NodeTree, ReorderingSendsAChildBehindItsNewSiblingsOnly) {
    Node* parent = Node::create();
    for (int tag = 1; tag <= 3; ++tag) parent->addChild(Node::create(), 0, tag);
    parent->getChildByTag(1)->setLocalZOrder(0);
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{1, 2, 3})) << "the same z changes nothing";
    parent->getChildByTag(1)->setLocalZOrder(1);
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{2, 3, 1}));
    parent->getChildByTag(1)->setLocalZOrder(0);
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{2, 3, 1})) << "back to 0: it arrives after the others";
    // Tag 3 moves ahead of the others, while 2 and 1 keep the order left by the previous step.
    parent->getChildByTag(3)->setLocalZOrder(-1);
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{3, 2, 1}));
}

TEST_F(NodeTree, AParentHoldsOneReferencePerChild) {
    RefPtr<Node> parent = Node::create();
    RefPtr<Node> child = Node::create();
    // A created node belongs to the autorelease pool. Draining drops that reference and leaves
    // just the RefPtr, so the counts below are exact.
    AutoreleasePool::get().drain();
    ASSERT_EQ(child->getReferenceCount(), 1u);
    parent->addChild(child.get());
    EXPECT_EQ(child->getReferenceCount(), 2u);
    EXPECT_EQ(child->getParent(), parent.get());
    parent->removeChild(child.get());
    EXPECT_EQ(child->getReferenceCount(), 1u);
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 0u);

    parent->addChild(child.get());
    parent->removeAllChildren();
    EXPECT_EQ(child->getReferenceCount(), 1u);
    EXPECT_EQ(child->getParent(), nullptr);
}

TEST_F(NodeTree, AParentFreesItsChildrenWithIt) {
    RefPtr<Node> child = Node::create();
    {
        RefPtr<Node> parent = Node::create();
        parent->addChild(child.get());
        // The parent is still held by the pool too. Without draining inside the block it would
        // outlive its RefPtr, and the child would still have a parent below.
        AutoreleasePool::get().drain();
    }
    EXPECT_EQ(child->getReferenceCount(), 1u);
    // The child outlives its parent here, so its back pointer must be cleared or it would dangle.
    EXPECT_EQ(child->getParent(), nullptr);
}

TEST_F(NodeTree, JoiningARunningTreeEntersTheWholeSubtree) {
    std::vector<std::string> log;
    Scene* scene = Scene::create();
    // The scene has to be running before the branch joins; only then does addChild enter the new
    // nodes.
    Director::getInstance()->runWithScene(scene);
    Recorder* branch = Recorder::make("branch", &log);
    branch->addChild(Recorder::make("leaf", &log));
    EXPECT_TRUE(log.empty()) << "off stage nothing is entered";
    scene->addChild(branch);
    // Two passes, each child first: the whole subtree enters before any node hears that the
    // transition finished. Leaving uses the same pattern.
    EXPECT_EQ(log,
              (std::vector<std::string>{"leaf:enter", "branch:enter", "leaf:entered", "branch:entered"}));
    EXPECT_TRUE(branch->isRunning());
    EXPECT_TRUE(branch->getChildren().front()->isRunning());

    log.clear();
    // The scene drops its reference here. The pool still holds the branch, since nothing has
    // drained it, so the checks below may use it.
    branch->removeFromParentAndCleanup(false);
    EXPECT_EQ(log, (std::vector<std::string>{"leaf:leaving", "branch:leaving", "leaf:exit", "branch:exit"}));
    EXPECT_FALSE(branch->isRunning());
    EXPECT_FALSE(branch->getChildren().front()->isRunning());
}

TEST_F(NodeTree, RemovingWithCleanupStopsActionsAndSchedulesOfTheSubtree) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    // The pass without cleanup must come last. It leaves a timer that refers to its own local
    // counter, and a later pass would run frames after that counter is gone.
    for (const bool cleanup : {true, false}) {
        SCOPED_TRACE(cleanup ? "cleanup" : "no cleanup");
        // Held by a RefPtr so that the branch, and the leaf it owns, survive the removal from the
        // scene.
        RefPtr<Node> branch = Node::create();
        Node* leaf = Node::create();
        branch->addChild(leaf);
        scene->addChild(branch.get());
        int calls = 0;
        // An interval of 0 fires once per frame, hence two calls after two frames.
        leaf->schedule([&](float) { ++calls; }, 0.0f, "tick");
        // Lasts a full second while the test runs only a few frames, so the action cannot have
        // ended by itself when it is counted.
        leaf->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
        frames(2);
        EXPECT_EQ(calls, 2);
        branch->removeFromParentAndCleanup(cleanup);
        EXPECT_EQ(leaf->isScheduled("tick"), !cleanup);
        EXPECT_EQ(leaf->getNumberOfRunningActions(), cleanup ? 0u : 1u);
        frames(2);
        EXPECT_EQ(calls, 2) << "off stage: stopped or paused";
        if (!cleanup) {
            // Paused, not lost: back on stage it goes on.
            const float x = leaf->getPositionX();
            scene->addChild(branch.get());
            frames(1);
            EXPECT_EQ(calls, 3);
            EXPECT_GT(leaf->getPositionX(), x);
        }
    }
}

TEST_F(NodeTree, LookupsAndTheSceneAbove) {
    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    Node* a = Node::create();
    a->setName("a");
    scene->addChild(layer);
    layer->addChild(a, 0, 42);
    EXPECT_EQ(layer->getChildByTag(42), a);
    EXPECT_EQ(layer->getChildByName("a"), a);
    EXPECT_EQ(layer->getChildByTag(43), nullptr);
    EXPECT_EQ(layer->getChildByName("b"), nullptr);
    // Found by climbing the parents, from a through the layer. The scene was not set running, so
    // being on stage is not required.
    EXPECT_EQ(a->getScene(), scene);
    EXPECT_EQ(scene->getScene(), scene);
    EXPECT_EQ(Node::create()->getScene(), nullptr);
    layer->removeChildByTag(42);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
}

TEST_F(NodeTree, BadAdditionsAreLoggedAndIgnored) {
    captureLog();
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* other = Node::create();
    parent->addChild(child);
    parent->addChild(nullptr);
    other->addChild(child);   // already has a parent
    child->addChild(parent);  // would make a loop
    parent->addChild(parent);
    other->removeChild(child);  // not its child
    // Only the first addChild took effect, and each refusal left both sides as they were.
    EXPECT_EQ(child->getParent(), parent);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    EXPECT_EQ(other->getChildrenCount(), 0u);
    EXPECT_EQ(child->getChildrenCount(), 0u);
    // One line for each refused call: the null child, the second parent, the loop, the node added
    // to itself, and the removal by a node that is not the parent.
    EXPECT_EQ(lines_.size(), 5u);
}

namespace outer {
class GardenGnome : public Node {};
}  // namespace outer

TEST_F(NodeTree, TypeNamesAreDemangledWithoutNamespaces) {
    // The RefPtr adds a reference to the one from new, and the release below gives the first one
    // back. In the opposite order the object would be destroyed before use.
    RefPtr<Node> gnome(new outer::GardenGnome());
    gnome->release();
    EXPECT_EQ(gnome->getTypeName(), "GardenGnome");
    EXPECT_EQ(Node::create()->getTypeName(), "Node");
    EXPECT_EQ(Sprite::create()->getTypeName(), "Sprite");
}

TEST_F(NodeTree, ANodeTakesItsTimersAndListenersWithIt) {
    Director* d = Director::getInstance();
    Scene* scene = Scene::create();
    d->runWithScene(scene);
    // Made with new and released after joining, so the scene is its sole owner. A node from
    // create() could still be held by the pool and would not die at the removal.
    auto* node = new Node();
    scene->addChild(node);
    node->release();
    int calls = 0;
    node->schedule([&](float) { ++calls; }, 0.0f, "tick");
    // The test keeps its own reference so that it can question the listener after the node is
    // gone.
    RefPtr<EventListenerKeyboard> listener = EventListenerKeyboard::create();
    d->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener.get(), node);
    ASSERT_EQ(d->getEventDispatcher()->listenerCount(), 1u);
    frames(1);
    EXPECT_EQ(calls, 1);
    node->removeFromParentAndCleanup(false);  // the last reference goes; nothing cleaned up first
    EXPECT_EQ(d->getEventDispatcher()->listenerCount(), 0u);
    EXPECT_FALSE(listener->isRegistered());
    // From here node points to a destroyed object. A timer left behind would raise calls during
    // these frames.
    frames(3);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace eng
