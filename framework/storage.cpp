// Storage (classes 61 and 62): the framework's file-system service.
//
// Game code names files and folders in the framework convention (storage_path.h)
// and mostly relative to the working folder, which is the data folder. Every
// path goes through ResolveStoragePath: the text conversion to a native path,
// then port::ResolveGamePath, so data copied from the CD in whatever letter
// case is found on case-sensitive file systems. The object holds no state;
// the file-system calls themselves sit in platform/os/file_system.h. Files are
// opened as C library files and handed out as file streams (file_stream.h).
// OpenFile stays silent when a file is missing: the game probes for optional
// files all the time.

#include <cstdio>
#include <cstring>
#include <vector>

#include "framework/file_stream.h"
#include "framework/framework_object.h"
#include "framework/ive_storage.h"
#include "framework/storage_path.h"
#include "platform/os/file_system.h"
#include "platform/os/game_path.h"

namespace {

#ifdef _WIN32
constexpr const char* kTextRead = "rt";
constexpr const char* kTextWrite = "wt";
#else
constexpr const char* kTextRead = "r";  // no text mode to ask for
constexpr const char* kTextWrite = "w";
#endif

struct OpenMode {
    std::uint32_t access;
    std::uint32_t kind;
    const char* mode;
};

constexpr OpenMode kOpenModes[] = {
    {kStorageRead, kStorageBinary, "rb"},
    {kStorageRead, kStorageText, kTextRead},
    {kStorageWrite, kStorageBinary, "wb"},
    {kStorageWrite, kStorageText, kTextWrite},
};

class Storage final : public FrameworkObject<IVeStorage, kIidStorage> {
public:
    VeResult OpenFile(const char* path, std::uint32_t access, std::uint32_t kind, IVeStream** out) override {
        if (!out) return kVeFail;
        *out = nullptr;
        const char* mode = nullptr;
        for (const OpenMode& entry : kOpenModes) {
            if (entry.access == access && entry.kind == kind) mode = entry.mode;
        }
        std::string native;
        if (!mode || VeFailed(ResolveStoragePath(path, &native))) return kVeFail;
        // Folders open as files on some systems; they are not files here.
        if (access == kStorageRead && port::QueryPath(native).kind == port::PathKind::Folder) return kVeFail;
        std::FILE* file = std::fopen(native.c_str(), mode);
        if (!file) return kVeFail;
        VeResult result = CreateFileStream(file, true, out);
        if (VeFailed(result)) std::fclose(file);
        return result;
    }

    VeResult Rename(const char* oldPath, const char* newPath) override {
        std::string from, to;
        if (VeFailed(ResolveStoragePath(oldPath, &from)) || VeFailed(ResolveStoragePath(newPath, &to))) return kVeFail;
        return port::RenameWithoutReplacing(from, to) ? kVeOk : kVeFail;
    }

    VeResult Delete(const char* path) override {
        std::string native;
        if (VeFailed(ResolveStoragePath(path, &native))) return kVeFail;
        return port::RemoveFileOrEmptyFolder(native) ? kVeOk : kVeFail;
    }

    VeResult CreateFolder(const char* path) override {
        std::string native;
        if (VeFailed(ResolveStoragePath(path, &native))) return kVeFail;
        return port::MakeFolder(native) ? kVeOk : kVeFail;
    }

    VeResult NotProvided1C() override { return kVeFail; }
    VeResult NotProvided20() override { return kVeFail; }

    VeResult Enumerate(const char* pattern, VeStorageVisitor visit, void* user) override {
        if (!pattern || !visit) return kVeFail;
        std::string native;
        if (VeFailed(FrameworkToNativePath(pattern, kNativePathStyle, &native))) return kVeFail;
        std::size_t split = native.find_last_of("/\\");
        std::string folder, filePattern = native;
        if (split != std::string::npos) {
            folder = port::ResolveGamePath(native.substr(0, split == 0 ? 1 : split));
            filePattern = native.substr(split + 1);
        }

        std::vector<port::FolderEntry> entries;
        if (!port::ListFolder(folder, &entries)) return kVeNoMatch;
        VeResult result = kVeNoMatch;
        for (const port::FolderEntry& entry : entries) {
            if (!MatchesStoragePattern(filePattern.c_str(), entry.name.c_str())) continue;
            std::string name;
            if (VeFailed(NativeToFrameworkPath(entry.name, kNativePathStyle, &name))) continue;
            result = visit(name.c_str(), entry.folder ? kStorageFolderFlag : 0, user);
            if (VeFailed(result)) return result;
        }
        return result;
    }

    VeResult GetInfo(const char* path, VeStorageInfo* info) override {
        if (!info) return kVeFail;
        std::string native;
        if (VeFailed(ResolveStoragePath(path, &native))) return kVeFail;
        port::PathStatus status = port::QueryPath(native);
        switch (status.kind) {
            case port::PathKind::Missing: return kVeFail;
            case port::PathKind::Folder: *info = {kStorageEntryFolder, 0}; break;
            case port::PathKind::File:
                *info = {kStorageEntryFile, status.size > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(status.size)};
                break;
        }
        return kVeOk;
    }
};

}  // namespace

VeResult ResolveStoragePath(const char* path, std::string* native) {
    if (!native) return kVeFail;
    native->clear();
    if (!path || !*path) return kVeFail;
    std::string converted;
    VeResult result = FrameworkToNativePath(path, kNativePathStyle, &converted);
    if (VeFailed(result)) return result;
    *native = port::ResolveGamePath(converted);
    return kVeOk;
}

VeResult CreateStorage(IVeUnknown* outer, IVeUnknown** out) { return CreateFrameworkObject<Storage>(outer, out); }
