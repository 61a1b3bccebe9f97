#pragma once
// From a source to a game folder: recognise the source, unpack the
// installer archive from the CD, its copy or a CD image, copy an installed
// copy, and take the music out of a CD image or a CD in a drive.

#include <filesystem>

#include "setup/driver/progress.h"
#include "setup/driver/status.h"

namespace setup {

Status Install(const std::filesystem::path& source, const std::filesystem::path& gameFolder, Progress& progress);

// Copies the game's entries (and every .ini file directly inside) from an
// installed copy's folder into the game folder.
Status CopyInstalledCopy(const std::filesystem::path& source, const std::filesystem::path& gameFolder,
                         Progress& progress);

}  // namespace setup
