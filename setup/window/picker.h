#pragma once
// File and folder pickers of the system: the shell's file-open dialog on
// Windows (picker_windows.cpp), the desktop's dialog through zenity or
// kdialog on Linux when one is installed (picker_linux.cpp). The window
// shows its own hint where there is none.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace setup {

struct FileFilter {
    const char* name;      // "CD image (*.cue, *.iso, *.bin)"
    const char* patterns;  // "*.cue;*.iso;*.bin"
};

// A picker exists on this system.
bool HavePicker();

// The chosen path; nullopt when the user cancelled or there is no picker.
std::optional<std::filesystem::path> PickFolder(const std::string& title);
std::optional<std::filesystem::path> PickFile(const std::string& title, const std::vector<FileFilter>& filters);

}  // namespace setup
