#include "engine/platform/UserDefault.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <system_error>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"

namespace eng {
namespace fs = std::filesystem;

namespace {

const char* const kTag = "settings";
const char* const kRootOpen = "<userDefault>";
const char* const kRootClose = "</userDefault>";
const char* const kRootEmpty = "<userDefault/>";
const int kMaxCorruptCopies = 100000;

// ---- text forms of values ----

std::string boolText(bool b) { return b ? "true" : "false"; }

std::string floatText(float f) {
    if (std::isnan(f)) return "nan";
    if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
    char buf[32];
    const auto result = std::to_chars(buf, buf + sizeof buf, f);
    return std::string(buf, result.ptr);
}

bool parseBool(const std::string& text, bool& out) {
    if (text == "true" || text == "1") {
        out = true;
        return true;
    }
    if (text == "false" || text == "0") {
        out = false;
        return true;
    }
    return false;
}

bool parseInt(const std::string& text, int& out) {
    const char* const end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, out);
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

bool parseFloat(const std::string& text, float& out) {
    if (text == "nan") {
        out = std::numeric_limits<float>::quiet_NaN();
        return true;
    }
    if (text == "inf" || text == "-inf") {
        out =
            text[0] == '-' ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
        return true;
    }
    const char* const end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, out, std::chars_format::general);
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

// ---- the file format ----

std::string escapeXml(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                if (u < 0x20 || u == 0x7f) {
                    out += "&#" + std::to_string(u) + ";";
                } else {
                    out += c;
                }
        }
    }
    return out;
}

struct FileEntry {
    SettingType type;
    std::string key;
    std::string value;
};

// A strict reader of exactly what serialize() writes (whitespace aside):
// anything else, including a file cut short, is reported as corrupt.
class SettingsReader {
public:
    explicit SettingsReader(const std::string& text) : text_(text) {}

    bool read(std::vector<FileEntry>& out, std::string& error) {
        if (text_.empty()) return fail("the file is empty", error);
        skipSpace();
        if (startsWith("<?xml")) {
            const size_t end = text_.find("?>", pos_);
            if (end == std::string::npos) return fail("unfinished XML declaration", error);
            pos_ = end + 2;
            skipSpace();
        }
        if (consume(kRootEmpty)) return finish(error);
        if (!consume(kRootOpen)) return fail("no <userDefault> element", error);
        while (true) {
            skipSpace();
            if (pos_ >= text_.size()) return fail("the file ends before </userDefault>", error);
            if (consume(kRootClose)) return finish(error);
            FileEntry entry;
            if (!readEntry(entry, error)) return false;
            out.push_back(std::move(entry));
        }
    }

private:
    bool fail(const std::string& why, std::string& error) {
        error = why + " (at byte " + std::to_string(pos_) + ")";
        return false;
    }

    bool finish(std::string& error) {
        skipSpace();
        if (pos_ != text_.size()) return fail("unexpected data after </userDefault>", error);
        return true;
    }

    void skipSpace() {
        while (pos_ < text_.size() &&
               (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r')) {
            ++pos_;
        }
    }

    bool startsWith(const char* s) const {
        return text_.compare(pos_, std::char_traits<char>::length(s), s) == 0;
    }

    bool consume(const char* s) {
        if (!startsWith(s)) return false;
        pos_ += std::char_traits<char>::length(s);
        return true;
    }

    bool readEntry(FileEntry& entry, std::string& error) {
        if (consume("<bool")) {
            entry.type = SettingType::Bool;
        } else if (consume("<int")) {
            entry.type = SettingType::Int;
        } else if (consume("<float")) {
            entry.type = SettingType::Float;
        } else if (consume("<string")) {
            entry.type = SettingType::String;
        } else {
            return fail("unknown element", error);
        }
        bool haveKey = false;
        bool haveValue = false;
        while (true) {
            const size_t before = pos_;
            skipSpace();
            if (consume("/>")) break;
            if (pos_ == before) return fail("malformed element", error);
            std::string* target = nullptr;
            if (consume("key=\"")) {
                if (haveKey) return fail("key given twice", error);
                haveKey = true;
                target = &entry.key;
            } else if (consume("value=\"")) {
                if (haveValue) return fail("value given twice", error);
                haveValue = true;
                target = &entry.value;
            } else {
                return fail("unknown attribute", error);
            }
            if (!readAttribute(*target, error)) return false;
        }
        if (!haveKey || !haveValue) return fail("an entry without key or value", error);
        int i = 0;
        float f = 0.0f;
        const bool valid = entry.type == SettingType::Bool ? (entry.value == "true" || entry.value == "false")
                           : entry.type == SettingType::Int   ? parseInt(entry.value, i)
                           : entry.type == SettingType::Float ? parseFloat(entry.value, f)
                                                              : true;
        if (!valid) return fail("bad " + std::string(settingTypeName(entry.type)) + " value", error);
        return true;
    }

    bool readAttribute(std::string& out, std::string& error) {
        while (true) {
            if (pos_ >= text_.size()) return fail("the file ends inside an attribute", error);
            const char c = text_[pos_];
            if (c == '"') {
                ++pos_;
                return true;
            }
            if (c == '<') return fail("'<' inside an attribute", error);
            if (c != '&') {
                out += c;
                ++pos_;
                continue;
            }
            const size_t semicolon = text_.find(';', pos_);
            if (semicolon == std::string::npos || semicolon - pos_ > 12)
                return fail("unfinished entity", error);
            const std::string name = text_.substr(pos_ + 1, semicolon - pos_ - 1);
            if (!appendEntity(name, out)) return fail("unknown entity &" + name + ";", error);
            pos_ = semicolon + 1;
        }
    }

    static bool appendEntity(const std::string& name, std::string& out) {
        if (name == "amp")
            out += '&';
        else if (name == "lt")
            out += '<';
        else if (name == "gt")
            out += '>';
        else if (name == "quot")
            out += '"';
        else if (name == "apos")
            out += '\'';
        else if (name.size() >= 2 && name[0] == '#') {
            const bool hex = name[1] == 'x';
            const char* first = name.data() + (hex ? 2 : 1);
            const char* const last = name.data() + name.size();
            unsigned code = 0;
            const auto result = std::from_chars(first, last, code, hex ? 16 : 10);
            if (first == last || result.ec != std::errc() || result.ptr != last || code > 0xff) return false;
            out += static_cast<char>(code);
        } else {
            return false;
        }
        return true;
    }

    const std::string& text_;
    size_t pos_ = 0;
};

}  // namespace

const char* settingTypeName(SettingType type) {
    switch (type) {
        case SettingType::Bool:
            return "bool";
        case SettingType::Int:
            return "int";
        case SettingType::Float:
            return "float";
        case SettingType::String:
            return "string";
    }
    return "unknown";
}

UserDefault* UserDefault::getInstance() {
    static UserDefault* const instance = new UserDefault;
    return instance;
}

std::string UserDefault::getFilePath() const {
    return FileUtils::getInstance()->getWritablePath() + kFileName;
}

void UserDefault::ensureLoaded() {
    if (loaded_) return;
    loaded_ = true;
    flushBlocked_ = false;
    values_.clear();
    path_ = getFilePath();

    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path_, ec))) return;  // a fresh installation
    if (!fs::is_regular_file(path_, ec)) {
        setAsideCorruptFile("it is not a regular file");
        return;
    }
    std::ifstream in(path_, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        setAsideCorruptFile("it cannot be read");
        return;
    }
    std::vector<FileEntry> entries;
    std::string error;
    if (!SettingsReader(text).read(entries, error)) {
        setAsideCorruptFile(error);
        return;
    }
    for (const FileEntry& e : entries) {
        Value v;
        v.type = e.type;
        switch (e.type) {
            case SettingType::Bool:
                v.b = e.value == "true";
                break;
            case SettingType::Int:
                parseInt(e.value, v.i);
                break;
            case SettingType::Float:
                parseFloat(e.value, v.f);
                break;
            case SettingType::String:
                v.s = e.value;
                break;
        }
        values_[e.key] = v;  // a repeated key: the later line wins, as it would have been written last
    }
}

void UserDefault::setAsideCorruptFile(const std::string& reason) {
    std::error_code ec;
    std::string aside;
    for (int n = 1; n <= kMaxCorruptCopies; ++n) {
        const std::string candidate = path_ + ".corrupt-" + std::to_string(n);
        if (!fs::exists(fs::symlink_status(candidate, ec))) {
            aside = candidate;
            break;
        }
    }
    bool moved = false;
    if (!aside.empty()) {
        fs::rename(path_, aside, ec);
        moved = !ec;
    }
    if (moved) {
        logMessage(LogLevel::Error, kTag,
                   "stored settings %s are unreadable (%s); moved aside to %s, starting with defaults",
                   path_.c_str(), reason.c_str(), aside.c_str());
        return;
    }
    // Keep the only copy: with the file still in place a flush would overwrite it.
    flushBlocked_ = true;
    logMessage(
        LogLevel::Error, kTag,
        "stored settings %s are unreadable (%s) and could not be moved aside (%s); starting with defaults "
        "and not saving, to keep the file",
        path_.c_str(), reason.c_str(), aside.empty() ? "no free name" : ec.message().c_str());
}

const UserDefault::Value* UserDefault::find(const std::string& key) {
    ensureLoaded();
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    const Value* v = find(key);
    if (!v) return defaultValue;
    switch (v->type) {
        case SettingType::Bool:
            return v->b;
        case SettingType::Int:
            return v->i != 0;
        case SettingType::Float:
            return v->f != 0.0f && !std::isnan(v->f);
        case SettingType::String: {
            bool b = defaultValue;
            return parseBool(v->s, b) ? b : defaultValue;
        }
    }
    return defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    const Value* v = find(key);
    if (!v) return defaultValue;
    switch (v->type) {
        case SettingType::Bool:
            return v->b ? 1 : 0;
        case SettingType::Int:
            return v->i;
        case SettingType::Float: {
            if (std::isnan(v->f)) return defaultValue;
            const double d = std::trunc(static_cast<double>(v->f));
            if (d >= static_cast<double>(std::numeric_limits<int>::max()))
                return std::numeric_limits<int>::max();
            if (d <= static_cast<double>(std::numeric_limits<int>::min()))
                return std::numeric_limits<int>::min();
            return static_cast<int>(d);
        }
        case SettingType::String: {
            int i = defaultValue;
            return parseInt(v->s, i) ? i : defaultValue;
        }
    }
    return defaultValue;
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    const Value* v = find(key);
    if (!v) return defaultValue;
    switch (v->type) {
        case SettingType::Bool:
            return v->b ? 1.0f : 0.0f;
        case SettingType::Int:
            return static_cast<float>(v->i);
        case SettingType::Float:
            return v->f;
        case SettingType::String: {
            float f = defaultValue;
            return parseFloat(v->s, f) ? f : defaultValue;
        }
    }
    return defaultValue;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    const Value* v = find(key);
    if (!v) return defaultValue;
    switch (v->type) {
        case SettingType::Bool:
            return boolText(v->b);
        case SettingType::Int:
            return std::to_string(v->i);
        case SettingType::Float:
            return floatText(v->f);
        case SettingType::String:
            return v->s;
    }
    return defaultValue;
}

bool UserDefault::hasKey(const std::string& key) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return find(key) != nullptr;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    ensureLoaded();
    Value v;
    v.type = SettingType::Bool;
    v.b = value;
    values_[key] = v;
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    ensureLoaded();
    Value v;
    v.type = SettingType::Int;
    v.i = value;
    values_[key] = v;
}

void UserDefault::setFloatForKey(const std::string& key, float value) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    ensureLoaded();
    Value v;
    v.type = SettingType::Float;
    v.f = value;
    values_[key] = v;
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    ensureLoaded();
    Value v;
    v.type = SettingType::String;
    v.s = value;
    values_[key] = v;
}

bool UserDefault::flush() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    ensureLoaded();
    if (flushBlocked_) {
        logMessage(LogLevel::Warn, kTag, "not saving stored settings over the unreadable file %s",
                   path_.c_str());
        return false;
    }
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    text += kRootOpen;
    text += '\n';
    for (const SettingEntry& e : entries()) {
        text += "    <";
        text += settingTypeName(e.type);
        text += " key=\"" + escapeXml(e.key) + "\" value=\"" + escapeXml(e.value) + "\"/>\n";
    }
    text += kRootClose;
    text += '\n';
    return FileUtils::getInstance()->writeFileAtomically(path_, text);
}

std::vector<SettingEntry> UserDefault::entries() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    ensureLoaded();
    std::vector<SettingEntry> out;
    out.reserve(values_.size());
    for (const auto& [key, v] : values_) {
        SettingEntry e;
        e.key = key;
        e.type = v.type;
        switch (v.type) {
            case SettingType::Bool:
                e.value = boolText(v.b);
                break;
            case SettingType::Int:
                e.value = std::to_string(v.i);
                break;
            case SettingType::Float:
                e.value = floatText(v.f);
                break;
            case SettingType::String:
                e.value = v.s;
                break;
        }
        out.push_back(std::move(e));
    }
    return out;
}

void UserDefault::reset() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    loaded_ = false;
    flushBlocked_ = false;
    values_.clear();
    path_.clear();
}

}  // namespace eng
