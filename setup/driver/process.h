#pragma once
// The operating system's side of the tool's own process: where its program
// lies, the console it prints to, and starting the game beside it
// (process_linux.cpp, process_windows.cpp).

#include <filesystem>
#include <string>

#include "setup/driver/status.h"

namespace setup {

// The game's program file name on this system.
extern const char* const kGameProgram;

// The folder that holds this program; the current folder when that cannot
// be found.
std::filesystem::path ProgramFolder();

// When standard output is not usable (a windowed program started from a
// console), attaches to the parent's console and prints there.
void AttachParentConsole();

// Starts the game from `programFolder` with `gameFolder` as its working
// folder, passing the game folder in CORVUS_DATA when it is elsewhere.
// Returns once the game process exists; the tool does not wait for it.
Status StartGame(const std::filesystem::path& programFolder, const std::filesystem::path& gameFolder);

// The start errors, the same on every system.
std::string GameNotBesideText();
std::string GameStartFailedText(int error);

}  // namespace setup
