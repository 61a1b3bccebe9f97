#pragma once
// Storage (classes 61 and 62, interface 30): the framework's file-system
// service over framework paths (see storage_path.h). See storage.cpp.

#include <cstdint>
#include <string>

#include "framework/ive_stream.h"

// What Enumerate returns when no entry matches the pattern.
inline constexpr VeResult kVeNoMatch = static_cast<VeResult>(0x80280001u);

enum VeStorageAccess : std::uint32_t { kStorageRead = 1, kStorageWrite = 2 };
enum VeStorageFileKind : std::uint32_t { kStorageBinary = 1, kStorageText = 2 };

// GetInfo's record.
enum VeStorageEntryKind : std::uint32_t { kStorageEntryFile = 1, kStorageEntryFolder = 2 };
struct VeStorageInfo {
    std::uint32_t kind;  // a VeStorageEntryKind
    std::uint32_t size;  // files only, in bytes (capped at 4 GiB - 1)
};

// Enumerate's visitor: the entry's name in the framework convention and its
// flags (kStorageFolderFlag for a folder, 0 for a file). A negative result
// stops the walk.
inline constexpr std::uint32_t kStorageFolderFlag = 2;
using VeStorageVisitor = VeResult (*)(const char* name, std::uint32_t flags, void* user);

struct IVeStorage : IVeUnknown {
    // Opens a file for reading or writing, in binary or text mode; kVeFail
    // (and no stream) when it cannot be opened or the combination is unknown.
    virtual VeResult OpenFile(const char* path, std::uint32_t access, std::uint32_t kind, IVeStream** out) = 0;
    virtual VeResult Rename(const char* oldPath, const char* newPath) = 0;
    // Removes a file or an empty folder.
    virtual VeResult Delete(const char* path) = 0;
    // kVeFail also when the folder exists already.
    virtual VeResult CreateFolder(const char* path) = 0;
    // Slots without a known use: kVeFail, silently.
    virtual VeResult NotProvided1C() = 0;
    virtual VeResult NotProvided20() = 0;
    // Visits the entries of a folder whose names match the pattern's last
    // component ('*' any run, '?' any one character, case ignored).
    virtual VeResult Enumerate(const char* pattern, VeStorageVisitor visit, void* user) = 0;
    // kVeFail when the path does not exist.
    virtual VeResult GetInfo(const char* path, VeStorageInfo* info) = 0;
};

// The native path a framework path names, resolved for game data (relative
// paths matched without regard to case where the file system cares).
VeResult ResolveStoragePath(const char* path, std::string* native);

// Create function of the class records (Storage and Storage2).
VeResult CreateStorage(IVeUnknown* outer, IVeUnknown** out);
