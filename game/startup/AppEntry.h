// What the host side sees of the game: the entry function that creates the
// application object, the native calls the host makes back into the game, and
// a few hooks the desktop host and the tests use.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace eng {
class Application;
}

namespace game {

// The library's entry function: logs one debug line under "main" and creates
// the application object in the process-wide holder (an older one is deleted).
void appEntry();

// The application object in the holder, or null.
eng::Application* currentApplication();

// Deletes the application object (which ends the audio engine) and empties
// the holder. Safe to call when it is already empty.
void destroyApplication();

// The host's calls into the game; the JNI exports forward to these. They must
// run on the engine's thread.
void nativeRewardedVideoCompleted();  // stores "isVideoCompleted" = true
void nativeBackKey();                 // acts by keyBackPopupAction
void nativeScaleMyView();             // has no effect

// The first router goes to this scene number instead of the main screen.
// Meant for the desktop host's --start and for tests; 0 by default.
void setStartScene(int sceneId);
int startScene();

// Every game global as (name, value text), in a fixed order.
std::vector<std::pair<std::string, std::string>> reportGlobals();

// Puts every game global back to its value at load (tests that start the
// game more than once in one process).
void resetGlobals();

}  // namespace game
