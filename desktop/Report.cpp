/*
 * Turns a finished RunReport into one JSON text and puts it on disk. reportToJson builds a tree of
 * JsonValue section by section, using small helpers that give settings their types and sort audio
 * events into two lists, and dumps it with a final newline. writeReportFile calls it, writes the
 * text to a temporary file beside the target and renames that into place. The key names are a
 * contract with the report checks, which look values up by the same strings, so a key renamed here
 * must be renamed there too.
 */
#include "desktop/Report.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "desktop/Json.h"

namespace desk {
namespace {

// Stored settings are text, and this gives them back their JSON type. An Int or Float becomes a
// number only when strtod uses up the whole text: "12" becomes 12, while "12abc" and an empty
// value stay strings, so a malformed value shows up in the report as it was stored. A Bool is true
// for exactly "true" and false for anything else.
JsonValue settingValue(const eng::SettingEntry& e) {
    switch (e.type) {
        case eng::SettingType::Bool:
            return JsonValue(e.value == "true");
        case eng::SettingType::Int:
        case eng::SettingType::Float: {
            char* end = nullptr;
            const double v = std::strtod(e.value.c_str(), &end);
            if (end != e.value.c_str() && *end == '\0') return JsonValue(v);
            return JsonValue(e.value);
        }
        case eng::SettingType::String:
            break;
    }
    return JsonValue(e.value);
}

// The volume key is written for the two volume kinds alone, so a reader can't take the value field
// of a start or stop event for a volume.
JsonValue audioEvent(const eng::AudioEvent& e) {
    JsonValue v = JsonValue::object();
    v.set("kind", audioEventKindName(e.kind));
    v.set("file", e.file);
    v.set("id", e.id);
    v.set("loop", e.loop);
    if (e.kind == eng::AudioEventKind::MusicVolume || e.kind == eng::AudioEventKind::EffectsVolume) {
        v.set("volume", double(e.value));
    }
    v.set("time", e.time);
    return v;
}

JsonValue stringArray(const std::vector<std::string>& items) {
    JsonValue out = JsonValue::array();
    for (const std::string& item : items) out.push(JsonValue(item));
    return out;
}

}  // namespace

// A new music kind must be added to this list, or the default sends its events to the report's
// sounds array.
bool isMusicEvent(eng::AudioEventKind kind) {
    switch (kind) {
        case eng::AudioEventKind::MusicStart:
        case eng::AudioEventKind::MusicStop:
        case eng::AudioEventKind::MusicPause:
        case eng::AudioEventKind::MusicResume:
        case eng::AudioEventKind::MusicVolume:
            return true;
        default:
            return false;
    }
}

std::string reportToJson(const RunReport& r) {
    JsonValue root = JsonValue::object();

    JsonValue window = JsonValue::object();
    window.set("w", r.windowWidth);
    window.set("h", r.windowHeight);
    root.set("window", window);
    JsonValue design = JsonValue::object();
    design.set("w", double(r.designWidth));
    design.set("h", double(r.designHeight));
    root.set("design", design);
    root.set("renderer", r.renderer);
    root.set("seconds", r.seconds);

    JsonValue scenes = JsonValue::array();
    for (const SceneRecord& s : r.scenes) {
        JsonValue v = JsonValue::object();
        v.set("class", s.className);
        v.set("time", s.time);
        scenes.push(v);
    }
    root.set("scenes", scenes);

    JsonValue calls = JsonValue::array();
    for (const eng::HostCallRecord& c : r.hostCalls) {
        JsonValue v = JsonValue::object();
        v.set("name", c.methodName);
        v.set("class", c.classPath);
        v.set("signature", c.signature);
        // The key stays in place for a call without an argument and holds a default JsonValue,
        // which keeps such a call distinct from one that passed an empty string.
        v.set("argument", c.argument ? JsonValue(*c.argument) : JsonValue());
        v.set("time", c.time);
        calls.push(v);
    }
    root.set("hostCalls", calls);

    // One pass splits the single event list in two. Each array keeps the order of recording, and
    // the times allow the two to be merged again.
    JsonValue sounds = JsonValue::array();
    JsonValue music = JsonValue::array();
    for (const eng::AudioEvent& e : r.audioEvents) {
        (isMusicEvent(e.kind) ? music : sounds).push(audioEvent(e));
    }
    root.set("sounds", sounds);
    root.set("music", music);

    JsonValue settings = JsonValue::object();
    for (const eng::SettingEntry& e : r.settings) settings.set(e.key, settingValue(e));
    root.set("settings", settings);

    // Globals go in as recorded text, without the typing that settings get from settingValue.
    JsonValue globals = JsonValue::object();
    for (const auto& g : r.globals) globals.set(g.first, g.second);
    root.set("globals", globals);

    JsonValue files = JsonValue::array();
    for (const std::string& f : r.filesWritten) files.push(f);
    root.set("filesWritten", files);

    JsonValue boxes = JsonValue::array();
    for (const eng::MessageBoxRecord& b : r.messageBoxes) {
        JsonValue v = JsonValue::object();
        v.set("title", b.title);
        v.set("text", b.message);
        v.set("time", b.time);
        boxes.push(v);
    }
    root.set("messageBoxes", boxes);

    JsonValue answers = JsonValue::array();
    for (const HostAnswerRecord& a : r.hostAnswers) {
        JsonValue v = JsonValue::object();
        v.set("what", a.what);
        v.set("answer", a.answer);
        v.set("time", a.time);
        answers.push(v);
    }
    root.set("hostAnswers", answers);

    root.set("screenshots", stringArray(r.screenshots));

    JsonValue logs = JsonValue::array();
    for (const LogRecord& l : r.logs) {
        JsonValue v = JsonValue::object();
        v.set("level", eng::logLevelName(l.level));
        v.set("tag", l.tag);
        v.set("text", l.text);
        v.set("time", l.time);
        logs.push(v);
    }
    root.set("logs", logs);

    JsonValue frames = JsonValue::object();
    frames.set("count", r.frames.count);
    frames.set("medianMs", r.frames.medianMs);
    frames.set("worstMs", r.frames.worstMs);
    frames.set("medianQuads", r.frames.medianQuads);
    frames.set("worstQuads", r.frames.worstQuads);
    frames.set("medianCoverage", r.frames.medianCoverage);
    frames.set("worstCoverage", r.frames.worstCoverage);
    root.set("frames", frames);

    JsonValue touches = JsonValue::array();
    for (const TouchRecord& t : r.touches) {
        JsonValue v = JsonValue::object();
        v.set("finger", t.finger);
        v.set("down", t.down);
        v.set("up", t.up);
        v.set("x", double(t.x));
        v.set("y", double(t.y));
        touches.push(v);
    }
    root.set("touches", touches);

    JsonValue monkey = JsonValue::object();
    monkey.set("events", double(r.monkey.events));
    monkey.set("stage", r.monkey.stage);
    monkey.set("onStage", double(r.monkey.onStage));
    monkey.set("entries", r.monkey.entries);
    root.set("monkey", monkey);
    // The key is left out when no check was made. That lets --nothing-held tell "never checked"
    // from "checked, and nothing was held".
    if (r.rest.checked) {
        JsonValue rest = JsonValue::object();
        rest.set("touches", r.rest.touches);
        rest.set("held", stringArray(r.rest.held));
        rest.set("loops", stringArray(r.rest.loops));
        root.set("rest", rest);
    }
    root.set("exitStatus", r.exitStatus);

    return root.dump() + "\n";
}

bool writeReportFile(const RunReport& report, const std::string& path) {
    // Not through the engine's file writer: the report is about the files
    // the game wrote and should not list itself.
    const std::string temp = path + ".tmp";
    {
        // The inner block closes the stream before the rename below, so the file that moves is
        // complete and no longer open here.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << reportToJson(report);
        // Flushing first makes a late write error, such as a full disk, show in the stream's
        // state. The one test then covers a failed open, write or flush.
        out.flush();
        if (!out) {
            eng::logMessage(eng::LogLevel::Error, "driver", "cannot write the report to '%s'", path.c_str());
            std::remove(temp.c_str());
            return false;
        }
    }
    // Until this succeeds, a report from an earlier run at the same path is left untouched. A
    // failure removes the temporary file and returns false.
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        eng::logMessage(eng::LogLevel::Error, "driver", "cannot move the report into place at '%s'",
                        path.c_str());
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace desk
