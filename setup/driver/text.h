#pragma once
// Case folding of the 8-bit names on the CD and in the archive: ASCII
// letters only, so that the result never depends on the process's locale.

#include <string>
#include <string_view>

namespace setup {

inline std::string AsciiUpper(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return result;
}

inline std::string AsciiLower(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return result;
}

}  // namespace setup
