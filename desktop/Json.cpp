/*
 * Carries values between JsonValue and JSON text, with nlohmann's ordered_json as the step
 * between. Writing copies the value into an ordered_json tree and dumps that; reading parses into
 * such a tree and copies it back, after a callback has watched the parse for repeated keys and
 * deep nesting. Lookups that find nothing share one constant null, so a chain of them needs no
 * checks on the way.
 */
#include "desktop/Json.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

namespace desk {
namespace {

// nlohmann keeps the insertion order of object keys this way.
using Json = nlohmann::ordered_json;

const JsonValue kNull;
constexpr int kMaxDepth = 200;

// Whole numbers go out as integers ("3", not "3.0"); -0 as 0.
Json numberJson(double v) {
    // The finite test comes first because casting NaN or infinity to an integer is undefined.
    // Below 1e15 a double holds each whole number exactly and int64_t has room for it, so 3.0 goes
    // out as 3 while 2.5 keeps its fraction.
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15) return Json(static_cast<int64_t>(v));
    return Json(v);  // nlohmann writes the shortest text that reads back the same; NaN and inf as null
}

Json toJson(const JsonValue& v) {
    switch (v.type()) {
        case JsonValue::Type::Null:
            return Json();
        case JsonValue::Type::Bool:
            return Json(v.asBool());
        case JsonValue::Type::Number:
            return numberJson(v.asNumber());
        case JsonValue::Type::String:
            return Json(v.asString());
        case JsonValue::Type::Array: {
            Json out = Json::array();
            for (const JsonValue& item : v.items()) out.push_back(toJson(item));
            return out;
        }
        case JsonValue::Type::Object: {
            Json out = Json::object();
            for (const auto& [key, member] : v.members()) out[key] = toJson(member);
            return out;
        }
    }
    return Json();
}

// The depth is bounded by the parse, so the recursion is too.
JsonValue fromJson(const Json& j) {
    switch (j.type()) {
        case Json::value_t::boolean:
            return JsonValue(j.get<bool>());
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            // Numbers end up as doubles whichever form they had, so integers beyond 2^53 may
            // round: 9007199254740993 reads back as 9007199254740992.
            return JsonValue(j.get<double>());
        case Json::value_t::string:
            return JsonValue(j.get<std::string>());
        case Json::value_t::array: {
            JsonValue out = JsonValue::array();
            for (const Json& item : j) out.push(fromJson(item));
            return out;
        }
        case Json::value_t::object: {
            JsonValue out = JsonValue::object();
            for (const auto& [key, member] : j.items()) out.set(key, fromJson(member));
            return out;
        }
        default:
            return JsonValue();
    }
}

// Invalid UTF-8 is written as U+FFFD rather than failing the whole report.
std::string dumpJson(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace

std::string jsonQuote(const std::string& text) { return dumpJson(Json(text)); }

std::string jsonNumber(double v) { return dumpJson(numberJson(v)); }

void JsonValue::push(JsonValue v) {
    // Only a null value turns into an array. dump() and size() go by the type, so call this on an
    // array or a null.
    if (type_ == Type::Null) type_ = Type::Array;
    items_.push_back(std::move(v));
}

size_t JsonValue::size() const {
    if (type_ == Type::Array) return items_.size();
    if (type_ == Type::Object) return members_.size();
    return 0;
}

const JsonValue& JsonValue::at(size_t i) const { return i < items_.size() ? items_[i] : kNull; }

void JsonValue::set(const std::string& key, JsonValue v) {
    if (type_ == Type::Null) type_ = Type::Object;
    // A linear search, so a key set again keeps its first place: setting a, b, then a leaves the
    // order a, b.
    for (auto& m : members_) {
        if (m.first == key) {
            m.second = std::move(v);
            return;
        }
    }
    members_.emplace_back(key, std::move(v));
}

const JsonValue& JsonValue::get(const std::string& key) const {
    for (const auto& m : members_) {
        if (m.first == key) return m.second;
    }
    // A member that holds null looks the same as a missing one here; has() tells them apart.
    return kNull;
}

bool JsonValue::has(const std::string& key) const {
    for (const auto& m : members_) {
        if (m.first == key) return true;
    }
    return false;
}

std::string JsonValue::dump() const { return dumpJson(toJson(*this)); }

std::string JsonValue::toText() const {
    switch (type_) {
        case Type::String:
            return string_;
        case Type::Bool:
            return bool_ ? "true" : "false";
        case Type::Number:
            return jsonNumber(number_);
        default:
            return dump();
    }
}

JsonValue JsonValue::parse(const std::string& text, std::string& error) {
    // nlohmann takes a repeated key (the later one wins) and any depth; a
    // report has neither, so both are refused here, while it parses.
    std::vector<std::set<std::string>> keysByObject;
    std::string refused;
    const Json::parser_callback_t check = [&](int depth, Json::parse_event_t event, Json& parsed) {
        // Once something is refused, nothing more is kept, but the parser still reads on, so a
        // later syntax error is the one reported.
        if (!refused.empty()) return false;
        if (depth > kMaxDepth) {
            refused = "values nested deeper than " + std::to_string(kMaxDepth);
            return false;
        }
        switch (event) {
            case Json::parse_event_t::object_start:
                // Each open object has its own set, so {"a":{"a":1}} passes and {"a":1,"a":2} is
                // refused.
                keysByObject.emplace_back();
                break;
            case Json::parse_event_t::object_end:
                if (!keysByObject.empty()) keysByObject.pop_back();
                break;
            case Json::parse_event_t::key:
                if (!keysByObject.empty() && !keysByObject.back().insert(parsed.get<std::string>()).second)
                    refused = "key \"" + parsed.get<std::string>() + "\" given twice";
                break;
            default:
                break;
        }
        return refused.empty();
    };
    Json parsed;
    try {
        parsed = Json::parse(text, check);
    } catch (const Json::parse_error& e) {
        error = "offset " + std::to_string(e.byte) + ": " + e.what();
        return JsonValue();
    }
    // Checked before the copy, since a refusal leaves a tree with parts dropped. The refusal has
    // no position, so offset 0 stands in to keep the message's usual form.
    if (!refused.empty()) {
        error = "offset 0: " + refused;
        return JsonValue();
    }
    error.clear();
    return fromJson(parsed);
}

}  // namespace desk
