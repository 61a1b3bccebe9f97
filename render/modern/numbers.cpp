/*
 * Parses number lists and reads whole files for the modern look's outside texts.
 */
#include "render/modern/numbers.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace render::modern {

int ParseFiniteNumbers(std::string_view text, double* out, int capacity) {
    int count = 0;
    size_t at = 0;
    auto separator = [](char c) { return c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\n'; };
    while (at < text.size()) {
        while (at < text.size() && separator(text[at])) ++at;
        if (at >= text.size()) break;
        size_t end = at;
        while (end < text.size() && !separator(text[end])) ++end;
        const std::string word(text.substr(at, end - at));
        char* stop = nullptr;
        const double value = std::strtod(word.c_str(), &stop);
        // The whole word must parse, so "1.5x" fails; strtod accepts "inf" and "nan", which the
        // finiteness check then rejects.
        if (stop != word.c_str() + word.size() || !std::isfinite(value)) return -1;
        // Words past the capacity are still checked and counted, so the end can tell an overlong
        // list from a full one.
        if (count < capacity) out[count] = value;
        ++count;
        at = end;
    }
    // Empty or blank text gives 0.
    return count > capacity ? -1 : count;
}

bool ReadWholeFile(const std::string& path, std::string& text) {
    text.clear();
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::ostringstream buffer;
    buffer << file.rdbuf();
    text = buffer.str();
    return true;
}

}  // namespace render::modern
