#pragma once
// The setup tool's command line:
//   corvus_setup <source> [<game folder>] [--music <CD or .cue>]
// Exit codes: 0 complete, 1 error or incomplete, 2 usage.

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace setup {

// The text printed for --help and for a command line the tool cannot use.
extern const char* const kUsage;

struct CommandLine {
    std::filesystem::path source;
    std::optional<std::filesystem::path> gameFolder;  // default: the program's folder
    std::optional<std::filesystem::path> music;
};

// False for --help, -h, no source, more than two plain arguments or
// "--music" without its value.
bool ParseCommandLine(int argc, const char* const* argv, CommandLine& parsed);

// Runs the tool for the given arguments (argv without the program name),
// printing to `out`, and returns the process exit code.
int RunCommandLine(int argc, const char* const* argv, std::FILE* out);

}  // namespace setup
