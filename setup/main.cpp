#include <cstdio>

#include "setup/driver/command_line.h"
#include "setup/driver/process.h"
#ifdef CORVUS_SETUP_WINDOW
#include "setup/window/window.h"
#endif

int main(int argc, char** argv) {
    if (argc > 1) {
        setup::AttachParentConsole();
        return setup::RunCommandLine(argc - 1, argv + 1, stdout);
    }
#ifdef CORVUS_SETUP_WINDOW
    return setup::RunWindow();
#else
    // Built without the window: answer with the usage.
    setup::AttachParentConsole();
    return setup::RunCommandLine(0, nullptr, stdout);
#endif
}
