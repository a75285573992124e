/*
 * Formats a log line once and delivers it to stderr and to the registered sinks. logMessage and
 * log both go through formatText and then emit, which prints under the state's mutex but runs the
 * sinks after releasing it. Sinks are called on the thread that logged.
 */
#include "engine/platform/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace eng {
namespace {

struct SinkSlot {
    int id = 0;
    std::shared_ptr<LogSink> sink;
};

struct LogState {
    std::mutex mutex;
    std::vector<SinkSlot> sinks;
    int nextId = 1;
    // Atomic because setStderrLogLevel writes it without taking the mutex.
    std::atomic<int> stderrLevel{static_cast<int>(LogLevel::Debug)};
};

LogState& state() {
    // Never destroyed: static destructors of other objects may still log.
    static LogState* const s = new LogState;
    return *s;
}

// A sink that logs would otherwise call itself forever.
thread_local bool insideSink = false;

std::string formatText(const char* fmt, va_list args) {
    if (!fmt) return "(null format)";
    va_list copy;
    // The first vsnprintf uses up its argument list, so it works on a copy and args stays fresh
    // for a second pass.
    va_copy(copy, args);
    char small[512];
    const int needed = vsnprintf(small, sizeof small, fmt, copy);
    va_end(copy);
    if (needed < 0) return std::string("(bad format) ") + fmt;
    // Needed excludes the terminator: 511 characters still fit the 512-byte buffer, while 512
    // would be cut and take the second pass.
    if (static_cast<size_t>(needed) < sizeof small) return std::string(small, static_cast<size_t>(needed));
    // The extra byte is for the terminator vsnprintf writes; resize drops it again.
    std::string text(static_cast<size_t>(needed) + 1, '\0');
    vsnprintf(&text[0], text.size(), fmt, args);
    text.resize(static_cast<size_t>(needed));
    return text;
}

void emit(LogLevel level, const char* tag, std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    const std::string tagText = tag ? tag : "";
    LogState& s = state();

    // Shared pointers are copied so that sinks run unlocked: a sink may add or remove sinks, or
    // log, without deadlocking on the mutex. A sink removed meanwhile stays alive and may still
    // get this line.
    std::vector<std::shared_ptr<LogSink>> sinks;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (static_cast<int>(level) >= s.stderrLevel.load()) {
            // One fprintf per line keeps lines from two threads whole.
            fprintf(stderr, "[%s] %s: %s\n", logLevelName(level), tagText.c_str(), text.c_str());
        }
        sinks.reserve(s.sinks.size());
        for (const SinkSlot& slot : s.sinks) sinks.push_back(slot.sink);
    }
    // Tested after the stderr print, so a line logged inside a sink still reaches the terminal.
    if (insideSink) return;
    insideSink = true;
    for (const auto& sink : sinks) (*sink)(level, tagText, text);
    insideSink = false;
}

}  // namespace

const char* logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warn:
            return "warn";
        case LogLevel::Error:
            return "error";
    }
    return "unknown";
}

void logMessage(LogLevel level, const char* tag, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string text = formatText(fmt, args);
    va_end(args);
    emit(level, tag, std::move(text));
}

void log(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string text = formatText(fmt, args);
    va_end(args);
    emit(LogLevel::Info, "engine", std::move(text));
}

int addLogSink(LogSink sink) {
    if (!sink) return 0;
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    const int id = s.nextId++;
    s.sinks.push_back({id, std::make_shared<LogSink>(std::move(sink))});
    return id;
}

// An unknown id, including the 0 given for an empty sink, is ignored.
void removeLogSink(int id) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    for (auto it = s.sinks.begin(); it != s.sinks.end(); ++it) {
        if (it->id == id) {
            s.sinks.erase(it);
            return;
        }
    }
}

void setStderrLogLevel(LogLevel level) { state().stderrLevel.store(static_cast<int>(level)); }

}  // namespace eng
