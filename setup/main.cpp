#include "setup/command_line.h"

#include <cstdio>

int main(int argc, char** argv) {
    return setup::RunCommandLine(argc > 0 ? argc - 1 : 0, argv + (argc > 0 ? 1 : 0), stdout);
}
