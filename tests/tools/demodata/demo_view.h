#pragma once
// The generated demo folder as the game sees it, for the tests: its files
// from the manifest, names resolved without regard to case and with '\'
// separators (as the game's resolver does), and its ini files read as
// sections of keys.

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/fixtures/temp_folder.h"

namespace demo_test {

inline const std::filesystem::path kDemoRoot = CORVUS_DEMO_DIR;
inline const std::filesystem::path kDemoFolder = kDemoRoot / "game";

inline std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

struct ManifestLine {
    std::string path;
    std::uintmax_t size = 0;
    std::string sha256;
};

inline std::vector<ManifestLine> ReadManifest(const std::filesystem::path& file) {
    std::vector<ManifestLine> lines;
    std::istringstream in(fixtures::ReadFile(file));
    ManifestLine line;
    while (in >> line.path >> line.size >> line.sha256) lines.push_back(line);
    return lines;
}

// Relative '/' paths of the folder's files, looked up the game's way.
class DemoFiles {
public:
    DemoFiles() {
        for (const ManifestLine& line : ReadManifest(kDemoRoot / "game.manifest")) byLowerName_[Lower(line.path)] = line.path;
    }
    bool empty() const { return byLowerName_.empty(); }
    // The file's real relative path for a game path ("Sound\\x.wav"), if any.
    std::optional<std::string> Find(std::string gamePath) const {
        std::replace(gamePath.begin(), gamePath.end(), '\\', '/');
        while (gamePath.rfind("./", 0) == 0) gamePath.erase(0, 2);
        const auto found = byLowerName_.find(Lower(gamePath));
        if (found == byLowerName_.end()) return std::nullopt;
        return found->second;
    }
    bool Has(const std::string& gamePath) const { return Find(gamePath).has_value(); }
    // A picture the texture reader finds by base name in `folder` (with a
    // trailing '/'): the menu reader's .jpg first, then .tga, .bmp, .png.
    bool HasPicture(const std::string& folder, const std::string& name) const {
        for (const char* extension : {".jpg", ".tga", ".bmp", ".png"})
            if (Has(folder + name + extension)) return true;
        return false;
    }
    std::vector<std::string> All() const {
        std::vector<std::string> all;
        for (const auto& [lower, path] : byLowerName_) all.push_back(path);
        return all;
    }

private:
    std::map<std::string, std::string> byLowerName_;
};

using IniSections = std::map<std::string, std::map<std::string, std::string>>;

// Sections and keys as the property reader takes them ("#" comments; the
// first "=" splits key and value; blanks around both trimmed).
inline IniSections ReadIni(const std::filesystem::path& file) {
    IniSections sections;
    std::istringstream in(fixtures::ReadFile(file));
    std::string line, section;
    auto trim = [](std::string text) {
        const size_t first = text.find_first_not_of(" \t\r"), last = text.find_last_not_of(" \t\r");
        return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
    };
    while (std::getline(in, line)) {
        line = trim(line);
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '[') {
            section = trim(line.substr(1, line.find(']') - 1));
            sections[section];
            continue;
        }
        const size_t equals = line.find('=');
        sections[section][trim(line.substr(0, equals))] = equals == std::string::npos ? "" : trim(line.substr(equals + 1));
    }
    return sections;
}

inline std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

}  // namespace demo_test
