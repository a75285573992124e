// A reader for XML property lists (the Apple plist <dict> format) as our
// particle files use them: dict, array, string, real, integer, true, false
// and date/data kept as strings. Nothing outside this reader knows XML.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class PlistValue {
public:
    enum class Kind { None, Dict, Array, String, Real, Integer, Bool };

    PlistValue() = default;
    static PlistValue makeString(const std::string& s);
    static PlistValue makeReal(double v);
    static PlistValue makeInteger(long long v);
    static PlistValue makeBool(bool v);
    static PlistValue makeDict();
    static PlistValue makeArray();

    Kind kind() const { return kind_; }
    bool isDict() const { return kind_ == Kind::Dict; }
    bool isNumber() const { return kind_ == Kind::Real || kind_ == Kind::Integer || kind_ == Kind::Bool; }

    // Numbers, booleans and numeric strings read as numbers; anything else
    // gives the fallback.
    double asNumber(double fallback = 0.0) const;
    // Strings as they are, numbers printed plainly.
    std::string asString() const;

    // ---- dict ----
    const PlistValue* find(const std::string& key) const;
    bool has(const std::string& key) const { return find(key) != nullptr; }
    double number(const std::string& key, double fallback) const;
    std::string string(const std::string& key, const std::string& fallback = "") const;
    void set(const std::string& key, PlistValue v);
    const std::map<std::string, PlistValue>& entries() const { return dict_; }

    // ---- array ----
    void append(PlistValue v) { array_.push_back(std::move(v)); }
    const std::vector<PlistValue>& items() const { return array_; }

private:
    Kind kind_ = Kind::None;
    std::string text_;
    double number_ = 0.0;
    std::map<std::string, PlistValue> dict_;
    std::vector<PlistValue> array_;
};

// Parses a whole document. On failure returns false and says where and why
// in error (line number and what was expected); out is left empty.
bool parsePropertyList(const std::string& xml, PlistValue& out, std::string& error);

}  // namespace eng
