// Framework paths and Enumerate patterns from anywhere: the conversions must
// not crash and must keep their promises about separators and round trips;
// pattern matching must stay fast.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "framework/storage_path.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

void CheckWindows(std::string_view path) {
    std::string native, back;
    if (VeFailed(FrameworkToNativePath(path, PathStyle::Windows, &native))) return;
    Check(native.find('/') == std::string::npos);
    if (VeFailed(NativeToFrameworkPath(native, PathStyle::Windows, &back))) return;
    Check(back.find('\\') == std::string::npos);
    // Without backslashes and colons of its own a path comes back as it was
    // (the drive letter in lower case).
    if (path.find('\\') != std::string_view::npos || path.find(':') != std::string_view::npos) return;
    std::string expected(path);
    if (expected.rfind(kDrivePrefix, 0) == 0) {
        if (expected.size() <= kDrivePrefix.size() + 1 || expected[kDrivePrefix.size() + 1] != '/') return;
        expected[kDrivePrefix.size()] = LowerAscii(expected[kDrivePrefix.size()]);
    }
    Check(back == expected);
}

void CheckPosix(std::string_view path) {
    std::string native, back;
    if (VeFailed(FrameworkToNativePath(path, PathStyle::Posix, &native))) return;
    Check(native.find('\\') == std::string::npos);
    Check(!VeFailed(NativeToFrameworkPath(native, PathStyle::Posix, &back)) && back == native);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    CheckWindows(input);
    CheckPosix(input);

    // The first line is a pattern, the rest a name; both as C strings.
    std::size_t newline = input.find('\n');
    if (newline == std::string_view::npos) return 0;
    std::string pattern(input.substr(0, newline));
    std::string name(input.substr(newline + 1));
    pattern.resize(std::min(pattern.size(), pattern.find('\0')));
    name.resize(std::min(name.size(), name.find('\0')));
    bool matches = MatchesStoragePattern(pattern.c_str(), name.c_str());
    if (pattern == "*") Check(matches);
    if (pattern.find_first_of("*?") == std::string::npos && pattern.size() != name.size()) Check(!matches);
    return 0;
}
