/*
 * Any argument runs the command line on the parent's console; no argument opens the window.
 */
#include <cstdio>

#include "setup/driver/command_line.h"
#include "setup/driver/process.h"
#include "setup/window/window.h"

int main(int argc, char** argv) {
    if (argc > 1) {
        setup::AttachParentConsole();
        return setup::RunCommandLine(argc - 1, argv + 1, stdout);
    }
    return setup::RunWindow();
}
