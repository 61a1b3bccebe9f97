#pragma once
// Fonts private to this process: the TrueType files of the data folder.

#include <string>
#include <string_view>

namespace port {

// Makes a TrueType file available to this process by its face names.
// Returns false when the file could not be added (not a font, unreadable).
bool AddPrivateFont(const std::string& path);

// The file added for a face name (matched without regard to case), or empty.
// On Windows the system resolves private faces by name itself and this
// stays empty; the text renderer asks it on the other systems.
std::string PrivateFontFile(std::string_view faceName);

}  // namespace port
