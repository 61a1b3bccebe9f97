#pragma once
// Writing into the game folder: the file names that come from outside (the
// installer archive) are checked to stay inside it, and every file is
// written in one piece with the errors the user can act on.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "setup/driver/status.h"

namespace setup {

// A relative path made of '/'-separated names that stays inside the folder
// it is joined to: not absolute, no drive letter, no ".." step.
bool StaysInsideFolder(std::string_view relative);

// Writes `bytes` to `file`, creating its folders and replacing what was
// there: "Cannot write <file>. Is the folder writable?" when it cannot be
// created, "Cannot write <file>. Is the disk full?" when writing fails.
// `eachPiece`, when given, sees every piece just before it is written
// (while it is in the processor's cache), in order.
Status WriteGameFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                     const std::function<void(std::span<const std::uint8_t>)>& eachPiece = {});

}  // namespace setup
