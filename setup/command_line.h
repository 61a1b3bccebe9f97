#pragma once
// The setup tool's command line.

#include <cstdio>

namespace setup {

// The text printed for --help and for a command line the tool cannot use.
extern const char* const kUsage;

// Runs the tool for the given arguments (argv without the program name) and
// returns the process exit code.
int RunCommandLine(int argc, const char* const* argv, std::FILE* out);

}  // namespace setup
