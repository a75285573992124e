// The engine's log. Every line goes to stderr as "[level] tag: text" and to
// each registered sink, so the host program's report and the tests see the
// same lines a developer sees in the terminal. Safe to call from the engine
// thread and a host (JVM) thread at the same time.
#pragma once

#include <functional>
#include <string>

namespace eng {

enum class LogLevel { Debug, Info, Warn, Error };

// A sink receives the level, the tag and the formatted text without the
// "[level] tag: " prefix and without a trailing newline.
using LogSink = std::function<void(LogLevel level, const std::string& tag, const std::string& line)>;

void logMessage(LogLevel level, const char* tag, const char* fmt, ...) __attribute__((format(printf, 3, 4)));

// Info level, tag "engine".
void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Returns an id for removeLogSink; ids are never reused. An empty sink is
// not added and gets 0. A line logged from inside a sink goes to stderr only.
int addLogSink(LogSink sink);
void removeLogSink(int id);

// Lines below this level are kept off stderr (sinks still get every line).
// Debug by default.
void setStderrLogLevel(LogLevel level);

// "debug", "info", "warn", "error".
const char* logLevelName(LogLevel level);

}  // namespace eng
