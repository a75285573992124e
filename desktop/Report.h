// What a run leaves behind: the driver fills this as the game plays and
// writes it as JSON at exit. Route checks and flow tests read it back.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Audio.h"
#include "engine/platform/Log.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/TableHostBackend.h"
#include "engine/platform/UserDefault.h"

namespace desk {

struct SceneRecord {
    std::string className;  // the running scene's top layer, demangled
    double time = 0.0;
};

struct LogRecord {
    eng::LogLevel level = eng::LogLevel::Info;
    std::string tag;
    std::string text;
    double time = 0.0;
};

// How the desktop host answered something the game asked of it: a video
// watched or skipped, the exit pop-up's answer, where a shared file is.
struct HostAnswerRecord {
    std::string what;    // "rewardedVideo", "interstitial", "exitPopup", "share", "store"
    std::string answer;  // "watched", "quit", a path, ...
    double time = 0.0;
};

// What is still held once every finger has been up for a while: touches
// the dispatcher still gives to a listener, what the running scene keeps
// for a finger, and looping sounds still playing. All empty when sound.
struct RestCheck {
    bool checked = false;
    int touches = 0;
    std::vector<std::string> held;   // "Class: what", one per scene layer
    std::vector<std::string> loops;  // file names
    bool holds() const { return touches == 0 && held.empty() && loops.empty(); }
};

// A monkey run: how many events it played, and when it was kept on one
// stage, how many of them landed there and how often the stage was made.
struct MonkeyRecord {
    long events = 0;
    std::string stage;  // "" when the monkey roamed freely
    long onStage = 0;
    int entries = 0;
};

// One touch the host delivered: its finger, when it went down and came up
// (up < 0 while still down), and where (window pixels).
struct TouchRecord {
    int finger = 0;
    double down = 0.0;
    double up = -1.0;
    float x = 0.0f;
    float y = 0.0f;
};

struct FrameStatistics {
    int count = 0;
    double medianMs = 0.0;
    double worstMs = 0.0;
    // Quads drawn a frame, and the pixels they covered in window areas (the
    // drawn quads' areas clipped to their target, over the window's area).
    double medianQuads = 0.0;
    double worstQuads = 0.0;
    double medianCoverage = 0.0;
    double worstCoverage = 0.0;
};

struct RunReport {
    int windowWidth = 0;
    int windowHeight = 0;
    float designWidth = 0.0f;
    float designHeight = 0.0f;
    std::string renderer;
    double seconds = 0.0;
    std::vector<SceneRecord> scenes;
    std::vector<eng::HostCallRecord> hostCalls;
    std::vector<eng::AudioEvent> audioEvents;  // split into sounds and music when written
    std::vector<eng::SettingEntry> settings;
    std::vector<std::pair<std::string, std::string>> globals;
    std::vector<std::string> filesWritten;
    std::vector<eng::MessageBoxRecord> messageBoxes;
    std::vector<LogRecord> logs;
    std::vector<HostAnswerRecord> hostAnswers;
    std::vector<std::string> screenshots;  // pictures the run saved (not the game's files)
    FrameStatistics frames;
    MonkeyRecord monkey;
    std::vector<TouchRecord> touches;
    // Taken when a script's or the monkey's run reaches its planned end.
    RestCheck rest;
    int exitStatus = 0;
};

// True for the music events, false for effect events.
bool isMusicEvent(eng::AudioEventKind kind);

// The whole report as one JSON document (compact, keys in a fixed order).
std::string reportToJson(const RunReport& report);

// Writes atomically; false with a log line when it cannot.
bool writeReportFile(const RunReport& report, const std::string& path);

}  // namespace desk
