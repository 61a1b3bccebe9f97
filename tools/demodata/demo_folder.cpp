/*
 * Writes files so that none carries its final name half-written. WriteFileAtomically writes to a
 * ".part" sibling and then renames it. DemoFolder writes each Put into a ".staging" folder and
 * keeps the bytes in memory for Manifest. Commit writes the manifest as ".next", moves the old
 * folder to ".old", renames the staging folder into place and then renames the manifest.
 */
#include "tools/demodata/demo_folder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "tools/demodata/sha256.h"

namespace fs = std::filesystem;

namespace demodata {
namespace {

// Every failure here leaves as a WriteError prefixed with the path passed in.
[[noreturn]] void FailOn(const fs::path& path, const std::string& why) {
    throw WriteError("cannot write " + path.string() + ": " + why);
}

void RemoveQuietly(const fs::path& path) {
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

}  // namespace

void WriteFileAtomically(const fs::path& path, const std::string& bytes) {
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    if (error) FailOn(path, error.message());
    const fs::path part = path.string() + ".part";
    FILE* out = std::fopen(part.string().c_str(), "wb");
    if (!out) FailOn(path, std::strerror(errno));
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // fclose may change errno, so fwrite's error is kept first.
    const int savedErrno = errno;
    // fclose flushes: a full disk may show only here.
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed) {
        // A short write reports fwrite's errno; a close that fails on its own reports fclose's.
        const std::string why = std::strerror(written ? errno : savedErrno);
        fs::remove(part, error);
        FailOn(path, why);
    }
    fs::rename(part, path, error);
    if (error) {
        std::error_code ignored;
        fs::remove(part, ignored);
        FailOn(path, error.message());
    }
}

DemoFolder::DemoFolder(fs::path folder) : folder_(std::move(folder)) {
    // The staging folder sits beside the target, e.g. "out/demo.staging", so the rename in Commit
    // stays in one directory.
    staging_ = folder_.string() + ".staging";
    // Clears what an interrupted earlier run left, so its files cannot mix into this one.
    RemoveQuietly(staging_);
}

DemoFolder::~DemoFolder() {
    if (!committed_) RemoveQuietly(staging_);
}

void DemoFolder::Put(const std::string& relative, const std::string& bytes) {
    // Refuses empty names, absolute names and any name containing "..", even "a..b", so every
    // write lands inside the staging folder.
    if (relative.empty() || relative.front() == '/' || relative.find("..") != std::string::npos)
        throw std::invalid_argument("demo file name '" + relative + "' is not a plain relative path");
    // The name is recorded before the disk write, so a duplicate is refused without touching the
    // file already staged.
    if (!files_.emplace(relative, bytes).second)
        throw std::invalid_argument("demo file '" + relative + "' is written twice");
    WriteFileAtomically(staging_ / relative, bytes);
}

std::string DemoFolder::Manifest() const {
    std::string manifest;
    // The map is sorted, so equal inputs give byte-equal manifests.
    for (const auto& [path, bytes] : files_)
        manifest += path + " " + std::to_string(bytes.size()) + " " + Sha256Hex(bytes) + "\n";
    return manifest;
}

void DemoFolder::Commit(const fs::path& manifestPath) {
    // The manifest is written before the folder moves, so that an
    // unwritable manifest leaves the old folder and manifest together.
    const fs::path manifestPart = manifestPath.string() + ".next";
    WriteFileAtomically(manifestPart, Manifest());
    const fs::path old = folder_.string() + ".old";
    // Clears a ".old" left by an earlier run, so the rename below has a free target.
    RemoveQuietly(old);
    std::error_code error;
    if (fs::exists(folder_)) {
        fs::rename(folder_, old, error);
        if (error) {
            RemoveQuietly(manifestPart);
            FailOn(folder_, "cannot move the previous folder aside: " + error.message());
        }
    }
    fs::rename(staging_, folder_, error);
    if (error) {
        RemoveQuietly(manifestPart);
        FailOn(folder_, error.message());
    }
    // From here the staging path is the final folder, so the destructor must not remove it.
    committed_ = true;
    RemoveQuietly(old);
    fs::rename(manifestPart, manifestPath, error);
    if (error) FailOn(manifestPath, error.message());
}

}  // namespace demodata
