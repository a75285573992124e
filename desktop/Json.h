// A small JSON value: enough to write the run report and to read it back in
// the route checker and the tests. Objects keep their keys in insertion
// order so reports diff cleanly between runs. The text is read and written
// by nlohmann-json; this type only holds the values.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace desk {

class JsonValue {
public:
    enum class Type { Null, Bool, Number, String, Array, Object };

    JsonValue() = default;
    JsonValue(std::nullptr_t) {}                                        // NOLINT(google-explicit-constructor)
    JsonValue(bool b) : type_(Type::Bool), bool_(b) {}                  // NOLINT(google-explicit-constructor)
    JsonValue(int v) : type_(Type::Number), number_(v) {}               // NOLINT(google-explicit-constructor)
    JsonValue(unsigned v) : type_(Type::Number), number_(v) {}          // NOLINT(google-explicit-constructor)
    JsonValue(int64_t v) : type_(Type::Number), number_(double(v)) {}   // NOLINT(google-explicit-constructor)
    JsonValue(uint64_t v) : type_(Type::Number), number_(double(v)) {}  // NOLINT(google-explicit-constructor)
    JsonValue(double v) : type_(Type::Number), number_(v) {}            // NOLINT(google-explicit-constructor)
    JsonValue(const char* s) : type_(Type::String), string_(s ? s : "") {}    // NOLINT
    JsonValue(std::string s) : type_(Type::String), string_(std::move(s)) {}  // NOLINT

    static JsonValue array() {
        JsonValue v;
        v.type_ = Type::Array;
        return v;
    }
    static JsonValue object() {
        JsonValue v;
        v.type_ = Type::Object;
        return v;
    }

    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }
    bool isBool() const { return type_ == Type::Bool; }
    bool isNumber() const { return type_ == Type::Number; }
    bool isString() const { return type_ == Type::String; }
    bool isArray() const { return type_ == Type::Array; }
    bool isObject() const { return type_ == Type::Object; }

    bool asBool() const { return bool_; }
    double asNumber() const { return number_; }
    const std::string& asString() const { return string_; }

    // Arrays.
    void push(JsonValue v);
    size_t size() const;                  // elements or members; 0 for scalars
    const JsonValue& at(size_t i) const;  // a null value when out of range
    const std::vector<JsonValue>& items() const { return items_; }

    // Objects. set() replaces an existing key in place.
    void set(const std::string& key, JsonValue v);
    // Null (and `has` false) when missing or not an object.
    const JsonValue& get(const std::string& key) const;
    bool has(const std::string& key) const;
    const std::vector<std::pair<std::string, JsonValue>>& members() const { return members_; }

    // Compact text with every string escaped; non-finite numbers become null.
    std::string dump() const;
    // Scalars as text: strings bare, numbers as dump() writes them.
    std::string toText() const;

    // Strict parse of one whole document. On failure returns null and sets
    // `error` to "offset N: what".
    static JsonValue parse(const std::string& text, std::string& error);

private:
    Type type_ = Type::Null;
    bool bool_ = false;
    double number_ = 0.0;
    std::string string_;
    std::vector<JsonValue> items_;
    std::vector<std::pair<std::string, JsonValue>> members_;
};

// JSON string literal (with the quotes) for any UTF-8 text; control
// characters become \u escapes.
std::string jsonQuote(const std::string& text);
std::string jsonNumber(double v);

}  // namespace desk
