// The game's application object. The engine calls its hooks: the GL context
// request before the render surface exists, launching finished once, and the
// background / foreground pair any number of times.
#pragma once

#include "engine/run/Application.h"

class AppDelegate : public eng::Application {
public:
    AppDelegate();
    // Ends the audio engine, releasing all music and effects.
    ~AppDelegate() override;

    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
