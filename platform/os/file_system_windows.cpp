/*
 * Implements the file-system calls with the ANSI Win32 functions, so paths are taken in the active
 * code page; the functions share no state.
 */
#include "platform/os/file_system.h"

#include <windows.h>

namespace port {

PathStatus QueryPath(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return {PathKind::Missing, 0};
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return {PathKind::Folder, 0};
    // The size comes in two 32-bit halves: for example, high 1 and low 16 give 4294967312 bytes.
    return {PathKind::File, (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow};
}

bool MakeFolder(const std::string& path) { return CreateDirectoryA(path.c_str(), nullptr) != 0; }

bool RemoveFileOrEmptyFolder(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    // A folder that still has entries makes RemoveDirectoryA fail, so the result is false.
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return RemoveDirectoryA(path.c_str()) != 0;
    return DeleteFileA(path.c_str()) != 0;
}

bool RenameWithoutReplacing(const std::string& from, const std::string& to) {
    // MoveFileA fails when the target name exists, which gives the no-replace rule without a
    // separate check.
    return MoveFileA(from.c_str(), to.c_str()) != 0;
}

bool ListFolder(const std::string& folder, std::vector<FolderEntry>* entries) {
    if (!entries) return false;
    entries->clear();
    std::string pattern = folder.empty() ? std::string("*") : folder;
    if (!folder.empty()) {
        if (pattern.back() != '\\' && pattern.back() != '/') pattern += '\\';
        pattern += '*';
    }
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern.c_str(), &found);
    // A search that matches nothing counts as an empty listing; any other error returns false.
    if (search == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
    do {
        std::string name = found.cFileName;
        if (name == "." || name == "..") continue;
        entries->push_back({name, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return true;
}

}  // namespace port
