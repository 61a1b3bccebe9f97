// corvus_port: the program. Everything happens in PortEntry.

#include "game/startup/game_main.h"
#include "startup/entry.h"

#include <string>

// Driver hints: hybrid-graphics systems run a program that exports these
// with the value 1 on the high-performance GPU.
#ifdef _WIN32
#define CORVUS_EXPORT __declspec(dllexport)
#else
#define CORVUS_EXPORT __attribute__((visibility("default")))
#endif
extern "C" {
CORVUS_EXPORT int NvOptimusEnablement = 1;
CORVUS_EXPORT int AmdPowerXpressRequestHighPerformance = 1;
}

namespace {

// The game's own start-up.
constexpr GameMainRoutine kGameMain = GameMain;

}  // namespace

#ifdef _WIN32
// The Windows GUI entry point, declared without the system header: the
// arguments are handed through untouched.
extern "C" int __stdcall WinMain(void* instance, void* previousInstance, char* commandLine, int showFlag) {
    return PortEntry(instance, previousInstance, commandLine, showFlag, kGameMain);
}
#else
int main(int argc, char** argv) {
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    return PortEntry(nullptr, nullptr, commandLine.c_str(), 1, kGameMain);
}
#endif
