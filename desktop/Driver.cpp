/*
 * Runs the game from launch to shutdown inside one process, feeding it input and recording what it
 * does. start() resets the engine's shared state, opens the platform, connects view, audio and
 * host, and launches the game; step(), stepFrames() and run() then all advance it through frame().
 * gameTime_ is the one clock behind logs, audio events, host answers, message boxes and touches,
 * so the records can be set side by side. shutdown() takes everything down in a fixed order and
 * keeps a last report. Director, audio engine and settings are process-wide singletons, so run one
 * driver at a time.
 */
#include "desktop/Driver.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <sstream>

#include "desktop/DesktopHost.h"
#include "desktop/Json.h"
#include "desktop/Monkey.h"
#include "desktop/SceneQuery.h"
#include "engine/platform/Audio.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HostCalls.h"
#include "engine/platform/Log.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/Random.h"
#include "engine/platform/UserDefault.h"
#include "engine/platform/sdl/SdlAudioEngine.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/run/Application.h"
#include "engine/run/Director.h"
#include "engine/run/EventDispatcher.h"
#include "engine/run/GLView.h"
#include "engine/run/TransitionFade.h"
#include "engine/scene/Layer.h"
#include "engine/scene/RenderQueue.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/SceneTable.h"
#include "game/helpers/Globals.h"
#include "game/scenes/shell/LevelFrame.h"
#include "game/scenes/shell/LevelScreen.h"
#include "game/scenes/shell/LoadingScreen.h"
#include "game/startup/AppEntry.h"

#ifndef WR_ASSET_DIR
#define WR_ASSET_DIR "assets"
#endif

namespace desk {
namespace {

constexpr const char* kTag = "driver";
constexpr const char* kViewName = "Wimbleroost";
constexpr double kFixedFrame = 1.0 / 60.0;
// A window frame never advances the game by more than this (a dragged
// window or a breakpoint must not make the game jump).
constexpr double kMaxWindowFrame = 0.1;
// The back-key mode in which the game's own back key ends the director.
constexpr int kBackKeyEndsGame = -1;
// What the level map leaves in keyBackPopupAction when it opens a level.
constexpr int kBackKeyInLevel = 10;

// Scene numbers outside 1 to kLastLevel, among them 0 and the negative value of an unset start
// scene, are not levels.
bool isLevelNumber(int sceneId) { return sceneId >= 1 && sceneId <= LevelScreen::kLastLevel; }

// A router is told by a RouterLayer among the scene's direct children; deeper nodes are not
// searched.
bool isRouterScene(const eng::Scene* scene) {
    if (!scene) return false;
    for (eng::Node* child : scene->getChildren()) {
        if (dynamic_cast<const RouterLayer*>(child)) return true;
    }
    return false;
}

// The environment variable wins over the path built in, and an empty value counts as unset.
std::string assetDir() {
    const char* env = std::getenv("WR_ASSET_DIR");
    return env && *env ? env : WR_ASSET_DIR;
}

bool askQuitInWindow(SDL_Window* window) {
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Quit"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "Stay"},
    };
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.window = window;
    box.title = "Wimbleroost";
    box.message = "Do you want to quit the game?";
    box.numbuttons = 2;
    box.buttons = buttons;
    // The Quit button has id 1, and every other outcome, a box that cannot be shown included,
    // means staying. The game therefore closes on a definite choice and not on an error.
    int chosen = 0;
    if (SDL_ShowMessageBox(&box, &chosen) != 0) {
        eng::logMessage(eng::LogLevel::Warn, kTag, "cannot show the exit pop-up (%s): staying",
                        SDL_GetError());
        return false;
    }
    return chosen == 1;
}

}  // namespace

// Plays the monkey's events; skips the back keys that would end the game,
// so a robustness run keeps going however it wanders.
class Driver::MonkeyTarget : public ScriptTarget {
public:
    explicit MonkeyTarget(Driver& d) : d_(d) {}
    // Every event begins with a press, a back key or a trip to the
    // background, so those are what get counted.
    void press(const eng::Vec2& p, int finger) override {
        // Counted before the press is dispatched: the press may change the scene, and the on-stage
        // count goes by the scene that was running when the event came.
        d_.noteMonkeyEvent();
        d_.press(p, finger);
    }
    void move(const eng::Vec2& p, int finger) override { d_.move(p, finger); }
    void release(const eng::Vec2& p, int finger) override { d_.release(p, finger); }
    void back() override {
        // A back key that is skipped below still counts as an event, so the total matches what the
        // script played.
        d_.noteMonkeyEvent();
        if (keyBackPopupAction == kBackKeyEndsGame) {
            eng::logMessage(eng::LogLevel::Debug, kTag, "monkey: back key skipped (it would end the game)");
            return;
        }
        d_.back();
    }
    void background() override {
        d_.noteMonkeyEvent();
        d_.background();
    }
    void foreground() override { d_.foreground(); }
    void queueScreenshot(const std::string& name) override { d_.queueScreenshot(name); }

private:
    Driver& d_;
};

// Nothing is opened here; error() and the exit status get their values from start() and
// shutdown().
Driver::Driver(Options options) : options_(std::move(options)) {}

Driver::~Driver() { shutdown(); }

// Returns true at once when already running. After a shutdown() it begins a new run with cleared
// records, and after a failure it may be called again. On false, error_ holds the message and
// errorStatus_ the status shutdown() will return: 2 for a script that cannot be read, 1 for a
// surface that cannot be opened.
bool Driver::start() {
    if (started_) return true;
    if (shutDown_) {
        // A new run of the same driver.
        shutDown_ = false;
        haveFinalReport_ = false;
    }
    error_.clear();
    errorStatus_ = 0;
    // This setting reaches beyond the driver, so shutdown() puts culling back on for whatever runs
    // next in the process.
    eng::RenderQueue::setCullingForAll(options_.culling);
    gameTime_ = 0.0;
    frames_ = 0;
    fixedBase_ = 0.0;
    fixedRun_ = 0;
    frameStats_.clear();
    scenes_.clear();
    lastScene_ = nullptr;
    logs_.clear();
    screenshotsTaken_.clear();
    pendingShots_.clear();
    fingersDown_.clear();
    windowFingers_.clear();
    touches_.clear();
    rest_ = RestCheck();
    windowClosed_ = false;
    exitStatus_ = 0;

    hasScript_ = false;
    if (!options_.scriptPath.empty()) {
        const ScriptParseResult parsed = loadScriptFile(options_.scriptPath);
        if (!parsed.ok()) {
            error_ = parsed.error;
            errorStatus_ = 2;
            eng::logMessage(eng::LogLevel::Error, kTag, "%s", error_.c_str());
            return false;
        }
        std::vector<ScriptCommand> commands = parsed.commands;
        // Both script sizes must be set for scaling. A script written at 1024x768 and played in a
        // 2048x1536 window gets factors 2.0 and 2.0, so a tap at (100, 50) lands at (200, 100).
        // The casts come before the division, which would otherwise drop the fraction.
        if (options_.scriptWidth > 0 && options_.scriptHeight > 0) {
            scaleScript(commands, float(options_.windowWidth) / float(options_.scriptWidth),
                        float(options_.windowHeight) / float(options_.scriptHeight));
        }
        script_ = ScriptPlayer(commands);
        hasScript_ = true;
    }
    hasMonkey_ = options_.monkeyEvents > 0;
    if (hasMonkey_) {
        // With no seed given the generator's default is used, so an unseeded monkey still plays
        // the same events each time for the same window size and options.
        const uint32_t seed = options_.hasSeed ? options_.seed : eng::RandomGenerator::kDefaultSeed;
        MonkeyMix mix;
        mix.fingers = options_.monkeyFingers;
        monkey_ = ScriptPlayer(
            makeMonkeyScript(options_.monkeyEvents, seed, options_.windowWidth, options_.windowHeight, mix));
        monkeyTarget_ = std::make_unique<MonkeyTarget>(*this);
    }
    monkeyCounts_ = MonkeyRecord();
    makeMonkeyStage_ = nullptr;
    monkeyAwaySince_ = -1.0;
    monkeyStageSeen_ = false;
    screenshotTimes_ = options_.screenshotTimes;
    // takeDueScreenshots() looks at the front entry alone and erases as it goes, so the times must
    // be ascending and are a copy of the option.
    std::sort(screenshotTimes_.begin(), screenshotTimes_.end());

    // Installed after the script is read, so a script error above returns with no sink to remove;
    // later failures must remove it. The mutex is shared with buildReport(), which copies logs_
    // while lines may still arrive.
    logSink_ = eng::addLogSink([this](eng::LogLevel level, const std::string& tag, const std::string& line) {
        const std::lock_guard<std::mutex> lock(logMutex_);
        logs_.push_back({level, tag, line, gameTime_});
    });

    // Every start begins from what a freshly loaded library would see.
    eng::Director::reset();
    // The start scene, whichLevel and keyBackPopupAction are set after this reset, so the launch
    // sees the values chosen below. The random seed is set before the launch for the same reason.
    game::resetGlobals();
    if (options_.hasSeed) eng::setRandomSeed(options_.seed);

    eng::FileUtils* files = eng::FileUtils::getInstance();
    const std::string dataDir = options_.dataDir.empty() ? defaultDataDir() : options_.dataDir;
    // A directory that cannot be used is a warning and the run continues with the path named in
    // the message. The list of written files is cleared next, so the report names this run's
    // files.
    if (!files->setWritablePath(dataDir)) {
        eng::logMessage(eng::LogLevel::Warn, kTag, "cannot use '%s' as the writable directory; using %s",
                        dataDir.c_str(), files->getWritablePath().c_str());
    }
    files->setSearchPaths({assetDir()});
    files->clearFilesWritten();
    eng::UserDefault::getInstance()->reset();
    eng::clearMessageBoxRecords();
    eng::setMessageBoxClock([this]() { return gameTime_; });
    game::setStartScene(options_.startScene >= 0 ? options_.startScene : 0);
    // A level started directly is played as one opened from the level map:
    // its number is the current level and the back key leaves it for the map.
    if (isLevelNumber(options_.startScene)) {
        whichLevel = options_.startScene;
        keyBackPopupAction = kBackKeyInLevel;
    }

    // The library is loaded: the game's entry function makes the
    // application object, which is asked for its GL context before the
    // surface exists.
    game::appEntry();
    eng::Application* app = game::currentApplication();
    if (app) app->initGLContextAttrs();
    const eng::GLContextAttrs attrs = eng::GLView::getGLContextAttrs();

    eng::WindowOptions window;
    window.width = options_.windowWidth;
    window.height = options_.windowHeight;
    window.headless = options_.headless;
    window.vsync = !options_.headless;
    window.gl.redBits = attrs.redBits;
    window.gl.greenBits = attrs.greenBits;
    window.gl.blueBits = attrs.blueBits;
    window.gl.alphaBits = attrs.alphaBits;
    window.gl.depthBits = attrs.depthBits;
    window.gl.stencilBits = attrs.stencilBits;
    // The buffer count is a switch while the sample count is the number asked for: a
    // multisamplingCount of 4 gives 1 and 4, and 0 gives 0 and 0.
    window.gl.multisampleBuffers = attrs.multisamplingCount > 0 ? 1 : 0;
    window.gl.multisampleSamples = attrs.multisamplingCount;
    platform_ = std::make_unique<eng::SdlPlatform>();
    // started_ is still false here, so shutdown() would do nothing but return errorStatus_. What
    // has been set up so far, the application object, the platform and the log sink, must be
    // undone on the spot.
    if (!platform_->init(window)) {
        error_ = std::string("cannot open a ") + (options_.headless ? "headless surface" : "window") +
                 " of " + std::to_string(options_.windowWidth) + "x" + std::to_string(options_.windowHeight);
        errorStatus_ = 1;
        eng::logMessage(eng::LogLevel::Error, kTag, "%s", error_.c_str());
        game::destroyApplication();
        platform_.reset();
        eng::removeLogSink(logSink_);
        logSink_ = 0;
        return false;
    }

    eng::Director* director = eng::Director::getInstance();
    // The director gets plain pointers to the view and to the platform's device, codec and fonts.
    // view_ and platform_ must stay alive until the director has been reset in shutdown().
    view_ = eng::GLView::create(kViewName, float(options_.windowWidth), float(options_.windowHeight));
    director->setOpenGLView(view_.get());
    director->setGraphics(platform_->device(), platform_->codec(), platform_->fonts());

    // Headless runs are silent so that they repeat exactly.
    std::unique_ptr<eng::AudioEngine> audio;
    if (options_.headless) {
        audio = std::make_unique<eng::SilentAudioEngine>();
    } else {
        audio = eng::SdlAudioEngine::create();
    }
    // The lambda reads gameTime_ through this at each call, so audio events carry game time and
    // not wall time. The host and message box clocks work the same way.
    audio->setClock([this]() { return gameTime_; });
    eng::AudioEngine::setInstance(std::move(audio));

    DesktopHost::Hooks hooks;
    hooks.clock = [this]() { return gameTime_; };
    hooks.enterBackground = [this]() { background(); };
    hooks.enterForeground = [this]() { foreground(); };
    hooks.videoCompleted = []() { game::nativeRewardedVideoCompleted(); };
    hooks.quit = []() { eng::Director::getInstance()->end(); };
    // With a window, the exit pop-up and message boxes are real dialogs. Headless leaves askQuit
    // unset, so DesktopHost falls back on the exitPopup option and no run waits for a player.
    if (!options_.headless) {
        SDL_Window* sdlWindow = platform_->window();
        hooks.askQuit = [sdlWindow]() { return askQuitInWindow(sdlWindow); };
        eng::setMessageBoxHandler([sdlWindow](const std::string& title, const std::string& message) {
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), message.c_str(), sdlWindow);
        });
    } else {
        eng::setMessageBoxHandler({});
    }
    host_ = std::make_unique<DesktopHost>(options_, hooks);
    // The backend is passed as a plain pointer into host_, which must not be replaced until
    // shutdown() has set the backend to null.
    eng::JniHelper::setBackend(&host_->backend());

    // runningScene() returns null and press() does nothing until this flag is set. It comes before
    // the listener and the launch so that the first scenes are recorded.
    started_ = true;
    director->setSceneChangeListener([this](eng::Scene*) { noteRunningScene(); });
    // Neither error makes start() fail: it is logged, start() still returns true, and the caller
    // can step the run and read the message in the report.
    if (!app) {
        eng::logMessage(eng::LogLevel::Error, kTag, "the game made no application object");
    } else if (!app->applicationDidFinishLaunching()) {
        eng::logMessage(eng::LogLevel::Error, kTag, "the game's launch reported failure");
    }
    // Catches a scene the listener did not announce. One already noted is not added twice, because
    // noteRunningScene() compares it with lastScene_.
    noteRunningScene();
    if (hasMonkey_ && options_.monkeyStay) pinStartScene();
    return true;
}

// The game time at which the run should stop, or -1 while a script or the monkey still has events
// to play, which makes the end unknown. An explicit seconds option overrides everything. Otherwise
// the later finish counts, plus a rest: with a script done at 12 s and a monkey done at 30 s, the
// plan is 30 s plus kMonkeyRestSeconds.
double Driver::plannedSeconds() const {
    if (options_.seconds >= 0) return options_.seconds;
    if (!hasScript_ && !hasMonkey_) return Options::kDefaultSeconds;
    if ((hasScript_ && !script_.finished()) || (hasMonkey_ && !monkey_.finished())) return -1.0;
    double end = 0.0;
    if (hasScript_) end = std::max(end, script_.finishedAt());
    double after = Options::kAfterScriptSeconds;
    if (hasMonkey_) {
        end = std::max(end, monkey_.finishedAt());
        after = kMonkeyRestSeconds;
    }
    return end + after;
}

bool Driver::isEnded() const {
    if (!started_ || shutDown_) return true;
    return windowClosed_ || eng::Director::getInstance()->isEnded();
}

// Plays whole fixed frames until the time is reached, so it may run past it by part of a frame:
// 0.04 s takes 3 frames and ends 0.05 s later. Any positive time plays at least one frame, and the
// epsilon keeps a rounding error from adding one more at an exact multiple.
void Driver::step(double seconds) {
    if (!started_) return;
    const double until = gameTime_ + seconds;
    bool first = true;
    while (!isEnded() && (gameTime_ + ScriptPlayer::kTimeEpsilon < until || (first && seconds > 0))) {
        frame(kFixedFrame);
        first = false;
    }
}

void Driver::stepFrames(int frames) {
    for (int i = 0; i < frames && !isEnded(); ++i) frame(kFixedFrame);
}

// Plays until the planned end or until the game or window closes. A headless run uses fixed steps
// as fast as they go; a window run uses measured time. Call start() first and shutdown()
// afterwards, which this leaves to the caller.
void Driver::run() {
    if (!started_) return;
    // The plan is asked again before each frame, because it changes from -1 to a real time when
    // the last scripted event has been played.
    const auto reachedEnd = [this]() {
        const double planned = plannedSeconds();
        return planned >= 0 && gameTime_ + ScriptPlayer::kTimeEpsilon >= planned;
    };
    // Made before shutdown() lifts the fingers, so a touch that the script left down still shows.
    // A run cut short by a closed window or an ended game leaves rest_ unchecked.
    const auto checkRest = [this, &reachedEnd]() {
        if ((hasScript_ || hasMonkey_) && reachedEnd() && !isEnded()) rest_ = restCheck();
    };
    if (options_.headless) {
        // SDL turns SIGINT and SIGTERM into a quit event, which only a look at
        // the queue notices; once a game second is often enough, and the run
        // then ends as a closed window does, report and all.
        for (unsigned long n = 1; !isEnded() && !reachedEnd(); ++n) {
            frame(kFixedFrame);
            if (n % 60 == 0 && platform_->quitRequested()) windowClosed_ = true;
        }
        checkRest();
        return;
    }
    // Real time: a counter finer than milliseconds, so no frame gets a zero
    // step. Vsync paces the loop; where it does not hold (some drivers, an
    // offscreen surface) the loop sleeps out the rest of the director's frame
    // interval rather than spinning.
    const double ticksPerSecond = double(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    while (!isEnded() && !reachedEnd()) {
        const Uint64 frameStart = SDL_GetPerformanceCounter();
        pumpWindowEvents();
        if (isEnded()) break;
        // Read after the events are handled, so the time spent on them goes into this frame's
        // step. The difference is divided by the counter's frequency to give seconds.
        const Uint64 now = SDL_GetPerformanceCounter();
        const double dt = std::min(kMaxWindowFrame, double(now - last) / ticksPerSecond);
        last = now;
        frame(dt);

        const double interval = eng::Director::getInstance()->getAnimationInterval();
        // The sleep is cut down to whole milliseconds: with an interval of 1/60 s and 10 ms spent,
        // 6.67 ms remain and 6 are asked for. Time spent in the event pump counts as spent.
        const double spent = double(SDL_GetPerformanceCounter() - frameStart) / ticksPerSecond;
        if (spent < interval) SDL_Delay(Uint32((interval - spent) * 1000.0));
    }
    checkRest();
}

void Driver::pumpWindowEvents() {
    if (!started_) return;
    eng::PlatformEvent e;
    while (platform_->pollEvent(e)) {
        const eng::Vec2 p(float(e.x), float(e.y));
        switch (e.kind) {
            case eng::PlatformEvent::Kind::MouseDown:
                press(p);
                break;
            case eng::PlatformEvent::Kind::MouseMove:
                // Moves with no button held are hovering, which a touch game has no use for, and
                // are dropped.
                if (e.buttonHeld) move(p);
                break;
            case eng::PlatformEvent::Kind::MouseUp:
                release(p);
                break;
            case eng::PlatformEvent::Kind::FingerDown:
                press(p, windowFinger(e.finger, true));
                break;
            case eng::PlatformEvent::Kind::FingerMove:
                // windowFinger() gives 0 for a finger whose press was not seen. That is the
                // mouse's number, so the test keeps a stray touch event from moving or lifting the
                // mouse.
                if (const int f = windowFinger(e.finger, false); f > 0) move(p, f);
                break;
            case eng::PlatformEvent::Kind::FingerUp:
                if (const int f = windowFinger(e.finger, false); f > 0) {
                    release(p, f);
                    // Erased after the release, which frees the number for the next finger to
                    // touch the screen.
                    windowFingers_.erase(e.finger);
                }
                break;
            case eng::PlatformEvent::Kind::BackKey:
                back();
                break;
            case eng::PlatformEvent::Kind::Quit:
                // A flag is enough: isEnded() reads it, and the remaining events are still taken
                // off the queue before the loop stops.
                windowClosed_ = true;
                break;
            case eng::PlatformEvent::Kind::FocusLost:
                background();
                break;
            case eng::PlatformEvent::Kind::FocusGained:
                foreground();
                break;
        }
    }
}

int Driver::windowFinger(long long sdlFinger, bool down) {
    const auto known = windowFingers_.find(sdlFinger);
    if (known != windowFingers_.end()) return known->second;
    if (!down) return 0;
    // The mouse is finger 0; a touchscreen finger takes the lowest number
    // no other finger holds, as a phone reuses its touch ids.
    int f = 1;
    for (;; ++f) {
        // fingersDown_ is looked at as well because a script or the monkey may hold numbers of its
        // own. With fingers 1 and 2 down, lifting 1 and touching again gives 1, not 3.
        bool taken = fingersDown_.count(f) > 0;
        for (const auto& entry : windowFingers_) taken = taken || entry.second == f;
        if (!taken) break;
    }
    windowFingers_[sdlFinger] = f;
    return f;
}

// The order matters: host requests queued during the last frame come first, then due input, then
// the game's own step. Each stage can end the game, hence the repeated checks. Scene notes and
// screenshots follow the step and come before the present, so they belong to the frame just
// played.
void Driver::frame(double dt) {
    if (isEnded()) return;
    host_->runQueued();
    if (isEnded()) return;
    runScripts();
    if (isEnded()) return;

    // SDL and the GL driver run the queued drawing at present or later, so
    // the frame's cost is everything from the director's frame to the end
    // of the present (screenshots left out).
    using Clock = std::chrono::steady_clock;
    eng::Director* director = eng::Director::getInstance();
    eng::RenderQueue::takeTally();  // drawing between frames is not this frame's
    const auto t0 = Clock::now();
    director->mainLoop(float(dt));
    const auto t1 = Clock::now();
    const eng::DrawTally drawn = eng::RenderQueue::takeTally();
    ++frames_;
    // Fixed time is a multiple counted from fixedBase_, not a running sum, so rounding errors do
    // not pile up over a long run: 90 frames from base 0 give 90/60 = 1.5 s. The exact comparison
    // holds because fixed callers pass this same constant. A step of any other length moves the
    // base and starts the count again.
    if (dt == kFixedFrame) {
        ++fixedRun_;
        gameTime_ = fixedBase_ + double(fixedRun_) * kFixedFrame;
    } else {
        gameTime_ += dt;
        fixedBase_ = gameTime_;
        fixedRun_ = 0;
    }
    noteRunningScene();
    keepMonkeyOnStage();
    takeDueScreenshots();
    const auto t2 = Clock::now();
    platform_->device()->present();
    const auto t3 = Clock::now();
    // Without samples the clock and the frame count still advance, while frameStats_ stays empty.
    if (!options_.keepFrameSamples) return;
    // The stretch from t1 to t2 is left out: 5 ms in the main loop, 40 ms of screenshots and 2 ms
    // of present make a sample of 7 ms.
    frameStats_.add(std::chrono::duration<double, std::milli>((t1 - t0) + (t3 - t2)).count());
    const double windowArea =
        double(platform_->device()->outputWidth()) * double(platform_->device()->outputHeight());
    // Covered pixels are given in windows' worth. At 1024x768, or 786432 pixels, a frame that
    // covers 1572864 pixels counts as 2.0, and a zero area gives 0.0 rather than a division by
    // zero.
    frameStats_.addDrawn(double(drawn.quads), windowArea > 0 ? drawn.coveredPixels / windowArea : 0.0);
}

void Driver::runScripts() {
    if (hasScript_) script_.runDue(gameTime_, *this);
    // The script goes first and may end the game, so the monkey gets its turn after another check.
    if (hasMonkey_ && !isEnded()) monkey_.runDue(gameTime_, *monkeyTarget_);
}

std::string Driver::screenshotDir() const {
    // The part of the prefix up to and with its last slash: out/run gives out/, and a bare run
    // gives an empty string, which leaves a queued name relative to the working directory.
    const size_t slash = options_.screenshotPrefix.rfind('/');
    return slash == std::string::npos ? std::string() : options_.screenshotPrefix.substr(0, slash + 1);
}

void Driver::takeDueScreenshots() {
    // A loop, since several times can fall due within one frame; each gets its own file, named
    // after the time asked for and not the time reached.
    while (!screenshotTimes_.empty() && gameTime_ + ScriptPlayer::kTimeEpsilon >= screenshotTimes_.front()) {
        screenshot(options_.screenshotPrefix + "-" + jsonNumber(screenshotTimes_.front()) + ".png");
        screenshotTimes_.erase(screenshotTimes_.begin());
    }
    std::vector<std::string> names;
    // The swap empties the list before any picture is taken, so each queued name is tried once,
    // even when saving fails.
    names.swap(pendingShots_);
    for (const std::string& name : names) screenshot(screenshotDir() + name);
}

bool Driver::screenshot(const std::string& path) {
    if (!started_ || !platform_ || !platform_->device()) return false;
    eng::Director* director = eng::Director::getInstance();
    eng::GraphicsDevice* device = platform_->device();
    device->setTarget(nullptr);
    // Draws the scene again without a main loop step, so the game does not advance. frame() has
    // taken its draw tally by now and discards what gathers here at the start of the next frame,
    // which keeps the extra drawing out of the statistics.
    director->render();
    const eng::Image image = device->readPixels();
    if (!image.valid() || !platform_->codec()->savePng(path, image)) {
        eng::logMessage(eng::LogLevel::Error, kTag, "cannot save the screenshot '%s'", path.c_str());
        return false;
    }
    eng::logMessage(eng::LogLevel::Info, kTag, "screenshot %s (%dx%d) at %.3f s", path.c_str(), image.width,
                    image.height, gameTime_);
    screenshotsTaken_.push_back(path);
    return true;
}

void Driver::tap(const eng::Vec2& windowPx, int finger) {
    press(windowPx, finger);
    // One frame passes between press and release, so the game gets to run with the finger down.
    // The release is ignored if that frame's handling has already lifted the finger.
    stepFrames(1);
    release(windowPx, finger);
}

void Driver::press(const eng::Vec2& windowPx, int finger) {
    if (!started_) return;
    // A finger already down that presses again has come up unseen.
    if (fingersDown_.count(finger)) release(fingersDown_[finger], finger);
    fingersDown_[finger] = windowPx;
    // An up time of -1 marks a touch still in progress; release() looks for it to close the
    // record.
    touches_.push_back(TouchRecord{finger, gameTime_, -1.0, windowPx.x, windowPx.y});
    eng::Director::getInstance()->getEventDispatcher()->dispatchTouchBegan(finger, windowPx);
}

void Driver::move(const eng::Vec2& windowPx, int finger) {
    const auto it = fingersDown_.find(finger);
    if (!started_ || it == fingersDown_.end()) return;  // a finger that is not down does not move
    // The last position is kept so that liftAllFingers() can end the touch where the finger really
    // was.
    it->second = windowPx;
    eng::Director::getInstance()->getEventDispatcher()->dispatchTouchMoved(finger, windowPx);
}

void Driver::release(const eng::Vec2& windowPx, int finger) {
    const auto it = fingersDown_.find(finger);
    if (!started_ || it == fingersDown_.end()) return;
    // The point may be the finger's own entry (a lift of every finger, a
    // press that finds its finger still down): keep it past the erase.
    const eng::Vec2 at = windowPx;
    fingersDown_.erase(it);
    // Finger numbers are reused, so the search runs from the newest record to one still open. If
    // finger 1 went down at 2 s and again at 5 s, the older record already has its up time and the
    // newer one is closed.
    for (auto t = touches_.rbegin(); t != touches_.rend(); ++t) {
        if (t->finger == finger && t->up < 0) {
            t->up = gameTime_;
            break;
        }
    }
    eng::Director::getInstance()->getEventDispatcher()->dispatchTouchEnded(finger, at);
}

std::vector<int> Driver::fingersDown() const {
    std::vector<int> out;
    for (const auto& entry : fingersDown_) out.push_back(entry.first);
    return out;
}

// Each release() erases its own entry, which is what ends the loop. It does so while started_ is
// set, so shutdown() calls this before clearing the flag.
void Driver::liftAllFingers() {
    while (!fingersDown_.empty()) release(fingersDown_.begin()->second, fingersDown_.begin()->first);
}

void Driver::back() {
    if (!started_ || isEnded()) return;
    eng::EventDispatcher* events = eng::Director::getInstance()->getEventDispatcher();
    // The scene's key handlers may ask the host for the exit pop-up. A changed lookup count after
    // the two key events shows that they did, even on a host without that method, and the native
    // back key is then held back so that one press is not handled twice.
    const int asked = host_->backend().lookups("exitGameAdPopup");
    events->dispatchKey(eng::EventKeyboard::KeyCode::KEY_BACK, true);
    events->dispatchKey(eng::EventKeyboard::KeyCode::KEY_BACK, false);
    if (host_->backend().lookups("exitGameAdPopup") != asked) {
        eng::logMessage(eng::LogLevel::Debug, kTag, "back key: the exit pop-up takes it");
        return;
    }
    game::nativeBackKey();
}

// Reached from three sides: window focus, scripted events, and the host's interstitials and
// videos. Without an application object it does nothing.
void Driver::background() {
    if (eng::Application* app = game::currentApplication()) app->applicationDidEnterBackground();
}

void Driver::foreground() {
    if (eng::Application* app = game::currentApplication()) app->applicationWillEnterForeground();
}

void Driver::queueScreenshot(const std::string& name) { pendingShots_.push_back(name); }

eng::Scene* Driver::runningScene() const {
    if (!started_ || shutDown_) return nullptr;
    return resolveTransition(eng::Director::getInstance()->getRunningScene());
}

std::string Driver::runningSceneClass() const { return layerClassOf(runningScene()); }

bool Driver::runningSceneSince(const std::string& sceneClass, double& since) const {
    // Goes by the last entry of scenes_, and since is left untouched when the answer is false.
    if (scenes_.empty() || scenes_.back().className != sceneClass) return false;
    since = scenes_.back().time;
    return true;
}

void Driver::noteRunningScene() {
    const eng::Scene* scene = runningScene();
    // Called from the scene listener and after every frame, so the pointer comparison is what
    // keeps a scene from being listed each time. A new scene of the same class is a new entry.
    if (!scene || scene == lastScene_) return;
    lastScene_ = scene;
    scenes_.push_back({layerClassOf(scene), gameTime_});
}

void Driver::pinMonkey(const std::string& stageClass, std::function<void()> make) {
    monkeyCounts_.stage = stageClass;
    makeMonkeyStage_ = std::move(make);
    monkeyAwaySince_ = -1.0;
    // Counted as an entry on the first frame it runs.
    monkeyStageSeen_ = false;
}

void Driver::pinStartScene() {
    // The stage is the scene the start number opens, known from the route
    // table before it appears: a back key during the start router may well
    // open the level map first.
    const int sceneId = game::startScene();
    // The route must have both a maker and a class name: the class tells whether the monkey is on
    // stage, the maker brings it back. Without them nothing is pinned and keepMonkeyOnStage()
    // returns early.
    const SceneRoute* route = findSceneRoute(sceneId);
    if (!route || !route->make || !route->className) {
        eng::logMessage(eng::LogLevel::Warn, kTag,
                        "--monkey-stay: scene number %d opens no scene; the monkey roams", sceneId);
        return;
    }
    const int level = isLevelNumber(sceneId) ? sceneId : -1;
    pinMonkey(route->className, [sceneId, level]() {
        // A level needs the same two globals that start() sets, because the monkey may have
        // changed them while it was away. Other scenes have level -1 and leave them alone.
        if (level > 0) {
            whichLevel = level;
            keyBackPopupAction = kBackKeyInLevel;
        }
        // Straight to the scene: the router has had its turn at start.
        const SceneRoute* row = findSceneRoute(sceneId);
        eng::Scene* scene = row && row->make ? row->make() : nullptr;
        if (scene) eng::Director::getInstance()->replaceScene(scene);
    });
}

void Driver::noteMonkeyEvent() {
    ++monkeyCounts_.events;
    if (!monkeyCounts_.stage.empty() && runningSceneClass() == monkeyCounts_.stage) ++monkeyCounts_.onStage;
}

// Watches the running scene after each frame and rebuilds the stage once the monkey has been
// elsewhere for kMonkeyAwaySeconds without a break. A return on its own before then clears the
// timer and adds no entry.
void Driver::keepMonkeyOnStage() {
    if (!hasMonkey_ || monkey_.finished() || monkeyCounts_.stage.empty()) return;
    const std::string now = runningSceneClass();
    if (now == monkeyCounts_.stage) {
        if (!monkeyStageSeen_) {
            monkeyStageSeen_ = true;
            // The first arrival makes the count 1. Entries made below count themselves and set
            // monkeyStageSeen_, so none is counted twice: reaching the stage, wandering off and
            // being brought back gives 2.
            monkeyCounts_.entries = std::max(monkeyCounts_.entries, 1);
        }
        monkeyAwaySince_ = -1.0;
        return;
    }
    // The start router on its way to the stage is not time away.
    if (!monkeyStageSeen_ && isRouterScene(runningScene())) return;
    // The first frame away just starts the timer; negative means it is not running.
    if (monkeyAwaySince_ < 0.0) {
        monkeyAwaySince_ = gameTime_;
        return;
    }
    if (gameTime_ - monkeyAwaySince_ + ScriptPlayer::kTimeEpsilon < kMonkeyAwaySeconds || !makeMonkeyStage_)
        return;
    eng::logMessage(eng::LogLevel::Debug, kTag, "monkey: back to %s after %.1f s on %s",
                    monkeyCounts_.stage.c_str(), gameTime_ - monkeyAwaySince_, now.c_str());
    makeMonkeyStage_();
    ++monkeyCounts_.entries;
    monkeyStageSeen_ = true;
    monkeyAwaySince_ = -1.0;
}

// Looks for what should have been let go once input has stopped: touches still claimed, level
// frames still holding something for a touch, and looping sounds still playing. checked stays
// false when no game is running, which tells an unmade check from one that found nothing.
RestCheck Driver::restCheck() const {
    RestCheck r;
    if (!started_ || shutDown_) return r;
    r.checked = true;
    r.touches = int(eng::Director::getInstance()->getEventDispatcher()->claimedTouchCount());
    forEachNode([&r](eng::Node* n) {
        if (const auto* frame = dynamic_cast<const LevelFrame*>(n)) {
            const std::string held = frame->heldForTouch();
            if (!held.empty()) r.held.push_back(n->getTypeName() + ": " + held);
        }
    });
    eng::AudioEngine* audio = eng::AudioEngine::getInstance();
    const std::vector<unsigned> playing = audio->playingEffects();
    // The playing list holds ids alone, so the file names come from the start events. The binary
    // search needs playingEffects() in ascending order.
    for (const eng::AudioEvent& e : audio->events()) {
        if (e.kind == eng::AudioEventKind::EffectStart && e.loop &&
            std::binary_search(playing.begin(), playing.end(), e.id))
            r.loops.push_back(e.file);
    }
    return r;
}

void Driver::forEachNode(const std::function<void(eng::Node*)>& visit) const {
    visitTree(runningScene(), visit);
}

// Searches the running scene and returns plain pointers into its tree. Use them before stepping
// on, since a frame may remove the nodes.
std::vector<eng::Node*> Driver::findByPicture(const std::string& name) const {
    std::vector<eng::Node*> found;
    forEachNode([&](eng::Node* n) {
        if (const auto* s = dynamic_cast<eng::Sprite*>(n); s && pictureMatches(s->getResourceName(), name)) {
            found.push_back(n);
        }
    });
    return found;
}

std::vector<eng::Node*> Driver::findByTag(int tag) const {
    std::vector<eng::Node*> found;
    forEachNode([&](eng::Node* n) {
        if (n->getTag() == tag) found.push_back(n);
    });
    return found;
}

std::string Driver::dumpTree() const {
    std::ostringstream out;
    if (const eng::Scene* scene = runningScene()) dumpNodeTree(scene, out);
    return out.str();
}

// host_ is kept after shutdown(), so the calls of a finished run can still be read. Before any
// host exists the list is empty.
std::vector<eng::HostCallRecord> Driver::hostCalls() const {
    return host_ ? host_->backend().getCalls() : std::vector<eng::HostCallRecord>();
}

int Driver::hostLookups(const std::string& method) const {
    return host_ ? host_->backend().lookups(method) : 0;
}

eng::TableHostBackend& Driver::hostBackend() {
    // Before start() this makes a host with no hooks, so that the caller gets a valid reference.
    // start() puts a new host in its place, so take the reference again afterwards.
    if (!host_) host_ = std::make_unique<DesktopHost>(options_, DesktopHost::Hooks());
    return host_->backend();
}

// Copies everything into a separate record, so the result does not change as the run goes on. It
// reads the audio engine's instance and the view, so shutdown() calls it before letting go of
// them.
RunReport Driver::buildReport() const {
    RunReport r;
    r.windowWidth = options_.windowWidth;
    r.windowHeight = options_.windowHeight;
    if (view_) {
        r.designWidth = view_->getDesignResolutionSize().width;
        r.designHeight = view_->getDesignResolutionSize().height;
    }
    r.renderer = platform_ && platform_->isOpen() ? platform_->name() : "";
    r.seconds = gameTime_;
    r.scenes = scenes_;
    r.hostCalls = hostCalls();
    r.audioEvents = eng::AudioEngine::getInstance()->events();
    r.settings = eng::UserDefault::getInstance()->entries();
    r.globals = game::reportGlobals();
    for (const eng::FileWriteRecord& f : eng::FileUtils::getInstance()->getFilesWritten()) {
        r.filesWritten.push_back(f.path);
    }
    r.messageBoxes = eng::getMessageBoxRecords();
    {
        // The lock covers the copy of logs_ and no more, so a thread that logs is not held up by
        // the rest of the report.
        const std::lock_guard<std::mutex> lock(logMutex_);
        r.logs = logs_;
    }
    if (host_) r.hostAnswers = host_->answers();
    r.screenshots = screenshotsTaken_;
    r.frames = frameStats_.summary();
    r.monkey = monkeyCounts_;
    r.touches = touches_;
    r.rest = rest_;
    r.exitStatus = exitStatus_;
    return r;
}

// After a shutdown the audio engine and view are gone, so the saved report is used; during a run a
// new one is built at each call.
std::string Driver::report() const { return reportToJson(haveFinalReport_ ? finalReport_ : buildReport()); }

// A second call, such as the destructor's after an explicit one, returns the stored status. If the
// run did not start, there is nothing to take down and the status is the one start() left.
int Driver::shutdown() {
    if (shutDown_) return exitStatus_;
    if (!started_) {
        shutDown_ = true;
        exitStatus_ = errorStatus_;
        return exitStatus_;
    }
    // Done while the scenes still exist, so their handlers get the end of each touch and the touch
    // records are closed.
    liftAllFingers();

    eng::Director* director = eng::Director::getInstance();
    // Cleared before the reset, so tearing down the scenes does not call back into the driver or
    // add to the scene list.
    director->setSceneChangeListener(nullptr);
    // Scenes go first, while the audio engine and the host still answer.
    eng::Director::reset();
    game::destroyApplication();

    exitStatus_ = 0;
    // Taken after the scenes and the application are gone, so what they log, play or save on their
    // way out is included, and before the audio engine and host are detached. Later log lines are
    // not in it.
    finalReport_ = buildReport();
    haveFinalReport_ = true;

    // The callbacks go first, because they hold pointers into this driver, its host and its
    // window. The view and platform follow, now that the director no longer uses them.
    eng::JniHelper::setBackend(nullptr);
    eng::setMessageBoxHandler({});
    eng::setMessageBoxClock({});
    eng::AudioEngine::setInstance(nullptr);
    view_.reset();
    platform_->shutdown();
    platform_.reset();
    if (logSink_) eng::removeLogSink(logSink_);
    logSink_ = 0;
    eng::RenderQueue::setCullingForAll(true);
    started_ = false;
    shutDown_ = true;

    // Written from the saved copy, after the engine has been taken down, and skipped when no path
    // was given.
    if (!options_.reportPath.empty()) writeReportFile(finalReport_, options_.reportPath);
    return exitStatus_;
}

}  // namespace desk
