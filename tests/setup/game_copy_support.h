#pragma once
// A complete game's entries, small: as an installed copy's folder and as
// the installer archive on the CD, for the setup driver's tests.

#include <filesystem>
#include <string>
#include <vector>

#include "tests/fixtures/installer_archive.h"

namespace setup_test {

// The archive entries of a complete game folder (every required entry,
// an optional one, and nested folders).
inline std::vector<fixtures::ArchiveEntry> CompleteGameEntries() {
    return {
        {"", "corvus.ini", "[graphics]\nmode=1\n"},
        {"", "characters.ini", "[pilots]\n"},
        {"", "music.ini", "[music]\n"},
        {"", "mouse.ini", "[mouse]\n"},
        {"", "texden.ini", "[textures]\n"},
        {"", "default.pal", std::string(768, '\x11'), false},
        {"Ui", "main.htm", "<p>Squadron</p>"},
        {"language\\english", "strings.ini", "[strings]\nhello=Hello\n"},
        {"maps", "flanders.bsp", std::string(5000, 'm')},
        {"missions", "m01.msn", "mission 1"},
        {"objects", "camel.dff", std::string(3000, 'o')},
        {"sound", "engine.wav", std::string(4000, 's')},
    };
}

// Writes the entries as files under `folder` ('\' becomes a folder).
inline void WriteEntriesAsFiles(const std::vector<fixtures::ArchiveEntry>& entries,
                                const std::filesystem::path& folder) {
    for (const auto& entry : entries) {
        std::string relative = (entry.directory.empty() ? "" : entry.directory + "/") + entry.name;
        for (char& c : relative)
            if (c == '\\') c = '/';
        const std::filesystem::path file = folder / relative;
        std::filesystem::create_directories(file.parent_path());
        FILE* out = std::fopen(file.string().c_str(), "wb");
        if (!out) continue;
        std::fwrite(entry.content.data(), 1, entry.content.size(), out);
        std::fclose(out);
    }
}

}  // namespace setup_test
