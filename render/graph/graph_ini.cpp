/*
 * Splits pipeline.ini text into sections of key/value entries in file order and holds the trim and
 * lower-case helpers the graph's readers share. ReadGraphIni opens a section at each "[" line and
 * appends each "key = value" line to the latest one; Find and Get then search a section's entries
 * front to back.
 */
#include "render/graph/graph_ini.h"

#include <cctype>

namespace render::graph {

std::string_view TrimBlanks(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    // The unsigned char cast keeps bytes above 127 from reaching tolower as negative values, which
    // would be undefined.
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

const std::string* IniSection::Find(std::string_view key) const {
    for (const auto& [name, value] : entries)
        if (name.size() == key.size() && Lower(name) == key) return &value;
    return nullptr;
}

std::string IniSection::Get(std::string_view key, std::string_view fallback) const {
    const std::string* value = Find(key);
    return value ? *value : std::string(fallback);
}

std::vector<IniSection> ReadGraphIni(std::string_view text) {
    std::vector<IniSection> sections;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = TrimBlanks(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            std::string_view name = line.substr(1);
            name = name.substr(0, name.find(']'));
            sections.push_back({Lower(TrimBlanks(name)), {}});
            continue;
        }
        const size_t equals = line.find('=');
        // Lines before the first section header, or lines without "=", are dropped.
        if (equals == std::string_view::npos || sections.empty()) continue;
        std::string_view value = line.substr(equals + 1);
        value = value.substr(0, value.find(';'));
        sections.back().entries.emplace_back(std::string(TrimBlanks(line.substr(0, equals))),
                                             std::string(TrimBlanks(value)));
    }
    return sections;
}

}  // namespace render::graph
