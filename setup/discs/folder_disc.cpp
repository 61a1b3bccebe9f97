/*
 * Reads the installer folder from the file system. FindEntryIgnoringCase is the single lookup for
 * the APPS folder, for each file inside it, and for a cue sheet's data file: it tries the exact
 * name first, then scans and compares ASCII-lowercased names. FolderDisc finds APPS once at
 * construction, and Has and Read both go through Find, so a source without APPS holds no files.
 */
#include "setup/discs/folder_disc.h"

#include <fstream>

#include "setup/driver/text.h"

namespace fs = std::filesystem;

namespace setup {

Status MissingOnDisc(std::string_view name) {
    return Status::Error(std::string(name) + " is missing on the CD.");
}

std::optional<fs::path> FindEntryIgnoringCase(const fs::path& folder, std::string_view name) {
    std::error_code error;
    // An empty folder means the current one.
    const fs::path where = folder.empty() ? fs::path(".") : folder;
    fs::path exact = where / fs::path(std::string(name));
    if (fs::exists(exact, error)) return exact;
    const std::string wanted = AsciiLower(name);
    // When several entries differ only in case, the first in directory order wins; a listing error
    // ends the scan with no match.
    for (fs::directory_iterator it(where, error), end; !error && it != end; it.increment(error)) {
        if (AsciiLower(it->path().filename().string()) == wanted) return it->path();
    }
    return std::nullopt;
}

FolderDisc::FolderDisc(const fs::path& source) {
    std::error_code error;
    std::optional<fs::path> apps = FindEntryIgnoringCase(source, "APPS");
    // If APPS is absent or is not a directory, folder_ stays empty.
    if (apps && fs::is_directory(*apps, error)) folder_ = apps;
}

std::optional<fs::path> FolderDisc::Find(std::string_view name) const {
    if (!folder_ || name.empty()) return std::nullopt;
    // Only names directly inside the installer folder.
    if (name.find_first_of("/\\") != std::string_view::npos) return std::nullopt;
    std::optional<fs::path> found = FindEntryIgnoringCase(*folder_, name);
    std::error_code error;
    // A directory with the wanted name counts as missing.
    if (found && fs::is_regular_file(*found, error)) return found;
    return std::nullopt;
}

bool FolderDisc::Has(std::string_view name) const { return Find(name).has_value(); }

Status FolderDisc::Read(std::string_view name, Bytes& contents) const {
    contents.clear();
    // The caller's buffer is reused when the file fits it; otherwise it is
    // let go before the new one is taken, so two volumes never coexist.
    std::optional<fs::path> path = Find(name);
    if (!path) return MissingOnDisc(name);
    std::error_code error;
    const std::uintmax_t size = fs::file_size(*path, error);
    std::ifstream in(*path, std::ios::binary);
    if (error || !in) return Status::Error("Cannot read " + path->string() + ".");
    if (size > contents.capacity()) Bytes().swap(contents);
    contents.resize(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(contents.data()), static_cast<std::streamsize>(size));
    // A short read clears contents, so a failure never leaves part of a file behind.
    if (static_cast<std::uintmax_t>(in.gcount()) != size) {
        contents.clear();
        return Status::Error("Cannot read " + path->string() + ".");
    }
    return {};
}

}  // namespace setup
