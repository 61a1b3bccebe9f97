/*
 * Resolves game-data paths on a case-sensitive file system one component at a time. Separators
 * become slashes; each component is tried as written and, when missing, looked up in its folder's
 * listing without regard to ASCII case. Once a component matches nothing, the later components are
 * appended as written without further listings.
 */
#include "platform/os/game_path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>

namespace port {
namespace {

bool Exists(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

// Only A to Z are folded, so other bytes of the code page must match exactly.
unsigned char LowerAscii(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(static_cast<unsigned char>(a[i])) != LowerAscii(static_cast<unsigned char>(b[i]))) return false;
    }
    return true;
}

// The entry of `folder` named like `name` without regard to case, or empty.
std::string FindEntryIgnoringCase(const std::string& folder, std::string_view name) {
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.empty() ? "." : folder.c_str()), closedir);
    if (!dir) return {};
    // When several entries differ only in case, the first one the listing gives wins.
    while (const dirent* entry = readdir(dir.get())) {
        if (SameIgnoringCase(name, entry->d_name)) return entry->d_name;
    }
    return {};
}

std::string Join(const std::string& folder, std::string_view name) {
    if (folder.empty()) return std::string(name);
    if (folder.back() == '/') return folder + std::string(name);
    return folder + '/' + std::string(name);
}

}  // namespace

std::string ResolveGamePath(std::string_view path, std::string_view base) {
    std::string converted(path);
    for (char& c : converted) {
        if (c == '\\') c = '/';
    }
    // Absolute paths only get their separators converted.
    if (!converted.empty() && converted.front() == '/') return converted;

    std::string resolved(base);
    bool matching = true;
    size_t start = 0;
    while (start < converted.size()) {
        size_t end = converted.find('/', start);
        if (end == std::string::npos) end = converted.size();
        std::string_view component(converted.data() + start, end - start);
        start = end + 1;
        // Empty components from doubled, leading or trailing slashes are dropped, so "a//b" joins
        // as "a/b".
        if (component.empty()) continue;

        std::string candidate = Join(resolved, component);
        // "." and ".." are kept as written, and folders are listed only while every earlier
        // component matched. For example, with "Data/Maps" on disk and no base,
        // "data\maps\new.txt" becomes "Data/Maps/new.txt" while new.txt does not exist.
        if (matching && component != "." && component != ".." && !Exists(candidate)) {
            std::string found = FindEntryIgnoringCase(resolved, component);
            if (found.empty()) matching = false;
            else candidate = Join(resolved, found);
        }
        resolved = std::move(candidate);
    }
    // The loop drops an empty last component, so a trailing separator in the input is put back
    // here.
    if (!converted.empty() && converted.back() == '/' && !resolved.empty() && resolved.back() != '/')
        resolved += '/';
    return resolved;
}

}  // namespace port
