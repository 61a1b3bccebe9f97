#pragma once
// Unpacking the installer archive from a disc into the game folder.

#include <filesystem>

#include "setup/discs/disc.h"
#include "setup/driver/progress.h"
#include "setup/driver/status.h"

namespace setup {

// Writes every file of the archive APPS/DATA1.HDR (with its DATA<n>.CAB
// volumes) on `disc` into `gameFolder`, reporting to `progress`. Damage
// ends it with an error; what was written before stays.
Status Unpack(const Disc& disc, const std::filesystem::path& gameFolder, Progress& progress);

}  // namespace setup
