/*
 * Turns property-list XML into a tree of PlistValue nodes and reads it back with fallbacks instead
 * of errors. parsePropertyList works in a fixed order: pugixml parses the text, undefined entities
 * are refused, then PlistBuilder walks the elements, and the caller's value is filled only when
 * all of that succeeds. In the builder, readValue recurses through dicts and arrays; the first
 * failure is stored with its node and passed up as false until build turns it into a message with
 * a line number. Reals, integers and booleans share one double in PlistValue, told apart by the
 * kind.
 */
#include "engine/scene/PropertyList.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>
#include <sstream>

#include "engine/platform/XmlChecks.h"

namespace eng {

PlistValue PlistValue::makeString(const std::string& s) {
    PlistValue v;
    v.kind_ = Kind::String;
    v.text_ = s;
    return v;
}

PlistValue PlistValue::makeReal(double d) {
    PlistValue v;
    v.kind_ = Kind::Real;
    v.number_ = d;
    return v;
}

PlistValue PlistValue::makeInteger(long long i) {
    PlistValue v;
    v.kind_ = Kind::Integer;
    // A double holds whole numbers exactly up to 2 to the 53rd; larger ones may be rounded.
    v.number_ = double(i);
    return v;
}

PlistValue PlistValue::makeBool(bool b) {
    PlistValue v;
    v.kind_ = Kind::Bool;
    // Stored as 1 or 0 so that asNumber can return it like any other number.
    v.number_ = b ? 1.0 : 0.0;
    return v;
}

PlistValue PlistValue::makeDict() {
    PlistValue v;
    v.kind_ = Kind::Dict;
    return v;
}

PlistValue PlistValue::makeArray() {
    PlistValue v;
    v.kind_ = Kind::Array;
    return v;
}

double PlistValue::asNumber(double fallback) const {
    if (isNumber()) return number_;
    if (kind_ == Kind::String) {
        const char* begin = text_.c_str();
        char* end = nullptr;
        const double d = std::strtod(begin, &end);
        // end equals begin when no number was read, as with empty text. White space may follow the
        // number but nothing else: "12 " gives 12, while "12px" gives the fallback.
        if (end != begin) {
            while (*end && std::isspace(static_cast<unsigned char>(*end))) ++end;
            if (*end == '\0') return d;
        }
    }
    return fallback;
}

std::string PlistValue::asString() const {
    switch (kind_) {
        case Kind::String:
            return text_;
        case Kind::Bool:
            return number_ != 0.0 ? "true" : "false";
        case Kind::Integer:
        case Kind::Real: {
            std::ostringstream out;
            // The stream's default format drops an empty fraction, so a Real of 3.0 prints as "3",
            // just as the Integer 3 does.
            out << number_;
            return out.str();
        }
        // Dicts, arrays and empty values have no text form and read as an empty string.
        default:
            return "";
    }
}

// The pointer leads into this value's own map, so it must not outlive the value. Adding other keys
// does not move an entry.
const PlistValue* PlistValue::find(const std::string& key) const {
    if (kind_ != Kind::Dict) return nullptr;
    const auto it = dict_.find(key);
    return it == dict_.end() ? nullptr : &it->second;
}

double PlistValue::number(const std::string& key, double fallback) const {
    const PlistValue* v = find(key);
    // The fallback serves for a missing key and also for a value that does not read as a number,
    // such as a dict.
    return v ? v->asNumber(fallback) : fallback;
}

std::string PlistValue::string(const std::string& key, const std::string& fallback) const {
    const PlistValue* v = find(key);
    // Here the fallback covers only a missing key: a dict or array that is present gives an empty
    // string.
    return v ? v->asString() : fallback;
}

void PlistValue::set(const std::string& key, PlistValue v) {
    // Ignored on anything but a dict, so the value has to start from makeDict.
    if (kind_ != Kind::Dict) return;
    // A key set twice keeps the later value, which also decides duplicate keys in a parsed
    // document.
    dict_[key] = std::move(v);
}

namespace {

// pugixml reads the XML; what stays ours is the property-list grammar over
// its tree: <plist> around one value or a bare value, dicts of <key> and
// value pairs, and leaves that hold text only. Comments, processing
// instructions and the doctype are skipped by pugixml.
class PlistBuilder {
public:
    // Only a reference is kept, so the text must outlive the builder. It must also be the text the
    // document was parsed from, or the offsets would count to wrong lines.
    explicit PlistBuilder(const std::string& text) : text_(text) {}

    bool build(const pugi::xml_document& doc, PlistValue& out, std::string& error) {
        pugi::xml_node top;
        for (const pugi::xml_node node : doc.children()) {
            if (node.type() == pugi::node_element) {
                // Fragment parsing accepts several roots, so a second element has to be refused
                // here.
                if (top) return fail(node, "text after the end of the document", error);
                top = node;
            } else if (isText(node) && !isBlank(node)) {
                return fail(
                    node,
                    top ? "text after the end of the document" : "expected a <plist> or a value element",
                    error);
            }
        }
        if (!top) return fail(doc, "expected a <plist> or a value element", error);
        pugi::xml_node value = top;
        if (std::strcmp(top.name(), "plist") == 0) {
            // Null until the one value is found, so it doubles as the flag for it: stray text and
            // a second element both fail in the loop below.
            value = pugi::xml_node();
            for (const pugi::xml_node node : top.children()) {
                if (isText(node) && isBlank(node)) continue;
                if (node.type() != pugi::node_element || value) return fail(node, "expected </plist>", error);
                value = node;
            }
            // A first child can only be blank text at this point, because anything else has failed
            // or set value. That tells a plist holding just white space from one with no content.
            if (!value)
                return fail(top, top.first_child() ? "expected a value inside <plist>" : "empty <plist>",
                            error);
        }
        // The readers only record a failure; its node is turned into a line number here.
        if (!readValue(value, out)) return fail(errorNode_, error_, error);
        return true;
    }

private:
    static bool isText(const pugi::xml_node& node) {
        return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
    }

    static bool isBlank(const pugi::xml_node& node) {
        for (const char* c = node.value(); *c; ++c) {
            if (!std::isspace(static_cast<unsigned char>(*c))) return false;
        }
        return true;
    }

    int lineAt(ptrdiff_t offset) const {
        int line = 1;
        for (ptrdiff_t i = 0; i < offset && size_t(i) < text_.size(); ++i) {
            if (text_[size_t(i)] == '\n') ++line;
        }
        return line;
    }

    bool fail(const pugi::xml_node& node, const std::string& what, std::string& error) const {
        const ptrdiff_t offset = node ? node.offset_debug() : 0;
        error = "line " + std::to_string(lineAt(offset < 0 ? 0 : offset)) + ": " + what;
        return false;
    }

    bool setError(const pugi::xml_node& node, const std::string& what) {
        // The first error stays, with its own node. The false result lets a reader record the
        // error and leave in one statement.
        if (error_.empty()) {
            error_ = what;
            errorNode_ = node;
        }
        return false;
    }

    // The text of a leaf: its character data and CDATA in order.
    bool readLeaf(const pugi::xml_node& leaf, std::string& text) {
        text.clear();
        for (const pugi::xml_node node : leaf.children()) {
            if (!isText(node)) return setError(node, std::string("expected </") + leaf.name() + ">");
            // Text can come in several pieces, for instance around a CDATA section or a skipped
            // comment, so they are joined, with white space kept.
            text += node.value();
        }
        return true;
    }

    static std::string trimmed(const std::string& t) {
        // Text of nothing but white space ends with b equal to e and gives an empty string.
        size_t b = 0, e = t.size();
        while (b < e && std::isspace(static_cast<unsigned char>(t[b]))) ++b;
        while (e > b && std::isspace(static_cast<unsigned char>(t[e - 1]))) --e;
        return t.substr(b, e - b);
    }

    bool readValue(const pugi::xml_node& node, PlistValue& out) {
        // Bounds the recursion and so the call stack: 64 levels pass, the 65th fails. This return
        // leaves depth_ raised, which has no effect because an error ends the build.
        if (++depth_ > kMaxDepth) return setError(node, "values nested too deeply");
        const bool ok = readValueInner(node, out);
        --depth_;
        return ok;
    }

    bool readValueInner(const pugi::xml_node& node, PlistValue& out) {
        const std::string n = node.name();
        if (n == "dict") return readDict(node, out);
        if (n == "array") return readArray(node, out);
        std::string text;
        if (n == "true" || n == "false") {
            // Run only to refuse child elements; the value comes from the element's name and the
            // text is dropped.
            if (!readLeaf(node, text)) return false;
            out = PlistValue::makeBool(n == "true");
            return true;
        }
        if (n == "string" || n == "date" || n == "data") {
            if (!readLeaf(node, text)) return false;
            // A string keeps its outer white space; date and data lose it, though line breaks
            // inside them remain.
            out = PlistValue::makeString(n == "string" ? text : trimmed(text));
            return true;
        }
        if (n == "real" || n == "integer") {
            if (!readLeaf(node, text)) return false;
            const std::string t = trimmed(text);
            char* end = nullptr;
            if (n == "real") {
                const double d = std::strtod(t.c_str(), &end);
                // Empty text needs its own test: strtod then leaves end at the terminator, and the
                // text would pass as 0. Otherwise the number must use up the whole text, so "3.5x"
                // fails.
                if (t.empty() || *end != '\0')
                    return setError(node, "<real> holds \"" + t + "\", not a number");
                out = PlistValue::makeReal(d);
            } else {
                // With base 10 fixed, "010" reads as ten, and "3.0" is refused because the point
                // is left over.
                const long long i = std::strtoll(t.c_str(), &end, 10);
                if (t.empty() || *end != '\0')
                    return setError(node, "<integer> holds \"" + t + "\", not a whole number");
                out = PlistValue::makeInteger(i);
            }
            return true;
        }
        return setError(node, "unknown element <" + n + ">");
    }

    bool readDict(const pugi::xml_node& dict, PlistValue& out) {
        out = PlistValue::makeDict();
        pugi::xml_node node = dict.first_child();
        // Holds node by reference, so calling it moves the cursor of the loop below.
        const auto skipBlank = [&node] {
            while (node && isText(node) && isBlank(node)) node = node.next_sibling();
        };
        // Each round takes one key and its value and leaves node just past the value. Running out
        // of nodes where a key could start is the normal end, so an empty dict is valid.
        for (;;) {
            skipBlank();
            if (!node) return true;
            if (node.type() != pugi::node_element || std::strcmp(node.name(), "key") != 0)
                return setError(node, "expected <key> or </dict>");
            // The key is not trimmed; outer blanks make it a different entry.
            std::string key;
            if (!readLeaf(node, key)) return false;
            // Kept for the error position: node is null when the key is the last child.
            const pugi::xml_node keyNode = node;
            node = node.next_sibling();
            skipBlank();
            if (!node || node.type() != pugi::node_element)
                return setError(node ? node : keyNode, "expected a value for key \"" + key + "\"");
            PlistValue value;
            if (!readValue(node, value)) return false;
            out.set(key, std::move(value));
            node = node.next_sibling();
        }
    }

    bool readArray(const pugi::xml_node& array, PlistValue& out) {
        out = PlistValue::makeArray();
        for (const pugi::xml_node node : array.children()) {
            if (isText(node) && isBlank(node)) continue;
            if (node.type() != pugi::node_element) return setError(node, "expected a value or </array>");
            PlistValue value;
            // On failure out still holds the items read so far; parsePropertyList drops them with
            // the rest of the tree.
            if (!readValue(node, value)) return false;
            out.append(std::move(value));
        }
        return true;
    }

    static constexpr int kMaxDepth = 64;
    const std::string& text_;
    int depth_ = 0;
    std::string error_;
    pugi::xml_node errorNode_;
};

}  // namespace

bool parsePropertyList(const std::string& xml, PlistValue& out, std::string& error) {
    // Cleared before anything can fail, so no earlier content survives a failed parse.
    out = PlistValue();
    // Text is kept as written: blank leaves stay blank, line ends unchanged.
    // As a fragment, text beside the root is kept for the check that refuses it.
    const unsigned options =
        (pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_fragment) & ~pugi::parse_eol;
    pugi::xml_document doc;
    // load_buffer works on its own copy, so xml stays unchanged for counting lines, and the fixed
    // encoding keeps offsets in step with its bytes.
    const pugi::xml_parse_result parsed =
        doc.load_buffer(xml.data(), xml.size(), options, pugi::encoding_utf8);
    // Counts as the builder does, for failures found before a builder exists.
    const auto lineAt = [&xml](ptrdiff_t offset) {
        int line = 1;
        for (ptrdiff_t i = 0; i < offset && size_t(i) < xml.size(); ++i) {
            if (xml[size_t(i)] == '\n') ++line;
        }
        return line;
    };
    if (!parsed) {
        error = "line " + std::to_string(lineAt(parsed.offset)) + ": " + parsed.description();
        return false;
    }
    // pugixml keeps an unknown entity as plain text instead of failing, so without this check it
    // would end up inside a value.
    const std::string entity = findUndefinedXmlEntity(xml);
    if (!entity.empty()) {
        error = "line " + std::to_string(lineAt(ptrdiff_t(xml.find(entity)))) + ": unknown entity " + entity;
        return false;
    }
    // Built aside, so a failure halfway leaves out empty, not partly filled.
    PlistValue built;
    if (!PlistBuilder(xml).build(doc, built, error)) return false;
    out = std::move(built);
    return true;
}

}  // namespace eng
