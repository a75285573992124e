// The stored settings: typed key-value entries kept in memory and written on
// flush to "UserDefault.xml" in the writable directory. The file is read
// lazily on first use. A file that cannot be read whole is moved aside as
// "UserDefault.xml.corrupt-<n>" (never deleted), logged once, and the game
// runs on defaults.
//
// Reading a key stored with another type converts:
//   bool  -> int/float 0 or 1, string "true"/"false"
//   int   -> bool (non-zero), float, string in decimal
//   float -> bool (non-zero), int (truncated toward zero, clamped to the int
//            range, NaN gives the default), string as written to the file
//   string-> bool ("true"/"1" true, "false"/"0" false), int/float when the
//            whole text is a number; anything else gives the default
// Setting a key with another type replaces the entry and its type.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

enum class SettingType { Bool, Int, Float, String };

struct SettingEntry {
    std::string key;
    SettingType type = SettingType::Bool;
    std::string value;  // as written to the file: "true", "12", "0.5", text
};

const char* settingTypeName(SettingType type);  // "bool", "int", "float", "string"

class UserDefault {
public:
    static UserDefault* getInstance();

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");
    bool hasKey(const std::string& key);

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setStringForKey(const std::string& key, const std::string& value);

    // Writes every entry atomically; false with a log line when it fails
    // (the entries stay in memory).
    bool flush();

    // Sorted by key.
    std::vector<SettingEntry> entries();

    // Forgets the in-memory state; the next use reads the file again.
    void reset();

    // Where the settings live (in the writable directory).
    std::string getFilePath() const;

    static constexpr const char* kFileName = "UserDefault.xml";

private:
    struct Value {
        SettingType type = SettingType::Bool;
        bool b = false;
        int i = 0;
        float f = 0.0f;
        std::string s;
    };

    UserDefault() = default;
    void ensureLoaded();
    void setAsideCorruptFile(const std::string& reason);
    const Value* find(const std::string& key);

    // Recursive: a log sink may read a setting while a load is logging.
    std::recursive_mutex mutex_;
    bool loaded_ = false;
    // Set when a corrupt file could not be moved aside: flushing would then
    // overwrite the only copy of what it held.
    bool flushBlocked_ = false;
    std::string path_;
    std::map<std::string, Value> values_;
};

}  // namespace eng
