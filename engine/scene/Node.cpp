/*
 * Implements the scene tree: ownership of children, placement, entering and leaving the stage, and
 * the walk that draws it all. A parent holds one reference on each child, and children are sorted
 * by z and arrival only when the list is next read. running_ and transitionDone_ record how far a
 * node has entered, so a child added late is brought to the same stage at once. Actions and
 * schedules live in the director's managers with the node as their key; they are paused while it
 * is off stage. visit() passes transform and opacity down from parent to child, and nothing of
 * either is cached.
 */
#include "engine/scene/Node.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <typeinfo>

#include "engine/action/Action.h"
#include "engine/action/ActionManager.h"
#include "engine/platform/Log.h"
#include "engine/run/Director.h"
#include "engine/run/EventDispatcher.h"
#include "engine/run/Scheduler.h"
#include "engine/scene/RenderQueue.h"
#include "engine/scene/Scene.h"

namespace eng {

namespace {

const char* const kTag = "node";

// Shared by every node so that "order of arrival" means the same thing
// across parents (a child moved to another parent arrives anew).
unsigned gNextArrival = 1;

// Nodes are made and freed on the engine's thread only.
long gLiveNodes = 0;

// Exact values at the right angles, so a quarter turn leaves no 1e-8 crumbs
// in positions and bounding boxes.
void sinCosDegrees(float degrees, float& s, float& c) {
    const float turns = degrees / 90.0f;
    // An infinite angle equals its own floor, so the finite test is what keeps it out of the cast
    // to long.
    if (turns == std::floor(turns) && std::isfinite(turns)) {
        // The extra + 4 brings negative turns into 0 to 3: -90 degrees is -1 turn, becomes quarter
        // 3, and gives sine -1 and cosine 0.
        const long quarter = ((long(turns) % 4) + 4) % 4;
        static const float kSin[4] = {0.0f, 1.0f, 0.0f, -1.0f};
        static const float kCos[4] = {1.0f, 0.0f, -1.0f, 0.0f};
        s = kSin[quarter];
        c = kCos[quarter];
        return;
    }
    const double r = double(degrees) * 3.14159265358979323846 / 180.0;
    s = float(std::sin(r));
    c = float(std::cos(r));
}

bool drawsBefore(const Node* a, const Node* b, unsigned arrivalA, unsigned arrivalB) {
    if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() < b->getLocalZOrder();
    return arrivalA < arrivalB;
}

}  // namespace

Node* Node::create() {
    auto* n = new Node();
    n->init();
    n->autorelease();
    return n;
}

Node::Node() { ++gLiveNodes; }

long Node::liveCount() { return gLiveNodes; }

Node::~Node() {
    --gLiveNodes;
    // At exit or inside Director::reset the director may be half torn down;
    // peekInstance never makes a new one.
    if (Director* d = Director::peekInstance()) {
        // Work still registered under this node must go now, or the managers would keep a target
        // that no longer exists.
        if (ActionManager* a = d->getActionManager()) a->removeAllActionsFromTarget(this);
        if (Scheduler* s = d->getScheduler()) s->unscheduleAllForTarget(this);
        if (EventDispatcher* e = d->getEventDispatcher()) e->removeEventListenersForTarget(this);
    }
    std::vector<Node*> children;
    // The children are taken off the list first, and each loses its parent pointer before its
    // release, since one that is referenced elsewhere lives on. They get no exit callbacks here.
    children.swap(children_);
    for (Node* c : children) {
        c->parent_ = nullptr;
        c->release();
    }
}

bool Node::init() { return true; }

// ---- tree ----

void Node::addChild(Node* child) { addChild(child, child ? child->localZ_ : 0); }

void Node::addChild(Node* child, int localZOrder) { addChild(child, localZOrder, child ? child->tag_ : -1); }

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) {
        logMessage(LogLevel::Warn, kTag, "addChild(null) on %s ignored", getTypeName().c_str());
        return;
    }
    if (child == this) {
        logMessage(LogLevel::Warn, kTag, "a %s cannot be its own child", getTypeName().c_str());
        return;
    }
    if (child->parent_) {
        logMessage(LogLevel::Warn, kTag, "%s already has a parent; addChild ignored",
                   child->getTypeName().c_str());
        return;
    }
    // A node placed below itself would close a loop, and the walks up through parent_ would never
    // end.
    for (const Node* up = this; up; up = up->parent_) {
        if (up == child) {
            logMessage(LogLevel::Warn, kTag, "adding %s under its own descendant ignored",
                       child->getTypeName().c_str());
            return;
        }
    }
    child->tag_ = tag;
    insertChild(child, localZOrder);
    // The child is fully linked before its callbacks run, so they can already use its parent and
    // scene. Under a parent that is not running it waits for the parent's onEnter().
    if (running_) {
        child->onEnter();
        // onEnter() may have taken the child out of this node again, hence the second look at its
        // parent.
        if (transitionDone_ && child->parent_ == this) child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int z) {
    // This is the tree's reference, given back by removeChild(), removeAllChildren() or the
    // destructor.
    child->retain();
    child->parent_ = this;
    child->localZ_ = z;
    child->orderOfArrival_ = gNextArrival++;
    children_.push_back(child);
    childrenDirty_ = true;
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    if (child->parent_ != this) {
        logMessage(LogLevel::Warn, kTag, "removeChild: %s is not a child of this %s",
                   child->getTypeName().c_str(), getTypeName().c_str());
        return;
    }
    const auto it = std::find(children_.begin(), children_.end(), child);
    // During removeAllChildren() or a child's own exit callbacks, the child still names this
    // parent but is off the list. Stopping here keeps a nested call from releasing it twice.
    if (it == children_.end()) return;
    // Keep it alive through its exit callbacks even if one drops the last
    // other reference.
    child->retain();
    children_.erase(it);
    if (child->running_) {
        // The child is off the list by now but keeps parent_ until its callbacks and cleanup are
        // done, so they can still reach the scene.
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup the child's actions and schedules stay registered. onExit() has paused them,
    // and they go on when the child is added to a running parent.
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    child->release();  // the tree's reference
    child->release();  // ours
}

void Node::removeChildByTag(int tag, bool cleanup) {
    Node* child = getChildByTag(tag);
    if (!child) {
        logMessage(LogLevel::Debug, kTag, "removeChildByTag: no child with tag %d", tag);
        return;
    }
    removeChild(child, cleanup);
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildren() {
    std::vector<Node*> children;
    // Callbacks may add or remove children while this runs; working on a list of its own keeps the
    // loop unaffected. The references move along with it and are released one by one.
    children.swap(children_);
    childrenDirty_ = false;
    for (Node* c : children) {
        if (c->running_) {
            c->onExitTransitionDidStart();
            c->onExit();
        }
        c->cleanup();
        c->parent_ = nullptr;
        c->release();
    }
}

Node* Node::getChildByTag(int tag) const {
    // The search follows drawing order, so among equal tags the child drawn first wins.
    for (Node* c : getChildren()) {
        if (c->tag_ == tag) return c;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* c : getChildren()) {
        if (c->name_ == name) return c;
    }
    return nullptr;
}

const std::vector<Node*>& Node::getChildren() const {
    // Sorting waits for a reader, so adding many children in a row costs one sort. Children
    // arriving with z 0, 1, 0 come out as first, third, second. The result is the live list, and
    // callers that run callbacks over it need a copy.
    if (childrenDirty_) {
        std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
            return drawsBefore(a, b, a->orderOfArrival_, b->orderOfArrival_);
        });
        childrenDirty_ = false;
    }
    return children_;
}

void Node::sortAllChildren() {
    childrenDirty_ = true;
    getChildren();
}

Scene* Node::getScene() const {
    const Node* top = this;
    while (top->parent_) top = top->parent_;
    // Null when the topmost node is not a Scene, as in a tree that has not been put on stage.
    return dynamic_cast<Scene*>(const_cast<Node*>(top));
}

void Node::setLocalZOrder(int z) {
    // Setting the same z again changes nothing, so the child keeps its place among its siblings.
    if (z == localZ_) return;
    localZ_ = z;
    if (parent_) {
        // A reordered child goes behind the siblings that already share its z.
        orderOfArrival_ = gNextArrival++;
        parent_->childrenDirty_ = true;
    }
}

// ---- placement ----

void Node::setPosition(const Vec2& p) { position_ = p; }

void Node::setNormalizedPosition(const Vec2& p) {
    // Worked out once from the size at this moment: (0.5, 0.5) in a parent of 200x100 becomes
    // (100, 50). A later change of parent or size does not move the node. Without a parent the
    // window size is used.
    const Size s = parent_ ? parent_->contentSize_ : Director::getInstance()->getWinSize();
    setPosition(Vec2(p.x * s.width, p.y * s.height));
}

void Node::setAnchorPoint(const Vec2& a) { anchor_ = a; }

Vec2 Node::getAnchorPointInPoints() const {
    return Vec2(anchor_.x * contentSize_.width, anchor_.y * contentSize_.height);
}

void Node::setContentSize(const Size& s) {
    // Written as a negated comparison so that NaN, which fails every comparison, is turned away
    // along with negative sizes.
    if (!(s.width >= 0.0f) || !(s.height >= 0.0f)) {
        logMessage(LogLevel::Warn, kTag, "content size %gx%g for %s is not valid; using 0x0", double(s.width),
                   double(s.height), getTypeName().c_str());
        contentSize_ = Size::ZERO;
        return;
    }
    contentSize_ = s;
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchor_ = ignore; }

void Node::setScale(float s) { setScale(s, s); }

void Node::setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
}

void Node::setScaleX(float sx) { scaleX_ = sx; }

void Node::setScaleY(float sy) { scaleY_ = sy; }

void Node::setRotation(float degrees) { rotation_ = degrees; }

// ---- identity ----

std::string Node::getTypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : mangled;
    std::free(demangled);
    // Reports want "LoadingScreen", not "game::LoadingScreen".
    if (name.find('<') == std::string::npos) {
        // Template names are left whole because the last "::" may be inside the arguments:
        // "Box<game::Item>" would be cut to "Item>".
        const size_t colons = name.rfind("::");
        if (colons != std::string::npos) name = name.substr(colons + 2);
    }
    return name;
}

// ---- geometry ----

AffineTransform Node::getNodeToParentTransform() const {
    float s = 0.0f, c = 1.0f;
    sinCosDegrees(rotation_, s, c);
    // Rotation is clockwise with y up: x' = x cos + y sin, y' = -x sin + y cos.
    AffineTransform t;
    t.a = c * scaleX_;
    t.b = -s * scaleX_;
    t.c = s * scaleY_;
    t.d = c * scaleY_;
    const Vec2 ap = getAnchorPointInPoints();
    // Where the anchor point lands in the parent.
    const Vec2 pivot = ignoreAnchor_ ? position_ + ap : position_;
    // Shifts the node so that its anchor point lands on the pivot. Size 100x50, middle anchor,
    // position (200, 100) and scale 2 give tx = 200 - 100 = 100 and ty = 100 - 50 = 50. With the
    // anchor ignored the pivot is (250, 125), which gives 150 and 75.
    t.tx = pivot.x - (t.a * ap.x + t.c * ap.y);
    t.ty = pivot.y - (t.b * ap.x + t.d * ap.y);
    return t;
}

AffineTransform Node::getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor goes on the left, so the node's own transform is applied first and the root's
    // last.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform().concat(t);
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }

Vec2 Node::convertToNodeSpace(const Vec2& world) const { return getWorldToNodeTransform().apply(world); }

Vec2 Node::convertToWorldSpace(const Vec2& local) const { return getNodeToWorldTransform().apply(local); }

Vec2 Node::convertToNodeSpaceAR(const Vec2& world) const {
    // Measured from the anchor point instead of the lower-left corner.
    return convertToNodeSpace(world) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& local) const {
    return convertToWorldSpace(local + getAnchorPointInPoints());
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// ---- actions ----

Action* Node::runAction(Action* action) {
    if (!action) {
        logMessage(LogLevel::Warn, kTag, "runAction(null) on %s ignored", getTypeName().c_str());
        return nullptr;
    }
    // The last argument starts the action paused while the node is off stage; onEnter() resumes
    // it.
    Director::getInstance()->getActionManager()->addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() { Director::getInstance()->getActionManager()->removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) {
    if (action) Director::getInstance()->getActionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    Director::getInstance()->getActionManager()->removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return Director::getInstance()->getActionManager()->getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// ---- schedules ----

void Node::scheduleOnce(const Callback& cb, float delay, const std::string& key) {
    // A single run is a schedule with no interval and no repeats; only the delay counts.
    schedule(cb, 0.0f, 0, delay, key);
}

void Node::schedule(const Callback& cb, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    Director::getInstance()->getScheduler()->schedule(cb, this, interval, repeat, delay, !running_, key);
}

void Node::schedule(const Callback& cb, float interval, const std::string& key) {
    schedule(cb, interval, kRepeatForever, 0.0f, key);
}

void Node::unschedule(const std::string& key) {
    Director::getInstance()->getScheduler()->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance()->getScheduler()->isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
    Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
    // The update schedule goes with the rest, so its flag has to follow.
    updateScheduled_ = false;
}

void Node::scheduleUpdate() {
    Director::getInstance()->getScheduler()->scheduleUpdate(this, !running_);
    updateScheduled_ = true;
}

void Node::unscheduleUpdate() {
    Director::getInstance()->getScheduler()->unscheduleUpdate(this);
    updateScheduled_ = false;
}

void Node::update(float) {}

void Node::cleanup() {
    // Drops actions and schedules for the whole subtree but leaves every node linked where it is.
    stopAllActions();
    unscheduleAllCallbacks();
    const std::vector<Node*> children = getChildren();
    for (Node* c : children) c->cleanup();
}

// ---- lifecycle ----

namespace {

// Children as they are now, each kept alive while a callback of another may
// remove it.
std::vector<RefPtr<Node>> snapshot(const std::vector<Node*>& children) {
    std::vector<RefPtr<Node>> out;
    out.reserve(children.size());
    for (Node* c : children) out.emplace_back(c);
    return out;
}

// A node entering a scene that is covered by a pushed one stays paused
// until that scene comes back.
bool inCoveredScene(const Node* n) {
    Director* d = Director::peekInstance();
    if (!d || d->getSceneStack().empty()) return false;
    const Scene* scene = n->getScene();
    const auto& stack = d->getSceneStack();
    // A node whose root is not a Scene counts as uncovered.
    return scene && std::find(stack.begin(), stack.end(), scene) != stack.end();
}

}  // namespace

void Node::onEnter() {
    // Set before the children enter, so a child added by one of their callbacks is entered by
    // addChild() at once.
    running_ = true;
    for (const RefPtr<Node>& c : snapshot(getChildren())) {
        // An earlier sibling's callback may have removed this child or already entered it; both
        // cases are skipped.
        if (c->parent_ == this && !c->running_) c->onEnter();
    }
    if (inCoveredScene(this)) {
        pause();
    } else {
        resume();
    }
}

void Node::onEnterTransitionDidFinish() {
    // Remembered so that addChild() can give this callback to children that arrive later.
    transitionDone_ = true;
    for (const RefPtr<Node>& c : snapshot(getChildren())) {
        if (c->parent_ == this) c->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart() {
    transitionDone_ = false;
    for (const RefPtr<Node>& c : snapshot(getChildren())) {
        if (c->parent_ == this) c->onExitTransitionDidStart();
    }
}

void Node::onExit() {
    running_ = false;
    transitionDone_ = false;
    // Pausing rather than removing lets the same actions and schedules continue when the node
    // enters again.
    pause();
    for (const RefPtr<Node>& c : snapshot(getChildren())) {
        if (c->parent_ == this && c->running_) c->onExit();
    }
}

void Node::pause() {
    Director* d = Director::getInstance();
    d->getScheduler()->pauseTarget(this);
    d->getActionManager()->pauseTarget(this);
}

void Node::resume() {
    Director* d = Director::getInstance();
    d->getScheduler()->resumeTarget(this);
    d->getActionManager()->resumeTarget(this);
}

// ---- drawing ----

uint8_t Node::displayedOpacityFor(uint8_t parentOpacity) const {
    // Adding 127 rounds to the nearest value: 200 under 200 is 40127 / 255 = 157, where plain
    // division would give 156. A parent at 255 leaves the node's opacity unchanged.
    return uint8_t((unsigned(opacity_) * unsigned(parentOpacity) + 127u) / 255u);
}

void Node::visit(VisitContext& ctx, const AffineTransform& parentToWorld, uint8_t parentOpacity) {
    // Hiding a node hides its whole subtree, unlike opacity 0 or scale 0, which only stop its own
    // draw().
    if (!visible_) return;
    const AffineTransform toWorld = parentToWorld.concat(getNodeToParentTransform());
    const uint8_t displayed = displayedOpacityFor(parentOpacity);
    // Children see the parent's opacity only when it cascades.
    const uint8_t passDown = cascadeOpacity_ ? displayed : 255;
    const std::vector<Node*>& children = getChildren();
    // Nothing of a node shows at opacity 0 or scale 0, but its children may
    // (they keep their own opacity unless it cascades).
    const bool shows = displayed > 0 && scaleX_ != 0.0f && scaleY_ != 0.0f;
    // A queue that does not cull is given even the nodes that would not show. Without a queue,
    // draw() is called only for those that do.
    const bool drawn = shows || (ctx.queue && !ctx.queue->culls());
    size_t i = 0;
    // Children with negative z are drawn behind this node and the rest in front, which relies on
    // the list being sorted. It is the live list, so nothing called from here may add, remove or
    // reorder children.
    for (; i < children.size() && children[i]->localZ_ < 0; ++i) children[i]->visit(ctx, toWorld, passDown);
    if (drawn) draw(ctx, toWorld, displayed);
    for (; i < children.size(); ++i) children[i]->visit(ctx, toWorld, passDown);
}

void Node::draw(VisitContext&, const AffineTransform&, uint8_t) {}

}  // namespace eng
