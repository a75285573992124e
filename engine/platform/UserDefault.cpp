/*
 * Keeps typed settings in a map that mirrors one XML file. The first access of any kind loads the
 * file, checks it strictly and converts its text to typed values; after that, getters convert from
 * the stored type and setters change memory alone. Saving turns the map into text entries, builds
 * the XML and hands it to an atomic write. A file that fails a check is renamed out of the way,
 * and if that fails, saving is blocked until a reset. The public methods that touch the map hold
 * the recursive mutex, and the private helpers rely on their caller holding it.
 */
#include "engine/platform/UserDefault.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <pugixml.hpp>
#include <sstream>
#include <system_error>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/platform/XmlChecks.h"

namespace eng {
namespace fs = std::filesystem;

namespace {

const char* const kTag = "settings";
// Bounds the search for a free name; when all of them are taken, the file stays in place and
// saving is blocked.
const int kMaxCorruptCopies = 100000;

// ---- text forms of values ----

std::string boolText(bool b) { return b ? "true" : "false"; }

// Without a precision, to_chars writes the shortest text that reads back as the same float,
// whatever the locale: 0.1f becomes "0.1". NaN and the infinities get fixed spellings that
// parseFloat matches.
std::string floatText(float f) {
    if (std::isnan(f)) return "nan";
    if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
    char buf[32];
    const auto result = std::to_chars(buf, buf + sizeof buf, f);
    return std::string(buf, result.ptr);
}

// The "1" and "0" forms serve string settings read as bool. In the file, validValue accepts just
// "true" and "false" for a bool element.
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
    // The whole text must be used: "12abc" stops at 'a' and is refused, as are " 12", "+12" and a
    // number too large for int. In the "12abc" case out already holds 12, so callers must look at
    // the result before using it.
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
//
// <?xml version="1.0" encoding="UTF-8"?>
// <userDefault>
//     <bool key="isVideoCompleted" value="true"/>
//     ...
// </userDefault>
//
// pugixml reads and writes the XML; what stays ours is what a settings file
// must be beyond well-formed XML: the one root, the four typed elements with
// exactly a key and a value each, values that parse as their type, and no
// entity that XML does not define (pugixml keeps those as text).

const char* const kRootName = "userDefault";

// One element as read, with its value still text. The value has passed validValue before the entry
// reaches the output list.
struct FileEntry {
    SettingType type;
    std::string key;
    std::string value;
};

// Goes through settingTypeName, so the names written and the names accepted cannot drift apart.
// out is set only on a match.
bool typeFromName(const char* name, SettingType& out) {
    for (const SettingType t :
         {SettingType::Bool, SettingType::Int, SettingType::Float, SettingType::String}) {
        if (std::strcmp(name, settingTypeName(t)) == 0) {
            out = t;
            return true;
        }
    }
    return false;
}

bool validValue(SettingType type, const std::string& value) {
    int i = 0;
    float f = 0.0f;
    switch (type) {
        case SettingType::Bool:
            return value == "true" || value == "false";
        case SettingType::Int:
            return parseInt(value, i);
        case SettingType::Float:
            return parseFloat(value, f);
        case SettingType::String:
            return true;
    }
    return false;
}

// False with the reason when the text is not a settings file.
bool readSettingsFile(const std::string& text, std::vector<FileEntry>& out, std::string& error) {
    if (text.empty()) {
        error = "the file is empty";
        return false;
    }
    // Literal whitespace inside values is kept as written (the writer
    // escapes its own), as are line ends.
    // As a fragment, text or a second element beside the root is kept for
    // the checks below instead of being dropped.
    const unsigned options =
        (pugi::parse_default | pugi::parse_fragment) & ~pugi::parse_wconv_attribute & ~pugi::parse_eol;
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed =
        doc.load_buffer(text.data(), text.size(), options, pugi::encoding_utf8);
    if (!parsed) {
        error = std::string("not well-formed XML: ") + parsed.description() + " (at byte " +
                std::to_string(parsed.offset) + ")";
        return false;
    }
    const std::string entity = findUndefinedXmlEntity(text);
    if (!entity.empty()) {
        error = "unknown entity " + entity;
        return false;
    }
    // Stays null until the first element is met, which is how both a second root and a missing one
    // are detected.
    pugi::xml_node root;
    for (const pugi::xml_node node : doc.children()) {
        if (node.type() == pugi::node_element) {
            if (root) {
                error = std::string("a second root element <") + node.name() + ">";
                return false;
            }
            root = node;
        } else if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
            // Blank text around the root is harmless; any other character there refuses the file.
            if (std::string(node.value()).find_first_not_of(" \t\r\n") == std::string::npos) continue;
            error = "text outside the root element";
            return false;
        }
    }
    if (!root) {
        error = "no root element";
        return false;
    }
    if (std::strcmp(root.name(), kRootName) != 0) {
        error = std::string("the root is <") + root.name() + ">, not <" + kRootName + ">";
        return false;
    }
    if (root.first_attribute()) {
        error = std::string("<") + kRootName + "> has attributes";
        return false;
    }
    for (const pugi::xml_node node : root.children()) {
        if (node.type() == pugi::node_comment || node.type() == pugi::node_pi) continue;
        if (node.type() != pugi::node_element) {
            error = std::string("text inside <") + kRootName + ">";
            return false;
        }
        FileEntry entry;
        if (!typeFromName(node.name(), entry.type)) {
            error = std::string("unknown element <") + node.name() + ">";
            return false;
        }
        if (node.first_child()) {
            error = std::string("<") + node.name() + "> has content";
            return false;
        }
        // Attributes are counted because pugixml keeps repeated ones: key="a" key="b" gives keys
        // == 2 and is refused, rather than the last one quietly winning.
        int keys = 0;
        int values = 0;
        for (const pugi::xml_attribute a : node.attributes()) {
            if (std::strcmp(a.name(), "key") == 0) {
                ++keys;
                entry.key = a.value();
            } else if (std::strcmp(a.name(), "value") == 0) {
                ++values;
                entry.value = a.value();
            } else {
                error = std::string("unknown attribute ") + a.name() + " in <" + node.name() + ">";
                return false;
            }
        }
        if (keys != 1 || values != 1) {
            error = std::string("a <") + node.name() + "> needs one key and one value";
            return false;
        }
        // Checking here lets ensureLoaded convert the values later without testing for failure.
        if (!validValue(entry.type, entry.value)) {
            error = std::string("bad ") + settingTypeName(entry.type) + " value \"" + entry.value +
                    "\" for \"" + entry.key + "\"";
            return false;
        }
        out.push_back(std::move(entry));
    }
    return true;
}

}  // namespace

// These names are also the element names in the file, so changing one makes files saved earlier
// unreadable.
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

// The object is never deleted, so code that runs during program exit can still read settings.
// Initialization of a local static is thread-safe.
UserDefault* UserDefault::getInstance() {
    static UserDefault* const instance = new UserDefault;
    return instance;
}

std::string UserDefault::getFilePath() const {
    // No separator is inserted, so the writable path has to end with one.
    return FileUtils::getInstance()->getWritablePath() + kFileName;
}

// Must be called with mutex_ held. It does nothing after the first call until reset() clears the
// flag.
void UserDefault::ensureLoaded() {
    if (loaded_) return;
    // Set before any work, because a log sink that reads a setting during the load comes back here
    // on the same thread. It then sees an empty map and gets defaults instead of starting a second
    // load.
    loaded_ = true;
    flushBlocked_ = false;
    values_.clear();
    path_ = getFilePath();
    FileUtils::getInstance()->removeLeftoverTemporaries(path_);

    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as present. The next test
    // does follow them: a link to a regular file is read, and a dangling one is set aside.
    if (!fs::exists(fs::symlink_status(path_, ec))) return;  // a fresh installation
    if (!fs::is_regular_file(path_, ec)) {
        setAsideCorruptFile("it is not a regular file");
        return;
    }
    std::ifstream in(path_, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that could not be opened leaves the stream failed, neither good nor at its end. An
    // empty file passes here and is refused by readSettingsFile.
    if (!in.good() && !in.eof()) {
        setAsideCorruptFile("it cannot be read");
        return;
    }
    std::vector<FileEntry> entries;
    std::string error;
    // Entries accepted before the fault sit in the local list and are dropped with it, so a file
    // is taken whole or not at all.
    if (!readSettingsFile(text, entries, error)) {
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

// Takes the first free number: with ".corrupt-1" and ".corrupt-2" present the file becomes
// ".corrupt-3". A successful rename leaves path_ free, so the next flush can write a new file
// there.
void UserDefault::setAsideCorruptFile(const std::string& reason) {
    std::error_code ec;
    std::string aside;
    for (int n = 1; n <= kMaxCorruptCopies; ++n) {
        const std::string candidate = path_ + ".corrupt-" + std::to_string(n);
        // A dangling link also counts as taken, since a rename could replace it.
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

// The pointer leads into values_, so it may be used only while the lock is held and before the
// entry is changed or removed. Null means the key is absent.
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
            // NaN compares unequal to zero, so without the second test it would read as true.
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
            // Casting NaN or an out-of-range value to int is undefined, so both are dealt with
            // before the cast. For example, -2.9 gives -2 and 3e9 gives 2147483647. The comparison
            // is in double because float cannot hold the largest int exactly.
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
            // The default is chosen again on failure because parseInt may have stored a leading
            // number: "12abc" with default 5 gives 5, not 12.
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
            // Integers beyond 2^24 may be rounded: 16777217 reads as 16777216.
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
            // The same text as in the file, so a stored 0.5 reads as "0.5".
            return floatText(v->f);
        case SettingType::String:
            return v->s;
    }
    return defaultValue;
}

bool UserDefault::hasKey(const std::string& key) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // True for an entry of any type, even one whose text cannot be converted to the type a getter
    // asks for.
    return find(key) != nullptr;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // The load has to come before the change. Otherwise the first later read would load the file,
    // clear values_ and lose the new value. The other setters follow the same order.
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
    // Loading first brings in the entries already on disk, so they are written back with the
    // changes. It also settles flushBlocked_, which is tested next.
    ensureLoaded();
    if (flushBlocked_) {
        logMessage(LogLevel::Warn, kTag, "not saving stored settings over the unreadable file %s",
                   path_.c_str());
        return false;
    }
    pugi::xml_document doc;
    pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node root = doc.append_child(kRootName);
    // The call locks mutex_ a second time, which the recursive mutex allows. Its list is in key
    // order, so the same settings give the same file.
    for (const SettingEntry& e : entries()) {
        if (e.key.find('\0') != std::string::npos || e.value.find('\0') != std::string::npos) {
            // XML has no NUL character: the text is stored up to it.
            logMessage(LogLevel::Warn, kTag, "setting \"%s\" holds a NUL byte; it is saved up to it",
                       e.key.c_str());
        }
        pugi::xml_node node = root.append_child(settingTypeName(e.type));
        node.append_attribute("key") = e.key.c_str();
        node.append_attribute("value") = e.value.c_str();
    }
    std::ostringstream out;
    doc.save(out, "    ", pugi::format_indent, pugi::encoding_utf8);
    // pugixml ends an empty element with " />"; the file has always had
    // "/>". A value holds '"' and line ends only escaped, so "\" />" before
    // a line end is always the end of an element.
    std::string text = out.str();
    for (size_t at = text.find("\" />\n"); at != std::string::npos; at = text.find("\" />\n", at + 1)) {
        // Removes the space after the quote, turning value="12" /> into value="12"/>.
        text.erase(at + 1, 1);
    }
    // With no settings the root itself is written as an empty element. It ends in a name rather
    // than a quote, so the loop above misses it; the space is the third character from its end.
    const std::string emptyRoot = std::string("<") + kRootName + " />";
    if (const size_t at = text.find(emptyRoot); at != std::string::npos)
        text.erase(at + emptyRoot.size() - 3, 1);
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

// Changes not yet flushed are lost. A blocked flush gets another chance, because the next load
// tries again to read the file or move it aside.
void UserDefault::reset() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    loaded_ = false;
    flushBlocked_ = false;
    values_.clear();
    path_.clear();
}

}  // namespace eng
