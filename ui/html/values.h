#pragma once
// How attribute values and text tokens of a page read: quotes, numbers,
// colours, font sizes and entities. See values.cpp.

#include <cstdint>
#include <string>

namespace html {

// The text without any double quote.
std::string WithoutQuotes(const std::string& text);

// A decimal number with an optional sign, read up to the first other
// character (0 without digits); far values stop at +-1e9 instead of
// overflowing.
std::int32_t DecimalValue(const std::string& text);

// Hex digits right-aligned over "000000" (the last six count) as
// 0xFF000000 | RRGGBB; false when a character is not a hex digit.
bool ColourFromHex(const std::string& digits, std::int32_t& colour);

// A quoted colour token: quotes, '#' and spaces dropped, then hex.
bool ColourFromQuoted(const std::string& token, std::int32_t& colour);

// A font tag's size value (quotes removed first) over the current size:
// "Npx" is (N - 12) / 2, a signed value adds to the current size within
// 1 ... 7, anything else is the size itself.
std::int32_t FontSizeValue(const std::string& value, std::int32_t currentSize);

// A font tag's face: quotes removed, the part before the first comma, at
// most 29 characters.
std::string FaceValue(const std::string& value);

// A text token with &nbsp; (as character 127), &quot;, &lt; and &gt;
// replaced, in any case; other '&' stay.
std::string ReplaceEntities(const std::string& token);

inline constexpr char kNonBreakingSpace = 127;

}  // namespace html
