// Start-up of the SDL side: video (and audio when there is a driver), the
// window, the renderer and the three SDL-backed services the engine uses.
// Headless runs use SDL's "offscreen" video driver with the OpenGL renderer
// (Mesa through EGL), so their pixels come from the same GL path as a window
// and custom blend modes work; SDL's software renderer is the fallback.
#pragma once

#include <memory>
#include <string>

#include "engine/platform/sdl/SdlFontRenderer.h"
#include "engine/platform/sdl/SdlGraphicsDevice.h"
#include "engine/platform/sdl/SdlImageCodec.h"

struct SDL_Window;
struct SDL_Renderer;

namespace eng {

struct GlAttributes {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
    int multisampleBuffers = 0;
    int multisampleSamples = 0;
};

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool headless = false;
    std::string title = "Wimbleroost";
    bool vsync = false;
    GlAttributes gl;
};

// What the window host needs to know from SDL's event queue. Positions are
// window pixels, origin top left.
struct PlatformEvent {
    enum class Kind {
        MouseDown,
        MouseUp,
        MouseMove,  // any motion; `buttonHeld` says whether the button is down
        BackKey,    // Escape, Backspace or the system back key
        Quit,
        FocusLost,
        FocusGained,
        // A touchscreen finger (not the mouse SDL makes of it): `finger` is
        // SDL's id for it, x and y are window pixels.
        FingerDown,
        FingerMove,
        FingerUp,
    };
    Kind kind = Kind::Quit;
    int x = 0;
    int y = 0;
    bool buttonHeld = false;
    long long finger = 0;
};

class SdlPlatform {
public:
    SdlPlatform() = default;
    ~SdlPlatform();
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // False (with a log line) if no window or renderer could be made at all.
    bool init(const WindowOptions& options);
    void shutdown();
    bool isOpen() const { return renderer_ != nullptr; }

    // The renderer in use: "opengl", "opengles2", "software", ...
    const char* name() const;
    bool isSoftwareFallback() const { return softwareFallback_; }
    bool isHeadless() const { return options_.headless; }
    // Whether SDL's audio subsystem came up (the mixer may still fail).
    bool hasAudio() const { return audio_; }

    SdlGraphicsDevice* device() const { return device_.get(); }
    SdlImageCodec* codec() const { return codec_.get(); }
    SdlFontRenderer* fonts() const { return fonts_.get(); }
    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }

    // Takes the next event the host cares about; false when the queue is
    // empty. Other SDL events are dropped.
    bool pollEvent(PlatformEvent& out);
    // Whether the program was asked to stop (SIGINT, SIGTERM, a closed
    // window), leaving every other event queued for pollEvent.
    bool quitRequested();

private:
    bool createWindowAndRenderer();

    WindowOptions options_;
    bool videoInit_ = false;
    bool audio_ = false;
    bool softwareFallback_ = false;
    bool mouseHeld_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlGraphicsDevice> device_;
    std::unique_ptr<SdlImageCodec> codec_;
    std::unique_ptr<SdlFontRenderer> fonts_;
};

}  // namespace eng
