// The game on the desktop, as a library: the host program is a thin main()
// around it, and the game's tests drive it directly.
//
//   desk::Driver::Options o;
//   o.headless = true;
//   o.dataDir = tempDir;
//   desk::Driver d(o);
//   ASSERT_TRUE(d.start());
//   d.step(3.0);                               // game seconds, fixed 1/60 s frames
//   d.tap({512, 384});                         // window pixels, origin top left
//   auto play = d.findByPicture("PlayButton.png");
//   EXPECT_EQ(d.runningSceneClass(), "MainScreen");
//   d.shutdown();
//
// One driver at a time: the engine's director, settings and audio are
// process-wide. A driver can be started again after shutdown (each start
// begins from fresh globals, an empty director and re-read settings).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "desktop/FrameStats.h"
#include "desktop/Options.h"
#include "desktop/Report.h"
#include "desktop/Script.h"
#include "engine/base/Types.h"
#include "engine/platform/TableHostBackend.h"
#include "engine/run/GLView.h"
#include "engine/scene/Node.h"

namespace eng {
class Scene;
class SdlPlatform;
}  // namespace eng

namespace desk {

class DesktopHost;

class Driver : public ScriptTarget {
public:
    using Options = DriverOptions;

    explicit Driver(Options options);
    ~Driver() override;
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // Platform, engine services, host table, then the game's start-up as on
    // a device. False with error() set when the script is bad (status 2) or
    // no window or offscreen surface can be made (status 1).
    bool start();
    const std::string& error() const { return error_; }
    int errorStatus() const { return errorStatus_; }
    bool isStarted() const { return started_; }

    // Fixed 1/60 s frames. step() runs until `seconds` more game time has
    // passed (at least one frame for any positive time). Both stop early
    // once the game has ended.
    void step(double seconds);
    void stepFrames(int frames);
    // The program's loop: real time with vsync in a window, fixed frames
    // headless; until the run length, the director's end or a closed window.
    void run();

    // Input in window pixels. tap() presses, runs one frame and releases.
    // Each finger is its own touch (its number is the touch id); several
    // can be down at once. A press of a finger already down lifts it first.
    void tap(const eng::Vec2& windowPx, int finger = 0);
    void press(const eng::Vec2& windowPx, int finger = 0) override;
    void move(const eng::Vec2& windowPx, int finger = 0) override;
    void release(const eng::Vec2& windowPx, int finger = 0) override;
    // Takes the window's pending events (mouse, touchscreen fingers, keys,
    // focus) and plays them; run() does this every frame in a window. The
    // mouse is finger 0, each touchscreen finger one of its own from 1 up.
    void pumpWindowEvents();
    // Fingers down now, lowest first.
    std::vector<int> fingersDown() const;
    // The host's back key: the engine key event (pressed, released), then the
    // game's native back-key entry, unless the key made the game ask for the
    // exit pop-up (the pop-up owns the key then).
    void back() override;
    void background() override;
    void foreground() override;
    // Draws the running scene now and saves it as a PNG of the window's size.
    bool screenshot(const std::string& path);
    // Saves the frame drawn next beside the screenshot prefix (script use).
    void queueScreenshot(const std::string& name) override;
    bool runningSceneSince(const std::string& sceneClass, double& since) const override;

    // The running scene (the incoming one during a fade).
    eng::Scene* runningScene() const;
    // Class name of the running scene's top layer ("" when none).
    std::string runningSceneClass() const;
    void forEachNode(const std::function<void(eng::Node*)>& visit) const;
    // Sprites whose picture is `name` (or ends in "/name").
    std::vector<eng::Node*> findByPicture(const std::string& name) const;
    std::vector<eng::Node*> findByTag(int tag) const;
    template <typename T>
    std::vector<T*> findByType() const {
        std::vector<T*> found;
        forEachNode([&found](eng::Node* n) {
            if (T* t = dynamic_cast<T*>(n)) found.push_back(t);
        });
        return found;
    }
    // One line a node, indented by depth: type, picture, position, scale,
    // opacity, visible, z, tag.
    std::string dumpTree() const;

    std::vector<eng::HostCallRecord> hostCalls() const;
    // How many times the game looked a host method up, found or not.
    int hostLookups(const std::string& method) const;
    eng::TableHostBackend& hostBackend();

    double gameTime() const { return gameTime_; }
    unsigned long long frameCount() const { return frames_; }
    // The director has ended (back key on the main screen, a quit from the
    // exit pop-up) or the window was closed.
    bool isEnded() const;
    const Options& options() const { return options_; }
    const FrameStats& frameStats() const { return frameStats_; }
    const std::vector<SceneRecord>& sceneHistory() const { return scenes_; }
    // Game seconds the run lasts by its options (script end + 1 s, ...);
    // < 0 while a script or monkey is still playing.
    double plannedSeconds() const;

    // Keeps a monkey run on one stage: once the running scene has been of
    // another class for kMonkeyAwaySeconds, `make` puts the stage back, until
    // the last event has played. --monkey-stay pins the scene the start
    // number opens this way, made again from its row of the route table.
    void pinMonkey(const std::string& stageClass, std::function<void()> make);
    static constexpr double kMonkeyAwaySeconds = 2.0;
    // A monkey run goes on this long after its last event with every finger
    // up, and then checks that nothing is held (restCheck).
    static constexpr double kMonkeyRestSeconds = 10.0;
    // Asks the engine and the running scene, now, what they still hold.
    RestCheck restCheck() const;
    const MonkeyRecord& monkeyCounts() const { return monkeyCounts_; }

    RunReport buildReport() const;
    std::string report() const;

    // Shuts the game down as the process would at exit: scenes torn down,
    // the application object deleted (which ends the audio), the report
    // written when asked for. Returns the exit status. Safe to call twice.
    int shutdown();

private:
    void frame(double dt);
    void runScripts();
    void takeDueScreenshots();
    void noteRunningScene();
    void noteMonkeyEvent();
    void keepMonkeyOnStage();
    void pinStartScene();
    std::string screenshotDir() const;
    bool quitRequested() const;

    Options options_;
    std::string error_;
    int errorStatus_ = 0;
    bool started_ = false;
    bool shutDown_ = false;
    bool windowClosed_ = false;
    int exitStatus_ = 0;

    std::unique_ptr<eng::SdlPlatform> platform_;
    std::unique_ptr<DesktopHost> host_;
    eng::RefPtr<eng::GLView> view_;
    int logSink_ = 0;
    mutable std::mutex logMutex_;  // lines may come from a host thread
    std::vector<LogRecord> logs_;

    ScriptPlayer script_;
    ScriptPlayer monkey_;
    bool hasScript_ = false;
    bool hasMonkey_ = false;
    // A monkey back key on its way to the target (filtered).
    class MonkeyTarget;
    std::unique_ptr<MonkeyTarget> monkeyTarget_;
    MonkeyRecord monkeyCounts_;
    std::function<void()> makeMonkeyStage_;
    double monkeyAwaySince_ = -1.0;
    bool monkeyStageSeen_ = false;

    double gameTime_ = 0.0;
    unsigned long long frames_ = 0;
    // Fixed frames count from a base so that sixty of them make exactly one
    // second; a real-time frame moves the base.
    double fixedBase_ = 0.0;
    unsigned long long fixedRun_ = 0;
    FrameStats frameStats_;
    std::vector<double> screenshotTimes_;  // still to take, ascending
    std::vector<std::string> pendingShots_;
    std::vector<std::string> screenshotsTaken_;

    std::map<int, eng::Vec2> fingersDown_;  // finger -> last point
    std::map<int64_t, int> windowFingers_;  // SDL finger id -> our finger
    std::vector<TouchRecord> touches_;      // every touch, in the order it began
    RestCheck rest_;
    void liftAllFingers();
    // Our finger for SDL's finger id; a new one for a finger going down,
    // 0 for one we never saw go down.
    int windowFinger(long long sdlFinger, bool down);

    const eng::Scene* lastScene_ = nullptr;
    std::vector<SceneRecord> scenes_;
    RunReport finalReport_;
    bool haveFinalReport_ = false;
};

}  // namespace desk
