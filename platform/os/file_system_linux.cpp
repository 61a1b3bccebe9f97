/*
 * Implements the file-system calls with POSIX stat, mkdir, rmdir, unlink, rename and directory
 * streams; the functions share no state. ListFolder falls back on QueryPath when a directory entry
 * does not say whether it names a folder.
 */
#include "platform/os/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace port {

PathStatus QueryPath(const std::string& path) {
    struct stat info;
    // stat follows links, so a dangling link reads as missing and a link to a folder reads as a
    // folder.
    if (stat(path.c_str(), &info) != 0) return {PathKind::Missing, 0};
    if (S_ISDIR(info.st_mode)) return {PathKind::Folder, 0};
    return {PathKind::File, static_cast<std::uint64_t>(info.st_size)};
}

bool MakeFolder(const std::string& path) { return mkdir(path.c_str(), 0777) == 0; }

bool RemoveFileOrEmptyFolder(const std::string& path) {
    struct stat info;
    // lstat rather than stat, so a link is removed itself and never what it points to; sockets,
    // pipes and devices are refused.
    if (lstat(path.c_str(), &info) != 0) return false;
    if (S_ISDIR(info.st_mode)) return rmdir(path.c_str()) == 0;
    if (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode)) return unlink(path.c_str()) == 0;
    return false;
}

bool RenameWithoutReplacing(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
    // With the flag, the kernel checks the target and renames in one step, so an existing target
    // is never replaced.
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    // File systems without the flag say EINVAL; fall back to check-then-rename.
    if (errno != EINVAL && errno != ENOSYS) return false;
#endif
    struct stat info;
    // lstat, so a dangling link at the target also counts as an existing name.
    if (lstat(to.c_str(), &info) == 0) return false;
    return rename(from.c_str(), to.c_str()) == 0;
}

bool ListFolder(const std::string& folder, std::vector<FolderEntry>* entries) {
    if (!entries) return false;
    entries->clear();
    // An empty folder means the working folder; closedir runs on every return.
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.empty() ? "." : folder.c_str()), closedir);
    if (!dir) return false;
    std::string prefix = folder.empty() ? std::string() : folder + (folder.back() == '/' ? "" : "/");
    while (const dirent* entry = readdir(dir.get())) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        bool isFolder = entry->d_type == DT_DIR;
        // Some file systems leave d_type unknown, and a link reports its own type; both are
        // settled by stat on the joined path, so a link to a folder lists as a folder.
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK)
            isFolder = QueryPath(prefix + entry->d_name).kind == PathKind::Folder;
        entries->push_back({entry->d_name, isFolder});
    }
    return true;
}

}  // namespace port
