/*
 * Brings SDL up in layers, takes it down in reverse, and turns SDL's event queue into
 * PlatformEvent values. init() starts the subsystems, has createWindowAndRenderer() make the
 * window and renderer, then builds the three services on top. The flags videoInit_ and audio_
 * record what was really started, so shutdown() can undo a complete start, a half-finished one or
 * none. pollEvent() and quitRequested() answer false until video is up.
 */
#include "engine/platform/sdl/SdlPlatform.h"

#include <SDL.h>

#include <cstring>

#include "engine/platform/Log.h"
#include "engine/platform/sdl/LeakCheckSupport.h"

namespace eng {

namespace {

const char* const kTag = "platform";

// Accelerated renderers we draw with, best first. Both run custom blend modes.
const char* const kGlRenderers[] = {"opengl", "opengles2"};

// SDL_CreateRenderer() wants a place in SDL's driver list, and that list depends on how SDL was
// built, so the driver is found by name. Gives -1 if this SDL does not have it.
int rendererIndex(const char* wanted) {
    const int n = SDL_GetNumRenderDrivers();
    for (int i = 0; i < n; ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && info.name && std::strcmp(info.name, wanted) == 0)
            return i;
    }
    return -1;
}

// Must run before SDL_CreateWindow(): SDL reads these values when it makes a GL window and its
// context, and later changes do not reach an existing one.
void applyGlAttributes(const GlAttributes& gl) {
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, gl.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, gl.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, gl.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, gl.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, gl.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, gl.stencilBits);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, gl.multisampleBuffers);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, gl.multisampleSamples);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

}  // namespace

SdlPlatform::~SdlPlatform() { shutdown(); }

bool SdlPlatform::init(const WindowOptions& options) {
    // Makes init() repeatable: whatever an earlier call left is released first. On a fresh object
    // this does nothing.
    shutdown();
    options_ = options;
    // One bad side replaces both: 0x600 becomes 1280x720, not 1280x600.
    if (options_.width <= 0 || options_.height <= 0) {
        logMessage(LogLevel::Warn, kTag, "window size %dx%d is not usable; using 1280x720", options_.width,
                   options_.height);
        options_.width = 1280;
        options_.height = 720;
    }
    // A window after a headless run in the same process goes back to what
    // the environment asks for.
    if (options_.headless)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    else
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    // Asking for a renderer by name turns SDL's own batching off unless told.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    // SDL chooses its video driver in this call, so the driver hint has to be set or reset before
    // it.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        logMessage(LogLevel::Error, kTag, "SDL video failed to start: %s", SDL_GetError());
        return false;
    }
    // Set at once, so that the shutdown() on the failure path below gives the subsystem back.
    videoInit_ = true;
    // Sound is optional: a failure is only logged, and init() can still succeed.
    audio_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!audio_) logMessage(LogLevel::Info, kTag, "no audio driver: %s", SDL_GetError());

    if (!createWindowAndRenderer()) {
        // A failed attempt can leave a window without a renderer; this destroys it and stops the
        // subsystems.
        shutdown();
        return false;
    }
    // The device works on a renderer that stays ours to destroy, so it must be gone before
    // shutdown() gets to SDL_DestroyRenderer().
    device_ = std::make_unique<SdlGraphicsDevice>(renderer_);
    codec_ = std::make_unique<SdlImageCodec>();
    fonts_ = std::make_unique<SdlFontRenderer>();
    logMessage(LogLevel::Info, kTag, "%s %dx%d on the %s video driver, %s renderer",
               options_.headless ? "headless" : "window", options_.width, options_.height,
               SDL_GetCurrentVideoDriver(), device_->name());
    if (librariesStayLoadedForLeakChecks())
        logMessage(LogLevel::Debug, kTag, "sanitizer build: shared libraries stay loaded until exit");
    return true;
}

// Tries a GL window with each accelerated renderer, then a plain window with the software one. On
// true both window_ and renderer_ are set; on false window_ may still be set and the caller has to
// clean up.
bool SdlPlatform::createWindowAndRenderer() {
    const Uint32 shown = options_.headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    const Uint32 vsync = options_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    applyGlAttributes(options_.gl);
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options_.width, options_.height, shown | SDL_WINDOW_OPENGL);
    if (window_) {
        for (const char* wanted : kGlRenderers) {
            const int index = rendererIndex(wanted);
            // Passing -1 on would let SDL pick whichever driver fits, so a missing one is skipped.
            if (index < 0) continue;
            renderer_ = SDL_CreateRenderer(window_, index,
                                           SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | vsync);
            if (renderer_) return true;
        }
    }
    // Copied now because the SDL calls below can overwrite the error text before it is logged.
    const std::string why = SDL_GetError();
    // No GL at all: a window without GL and SDL's own rasteriser.
    if (window_) SDL_DestroyWindow(window_);
    // Same title, size and visibility, but without SDL_WINDOW_OPENGL, so that it can open where GL
    // cannot.
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options_.width, options_.height, shown);
    if (!window_) {
        logMessage(LogLevel::Error, kTag, "cannot create a window: %s", SDL_GetError());
        return false;
    }
    // Here -1 is wanted: SDL takes the first driver that has the flags asked for.
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer_) {
        logMessage(LogLevel::Error, kTag, "cannot create any renderer: %s", SDL_GetError());
        return false;
    }
    softwareFallback_ = true;
    logMessage(
        LogLevel::Warn, kTag,
        "OpenGL renderer unavailable (%s); using SDL's software renderer, which is slow and cannot erase",
        why.c_str());
    return true;
}

// Users go before what they use: services, renderer, window, then the subsystems. Each pointer and
// flag is cleared on the way, so a second call finds nothing to do. options_ is kept, so
// isHeadless() still answers for the last init().
void SdlPlatform::shutdown() {
    fonts_.reset();
    codec_.reset();
    device_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    // SDL counts subsystem starts, so only a start that succeeded here may be paired with a quit.
    if (audio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audio_ = false;
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    videoInit_ = false;
    softwareFallback_ = false;
    mouseHeld_ = false;
}

const char* SdlPlatform::name() const { return device_ ? device_->name() : "none"; }

bool SdlPlatform::quitRequested() {
    if (!videoInit_) return false;
    // Gathers waiting system events into the queue first, as the peek below does not do so itself.
    SDL_PumpEvents();
    // Only counts quit events and removes none, so the answer stays true until pollEvent() takes
    // the event out.
    return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0;
}

bool SdlPlatform::pollEvent(PlatformEvent& out) {
    if (!videoInit_) return false;
    SDL_Event e;
    // A `break` below leaves the switch, not this loop: the event is dropped and the next one
    // fetched. `out` is written only when true is returned.
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                out = PlatformEvent{PlatformEvent::Kind::Quit, 0, 0, mouseHeld_};
                return true;
            case SDL_MOUSEBUTTONDOWN:
                // SDL's mouse copy of a finger: the finger event itself is delivered.
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                if (e.button.button != SDL_BUTTON_LEFT) break;
                // Remembered between calls for the events that carry no button state of their own,
                // such as a key press or a focus change.
                mouseHeld_ = true;
                out = PlatformEvent{PlatformEvent::Kind::MouseDown, e.button.x, e.button.y, true};
                return true;
            case SDL_MOUSEBUTTONUP:
                // The same two filters as for the press, so a finger or another button cannot
                // clear mouseHeld_.
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                if (e.button.button != SDL_BUTTON_LEFT) break;
                mouseHeld_ = false;
                out = PlatformEvent{PlatformEvent::Kind::MouseUp, e.button.x, e.button.y, false};
                return true;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                // Motion brings its own button mask, so the held state comes from SDL here and not
                // from mouseHeld_.
                out = PlatformEvent{PlatformEvent::Kind::MouseMove, e.motion.x, e.motion.y,
                                    (e.motion.state & SDL_BUTTON_LMASK) != 0};
                return true;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Finger places are fractions of the window.
                int w = options_.width, h = options_.height;
                // Asks for the present size, which can differ from the one in options_ after a
                // resize.
                if (window_) SDL_GetWindowSize(window_, &w, &h);
                const PlatformEvent::Kind kind = e.type == SDL_FINGERDOWN ? PlatformEvent::Kind::FingerDown
                                                 : e.type == SDL_FINGERUP ? PlatformEvent::Kind::FingerUp
                                                                          : PlatformEvent::Kind::FingerMove;
                // In a 1280x720 window a finger at (0.25, 0.5) lands on pixel (320, 360).
                out = PlatformEvent{kind, int(e.tfinger.x * float(w)), int(e.tfinger.y * float(h)),
                                    e.type != SDL_FINGERUP, static_cast<long long>(e.tfinger.fingerId)};
                return true;
            }
            case SDL_KEYDOWN: {
                const SDL_Keycode k = e.key.keysym.sym;
                // Key repeats are left out, so holding the key down gives one BackKey, not a
                // stream of them.
                if (e.key.repeat == 0 && (k == SDLK_ESCAPE || k == SDLK_BACKSPACE || k == SDLK_AC_BACK)) {
                    out = PlatformEvent{PlatformEvent::Kind::BackKey, 0, 0, mouseHeld_};
                    return true;
                }
                break;
            }
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    out = PlatformEvent{PlatformEvent::Kind::FocusLost, 0, 0, mouseHeld_};
                    return true;
                }
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    out = PlatformEvent{PlatformEvent::Kind::FocusGained, 0, 0, mouseHeld_};
                    return true;
                }
                break;
            default:
                break;
        }
    }
    return false;
}

}  // namespace eng
