#pragma once
// The framework's path convention and its conversion to and from the
// system's own paths. Pure text functions: no file-system access (Storage
// resolves the result through port::ResolveGamePath afterwards).
//
// Framework paths use '/' as separator; "/dev/drive-" + letter + rest names
// a drive. On Windows that is the letter's drive ("/dev/drive-c/a/b" is
// "c:\a\b"); on systems without drive letters the prefix and letter are
// dropped and the rest is a path from the root ("/a/b").

#include <string>
#include <string_view>

#include "framework/result.h"

enum class PathStyle { Windows, Posix };

#ifdef _WIN32
inline constexpr PathStyle kNativePathStyle = PathStyle::Windows;
#else
inline constexpr PathStyle kNativePathStyle = PathStyle::Posix;
#endif

inline constexpr std::string_view kDrivePrefix = "/dev/drive-";

// Framework path to native path. Windows: '/' becomes '\'; Posix: '\' becomes
// '/' (the game writes its data paths with backslashes). kVeFail for a drive
// form without a letter and at least one more character after the prefix.
VeResult FrameworkToNativePath(std::string_view path, PathStyle style, std::string* native);

// Native path to framework path, for names reported back. Windows: a path
// starting with a letter, ':' and '\' becomes the drive form with the letter
// in lower case, every '\' becomes '/', and a letter and ':' not followed by
// '\' is kVeFail. Posix paths already are framework paths.
VeResult NativeToFrameworkPath(std::string_view native, PathStyle style, std::string* path);

// Whether a file name matches an Enumerate pattern: '*' matches any run of
// characters (none too), '?' any one character, other characters compare
// without regard to ASCII case.
bool MatchesStoragePattern(const char* pattern, const char* name);
