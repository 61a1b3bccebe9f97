#pragma once
// The file-system calls behind the framework's Storage class: what a path is,
// folders, deletion, renaming and folder listings. Paths are native paths in
// the system's 8-bit code page; none of these functions resolves game-data
// case (see game_path.h) or logs.

#include <cstdint>
#include <string>
#include <vector>

namespace port {

enum class PathKind { Missing, File, Folder };

struct PathStatus {
    PathKind kind;
    std::uint64_t size;  // files only
};

// What the path names, following links; anything that is neither a folder
// nor missing counts as a file.
PathStatus QueryPath(const std::string& path);

// Creates one folder; false when it exists already or cannot be made.
bool MakeFolder(const std::string& path);

// Removes a file or an empty folder; false for anything else or on failure.
bool RemoveFileOrEmptyFolder(const std::string& path);

// Renames a file or folder; false when the new name exists already (as on
// Windows, whose file systems refuse it) or the rename fails.
bool RenameWithoutReplacing(const std::string& from, const std::string& to);

struct FolderEntry {
    std::string name;
    bool folder;
};

// The entries of a folder in the order the file system lists them, without
// "." and ".."; false when the folder cannot be read.
bool ListFolder(const std::string& folder, std::vector<FolderEntry>* entries);

}  // namespace port
