/*
 * Saves a file through a temporary made with mkstemp beside it, then renames it over the target.
 * The steps run in a fixed order (create, copy permissions, write through the caller's writer,
 * flush, fsync, close, rename), and the first failing step is recorded with its errno. Any failure
 * after the temporary exists unlinks it. After a successful rename the containing folder is
 * synced.
 */
#include "platform/os/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace port {
namespace {

bool Fail(std::string* error, const std::string& step, int code) {
    if (error) *error = step + ": " + std::strerror(code);
    return false;
}

std::string FolderOf(const std::string& path) {
    // A path with no slash lies in the current folder; "/a.ini" gives "/", "save/a.ini" gives
    // "save".
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes the rename itself durable; a folder that cannot be synced changes
// nothing about the result.
void SyncFolder(const std::string& folder) {
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

bool WriteFileAtomically(const std::string& path, const AtomicFileWriter& write, std::string* error) {
    if (path.empty()) return Fail(error, "no file name", EINVAL);
    if (!write) return Fail(error, "no writer for " + path, EINVAL);

    std::vector<char> temporary(path.begin(), path.end());
    static const char kSuffix[] = ".XXXXXX";
    // sizeof kSuffix includes the terminating zero, so the buffer is a C string whose X's mkstemp
    // replaces in place.
    temporary.insert(temporary.end(), kSuffix, kSuffix + sizeof kSuffix);
    int fd = mkstemp(temporary.data());
    if (fd < 0) return Fail(error, "create a temporary file beside " + path, errno);
    std::string temporaryPath = temporary.data();

    // The new file keeps the old one's permissions (mkstemp makes it private).
    struct stat old;
    // The mask keeps the permission and special bits only; with no file there yet the mode is
    // 0644.
    fchmod(fd, stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);

    std::FILE* file = fdopen(fd, "wb");
    if (!file) {
        int code = errno;
        close(fd);
        unlink(temporaryPath.c_str());
        return Fail(error, "open " + temporaryPath, code);
    }

    std::string step;
    int code = 0;
    if (!write(file)) {
        step = "write " + temporaryPath;
        // A writer that refuses without a stream error is reported as ECANCELED.
        code = std::ferror(file) ? errno : ECANCELED;
    } else if (std::fflush(file) != 0 || std::ferror(file)) {
        step = "write " + temporaryPath;
        code = errno;
    } else if (fsync(fileno(file)) != 0) {
        step = "flush " + temporaryPath + " to the disk";
        code = errno;
    }
    // The stream is closed on every path, but a close error counts only when no earlier step
    // failed.
    if (std::fclose(file) != 0 && step.empty()) {
        step = "close " + temporaryPath;
        code = errno;
    }
    if (step.empty() && rename(temporaryPath.c_str(), path.c_str()) != 0) {
        step = "rename " + temporaryPath + " to " + path;
        code = errno;
    }
    if (!step.empty()) {
        unlink(temporaryPath.c_str());
        // A step whose errno is 0 is reported as EIO, so the message always names a failure.
        return Fail(error, step, code ? code : EIO);
    }
    SyncFolder(FolderOf(path));
    return true;
}

}  // namespace port
