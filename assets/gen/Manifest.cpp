/*
 * Parses manifest text into entries ready for use, with ranges already expanded. readManifest
 * feeds each line to tokenizeLine and collects a head and its steps in one open entry. That entry
 * is complete only when the next head or the end of the file arrives, and finishEntry then checks
 * it and appends one or more copies. Errors are gathered rather than thrown by these checks, so
 * reading goes on past a bad line or entry.
 */
#include "assets/gen/Manifest.h"

#include <cctype>
#include <fstream>
#include <regex>

namespace gen {

namespace {

// Writes the number without padding, so "cup_%d" with 3 becomes "cup_3". A '%' not followed by 'd'
// is kept as it is.
std::string replaceNumber(const std::string& s, int n) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 1 < s.size() && s[i + 1] == 'd') {
            out += std::to_string(n);
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

std::vector<Token> withNumber(const std::vector<Token>& tokens, int n) {
    std::vector<Token> out = tokens;
    for (Token& t : out) t.text = replaceNumber(t.text, n);
    return out;
}

// Expands a finished entry by its range token, if it has one.
void finishEntry(ManifestEntry& entry, std::vector<ManifestEntry>& out, std::vector<std::string>& errors) {
    static const std::regex range(R"((-?\d+)\.\.(-?\d+))");
    // Starts at 1 so the name itself is never taken for a range. The token must be unquoted and
    // match as a whole, and the first match decides the outcome.
    for (size_t i = 1; i < entry.head.size(); ++i) {
        std::smatch m;
        if (entry.head[i].quoted || !std::regex_match(entry.head[i].text, m, range)) continue;
        const int from = std::stoi(m[1]), to = std::stoi(m[2]);
        // Both ends are included, so 1..3 gives three entries, and 0..1000, the widest span from
        // 0, gives 1001.
        if (to < from || to - from > 1000) {
            errors.push_back(entry.where() + ": bad range " + entry.head[i].text);
            return;
        }
        // Without %d in the name the copies would all share one name.
        if (entry.head[0].text.find("%d") == std::string::npos) {
            errors.push_back(entry.where() + ": range given but the name " + entry.head[0].text +
                             " has no %d");
            return;
        }
        ManifestEntry base = entry;
        // The range token is dropped here, so later code sees the same head layout with or without
        // a range; readSize relies on this when it wants exactly two tokens.
        base.head.erase(base.head.begin() + static_cast<long>(i));
        for (int n = from; n <= to; ++n) {
            ManifestEntry copy = base;
            copy.number = n;
            copy.head = withNumber(base.head, n);
            for (auto& step : copy.steps) step = withNumber(step, n);
            out.push_back(std::move(copy));
        }
        return;
    }
    if (entry.head[0].text.find("%d") != std::string::npos) {
        errors.push_back(entry.where() + ": the name " + entry.head[0].text + " has %d but no range A..B");
        return;
    }
    out.push_back(std::move(entry));
}

}  // namespace

bool tokenizeLine(const std::string& line, std::vector<Token>& out, std::string& error) {
    out.clear();
    size_t i = 0;
    while (i < line.size()) {
        if (std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
            continue;
        }
        // Just the first token can start a comment, which lets a later colour such as #ff8800
        // through.
        if (out.empty() && line[i] == '#') return true;
        // A token runs to the next blank outside quotes; quotes are dropped,
        // so both "Cream Pour.mp3" and text="Level 7" keep their blanks.
        Token t;
        // Records whether the token starts with a quote: "12" is marked quoted, while text="Level
        // 7" is not, although its blank is kept.
        t.quoted = line[i] == '"';
        bool inQuote = false;
        while (i < line.size() && (inQuote || !std::isspace(static_cast<unsigned char>(line[i])))) {
            if (line[i] == '"') {
                inQuote = !inQuote;
            } else {
                t.text += line[i];
            }
            ++i;
        }
        if (inQuote) {
            error = "unclosed quote";
            return false;
        }
        out.push_back(std::move(t));
    }
    return true;
}

std::vector<ManifestEntry> readManifest(const std::string& path, std::vector<std::string>& errors) {
    std::vector<ManifestEntry> out;
    std::ifstream in(path);
    if (!in) {
        errors.push_back(path + ": cannot open");
        return out;
    }
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is kept.
    const std::string shortName = path.substr(path.find_last_of('/') + 1);
    ManifestEntry current;
    bool open = false;
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<Token> tokens;
        std::string error;
        if (!tokenizeLine(line, tokens, error)) {
            errors.push_back(shortName + ":" + std::to_string(lineNo) + ": " + error);
            continue;
        }
        // Blank and comment lines leave the open entry alone, so they may stand between its steps.
        // Past this point line[0] exists.
        if (tokens.empty()) continue;
        const bool indented = std::isspace(static_cast<unsigned char>(line[0]));
        if (indented) {
            if (!open) {
                errors.push_back(shortName + ":" + std::to_string(lineNo) +
                                 ": step without an entry above it");
                continue;
            }
            // Several steps may share a line, split by a lone ';'.
            std::vector<Token> step;
            for (Token& t : tokens) {
                if (!t.quoted && t.text == ";") {
                    // Empty steps are never stored, so a doubled or trailing ';' does no harm and
                    // paintStep can read step[0] unchecked.
                    if (!step.empty()) current.steps.push_back(std::move(step));
                    step.clear();
                } else {
                    step.push_back(std::move(t));
                }
            }
            if (!step.empty()) current.steps.push_back(std::move(step));
            continue;
        }
        if (open) finishEntry(current, out, errors);
        current = ManifestEntry{};
        current.file = shortName;
        current.line = lineNo;
        current.head = std::move(tokens);
        open = true;
    }
    // No further head follows the last entry, so without this call it would be lost.
    if (open) finishEntry(current, out, errors);
    return out;
}

}  // namespace gen
