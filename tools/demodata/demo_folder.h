#pragma once
// The demo game folder being written: files go into a staging folder beside
// the final one, each through a ".part" file renamed into place, and the
// staging folder replaces the old folder whole at the end. A failed write
// throws WriteError naming the file; nothing half-written ever carries a
// final name.

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

namespace demodata {

struct WriteError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Writes bytes to `path` through `path` + ".part"; throws WriteError.
void WriteFileAtomically(const std::filesystem::path& path, const std::string& bytes);

class DemoFolder {
public:
    // `folder` is where the finished folder will be; nothing there is
    // touched before Commit.
    explicit DemoFolder(std::filesystem::path folder);
    ~DemoFolder();  // removes the staging folder when Commit did not run
    DemoFolder(const DemoFolder&) = delete;
    DemoFolder& operator=(const DemoFolder&) = delete;

    // `relative` uses '/'; a second file under the same name is refused.
    void Put(const std::string& relative, const std::string& bytes);
    // Files written so far, by relative path (sorted), with their bytes.
    const std::map<std::string, std::string>& files() const { return files_; }

    // "path size sha256" lines, sorted by path.
    std::string Manifest() const;
    // Moves the staging folder into place (the old folder goes whole) and
    // writes the manifest beside it atomically.
    void Commit(const std::filesystem::path& manifestPath);

private:
    std::filesystem::path folder_;
    std::filesystem::path staging_;
    std::map<std::string, std::string> files_;
    bool committed_ = false;
};

}  // namespace demodata
