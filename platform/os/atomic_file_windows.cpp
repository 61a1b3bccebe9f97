/*
 * Performs the same save with the Windows API. GetTempFileNameA creates the temporary in the
 * target's folder, the caller's writer fills it through a C stream, FlushFileBuffers pushes the
 * data to the disk, and MoveFileExA replaces the target with write-through. The first failing step
 * is turned into a system message by Fail, and the temporary is deleted on any failure after it
 * was made.
 */
#include "platform/os/atomic_file.h"

#include <windows.h>

#include <io.h>

namespace port {
namespace {

bool Fail(std::string* error, const std::string& step, DWORD code) {
    if (error) {
        char text[256] = "";
        FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                       sizeof text, nullptr);
        std::string reason = text;
        // System messages end in a line break, which is trimmed; an empty message becomes "error
        // N".
        while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == ' '))
            reason.pop_back();
        *error = step + ": " + (reason.empty() ? "error " + std::to_string(code) : reason);
    }
    return false;
}

std::string FolderOf(const std::string& path) {
    std::size_t slash = path.find_last_of("\\/");
    if (slash == std::string::npos) return ".";
    // The trailing separator is kept: "C:\save\a.ini" gives "C:\save\"; a bare name gives ".".
    return path.substr(0, slash + 1);
}

}  // namespace

bool WriteFileAtomically(const std::string& path, const AtomicFileWriter& write, std::string* error) {
    if (path.empty()) return Fail(error, "no file name", ERROR_INVALID_PARAMETER);
    if (!write) return Fail(error, "no writer for " + path, ERROR_INVALID_PARAMETER);

    // GetTempFileNameA creates the file, with a name no other save can take.
    char temporary[MAX_PATH];
    // A unique number of 0 makes the call choose a free name and create the empty file itself.
    if (!GetTempFileNameA(FolderOf(path).c_str(), "cor", 0, temporary))
        return Fail(error, "create a temporary file beside " + path, GetLastError());
    std::string temporaryPath = temporary;

    std::FILE* file = std::fopen(temporaryPath.c_str(), "wb");
    if (!file) {
        DWORD code = GetLastError();
        DeleteFileA(temporaryPath.c_str());
        return Fail(error, "open " + temporaryPath, code);
    }

    std::string step;
    DWORD code = 0;
    if (!write(file)) {
        step = "write " + temporaryPath;
        // Stream failures carry no Windows code, so refusal, write and close errors use fixed
        // codes.
        code = ERROR_CANCELLED;
    } else if (std::fflush(file) != 0 || std::ferror(file)) {
        step = "write " + temporaryPath;
        code = ERROR_WRITE_FAULT;
    } else if (!FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file))))) {
        step = "flush " + temporaryPath + " to the disk";
        code = GetLastError();
    }
    // Closing always happens; its failure counts only when nothing failed before.
    if (std::fclose(file) != 0 && step.empty()) {
        step = "close " + temporaryPath;
        code = ERROR_WRITE_FAULT;
    }
    if (step.empty() &&
        !MoveFileExA(temporaryPath.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        step = "rename " + temporaryPath + " to " + path;
        code = GetLastError();
    }
    if (!step.empty()) {
        DeleteFileA(temporaryPath.c_str());
        return Fail(error, step, code);
    }
    return true;
}

}  // namespace port
