// The scene tree. A node owns its children (one reference each), keeps them
// ordered by local z-order and then by insertion, and places itself in its
// parent's space by position, anchor, scale, rotation and flip. Actions and
// schedules of a node run only while it is in the running scene.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace eng {

class Action;
class RenderQueue;
class Scene;

struct VisitContext {
    RenderQueue* queue = nullptr;
};

class Node : public Ref {
public:
    static Node* create();
    Node();
    ~Node() override;
    // Nodes alive in the process, in the tree or not.
    static long liveCount();

    virtual bool init();

    // ---- tree ----
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    // cleanup stops the child's actions and schedules.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);
    void removeAllChildren();
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // Sorted by local z-order, then insertion order.
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    // The scene this node is in, if any.
    Scene* getScene() const;

    // ---- placement ----
    virtual void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setNormalizedPosition(const Vec2& p);

    virtual void setAnchorPoint(const Vec2& a);
    const Vec2& getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& s);
    const Size& getContentSize() const { return contentSize_; }
    // A layer places its lower-left corner at its position and scales about
    // its centre; everything else places its anchor point.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    // Negative scale mirrors; scale 0 shrinks the bounding box to one point.
    void setScale(float s);
    void setScale(float sx, float sy);
    void setScaleX(float sx);
    void setScaleY(float sy);
    // Scale x; only meaningful when both axes agree.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Degrees, clockwise.
    void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    // Flip mirrors the content without touching the scale or the box.
    virtual void setFlippedX(bool f) { flipX_ = f; }
    virtual void setFlippedY(bool f) { flipY_ = f; }
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }

    // ---- look ----
    virtual void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    // Reads back exactly what was set: the game uses it as state. It does
    // not cascade to children unless cascading is switched on.
    virtual void setOpacity(uint8_t o) { opacity_ = o; }
    uint8_t getOpacity() const { return opacity_; }
    void setCascadeOpacityEnabled(bool e) { cascadeOpacity_ = e; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    virtual void setColor(const Color3B& c) { color_ = c; }
    const Color3B& getColor() const { return color_; }

    // ---- order and identity ----
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZ_; }
    void setGlobalZOrder(float z) { globalZ_ = z; }
    float getGlobalZOrder() const { return globalZ_; }
    void setTag(int t) { tag_ = t; }
    int getTag() const { return tag_; }
    void setName(const std::string& n) { name_ = n; }
    const std::string& getName() const { return name_; }
    // Demangled class name, for reports and tree dumps.
    std::string getTypeName() const;

    // ---- geometry ----
    // The node's content rectangle in its parent's space.
    Rect getBoundingBox() const;
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& world) const;
    Vec2 convertToWorldSpace(const Vec2& local) const;
    // Relative to the anchor point instead of the lower-left corner.
    Vec2 convertToNodeSpaceAR(const Vec2& world) const;
    Vec2 convertToWorldSpaceAR(const Vec2& local) const;

    // ---- actions ----
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // ---- schedules ----
    // A schedule is identified by its key. A one-shot schedule that is
    // already pending under the same key is replaced: one pending call,
    // due at the new delay.
    using Callback = std::function<void(float)>;
    void scheduleOnce(const Callback& cb, float delay, const std::string& key);
    // interval 0 = every frame; repeat = extra calls after the first
    // (kRepeatForever for no end).
    void schedule(const Callback& cb, float interval, unsigned repeat, float delay, const std::string& key);
    void schedule(const Callback& cb, float interval, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Calls update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);
    static constexpr unsigned kRepeatForever = 0xFFFFFFFEu;

    // Stops actions and schedules of this node and of its children.
    virtual void cleanup();

    // ---- lifecycle ----
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    bool isRunning() const { return running_; }
    // Pause and resume this node's actions and schedules (not its children).
    void pause();
    void resume();

    // ---- drawing ----
    virtual void visit(VisitContext& ctx, const AffineTransform& parentToWorld, uint8_t parentOpacity);
    virtual void draw(VisitContext& ctx, const AffineTransform& nodeToWorld, uint8_t displayedOpacity);

    // Puts the children in draw order now; used by subclasses that reorder.
    void sortAllChildren();

protected:
    void setParent(Node* p) { parent_ = p; }
    void insertChild(Node* child, int z);
    uint8_t displayedOpacityFor(uint8_t parentOpacity) const;

    Node* parent_ = nullptr;
    // Sorted lazily: getChildren() and visit() put them in order on demand.
    mutable std::vector<Node*> children_;
    mutable bool childrenDirty_ = false;

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    bool ignoreAnchor_ = false;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float rotation_ = 0.0f;
    bool flipX_ = false;
    bool flipY_ = false;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    bool cascadeOpacity_ = false;
    Color3B color_ = Color3B::WHITE;
    int localZ_ = 0;
    unsigned orderOfArrival_ = 0;
    float globalZ_ = 0.0f;
    int tag_ = -1;
    std::string name_;
    bool running_ = false;
    // Between onEnterTransitionDidFinish and onExitTransitionDidStart: a child
    // added now gets both calls.
    bool transitionDone_ = false;
    bool updateScheduled_ = false;

    friend class Scene;
};

}  // namespace eng
