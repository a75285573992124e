/*
 * Runs the frame loop and decides which scene is on stage. Scene changes after the first are only
 * noted in next_ and pending_; mainLoop() applies them at the start of the next frame, so no scene
 * is swapped out in the middle of an update. Each scene pointer carries a reference, which is
 * handed on between next_, running_, stack_ and a fade's out_ rather than taken anew, so every
 * path has to account for it exactly once. teardown() brings all of this back to an empty start.
 */
#include "engine/run/Director.h"

#include <cmath>

#include "engine/action/ActionManager.h"
#include "engine/base/Ref.h"
#include "engine/platform/Audio.h"
#include "engine/platform/Log.h"
#include "engine/run/EventDispatcher.h"
#include "engine/run/GLView.h"
#include "engine/run/Scheduler.h"
#include "engine/run/TransitionFade.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TextureCache.h"

namespace eng {

namespace {

const char* const kTag = "director";

// Objects freed while the pool drains may autorelease others; a few rounds
// empty it in every case we know of.
constexpr int kTeardownDrains = 8;

// Made on first use and never deleted: destructors of nodes that outlive
// main() (statics, leaked references) can still reach it safely.
Director* gDirector = nullptr;

// Null for a null scene as well, so callers need not check running_ first.
TransitionFade* asFade(Scene* s) { return dynamic_cast<TransitionFade*>(s); }

// Used on a scene that a push covers: it stays entered and keeps its nodes, but every node in it
// is paused.
void pauseTree(Node* n) {
    n->pause();
    for (Node* c : n->getChildren()) pauseTree(c);
}

void resumeTree(Node* n) {
    n->resume();
    for (Node* c : n->getChildren()) resumeTree(c);
}

// Takes a scene off the stage for good: exit callbacks, cleanup, our reference.
void retire(Scene* s) {
    if (!s) return;
    if (s->isRunning()) {
        s->onExitTransitionDidStart();
        s->onExit();
    }
    s->cleanup();
    // Last, since this may delete the scene.
    s->release();
}

}  // namespace

Director* Director::getInstance() {
    if (!gDirector) gDirector = new Director();
    return gDirector;
}

Director* Director::peekInstance() { return gDirector; }

void Director::reset() { getInstance()->teardown(); }

Director::Director()
    : scheduler_(new Scheduler()),
      actions_(new ActionManager()),
      dispatcher_(new EventDispatcher()),
      textures_(new TextureCache()) {}

Director::~Director() { teardown(); }

void Director::teardown() {
    sceneListener_ = nullptr;
    // The members are cleared before anything is released, so code run by the exit callbacks
    // cannot reach a dying scene through them.
    Scene* next = next_;
    next_ = nullptr;
    pending_ = Pending::None;
    if (next) next->release();

    Scene* running = running_;
    running_ = nullptr;
    retire(running);
    // Top first, the reverse of the order in which they were pushed.
    while (!stack_.empty()) {
        Scene* s = stack_.back();
        stack_.pop_back();
        retire(s);
    }
    // The owner named last may just have been freed.
    AudioEngine::setLoopOwner(nullptr);

    dispatcher_->cancelAllTouches();
    dispatcher_->removeAllEventListeners();
    dispatcher_->setEnabled(true);
    actions_->removeAllActions();
    for (int i = 0; i < kTeardownDrains; ++i) AutoreleasePool::get().drain();
    queue_.clear();
    treeQueue_.clear();
    textures_->removeAllTextures();

    // unique_ptr::reset points at the new object before freeing the old, so
    // destructors running meanwhile reach the fresh services.
    scheduler_.reset(new Scheduler());
    actions_.reset(new ActionManager());
    dispatcher_.reset(new EventDispatcher());
    textures_.reset(new TextureCache());
    // The old services' destructors may have autoreleased more objects, hence a second round.
    for (int i = 0; i < kTeardownDrains; ++i) AutoreleasePool::get().drain();

    if (view_) view_->release();
    view_ = nullptr;
    device_ = nullptr;
    codec_ = nullptr;
    fonts_ = nullptr;
    paused_ = false;
    ended_ = false;
    // Cleared along with ended_, so that a later end() runs the handler again.
    endHandled_ = false;
    interval_ = 1.0 / 60.0;
    displayStats_ = false;
    projection_ = Projection::_2D;
    frames_ = 0;
    gameTime_ = 0.0;
}

void Director::setOpenGLView(GLView* view) {
    // Retain before release: setting the same view again must not free it in between.
    if (view) view->retain();
    if (view_) view_->release();
    view_ = view;
}

// All three are borrowed: the director never deletes them, so they must outlive its use of them,
// until reset() or another call here.
void Director::setGraphics(GraphicsDevice* device, ImageCodec* codec, FontRenderer* fonts) {
    device_ = device;
    codec_ = codec;
    fonts_ = fonts;
}

Size Director::getWinSize() const {
    if (view_) return view_->getDesignResolutionSize();
    if (device_) return Size(float(device_->outputWidth()), float(device_->outputHeight()));
    return Size::ZERO;
}

Vec2 Director::convertToGL(const Vec2& windowPixel) const {
    if (view_) return view_->windowToDesign(windowPixel);
    // Without a view only y is flipped: at height 720, window y 100 becomes 620. convertToUI()
    // does the same sum, which turns 620 back into 100.
    return Vec2(windowPixel.x, getWinSize().height - windowPixel.y);
}

Vec2 Director::convertToUI(const Vec2& design) const {
    if (view_) return view_->designToWindow(design);
    return Vec2(design.x, getWinSize().height - design.y);
}

// ---- scenes ----

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        logMessage(LogLevel::Warn, kTag, "runWithScene(null) ignored");
        return;
    }
    if (running_) {
        logMessage(LogLevel::Warn, kTag, "runWithScene while a scene runs; replacing it instead");
        replaceScene(scene);
        return;
    }
    scene->retain();
    running_ = scene;
    scene->onEnter();
    // A fade is not told here: the entry of its in-scene is completed when the fade ends.
    if (!asFade(scene)) scene->onEnterTransitionDidFinish();
    notifySceneChange();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        logMessage(LogLevel::Warn, kTag, "replaceScene(null) ignored");
        return;
    }
    // Retain before the release below, so that asking twice for the same scene keeps it alive.
    scene->retain();
    if (next_) {
        logMessage(LogLevel::Debug, kTag, "a scene change was already pending; the later one wins");
        // The scene that lost was never entered, so dropping the reference is enough and no exit
        // callbacks are due.
        next_->release();
    }
    next_ = scene;
    pending_ = Pending::Replace;
}

void Director::pushScene(Scene* scene) {
    if (!scene) {
        logMessage(LogLevel::Warn, kTag, "pushScene(null) ignored");
        return;
    }
    scene->retain();
    if (next_) {
        logMessage(LogLevel::Debug, kTag, "a scene change was already pending; the later one wins");
        next_->release();
    }
    next_ = scene;
    pending_ = Pending::Push;
}

void Director::popScene() {
    // Looks at the stack as it is now; a push that is still pending is not on it yet.
    if (stack_.empty()) {
        logMessage(LogLevel::Warn, kTag, "popScene with nothing pushed; ignored");
        return;
    }
    if (next_) {
        logMessage(LogLevel::Debug, kTag, "a scene change was already pending; the pop wins");
        next_->release();
        next_ = nullptr;
    }
    pending_ = Pending::Pop;
}

bool Director::isInTransition() const {
    const TransitionFade* fade = dynamic_cast<const TransitionFade*>(running_);
    return fade && !fade->isFinished();
}

void Director::applyPending() {
    const Pending kind = pending_;
    Scene* next = next_;  // our reference moves on with it
    // Cleared before any callback runs: a change that a scene asks for while entering or leaving
    // is kept for the next frame instead of being wiped here.
    pending_ = Pending::None;
    next_ = nullptr;
    if (kind == Pending::None) return;

    // A change asked for during a fade cuts the fade short.
    if (isInTransition()) finishTransition();
    // Done while the old scene is still there, before its exit callbacks.
    dispatcher_->cancelAllTouches();

    if (kind == Pending::Pop) {
        if (stack_.empty()) return;
        Scene* old = running_;
        running_ = stack_.back();
        stack_.pop_back();
        // running_ already names the scene below, so that is what the old scene's exit callbacks
        // see.
        retire(old);
        // Back where it was: nothing is built or entered again.
        resumeTree(running_);
        notifySceneChange();
        return;
    }

    // Read only now, because finishTransition() above may have put the fade's in-scene into
    // running_. `next` is never null from here on: replaceScene() and pushScene() refuse null, and
    // only a pop comes without a scene.
    Scene* old = running_;
    TransitionFade* fade = asFade(next);
    if (kind == Pending::Push) {
        if (old) {
            pauseTree(old);
            // The stack takes over the reference that running_ held.
            stack_.push_back(old);
        }
        running_ = next;
        if (fade) {
            // A second reference, as the stack and the fade now both hold the scene.
            if (old) old->retain();
            fade->out_ = old;
            fade->outCovered_ = true;
        }
    } else if (fade) {
        // The fade takes over our reference to the old scene and retires it
        // when it ends.
        fade->out_ = old;
        fade->outCovered_ = false;
        running_ = next;
        // The old scene hears only that its exit begins; the rest of its exit waits for the end of
        // the fade.
        if (old) old->onExitTransitionDidStart();
    } else {
        // Replacing A with B without a fade: A gets both exit callbacks, cleanup and release, and
        // only then does B enter.
        running_ = next;
        retire(old);
    }
    next->onEnter();
    if (!fade) next->onEnterTransitionDidFinish();
    notifySceneChange();
}

// Reached from mainLoop() when a fade has run its time, and from applyPending() when another
// change cuts it short.
void Director::finishTransition() {
    TransitionFade* fade = asFade(running_);
    if (!fade) return;
    // Set before the callbacks, so a fade that was cut short also counts as finished and
    // isInTransition() is false.
    fade->finished_ = true;
    Scene* in = fade->in_;
    // running_ needs its own reference, because the fade may let go of its one below.
    in->retain();
    running_ = in;
    // The fade's exit retires the out-scene and completes the in-scene's entry.
    fade->onExit();
    fade->cleanup();
    fade->release();
    notifySceneChange();
}

Scene* Director::loopOwnerOnStage() const {
    const TransitionFade* fade = asFade(running_);
    // With nothing running this returns null, which leaves the loops without an owner.
    if (!fade) return running_;
    if (!fade->isFinished() && !fade->outCovered_ && fade->out_) return fade->out_;
    return fade->in_;
}

std::vector<Scene*> Director::scenesHeld() const {
    // During a push's fade the covered scene is listed twice, from the stack and as out_. The
    // pointers are borrowed and no references are taken.
    std::vector<Scene*> held = stack_;
    if (running_) held.push_back(running_);
    if (const TransitionFade* fade = asFade(running_)) {
        if (fade->out_) held.push_back(fade->out_);
        if (fade->in_) held.push_back(fade->in_);
    }
    return held;
}

void Director::notifySceneChange() {
    AudioEngine::setLoopOwner(loopOwnerOnStage());
    if (!sceneListener_) return;
    // A copy, because the listener may set another one or call reset() while it runs.
    const std::function<void(Scene*)> listener = sceneListener_;
    listener(running_);
}

// ---- the loop ----

void Director::pause() { paused_ = true; }

void Director::resume() { paused_ = false; }

void Director::end() {
    // Only a flag: mainLoop() does not check it and would go on running frames, so the host has to
    // look at isEnded().
    ended_ = true;
    // Nothing is on stage any more: no loop plays on into the host's exit.
    for (const Scene* s : scenesHeld()) AudioEngine::stopLoopsOfActive(s);
    AudioEngine::setLoopOwner(nullptr);
    // Inside a frame the call is left to the end of mainLoop().
    if (!inFrame_) runEndHandler();
}

void Director::runEndHandler() {
    // With no handler set endHandled_ stays false, so one that is set after end() still runs when
    // the next frame finishes.
    if (!ended_ || endHandled_ || !endHandler_) return;
    // Set first, so a handler that calls end() does not start itself again.
    endHandled_ = true;
    // A copy: the handler may set another one, or leave the process.
    const std::function<void()> handler = endHandler_;
    handler();
}

void Director::mainLoop(float dt) {
    // One NaN added to gameTime_ would stay there for good.
    if (!std::isfinite(dt) || dt < 0.0f) {
        logMessage(LogLevel::Warn, kTag, "frame time %g is not valid; using 0", double(dt));
        dt = 0.0f;
    }
    inFrame_ = true;
    // Before the updates, so a new scene gets its first step in this frame. It happens while
    // paused too.
    if (pending_ != Pending::None) applyPending();
    if (!paused_) {
        scheduler_->update(dt);
        actions_->update(dt);
        // A lock that ended this frame lets its owners hear the lifts it hid.
        dispatcher_->deliverUnheardEnds();
        if (TransitionFade* fade = asFade(running_)) {
            if (!fade->isFinished()) {
                fade->step(dt);
                // This may delete the fade, so `fade` must not be used after it.
                if (fade->isFinished()) finishTransition();
            }
        }
    }
    gameTime_ += double(dt);
    render();
    // After drawing, so objects autoreleased during the frame last until it has been drawn.
    AutoreleasePool::get().drain();
    ++frames_;
    inFrame_ = false;
    runEndHandler();
}

void Director::render() {
    if (running_) {
        VisitContext ctx;
        ctx.queue = &queue_;
        running_->visit(ctx, AffineTransform::IDENTITY, 255);
    }
    if (!device_) {
        // The visit has filled the queue even without a device; left alone, it would grow every
        // frame.
        queue_.clear();
        return;
    }
    device_->setTarget(nullptr);
    device_->clear(Color4B::BLACK);
    const Size win = getWinSize();
    // Takes the size in design units and the size in output pixels. They are equal when no view is
    // set.
    queue_.flush(*device_, win.width, win.height, device_->outputWidth(), device_->outputHeight());
}

void Director::drawTree(Node* root, int targetW, int targetH) {
    if (!root) return;
    VisitContext ctx;
    // A separate queue, so a tree can be drawn while render() is still filling queue_.
    ctx.queue = &treeQueue_;
    const Node* parent = root->getParent();
    // Only the tree below root is visited, so the transforms above it are supplied here to keep it
    // at its place in the world. The parents' opacity is not: the visit starts at 255.
    const AffineTransform parentToWorld =
        parent ? parent->getNodeToWorldTransform() : AffineTransform::IDENTITY;
    root->visit(ctx, parentToWorld, 255);
    if (!device_ || targetW <= 0 || targetH <= 0) {
        treeQueue_.clear();
        return;
    }
    // One unit per pixel: a 256x128 target shows 256 by 128 units.
    treeQueue_.flush(*device_, float(targetW), float(targetH), targetW, targetH);
}

}  // namespace eng
