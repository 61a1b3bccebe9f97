#pragma once
// The INI files of a shader pack (pipeline.ini, options files): sections in
// file order with lower-cased keys, a later duplicate key replacing an
// earlier one, and the "u_" keys kept apart as uniform settings. Also the
// writer of the small INI files a pack keeps (sections and keys in name
// order, through the atomic writer).

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace packs {

struct UniformValue {
    std::string name;  // as written
    int count = 0;     // 1..4
    float values[4] = {};
};

struct PackSection {
    std::string name;  // lower case
    std::vector<std::pair<std::string, std::string>> keys;  // lower-case key, value
    std::vector<UniformValue> uniforms;  // category, material and post sections only

    const std::string* Find(std::string_view key) const;
    std::string Get(std::string_view key, std::string_view fallback = {}) const;
};

// Logs "shaders: pipeline.ini line %d ignored: %s" for lines outside the
// grammar and "shaders: [%s] %s: no number" for uniform values without one.
std::vector<PackSection> ReadPackIni(std::string_view text);

// section -> key -> value, written sorted.
using IniFile = std::map<std::string, std::map<std::string, std::string>>;

// Writes "; comment", then each section and its keys; false (logged as
// "shaders: cannot write %s") when the file cannot be replaced.
bool WritePackIni(const std::string& path, const char* comment, const IniFile& file);

// The whole file as text; false when it does not open.
bool ReadTextFile(const std::string& path, std::string& text);

std::string_view Trimmed(std::string_view text);
std::string LowerCase(std::string_view text);
// A decimal number that is finite; false otherwise.
bool ParseFinite(std::string_view text, double& value);

}  // namespace packs
