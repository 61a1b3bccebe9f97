// The game's error log. Module errors (a missing roster field, an engine
// that would not start) are written here for the player to send in, beside
// the port's own diagnostic log; one process-wide file, open from early
// start-up to the end of the shutdown. Lines are flushed one by one so a
// crash right after a report keeps it. The module names and lines of every
// report are in error_reports.h.

#include "game/errors/error_log.h"

#include <cstdio>
#include <string>

#include "framework/storage_path.h"
#include "startup/log.h"

namespace {

std::FILE* gErrorLog = nullptr;

void WriteReportLine(const char* text) {
    if (!gErrorLog) return;
    std::fputs(text, gErrorLog);
    std::fflush(gErrorLog);
}

}  // namespace

int TwError_Open(const char* path) {
    PortLog("TwError_Open(\"%s\")", path ? path : "");
    if (gErrorLog) std::fclose(gErrorLog);
    gErrorLog = nullptr;
    if (!path || !*path) return 0;
    // The game builds the path with a backslash; the system's separator is
    // what opens it.
    std::string native;
    if (VeFailed(FrameworkToNativePath(path, kNativePathStyle, &native))) native = path;
    gErrorLog = std::fopen(native.c_str(), "w");
    return gErrorLog ? 1 : 0;
}

void TwError_Close() {
    PortLog("TwError_Close()");
    if (!gErrorLog) return;
    std::fclose(gErrorLog);
    gErrorLog = nullptr;
}

bool TwErrorLogOpen() { return gErrorLog != nullptr; }

void TwErrorReport(const char* module, int line, const char* message) {
    if (!gErrorLog) return;
    char text[256];
    std::snprintf(text, sizeof(text), "%s line %d: %s\n", module ? module : "", line, message ? message : "");
    WriteReportLine(text);
}

void TwErrorReportDetail(const char* module, int line, const char* message, const char* detail) {
    if (!gErrorLog) return;
    char text[256];
    std::snprintf(text, sizeof(text), "%s line %d: %s %s\n", module ? module : "", line, message ? message : "",
                  detail ? detail : "");
    WriteReportLine(text);
}
