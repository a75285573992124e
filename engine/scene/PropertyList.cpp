#include "engine/scene/PropertyList.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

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
    v.number_ = double(i);
    return v;
}

PlistValue PlistValue::makeBool(bool b) {
    PlistValue v;
    v.kind_ = Kind::Bool;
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
            out << number_;
            return out.str();
        }
        default:
            return "";
    }
}

const PlistValue* PlistValue::find(const std::string& key) const {
    if (kind_ != Kind::Dict) return nullptr;
    const auto it = dict_.find(key);
    return it == dict_.end() ? nullptr : &it->second;
}

double PlistValue::number(const std::string& key, double fallback) const {
    const PlistValue* v = find(key);
    return v ? v->asNumber(fallback) : fallback;
}

std::string PlistValue::string(const std::string& key, const std::string& fallback) const {
    const PlistValue* v = find(key);
    return v ? v->asString() : fallback;
}

void PlistValue::set(const std::string& key, PlistValue v) {
    if (kind_ != Kind::Dict) return;
    dict_[key] = std::move(v);
}

namespace {

// A small recursive-descent reader over the document text. It accepts the
// subset of XML that property lists use: a prolog, comments, a doctype,
// elements with attributes, character data and the five named entities plus
// numeric ones.
class PlistReader {
public:
    explicit PlistReader(const std::string& text) : s_(text) {}

    bool readDocument(PlistValue& out, std::string& error) {
        skipMisc();
        Tag tag;
        if (!readOpenTag(tag)) return fail(error, "expected a <plist> or a value element");
        if (tag.name == "plist") {
            if (tag.selfClosing) return fail(error, "empty <plist>");
            skipMisc();
            Tag inner;
            if (!readOpenTag(inner)) return fail(error, "expected a value inside <plist>");
            if (!readValue(inner, out)) return fail(error, error_);
            skipMisc();
            if (!readCloseTag("plist")) return fail(error, "expected </plist>");
        } else if (!readValue(tag, out)) {
            return fail(error, error_);
        }
        skipMisc();
        if (pos_ != s_.size()) return fail(error, "text after the end of the document");
        return true;
    }

private:
    struct Tag {
        std::string name;
        bool selfClosing = false;
    };

    bool fail(std::string& error, const std::string& what) {
        std::ostringstream out;
        out << "line " << lineAt(errorPos_ ? errorPos_ : pos_) << ": " << what;
        error = out.str();
        return false;
    }

    bool setError(const std::string& what) {
        if (error_.empty()) {
            error_ = what;
            errorPos_ = pos_;
        }
        return false;
    }

    int lineAt(size_t p) const {
        int line = 1;
        for (size_t i = 0; i < p && i < s_.size(); ++i)
            if (s_[i] == '\n') ++line;
        return line;
    }

    bool startsWith(const char* lit) const {
        return s_.compare(pos_, std::char_traits<char>::length(lit), lit) == 0;
    }

    void skipSpace() {
        while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
    }

    // Whitespace, comments, processing instructions and doctypes.
    void skipMisc() {
        for (;;) {
            skipSpace();
            if (startsWith("<!--")) {
                const size_t end = s_.find("-->", pos_ + 4);
                pos_ = end == std::string::npos ? s_.size() : end + 3;
            } else if (startsWith("<?")) {
                const size_t end = s_.find("?>", pos_ + 2);
                pos_ = end == std::string::npos ? s_.size() : end + 2;
            } else if (startsWith("<!")) {
                const size_t end = s_.find('>', pos_ + 2);
                pos_ = end == std::string::npos ? s_.size() : end + 1;
            } else {
                return;
            }
        }
    }

    bool readOpenTag(Tag& tag) {
        if (pos_ >= s_.size() || s_[pos_] != '<' || startsWith("</")) return false;
        size_t p = pos_ + 1;
        const size_t nameStart = p;
        while (p < s_.size() &&
               (std::isalnum(static_cast<unsigned char>(s_[p])) || s_[p] == '_' || s_[p] == '-'))
            ++p;
        if (p == nameStart) return false;
        tag.name = s_.substr(nameStart, p - nameStart);
        // Attributes are skipped; quoted values may hold '>'.
        char quote = 0;
        while (p < s_.size()) {
            const char c = s_[p];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                break;
            }
            ++p;
        }
        if (p >= s_.size()) return false;
        tag.selfClosing = s_[p - 1] == '/';
        pos_ = p + 1;
        return true;
    }

    bool readCloseTag(const std::string& name) {
        const std::string want = "</" + name;
        if (s_.compare(pos_, want.size(), want) != 0) return false;
        size_t p = pos_ + want.size();
        while (p < s_.size() && std::isspace(static_cast<unsigned char>(s_[p]))) ++p;
        if (p >= s_.size() || s_[p] != '>') return false;
        pos_ = p + 1;
        return true;
    }

    // Character data up to the next '<', entities decoded.
    bool readText(std::string& out) {
        out.clear();
        while (pos_ < s_.size() && s_[pos_] != '<') {
            if (s_[pos_] == '&') {
                const size_t end = s_.find(';', pos_);
                if (end == std::string::npos || end - pos_ > 12) return setError("unfinished entity");
                const std::string name = s_.substr(pos_ + 1, end - pos_ - 1);
                if (!appendEntity(name, out)) return setError("unknown entity &" + name + ";");
                pos_ = end + 1;
            } else if (startsWith("<![CDATA[")) {
                break;
            } else {
                out += s_[pos_++];
            }
        }
        if (startsWith("<![CDATA[")) {
            const size_t end = s_.find("]]>", pos_);
            if (end == std::string::npos) return setError("unfinished CDATA section");
            out += s_.substr(pos_ + 9, end - pos_ - 9);
            pos_ = end + 3;
            std::string rest;
            if (!readText(rest)) return false;
            out += rest;
        }
        return true;
    }

    static void appendUtf8(unsigned long cp, std::string& out) {
        if (cp < 0x80) {
            out += char(cp);
        } else if (cp < 0x800) {
            out += char(0xC0 | (cp >> 6));
            out += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += char(0xE0 | (cp >> 12));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        } else {
            out += char(0xF0 | (cp >> 18));
            out += char(0x80 | ((cp >> 12) & 0x3F));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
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
        else if (name.size() > 1 && name[0] == '#') {
            const bool hex = name[1] == 'x' || name[1] == 'X';
            const std::string digits = name.substr(hex ? 2 : 1);
            if (digits.empty()) return false;
            char* end = nullptr;
            const unsigned long cp = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
            if (*end != '\0' || cp == 0 || cp > 0x10FFFF) return false;
            appendUtf8(cp, out);
        } else {
            return false;
        }
        return true;
    }

    // The text content of a leaf element whose open tag was just read.
    bool readLeaf(const Tag& tag, std::string& text) {
        text.clear();
        if (tag.selfClosing) return true;
        if (!readText(text)) return false;
        if (!readCloseTag(tag.name)) return setError("expected </" + tag.name + ">");
        return true;
    }

    static std::string trimmed(const std::string& t) {
        size_t b = 0, e = t.size();
        while (b < e && std::isspace(static_cast<unsigned char>(t[b]))) ++b;
        while (e > b && std::isspace(static_cast<unsigned char>(t[e - 1]))) --e;
        return t.substr(b, e - b);
    }

    bool readValue(const Tag& tag, PlistValue& out) {
        if (++depth_ > kMaxDepth) return setError("values nested too deeply");
        const bool ok = readValueInner(tag, out);
        --depth_;
        return ok;
    }

    bool readValueInner(const Tag& tag, PlistValue& out) {
        const std::string& n = tag.name;
        if (n == "dict") return readDict(tag, out);
        if (n == "array") return readArray(tag, out);
        if (n == "true" || n == "false") {
            std::string ignored;
            if (!readLeaf(tag, ignored)) return false;
            out = PlistValue::makeBool(n == "true");
            return true;
        }
        std::string text;
        if (n == "string" || n == "date" || n == "data") {
            if (!readLeaf(tag, text)) return false;
            out = PlistValue::makeString(n == "string" ? text : trimmed(text));
            return true;
        }
        if (n == "real" || n == "integer") {
            if (!readLeaf(tag, text)) return false;
            const std::string t = trimmed(text);
            char* end = nullptr;
            if (n == "real") {
                const double d = std::strtod(t.c_str(), &end);
                if (t.empty() || *end != '\0') return setError("<real> holds \"" + t + "\", not a number");
                out = PlistValue::makeReal(d);
            } else {
                const long long i = std::strtoll(t.c_str(), &end, 10);
                if (t.empty() || *end != '\0')
                    return setError("<integer> holds \"" + t + "\", not a whole number");
                out = PlistValue::makeInteger(i);
            }
            return true;
        }
        return setError("unknown element <" + n + ">");
    }

    bool readDict(const Tag& tag, PlistValue& out) {
        out = PlistValue::makeDict();
        if (tag.selfClosing) return true;
        for (;;) {
            skipMisc();
            if (readCloseTag("dict")) return true;
            Tag keyTag;
            if (!readOpenTag(keyTag) || keyTag.name != "key") return setError("expected <key> or </dict>");
            std::string key;
            if (!readLeaf(keyTag, key)) return false;
            skipMisc();
            Tag valueTag;
            if (!readOpenTag(valueTag)) return setError("expected a value for key \"" + key + "\"");
            PlistValue value;
            if (!readValue(valueTag, value)) return false;
            out.set(key, std::move(value));
        }
    }

    bool readArray(const Tag& tag, PlistValue& out) {
        out = PlistValue::makeArray();
        if (tag.selfClosing) return true;
        for (;;) {
            skipMisc();
            if (readCloseTag("array")) return true;
            Tag valueTag;
            if (!readOpenTag(valueTag)) return setError("expected a value or </array>");
            PlistValue value;
            if (!readValue(valueTag, value)) return false;
            out.append(std::move(value));
        }
    }

    static constexpr int kMaxDepth = 64;
    const std::string& s_;
    size_t pos_ = 0;
    int depth_ = 0;
    std::string error_;
    size_t errorPos_ = 0;
};

}  // namespace

bool parsePropertyList(const std::string& xml, PlistValue& out, std::string& error) {
    out = PlistValue();
    PlistValue parsed;
    PlistReader reader(xml);
    if (!reader.readDocument(parsed, error)) return false;
    out = std::move(parsed);
    return true;
}

}  // namespace eng
