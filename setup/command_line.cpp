// corvus_setup fills a game folder from the game's CD, a CD image or an
// installed copy, rips the CD music and starts the game. It runs as a window
// without arguments and as a command-line tool with them. Until the reading
// side and the install driver arrive, only the usage is answered.

#include "setup/command_line.h"

namespace setup {

const char* const kUsage =
    "Usage: corvus_setup <CD, .cue, .iso or installed copy> [<game folder>] [--music <CD or .cue>]\n"
    "Without arguments it opens a window.\n";

int RunCommandLine(int, const char* const*, std::FILE* out) {
    std::fputs(kUsage, out);
    return 2;
}

}  // namespace setup
