// Owns the running scene and the per-frame loop: timers, actions, scene
// changes, drawing and the autorelease pool. The host gives it a view and a
// graphics device and calls mainLoop(dt) once a frame (fixed 1/60 s in
// headless runs).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Types.h"
#include "engine/platform/GraphicsDevice.h"
#include "engine/scene/RenderQueue.h"

namespace eng {

class ActionManager;
class EventDispatcher;
class GLView;
class Scene;
class Scheduler;
class TextureCache;

class Director {
public:
    enum class Projection { _2D, _3D };

    static Director* getInstance();
    // The director if one was made, without making one (destructors use it).
    static Director* peekInstance();
    // Tears everything down (scenes, listeners, timers, actions, textures)
    // and starts again empty; for tests and a clean shutdown.
    static void reset();

    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return view_; }
    void setGraphics(GraphicsDevice* device, ImageCodec* codec, FontRenderer* fonts);
    GraphicsDevice* getGraphicsDevice() const { return device_; }
    ImageCodec* getImageCodec() const { return codec_; }
    FontRenderer* getFontRenderer() const { return fonts_; }

    // The design size (the window size when no design resolution is set).
    Size getWinSize() const;
    Size getVisibleSize() const { return getWinSize(); }
    Vec2 getVisibleOrigin() const { return Vec2::ZERO; }
    // Window pixels (origin top left) to design space.
    Vec2 convertToGL(const Vec2& windowPixel) const;
    Vec2 convertToUI(const Vec2& design) const;

    void runWithScene(Scene* scene);
    // Takes effect at the next frame; a TransitionFade fades between them.
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    Scene* getRunningScene() const { return running_; }
    // Scenes below the running one (pushed over), bottom first.
    const std::vector<Scene*>& getSceneStack() const { return stack_; }
    // True while a transition runs: no input reaches any scene.
    bool isInTransition() const;

    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    void end();
    bool isEnded() const { return ended_; }
    // Called once each time the director ends: at once when end() is called
    // between frames, else after the frame that asked has finished. A host
    // that must leave the process when the game ends (a JVM host) sets it;
    // it stays set through reset().
    void setEndHandler(std::function<void()> handler) { endHandler_ = std::move(handler); }

    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }
    void setProjection(Projection p) { projection_ = p; }
    Projection getProjection() const { return projection_; }

    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actions_.get(); }
    EventDispatcher* getEventDispatcher() const { return dispatcher_.get(); }
    TextureCache* getTextureCache() const { return textures_.get(); }
    RenderQueue* getRenderQueue() { return &queue_; }

    // One frame: the pending scene change, timers, actions and the running
    // transition (unless paused), drawing, the autorelease pool. Game time
    // counts every frame, paused or not: it is the host's clock.
    void mainLoop(float dt);
    // Draws the running scene into the current target without stepping.
    void render();
    // Visits a tree into the queue and flushes it to the device's current
    // target of the given pixel size (render textures use it).
    void drawTree(class Node* root, int targetW, int targetH);

    unsigned long long getTotalFrames() const { return frames_; }
    double getGameTime() const { return gameTime_; }
    // Called when the running scene changes (for reports).
    void setSceneChangeListener(std::function<void(Scene*)> listener) {
        sceneListener_ = std::move(listener);
    }

private:
    // A scene change asked for during a frame; it happens at the start of the next.
    enum class Pending { None, Replace, Push, Pop };

    Director();
    ~Director();
    void teardown();
    void applyPending();
    void finishTransition();
    void notifySceneChange();
    // The scene whose loop sounds start now: the running one, and during a
    // fade out the scene that leaves (its actions still run, and what it
    // starts must go with it); a push's fade covers its out-scene instead.
    Scene* loopOwnerOnStage() const;
    // Every scene the director holds: the running one, both sides of a
    // fade, and those pushed under it.
    std::vector<Scene*> scenesHeld() const;
    void runEndHandler();

    GLView* view_ = nullptr;  // one reference held
    GraphicsDevice* device_ = nullptr;
    ImageCodec* codec_ = nullptr;
    FontRenderer* fonts_ = nullptr;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actions_;
    std::unique_ptr<EventDispatcher> dispatcher_;
    std::unique_ptr<TextureCache> textures_;
    RenderQueue queue_;
    RenderQueue treeQueue_;
    Scene* running_ = nullptr;  // one reference held
    Scene* next_ = nullptr;     // one reference held
    Pending pending_ = Pending::None;
    std::vector<Scene*> stack_;  // one reference each
    bool paused_ = false;
    bool ended_ = false;
    bool inFrame_ = false;
    bool endHandled_ = false;
    std::function<void()> endHandler_;
    double interval_ = 1.0 / 60.0;
    bool displayStats_ = false;
    Projection projection_ = Projection::_2D;
    unsigned long long frames_ = 0;
    double gameTime_ = 0.0;
    std::function<void(Scene*)> sceneListener_;
};

}  // namespace eng
