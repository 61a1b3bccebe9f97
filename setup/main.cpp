#include <cstdio>

#include "setup/command_line.h"
#include "setup/process.h"

int main(int argc, char** argv) {
    if (argc > 1) {
        setup::AttachParentConsole();
        return setup::RunCommandLine(argc - 1, argv + 1, stdout);
    }
    // The window arrives later; until then the usage answers.
    return setup::RunCommandLine(0, nullptr, stdout);
}
