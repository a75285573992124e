/*
 * Scans the raw text from one '&' to the next, skipping the five named entities and well-formed
 * character references, and returns the first reference that is neither.
 */
#include "engine/platform/XmlChecks.h"

namespace eng {

std::string findUndefinedXmlEntity(const std::string& text) {
    // Longer than any name or character reference XML defines.
    constexpr size_t kLongestName = 12;
    for (size_t at = text.find('&'); at != std::string::npos; at = text.find('&', at + 1)) {
        size_t end = at + 1;
        while (end < text.size() && end - at <= kLongestName && text[end] != ';') ++end;
        const std::string name = text.substr(at + 1, end - at - 1);
        // No ';' follows within twelve characters: "a & b" returns "& b".
        if (end >= text.size() || text[end] != ';') return "&" + name;
        if (name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos") continue;
        const bool hex = name.size() > 2 && name[0] == '#' && (name[1] == 'x');
        // "&#65;" and "&#x41;" pass, while "&#;" and "&#x;" have no digits and are returned.
        const bool dec = name.size() > 1 && name[0] == '#' && !hex && name[1] != 'x';
        const char* const digits = hex ? "0123456789abcdefABCDEF" : "0123456789";
        if ((hex || dec) && name.find_first_not_of(digits, hex ? 2 : 1) == std::string::npos) continue;
        return "&" + name + ";";
    }
    return "";
}

}  // namespace eng
