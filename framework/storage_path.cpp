/*
 * Rewrites paths between framework and native Windows or Posix form purely as text, checking only
 * the drive form, and matches names against case-insensitive wildcard patterns.
 */
#include "framework/storage_path.h"

namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

std::string ReplaceAll(std::string_view text, char from, char to) {
    std::string result(text);
    for (char& c : result) {
        if (c == from) c = to;
    }
    return result;
}

}  // namespace

VeResult FrameworkToNativePath(std::string_view path, PathStyle style, std::string* native) {
    if (!native) return kVeFail;
    native->clear();
    bool windows = style == PathStyle::Windows;
    // A path shorter than the prefix, or with the prefix in another letter case, only has its
    // separators swapped.
    if (path.substr(0, kDrivePrefix.size()) != kDrivePrefix) {
        *native = windows ? ReplaceAll(path, '/', '\\') : ReplaceAll(path, '\\', '/');
        return kVeOk;
    }
    std::string_view drive = path.substr(kDrivePrefix.size());
    // The drive part needs a letter and at least one more character: "/dev/drive-c" fails, while
    // "/dev/drive-c/a" gives "c:\a" or "/a".
    if (drive.size() < 2 || !IsAsciiLetter(drive[0])) return kVeFail;
    std::string_view rest = drive.substr(1);
    if (windows) {
        *native = std::string(1, drive[0]) + ':' + ReplaceAll(rest, '/', '\\');
    } else {
        *native = ReplaceAll(rest, '\\', '/');
        // rest is never empty here, so front is valid; "/dev/drive-cx" becomes "/x".
        if (native->front() != '/') native->insert(native->begin(), '/');
    }
    return kVeOk;
}

VeResult NativeToFrameworkPath(std::string_view native, PathStyle style, std::string* path) {
    if (!path) return kVeFail;
    path->clear();
    if (style == PathStyle::Posix) {
        *path = native;
        return kVeOk;
    }
    if (native.size() >= 2 && IsAsciiLetter(native[0]) && native[1] == ':') {
        // "C:\a" becomes "/dev/drive-c/a"; "C:" or "C:/a" fails.
        if (native.size() < 3 || native[2] != '\\') return kVeFail;
        *path = std::string(kDrivePrefix) + LowerAscii(native[0]) + ReplaceAll(native.substr(2), '\\', '/');
        return kVeOk;
    }
    *path = ReplaceAll(native, '\\', '/');
    return kVeOk;
}

// On a mismatch after a '*', the star takes one more character and matching
// resumes after it: never recursive, and at worst pattern length times name
// length steps.
bool MatchesStoragePattern(const char* pattern, const char* name) {
    if (!pattern || !name) return false;
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name) {
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == '?' || (*pattern && LowerAscii(*pattern) == LowerAscii(*name))) {
            ++pattern;
            ++name;
        } else if (star) {
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == '*') ++pattern;
    return *pattern == '\0';
}
