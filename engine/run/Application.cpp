/*
 * Keeps one global pointer to the application object constructed last.
 */
#include "engine/run/Application.h"

#include "engine/platform/Log.h"

namespace eng {

namespace {

Application* gApplication = nullptr;

}  // namespace

Application::Application() {
    if (gApplication) {
        logMessage(LogLevel::Warn, "application", "a second application object replaces the first");
    }
    gApplication = this;
}

Application::~Application() {
    // A replaced object that dies later must not clear its successor's entry.
    if (gApplication == this) gApplication = nullptr;
}

Application* Application::getInstance() { return gApplication; }

}  // namespace eng
