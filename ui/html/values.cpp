// Attribute values and entities. Colours are the page's RRGGBB hex, always
// opaque; font sizes follow the old HTML scale of 1 to 7, with pixel sizes
// folded onto it.

#include "ui/html/values.h"

#include <algorithm>
#include <cstring>

namespace html {

std::string WithoutQuotes(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '"') out.push_back(c);
    return out;
}

// Taking the minimum at every step keeps value at or below 1e9, so value*10 never overflows. For
// example, "-12px" reads as -12 and a lone "+" reads as 0.
std::int32_t DecimalValue(const std::string& text) {
    constexpr std::int64_t kLimit = 1000000000;
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) value = std::min(kLimit, value * 10 + (text[i] - '0'));
    return std::int32_t(negative ? -value : value);
}

bool ColourFromHex(const std::string& digits, std::int32_t& colour) {
    std::uint32_t value = 0;
    // Only the last six digits shift into the value, but every character is still checked. For
    // example, "1234567" gives 0x234567 and "F" gives 0x00000F.
    const std::size_t start = digits.size() > 6 ? digits.size() - 6 : 0;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const char c = digits[i];
        int nibble = 0;
        if (c >= '0' && c <= '9') nibble = c - '0';
        else if (c >= 'a' && c <= 'f') nibble = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') nibble = c - 'A' + 10;
        else return false;
        if (i >= start) value = (value << 4) | std::uint32_t(nibble);
    }
    // Empty digits give 0xFF000000 and true.
    colour = std::int32_t(0xFF000000u | value);
    return true;
}

bool ColourFromQuoted(const std::string& token, std::int32_t& colour) {
    std::string digits;
    for (char c : token)
        if (c != '"' && c != '#' && c != ' ') digits.push_back(c);
    return ColourFromHex(digits, colour);
}

// Relative values are clamped: "+2" at size 3 gives 5, and "-9" gives 1. Pixel sizes are not
// clamped and truncate: "24px" gives 6, "13px" gives 0 and "8px" gives -2. A signed value ending
// in px, such as "+24px", counts as relative.
std::int32_t FontSizeValue(const std::string& value, std::int32_t currentSize) {
    const std::string text = WithoutQuotes(value);
    const std::int32_t n = DecimalValue(text);
    const bool relative = !text.empty() && (text[0] == '+' || text[0] == '-');
    if (relative) return std::clamp<std::int64_t>(std::int64_t(currentSize) + n, 1, 7);
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, "px") == 0) return (n - 12) / 2;
    return n;
}

std::string FaceValue(const std::string& value) {
    std::string face = WithoutQuotes(value);
    // Without a comma, find returns npos and substr keeps the whole text.
    face = face.substr(0, face.find(','));
    if (face.size() > 29) face.resize(29);
    return face;
}

namespace {

// Only the text is lowered, so the prefix must be written in lower case.
bool StartsWithIgnoringCase(const std::string& text, std::size_t at, const char* prefix) {
    for (std::size_t i = 0; prefix[i]; ++i) {
        if (at + i >= text.size()) return false;
        char c = text[at + i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

// Entities match in any case at each '&'. For example, "&LT;b" gives "<b". An unmatched '&', as in
// "&amp;", is copied and scanning moves on by one character.
std::string ReplaceEntities(const std::string& token) {
    struct Entity {
        const char* name;
        char character;
    };
    static constexpr Entity kEntities[] = {{"&nbsp;", kNonBreakingSpace}, {"&quot;", '"'}, {"&lt;", '<'}, {"&gt;", '>'}};
    std::string out;
    out.reserve(token.size());
    for (std::size_t i = 0; i < token.size();) {
        bool replaced = false;
        if (token[i] == '&') {
            for (const Entity& entity : kEntities) {
                if (StartsWithIgnoringCase(token, i, entity.name)) {
                    out.push_back(entity.character);
                    i += std::strlen(entity.name);
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced) out.push_back(token[i++]);
    }
    return out;
}

}  // namespace html
