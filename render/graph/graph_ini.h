#pragma once
// pipeline.ini as the render graph reads it: sections in file order (they
// may repeat), each with its entries in order. Keys keep their case (uniform
// names are case-sensitive); lookups compare in lower case and take the
// first match.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace render::graph {

struct IniSection {
    std::string name;  // lower case, trimmed
    std::vector<std::pair<std::string, std::string>> entries;  // key as written, value cut at ";"

    // The first entry's value whose key equals `key` in lower case, or null.
    const std::string* Find(std::string_view key) const;
    std::string Get(std::string_view key, std::string_view fallback) const;
};

std::vector<IniSection> ReadGraphIni(std::string_view text);

// Shared text helpers of the graph's readers.
std::string_view TrimBlanks(std::string_view text);  // blanks, tabs, carriage returns
std::string Lower(std::string_view text);

}  // namespace render::graph
