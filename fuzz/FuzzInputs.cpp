/*
 * Feeds raw bytes to three loaders and aborts when one breaks a promise. The settings check goes
 * through a real file in a temporary directory, while the other two work in memory. Rejected input
 * is a normal outcome; what counts as a failure is a result that contradicts itself.
 */
#include "fuzz/FuzzInputs.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "desktop/Script.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/PropertyList.h"

namespace fuzz {
namespace {

namespace fs = std::filesystem;

// abort() stops the process in release builds too, where an assert could be compiled out.
[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "fuzz: %s\n", what);
    std::abort();
}

// One private writable directory for the process; the settings file and
// the copies a corrupt file is moved to live there.
const std::string& settingsDir() {
    // Runs once, at the first call. mkdtemp replaces the X's inside the string itself, so pattern
    // holds the real path afterwards.
    static const std::string dir = [] {
        std::string pattern = (fs::temp_directory_path() / "wr-fuzz-settings-XXXXXX").string();
        if (!mkdtemp(pattern.data())) broken("no temporary directory");
        // The loader's lines would drown the fuzzer's own output.
        eng::setStderrLogLevel(eng::LogLevel::Error);
        eng::FileUtils::getInstance()->setWritablePath(pattern);
        return eng::FileUtils::getInstance()->getWritablePath();
    }();
    return dir;
}

// Order counts: the same entries in another sequence are a difference.
bool sameEntries(const std::vector<eng::SettingEntry>& a, const std::vector<eng::SettingEntry>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].key != b[i].key || a[i].type != b[i].type || a[i].value != b[i].value) return false;
    }
    return true;
}

}  // namespace

void settingsFile(const uint8_t* data, size_t size) {
    const std::string dir = settingsDir();
    // Files left by the previous input would otherwise blur the checks on whether the file was
    // moved aside.
    for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
    eng::UserDefault* settings = eng::UserDefault::getInstance();
    const std::string path = dir + eng::UserDefault::kFileName;
    // The unnamed stream closes at the end of this statement, so the bytes are in the file before
    // reset() and the load that follows.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    settings->reset();
    const std::vector<eng::SettingEntry> loaded = settings->entries();
    const bool setAside = !fs::exists(path);
    if (setAside && !loaded.empty()) broken("a file moved aside still gave settings");
    // Strings with a NUL byte cannot be saved whole (XML has no NUL).
    for (const eng::SettingEntry& e : loaded) {
        if (e.key.find('\0') != std::string::npos || e.value.find('\0') != std::string::npos) return;
    }
    if (!settings->flush()) broken("settings that loaded could not be saved");
    settings->reset();
    if (!sameEntries(settings->entries(), loaded)) broken("saved settings load differently");
    if (!fs::exists(path)) broken("a file this build wrote was moved aside");
}

void particleFile(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    eng::PlistValue root;
    std::string error;
    const bool ok = eng::parsePropertyList(text, root, error);
    // Exactly one may hold: success with an empty message, or failure with a message.
    if (ok != error.empty()) broken("success and error message disagree");
    if (!ok && root.kind() != eng::PlistValue::Kind::None) broken("a failed read left a value");
    if (ok && root.isDict()) {
        // The configuration itself is not checked; building it from odd values is the test.
        const eng::ParticleConfig config = eng::ParticleConfig::fromPlist(root);
        (void)config;
    }
}

void scriptLine(const uint8_t* data, size_t size) {
    // Built with its length, so NUL bytes inside the input reach the parser.
    const std::string line(reinterpret_cast<const char*>(data), size);
    const desk::ScriptParseResult parsed = desk::parseScript(line, "fuzz");
    if (!parsed.ok()) return;
    for (const desk::ScriptCommand& c : parsed.commands) {
        // Must come before the sign test: NaN < 0.0 is false, so a NaN time would pass that one.
        if (!std::isfinite(c.from.x) || !std::isfinite(c.from.y) || !std::isfinite(c.to.x) ||
            !std::isfinite(c.to.y) || !std::isfinite(c.seconds)) {
            broken("a command with a number that is not finite");
        }
        if (c.seconds < 0.0) broken("a command with a negative time");
    }
}

}  // namespace fuzz
