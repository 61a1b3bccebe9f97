#pragma once
// The installer folder of a CD in a drive or of a folder copied from it.

#include <filesystem>
#include <optional>

#include "setup/discs/disc.h"

namespace setup {

class FolderDisc : public Disc {
public:
    // `source` is the CD's root (or its copy); its entry APPS, found without
    // regard to case, is the installer folder. Without one the disc holds
    // nothing, and the unpacker reports the missing archive.
    explicit FolderDisc(const std::filesystem::path& source);

    bool Has(std::string_view name) const override;
    Status Read(std::string_view name, Bytes& contents) const override;

    // The installer folder, when the source has one.
    const std::optional<std::filesystem::path>& folder() const { return folder_; }

private:
    std::optional<std::filesystem::path> Find(std::string_view name) const;

    std::optional<std::filesystem::path> folder_;
};

// The entry of `folder` whose name equals `name` without regard to case:
// the exact name first, then a search of the folder.
std::optional<std::filesystem::path> FindEntryIgnoringCase(const std::filesystem::path& folder,
                                                           std::string_view name);

}  // namespace setup
