// The tool's process on Windows: the module file name for its folder, the
// parent's console for a windowed program started from one, and process
// creation for the game with CORVUS_DATA set in the tool's environment,
// which the game inherits.

#include "setup/driver/process.h"

#include <windows.h>

#include <cstdio>
#include <vector>

namespace fs = std::filesystem;

namespace setup {

const char* const kGameProgram = "corvus_port.exe";

fs::path ProgramFolder() {
    std::vector<wchar_t> name(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0) break;
        if (length < name.size()) return fs::path(std::wstring(name.data(), length)).parent_path();
        name.resize(name.size() * 2);
    }
    std::error_code error;
    return fs::current_path(error);
}

void AttachParentConsole() {
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (out != nullptr && out != INVALID_HANDLE_VALUE && GetFileType(out) != FILE_TYPE_UNKNOWN) return;
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    std::FILE* reopened = nullptr;
    freopen_s(&reopened, "CONOUT$", "w", stdout);
    freopen_s(&reopened, "CONOUT$", "w", stderr);
}

Status StartGame(const fs::path& programFolder, const fs::path& gameFolder) {
    std::error_code error;
    const fs::path program = programFolder / kGameProgram;
    if (!fs::is_regular_file(program, error)) return Status::Error(GameNotBesideText());
    if (!fs::equivalent(gameFolder, programFolder, error))
        SetEnvironmentVariableW(L"CORVUS_DATA", fs::absolute(gameFolder, error).wstring().c_str());

    std::wstring commandLine = L"\"" + program.wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.wstring().c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        gameFolder.wstring().c_str(), &startup, &process))
        return Status::Error(GameStartFailedText(static_cast<int>(GetLastError())));
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return {};
}

}  // namespace setup
