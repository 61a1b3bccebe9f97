// Start-up and diagnostics: the process entry of corvus_port.
//
// The order matters. The crash report goes in first so that even the data
// check is covered. The data check finds the game data and makes it the
// working folder; until then nothing is written but a failed check's log.
// The first log line announces the build, and creates corvus_port.log in the
// data folder. The data folder's TrueType fonts become private fonts of this
// process. Then the game's own start-up runs and its result is the exit code.
//
// Main types: none; see data_folder.h (the check), port_settings.h (the
// corvus_re.ini overlay), random.h (the game's random source), crash_report.h
// (the CRASH and HANG reports) and log.h (PortLog).

#include "startup/entry.h"

#include "startup/crash_report.h"
#include "startup/data_folder.h"
#include "startup/fonts.h"
#include "startup/log.h"
#include "startup/switches.h"

#include <cstdlib>

namespace {

// A decimal number of seconds; text that is not a number counts as 0.
unsigned HangDumpSeconds(const char* text) {
    long seconds = std::strtol(text, nullptr, 10);
    return seconds > 0 ? static_cast<unsigned>(seconds) : 0u;
}

}  // namespace

int PortEntry(void* instance, void* previousInstance, const char* commandLine, int showFlag, GameMainRoutine gameMain) {
    InstallCrashReport();
    if (!CheckDataFolder()) return 1;
    if (SwitchOn("CORVUS_FIRST_CHANCE")) InstallFirstChanceReport();
    RememberMainThread();
    if (const char* hangDump = SwitchText("CORVUS_HANG_DUMP")) StartHangDump(HangDumpSeconds(hangDump));

    PortLog("corvus port 0.0.2");
    RegisterFolderFonts(DataFolder());

    if (!gameMain) {
        PortLog("corvus port: the game itself is not built yet");
        return 0;
    }
    return gameMain(instance, previousInstance, commandLine, showFlag);
}
